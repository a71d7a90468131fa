// The line settings of a descriptor as the kernel holds them (termios2,
// whose header cannot be mixed with <termios.h>).
#include "tests/hardware/support/SerialTestSupport.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

SerialLineState ReadLineState(int fd)
{
    SerialLineState s;
    struct termios2 t {};
    if (::ioctl(fd, TCGETS2, &t) != 0)
        return s;
    s.Valid = true;
    s.BaudRate = int(t.c_ospeed);
    static constexpr tcflag_t sizes[] = {CS5, CS6, CS7, CS8};
    for (int i = 0; i < 4; ++i)
        if ((t.c_cflag & CSIZE) == sizes[i])
            s.DataBits = 5 + i;
    if (t.c_cflag & PARENB)
        s.Parity = (t.c_cflag & CMSPAR) ? ((t.c_cflag & PARODD) ? 3 : 4) : ((t.c_cflag & PARODD) ? 1 : 2);
    s.StopBits = (t.c_cflag & CSTOPB) ? 2 : 1;
    s.XonChar = t.c_cc[VSTART];
    s.XoffChar = t.c_cc[VSTOP];
    s.Raw = !(t.c_lflag & (ICANON | ECHO | ISIG)) && !(t.c_iflag & (IXON | ICRNL)) && !(t.c_oflag & OPOST);
    return s;
}
