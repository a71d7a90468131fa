// The Kolter PCI cards on the fake register map: the digital card's types
// and words, the type row that replaces the ports at once, the analog
// card's conversion steps, D/A bytes and range rows, and the counter card.

#include "hardware/serial_port_meters/port_cards/PCICards.h"

#include "PortCardTestSupport.h"
#include "core/PropertyDlg.h"
#include "tests/support/hardware/TestInterface.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Card types decide which ports exist, so the tests choose the type first, then set the base
// address and call UpdateSubPorts, and only then step the ports. Register values placed in the
// fake map stand for the card's answers, and the log shows what was written in reply. The dialog
// tests check the effect of a row before the settings are taken over and again after a record
// round trip. The counter test relies on the card's default base address instead of setting one.
constexpr quint16 kPciBase = 0xD000;

QStringList portNames(const TIOInterface& iface)
{
    QStringList names;
    for (const auto& p : iface.SubPorts)
        names << p->Name;
    return names;
}

TEST(PCIDigital, TypesGivePortsAndWords)
{
    struct Case {
        int type;
        QStringList ports;
        int outputs;
        std::vector<int> high;  // output pins set high
        quint16 word;           // written to base+0
    };
    // Pin numbers in the third list count outputs alone. Type 3 has its input port first, yet
    // output pins 0 and 8 still become bits 0 and 8 of the word, 0x0101. A type without high pins
    // must still write its word, here 0.
    const Case cases[] = {
        {0, {QStringLiteral("8 Relaisausgänge")}, 8, {0, 7}, 0x0081},
        {1, {QStringLiteral("16 Relaisausgänge")}, 16, {15}, 0x8000},
        {2, {QStringLiteral("16 Relaisausgänge"), QStringLiteral("16 Optoeingänge")}, 16, {1}, 0x0002},
        {3, {QStringLiteral("16 TTL-Eingänge"), QStringLiteral("16 TTL-Ausgänge")}, 16, {0, 8}, 0x0101},
        {4, {QStringLiteral("16 Optoeingänge"), QStringLiteral("16 Optoausgänge")}, 16, {}, 0x0000},
    };
    for (const Case& c : cases) {
        CardBench bench;
        TPCIDigitalkarte card;
        card.SetCardType(c.type);
        card.BaseAddress = kPciBase;
        card.UpdateSubPorts();
        EXPECT_EQ(portNames(card), c.ports) << c.type;
        EXPECT_EQ(card.OutputCount, c.outputs) << c.type;
        for (const int pin : c.high)
            card.SetPinValue(pin, 5.0L);
        bench.Step(card);
        EXPECT_EQ(bench.WritesTo(kPciBase), std::vector<quint16>{c.word}) << c.type;
    }
    TPCIDigitalkarte none;
    // An unknown type leaves the card without ports instead of falling back to another type.
    none.SetCardType(7);
    EXPECT_TRUE(none.SubPorts.empty());
}

TEST(PCIDigital, InputsOfTtlAndOptoPorts)
{
    struct Case {
        int type;
        int port;
        quint8 low, high;
        std::uint32_t levels;
    };
    // The low byte comes from base+4 and the high byte from base+5. For the opto port the word
    // 0x00FF is inverted to 0xFF00, so the first eight inputs read low and the last eight high.
    const Case cases[] = {
        {3, 0, 0xFF, 0x01, 0x01FFu},  // TTL: a 1 bit is high
        {4, 0, 0xFF, 0x00, 0xFF00u},  // opto: a 1 bit is low
    };
    for (const Case& c : cases) {
        CardBench bench;
        TPCIDigitalkarte card;
        card.SetCardType(c.type);
        card.BaseAddress = kPciBase;
        card.UpdateSubPorts();
        bench.Ports.SetRegister(kPciBase + 4, c.low);
        bench.Ports.SetRegister(kPciBase + 5, c.high);
        card.SubPort(c.port).MachEsJetzt();
        EXPECT_EQ(Levels(card.SubPort(c.port)), c.levels) << c.type;
    }
}

