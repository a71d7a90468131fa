#pragma once
// The generic property dialog as data. A component (or panel element, or
// hardware interface) fills the rows of a TDefault_Dlg with bindings to its
// own variables and calls ShowModal(). The dialog window (TDefault_DlgForm in
// core/ui/DefaultDlg.h, installed as the presenter at start-up) shows the
// rows and edits each row's pending value; OK writes every pending value back
// into its variable, Cancel writes nothing. Without a window installed
// (headless tools, core tests) ShowModal() answers Cancel unless a test
// presenter is installed.

#include "core/Colors.h"
#include "core/DateTime.h"
#include "core/Extended.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class THotkey;
class TFormat;



// Modal results, numbered as Msg::Result (core/Messages.h).
enum ModalResult { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };

enum class PropKind {
    Color, FontName, FontStyle, Hotkey, Combo, ImageCombo, EditCombo, Caption, Edit, Memo, Check, File,
    SaveFile, Spin, Range, DayTime, Format
};

// What the text of an edit or range row must be for OK to take it. Blanks
// around a number are allowed (and not written back).
//  Text:        any text.
//  Number:      a decimal number within the range of a double: an optional
//               sign, digits with at most one decimal point or comma, an
//               optional exponent ("-0,25", "1,5E0009", "3e-6"); read by
//               DialogDecimal, which the blocks read it with too.
//  WholeNumber: an optional sign and decimal digits, within 32 bits.
//  Hex:         one to four hexadecimal digits (a 16-bit word), optionally
//               after "$" or "0x"; read by ReadHexWord, as the blocks read
//               it. A hex row has room for the prefix besides its digits.
enum class TextRule { Text, Number, WholeNumber, Hex };

// Whether a text is what the rule asks for.
bool FollowsRule(TextRule rule, const QString& text);
// Why the rule refuses a text, in the current language: "'xyz' ist kein
// gültiger Gleitkommawert." or, for a number beyond the range, "'1E400'
// liegt außerhalb des Zahlenbereichs: ..." (Number), "... ganzzahliger
// Wert." (WholeNumber), "... Hexadezimalwert. Erwartet werden ..." naming
// the form (Hex).
QString RefusalMessage(TextRule rule, const QString& text);

// One row: its caption, its binding and the value the window edits.
struct TProp {
    PropKind Kind = PropKind::Caption;
    QString Caption;

    // The bound variable; exactly the one that fits Kind is set.
    TColor* ColorVar = nullptr;
    TFont* FontVar = nullptr;  // FontName, FontStyle
    THotkey* HotkeyVar = nullptr;
    int* IntVar = nullptr;      // Combo, ImageCombo, Spin
    QString* TextVar = nullptr; // EditCombo, Edit, File, SaveFile, Range (low text)
    QString* HighVar = nullptr; // Range (high text)
    // A number row or range bound to stored numbers instead of texts.
    Extended* NumberVar = nullptr;      // Edit, Range (low)
    Extended* HighNumberVar = nullptr;  // Range (high)
    QStringList* LinesVar = nullptr;
    bool* BoolVar = nullptr;
    TDateTime* TimeVar = nullptr;
    TFormat* FormatVar = nullptr;

    // Kind-specific settings.
    QStringList Items;          // Combo, ImageCombo, EditCombo
    QList<QImage> Images;       // ImageCombo
    bool HasFunctions = false;  // Hotkey: a function list was given (Items)
    int Width = 64;
    int Height = 0;  // Memo
    int MaxLength = 0;
    int Min = 0, Max = 0;  // Spin
    QString Filter, DefaultExt;  // File, SaveFile
    bool Masked = false;  // Edit: the text shows only as bullets (passwords)
    // Edit and Range: what OK takes. A text the row was preset with is
    // always taken, so a stored value the rule would refuse never blocks
    // the dialog; only what the user typed must follow the rule.
    TextRule Rule = TextRule::Text;
    QVariant Preset;

