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

#include <initializer_list>
#include <memory>
#include <vector>

class TBauteilPin;
class TSegment;

// The outputs that share one net (two or more), held once for the whole
// net: each of its outputs refers to it. A write changes the writer's drive
// and gives every output the net's value: the sum of the drives (an
// analogue write) or high when any drive is above the threshold (a logic
// write). The sum and the count of high drives are kept as the drives
// change, so that a write costs the same on a net of two outputs as on one
// of thousands; a net of few outputs adds its drives afresh on each write
// (in list order, exactly), a larger one every so many writes, and
// whenever a value is not finite.
class TWiredNet {
public:
    // Makes the outputs one net (each refers to it) and counts their
    // current drives.
    static void Join(std::initializer_list<TBauteilPin*> outputs);
    static void Join(std::vector<TBauteilPin*> outputs);

    const std::vector<TBauteilPin*>& Outputs() const { return m_outputs; }
    int Size() const { return int(m_outputs.size()); }

    // The output's drive := v; returns the net's value for an analogue
    // (sum) or a logic (any high) write.
    Extended WriteSum(TBauteilPin& output, Extended v);
    Extended WriteAny(TBauteilPin& output, Extended v);
    // Every output's value := v (once when they share one value).
    void Publish(Extended v);
    // The outputs' values lie in one place from now on (the run plan put
    // them there): a write stores the net's value once.
    void SetShared() { m_shared = true; }
    // The output leaves the net (its component went during a run).
    void Remove(const TBauteilPin* output);

private:
    void drive(TBauteilPin& output, Extended v);
    void recount();

    std::vector<TBauteilPin*> m_outputs;
    Extended m_sum = 0.0L;
    int m_high = 0;
    int m_sinceExact = 0;
    bool m_shared = false;
};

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
    // From now on the value is the one at `slot`, which another pin's
    // value already lives at (the outputs of a wired net share one).
    void ShareSlot(Extended* slot) { m_at = slot; }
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
    // Outputs: the wired net the output shares with other outputs, made by
    // the run preparation; none when the output drives its net alone.
    std::shared_ptr<TWiredNet> Wired;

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
