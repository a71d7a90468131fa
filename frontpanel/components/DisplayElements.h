#pragma once
// What the display components see of their elements: the numeric, LED and
// text displays, the seven-segment digit, the hex digit, the counter and the
// ASCII display. The widget elements in frontpanel/ implement these; a
// component finds its interface with dynamic_cast on its element when it is
// bound. Plain types only.

#include "core/Colors.h"

#include <QString>

#include <cstdint>

// TNumDisplay, TTDisplay and TLEDDisplay: a value or a text to show.
class INumDisplayElement {
public:
    virtual ~INumDisplayElement() = default;
    // The value shown; setting it recomputes the text and invalidates the
    // character cells that changed.
    virtual double DisplayValue() const = 0;
    virtual void SetDisplayValue(double value) = 0;
    // The text shown in text mode (and with the unformatted number format).
    virtual const QString& UserText() const = 0;
    virtual void SetUserText(const QString& text) = 0;
    virtual bool DisplayOn() const = 0;
    virtual void SetDisplayOn(bool on) = 0;
    // The number format is the unformatted one: the display shows a text.
    virtual bool ShowsText() const = 0;
    // The formatted text of the value last computed.
    virtual const QString& ShownText() const = 0;
};

// TLEDDisplay: the colour of its lit segments.
class ILedDisplayElement {
public:
    virtual ~ILedDisplayElement() = default;
    virtual TColor LedActiveColour() const = 0;
    // Stores red, green and blue and makes them the lit colour when it
    // differs from the present one.
    virtual void SetLedRGB(std::uint8_t red, std::uint8_t green, std::uint8_t blue) = 0;
};

// T7Segment: seven segments, bit 0 = a (top) .. bit 6 = g (middle).
class ISegmentElement {
public:
    virtual ~ISegmentElement() = default;
    virtual unsigned SegmentMask() const = 0;
    // All seven at once: one rebuild of the digit and one repaint.
    virtual void SetSegmentMask(unsigned mask) = 0;
};

// THexDisplay: one digit 0..F.
class IHexElement {
public:
    virtual ~IHexElement() = default;
    virtual int Stand() const = 0;
    virtual void SetStand(int value) = 0;
    // The character drawn last.
    virtual QChar ShownChar() const = 0;
};

// TCounter: a count of 1..8 decimal digits that wraps both ways.
class ICounterElement {
public:
    virtual ~ICounterElement() = default;
    virtual int Count() const = 0;
    virtual void SetCount(int value) = 0;
    virtual void Increment() = 0;
    virtual void Decrement() = 0;
    virtual int Preset() const = 0;
    // The digit text of the last update.
    virtual const QString& LastDigits() const = 0;
};

// TASCII_Display: a terminal-like text.
class IAsciiElement {
public:
    virtual ~IAsciiElement() = default;
    // One character code (code page 1252); 7 beeps, 8 deletes, 10 is
    // ignored, 13 starts a line, 18 clears.
    virtual void WriteChar(std::uint8_t code) = 0;
    virtual void ClearText() = 0;
};
