#pragma once
// The row panels of the property dialog: one TPropEditor per TProp row, a
// caption column (NamePanel with NameLabel) and a value column (PropPanel)
// that holds the kind's controls at fixed pixel positions. A panel edits
// only its controls; Store() puts their values into the row's Pending value
// when the dialog is confirmed.

#include "core/PropertyDlg.h"

#include <QAbstractButton>
#include <QFrame>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class QToolButton;

class TPropEditor : public QFrame {
    Q_OBJECT
public:
    static constexpr int MinRowWidth = 180;
    static constexpr int DefaultNameWidth = 150;

    TPropEditor(TProp& prop, QWidget* parent, int height = 25);

    TProp& Prop;
    QWidget* NamePanel = nullptr;  // clInfoBk, aligned left
    QLabel* NameLabel = nullptr;   // at (2, 4) on NamePanel
    QWidget* PropPanel = nullptr;  // the rest; the kind's controls sit on it
    QToolButton* ChangeBtn = nullptr;  // "...", right on PropPanel; only the format row shows it

    int NameWidth() const { return m_nameWidth; }
    void SetNameWidth(int width);

    // Shows the row's caption again (a driver changed it while the dialog
    // is open).
    virtual void UpdateName();
    // The caption width FitNameColumn counts (0 for a group header).
    virtual int CaptionWidth() const;
    // The content width FitWidth counts: the largest right edge of the
    // visible controls on PropPanel other than ChangeBtn.
    virtual int ContentRight() const;

    // When the dialog is shown: fills lists that are built at that moment.
    virtual void ShowValues() {}
    // The dialog's OK: the controls' values into Prop.Pending.
    virtual void Store() {}
    // The row's click action (colour and format rows).
    virtual void Edit() {}

    // The controls on PropPanel that take the focus, in their order.
    QList<QWidget*> Focusables() const;
    // The first of them, or nullptr.
    QWidget* FirstFocusable() const;

signals:
    // A click on PropPanel itself (not on one of its controls).
    void PanelClicked(TPropEditor* editor);
    // The controls changed their size (the dialog fits itself again).
    void ContentChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Places a control on PropPanel at (x, y) with the given size.
    template <class W>
    W* place(W* widget, int x, int y, int width, int height);

private:
    void layoutColumns();
    int m_nameWidth = DefaultNameWidth;
};

// A button that shows a colour: a raised 16 x 16 square.
class TColorButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit TColorButton(QWidget* parent = nullptr);
    TColor Color() const { return m_color; }
    void SetColor(TColor color);
    QSize sizeHint() const override { return {16, 16}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TColor m_color = clBlack;
};

class TColorPropEditor : public TPropEditor {
    Q_OBJECT
public:
    TColorPropEditor(TProp& prop, QWidget* parent);
    TColorButton* ColorButton = nullptr;
    // Opens the colour chooser preset with the button's colour; the chosen
    // colour goes on the button (the variable changes only at OK).
    void Edit() override;
    void Store() override;
};

class TFontNamePropEditor : public TPropEditor {
    Q_OBJECT
public:
    TFontNamePropEditor(TProp& prop, QWidget* parent);
    QComboBox* NameCombo = nullptr;
    QComboBox* SizeCombo = nullptr;  // editable; linked to the chosen font
    void ShowValues() override;
    void Store() override;

private:
    void fillSizes(const QString& keep);
    bool m_filled = false;
};

class TFontStylePropEditor : public TPropEditor {
    Q_OBJECT
public:
    TFontStylePropEditor(TProp& prop, QWidget* parent);
    // "BOLD", "ITALIC", "UNDER", "STRIKE": the bits 1, 2, 4, 8.
    std::array<QToolButton*, 4> StyleButtons{};
    void Store() override;
};

class THotkeyPropEditor : public TPropEditor {
    Q_OBJECT
public:
    THotkeyPropEditor(TProp& prop, QWidget* parent);
    QComboBox* KeyCombo = nullptr;
    QToolButton* CtrlBtn = nullptr;
    QToolButton* AltBtn = nullptr;
    QToolButton* ShiftBtn = nullptr;
    QComboBox* FunctionCombo = nullptr;  // hidden without a function list
    void ShowValues() override;
    void Store() override;

private:
    void layoutControls();
    bool m_filled = false;
};

class TComboPropEditor : public TPropEditor {
    Q_OBJECT
public:
    TComboPropEditor(TProp& prop, QWidget* parent, int height = 25);
    QComboBox* ComboBox = nullptr;
    void Store() override;
};

