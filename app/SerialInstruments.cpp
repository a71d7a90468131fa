#include "app/SerialInstruments.h"

void AddSerialInstrumentSamples(std::vector<TLibrarySample>& /*samples*/) {}

void RegisterSerialInstruments(TClassRegistry<TIOInterface>& /*registry*/) {}
