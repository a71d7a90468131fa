#pragma once
// What the drivers of serial devices share: a named line setting for a
// device (LineSetting.h), whole writes that say whether every byte went
// out, one byte at a time from the receive queue, and the escaped frames of
// the ELV boxes. Part of the serial-driver kit; the text line functions of
// a sub-port are in DeviceLine.h.
//
// Everything here runs in the GUI thread, on the port object a driver took
// from its interface (GetComm) or its sub-port (Comm); a closed object
// writes and reads nothing.

#include "hardware/framework/Comm.h"
#include "hardware/framework/SerialInterface.h"

#include <QByteArray>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>

// The line of a device that takes no power from DTR: the line setting
// (e.g. k9600_8N1), then Multimeter off.
void SetDeviceLine(TKavo& comm, const TLineSetting& line);
// The baud rate, set only when it differs (setting it on an open port sets
// the line up again).
void SetBaud(TKavo& comm, TBaudRate baud);

// Writes the bytes in one write; true when all of them went out (a closed
// port writes none).
bool WriteAll(TKavo& comm, const QByteArray& bytes);
bool WriteAll(TKavo& comm, std::initializer_list<std::uint8_t> bytes);
// Writes the bytes one by one, each with a write of its own; true when all
// of them went out.
bool WriteEach(TKavo& comm, const QByteArray& bytes);

// Whether the line is open on a COM port.
inline bool HasCom(const std::shared_ptr<TKavo>& comm)
{
    return comm && comm->Port() != NoPort;
}

// After an interface's sub-ports changed: the pin editor, while it lists
// ports, lists the interface's new ones.
void RefreshPinPorts(TIOInterface& iface);

// Bytes waiting in the receive queue; 0 for a closed port.
int Waiting(TKavo& comm);
// One byte of the receive queue, none when nothing is waiting.
std::optional<std::uint8_t> ReadOne(TKavo& comm);

// The frames of the ELV boxes: 0x01, the command, the data bytes, the check
// byte, 0x04. Every data or check byte equal to 0x01, 0x04 or 0x10 goes as
// 0x10 followed by the byte plus `offset` (0x10 for the CSI 7002, 0x80 for
// the PC-IO); the check byte is the XOR of the command, the data and 0x01.
QByteArray EscapedFrame(std::uint8_t command, const QByteArray& data, std::uint8_t offset);
// A data byte of a received frame at pos: the byte itself, or after 0x10
// the next byte less `offset`; pos moves past what was taken. None when the
// frame ends before it.
std::optional<std::uint8_t> TakeEscaped(const QByteArray& frame, qsizetype& pos, std::uint8_t offset);

// Bit 0 becomes bit 7, bit 7 bit 0.
std::uint8_t MirrorByte(std::uint8_t byte);
