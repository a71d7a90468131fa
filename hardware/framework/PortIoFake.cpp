/*
 * Replaces the port hardware with an array of byte registers and records each access while logging
 * is on. The constructor installs the object as port layer before starting it; the destructor
 * stops it and removes it only if it is still the installed one.
 */
#include "hardware/framework/PortIoFake.h"

TFakePortIo::TFakePortIo() : m_registers(kPortCount, 0)
{
    InstallPortIo(this);
    Start();
}

TFakePortIo::~TFakePortIo()
{
    Stop();
    if (&PortIo() == this)
        InstallPortIo(nullptr);
}

int TFakePortIo::GrantRange(quint16, quint16, bool on)
{
    // The error set by FailGrants applies to granting only; withdrawing a range succeeds
    // regardless.
    return on ? m_grantError : 0;
}

void TFakePortIo::Note(quint16 port, quint8 width, Direction dir, quint16 value)
{
    if (m_logging)
        m_log.push_back({port, width, dir, value});
}

quint8 TFakePortIo::ReadByte(quint16 port)
{
    const quint8 value = m_registers[port];
    Note(port, 8, Direction::In, value);
    return value;
}

void TFakePortIo::WriteByte(quint16 port, quint8 value)
{
    m_registers[port] = value;
    Note(port, 8, Direction::Out, value);
}

// The port layer only passes words whose two ports exist (port < 0xFFFF).
quint16 TFakePortIo::ReadWord(quint16 port)
{
    // With 0x34 at port and 0x12 at port + 1 the word is 0x1234.
    const quint16 value = quint16(m_registers[port] | m_registers[port + 1] << 8);
    Note(port, 16, Direction::In, value);
    return value;
}

void TFakePortIo::WriteWord(quint16 port, quint16 value)
{
    m_registers[port] = quint8(value & 0xFF);
    m_registers[port + 1] = quint8(value >> 8);
    Note(port, 16, Direction::Out, value);
}
