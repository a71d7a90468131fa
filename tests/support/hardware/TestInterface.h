#pragma once
// A device interface for tests: one output port (the circuit drives its
// pins) and one input port (readings the test sets), and a record of every
// transfer. Tests register it where they need it created by name:
//   HardwareInterfaceClasses().Register<TTestInterface>();
//
// Inputs are named A, B, C ... (beyond 26: I26, I27 ...), outputs O0, O1 ...
//
// TSteppingClock moves on by itself at every reading of the performance
// counter or the tick count, so a busy wait ends without real time passing.

#include "hardware/framework/IOInterface.h"

#include "core/Clock.h"

#include <functional>
#include <vector>

// An output port of n scalable pins 0..10, recording what each transfer sent.
class TTestOutPort : public TIOPort {
    QX_CLASS(TTestOutPort)
public:
    explicit TTestOutPort(int pins = 3)
    {
        Name = QStringLiteral("Test outputs");
        for (int i = 0; i < pins; ++i)
            AddPin(QStringLiteral("Output %1").arg(i), QStringLiteral("O%1").arg(i), 0.0L, 10.0L, true);
        SetIsInput(false);
    }
    void MachEsJetzt() override
    {
        ++Transfers;
        if (Record) {
            std::vector<Extended> sent;
            for (const auto& p : Pins)
                sent.push_back(p->Value);
            Sent.push_back(std::move(sent));
        }
        if (OnTransfer)
            OnTransfer(*this);
    }
    int Transfers = 0;
    // The pin values of every transfer, while Record is set.
    bool Record = true;
    std::vector<std::vector<Extended>> Sent;
    std::function<void(TTestOutPort&)> OnTransfer;
};

// An input port of n pins 0..5 named A, B, C ...
class TTestInPort : public TIOPort {
    QX_CLASS(TTestInPort)
public:
    explicit TTestInPort(int pins = 3)
    {
        Name = QStringLiteral("Test inputs");
        for (int i = 0; i < pins; ++i) {
            const QString name = i < 26 ? QString(QChar(u'A' + i)) : QStringLiteral("I%1").arg(i);
            AddPin(QStringLiteral("Input ") + name, name, 0.0L, 5.0L, false);
        }
        SetIsInput(true);
    }
    void MachEsJetzt() override
    {
        ++Transfers;
        if (OnTransfer)
            OnTransfer(*this);
    }
    int Transfers = 0;
    std::function<void(TTestInPort&)> OnTransfer;
};

class TTestInterface : public TIOInterface {
    QX_CLASS(TTestInterface)
public:
    explicit TTestInterface(int outputs = 3, int inputs = 3)
    {
        Name = QStringLiteral("Test interface");
        Out = &AddSubPort(std::make_unique<TTestOutPort>(outputs));
        In = &AddSubPort(std::make_unique<TTestInPort>(inputs));
        BuildPinList();
    }
    void PrepareDevice(TRunContext& run) override
    {
        ++Prepared;
        PreparedWith = &run;
    }
    QString Praefix() const override { return QStringLiteral("TST"); }
    QString BiboName() const override { return QStringLiteral("Testgerät"); }
    QString Beschriftung() const override { return QStringLiteral("Test"); }

    TTestOutPort* Out = nullptr;
    TTestInPort* In = nullptr;
    int Prepared = 0;
    TRunContext* PreparedWith = nullptr;
};

class TSteppingClock final : public Clock {
public:
    // Each reading moves the clock on by stepMicros.
    explicit TSteppingClock(std::int64_t stepMicros = 100, std::int64_t frequency = 1'000'000)
        : m_step(stepMicros), m_frequency(frequency)
    {
    }
    std::int64_t performanceCounter() const override
    {
        m_micros += m_step;
        ++Readings;
        return m_micros * m_frequency / 1'000'000;
    }
    std::int64_t performanceFrequency() const override { return m_frequency; }
    std::uint32_t tickCount() const override
    {
        m_micros += m_step;
        ++Readings;
        return std::uint32_t(m_micros / 1000);
    }
    QDateTime now() const override { return QDateTime(QDate(2024, 1, 1), QTime(0, 0)).addMSecs(m_micros / 1000); }

    std::int64_t Micros() const { return m_micros; }
    mutable int Readings = 0;

private:
    mutable std::int64_t m_micros = 0;
    std::int64_t m_step;
    std::int64_t m_frequency;
};
