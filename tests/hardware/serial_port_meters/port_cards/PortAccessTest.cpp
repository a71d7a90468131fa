// Port cards in a board run without port access (a normal user: neither
// root nor CAP_SYS_RAWIO): the run goes on, and one box of the run names
// every card and its address and what port access needs.

#include "hardware/serial_port_meters/port_cards/ELVCards.h"
#include "hardware/serial_port_meters/port_cards/KolterCards.h"

#include "PortCardTestSupport.h"

#include "core/Globals.h"
#include "core/Schaltung.h"
#include "hardware/framework/BT_Hardware.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

// The ports of a process that may not reach them; it counts every access
// that would reach the hardware.
class TNoPortAccess final : public PortIoService {
public:
    TNoPortAccess()
    {
        InstallPortIo(this);
        Start();
    }
    ~TNoPortAccess() override
    {
        Stop();
        InstallPortIo(nullptr);
    }

    int HardwareAccesses = 0;

protected:
    Backend ProbeAccess() override { return Backend::None; }
    void ReleaseAccess() override {}
    quint8 ReadByte(quint16) override { return quint8(++HardwareAccesses); }
    void WriteByte(quint16, quint8) override { ++HardwareAccesses; }
    quint16 ReadWord(quint16) override { return quint16(++HardwareAccesses); }
    void WriteWord(quint16, quint16) override { ++HardwareAccesses; }
};

TEST(PortAccess, ARunWithoutPortAccessSaysOnceWhichCardsGetNothing)
{
    const int savedLanguage = Language;
    Language = 0;
    TNoPortAccess ports;
    TNT40 nt{QStringLiteral("/opt/qx/")};
    InstallNT40(&nt);
    TCardClock clock;
    ScopedClock scoped(clock);
    RecordingMessages messages;

    TPlatine board;
    const auto place = [&board](std::unique_ptr<TIOInterface> iface, std::uint16_t base) {
        iface->BaseAddress = base;
        const QString name = iface->Name;
        board.Insert(std::make_unique<TBTHardware>(std::move(iface)));
        return name;
    };
    const QStringList names = {place(std::make_unique<TAD12LC>(), 0x300), place(std::make_unique<TDAC4>(), 0x310),
                               place(std::make_unique<TADA162>(), 0x320)};
    // No card set: it asks for nothing.
    place(std::make_unique<TADA162>(), 0x0000);
    for (int run = 0; run < 2; ++run) {
        board.PrepareSimulation();
        board.SimulationStep();
        QCoreApplication::processEvents();
        ASSERT_EQ(messages.entries().size(), 1u) << "run " << run << ": " << messages.texts().join("|").toStdString();
        const QString text = messages.entries()[0].text;
        EXPECT_EQ(messages.entries()[0].icon, Msg::Icon::Warning);
        EXPECT_TRUE(text.contains(names[0] + QStringLiteral(", Adresse 0300h"))) << text.toStdString();
        EXPECT_TRUE(text.contains(names[1] + QStringLiteral(", Adresse 0310h"))) << text.toStdString();
        EXPECT_TRUE(text.contains(names[2] + QStringLiteral(", Adresse 0320h"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("0000h"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Root-Rechte oder die Fähigkeit CAP_SYS_RAWIO")))
            << text.toStdString();
        // What it says of the cards holds: they tried their ports, and
        // nothing they read or wrote reached the hardware.
        EXPECT_TRUE(text.contains(QStringLiteral("Bis dahin lesen und schreiben diese Geräte nichts an ihrer "
                                                 "Hardware; die Werte an ihren Pins kommen nicht von ihr.")))
            << text.toStdString();
        EXPECT_GT(ports.RefusedAccesses(), 0u);
        EXPECT_EQ(ports.HardwareAccesses, 0);
        // The steps of the run tell nothing more.
        board.SimulationStep();
        QCoreApplication::processEvents();
        EXPECT_EQ(messages.entries().size(), 1u);
        board.StopAll();
        messages.clear();
    }
    InstallNT40(nullptr);
    Language = savedLanguage;
}

}  // namespace
