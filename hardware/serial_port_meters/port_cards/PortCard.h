#pragma once
// What every port card driver shares: a card sits at a base address of at
// least 0x00FF (below it no card is set, and the driver touches no port:
// the ports under 0x0100 belong to the DMA controller, the timers and the
// keyboard); the range of ports a driver asks for at the start of a run;
// digital pins; the address row of the settings dialogs.

#include "hardware/framework/IOInterface.h"
#include "hardware/framework/PortIo.h"

#include <QString>

#include <cstdint>

namespace portcard {

// The lowest base address that names a card.
inline constexpr std::uint16_t kFirstCard = 0x00FF;

inline bool CardAt(std::uint16_t base)
{
    return base >= kFirstCard;
}

// Grants base .. base + lastOffset for the run (clipped at the top of the
// port space); asks for nothing without a card.
int RequestRange(std::uint16_t base, int lastOffset);

// A digital pin: range 0..5, not scalable.
TPin& AddDigitalPin(TIOPort& port, const QString& description, const QString& shortName);

// The edit row for BaseAddressText: the translation of caption followed by
// suffix (" [hex]", " [LPT]"), one to four hexadecimal digits, optionally
// after "$" or "0x" (ReadHexWord), width 50.
void AddAddressRow(TIOInterface& iface, const char* caption = "Basisadresse", const char* suffix = " [hex]");

// BaseAddress from the dialog's BaseAddressText.
void TakeAddress(TIOInterface& iface);

// The pins of a port that are high, bit i for pin i, as a byte.
inline std::uint8_t LowByte(const TIOPort& port)
{
    return std::uint8_t(port.GetBits16() & 0xFF);
}

}  // namespace portcard
