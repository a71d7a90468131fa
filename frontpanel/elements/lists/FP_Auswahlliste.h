#pragma once
// The selection list ("TAuswahlliste"): a drop-down list of texts edited in
// its properties dialog; at run time the operator picks an entry, which its
// component puts out as text and index. Hotkeys choose the first, the last,
// the default, the next or the previous entry.
//
// Also what the list elements of the panel share (the set list, the
// joystick and the thumbwheel use the closing dialog rows).

#include "frontpanel/elements/base/FP_Element.h"
#include "frontpanel/elements/adjustors/FP_Poti.h"
#include "frontpanel/components/BT_Listen.h"

class QComboBox;

namespace listen {

// " ---", "= MIN", "= MAX", "= RST", "= INC", "= DEC".
QStringList HotkeyActionNames();
enum Action { None, Min, Max, Reset, Inc, Dec };
constexpr int kHotkeys = 10;
// Text in `text` on `back`, font Arial, on a list widget.
void ApplyColours(QWidget& list, TColor text, TColor back);
// The closing rows of an operating element's dialog: "Hotkeys" with a row
// per hotkey, "Optionen" with "Hinweistext" and, in edit mode, "Zur Laufzeit
// einstellbar". (The background row comes earlier in these dialogs.)
void AddClosingRows(TPropScrollbox& rows, adjustor::TElementOptions& options, const TPanelElement& element);
// The generic dialog with the element's hint as caption and the
// help context; its rows.
TPropScrollbox& BeginDialog(const TPanelElement& element, int helpContext);
// Whether the background row is offered: neither following the panel nor
// transparent.
bool OffersBackground(const TPanelElement& element);
// The index an action gives on a list of `count` entries at `index`;
// `wrapInc`: INC past the last entry selects none (-1), and from none the
// first; otherwise it stays on the last.
int ActionIndex(int action, int index, int count, int defaultIndex, bool wrapInc);

} // namespace listen

class TAuswahlliste : public TPanelElement, public ISelectionListElement {
    QX_CLASS(TAuswahlliste)

public:
    explicit TAuswahlliste(QWidget* parent = nullptr);
    ~TAuswahlliste() override;

    QComboBox* ComboBox = nullptr;
    // The entry chosen by reset and at load ("Vorgabe").
    int DefaultIndex = 0;

    TColor ZeichenFarbe() const { return m_zeichenFarbe; }
    void SetZeichenFarbe(TColor colour);
    QStringList Entries() const;
    // Replaces the entries; the chosen index stays when it still exists.
    void SetEntries(const QStringList& entries);
    // Chooses an entry as the operator does (-1 none).
    void Choose(int index);
    // The drop-down list's number of rows (16; every entry during a run).
    int VisibleEntries() const;

    // ---- ISelectionListElement
    int SelectedIndex() const override { return m_selected; }
    QString SelectedText() const override;
    int EntryCount() const override;
    void ShowAllEntries() override;
    void SetSettingsChanged(std::function<void()> changed) override { m_settingsChanged = std::move(changed); }

    // ---- TPanelElement
    void WriteToStream(StreamWriter& writer) override;
    // A negative or impossible entry count raises StreamError.
    void ReadFromStream(StreamReader& reader, int fileVersion) override;
    int EditProperties() override;
    void ResetToDefault() override;
    bool GetBisteHSkalierbar() const override { return true; }
    // The height follows the drop-down box.
    bool GetBisteVSkalierbar() const override { return false; }
    void SaveState(IniFile& ini, const QString& section) override;
    bool LoadState(IniFile& ini, const QString& section, bool checkOnly) override;
    void SetHintergrundFarbe(TColor colour) override;

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void HotkeyPressed(THotkey& hotkey) override;

private:
    void Layout();
    void Recolour();
    // SelectedIndex := the box's index.
    void TakeIndex();
    void SetBoxIndex(int index);

    TColor m_zeichenFarbe = clLime;
    int m_selected = 0;
    std::function<void()> m_settingsChanged;
};
