#pragma once
// One pin of a component: its name, its value and, during a run, the links
// the board prepared (the driving output of an input, the outputs sharing the
// net of an output).
//
// Pins live inside their component's pin arrays and never move: other
// components, wire segments and macros refer to them by address between the
// run preparation and the next one. A pin can therefore be neither copied nor
// moved.

#include "core/Extended.h"

#include <QString>

#include <vector>

class TSegment;

// A pin's numeric value. It lives in the pin, or from a run's preparation
// on in the run plan's value block, where the outputs of every component
// of the circuit lie side by side in step order (core/Simulation.h); the
// pin keeps the block alive through its component, so the value stays
// readable after the run. Reads and writes look like those of a plain
// Extended.
class TPinValue {
public:
    TPinValue() = default;
    TPinValue(const TPinValue&) = delete;
    TPinValue& operator=(const TPinValue&) = delete;

    operator Extended() const { return *m_at; }
    TPinValue& operator=(Extended v)
    {
        *m_at = v;
        return *this;
    }
    // Where the value is (for the run plan's step table).
    Extended* Slot() const { return m_at; }
    // From now on the value lives at `slot` (which takes the current value).
    void MoveTo(Extended* slot)
    {
        *slot = *m_at;
        m_at = slot;
    }

private:
    Extended m_own = 0.0L;
    Extended* m_at = &m_own;
};

// Names are cut to this many characters.
inline constexpr int kMaxPinNameLength = 10;

class TBauteilPin {
public:
    TBauteilPin() = default;
    TBauteilPin(const TBauteilPin&) = delete;
    TBauteilPin& operator=(const TBauteilPin&) = delete;

    // ---- read and written in every simulation step (kept together)

    // Outputs: the value on the pin's net. Inputs hold no value of their own.
    TPinValue Value;
    // Inputs: the output that drives the input's net, set by the run
    // preparation; none means unconnected.
    TBauteilPin* Source = nullptr;
    bool Inverted = false;

private:
    bool m_text = false;  // the name starts with "$" (read with the value)

public:

    // ---- name

    const QString& Name() const { return m_name; }
    // Cut to 10 characters. "$" first marks a text pin, "/" an active-low
    // signal (drawn with an overline), "|" an edge-triggered input.
    void SetName(const QString& name);
    // The name starts with "$": the pin carries text (cached when the name is set).
    bool IsText() const { return m_text; }

    // ---- text pins

    // String value := text; value := TextToNumber(text).
    void SetString(const QString& text);
    const QString& GetString() const { return StringValue; }

    QString StringValue;

    // Outputs: this output's own contribution when several outputs share a net.
    Extended Drive = 0.0L;
    // Outputs: every output pin on the same net, this one included; filled by
    // the run preparation. Fewer than two entries: the output drives its net alone.
    std::vector<TBauteilPin*> Wired;

    // ---- layout and wires

    // The free end of the pin, where wires attach (board units).
    int X = 0;
    int Y = 0;
    // Length of the pin line from the connection point to the body edge.
    int PinLength = 40;
    // Some wire ends at the connection point (kept by the wire normalisation).
    bool Connected = false;
    // The pin's stub wire: a zero-length segment owned by the board; the pin
    // only refers to it.
    TSegment* Stub = nullptr;

private:
    QString m_name;
};
