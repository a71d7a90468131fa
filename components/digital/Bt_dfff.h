#pragma once
// The master-slave D flip-flop: 1D is taken into the master at the rising
// edge of |C1 and appears at Q at the falling edge; /R and /S act at once on
// Q alone (/R wins). Outputs written on change. A new one starts with Q low.

#include "components/digital/FlipFlopBase.h"

class TBTDFFF : public MasterSlaveFlipFlop {
    QX_CLASS(TBTDFFF)

public:
    TBTDFFF();
    void SimStart() override;
    void Calculate() override;
    QString GetTypeName() const override;
    bool Master() const { return m_master; }

private:
    void SaveMore(IniFile& ini, const QString& section) override;
    void LoadMore(const IniFile& ini, const QString& section) override;

    bool m_master = false;
};
