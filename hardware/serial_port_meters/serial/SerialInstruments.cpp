/*
 * Supplies the instrument half of the serial device family: samples for the library, classes for
 * the registry and rows for the device list. The three functions append to what the caller passes
 * in and keep no state, so the caller decides what comes before them. The same twelve classes
 * appear in the samples and in the registration, while the device rows name eleven of them.
 */
#include "hardware/serial_port_meters/serial/SerialInstruments.h"

#include "hardware/serial_port_meters/serial/ClimateSensors.h"
#include "hardware/serial_port_meters/serial/Instruments.h"
#include "hardware/serial_port_meters/serial/PowerSupplies.h"
#include "hardware/serial_port_meters/serial/RoboticsInterface.h"
#include "hardware/serial_port_meters/serial/WeatherReceiver.h"

// Appending leaves the relay card and box samples already in the vector in front. The class names
// are strings that must match the classes registered below; a misspelt one still compiles.
void AddSerialInstrumentSamples(std::vector<TLibrarySample>& samples)
{
    using C = LibraryCategory;
    // The power supplies.
    samples.push_back(HardwareSample(C::OtherManufacturers, "TMotech_LPS305"));
    samples.push_back(HardwareSample(C::Conrad, "TVoltcraft_Digi35CPU"));
    // The robotics interface.
    samples.push_back(HardwareSample(C::Fischertechnik, "TFT_Intelligent"));
    samples.push_back(HardwareSample(C::Fischertechnik, "TFT_IntelligentExtension"));
    // The measuring instruments.
    samples.push_back(HardwareSample(C::Conrad, "TVoltcraft_MXG9810A"));
    samples.push_back(HardwareSample(C::OtherManufacturers, "TP500"));
    samples.push_back(HardwareSample(C::Conrad, "TAN80"));
    samples.push_back(HardwareSample(C::Conrad, "TLCR4080"));
    // The climate sensors.
    samples.push_back(HardwareSample(C::Hygrosens, "THT_Wetter"));
    samples.push_back(HardwareSample(C::Hygrosens, "THT_Temp16"));
    samples.push_back(HardwareSample(C::Hygrosens, "THT_Feuchte"));
    // The weather receiver.
    samples.push_back(HardwareSample(C::Elv, "TWettersensor"));
}

// The template needs the complete classes, which is why the device headers are included above
// while the function's own header gets by with a forward declaration of TIOInterface.
void RegisterSerialInstruments(TClassRegistry<TIOInterface>& registry)
{
    registry.Register<TMotech_LPS305>();
    registry.Register<TVoltcraft_Digi35CPU>();
    registry.Register<TFT_Intelligent>();
    registry.Register<TFT_IntelligentExtension>();
    registry.Register<TVoltcraft_MXG9810A>();
    registry.Register<TP500>();
    registry.Register<TAN80>();
    registry.Register<TLCR4080>();
    registry.Register<THT_Wetter>();
    registry.Register<THT_Temp16>();
    registry.Register<THT_Feuchte>();
    registry.Register<TWettersensor>();
}

void AddSerialInstrumentDevices(std::vector<TDeviceRows>& devices)
{
    // Cells count by position, with empty strings as placeholders. The Intelligent Interface shows
    // 8 inputs, 8 motor lines and, two cells further on, 2 analogue inputs. Its extension has no
    // row of its own: the note in the row of TFT_Intelligent mentions it, although
    // TFT_IntelligentExtension is a registered class with its own sample.
    const std::vector<TDeviceRows> instruments = {
        {DeviceSection::SerialInstruments,
         {
             {"ELV", "Weather sensor receiver", "COM", "", "", "", "#", "", "", "", "Radio weather sensors",
              "TWettersensor"},
             {"Voltcraft", "MXG-9810A", "COM", "", "", "", "1", "", "", "", "Frequency counter",
              "TVoltcraft_MXG9810A"},
             {"Dostmann", "P500", "COM", "", "", "", "1", "", "", "", "Thermometer", "TP500"},
             {"Voltcraft", "AN-80", "COM", "", "", "", "#", "", "", "", "Anemometer", "TAN80"},
             {"Voltcraft", "LCR 4080", "COM", "", "", "", "#", "", "", "", "LCR meter", "TLCR4080"},
             {"HYGROSENS", "Weather station", "COM", "", "", "", "9", "", "", "", "Climate sensors", "THT_Wetter"},
             {"HYGROSENS", "Temperature system", "COM", "", "", "", "#", "", "", "", "1..64 sensors", "THT_Temp16"},
             {"HYGROSENS", "Humidity sensor", "COM", "", "", "", "2", "", "", "", "Humidity, temperature",
              "THT_Feuchte"},
             {"MOTECH", "LPS-300 series", "COM", "", "#", "", "#", "2", "", "", "Power supply", "TMotech_LPS305"},
             {"Voltcraft", "DIGI 35 CPU", "COM", "", "", "", "", "2", "", "", "Power supply",
              "TVoltcraft_Digi35CPU"},
         }},
        {DeviceSection::Fischertechnik,
         {
             {"fischertechnik", "Intelligent Interface 30402", "COM", "8", "8", "", "2", "", "", "",
              "4 motors, extension 16554", "TFT_Intelligent"},
         }},
    };
    // The two sections are added as new entries behind the existing ones; nothing is merged into a
    // section of the same kind that the vector may already hold.
    devices.insert(devices.end(), instruments.begin(), instruments.end());
}
