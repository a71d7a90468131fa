// The meter of each protocol type (the table of TDMMInterface::CreateParser);
// the types that serve several meters are handed to their constructors.

#include "hardware/serial_port_meters/meters/DMMInterface.h"
#include "hardware/serial_port_meters/meters/MeterParsers.h"

TMeterPtr CreateSerialMeter(int type)
{
    switch (type) {
    case 0:
    case 1: return MakeMeter<TMetex>(type);
    case 2: return MakeMeter<TPR506>();
    case 3:
    case 19: return MakeMeter<TGDM70x>(type);
    case 4:
    case 5:
    case 11: return MakeMeter<TME32>(type);
    case 6:
    case 8: return MakeMeter<TVC350>(type);
    case 7: return MakeMeter<TVC6x0>();
    case 9: return MakeMeter<TAnemometer8903>();
    case 10: return MakeMeter<THygrometer8711>();
    case 12: return MakeMeter<TSartoriusWaage>();
    case 13: return MakeMeter<TVC6x5>();
    case 14: return MakeMeter<TVC8x0>();
    case 15: return MakeMeter<THC608>();
    case 16:
    case 18: return MakeMeter<TThermometer8851>(type);
    case 17: return MakeMeter<TManometer82xxx>();
    case 20: return MakeMeter<TDT_4000ZC>();
    case 21: return MakeMeter<TVC9x0>();
    case 22: return MakeMeter<TLX1108>();
    case 23: return MakeMeter<TMetexMS1280>();
    default:
        // A type without a meter of its own: the plain serial meter.
        return MakeMeter<TSerialMultimeter>();
    }
}
