#pragma once
// What text and byte drivers (the power supplies, the robotics interface,
// the measuring instruments, the climate sensors, the weather receiver) add
// to SerialLine.h: the line functions of a sub-port (whether its shared
// port has a COM number, writing, reading what has arrived, bounded, and
// taking lines ended by CR), readings that never leave a floating-point
// fault behind, and pins set only where a port has them. Part of the
// serial-driver kit (docs/PLUGGING-IN.md shows a driver built on it).
//
// Everything here runs in the GUI thread.

#include "core/Extended.h"
#include "hardware/framework/SerialLine.h"

#include <QByteArray>

#include <optional>

namespace line {

// The shared port of the sub-port has a COM number (it was opened).
bool HasLine(const TSerialPort& port);
// Writes the bytes; true when all of them went out.
bool Send(TSerialPort& port, const QByteArray& bytes);
// Bytes waiting in the receive queue (0 without a port).
int Waiting(TSerialPort& port);
// Appends the waiting bytes, at most max, to text; the bytes read.
int Receive(TSerialPort& port, QByteArray& text, int max);
// Keeps at most bound bytes of text: the newest.
void Bound(QByteArray& text, int bound);
// Splits off the text up to the first CR: the line (at most maxLength
// bytes of it) and, from text, the line, the CR and `after` bytes more.
// None while text holds no CR.
std::optional<QByteArray> TakeLine(QByteArray& text, int maxLength, int after = 0);
// A decimal number that is the whole text (blanks around it allowed) and
// finite; none otherwise.
std::optional<Extended> Number(const QByteArray& text);
// RTS and DTR of the open line; a line without modem control keeps its
// outputs (the run goes on).
void SetOutputs(TSerialPort& port, bool rts, bool dtr);
// Sets pin i of the port when the port has it.
void SetPin(TIOPort& port, int i, Extended value);
// Sets pin i to 5.0 or 0.0 when the port has it.
void SetFlag(TIOPort& port, int i, bool high);
// The pins-and-ports editor shows the interface's ports again (their pins
// changed) when it shows them now; it is left alone otherwise.
void RefreshPinPorts(TIOInterface& iface);

}  // namespace line
