/*
 * Runs a single component without a board. The setters put values into source pins the bench owns,
 * and bind() points the inputs at them; Start and Step bind again because the number of inputs may
 * have changed. Start and Stop also switch the global SimulationRunning, which the destructor
 * clears for a test that ends without Stop. The stream helpers are static and work on any object
 * apart from the run.
 */
#include "tests/support/ComponentBench.h"

#include "core/Globals.h"
#include "core/RecordingPlace.h"
#include "core/Stream.h"

ComponentBench::ComponentBench(TIOBauteil& component) : m_c(component) {}

ComponentBench::~ComponentBench()
{
    SimulationRunning = false;
    // The component outlives the bench: leave none of its inputs on a source
    // pin that goes away with the bench.
    for (int i = 0; i < m_c.InputCount(); ++i) {
        // Compares with all pins made, not with the map, so a pin dropped by Disconnect is found
        // too; sources from elsewhere stay.
        for (const TBauteilPin& p : m_pins)
            if (m_c.Input(i).Source == &p)
                m_c.Input(i).Source = nullptr;
    }
}

TBauteilPin& ComponentBench::source(int i)
{
    auto it = m_sources.find(i);
    if (it != m_sources.end() && it->second)
        return *it->second;
    // A deque does not move its elements when it grows at the end, so the pointers held by the map
    // and the inputs stay valid.
    TBauteilPin& p = m_pins.emplace_back();
    p.SetName(QStringLiteral("S%1").arg(i));
    m_sources[i] = &p;
    return p;
}

TBauteilPin& ComponentBench::SourceOf(int i)
{
    return source(i);
}

void ComponentBench::SetInput(int i, Extended value)
{
    TBauteilPin& p = source(i);
    // Takes the "$" off again when the input last carried a text.
    p.SetName(QStringLiteral("S%1").arg(i));
    p.Value = value;
    bind();
}

void ComponentBench::SetInputBool(int i, bool high)
{
    SetInput(i, high ? kHigh : kLow);
}

void ComponentBench::SetInputText(int i, const QString& text)
{
    TBauteilPin& p = source(i);
    p.SetName(QStringLiteral("$S%1").arg(i));
    p.SetString(text);
    bind();
}

void ComponentBench::Disconnect(int i)
{
    m_sources[i] = nullptr;
    bind();
}

void ComponentBench::bind()
{
    for (const auto& [i, pin] : m_sources) {
        // A source beyond the present inputs is kept in the map and takes effect once the
        // component has grown.
        if (i < m_c.InputCount())
            m_c.Input(i).Source = pin;
    }
}

void ComponentBench::Start()
{
    SimulationRunning = true;
    RecordingPlaceUntold();
    m_c.PrepareRun(m_run);
    m_c.ReleaseRetiredPins();
    // Bound after PrepareRun and the release of retired pins, so SimStart already finds its
    // sources.
    bind();
    m_c.SimStart();
}

void ComponentBench::Step(int n)
{
    bind();
    for (int k = 0; k < n; ++k)
        m_c.Calculate();
}

void ComponentBench::Tick(int n)
{
    for (int k = 0; k < n; ++k)
        m_c.ClockTick();
}

void ComponentBench::Stop()
{
    m_c.SimStop();
    m_run.ReleaseResources();
    SimulationRunning = false;
}

void ComponentBench::SaveState(const QString& boardName)
{
    m_c.SaveState(m_ini, boardName);
}

void ComponentBench::LoadState(const QString& boardName)
{
    m_c.LoadState(m_ini, boardName);
}

QByteArray ComponentBench::Write(TBauteil& object)
{
    ByteStream s;
    StreamWriter w(s);
    object.WriteToStream(w);
    return s.data();
}

qint64 ComponentBench::Read(TBauteil& object, const QByteArray& data, int fileVersion)
{
    ByteStream s(data, false);
    StreamReader r(s);
    object.ReadFromStream(r, fileVersion);
    return s.bytesLeft();
}

QByteArray ComponentBench::RoundTrip(TBauteil& object, TBauteil& fresh, int fileVersion)
{
    Read(fresh, Write(object), fileVersion);
    return Write(fresh);
}
