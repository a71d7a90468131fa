#pragma once
// The master-slave JK flip-flop: 1J and 1K are latched at the rising edge
// of |C1 and act at the falling edge (J sets, K resets, both toggle); /R and
// /S act at once on Q alone (/R wins). Outputs written on change. A new one
// starts with Q high.

#include "components/digital/FlipFlopBase.h"

class TBTJKFF : public MasterSlaveFlipFlop {
    QX_CLASS(TBTJKFF)

public:
    TBTJKFF();
    void SimStart() override;
    void Calculate() override;
    QString GetTypeName() const override;
    bool JLatch() const { return m_j; }
    bool KLatch() const { return m_k; }

private:
    void SaveMore(IniFile& ini, const QString& section) override;
    void LoadMore(const IniFile& ini, const QString& section) override;

    bool m_j = false;
    bool m_k = false;
};
