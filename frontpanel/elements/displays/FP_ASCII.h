#pragma once
// The ASCII display: a read-only text window into which the circuit writes
// one character at a time, with a few terminal control codes.

#include "frontpanel/elements/base/FP_Element.h"
#include "frontpanel/components/DisplayElements.h"

class QPlainTextEdit;

class TASCII_Display final : public TPanelElement, public IAsciiElement {
    Q_OBJECT
    QX_CLASS(TASCII_Display)

public:
    enum Action { ActNone = 0, ActClear = 1 };
    // Lines kept after a carriage return.
    static constexpr int kMaxLines = 500;

    explicit TASCII_Display(QWidget* parent = nullptr);

    // IAsciiElement
    void WriteChar(std::uint8_t code) override;
    void ClearText() override;

    QPlainTextEdit& Memo() { return *m_memo; }
    // The text, its lines (an empty memo has none).
    QStringList Lines() const;
    TFont MemoFont;

    void WriteToStream(StreamWriter& writer) override;
    void ReadFromStream(StreamReader& reader, int fileVersion) override;
    int EditProperties() override;
    void SetHintergrundFarbe(TColor color) override;
    // The text fills the new inside.
    void EditFrame() override;
    bool GetBisteHSkalierbar() const override { return true; }
    bool GetBisteVSkalierbar() const override { return true; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void HotkeyPressed(THotkey& hotkey) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The memo takes the font and colours.
    void applyLook();

    QPlainTextEdit* m_memo;
    // The memo holds a line (possibly empty); a cleared memo holds none.
    bool m_hasLine = false;
};
