#pragma once
// The P, PI, PD and PID controllers. The control error is e = "X+" - "X-";
// the gains "KP", "KI", "KD" are input pins; "/RST" is active low (an open
// input reads high).
//
// P: "Y" := KP·e at every step, no limit, no dialog, nothing streamed.
// PI, PD, PID: the measured-step rule of SampledTime.h; the output and the
// integral are limited to the dialog's range (above the upper limit gives
// the upper limit, then below the lower limit gives the lower one, so with
// the limits crossed every value ends at the lower limit). The derivative
// part (PD, PID) differentiates the error through the filter, which runs
// at every step; the proportional and integral parts use the unfiltered
// error. When no counter time has passed at "Max" the PD and PID skip the
// computation (output and states stay). Stream: the period and its index
// (never shifted for old files), lower and upper limit, "Init" (PI, PID),
// the filter record (PD, PID). State "Value" (the integral, PI and PID);
// loading it replaces "Init" and does not write the output. SimStart does
// not write the output either.

#include "components/analog/SampledTime.h"

class TBT_P_Regler : public AnalogComponent {
    QX_CLASS(TBT_P_Regler)

public:
    TBT_P_Regler();
    void Paint(QPainter& painter) override;
    void Calculate() override;
    QString GetTypeName() const override;
};

class ControllerBase : public SampledComponent {
public:
    static constexpr Extended kDefaultLimit = 1e12L;

    void WriteToStream(StreamWriter& writer) override;
    void ReadFromStream(StreamReader& reader, int fileVersion) override;
    int EditProperties() override;  // SampledDlg.cpp
    void SaveState(IniFile& ini, const QString& boardName) override;
    void LoadState(IniFile& ini, const QString& boardName) override;
    void SimStart() override;

    Extended Lower = -kDefaultLimit;
    Extended Upper = kDefaultLimit;
    Extended Init = 0;  // integration start value (PI, PID)
    TFilter& Filter() { return m_filter; }
    Extended Integral() const { return m_integral; }

protected:
    enum Parts { Integrating = 1, Filtered = 2 };
    explicit ControllerBase(int parts) : SampledComponent(OldIndex::AsStored), m_parts(parts) {}

    bool Has(Parts part) const { return (m_parts & part) != 0; }
    Extended Limit(Extended v) const
    {
        if (v > Upper)
            v = Upper;
        return v < Lower ? Lower : v;
    }
    // The error "X+" - "X-".
    Extended Error() const { return GetInputValue(0) - GetInputValue(1); }

    Extended m_integral = 0;
    Extended m_previous = 0;  // the previous filtered error (PD, PID)
    TFilter m_filter;         // PD, PID

private:
    int m_parts;
};

class TBT_PI_Regler : public ControllerBase {
    QX_CLASS(TBT_PI_Regler)

public:
    TBT_PI_Regler();
    void Paint(QPainter& painter) override;
    void Calculate() override;
    QString GetTypeName() const override;
};

class TBT_PD_Regler : public ControllerBase {
    QX_CLASS(TBT_PD_Regler)

public:
    TBT_PD_Regler();
    void Paint(QPainter& painter) override;
    void Calculate() override;
    QString GetTypeName() const override;
};

class TBT_PID_Regler : public ControllerBase {
    QX_CLASS(TBT_PID_Regler)

public:
    TBT_PID_Regler();
    void Paint(QPainter& painter) override;
    void Calculate() override;
    QString GetTypeName() const override;
};