TEST(PCIDigital, TypeRowReplacesThePortsAtOnceAndTheRecordCarriesTheType)
{
    TPCIDigitalkarte card;
    TDefault_Dlg dialog;
    card.Dialog = &dialog;
    card.getKonfigData();
    TProp* type = dialog.PropScrollbox.FindRow(QStringLiteral("Typ"));
    ASSERT_NE(type, nullptr);
    type->Change(1);
    // The port list is compared before WriteBack, which shows that the change of the row alone has
    // rebuilt it. References to the former ports must not be kept across such a change.
    EXPECT_EQ(portNames(card), QStringList{QStringLiteral("16 Relaisausgänge")});
    dialog.PropScrollbox.WriteBack();
    card.setKonfigData();
    card.Dialog = nullptr;
    EXPECT_EQ(card.CardType, 1);

    TPCIDigitalkarte loaded;
    EXPECT_EQ(ReadRecord(loaded, RecordOf(card)), 0);
    EXPECT_EQ(loaded.CardType, 1);
    EXPECT_EQ(portNames(loaded), QStringList{QStringLiteral("16 Relaisausgänge")});
    EXPECT_EQ(RecordOf(loaded), RecordOf(card));
}

TEST(PCIAnalog, ConversionTakesThreeStepsPerChannel)
{
    CardBench bench;
    TPCIAnalogkarte card;
    card.BaseAddress = kPciBase;
    card.UpdateSubPorts();
    // The range is set both in the card and in its A/D port, since the card's field is assigned
    // directly here. Index 1 is 0 to 10 V, the span used in the expected value below.
    card.InputRange = 1;
    card.ADPort()->SetInputRange(1);
    card.SimStart();
    TPCIADInPort& ad = *card.ADPort();
    // Bit 0 of base+1 is the ready flag. While it is 0 the port has to wait after the start pulse,
    // without writing anything or starting again.
    bench.Ports.SetRegister(kPciBase + 1, 0x00);
    ad.MachEsJetzt();  // selects channel 1
    EXPECT_EQ(bench.WritesTo(kPciBase + 4), std::vector<quint16>{1});
    bench.Ports.ClearLog();
    ad.MachEsJetzt();  // start pulse
    EXPECT_EQ(bench.WritesTo(kPciBase), (std::vector<quint16>{1, 0}));
    bench.Ports.ClearLog();
    ad.MachEsJetzt();  // not ready: nothing
    EXPECT_TRUE(bench.Writes().empty());
    // Ready: the fake map gives back the last byte written to base+0 as the
    // result, 1 as the high byte and 3 as the low one.
    bench.Ports.SetRegister(kPciBase + 1, 0x01);
    ad.MachEsJetzt();
    // The two result bytes form 0x0103, which is 259 of 65535 over a 10 V span, about 0.0395 V.
    EXPECT_NEAR(double(ad.Pin(1).Value), 0x0103 * 10.0 / 65535.0, 1e-9);
    // Both flags must be clear once the result is read, or the next step would not begin with a
    // new channel selection.
    EXPECT_FALSE(ad.Selected || ad.Started);
    card.SimStop();
}

TEST(PCIAnalog, RangesAndTheDAConverter)
{
    struct Range {
        int index;
        double min, max;
    };
    // Index 9 lies outside the list and gets the limits of index 0, -10 to 10 V. Pin 15 is checked
    // as the last of the 16 channels.
    for (const Range r : {Range{0, -10, 10}, Range{1, 0, 10}, Range{2, -5, 5}, Range{3, 0, 5}, Range{4, 0, 2.5},
                          Range{5, 0, 25}, Range{9, -10, 10}}) {
        TPCIADInPort ad(0.05);
        ad.SetInputRange(r.index);
        EXPECT_EQ(double(ad.Pin(15).Min), r.min) << r.index;
        EXPECT_EQ(double(ad.Pin(15).Max), r.max) << r.index;
        EXPECT_EQ(ad.Pin(15).RawMax, 65535);
    }
    CardBench bench;
    TPCIAnalogkarte card;
    // Type 2 has no A/D port, so port 0 is the D/A port here.
    card.SetCardType(2);
    EXPECT_EQ(card.OutputCount, 5);
    card.BaseAddress = kPciBase;
    card.UpdateSubPorts();
    card.SubPort(0).Pin(0).SetValue(0.0L);
    card.SubPort(0).Pin(3).SetValue(10.0L);
    card.SubPort(0).MachEsJetzt();
    // A 12-bit word is split into a low byte and a high byte 4 addresses further on, with 8
    // addresses from channel to channel. 0 V is mid-scale, 0x800, so channel 0 writes 0x00 and
    // 0x08; 10 V on channel 3 is 0xFFF, written as 0xFF to base+56 and 0x0F to base+60.
    EXPECT_EQ(bench.WritesTo(kPciBase + 32), std::vector<quint16>{0x00});
    EXPECT_EQ(bench.WritesTo(kPciBase + 36), std::vector<quint16>{0x08});
    EXPECT_EQ(bench.WritesTo(kPciBase + 56), std::vector<quint16>{0xFF});
    EXPECT_EQ(bench.WritesTo(kPciBase + 60), std::vector<quint16>{0x0F});
    EXPECT_EQ(bench.Ports.Log().back().Port, kPciBase + 29);
}

