#pragma once
// The set list ("TSetliste"): the settings files (".EST", any letter case)
// of the projects folder, named without folder and extension. A click on
// one at run time loads it into the panel through the front panel window,
// which then keeps its place; its component puts out the chosen name and
// index. Leaving the list with the focus chooses none.

#include "frontpanel/elements/base/FP_Element.h"
#include "frontpanel/components/BT_Listen.h"

class QListWidget;

class TSetliste : public TPanelElement, public ISetListElement {
    QX_CLASS(TSetliste)

public:
    explicit TSetliste(QWidget* parent = nullptr);
    ~TSetliste() override;

    QListWidget* ListBox = nullptr;
    // The entry chosen by reset and at load (no dialog row changes it).
    int DefaultIndex = 0;

    TColor TextColour() const { return m_textColour; }
    void SetTextColour(TColor colour);
    // The listed names and the chosen one (-1 none); choosing loads nothing.
    QStringList Names() const;
    void SetListIndex(int index);
    // Loads the chosen file (nothing when none is chosen) with the window's
    // place kept, lists the files again and chooses the same index.
    void LoadSelectedSet();

    // ---- ISetListElement
    int ListIndex() const override;
    QString ListText() const override;
    void RefreshFiles() override;

    // ---- TPanelElement
    void WriteToStream(StreamWriter& writer) override;
    void ReadFromStream(StreamReader& reader, int fileVersion) override;
    int EditProperties() override;
    void ResetToDefault() override { SetListIndex(DefaultIndex); }
    bool GetBisteHSkalierbar() const override { return true; }
    bool GetBisteVSkalierbar() const override { return true; }
    // "Index"; loading it chooses an entry without loading its file.
    void SaveState(IniFile& ini, const QString& section) override;
    bool LoadState(IniFile& ini, const QString& section, bool checkOnly) override;
    void SetHintergrundFarbe(TColor colour) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void HotkeyPressed(THotkey& hotkey) override;

private:
    void Recolour();

    TColor m_textColour = clLime;
};
