#pragma once
// The shared part of the six flip-flops: the outputs "/Q" and "Q", the
// stored bit Q kept across runs under the state key "Q", and no dialog.

#include "components/digital/DigitalBase.h"

class FlipFlopBase : public DigitalComponent {
public:
    bool Q() const { return m_q; }

    // "Q" (plus the class's own keys, SaveMore/LoadMore).
    void SaveState(IniFile& ini, const QString& boardName) override;
    void LoadState(IniFile& ini, const QString& boardName) override;

protected:
    // qDefault: the bit a missing "Q" key reads as; writesOnLoad: the loader
    // writes Q and /Q at once (the master-slave types).
    FlipFlopBase(const QStringList& inputs, const QString& prefix, int helpContext, bool qDefault,
                 bool writesOnLoad);

    // The extra keys of the master-slave types.
    virtual void SaveMore(IniFile&, const QString& section) {}
    virtual void LoadMore(const IniFile&, const QString& section) {}

    // Q := q, then writes Q and /Q.
    void SetQ(bool q)
    {
        m_q = q;
        digital::WriteQ(*this, q);
    }
    // Writes Q and /Q only when q differs from the stored bit.
    void SetQOnChange(bool q)
    {
        if (q != m_q)
            SetQ(q);
    }

    bool m_q = false;

private:
    bool m_qDefault;
    bool m_writesOnLoad;
};

// The master-slave types (RS, JK, D): the data are taken at the rising edge
// of "|C1" (input 2, drawn with the clock mark) and appear at Q at the
// falling edge; set and reset act at once, regardless of the clock. Outputs
// are written only when Q changes.
class MasterSlaveFlipFlop : public FlipFlopBase {
public:
    static constexpr int kClockInput = 2;

    // The inherited symbol and the clock mark at "|C1".
    void Paint(QPainter& painter) override;

protected:
    using FlipFlopBase::FlipFlopBase;

    // One step. `direct(q)` applies set and reset to q (and to the class's
    // own latches) and returns whether either is active. Only when neither
    // is: at a falling clock edge q := falling(), at a rising one rising()
    // takes the data. Then Q and /Q on change, and the clock level is kept.
    template <class Direct, class Falling, class Rising>
    void step(Direct direct, Falling falling, Rising rising)
    {
        const bool clock = GetInputBool(kClockInput);
        bool q = m_q;
        if (!direct(q)) {
            if (m_clock.Falling(clock))
                q = falling();
            else if (m_clock.Rising(clock))
                rising();
        }
        SetQOnChange(q);
        m_clock.Store(clock);
    }
    // The set and reset of the JK and D types: "/R" low clears q, else "/S"
    // low sets it; the master and the latches are not touched.
    bool setOrReset(bool& q, int setInput, int resetInput) const
    {
        const bool set = !GetInputBool(setInput);
        const bool reset = !GetInputBool(resetInput);
        if (reset)
            q = false;
        else if (set)
            q = true;
        return set || reset;
    }

    digital::EdgeMemory m_clock;
};
