#pragma once
// The shared part of the two monoflops: a falling edge on "|E" fires a pulse
// ("Q" high, "/Q" low) timed against the performance counter; "/RST" low
// ends it and holds the outputs at rest. With Retrigger on, every falling
// edge during a pulse restarts the full duration; with it off such edges are
// ignored. The state key "Triggered" carries a running pulse into the next
// run, where it lasts its full duration again.

#include "components/digital/DigitalBase.h"
#include "core/Clock.h"

#include <cstdint>

class MonoFlopBase : public DigitalComponent {
public:
    // The reset action: "/Q" high, "Q" low, not triggered.
    void SimStart() override { reset(); }
    void SaveState(IniFile& ini, const QString& boardName) override;
    // Reads "Triggered" (default false), writes the outputs from it and
    // restarts the pulse's time.
    void LoadState(IniFile& ini, const QString& boardName) override;

    bool Triggered() const { return m_triggered; }

    bool Retrigger = true;

protected:
    // Inputs: "|E", the class's own, then "/RST" at resetInput.
    MonoFlopBase(const QStringList& inputs, const QString& prefix, int helpContext);

    // One step: `expired(elapsedTicks, ticksPerSecond)` tells whether a pulse
    // that started elapsedTicks ago has run its length.
    template <class Expired>
    void step(int resetInput, Expired expired);
    void reset()
    {
        m_triggered = false;
        digital::WriteQ(*this, false);
    }
    // The pulse glyph with its base at `base` (top 16 above), and the wedge
    // at the "|E" input.
    void drawSymbol(QPainter& painter, int base);

    digital::EdgeMemory m_e;
    bool m_triggered = false;
    std::int64_t m_start = 0;
};

template <class Expired>
void MonoFlopBase::step(int resetInput, Expired expired)
{
    const bool e = GetInputBool(0);
    if (!GetInputBool(resetInput)) {
        reset();
    } else {
        if (m_e.Falling(e) && (Retrigger || !m_triggered)) {
            m_triggered = true;
            digital::WriteQ(*this, true);
            m_start = Clock::instance().performanceCounter();
        }
        if (m_triggered) {
            const Clock& clock = Clock::instance();
            if (expired(clock.performanceCounter() - m_start, clock.performanceFrequency()))
                reset();
        }
    }
    m_e.Store(e);
}
