#pragma once
// The entry fields of the front panel: the numeric input ("TNumEingabe")
// and the text input ("TFP_Str_Edit"). The user types into a one-line
// field; Enter, the enter button or leaving the field takes the text over
// as the value, which the element then reports to its component. A value
// being typed stands out in black on white until it is taken over.

#include "frontpanel/elements/base/FP_Element.h"
#include "frontpanel/components/BT_Eingabe.h"

#include <functional>

class QLineEdit;
class QToolButton;
enum class TextRule;  // core/PropertyDlg.h

// What both entry fields share: the field with its enter button and
// colours, the take-over triggers and the report.
class TEntryField : public TPanelElement {

public:
    explicit TEntryField(QWidget* parent = nullptr);
    ~TEntryField() override;

    TColor SchriftFarbe = clAqua;

    QLineEdit* Feld() const { return m_feld; }
    QToolButton* EnterButton() const { return m_enter; }
    // The field's text, shown without the look of a value being typed.
    void ShowText(const QString& text);
    // The field in the colours of a value being typed.
    void MarkEditing();
    // The field in its own colours again.
    void ShowColours();

    // ---- TPanelElement
    void SetHintergrundFarbe(TColor color) override;

    // The enter glyph, drawn by us: 16 x 16.
    static QIcon ReturnGlyph();

protected:
    // The entry stream after the element part: Int width, Int height, the
    // preset (written and read by the class), raw background and text
    // colours. Sizes beyond any screen raise StreamError; the element takes
    // what was read only when all of it was read.
    void WriteEntry(StreamWriter& writer, const std::function<void()>& writePreset);
    void ReadEntry(StreamReader& reader, int fileVersion, const std::function<void()>& readPreset,
                   const std::function<void()>& takePreset);
    // The dialog: "Farbe", "Hintergrund" (when the background is the
    // element's own and shows), "Vorgabe" of that width and rule, hotkeys
    // and options.
    int EditEntry(int helpContext, QString& preset, int presetWidth, TextRule presetRule);
    // The field takes its text over (nothing here: the field may lose the
    // focus while the element is taken down).
    virtual void Take() {}
    // A key other than Enter is about to reach the field.
    virtual void BeforeKey(const QKeyEvent&) {}
    void Report();
    std::function<void()> m_onSetWert;
    void resizeEvent(QResizeEvent* event) override;
    // Field and button to the element's size.
    void Layout();

private:
    friend class TEntryLine;
    QLineEdit* m_feld = nullptr;
    QToolButton* m_enter = nullptr;
};

class TNumEingabe final : public TEntryField, public INumEntryElement {
    QX_CLASS(TNumEingabe)

public:
    explicit TNumEingabe(QWidget* parent = nullptr);

    enum Action { None, Nul, Reset };
    static constexpr int kHotkeys = 5;

    double Vorgabe = 0;
    // The field shows a taken-over value: the next key clears it first.
    bool ShowsValue() const { return m_showsValue; }

    // ---- INumEntryElement
    void SetOnSetWert(std::function<void()> handler) override { m_onSetWert = std::move(handler); }
    // The text through TextToFloat (a comma counts as the point), shown
    // again as " " and the number, reported.
    void TakeValue() override { Take(); }
    QString FieldText() const override;
    double EingabeWert() const override { return m_wert; }

    // ---- TPanelElement
    void WriteToStream(StreamWriter& writer) override;
    // A preset that is no finite number and sizes beyond any screen raise
    // StreamError.
    void ReadFromStream(StreamReader& reader, int fileVersion) override;
    int EditProperties() override;
    void ResetToDefault() override;
    void SaveState(IniFile& ini, const QString& section) override;
    // Check-only: whether "Value" is there, nothing else.
    bool LoadState(IniFile& ini, const QString& section, bool checkOnly) override;

protected:
    void Take() override;
    void BeforeKey(const QKeyEvent& event) override;
    void HotkeyPressed(THotkey& hotkey) override;

private:
    void SetAndTake(double value);
    double m_wert = 0;
    bool m_showsValue = true;
};

class TFP_Str_Edit final : public TEntryField, public IStrEntryElement {
    QX_CLASS(TFP_Str_Edit)

public:
    explicit TFP_Str_Edit(QWidget* parent = nullptr);

    enum Action { None, Clear, Reset };
    static constexpr int kHotkeys = 5;

    QString Vorgabe;

    // ---- IStrEntryElement
    void SetOnSetWert(std::function<void()> handler) override { m_onSetWert = std::move(handler); }
    // The text as it stands, in code page 1252 (other characters become
    // "?"), reported.
    void TakeValue() override { Take(); }
    QString FieldText() const override;
    QString EingabeText() const override { return m_text; }

    // ---- TPanelElement
    void WriteToStream(StreamWriter& writer) override;
    void ReadFromStream(StreamReader& reader, int fileVersion) override;
    int EditProperties() override;
    void ResetToDefault() override;
    void SaveState(IniFile& ini, const QString& section) override;
    // Check-only: whether "Value" is there, nothing else.
    bool LoadState(IniFile& ini, const QString& section, bool checkOnly) override;

protected:
    void Take() override;
    void HotkeyPressed(THotkey& hotkey) override;

private:
    void SetAndTake(const QString& text);
    QString m_text;
};
