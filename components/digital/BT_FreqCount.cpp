#include "components/digital/BT_FreqCount.h"

#include "core/BoardPaint.h"
#include "core/Clock.h"
#include "core/Globals.h"

#include <QPainter>

TBTFreqCount::TBTFreqCount()
{
    SetPins({QStringLiteral("CLK")}, {QStringLiteral("f")});
    SetTypePrefix(QStringLiteral("FC"));
    HelpContext = 18510;
}

void TBTFreqCount::SimStart()
{
    m_edges = 0;
    SetOutputValue(0, 0.0L);
    m_estimate = 0.0L;
    m_windowStart = Clock::instance().performanceCounter();
}

void TBTFreqCount::Calculate()
{
    const Clock& clock = Clock::instance();
    const std::int64_t now = clock.performanceCounter();
    const Extended frequency = Extended(clock.performanceFrequency());
    const bool level = GetInputBool(0);
    if (level && !m_previous) {
        if (now != m_lastEdge) {
            const Extended period = Extended(now - m_lastEdge) / frequency;
            m_estimate = (9999.0L / period + m_estimate) / 10000.0L;
        }
        // A window is about a second long; the count cannot overflow in any
        // real run, and saturates rather than wrap if it ever did.
        if (m_edges < INT32_MAX)
            ++m_edges;
        m_lastEdge = now;
    }
    m_previous = level;
    // Elapsed time in units of 10 us, rounded (halves to even): the window
    // closes from 100000 units on, that is from 99999.5 unrounded.
    if (Extended(now - m_windowStart) * 100000.0L / frequency < 99999.5L)
        return;
    SetOutputValue(0, m_estimate > 100.0L ? Extended(m_edges) : m_estimate);
    m_edges = 0;
    m_windowStart = now;
}

void TBTFreqCount::Paint(QPainter& painter)
{
    TGrundBT::Paint(painter);
    painter.save();
    painter.setFont(BoardFont(60, TFont::Italic));
    painter.setPen(toQColor(InkColor(SymbolColor)));
    DrawTextAt(painter, CentreX() - 10, CentreY() - 42, QStringLiteral("f"));
    painter.restore();
}

QString TBTFreqCount::GetTypeName() const
{
    return Lang3("Frequenzzähler", "Frequency\rcounter", "Compteur\rfréquence");
}
