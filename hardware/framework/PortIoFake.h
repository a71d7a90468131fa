#pragma once
// A register map in place of the machine's ports, for tests and for trying
// port-card drivers on a machine without port access. It installs itself
// as the port layer (InstallPortIo) for its lifetime, already started: the
// ports are reachable and every grant succeeds unless a test makes grants
// fail. Each port holds one byte register: a write stores it, a read gives
// it back (a word is the port's byte and the next one's, low byte first).
// Every access that reaches the map (the granted ones) is logged.

#include "core/AppServices.h"

#include <vector>

class TFakePortIo final : public PortIoService {
public:
    enum class Direction : quint8 { In, Out };
    struct Access {
        quint16 Port = 0;
        quint8 Width = 8;  // 8 or 16 bits
        Direction Dir = Direction::In;
        quint16 Value = 0;
        bool operator==(const Access&) const = default;
    };

    TFakePortIo();
    ~TFakePortIo() override;

    // The accesses in their order.
    const std::vector<Access>& Log() const { return m_log; }
    void ClearLog() { m_log.clear(); }
    // Off: accesses are carried out but not logged (a long demonstration).
    void SetLogging(bool on) { m_logging = on; }

    // What a device puts on a port (an input register) before it is read.
    void SetRegister(quint16 port, quint8 value) { m_registers[port] = value; }
    quint8 Register(quint16 port) const { return m_registers[port]; }

    // Grants fail with this error number from now on (0: they succeed).
    void FailGrants(int error) { m_grantError = error; }

protected:
    Backend ProbeAccess() override { return Backend::Other; }
    void ReleaseAccess() override {}
    int GrantRange(quint16 first, quint16 last, bool on) override;
    quint8 ReadByte(quint16 port) override;
    void WriteByte(quint16 port, quint8 value) override;
    quint16 ReadWord(quint16 port) override;
    void WriteWord(quint16 port, quint16 value) override;

private:
    void Note(quint16 port, quint8 width, Direction dir, quint16 value);

    std::vector<quint8> m_registers;
    std::vector<Access> m_log;
    bool m_logging = true;
    int m_grantError = 0;
};
