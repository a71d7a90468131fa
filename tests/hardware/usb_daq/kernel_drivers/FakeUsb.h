#pragma once
// Fake transports for the USB boxes: every call is recorded with its
// arguments; the EZ-USB reads are answered from a script by address (the
// bytes queued for an address answer its reads in turn; a read with
// nothing queued fails), the CompuLAB exchanges from a queue of answers.

#include "hardware/usb_daq/kernel_drivers/UsbTransport.h"

#include <QByteArray>
#include <QString>

#include <cstring>
#include <deque>
#include <map>
#include <vector>

struct TRecordedTransfer {
    std::uint8_t RequestType = 0;
    std::uint8_t Request = 0;
    std::uint16_t Value = 0;
    std::uint16_t Index = 0;
    QByteArray Data;  // sent, or asked for (its length)
};

class TFakeEzUsbBus final : public TEzUsbBus {
public:
    TFakeEzUsbBus() { InstallEzUsbBus(this); }
    ~TFakeEzUsbBus() override { InstallEzUsbBus(nullptr); }

    std::unique_ptr<TEzUsbTransport> Open(std::uint16_t vendorId, std::uint16_t productId, int number) override
    {
        Opened.push_back({vendorId, productId, number});
        if (number > Devices)
            return nullptr;
        return std::make_unique<Device>(*this);
    }

    // Reads from address answer these bytes, one entry per read.
    void Answer(std::uint16_t address, QByteArray bytes) { Script[address].push_back(std::move(bytes)); }
    // The one-byte writes to address, in order.
    QByteArray WritesTo(std::uint16_t address) const
    {
        QByteArray bytes;
        for (const auto& t : Transfers)
            if (t.RequestType == kVendorOut && t.Value == address && t.Data.size() == 1)
                bytes += t.Data;
        return bytes;
    }
    // The transfers as "R 0200 16" / "W 7F92 01" (a write of more than one
    // byte shows its length: "W 0000 +64").
    QStringList Log() const
    {
        QStringList lines;
        for (const auto& t : Transfers) {
            const QString address = QStringLiteral("%1").arg(t.Value, 4, 16, QLatin1Char('0')).toUpper();
            if (t.RequestType & 0x80)
                lines << QStringLiteral("R %1 %2").arg(address).arg(t.Data.size());
            else if (t.Data.size() == 1)
                lines << QStringLiteral("W %1 %2").arg(address, QString::fromLatin1(t.Data.toHex().toUpper()));
            else
                lines << QStringLiteral("W %1 +%2").arg(address).arg(t.Data.size());
        }
        return lines;
    }

    struct Opening {
        std::uint16_t VendorId;
        std::uint16_t ProductId;
        int Number;
    };
    std::vector<Opening> Opened;
    std::vector<TRecordedTransfer> Transfers;
    std::map<std::uint16_t, std::deque<QByteArray>> Script;
    // How many devices the bus has.
    int Devices = 1;

private:
    class Device final : public TEzUsbTransport {
    public:
        explicit Device(TFakeEzUsbBus& bus) : m_bus(bus) {}
        int ControlTransfer(std::uint8_t requestType, std::uint8_t request, std::uint16_t value, std::uint16_t index,
                            std::span<std::uint8_t> data) override
        {
            TRecordedTransfer t{requestType, request, value, index, {}};
            if (!(requestType & 0x80)) {
                t.Data = QByteArray(reinterpret_cast<const char*>(data.data()), qsizetype(data.size()));
                m_bus.Transfers.push_back(t);
                return int(data.size());
            }
            t.Data = QByteArray(qsizetype(data.size()), '\0');
            m_bus.Transfers.push_back(t);
            auto& queue = m_bus.Script[value];
            if (queue.empty())
                return -1;
            const QByteArray answer = queue.front();
            queue.pop_front();
            const size_t n = std::min(size_t(answer.size()), data.size());
            std::memcpy(data.data(), answer.constData(), n);
            return int(n);
        }

    private:
        TFakeEzUsbBus& m_bus;
    };
};

struct TRecordedCall {
    std::uint32_t Code;
    std::array<std::uint8_t, 4> Input;
};

class TFakeCompulabBus final : public TCompulabBus {
public:
    TFakeCompulabBus() { InstallCompulabBus(this); }
    ~TFakeCompulabBus() override { InstallCompulabBus(nullptr); }

    std::unique_ptr<TCompulabTransport> Open(int number) override
    {
        Opened.push_back(number);
        return std::make_unique<Box>(*this);
    }
    // The groups selected, in order.
    std::vector<int> GroupsSelected() const
    {
        std::vector<int> groups;
        for (const auto& c : Calls)
            if (c.Code == 4)
                groups.push_back(c.Input[2]);
        return groups;
    }

    std::vector<int> Opened;
    std::vector<TRecordedCall> Calls;
    // Answers of the exchanges in turn; none left: the last one again.
    std::deque<std::array<std::uint8_t, 8>> Answers;

private:
    class Box final : public TCompulabTransport {
    public:
        explicit Box(TFakeCompulabBus& bus) : m_bus(bus) {}
        void Control(std::uint32_t code, const std::array<std::uint8_t, 4>& input,
                     std::array<std::uint8_t, 8>& answer) override
        {
            m_bus.Calls.push_back({code, input});
            if (code != 8 || m_bus.Answers.empty())
                return;
            answer = m_bus.Answers.front();
            if (m_bus.Answers.size() > 1)
                m_bus.Answers.pop_front();
        }

    private:
        TFakeCompulabBus& m_bus;
    };
};