    // What the window shows and edits; preset from the variable when the row
    // is added, written back at OK:
    //  Color: TColor (uint); FontName: QStringList{name, size}; FontStyle: int bits;
    //  Hotkey: QVariantList{key code, shift, ctrl, alt, action}; Combo/ImageCombo/Spin: int;
    //  EditCombo/Edit/File/SaveFile: QString; Range: QStringList{low, high}; Memo: QStringList;
    //  Check: bool; DayTime: QVariantList{h, m, s}; Caption/Format: none.
    // A combo row whose value is no item of its list shows no item (-1)
    // and, unless the user picks one, OK leaves the value as it is.
    QVariant Pending;

    // Group headers.
    bool Collapsed = false;
    // Rows after a collapsed header are hidden.
    bool Visible = true;
    // Set by the caller on the row added last (LastRow) when it needs to.
    bool Enabled = true;
    QString Hint;

    // While the dialog is open: the user changed the row's value, which
    // Pending already holds (a driver reads any row's Pending there, and
    // may enable, disable, show or hide rows, then call AutoSize).
    std::function<void(const QVariant& value)> OnChange;
    // The user's change: Pending := value, then OnChange.
    void Change(const QVariant& value);
    // Enables or shows the row; an open window follows at once.
    void SetEnabled(bool enabled);
    void SetVisible(bool visible);
    // Set by the window while it shows the row: follows Enabled and Visible.
    std::function<void(TProp&)> OnStateChanged;
};

// The rows of one dialog, in display order.
class TPropScrollbox {
public:
    void AddColorRow(const QString& caption, TColor& color);
    void AddFontNameRow(const QString& caption, TFont& font);
    void AddFontStyleRow(const QString& caption, TFont& font);
    // functions may be null: the row then has no function list and writes -1
    // as the action index.
    void AddHotkeyRow(const QString& caption, THotkey& hotkey, const QStringList* functions);
    void AddComboRow(const QString& caption, int& index, const QStringList& items, int width);
    void AddImageComboRow(const QString& caption, int& index, const QStringList& items, int width,
                          const QList<QImage>& images);
    void AddEditComboRow(const QString& caption, QString& text, const QStringList& items, int width);
    void AddCaptionRow(const QString& caption);
    void AddEditRow(const QString& caption, QString& text, int maxLength, int width);
    // An edit row for a number as text: OK refuses a typed text that breaks
    // the rule (TDefault_Dlg::Accepts).
    void AddNumberRow(const QString& caption, QString& text, int maxLength, int width,
                      TextRule rule = TextRule::Number);
    // A number row for a stored number: it shows NumberToText(value) (eight
    // digits) and OK gives back the number whole while the row still holds
    // the text it showed; a text the user changed is taken as DialogNumber
    // reads it.
    void AddNumberRow(const QString& caption, Extended& value, int maxLength, int width);
    void AddMemoRow(const QString& caption, QStringList& lines, int width, int height);
    void AddCheckRow(const QString& caption, bool& value);
    void AddFileRow(const QString& caption, QString& fileName, int maxLength, int width, const QString& filter,
                    const QString& defaultExt);
    void AddSaveFileRow(const QString& caption, QString& fileName, int maxLength, int width, const QString& filter,
                        const QString& defaultExt);
    void AddSpinRow(const QString& caption, int& value, int min, int max, int width);
    // Both texts are numbers of the rule's kind (see AddNumberRow).
    void AddRangeRow(const QString& caption, QString& low, QString& high, TextRule rule = TextRule::Number);
    // A range of two stored numbers, each end as AddNumberRow(Extended&)
    // takes it.
    void AddRangeRow(const QString& caption, Extended& low, Extended& high);
    void AddDayTimeRow(const QString& caption, TDateTime& value);
    void AddFormatRow(const QString& caption, TFormat& format);

    // The row added last, so a caller can adjust it (enable, hint).
    TProp& LastRow();

