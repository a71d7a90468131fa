#pragma once
// The master-slave RS flip-flop: 1S and 1R are taken into the master at the
// rising edge of |C1 (1R wins) and appear at Q at the falling edge; /S and /R
// act at once on Q and the master (/R wins). Outputs written on change.
// A new one starts with Q high.

#include "components/digital/FlipFlopBase.h"

class TBTRSFFF : public MasterSlaveFlipFlop {
    QX_CLASS(TBTRSFFF)

public:
    TBTRSFFF();
    void SimStart() override;
    void Calculate() override;
    QString GetTypeName() const override;
    bool Master() const { return m_master; }

private:
    void SaveMore(IniFile& ini, const QString& section) override;
    void LoadMore(const IniFile& ini, const QString& section) override;

    bool m_master = false;
};
