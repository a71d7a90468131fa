#pragma once
// TLEDBAR: a bar graph of 3 to 100 single LEDs. A level index L (1 ..
// LEDAnzahl + 1) lights the LEDs L .. LEDAnzahl in bar mode (index 1 is a
// full bar, LEDAnzahl + 1 an empty one) or LED L alone in dot mode. LED 1
// sits at the end the bar grows toward; a peak marker can stay lit above a
// falling bar. A level change repaints only the LEDs whose state changed.

#include "frontpanel/elements/lights/FP_LevelBar.h"

#include <array>

class TLEDBAR : public TLevelBar, public IPeakHoldElement {
    QX_CLASS(TLEDBAR)

public:
    static constexpr int kMinLEDs = 3;
    static constexpr int kMaxLEDs = 100;

    explicit TLEDBAR(QWidget* parent = nullptr);

    // Pixels between two LEDs.
    int LEDGap = 2;

    int LEDAnzahl() const { return m_count; }
    // Held into 3..100; the zone colours are assigned again.
    void SetLEDAnzahl(int n);
    int LEDShape() const { return m_shape; }
    // A shape 0..5 of the panel LEDs (the lit text is none of them).
    void SetLEDShape(int shape);

    // IPeakHoldElement
    bool LEDPeakHold() const override { return m_peakHold; }
    void SetLEDPeakHold(bool on) override;

    // The level: target index Trunc((100 - p) / 100 x n) + 1 in 80-bit
    // arithmetic; a rise moves the peak marker to it; a move with its
    // timer's interval 0 is shown at once.
    void SetLEDProzent(int p) override;
    void SetLEDOrientation(int orientation) override;
    // A tenth of the remaining distance toward the target, at least one LED.
    void AttackTick() override;
    void DecayTick() override;
    // Lights the LEDs of level index L; invalidates each LED that changed.
    void Show(int level);

    int PeakIndex() const { return m_peak; }
    int CurrentIndex() const { return m_current; }
    int TargetIndex() const { return m_target; }
    // LED i (1..LEDAnzahl): lit, its zone colour, its rectangle.
    bool LedLit(int i) const { return m_leds[size_t(i - 1)].Lit; }
    TColor LedColour(int i) const { return m_leds[size_t(i - 1)].Colour; }
    QRect LEDRect(int i) const;
    // The number of LEDs invalidated so far.
    int InvalidatedLEDs() const { return m_invalidated; }

    void WriteToStream(StreamWriter& writer) override;
    void ReadFromStream(StreamReader& reader, int fileVersion) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void ShowAgain() override { Show(m_current); }
    void AddOwnRows(TPropScrollbox& rows) override;
    void ApplyOwnRowsBeforeSwap() override;
    void ApplyOwnRowsAfterOrientation() override;

private:
    struct Led {
        bool Lit = false;
        TColor Colour = clGray;
    };
    void assignZoneColours();

    std::array<Led, kMaxLEDs> m_leds{};
    int m_count = 10;
    int m_shape = 0;
    int m_peak = 0;
    int m_current = 1;
    int m_target = 0;
    int m_invalidated = 0;
    bool m_peakHold = true;
    // The LED rows of the dialog while it is open.
    struct {
        int Count = 10, Gap = 2, Shape = 0;
        bool PeakHold = true;
    } m_dialog;
};