    const std::vector<std::unique_ptr<TProp>>& Rows() const { return m_rows; }
    TProp* FindRow(const QString& caption);  // first row with that caption

    // Flips a group header and the visibility of the rows up to the next header.
    void ToggleGroup(TProp& header);

    // A text that its row's rule refuses: the row, which of its texts (0,
    // or 1 for a range's high text) and the text.
    struct RefusedText {
        TProp* Row = nullptr;
        int Part = 0;
        QString Text;
    };
    // The first pending text, in row order, that its row's rule refuses
    // and that differs from the text the row was preset with; none when
    // every row may be written back.
    std::optional<RefusedText> FirstRefused();

    // Writes every row's pending value back into its variable (the dialog's
    // OK); the texts of rows with a rule lose the blanks around them. A
    // stored number keeps every digit while its text is the one shown, and
    // a combo row that shows no item leaves its value alone.
    void WriteBack();
    void Clear() { m_rows.clear(); }

private:
    TProp& add(PropKind kind, const QString& caption);
    std::vector<std::unique_ptr<TProp>> m_rows;
};

class TDefault_Dlg;

// Shows a dialog and returns mrOk or mrCancel; editing changes only the rows'
// pending values (and a format through its own dialog).
class PropertyDialogPresenter {
public:
    virtual ~PropertyDialogPresenter() = default;
    virtual int Present(TDefault_Dlg& dialog) = 0;
    // The open dialog's rows were shown or hidden: lay them out again and
    // size the window to them.
    virtual void AutoSize(TDefault_Dlg& dialog) {}
};

class TDefault_Dlg {
public:
    TDefault_Dlg() = default;
    // Runs the hook of SetFreeHook (the global pin editor drops its events).
    ~TDefault_Dlg();
    TDefault_Dlg(const TDefault_Dlg&) = delete;
    TDefault_Dlg& operator=(const TDefault_Dlg&) = delete;

    QString Caption;
    int HelpContext = 0;
    bool PinButtonVisible = false;
    // The pins button (hardware interfaces): shows the pins-and-ports dialog.
    std::function<void(TDefault_Dlg&)> OnPinButton;
    // Asked at OK with the rows' pending values, before anything is written
    // back: false keeps the dialog open (the check has told the user why).
    // None: every OK closes.
    std::function<bool()> CanAccept;
    // Whether OK may write the rows' pending values back: the first text a
    // row's rule refuses (TPropScrollbox::FirstRefused) is told in a
    // warning captioned with the dialog's caption, and keeps the dialog
    // open; otherwise CanAccept decides (none: yes).
    bool Accepts();

    TPropScrollbox PropScrollbox;

    // Shows the dialog through the installed presenter and returns
    // Finish() of its answer (mrCancel when no presenter is installed). An
    // OK that Accepts refuses shows the dialog again with what was typed.
    int ShowModal();
    // What happens when the window has closed with `result`: on mrOk every
    // row is written back; then the rows are gone, the pins button is
    // hidden and CanAccept is none, ready for the next use. Returns mrOk or
    // mrCancel.
    int Finish(int result);

    static void SetPresenter(PropertyDialogPresenter* presenter);  // nullptr: none
    static PropertyDialogPresenter* Presenter();

    // While the dialog is shown: the presenter lays out and sizes it again
    // (after rows were shown or hidden); nothing otherwise.
    void AutoSize();
    bool IsOpen() const { return m_open; }

    // What freeing any dialog does besides (the hardware framework clears
    // the events of its pin editor); an empty function: nothing.
    static void SetFreeHook(std::function<void()> hook);

private:
    bool m_open = false;
};

// The one dialog every component uses.
TDefault_Dlg& the_Default_Dlg();

// "Optionen", "Name" and "Zur Laufzeit einstellbar", added only while no run
// is in progress and the program is not a compiled program.
void AddStandardRows(TPropScrollbox& rows, QString& name, bool& runTimeAdjustable);
