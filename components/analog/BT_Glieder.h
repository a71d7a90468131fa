#pragma once
// The transfer elements PT1, PT2 and DT1, in real time on the timing rules
// of SampledTime.h. Gains and time constants are input pins; the dialog
// holds the sample period (and for DT1 the input filter). The stream holds
// the period and its index (7 added to the index below file version 3).

#include "components/analog/SampledTime.h"

// First-order lag, forward Euler of T1·y' + y = x with a = "1/T1", output
// "P"·state. Fixed period: state += T·(x - state)·a, not limited. "Max":
// the same with the measured dt, the state held into ±1e12. "/RST" low:
// state and "Y" 0, the time base moves on. State "Value".
class TBTPT1 : public OneStateComponent {
    QX_CLASS(TBTPT1)

public:
    static constexpr Extended kStateLimit = 1e12L;  // "Max" only

    TBTPT1();
    void Paint(QPainter& painter) override;
    void Calculate() override;
    QString GetTypeName() const override { return QStringLiteral("PT1"); }

    Extended State() const { return m_state; }
};

// Second-order lag, semi-implicit Euler of T²·y'' + 2·D·T·y' + y = P·x with
// a = "1/T": v += h·(P·x - y - 2·D·v)·a, then y += h·v·a with the new v.
// Fixed period (h = T): both held into ±1e20. "Max" (h = dt): not limited.
// "/RST" low: v, y and "Y" 0, the time base moves on. States "Value1" (v)
// and "Value2" (y).
class TBTPT2 : public SampledComponent {
    QX_CLASS(TBTPT2)

public:
    static constexpr Extended kStateLimit = 1e20L;  // fixed period only

    TBTPT2();
    void Paint(QPainter& painter) override;
    void SaveState(IniFile& ini, const QString& boardName) override;
    void LoadState(IniFile& ini, const QString& boardName) override;
    void Calculate() override;
    void SimStart() override;
    QString GetTypeName() const override { return QStringLiteral("PT2"); }

    Extended Rate() const { return m_v; }
    Extended Value() const { return m_y; }

private:
    Extended m_v = 0;
    Extended m_y = 0;
};

// Lagged differentiator, backward Euler of T1·y' + y = KD·x' by the
// measured-step rule: y := (y·t1 + kd·(xf - previous)) / (t1 + dt), xf the
// input through the filter (which runs at every step). When t1 + dt is 0
// the computation is skipped (output and states stay). The filter settings
// are not streamed: a loaded DT1 has its filter off at 10 Hz. State "Value"
// (y).
class TBTDT1 : public OneStateComponent {
    QX_CLASS(TBTDT1)

public:
    TBTDT1();
    void Paint(QPainter& painter) override;
    int EditProperties() override;
    void Calculate() override;
    void SimStart() override;
    QString GetTypeName() const override { return QStringLiteral("DT1"); }

    TFilter& Filter() { return m_filter; }

private:
    TFilter m_filter;
    Extended m_previous = 0;
};
