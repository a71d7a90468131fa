/*
 * Ties the four meter interface classes (the DMM, Sartorius and Hygrotec interfaces on a serial
 * line, and the USB-HID one) into the program through three functions, which the MetersFamily
 * constant at the end hands out together. One function gives the library samples, one fills the
 * class registry, one gives the rows of supported devices. They share no state, but the class
 * names: the registry takes the types themselves, while samples and device rows spell them as
 * text. A class that is added or renamed therefore needs the same change in all three places.
 */
#include "hardware/serial_port_meters/meters/MetersFamily.h"

#include "hardware/serial_port_meters/meters/DMMInterface.h"
#include "hardware/serial_port_meters/meters/HIDMeters.h"

namespace {

// A class may have several samples: THygrotecInterface is listed under Multimeters and under
// Hygrosens, so five entries stand for four classes. The names are plain text that the compiler
// does not compare with the types in registerMeterInterfaces, so a misspelt one still builds.
std::vector<TLibrarySample> meterSamples()
{
    return {
        // The serial meters.
        HardwareSample(LibraryCategory::Multimeters, "TDMMInterface"),
        HardwareSample(LibraryCategory::Multimeters, "TSartoriusInterface"),
        HardwareSample(LibraryCategory::Multimeters, "THygrotecInterface"),
        HardwareSample(LibraryCategory::Hygrosens, "THygrotecInterface"),
        // The USB-HID meters.
        HardwareSample(LibraryCategory::Multimeters, "THID_DMM"),
    };
}

void registerMeterInterfaces(TClassRegistry<TIOInterface>& registry)
{
    // The serial meters.
    registry.Register<TDMMInterface>();
    registry.Register<TSartoriusInterface>();
    // One registration is enough for the class, though meterSamples lists it in two categories;
    // the registry takes types, not samples.
    registry.Register<THygrotecInterface>();
    // The USB-HID meters.
    registry.Register<THID_DMM>();
}

// The serial meters and scales, the USB-HID meters and the HYGROSENS meters.
std::vector<TDeviceRows> meterDevices()
{
    // The model names here are also used by MeterTypes.cpp, where a model may name its row: "VC
    // 350 (alt)" and "VC 350 (neu)" both give "VC 350", so renaming a row means changing those
    // models too. A model name alone does not identify a row, since "VC 820 / 840" appears once
    // with COM and TDMMInterface and once with USB and THID_DMM. The seventh column leaves out the
    // overrange channel: M 3860 M is made with five channels, the last being overrange, and shows
    // 4. The thermometer row has "#" because it covers a one-channel and a two-channel model.
    return {
        {DeviceSection::SerialMeters,
         {
             {"Metex", "M 3610 D", "COM", "", "", "", "1", "", "", "", "Multimeter", "TDMMInterface"},
             {"Metex", "M 3640 D", "COM", "", "", "", "1", "", "", "", "Multimeter", "TDMMInterface"},
             {"Metex", "M 3650 D", "COM", "", "", "", "1", "", "", "", "Multimeter", "TDMMInterface"},
             {"Metex", "M 3830", "COM", "", "", "", "1", "", "", "", "Multimeter", "TDMMInterface"},
             {"Metex", "M 3850", "COM", "", "", "", "1", "", "", "", "Multimeter", "TDMMInterface"},
             {"Metex", "M 3850 M", "COM", "", "", "", "4", "", "", "", "Multimeter", "TDMMInterface"},
             {"Metex", "M 3860 M", "COM", "", "", "", "4", "", "", "", "Multimeter", "TDMMInterface"},
             {"Metex", "M 4650 CR", "COM", "", "", "", "1", "", "", "", "Multimeter", "TDMMInterface"},
             {"Metex", "M 4660", "COM", "", "", "", "4", "", "", "", "Multimeter", "TDMMInterface"},
             {"Metex", "MXD 4660A", "COM", "", "", "", "4", "", "", "", "Multimeter", "TDMMInterface"},
             {"Metex", "MS 9150", "COM", "", "", "", "1", "", "", "", "Multimeter", "TDMMInterface"},
             {"Metex", "MS 9160", "COM", "", "", "", "1", "", "", "", "Multimeter", "TDMMInterface"},
             {"Metex", "MS-1280", "COM", "", "", "", "2", "", "", "", "Multimeter", "TDMMInterface"},
             {"Metex", "M-3890D", "USB", "", "", "", "1", "", "", "", "Multimeter (HID)", "THID_DMM"},
             {"Protek", "Protek 506", "COM", "", "", "", "1", "", "", "", "Multimeter", "TDMMInterface"},
             {"Mastech", "MAS-345", "COM", "", "", "", "1", "", "", "", "Multimeter", "TDMMInterface"},
             {"UNI-T", "UT60E", "COM", "", "", "", "1", "", "", "", "Multimeter", "TDMMInterface"},
             {"Voltcraft", "GDM 703", "COM", "", "", "", "2", "", "", "", "Multimeter", "TDMMInterface"},
             {"Voltcraft", "GDM 704", "COM", "", "", "", "2", "", "", "", "Multimeter", "TDMMInterface"},
             {"Voltcraft", "GDM 705", "COM", "", "", "", "2", "", "", "", "Multimeter", "TDMMInterface"},
             {"Voltcraft", "DMM 750", "COM", "", "", "", "2", "", "", "", "Multimeter", "TDMMInterface"},
             {"Voltcraft", "ME-22", "COM", "", "", "", "1", "", "", "", "Multimeter", "TDMMInterface"},
             {"Voltcraft", "ME-32", "COM", "", "", "", "1", "", "", "", "Multimeter", "TDMMInterface"},
             {"Voltcraft", "ME-42", "COM", "", "", "", "1", "", "", "", "Multimeter", "TDMMInterface"},
             {"Voltcraft", "DVM 345 DI", "COM", "", "", "", "1", "", "", "", "Multimeter", "TDMMInterface"},
             {"Voltcraft", "VC 350", "COM", "", "", "", "1", "", "", "", "Multimeter (old and new)",
              "TDMMInterface"},
             {"Voltcraft", "VC 608", "COM", "", "", "", "1", "", "", "", "Multimeter", "TDMMInterface"},
             {"Voltcraft", "VC 630 / 650 / 670", "COM", "", "", "", "1", "", "", "", "Multimeter", "TDMMInterface"},
             {"Voltcraft", "VC 635 / 655 / 675", "COM", "", "", "", "1", "", "", "", "Multimeter", "TDMMInterface"},
             {"Voltcraft", "VC 820 / 840", "COM", "", "", "", "1", "", "", "", "Multimeter", "TDMMInterface"},
             {"Voltcraft", "VC 820 / 840", "USB", "", "", "", "1", "", "", "", "Multimeter, USB cable 121598",
              "THID_DMM"},
             {"Voltcraft", "VC 920 / 940 / 960", "COM", "", "", "", "1", "", "", "", "Multimeter", "TDMMInterface"},
             {"Voltcraft", "VC 920 / 940 / 960", "USB", "", "", "", "1", "", "", "", "Multimeter, USB cable 121598",
              "THID_DMM"},
             {"Voltcraft", "DT 4000 ZC", "COM", "", "", "", "1", "", "", "", "Multimeter", "TDMMInterface"},
             {"Voltcraft", "LX 1108", "COM", "", "", "", "1", "", "", "", "Luxmeter", "TDMMInterface"},
             {"Sartorius", "Sartorius scale", "COM", "", "", "", "1", "", "", "", "Scale", "TSartoriusInterface"},
             {"HYGROSENS", "Hygrometer 87...", "COM", "", "", "", "2", "", "", "", "Humidity, temperature",
              "THygrotecInterface"},
             {"HYGROSENS", "Anemometer 89...", "COM", "", "", "", "2", "", "", "", "Wind speed",
              "THygrotecInterface"},
             {"HYGROSENS", "Thermometer 8851 / 8856", "COM", "", "", "", "#", "", "", "", "Temperature",
              "THygrotecInterface"},
             {"HYGROSENS", "Manometer 82...", "COM", "", "", "", "1", "", "", "", "Pressure", "THygrotecInterface"},
             {"HYGROSENS", "Schallpegel 89...", "COM", "", "", "", "1", "", "", "", "Sound level",
              "THygrotecInterface"},
             {"HYGROSENS", "pH/mV-Meter 86...", "COM", "", "", "", "1", "", "", "", "pH, mV", "THygrotecInterface"},
         }},
    };
}

}  // namespace

// The three functions are local to their unnamed namespace, so other code reaches them through
// this constant. The initialisers go by position and must keep the member order of
// TComponentFamily. Including MetersFamily.h matters here: its extern declaration gives the
// constant external linkage, which a const at namespace scope would not have by itself.
const TComponentFamily MetersFamily{"meters", nullptr, meterSamples, registerMeterInterfaces, meterDevices};
