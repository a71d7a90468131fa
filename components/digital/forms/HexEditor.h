#pragma once
// The hex editor of the memories: a grid over a 64 KB buffer that shows
// the first `memory size` bytes as hexadecimal (8 per row), binary (one
// byte per row, bit 0 on the left) or decimal bytes, with fill, load and
// save, the size list and the run-time box.
//
// The grid is a view over the buffer (HexGridModel): no cell is stored, so
// the 64 KB binary view opens and scrolls at once. The cell being edited is
// checked when it is left: an invalid entry shows a warning and the cursor
// stays; closing the editor with one keeps that byte as it was.

#include <QAbstractTableModel>
#include <QFont>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;

class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolButton;

namespace hexeditor {

enum DisplayMode { Hex = 0, Binary = 1, Decimal = 2 };

// The normalised text of a cell entry in a view, or nullopt when it is
// invalid there: hexadecimal at most 2 digits ("" gives "00", one digit a
// leading 0, upper-cased); binary "0" or "1" ("" counts as "0"); decimal
// at most 3 digits, 0..255 ("" gives "0").
std::optional<QString> NormaliseCell(int mode, const QString& text);

// The text of a cell that shows `value` in a view: hexadecimal two digits,
// decimal the number, binary one bit (value 0 or 1).
QString ValueText(int mode, int value);
// The caption of column `column` in a view ("+0".."+7", binary "bit 0"..
// "bit 7") and the font it is drawn in (a font of 9 pixels in the binary
// view; else none: the header's own).
QString ColumnCaption(int mode, int column);
std::optional<QFont> ColumnCaptionFont(int mode);

} // namespace hexeditor

// The grid's contents: the buffer seen through the display mode. Headers
// are the fixed row ("+0".."+7" or "bit 0".."bit 7") and the fixed column
// ("$" and four hexadecimal digits, or the decimal address).
class HexGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    HexGridModel(std::vector<std::uint8_t>& buffer, QObject* parent = nullptr);

    void Reset(int mode, int size);
    int Mode() const { return m_mode; }
    // The byte a cell stands for (binary: its row), its text.
    int ByteOf(const QModelIndex& index) const;
    QString CellText(int row, int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Stores a valid entry (normalised) into the buffer; false for an
    // invalid one, which changes nothing.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    std::vector<std::uint8_t>& m_buffer;
    int m_mode = hexeditor::Hex;
    int m_size = 1024;
};

// The grid: the editor of the current cell is always open; leaving a cell
// asks CheckLeave, which may refuse.
class HexGridView : public QTableView {
    Q_OBJECT
public:
    explicit HexGridView(QWidget* parent = nullptr);

    // Checks the open editor's text against the model: true when there is
    // none or it is valid (and then stored); otherwise the warning is shown
    // and false returned.
    bool CheckOpenCell();
    // Opens the editor of the current cell, when none is open.
    void OpenCell();
    QLineEdit* OpenEditor() const { return m_editor; }
    QModelIndex OpenIndex() const { return m_editorIndex; }
    // The model row at the top of the visible area.
    int TopRow() const;
    void SetTopRow(int row);
    // The width a column needs in a view: the widest value the view shows
    // and its column captions, in the fonts they are drawn in, with the
    // room the style gives a cell's text and the grid line.
    int ColumnWidth(int mode) const;
    // Sizes the grid for its font: the row captions of every view fit, the
    // grid is as wide as the widest view needs, and the columns of `mode`
    // share it, each at least ColumnWidth(mode) wide.
    void FitColumns(int mode);

    std::function<void(int mode)> OnInvalid;
    std::function<void()> OnDoubleClick;
    bool Filling = false;
    // While set, an editor that opens does not take the keyboard focus.
    bool KeysStay = false;

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    friend class HexCellDelegate;
    QPointer<QLineEdit> m_editor;
    QPersistentModelIndex m_editorIndex;
    bool m_restoring = false;
    bool m_warning = false;
};

class HexCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit HexCellDelegate(HexGridView* view) : QStyledItemDelegate(view), m_view(view) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    HexGridView* m_view;
};

class THexEditor : public QDialog {
    Q_OBJECT
public:
    explicit THexEditor(QWidget* parent = nullptr);
    // The grid model reads Buffer: it goes before Buffer does.
    ~THexEditor() override;

    QLabel* Label1;
    QComboBox* cb_Groesse;
    HexGridView* HexGrid;
    QGroupBox* GroupBox1;
    QRadioButton* RB_Hex;
    QRadioButton* RB_Bin;
    QRadioButton* RB_Dez;
    QLabel* Label2;
    QSpinBox* SE_Fill;
    QPushButton* Button5;
    QPushButton* Button3;
    QPushButton* Button4;
    QLabel* L_Bin;
    QGroupBox* GroupBox2;
    QCheckBox* CB_AutoLoad;
    QLineEdit* E_Datei;
    QToolButton* E_DateiBrowse;
    QPushButton* Button1;
    QPushButton* Button2;
    QCheckBox* cb_RuntimeEdit;

    int DisplayMode = hexeditor::Hex;
    int MemorySize = 1024;
    int FirstShownByte = 0;
    int HelpContext = 0;
    std::vector<std::uint8_t> Buffer = std::vector<std::uint8_t>(65536, 0);

    HexGridModel& Model() { return *m_model; }

    void FillGrid();
    // The view of the checked radio button; the first shown byte is kept.
    void ViewChanged();
    void SizeChanged();
    // Fills with SE_Fill after the confirmation.
    void Fill();
    // Loads a hex file into the buffer; the count of bytes read (0 when it
    // cannot be read), then reports it. A refused Intel HEX file leaves the
    // buffer as it is and is reported with the reason instead (0).
    int LoadFile(const QString& name);
    // Writes the buffer's memory size bytes; a failure is reported.
    bool SaveFile(const QString& name);
    // The view's check of the cell left at closing: an invalid cell warns and
    // the byte keeps its value.
    void done(int result) override;

protected:
    // The title-bar help button opens the help at HelpContext.
    bool event(QEvent* event) override;

private:
    void toggleBit();
    void warnInvalid(int mode);
    void browseLoad();
    void browseSave();
    void browseFile();

    HexGridModel* m_model;
};
