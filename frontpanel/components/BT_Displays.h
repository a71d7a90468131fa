#pragma once
// The components that drive the display elements: numeric, LED, string and
// text displays, the seven-segment digit, the hex digit, the counter and the
// ASCII display. Each hands a value to its element only when it differs from
// what the element shows, so an unchanged signal costs no display work.

#include "core/Bt_Front.h"
#include "core/ElementBinder.h"
#include "frontpanel/components/DisplayElements.h"

#include <QStringList>

#include <array>

// What the display components share: fixed pins named once, put back after
// a stream was read, and the grey window of their symbols.
class TBTDisplayBase : public TBTFront {
public:
    void NameInputs() override;
    void NameOutputs() override;
    // The TIOBauteil data; then the class's own pin counts again.
    void ReadFromStream(StreamReader& reader, int fileVersion) override;

protected:
    TBTDisplayBase(const char* prefix, const char* elementClass, int helpContext, QStringList inputs,
                   QStringList outputs = {});
    // A differently pinned subclass.
    void SetPinNames(QStringList inputs, QStringList outputs);
    int CentreX() const { return Body().Left + Body().Width() / 2; }
    int CentreY() const { return Body().Top + Body().Height() / 2; }
    // The symbol shows run-time values now.
    bool LiveSymbol() const;
    // The window of the symbol: pen width 2, red when selected, else the
    // line colour with a grey fill.
    void DrawWindow(QPainter& painter, const QRect& rect) const;
    // The window with "TXT" of the text and ASCII displays.
    void DrawTextWindow(QPainter& painter) const;
    // Bold Arial text with the top-left of its cell at (x, y).
    static void DrawBoldText(QPainter& painter, const QString& text, int height, int x, int y, TColor colour);

private:
    QStringList m_inputNames;
    QStringList m_outputNames;
};

// A display component bound to its element through the element's interface
// `I`, looked up once when the element is set (none: no element, or one
// without that interface).
template <class I, class Base = TBTDisplayBase>
using TBTBoundDisplay = TElementBound<I, Base>;

class TBTNumDisplay : public TBTBoundDisplay<INumDisplayElement> {
    QX_CLASS(TBTNumDisplay)

public:
    TBTNumDisplay();

    void SimStart() override;
    void Calculate() override;
    void Paint(QPainter& painter) override;
    void DrawPinStates(QPainter& painter) override;
    QString GetTypeName() const override;

    // The element's text as last drawn on the symbol.
    const QString& SymbolText() const { return m_symbolText; }

protected:
    TBTNumDisplay(const char* prefix, const char* elementClass, int helpContext, QStringList inputs);
    // Input `i` to the element: its text when the element shows texts, else
    // its value; either only when it differs.
    void ShowInput(int i);

private:
    void drawFace(QPainter& painter) const;
    QString m_symbolText;
};

class TBTLEDDisplay final : public TBTNumDisplay {
    QX_CLASS(TBTLEDDisplay)

public:
    TBTLEDDisplay();

    void SetFPElement(TFP_Element* element) override;
    void Calculate() override;
    QString GetTypeName() const override;

    // A colour part from an input level: level / 5 x 255 rounded (halves to
    // even) into 0..255.
    static std::uint8_t ColourPart(Extended level);

private:
    ILedDisplayElement* m_led = nullptr;
};

class TBTStrDisplay final : public TBTBoundDisplay<INumDisplayElement> {
    QX_CLASS(TBTStrDisplay)

public:
    TBTStrDisplay();

    void SimStart() override;
    void Calculate() override;
    void Paint(QPainter& painter) override;
    QString GetTypeName() const override;

private:
};

class TBTTextDisplay final : public TBTBoundDisplay<INumDisplayElement> {
    QX_CLASS(TBTTextDisplay)

public:
    static constexpr int kTexts = 16;
    static constexpr int kTextLength = 50;

    TBTTextDisplay();

    // The text chosen by E0..E3 (E0 the lowest bit).
    std::array<QString, kTexts> Texts;

    void SimStart() override;
    void Calculate() override;
    void Paint(QPainter& painter) override;
    QString GetTypeName() const override;
    void WriteToStream(StreamWriter& writer) override;
    void ReadFromStream(StreamReader& reader, int fileVersion) override;
    int EditProperties() override;

private:
};

class TBT7Segment final : public TBTBoundDisplay<ISegmentElement> {
    QX_CLASS(TBT7Segment)

public:
    TBT7Segment();

    void SimStart() override;
    void Calculate() override;
    void Paint(QPainter& painter) override;
    void DrawPinStates(QPainter& painter) override;
    QString GetTypeName() const override;

    // Bit i set when input i was high at the last write (a = bit 0).
    unsigned SegmentMask() const { return m_mask; }

private:
    void drawSegments(QPainter& painter) const;
    unsigned m_mask = 0;
    unsigned m_symbolMask = 0;
};

class TBTHexDisplay final : public TBTBoundDisplay<IHexElement> {
    QX_CLASS(TBTHexDisplay)

public:
    TBTHexDisplay();

    void SimStart() override;
    void Calculate() override;
    void Paint(QPainter& painter) override;
    void DrawPinStates(QPainter& painter) override;
    QString GetTypeName() const override;

private:
    void drawFace(QPainter& painter) const;
    QChar m_symbolChar;
};

class TBTCounter final : public TBTBoundDisplay<ICounterElement> {
    QX_CLASS(TBTCounter)

public:
    TBTCounter();

    // Always one output.
    void SetOutputCount(int n) override;
    void SimStart() override;
    void Calculate() override;
    void Paint(QPainter& painter) override;
    void DrawPinStates(QPainter& painter) override;
    QString GetTypeName() const override;

private:
    void drawFace(QPainter& painter) const;
    bool m_lastUp = false;
    bool m_lastDown = false;
    bool m_firstStep = false;
    QString m_symbolText;
};

class TBTASCII_Display final : public TBTBoundDisplay<IAsciiElement> {
    QX_CLASS(TBTASCII_Display)

public:
    TBTASCII_Display();

    void SimStart() override;
    void Calculate() override;
    void Paint(QPainter& painter) override;
    QString GetTypeName() const override;

    // The code latched at the last rising clock edge.
    std::uint8_t Zeichencode() const { return m_code; }

private:
    std::uint8_t m_code = 0;
    bool m_lastClock = false;
};
