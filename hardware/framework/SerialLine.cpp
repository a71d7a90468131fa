/*
 * Small helpers that send, receive and encode bytes for serial drivers, on a port object the
 * caller passes in. The writers compare the count Write returns with the count asked for, and
 * ReadOne asks Waiting first, so it reads only when a byte is queued. EscapedFrame and TakeEscaped
 * are a pair and need the same offset.
 */
#include "hardware/framework/SerialLine.h"

#include "hardware/framework/PinEdit.h"
#include "hardware/framework/SerialInterface.h"

void SetDeviceLine(TKavo& comm, const TLineSetting& line)
{
    comm.SetLine(line);
    comm.SetMultimeter(false);
}

void SetBaud(TKavo& comm, TBaudRate baud)
{
    if (comm.BaudRate() != baud)
        comm.SetBaudRate(baud);
}

bool WriteAll(TKavo& comm, const QByteArray& bytes)
{
    return comm.Write(bytes.constData(), int(bytes.size())) == int(bytes.size());
}

bool WriteAll(TKavo& comm, std::initializer_list<std::uint8_t> bytes)
{
    return comm.Write(bytes.begin(), int(bytes.size())) == int(bytes.size());
}

bool WriteEach(TKavo& comm, const QByteArray& bytes)
{
    bool all = true;
    // Write stands left of the &&, so the bytes after a failed one are still sent.
    for (const char byte : bytes)
        all = comm.Write(&byte, 1) == 1 && all;
    return all;
}

int Waiting(TKavo& comm)
{
    const int n = comm.InQueCount();
    return n > 0 ? n : 0;
}

std::optional<std::uint8_t> ReadOne(TKavo& comm)
{
    if (Waiting(comm) <= 0)
        return std::nullopt;
    char byte = 0;
    if (comm.Read(&byte, 1) != 1)
        return std::nullopt;
    return std::uint8_t(byte);
}

QByteArray EscapedFrame(std::uint8_t command, const QByteArray& data, std::uint8_t offset)
{
    QByteArray frame;
    frame.append(char(0x01));
    frame.append(char(command));
    // The check byte is formed from the plain bytes, before escaping. Command 0x05 with data 0x10
    // and offset 0x80 gives 0x05 ^ 0x01 ^ 0x10 = 0x14 and the frame 01 05 10 90 14 04.
    std::uint8_t check = command ^ 0x01;
    const auto escaped = [&](std::uint8_t byte) {
        if (byte == 0x01 || byte == 0x04 || byte == 0x10) {
            frame.append(char(0x10));
            frame.append(char(std::uint8_t(byte + offset)));
        } else {
            frame.append(char(byte));
        }
    };
    for (const char byte : data) {
        check ^= std::uint8_t(byte);
        escaped(std::uint8_t(byte));
    }
    escaped(check);
    frame.append(char(0x04));
    return frame;
}

std::optional<std::uint8_t> TakeEscaped(const QByteArray& frame, qsizetype& pos, std::uint8_t offset)
{
    if (pos >= frame.size())
        return std::nullopt;
    const auto byte = std::uint8_t(frame[pos]);
    if (byte != 0x10) {
        ++pos;
        return byte;
    }
    // A 0x10 without its partner leaves pos where it is. With offset 0x80, the pair 10 90 yields
    // 0x10 and moves pos by 2.
    if (pos + 1 >= frame.size())
        return std::nullopt;
    const auto next = std::uint8_t(frame[pos + 1]);
    pos += 2;
    return std::uint8_t(next - offset);
}

std::uint8_t MirrorByte(std::uint8_t byte)
{
    std::uint8_t mirrored = 0;
    // For example 0x06 (bits 1 and 2) gives 0x40 | 0x20 = 0x60.
    for (int bit = 0; bit < 8; ++bit)
        if (byte & (1u << bit))
            mirrored |= std::uint8_t(0x80u >> bit);
    return mirrored;
}

void RefreshPinPorts(TIOInterface& iface)
{
    if (!ThePinEdit().Portliste().empty())
        ThePinEdit().SetPortliste(iface.SubPorts);
}
