/*
 * Implements a master-slave JK flip-flop on the step routine of its base. Calculate hands it three
 * callbacks: set and reset, the next Q from the latched J and K, and the latching of both inputs.
 */
#include "components/digital/Bt_JKFF.h"

#include "core/Globals.h"
#include "core/IniFile.h"

TBTJKFF::TBTJKFF()
    : MasterSlaveFlipFlop({QStringLiteral("/S"), QStringLiteral("1J"), QStringLiteral("|C1"),
                           QStringLiteral("1K"), QStringLiteral("/R")},
                          QStringLiteral("JK"), 18315, true, true)
{
}

void TBTJKFF::SimStart()
{
    SetQ(true);
    // Two cleared latches mean hold, so Q stays high until J or K has been latched or /R acts.
    m_j = false;
    m_k = false;
}

void TBTJKFF::Calculate()
{
    // The numbers are positions in the constructor's pin list: 0 is /S, 1 is 1J, 3 is 1K and 4 is
    // /R.
    step([this](bool& q) { return setOrReset(q, 0, 4); },
         [this] {
             if (m_j && m_k)
                 return !m_q;  // toggle
             if (m_j != m_k)
                 return m_j;  // J sets, K resets
             return m_q;
         },
         [this] {
             m_j = GetInputBool(1);
             m_k = GetInputBool(3);
         });
}

QString TBTJKFF::GetTypeName() const
{
    return Lang3("JK-FlipFlop\r(master-slave)", "JK-FF\r(master-slave)", "JK-FF\r(maître-esclave)");
}

void TBTJKFF::SaveMore(IniFile& ini, const QString& section)
{
    ini.writeBool(section, QStringLiteral("J1internal"), m_j);
    ini.writeBool(section, QStringLiteral("K1internal"), m_k);
}

void TBTJKFF::LoadMore(const IniFile& ini, const QString& section)
{
    // A missing entry reads as false; with both missing, Q holds at the next falling edge.
    m_j = ini.readBool(section, QStringLiteral("J1internal"), false);
    m_k = ini.readBool(section, QStringLiteral("K1internal"), false);
}
