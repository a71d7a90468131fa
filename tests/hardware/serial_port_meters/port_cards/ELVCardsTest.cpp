// The ELV AD/DA cards on the fake register map: the ADA16-2's D/A bytes,
// its result with sign and over range, the resolutions; the ADA8's
// alternating D/A strobe, its input scan, and one control shadow per card.

#include "hardware/serial_port_meters/port_cards/ELVCards.h"

#include "PortCardTestSupport.h"
#include "core/PropertyDlg.h"
#include "core/RunContext.h"
#include "tests/support/hardware/TestInterface.h"

#include <gtest/gtest.h>

namespace {

constexpr quint16 kElvBase = 0x0300;

TEST(ADA162, OneDAChannelPerStep)
{
    CardBench bench;
    TADA162 card;
    card.SimStart();
    TIOPort& da = card.SubPort(0);
    da.Pin(3).SetValue(2.0L);
    for (int channel = 0; channel < 3; ++channel)
        da.MachEsJetzt();
    bench.Ports.ClearLog();
    da.MachEsJetzt();
    EXPECT_EQ(bench.Writes(), (std::vector<PortWrite>{{kElvBase + 2, 0x3F}, {kElvBase + 1, 0xFF}}));
    bench.Ports.ClearLog();
    da.MachEsJetzt();  // channel 4 at 0 V: raw 2047.5 rounds to 2048
    EXPECT_EQ(bench.Writes(), (std::vector<PortWrite>{{kElvBase + 2, 0x48}, {kElvBase + 1, 0x00}}));
    card.SimStop();
}

TEST(ADA162, ResultSignAndOverRange)
{
    struct Case {
        quint8 status;
        quint8 low, high;
        int resolution;
        double value;
    };
    const Case cases[] = {
        {0x05, 0x00, 0x80, 0, 32768 * 2.0 / 65535},
        {0x01, 0x00, 0x80, 0, -32768 * 2.0 / 65535},
        {0x07, 0x00, 0x80, 0, 2.0},
        {0x03, 0x00, 0x80, 0, -2.0},
        {0x05, 0xFF, 0xFF, 0, 0.0},            // 0xFFFF reads as 0
        {0x05, 0x00, 0x08, 4, 2048 * 2.0 / 4095},  // 12 bits
    };
    for (const Case& c : cases) {
        CardBench bench;
        TADA162 card;
        card.InputPort().SetResolution(c.resolution);
        card.SimStart();
        TADA162AInPort& ad = card.InputPort();
        ad.MachEsJetzt();  // control byte for channel 0
        EXPECT_EQ(bench.WritesTo(kElvBase), std::vector<quint16>{quint16(c.resolution * 16)});
        bench.Ports.SetRegister(kElvBase + 2, c.status);
        bench.Ports.SetRegister(kElvBase, c.low);
        bench.Ports.SetRegister(kElvBase + 1, c.high);
        bench.Ports.ClearLog();
        ad.MachEsJetzt();
        EXPECT_NEAR(double(ad.Pin(0).Value), c.value, 1e-9) << int(c.status) << " " << c.resolution;
        // The next channel's control byte follows at once.
        EXPECT_EQ(bench.WritesTo(kElvBase), std::vector<quint16>{quint16(c.resolution * 16 + 1)});
        card.SimStop();
    }
}

TEST(ADA162, ResolutionRowAndRecord)
{
    TADA162 card;
    TDefault_Dlg dialog;
    card.Dialog = &dialog;
    card.getKonfigData();
    TProp* row = dialog.PropScrollbox.FindRow(QStringLiteral("Auflösung"));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->Items.last(), QStringLiteral("  9 Bit"));
    EXPECT_EQ(row->Items.first(), QStringLiteral("16 Bit"));
    row->Change(7);
    dialog.PropScrollbox.WriteBack();
    card.setKonfigData();
    card.Dialog = nullptr;
    EXPECT_EQ(card.InputPort().Pin(7).RawMax, 511);
    TADA162 loaded;
    EXPECT_EQ(ReadRecord(loaded, RecordOf(card)), 0);
    EXPECT_EQ(loaded.InputPort().Resolution, 7);
    EXPECT_EQ(RecordOf(loaded), RecordOf(card));
}

TEST(ADA8, DAStrobeAlternatesAndChannelZeroComesEverySixteenSteps)
{
    CardBench bench;
    TADA8 card;
    card.SimStart();
    TIOPort& da = card.SubPort(0);
    da.Pin(0).SetValue(1.0L);
    std::vector<int> channelZeroSteps;
    for (int step = 1; step <= 40; ++step) {
        bench.Ports.ClearLog();
        da.MachEsJetzt();
        const auto values = bench.WritesTo(kElvBase + 2);
        if (step % 2 == 0) {
            // Only the strobe is cleared.
            EXPECT_TRUE(values.empty()) << step;
            EXPECT_EQ(bench.WritesTo(kElvBase + 3).size(), 1u);
            EXPECT_FALSE(card.Control().Value & 0x40);
        } else if (bench.WritesTo(kElvBase + 3).back() == 0x40) {
            channelZeroSteps.push_back(step);
            EXPECT_EQ(values, std::vector<quint16>{100});
        }
    }
    EXPECT_EQ(channelZeroSteps, (std::vector<int>{1, 17, 33}));
    card.SimStop();
}

TEST(ADA8, InputScanFillsAllChannels)
{
    CardBench bench;
    TADA8 card;
    card.SimStart();
    bench.Ports.SetRegister(kElvBase, 0x80);
    TIOPort& ad = card.SubPort(1);
    ad.MachEsJetzt();
    std::vector<quint16> controls;
    for (int ch = 0; ch < 8; ++ch)
        controls.push_back(quint16(ch << 3));
    EXPECT_EQ(bench.WritesTo(kElvBase + 3), controls);
    // The conversion start writes 0 to base+0, which the fake map then
    // reads back: every channel reads 0.
    EXPECT_EQ(bench.WritesTo(kElvBase), std::vector<quint16>(8, 0));
    EXPECT_EQ((card.Control().Value >> 3) & 7, 7);
    card.SimStop();
}

TEST(ADA8, EachCardHasItsOwnControlShadowInARun)
{
    CardBench bench;
    TRunContext run;
    TADA8 first, second, sameCard;
    second.BaseAddress = 0x0310;
    second.UpdateSubPorts();
    for (TADA8* card : {&first, &second, &sameCard})
        card->PrepareDevice(run);
    EXPECT_NE(&first.Control(), &second.Control());
    EXPECT_EQ(&first.Control(), &sameCard.Control());
    for (TADA8* card : {&first, &second})
        card->SimStart();
    // The second card's input scan leaves its A/D channel 7 in its own
    // shadow; the first card's D/A strobe goes out with A/D bits 0.
    second.SubPort(1).MachEsJetzt();
    bench.Ports.ClearLog();
    first.SubPort(0).MachEsJetzt();
    EXPECT_EQ(bench.WritesTo(kElvBase + 3), (std::vector<quint16>{0x40, 0x40}));
    for (TADA8* card : {&first, &second})
        card->SimStop();
    // Outside the run each keeps the value it had.
    EXPECT_EQ(second.Control().Value, 0x38);
    EXPECT_EQ(first.Control().Value, 0x40);
}

}  // namespace
