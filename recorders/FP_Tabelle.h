#pragma once
// The value table element ("TTabelle"): rows of values, one cell per
// channel, then the time and the date each row was taken, shown in a grid
// with a fixed header row. Its component (TBTTabelle) adds and clears the
// rows; the element exports them to a ";" text file, the clipboard, a
// spreadsheet, a word processor and a text editor (recorders/TableExport.h).

#include "core/Format.h"
#include "frontpanel/elements/base/FP_Element.h"
#include "recorders/TableModel.h"
#include "recorders/components/BT_Tabelle.h"

#include <array>
#include <functional>
#include <vector>

class QMenu;
class QTableView;

class TTabelle final : public TPanelElement, public ITableElement {
    QX_CLASS(TTabelle)

public:
    explicit TTabelle(QWidget* parent = nullptr);
    ~TTabelle() override;

    // Hotkey actions, by their index in HotkeyActions.
    enum Action { None, Add, Reset, Copy, Spreadsheet, WordProcessor, TextEditor };
    static constexpr int kHotkeys = 10;
    static constexpr int kDefaultColumnWidth = 64;

    // The templates of the word processor ("*.DOT") and the spreadsheet
    // ("*.XLT") exports as stored; an export replaces each by its resolved
    // path.
    QString WordVorlage;
    QString ExcelVorlage;
    // Every column format starts as fixed-point, 4 digits, 2 decimals; a
    // column whose format is unformatted is a text column.
    std::array<TFormat, kMaxChannels> Spaltenformate;
    // The grid's font (its colour is the text colour) and the header row's
    // colour.
    TFont GridFont;
    TColor TitleColour = clBtnFace;

    int Kanal() const { return m_model.Channels(); }
    // Empties the time and date headers of the present layout, takes the
    // channel count (held into 1 .. 16) and writes the time and date
    // headers of the current language at their new place; channel headers,
    // widths and data cells stay where they are.
    void SetKanal(int channels);
    // One empty data row.
    void Clear();
    const TTableModel& Model() const { return m_model; }
    // A channel header (row 0 of the grid).
    void SetHeader(int column, const QString& text) { m_model.SetCell(column, 0, text); }
    // Column widths, all Kanal() + 2 columns.
    int ColumnWidth(int column) const;
    void SetColumnWidth(int column, int width);
    // The colour of the cells (it follows the background at every repaint).
    TColor GridColour() const { return m_gridColour; }
    // The height of a row: the font's text height of "A" plus 4.
    int RowHeight() const { return m_rowHeight; }
    QTableView& Grid() const { return *m_grid; }
    // The element's context menu ("Exportieren", "Kopieren", "Erzeugen..."
    // with "Excel", "Word", "Notepad").
    QMenu& PopupMenu() const { return *m_menu; }

    // ---- exports
    // Asks for a file and writes the ";" text; a file that cannot be
    // written is reported. Cancel writes nothing.
    void ExportToTextFile();
    // Writes the ";" text to that file; false (and a message) on failure.
    bool WriteTextFile(const QString& path);
    void CopyToClipboard();
    // Each resolves its template (where it has one), stores it back and
    // hands the table to the outside program; a failure is reported.
    void ExportToExcel();
    void ExportToWord();
    void ExportToNotepad();

    // ---- ITableElement
    int TableChannels() const override { return Kanal(); }
    void SetTableChannels(int channels) override { SetKanal(channels); }
    const TFormat& ColumnFormat(int c) const override;
    void ClearTable() override { Clear(); }
    bool AppendTableRow(const QStringList& cells) override;
    void SetOnAdd(std::function<void()> onAdd) override { m_onAdd = std::move(onAdd); }

    // ---- TPanelElement
    void WriteToStream(StreamWriter& writer) override;
    // A channel count outside 1 .. 16 is held into it; sizes, widths and a
    // font height beyond any screen raise StreamError.
    void ReadFromStream(StreamReader& reader, int fileVersion) override;
    int EditProperties() override;
    void SetHintergrundFarbe(TColor color) override;
    // The two templates, when named.
    QStringList DataFiles() const override;

protected:
    void HotkeyPressed(THotkey& hotkey) override;
    void HotkeyReleased(THotkey& hotkey) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildPopupMenu();
    void LayoutGrid();
    // Font, text colour, cell and header colours and row height to the grid.
    void ApplyLook();
    void ApplyWidths();
    void Report(const QString& error);

    TTableModel m_model;
    QTableView* m_grid = nullptr;
    QMenu* m_menu = nullptr;
    std::vector<int> m_widths;
    TColor m_gridColour = clWhite;
    int m_rowHeight = 18;
    std::function<void()> m_onAdd;
};
