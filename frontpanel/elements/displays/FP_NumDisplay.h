#pragma once
// The numeric display (a number with its unit in fixed-width character
// cells, optionally with an SI prefix), the LED display (the same number in
// seven-segment LED digits) and the text display (one line of text).
//
// A new value is taken in the step and shown at the display rate (see
// TPanelElement::RefreshLater). It never paints at once: UpdateDisplay
// invalidates only the
// character cells whose character changed and the unit area only when the
// unit changed. Fixed cell widths keep every character in its place, which
// is what makes that correct.

#include "core/Format.h"
#include "frontpanel/elements/base/FP_Element.h"
#include "frontpanel/components/DisplayElements.h"

#include <QHash>
#include <QPixmap>

#include <vector>

class TNumDisplay : public TPanelElement, public INumDisplayElement {
    Q_OBJECT
    QX_CLASS(TNumDisplay)

public:
    enum Alignment : int { AlignLeft = 0, AlignRight = 1, AlignCentre = 2 };

    explicit TNumDisplay(QWidget* parent = nullptr);

    // INumDisplayElement
    double DisplayValue() const override { return m_value; }
    void SetDisplayValue(double value) override;
    const QString& UserText() const override { return m_userText; }
    // Also makes the next update invalidate everything.
    void SetUserText(const QString& text) override;
    bool DisplayOn() const override { return m_on; }
    void SetDisplayOn(bool on) override;
    bool ShowsText() const override { return NumberFormat.Flags & TFormatOptions::Unformatted; }
    // What the display shows (the latest value formatted).
    const QString& ShownText() const override;

    const QString& Unit() const { return m_unit; }
    void SetUnit(const QString& unit);
    // The flag byte of the number format.
    void SetFormatFlags(std::uint8_t flags);
    // Integer and decimal digits, at most 12 each.
    int VorKomma() const { return m_vorKomma; }
    int NachKomma() const { return m_nachKomma; }
    void SetVorKomma(int digits);
    void SetNachKomma(int digits);

    TFormat NumberFormat;
    bool AutoRange = false;
    TFont Font;
    int TextAlignment = AlignCentre;

    // The value scaled by the SI prefix and prefix + unit (ComputeRange).
    double ScaledValue() const { return m_scaled; }
    const QString& RangeUnit() const { return m_rangeUnit; }
    // The unit shown: RangeUnit with AutoRange, else the unit.
    const QString& ShownUnit() const { return AutoRange ? m_rangeUnit : m_unit; }
    int CellWidth() const { return m_cellWidth; }
    bool TextMode() const { return m_textMode; }

    // Recomputes the shown text and invalidates what changed.
    void UpdateDisplay();
    void ComputeRange();
    void MeasureCells();

    // Every rectangle UpdateDisplay invalidated, for a look from outside
    // (tests, the bench); null: none kept. Counted either way.
    void SetInvalidationLog(std::vector<QRect>* log) { m_log = log; }
    long long Invalidations() const;

    void WriteToStream(StreamWriter& writer) override;
    void ReadFromStream(StreamReader& reader, int fileVersion) override;
    int EditProperties() override;
    void SetHintergrundFarbe(TColor color) override;

protected:
    // Formats the value taken last.
    void Refresh() override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // After every change of the text, the unit or the switch.
    virtual void DisplayChanged() {}
    // The number-format dialog rows and what comes before them.
    int EditNumberProperties(int helpContext);

    bool m_textMode = false;
    bool m_labelDrawsText = false;

private:
    void invalidate(const QRect& rect);
    QFont widgetFont() const;

    double m_value = 0;
    QString m_unit = QStringLiteral("V");
    QString m_userText;
    bool m_on = true;
    int m_vorKomma = 0;
    int m_nachKomma = 0;
    double m_scaled = 0;
    QString m_rangeUnit;
    int m_cellWidth = 0;
    QString m_shownText;
    QString m_lastText;
    QString m_lastUnit;
    std::vector<QRect>* m_log = nullptr;
    long long m_invalidations = 0;
};

// The text display: text mode, "Text" to begin with.
class TTDisplay final : public TNumDisplay {
    Q_OBJECT
    QX_CLASS(TTDisplay)

public:
    explicit TTDisplay(QWidget* parent = nullptr);
};

// A label that draws its caption as seven-segment LED digits. Each glyph is
// drawn from polygons once per change of size or colour and then copied.
class TLedDigitLabel : public QWidget {
    Q_OBJECT

public:
    explicit TLedDigitLabel(QWidget* parent = nullptr);

    const QString& Caption() const { return m_caption; }
    // Repaints only when the caption changed.
    void SetCaption(const QString& caption);
    TColor ActiveColour() const { return m_active; }
    TColor InactiveColour() const { return m_inactive; }
    void SetActiveColour(TColor colour);
    void SetInactiveColour(TColor colour);
    // Segment length across (width) and down (height) and line thickness,
    // in pixels.
    int SegmentHeight() const { return m_segHeight; }
    int SegmentWidth() const { return m_segWidth; }
    int SegmentThickness() const { return m_thickness; }
    void SetSegmentGeometry(int height, int width, int thickness);
    TColor BorderColour = clBlack;
    int BorderWidth = 3;
    bool Transparent = true;
    TColor BackgroundColour = clSilver;

    // Segments of a character: bit 0 top .. bit 6 middle as a..g; bit 7
    // the point. Characters without a pattern are dark.
    static unsigned GlyphOf(QChar c);
    // How many glyph pictures were drawn since the label was made.
    int GlyphsBuilt() const { return m_built; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const QPixmap& glyph(unsigned mask);
    QSize cellSize() const;

    QString m_caption;
    TColor m_active = clWhite;
    TColor m_inactive = RGB(128, 128, 128);
    int m_segHeight = 5;
    int m_segWidth = 8;
    int m_thickness = 2;
    QHash<unsigned, QPixmap> m_glyphs;
    qreal m_glyphRatio = 1;  // the device pixel ratio of the glyphs
    int m_built = 0;
};

// The LED display: the number through an LED digit label, whose lit colour
// the bound component sets.
class TLEDDisplay final : public TNumDisplay, public ILedDisplayElement {
    Q_OBJECT
    QX_CLASS(TLEDDisplay)

public:
    explicit TLEDDisplay(QWidget* parent = nullptr);

    TLedDigitLabel& Label() { return *m_label; }
    // The caption the label is given: the text, a blank and the unit, every
    // comma a point; blanks of the same length while switched off.
    QString LedCaption() const;

    // ILedDisplayElement
    TColor LedActiveColour() const override { return m_label->ActiveColour(); }
    void SetLedRGB(std::uint8_t red, std::uint8_t green, std::uint8_t blue) override;
    std::uint8_t LedRed = 255, LedGreen = 255, LedBlue = 255;

    void WriteToStream(StreamWriter& writer) override;
    void ReadFromStream(StreamReader& reader, int fileVersion) override;
    int EditProperties() override;
    void SetBisteTransparent(bool transparent) override;
    void SetHintergrundFarbe(TColor color) override;

protected:
    void DisplayChanged() override;

private:
    TLedDigitLabel* m_label;
};
