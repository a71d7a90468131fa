/*
 * Sets three print flags; the other settings stay as TPrintSettings initialises them.
 */
#include "recorders/components/InstrumentComponent.h"

TPrintSettings InstrumentDefaultPrint()
{
    TPrintSettings p;
    p.BlackWhite = false;
    p.Centred = true;
    p.Background = false;
    return p;
}
