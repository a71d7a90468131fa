/*
 * Runs a two-stage RS flip-flop in which m_master collects 1S and 1R and Q follows it later.
 * Calculate gives the base's step three callables: the direct inputs, the value Q takes over, and
 * the loading of the master.
 */
#include "components/digital/Bt_rsfff.h"

#include "core/Globals.h"
#include "core/IniFile.h"

TBTRSFFF::TBTRSFFF()
    : MasterSlaveFlipFlop({QStringLiteral("/S"), QStringLiteral("1S"), QStringLiteral("|C1"),
                           QStringLiteral("1R"), QStringLiteral("/R")},
                          Lang3("RSF", "RS-MS", "RS-MS"), 18310, true, true)
{
}

void TBTRSFFF::SimStart()
{
    SetQ(true);
    // Master and Q start equal, so a falling edge before any rising one leaves Q high.
    m_master = true;
}

void TBTRSFFF::Calculate()
{
    // "/S" and "/R" act on the master too; "/R" wins.
    step(
        [this](bool& q) {
            // Active low: an open input reads high, so an unconnected /S or /R does nothing.
            const bool set = !GetInputBool(0);
            const bool reset = !GetInputBool(4);
            if (set)
                m_master = q = true;
            if (reset)
                m_master = q = false;
            // Reports to step whether a direct input acted, not which level resulted.
            return set || reset;
        },
        [this] { return m_master; },
        [this] {
            if (GetInputBool(1))
                m_master = true;
            if (GetInputBool(3))
                m_master = false;
        });
}

QString TBTRSFFF::GetTypeName() const
{
    return Lang3("RS-FF\r(flankengest.)", "RS-FF\r(master-slave)", "RS-FF\r(maître-esclave)");
}

void TBTRSFFF::SaveMore(IniFile& ini, const QString& section)
{
    ini.writeBool(section, QStringLiteral("Qinternal"), m_master);
}

void TBTRSFFF::LoadMore(const IniFile& ini, const QString& section)
{
    // A missing key gives true, the level SimStart sets.
    m_master = ini.readBool(section, QStringLiteral("Qinternal"), true);
}
