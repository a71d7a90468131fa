#pragma once
// The processor port access of the port-card drivers: byte and word reads
// and writes of one 16-bit port through the port layer (PortIo(),
// core/AppServices.h). They ask for nothing and wait for nothing; the
// driver's range is granted at the start of a run (TNT40::SetPortRange and
// ActivateIOPM, hardware/framework/NT40.h). A port outside the granted
// ranges reads 0 and takes no write.

#include "core/AppServices.h"

inline quint8 PortInByte(quint16 port)
{
    return PortIo().InByte(port);
}

inline void PortOutByte(quint16 port, quint8 value)
{
    PortIo().OutByte(port, value);
}

inline quint16 PortInWord(quint16 port)
{
    return PortIo().InWord(port);
}

inline void PortOutWord(quint16 port, quint16 value)
{
    PortIo().OutWord(port, value);
}
