#pragma once
// The keyboard field ("TTastatur"): a multi-line typing area that keeps the
// code page 1252 byte of the character typed last (Enter gives 13, a
// character outside the code page "?") and whether a key is held, from a
// typed character until a key is released.

#include "core/Colors.h"
#include "frontpanel/elements/base/FP_Element.h"
#include "frontpanel/components/BT_Tastatur.h"

class QPlainTextEdit;

class TTastatur final : public TPanelElement, public IKeyboardElement {
    QX_CLASS(TTastatur)

public:
    explicit TTastatur(QWidget* parent = nullptr);
    ~TTastatur() override;

    enum Action { None, Clear };
    static constexpr int kHotkeys = 5;

    QPlainTextEdit* Memo() const { return m_memo; }
    // The memo's font: name, height (negative: the characters alone),
    // style bits and colour.
    const TFont& MemoFont() const { return m_font; }
    void SetMemoFont(const TFont& font);

    // ---- IKeyboardElement
    std::uint8_t Tastencode() const override { return m_code; }
    bool TasteGedrueckt() const override { return m_pressed; }
    void ClearText() override;

    // ---- TPanelElement
    void WriteToStream(StreamWriter& writer) override;
    // Sizes beyond any screen and a font height of 0 or beyond any screen
    // raise StreamError; a negative colour keeps the colour there is.
    void ReadFromStream(StreamReader& reader, int fileVersion) override;
    int EditProperties() override;
    bool GetBisteHSkalierbar() const override { return true; }
    bool GetBisteVSkalierbar() const override { return true; }
    void SaveState(IniFile& ini, const QString& section) override;
    bool LoadState(IniFile& ini, const QString& section, bool checkOnly) override;
    void SetHintergrundFarbe(TColor color) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void HotkeyPressed(THotkey& hotkey) override;

private:
    void Layout();
    QPlainTextEdit* m_memo = nullptr;
    TFont m_font;
    std::uint8_t m_code = 0;
    bool m_pressed = false;
};
