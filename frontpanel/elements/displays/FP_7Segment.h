#pragma once
// The seven-segment LCD control (digits drawn from pre-built bitmaps, one
// per digit, made from seven polygons each) and the panel element that holds
// one digit of it, whose segments the bound component switches one by one.

#include "frontpanel/elements/base/FP_Element.h"
#include "frontpanel/components/DisplayElements.h"

#include <QPixmap>

#include <array>

class TLcdDisplay : public QWidget {
    Q_OBJECT

public:
    explicit TLcdDisplay(QWidget* parent = nullptr);

    int NumDigits() const { return m_numDigits; }
    void SetNumDigits(int n);
    int Value() const { return m_value; }
    void SetValue(int value);
    int DigitHeight() const { return m_digitHeight; }
    int DigitWidth() const { return m_digitWidth; }
    int DigitLineWidth() const { return m_lineWidth; }
    void SetDigitHeight(int h);
    void SetDigitWidth(int w);
    void SetDigitLineWidth(int l);
    TColor BackgroundColor() const { return m_background; }
    TColor LightOnColor() const { return m_on; }
    TColor LightOffColor() const { return m_off; }
    void SetBackgroundColor(TColor c);
    void SetLightOnColor(TColor c);
    void SetLightOffColor(TColor c);
    // Segments a..g as Seg[0]..Seg[6] (Seg1..Seg7); the setter rebuilds
    // when the segment changed.
    bool Seg(int i) const { return m_seg[std::size_t(i)]; }
    void SetSeg(int i, bool on);
    // All seven from a mask (bit 0 = a), without a rebuild; BuildDigits
    // follows.
    void WriteSegments(unsigned mask);
    // Segment mode: the segments give digit 0's bitmap; else digit mode.
    bool BisteSeg7 = true;

    // Colours of each digit's segment positions, then the bitmaps.
    void BuildDigits();
    // How many times the bitmaps were built, and the bitmap of a digit.
    int Builds() const { return m_builds; }
    const QPixmap& DigitBitmap(int digit) const { return m_bitmaps[std::size_t(digit)]; }
    // The colour of a segment position (0 top .. 6 bottom) of a digit.
    TColor SegmentColour(int digit, int position) const { return m_colours[std::size_t(digit)][std::size_t(position)]; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();

    int m_numDigits = 6;
    int m_value = 0;
    int m_digitHeight = 30;
    int m_digitWidth = 20;
    int m_lineWidth = 5;
    TColor m_background = RGB(128, 128, 0);
    TColor m_on = RGB(0, 255, 0);
    TColor m_off = RGB(0, 128, 0);
    std::array<bool, 7> m_seg{};
    std::array<std::array<TColor, 7>, 10> m_colours{};
    std::array<QPixmap, 10> m_bitmaps;
    int m_builds = 0;
};

class T7Segment final : public TPanelElement, public ISegmentElement {
    Q_OBJECT
    QX_CLASS(T7Segment)

public:
    explicit T7Segment(QWidget* parent = nullptr);

    TLcdDisplay& SegmentControl() { return *m_lcd; }

    // ISegmentElement
    unsigned SegmentMask() const override;
    void SetSegmentMask(unsigned mask) override;

    void WriteToStream(StreamWriter& writer) override;
    void ReadFromStream(StreamReader& reader, int fileVersion) override;
    int EditProperties() override;
    void SetHintergrundFarbe(TColor color) override;
    // The digit fits the new inside.
    void EditFrame() override;
    bool GetBisteHSkalierbar() const override { return true; }
    bool GetBisteVSkalierbar() const override { return true; }
    // The digit fills the inside: height and width 4 pixels less than the
    // inside, line width a tenth of the inside height plus 2.
    void FitDigit();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    TLcdDisplay* m_lcd;
};