class TImageComboPropEditor : public TComboPropEditor {
    Q_OBJECT
public:
    TImageComboPropEditor(TProp& prop, QWidget* parent);
    static int ImageHeight(const TProp& prop);
};

class TEditComboPropEditor : public TPropEditor {
    Q_OBJECT
public:
    TEditComboPropEditor(TProp& prop, QWidget* parent);
    QComboBox* ComboBox = nullptr;
    void Store() override;
};

// A group header: the caption in bold white on clBtnShadow across the row;
// a click collapses or expands the rows up to the next header.
class TCaptionPropEditor : public TPropEditor {
    Q_OBJECT
public:
    TCaptionPropEditor(TProp& prop, QWidget* parent);
    QLabel* CaptionLabel = nullptr;
    int CaptionWidth() const override { return 0; }
    int ContentRight() const override;
    // Shows the header's caption again (after a toggle added or removed "...").
    void UpdateCaption();
    void UpdateName() override { UpdateCaption(); }

protected:
    void resizeEvent(QResizeEvent* event) override;
};

// The edit is the row's width, or wider when its starting text needs more
// room (a default name such as "Takt, einstellbar 0.01Hz...1kHz"), up to
// MaxFitWidth.
class TEditPropEditor : public TPropEditor {
    Q_OBJECT
public:
    static constexpr int MaxFitWidth = 400;

    TEditPropEditor(TProp& prop, QWidget* parent);
    QLineEdit* LineEdit = nullptr;
    void Store() override;
    // The width that shows the edit's whole text (at most MaxFitWidth).
    static int TextFitWidth(const QLineEdit& edit);
};

class TMemoPropEditor : public TPropEditor {
    Q_OBJECT
public:
    TMemoPropEditor(TProp& prop, QWidget* parent);
    QPlainTextEdit* Memo = nullptr;
    void Store() override;
    // The lines of a memo text: none for an empty text, and a last line
    // break ends the last line rather than starting an empty one.
    static QStringList Lines(const QString& text);
};

class TCheckPropEditor : public TPropEditor {
    Q_OBJECT
public:
    TCheckPropEditor(TProp& prop, QWidget* parent);
    QCheckBox* CheckBox = nullptr;
    void Store() override;
};

class TFilePropEditor : public TPropEditor {
    Q_OBJECT
public:
    TFilePropEditor(TProp& prop, QWidget* parent);
    QLineEdit* LineEdit = nullptr;  // with the browse button inside, on the right
    QAction* BrowseAction = nullptr;
    void Store() override;
    // Opens the open-file (or save-file) dialog with the row's filter and
    // default extension; a chosen name goes into the edit.
    void Browse();
    // A filter as the rows are given it ("Text (*.txt)|*.txt|All|*.*") in
    // the form Qt's file dialog takes ("Text (*.txt);;All (*.*)").
    static QString QtFilter(const QString& filter);
};

class TSaveFilePropEditor : public TFilePropEditor {
    Q_OBJECT
public:
    TSaveFilePropEditor(TProp& prop, QWidget* parent) : TFilePropEditor(prop, parent) {}
};

class TSpinPropEditor : public TPropEditor {
    Q_OBJECT
public:
    TSpinPropEditor(TProp& prop, QWidget* parent);
    QSpinBox* SpinBox = nullptr;
    void Store() override;

private:
    int m_shown = 0;  // what the box showed at first
};

class TRangePropEditor : public TPropEditor {
    Q_OBJECT
public:
    TRangePropEditor(TProp& prop, QWidget* parent);
    QLineEdit* LowEdit = nullptr;
    QLineEdit* HighEdit = nullptr;
    void Store() override;
};

class TDayTimePropEditor : public TPropEditor {
    Q_OBJECT
public:
    TDayTimePropEditor(TProp& prop, QWidget* parent);
    QSpinBox* HourSpin = nullptr;
    QSpinBox* MinuteSpin = nullptr;
    QSpinBox* SecondSpin = nullptr;
    void Store() override;
};

class TFormatPropEditor : public TPropEditor {
    Q_OBJECT
public:
    TFormatPropEditor(TProp& prop, QWidget* parent);
    QLabel* KindLabel = nullptr;
    // The label and ChangeBtn: counted so that the button never covers the label.
    int ContentRight() const override;
    // Opens the number-format dialog for the bound format; OK changes the
    // format at once (also when the property dialog is cancelled later).
    void Edit() override;
};

// The row panel for a row of any kind, parented to `parent`.
TPropEditor* CreatePropEditor(TProp& prop, QWidget* parent);
