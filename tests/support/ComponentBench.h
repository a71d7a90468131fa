#pragma once
// A small test bench for one component, usable by every component family:
// drive its inputs from prepared source pins (numbers, levels, texts, open),
// run it (start, step, tick, stop), read its outputs, keep its run-time state
// in an in-memory INI file and round-trip its stream at a chosen file version.
//
//     TBTAnd gate;
//     ComponentBench bench(gate);
//     bench.SetInputBool(0, true);
//     bench.SetInputBool(1, false);
//     bench.Start();
//     bench.Step();
//     EXPECT_EQ(bench.Output(0), 0.0L);
//
// Sources are bound to the inputs at every Start and Step, so they survive a
// change of the component's input count. SimulationRunning is set between
// Start and Stop (and cleared when the bench goes away).

#include "core/Extended.h"
#include "core/IniFile.h"
#include "core/Iobt.h"
#include "core/RunContext.h"

#include <QByteArray>
#include <QString>

#include <deque>
#include <map>

class ComponentBench {
public:
    explicit ComponentBench(TIOBauteil& component);
    ~ComponentBench();
    ComponentBench(const ComponentBench&) = delete;
    ComponentBench& operator=(const ComponentBench&) = delete;

    TIOBauteil& Component() { return m_c; }

    // ---- inputs (each call gives input i a source of its own)
    void SetInput(int i, Extended value);
    void SetInputBool(int i, bool high);  // 5.0 or 0.0
    void SetInputText(int i, const QString& text);  // a "$" source
    void Disconnect(int i);                          // an open input
    // The source pin of input i (created numeric when it has none).
    TBauteilPin& SourceOf(int i);

    // ---- the run
    // Binds the sources, PrepareRun with the bench's run, releases retired
    // pins, SimStart.
    void Start();
    // Binds the sources and calls Calculate n times.
    void Step(int n = 1);
    void Tick(int n = 1);  // ClockTick n times
    // SimStop; the run's shared resources are freed.
    void Stop();
    // The run the component prepares with: its idle step calculates the
    // component once more.
    TRunContext& Run() { return m_run; }

    // ---- outputs
    Extended Output(int i) const { return m_c.Output(i).Value; }
    bool OutputHigh(int i) const { return m_c.Output(i).Value >= kThreshold; }
    QString OutputText(int i) const { return m_c.Output(i).StringValue; }

    // ---- run-time state in an in-memory INI file
    IniFile& Ini() { return m_ini; }
    void SaveState(const QString& boardName = QStringLiteral("MAIN"));
    void LoadState(const QString& boardName = QStringLiteral("MAIN"));

    // ---- stream
    // The object's stream data (what the board writes after the class name).
    static QByteArray Write(TBauteil& object);
    // Reads data into an object at a file version; returns the bytes left
    // unread (0 when the object read exactly its data).
    static qint64 Read(TBauteil& object, const QByteArray& data, int fileVersion);
    // Writes `object`, reads that into `fresh` at fileVersion and returns
    // what `fresh` then writes (equal bytes: a faithful round trip).
    static QByteArray RoundTrip(TBauteil& object, TBauteil& fresh, int fileVersion);

private:
    void bind();
    TBauteilPin& source(int i);

    TIOBauteil& m_c;
    std::deque<TBauteilPin> m_pins;
    std::map<int, TBauteilPin*> m_sources;  // input index -> source; nullptr = open
    IniFile m_ini;
    TRunContext m_run{[this] { m_c.Calculate(); }};
};
