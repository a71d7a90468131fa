/*
 * Supplies the serial instruments' share of a component family: one function appends their library
 * entries to a list, the other registers their interface classes. There is no family descriptor
 * here, so both have to be called by the code that builds one. Leaving out either call would
 * separate the library entries from the classes they name.
 */
#include "app/SerialInstruments.h"

#include "hardware/serial_port_meters/serial/ClimateSensors.h"
#include "hardware/serial_port_meters/serial/Instruments.h"
#include "hardware/serial_port_meters/serial/PowerSupplies.h"
#include "hardware/serial_port_meters/serial/RoboticsInterface.h"
#include "hardware/serial_port_meters/serial/WeatherReceiver.h"

// Appends to the caller's list and leaves what is already there in front. The blocks below go by
// kind of device, while the category of an entry often goes by maker, so one block can feed
// several categories.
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

// Registers the same 12 classes, in the same order, as the samples name; a new instrument needs a
// line in both functions.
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