TEST(PCIAnalog, TypeTwoDisablesTheRangeRowAndKeepsTheRange)
{
    TPCIAnalogkarte card;
    card.InputRange = 3;
    TDefault_Dlg dialog;
    card.Dialog = &dialog;
    card.getKonfigData();
    TProp* type = dialog.PropScrollbox.FindRow(QStringLiteral("Typ"));
    TProp* range = dialog.PropScrollbox.FindRow(QStringLiteral("Bereich [Jumper]"));
    ASSERT_TRUE(type && range);
    EXPECT_TRUE(range->Enabled);
    type->Change(2);
    EXPECT_FALSE(range->Enabled);
    // ADPort gives null for this type, so callers have to check it before use.
    EXPECT_EQ(card.ADPort(), nullptr);
    type->Change(0);
    range->Change(4);
    EXPECT_EQ(double(card.ADPort()->Pin(0).Max), 2.5);
    // The range was changed to 4 while its row was enabled. Going back to type 2 disables the row
    // again, but the stored range must stay 4 and not return to 3.
    type->Change(2);
    dialog.PropScrollbox.WriteBack();
    card.setKonfigData();
    card.Dialog = nullptr;
    EXPECT_EQ(card.CardType, 2);
    EXPECT_EQ(card.InputRange, 4);
    TPCIAnalogkarte loaded;
    EXPECT_EQ(ReadRecord(loaded, RecordOf(card)), 0);
    EXPECT_EQ(loaded.InputRange, 4);
    EXPECT_EQ(RecordOf(loaded), RecordOf(card));
}

TEST(Counter1, CountsWithSignAndProgramsTheOscillatorAtStart)
{
    struct Case {
        quint8 sign;
        double value;
    };
    for (const Case c : {Case{0, 197121.0}, Case{1, -197121.0}}) {
        CardBench bench;
        TCounter1 counter;
        EXPECT_EQ(counter.BaseAddress, 0xC000);
        EXPECT_EQ(counter.Oscillator, 2);
        counter.SimStart();
        // The oscillator setting 2 is written as 3, and it goes out before the zeros to the three
        // counters.
        EXPECT_EQ(bench.Writes(), (std::vector<PortWrite>{{0xC0F8, 3}, {0xC000, 0}, {0xC020, 0}, {0xC040, 0}}));
        bench.Ports.SetRegister(0xC024, 0x01);
        bench.Ports.SetRegister(0xC028, 0x02);
        bench.Ports.SetRegister(0xC02C, 0x03);
        bench.Ports.SetRegister(0xC030, c.sign);
        counter.SubPort(1).Pin(2).SetBool(true);
        bench.Step(counter);
        // The count is sent as three bytes, lowest first: 1 + 2 * 256 + 3 * 65536 = 197121. A sign
        // register of 1 negates this magnitude; the bytes are not a two's complement number.
        EXPECT_EQ(double(counter.SubPort(0).Pin(1).Value), c.value);
        EXPECT_EQ(bench.WritesTo(0xC0FC), std::vector<quint16>{0x04});
        counter.SimStop();
    }
    TCounter1 counter;
    // The value differs from the default of 2, so a record that left out the oscillator would be
    // noticed after loading.
    counter.Oscillator = 0;
    TCounter1 loaded;
    EXPECT_EQ(ReadRecord(loaded, RecordOf(counter)), 0);
    EXPECT_EQ(loaded.Oscillator, 0);
}

}  // namespace
