#pragma once
// The hex selector ("THexInput"): one digit, 0 to 15 (or 0 to 9), over two
// buttons "-" and "+". The user steps it with the buttons, the wheel,
// Page Up/Down, Home/End and hotkeys; stepping wraps around the range.

#include "frontpanel/elements/base/FP_Element.h"
#include "frontpanel/components/BT_HexInput.h"

class QToolButton;

class THexInput : public TPanelElement, public IHexInputElement {
    QX_CLASS(THexInput)

public:
    explicit THexInput(QWidget* parent = nullptr);
    ~THexInput() override;

    enum Action { None, Min, Max, Reset, Inc, Dec };
    static constexpr int kHotkeys = 10;

    int Vorgabe = 0;       // preset, 0 .. 15
    bool Dezimal = false;  // range 0..9 instead of 0..15
    TColor ZeichenFarbe() const { return m_zeichenFarbe; }
    // The digit colour; the button captions follow it when transparent.
    void SetZeichenFarbe(TColor colour);

    // -1 gives the top of the range and the range's end gives 0, so stepping
    // wraps; a value beyond 15 gives 0 and one below -1 the top. Anything
    // else stays as written, a preset of 12 in the decimal range too.
    void SetStand(int v);
    // Both take the focus first when the element is enabled and visible.
    void StepUp();
    void StepDown();
    int Top() const { return Dezimal ? 9 : 15; }

    QToolButton* MinusButton() const { return m_minus; }
    QToolButton* PlusButton() const { return m_plus; }
    // The button height h of the layout: the digit area is above it.
    int ButtonHeight() const;

    // ---- IHexInputElement
    int Stand() const override { return m_stand; }
    QChar ShownChar() const override { return m_shownChar; }

    // ---- TPanelElement
    void WriteToStream(StreamWriter& writer) override;
    // A preset outside 0..15 raises StreamError.
    void ReadFromStream(StreamReader& reader, int fileVersion) override;
    int EditProperties() override;
    void SetBisteTransparent(bool transparent) override;
    void ResetToDefault() override { SetStand(Vorgabe); }
    bool GetBisteHSkalierbar() const override { return true; }
    bool GetBisteVSkalierbar() const override { return true; }
    void SaveState(IniFile& ini, const QString& section) override;
    bool LoadState(IniFile& ini, const QString& section, bool checkOnly) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void HotkeyPressed(THotkey& hotkey) override;

private:
    void LayoutButtons();
    void ApplyButtonColours();
    void TakeFocus();

    int m_stand = 0;
    QChar m_shownChar = QLatin1Char('0');
    TColor m_zeichenFarbe = clLime;
    QToolButton* m_minus = nullptr;
    QToolButton* m_plus = nullptr;
};
