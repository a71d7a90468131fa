/*
 * Offers the modem-line devices to the program through one constant record of functions. They
 * deliver the library samples by category, register the interface classes and return the rows of
 * the device list. Samples and rows refer to a class by its name as text, the registration by its
 * type, so a new device has to be entered in each list where it should appear.
 */
#include "hardware/serial_port_meters/modem_lines/ModemLinesFamily.h"

#include "hardware/serial_port_meters/modem_lines/ComLines.h"
#include "hardware/serial_port_meters/modem_lines/KolterBus.h"
#include "hardware/serial_port_meters/modem_lines/ModemAdc.h"
#include "hardware/serial_port_meters/modem_lines/UartAdc.h"
#include "hardware/serial_port_meters/modem_lines/VModules.h"

namespace {

std::vector<TLibrarySample> modemLineSamples()
{
    std::vector<TLibrarySample> samples;
    // Appends through the reference to samples, so the result keeps the order of the calls and of
    // the names within each. A misspelt name still compiles, because nothing here compares it with
    // the registered types.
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

// The comma fold calls Register once per type, from left to right. The caller must spell out the
// types, as no argument lets them be deduced.
template <class... Interfaces>
void registerAll(TClassRegistry<TIOInterface>& registry)
{
    (registry.Register<Interfaces>(), ...);
}

void registerModemLineInterfaces(TClassRegistry<TIOInterface>& registry)
{
    registerAll<TOpto4In, TOpto4Out, TMini_Proto, TMini_IO, TMini_DAC, TMini_Counter>(registry);
    registerAll<TVModulAD, TVModulADUSB, TMini_AD, TVModul, TVModulUSB, TxcomUSB>(registry);
    // These drive their boxes through the port object; the next line registers the drivers that go
    // through the UART registers. TLTC2400 has no counterpart there.
    registerAll<TSerai812_API, TSerai610_API, TSerai18_API, T8KanalInterface_API, TADS12_API, TLTC2400>(registry);
    registerAll<TSerai812, TSerai610, TSerai18, T8KanalInterface, TADS12>(registry);
    registerAll<TCOM_D>(registry);
}

// The Kolter modules, the SERAI boxes, the converters and the COM lines.
std::vector<TDeviceRows> modemLineDevices()
{
    // The last text of a row is a class name, and each one used here is registered above. The
    // register drivers TSerai812, TSerai610, TSerai18, T8KanalInterface and TADS12 have samples
    // but no row.
    return {
        {DeviceSection::KolterModules,
         {
             {"Kolter", "Opto 4 In", "USB", "4", "", "", "", "", "", "", "", "TOpto4In"},
             {"Kolter", "Opto 4 Out", "USB", "", "4", "", "", "", "", "", "", "TOpto4Out"},
             {"Kolter", "Mini-Proto", "USB", "#", "#", "", "", "", "", "", "", "TMini_Proto"},
             {"Kolter", "Mini-IO", "USB", "#", "#", "", "", "", "", "", "", "TMini_IO"},
             {"Kolter", "Mini-DAC", "USB", "", "", "", "", "#", "", "", "", "TMini_DAC"},
             {"Kolter", "Mini-Counter", "USB", "", "", "", "", "", "", "#", "", "TMini_Counter"},
             {"Kolter", "Mini-AD", "USB", "", "", "", "1", "", "", "", "", "TMini_AD"},
             {"Kolter", "VModul AD", "COM", "", "", "", "16", "", "", "", "", "TVModulAD"},
             {"Kolter", "VModul AD USB", "USB", "", "", "", "16", "", "", "", "", "TVModulADUSB"},
             {"Kolter", "VModul", "COM", "16", "", "", "", "", "16", "", "Opto inputs", "TVModul"},
             {"Kolter", "VModul USB", "USB", "16", "", "", "", "", "16", "", "Opto inputs", "TVModulUSB"},
             {"Kolter", "xcom USB", "USB", "16", "16", "", "", "", "", "", "TTL", "TxcomUSB"},
         }},
        {DeviceSection::SeraiConverters,
         {
             {"SERAI", "SERAI 8-12", "COM", "", "", "", "8", "", "", "", "", "TSerai812_API"},
             {"SERAI", "SERAI 6-10", "COM", "", "", "", "6", "", "", "", "", "TSerai610_API"},
             {"SERAI", "SERAI 1-8", "COM", "", "", "", "1", "", "", "", "", "TSerai18_API"},
         }},
        {DeviceSection::LineConverters,
         {
             {"Conrad", "8-channel A/D converter", "COM", "", "", "", "8", "", "", "", "", "T8KanalInterface_API"},
             {"ELV", "ADS12", "COM", "", "", "", "#", "", "", "", "", "TADS12_API"},
             {"ELV", "24-bit converter LTC2400", "COM", "", "", "", "1", "", "", "", "", "TLTC2400"},
             {"(generic)", "COM port lines", "COM", "4", "3", "", "", "", "", "",
              "CTS, DSR, RI, DCD; DTR, RTS, TXD", "TCOM_D"},
         }},
    };
}

}  // namespace

// A const object at namespace scope is local to its source file unless declared extern first, so
// the include of the family header must stay. Only function addresses are stored here; nothing is
// registered until the function is called.
const TComponentFamily ModemLinesFamily{"modem_lines", nullptr, modemLineSamples, registerModemLineInterfaces,
                                        modemLineDevices};
