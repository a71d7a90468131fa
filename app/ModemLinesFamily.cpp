/*
 * Describes the family of devices worked over modem lines and UARTs. The samples are grouped by
 * library category and the registrations by type, and both lists hold the same 24 classes. A new
 * device needs its name in the first list and its type in the second.
 */
#include "app/ModemLinesFamily.h"

#include "hardware/serial_port_meters/modem_lines/ComLines.h"
#include "hardware/serial_port_meters/modem_lines/KolterBus.h"
#include "hardware/serial_port_meters/modem_lines/ModemAdc.h"
#include "hardware/serial_port_meters/modem_lines/UartAdc.h"
#include "hardware/serial_port_meters/modem_lines/VModules.h"

namespace {

std::vector<TLibrarySample> modemLineSamples()
{
    std::vector<TLibrarySample> samples;
    // Captures the list by reference and appends one entry for each name, so the order of the
    // calls and of the names within them is the order of the samples.
    const auto add = [&samples](LibraryCategory category, std::initializer_list<const char*> classes) {
        for (const char* name : classes)
            samples.push_back(HardwareSample(category, name));
    };
    // The Kolter bus modules, then the V-modules.
    add(LibraryCategory::Kolter, {"TOpto4In", "TOpto4Out", "TMini_Proto", "TMini_IO", "TMini_DAC", "TMini_Counter",
                                  "TVModulAD", "TVModulADUSB", "TMini_AD", "TVModul", "TVModulUSB", "TxcomUSB"});
    // The SERAI boxes, through the port object and through the registers.
    add(LibraryCategory::Hygrosens,
        {"TSerai812_API", "TSerai610_API", "TSerai18_API", "TSerai812", "TSerai610", "TSerai18"});
    add(LibraryCategory::Conrad, {"T8KanalInterface_API", "T8KanalInterface"});
    add(LibraryCategory::Elv, {"TADS12_API", "TADS12", "TLTC2400"});
    add(LibraryCategory::OtherManufacturers, {"TCOM_D"});
    return samples;
}

// Folds over the comma operator, which registers the classes from left to right:
// registerAll<TADS12, TCOM_D> would call Register for TADS12 and then for TCOM_D.
template <class... Interfaces>
void registerAll(TClassRegistry<TIOInterface>& registry)
{
    (registry.Register<Interfaces>(), ...);
}

void registerModemLineInterfaces(TClassRegistry<TIOInterface>& registry)
{
    registerAll<TOpto4In, TOpto4Out, TMini_Proto, TMini_IO, TMini_DAC, TMini_Counter>(registry);
    registerAll<TVModulAD, TVModulADUSB, TMini_AD, TVModul, TVModulUSB, TxcomUSB>(registry);
    // The _API classes are registered as separate types beside their namesakes in the next call,
    // so each variant can be offered on its own.
    registerAll<TSerai812_API, TSerai610_API, TSerai18_API, T8KanalInterface_API, TADS12_API, TLTC2400>(registry);
    registerAll<TSerai812, TSerai610, TSerai18, T8KanalInterface, TADS12>(registry);
    registerAll<TCOM_D>(registry);
}

}  // namespace

const TComponentFamily ModemLinesFamily{"modem_lines", nullptr, modemLineSamples, registerModemLineInterfaces};
