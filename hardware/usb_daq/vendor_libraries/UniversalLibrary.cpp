/*
 * Keeps one list of the entry points a box needs and uses it twice: LoadCbw32 loads the library
 * with it, Cbw32Loaded only tests it. An entry added to withCalledEntries therefore becomes a
 * condition of both answers.
 */
#include "hardware/usb_daq/vendor_libraries/UniversalLibrary.h"

TCbw32Library& Cbw32Library()
{
    return ModuleBinding<TCbw32Library>(true);
}

namespace {

template <class Check>
bool withCalledEntries(Check check)
{
    TCbw32Library& l = Cbw32Library();
    return check(l, l.cbSetConfig, l.cbAIn, l.cbAOut, l.cbDBitIn, l.cbDBitOut, l.cbDConfigBit, l.cbDConfigPort,
                 l.cbDIn, l.cbDOut, l.cbCLoad32, l.cbCIn32, l.cbTIn);
}

} // namespace

bool LoadCbw32()
{
    return withCalledEntries([](TCbw32Library& l, const auto&... entries) { return LoadWith(l, entries...); });
}

bool Cbw32Loaded()
{
    return withCalledEntries(
        [](TCbw32Library& l, const auto&... entries) { return l.IsLoaded() && (... && entries.Found()); });
}
