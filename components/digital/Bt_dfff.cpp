/*
 * Implements a master-slave D flip-flop on the step routine of its base: one callback samples 1D
 * into m_master, another hands m_master on to Q.
 */
#include "components/digital/Bt_dfff.h"

#include "core/Globals.h"
#include "core/IniFile.h"

TBTDFFF::TBTDFFF()
    : MasterSlaveFlipFlop({QStringLiteral("/S"), QStringLiteral("1D"), QStringLiteral("|C1"), QStringLiteral("/R")},
                          Lang3("DF", "D-MS", "D-MS"), 18325, false, true)
{
}

void TBTDFFF::SimStart()
{
    SetQ(false);
    m_master = false;
}

void TBTDFFF::Calculate()
{
    // Pins 0, 1 and 3 are /S, 1D and /R in the constructor's list.
    step([this](bool& q) { return setOrReset(q, 0, 3); }, [this] { return m_master; },
         [this] { m_master = GetInputBool(1); });
}

QString TBTDFFF::GetTypeName() const
{
    return Lang3("D-FF\r(flankengest.)", "D-FF\r(master-slave)", "D-FF\r(maître-esclave)");
}

void TBTDFFF::SaveMore(IniFile& ini, const QString& section)
{
    // The master can differ from Q between the two clock edges, so it is saved separately.
    ini.writeBool(section, QStringLiteral("Qinternal"), m_master);
}

void TBTDFFF::LoadMore(const IniFile& ini, const QString& section)
{
    m_master = ini.readBool(section, QStringLiteral("Qinternal"), false);
}
