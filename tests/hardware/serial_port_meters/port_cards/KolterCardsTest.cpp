// The Kolter ISA and PCI D/A, A/D and opto cards on the fake register map:
// raw values and registers, the range and mode rows that act at once, the
// A/D state machines, the DAC-4's message box, and the records.

#include "hardware/serial_port_meters/port_cards/KolterCards.h"

#include "PortCardTestSupport.h"
#include "core/PropertyDlg.h"
#include "tests/support/TestSupport.h"
#include "tests/support/hardware/TestInterface.h"

#include <gtest/gtest.h>

namespace {

// The tests step one port or a whole card at a time and compare the accesses logged by the fake
// register map with the expected addresses and values. A changed base address is followed by
// UpdateSubPorts before the first step. Converter tests set status and data registers between
// steps, because a conversion is spread over several calls. Settings tests change dialog rows,
// call WriteBack and then setKonfigData, and finish by loading the card's record into a fresh
// card.
constexpr quint16 kKolterBase = 0x0300;

TEST(DAC416, RangeAndModeGiveTheRawWords)
{
    struct Case {
        int range;
        bool unipolar;
        Extended value;
        quint16 raw;
    };
    // The raw word is the value's place between the range limits, scaled to 65535 and rounded.
    // Range 1 unipolar is 0 to 5 V, so 2.5 V gives 32767.5 and rounds up to 32768; bipolar it is
    // -5 to 5 V, where 0 V gives the same word.
    const Case cases[] = {
        {1, true, 2.5L, 32768},  // halfway between 32767 and 32768
        {1, false, 0.0L, 32768},
        {0, false, -2.5L, 0},
        {2, true, 10.0L, 65535},
        {2, false, -10.0L, 0},
    };
    for (const Case& c : cases) {
        CardBench bench;
        TDAC416 card;
        card.BaseAddress = kKolterBase;
        card.UpdateSubPorts();
        TDAC416AOutPort& da = card.AnalogPort();
        da.Range = std::uint8_t(c.range);
        da.Unipolar = c.unipolar;
        // SetRange takes no arguments and works from Range and Unipolar, so both fields must be
        // set before the call, and the call must come before the pins get their values.
        da.SetRange();
        for (int i = 0; i < 4; ++i)
            da.Pin(i).SetValue(c.value);
        da.MachEsJetzt();
        // The four channel words lie 4 addresses apart, and a write of 0 to base+56 has to follow
        // the last of them.
        EXPECT_EQ(bench.Writes(), (std::vector<PortWrite>{{kKolterBase, c.raw}, {kKolterBase + 4, c.raw}, {kKolterBase + 8, c.raw},
                                                           {kKolterBase + 12, c.raw}, {kKolterBase + 56, 0}}))
            << c.range << c.unipolar;
    }
}

TEST(DAC416, DigitalOutputsAndTheRowsThatActAtOnce)
{
    CardBench bench;
    TDAC416 card;
    card.BaseAddress = kKolterBase;
    card.UpdateSubPorts();
    card.SubPort(1).Pin(1).SetBool(true);
    card.SubPort(1).MachEsJetzt();
    EXPECT_EQ(bench.WritesTo(kKolterBase + 60), std::vector<quint16>{2});

    TDefault_Dlg dialog;
    card.Dialog = &dialog;
    card.getKonfigData();
    TProp* range = dialog.PropScrollbox.FindRow(QStringLiteral("Bereich"));
    TProp* mode = dialog.PropScrollbox.FindRow(QStringLiteral("Modus"));
    ASSERT_TRUE(range && mode);
    range->Change(2);
    // The new limit is checked before WriteBack and setKonfigData, so the row itself must have
    // changed the port. Range 2 starts out bipolar, -10 to 10 V; mode 0 then makes it 0 to 10 V.
    EXPECT_EQ(double(card.AnalogPort().Pin(0).Min), -10.0);
    mode->Change(0);
    EXPECT_EQ(double(card.AnalogPort().Pin(3).Min), 0.0);
    EXPECT_EQ(double(card.AnalogPort().Pin(3).Max), 10.0);
    dialog.PropScrollbox.WriteBack();
    card.setKonfigData();
    // The dialog is destroyed before the card, as it was declared later, so the pointer is cleared
    // while it is still valid.
    card.Dialog = nullptr;

    TDAC416 loaded;
    EXPECT_EQ(ReadRecord(loaded, RecordOf(card)), 0);
    EXPECT_EQ(loaded.AnalogPort().Range, 2);
    EXPECT_TRUE(loaded.AnalogPort().Unipolar);
    EXPECT_EQ(RecordOf(loaded), RecordOf(card));
}

TEST(DAC4, FixedAddressWordsAndTheMessageBox)
{
    CardBench bench;
    TDAC4 card;
    EXPECT_EQ(card.BaseAddress, 0x0300);
    card.SubPort(0).Pin(0).SetValue(-10.0L);
    card.SubPort(0).Pin(1).SetValue(10.0L);
    card.SubPort(0).Pin(2).SetValue(10.0L);
    card.SubPort(0).MachEsJetzt();
    // The words are 12 bits wide over -10 to 10 V. Pin 3 was never set and stands at 0 V: 2047.5
    // rounds to 2048, so an idle output is written as mid-scale, not as 0.
    EXPECT_EQ(bench.Writes(), (std::vector<PortWrite>{{0x300, 0}, {0x302, 4095}, {0x304, 4095}, {0x306, 2048}}));
    // The last write went to 0x306, so this final log entry must be a read of the base address
    // after the four words.
    EXPECT_EQ(bench.Ports.Log().back().Port, 0x300);

    RecordingMessages messages;
    const QByteArray before = RecordOf(card);
    EXPECT_EQ(card.Configure(), int(mrOk));
    ASSERT_EQ(messages.entries().size(), 1u);
    EXPECT_EQ(messages.entries()[0].caption, QStringLiteral("Kolter DAC-4"));
    EXPECT_EQ(messages.entries()[0].buttons, Msg::OkOnly);
    EXPECT_EQ(messages.entries()[0].text.split(u'\r').last(), QStringLiteral("Basisadresse:   $300 (fest)"));
    // No dialog rows exist for this card, so taking over the settings must leave the record byte
    // for byte as it was.
    card.setKonfigData();
    EXPECT_EQ(RecordOf(card), before);
}

TEST(ADGVT, SerialReadOutAndRanges)
{
    CardBench bench;
    TADGVT card;
    EXPECT_EQ(card.BaseAddress, 0x0300);
    card.SimStart();
    TADGVTAInPort& ad = card.InputPort();
    // base+0 reads back the last byte written there: the channel select
    // (1) leaves bit 0 set, so the card is busy until the test says ready.
    bench.Ports.SetRegister(kKolterBase, 0x01);
    ad.MachEsJetzt();
    // The value goes out six times in a row, and the later counts in this test contain the same
    // factor. The scan begins with channel 1, so the result is expected in pin 1.
    EXPECT_EQ(bench.WritesTo(kKolterBase), std::vector<quint16>(6, 1));
    bench.Ports.SetRegister(kKolterBase, 0x01);
    bench.Ports.ClearLog();
    ad.MachEsJetzt();
    std::vector<quint16> start;
    for (const quint16 v : {0, 2, 0})
        start.insert(start.end(), 6, v);
    EXPECT_EQ(bench.WritesTo(kKolterBase + 1), start);
    // Ready, and every bit reads as 0xFF: a 1.
    bench.Ports.SetRegister(kKolterBase, 0xFE);
    bench.Ports.ClearLog();
    ad.MachEsJetzt();
    // Reading a result takes 3 writes plus 2 for each of the 16 bits, 35 in all, and each is
    // repeated six times: 210 writes to base+1.
    EXPECT_EQ(bench.WritesTo(kKolterBase + 1).size(), 6u * (3 + 2 * 16));
    EXPECT_EQ(double(ad.Pin(1).Value), -10.0);  // 0xFE is no 1 bit: raw 0
    card.SimStop();

    // The ranges are symmetric about 0 V, so the lower limit is the negated upper one.
    for (const auto& [range, max] : {std::pair{0, 10.0 / 3.0}, std::pair{1, 5.0}, std::pair{2, 10.0}}) {
        TADGVTAInPort port;
        port.SetRange(range);
        EXPECT_DOUBLE_EQ(double(port.Pin(0).Max), max);
        EXPECT_DOUBLE_EQ(double(port.Pin(0).Min), -max);
    }
}

TEST(Opto3, OutputsAndInvertedInputs)
{
    CardBench bench;
    TOpto3 card;
    card.BaseAddress = kKolterBase;
    card.UpdateSubPorts();
    card.SubPort(0).Pin(15).SetBool(true);
    bench.Ports.SetRegister(kKolterBase, 0xFE);
    bench.Ports.SetRegister(kKolterBase + 1, 0xFF);
    bench.Step(card);
    // Output pin 15 is bit 15 of a single 16-bit word, 0x8000, and the write to base+2 is enclosed
    // by two writes of 0 to base+4.
    EXPECT_EQ(bench.Writes(), (std::vector<PortWrite>{{kKolterBase + 4, 0}, {kKolterBase + 2, 0x8000}, {kKolterBase + 4, 0}}));
    // Inputs are active low: the two bytes form 0xFFFE, whose only clear bit is bit 0, so just pin
    // 0 reads high.
    EXPECT_EQ(Levels(card.SubPort(1)), 0x0001u);
}

TEST(AD12LC, ConversionRawValueAndThe8255)
{
    CardBench bench;
    TAD12LC card;
    TAD12AInPort& ad = card.AnalogPort();
    EXPECT_EQ(double(ad.Pin(0).Max), 5.0);
    EXPECT_EQ(ad.Pin(0).RawMax, 4095);
    card.BaseAddress = kKolterBase;
    card.UpdateSubPorts();
    card.SimStart();
    EXPECT_EQ(bench.WritesTo(kKolterBase + 3), std::vector<quint16>{0x98});
    bench.Ports.SetRegister(kKolterBase + 2, 0x80);  // busy
    ad.MachEsJetzt();
    EXPECT_EQ(bench.WritesTo(kKolterBase + 1), std::vector<quint16>{1});
    ad.MachEsJetzt();
    EXPECT_EQ(bench.Ports.Log().back(), (TFakePortIo::Access{kKolterBase + 4, 8, TFakePortIo::Direction::In, 0}));
    // The result is in place while the busy bit is still set, so the next check fails if the port
    // takes data without waiting.
    bench.Ports.SetRegister(kKolterBase + 6, 0xAB);
    bench.Ports.SetRegister(kKolterBase + 7, 0xC0);
    ad.MachEsJetzt();
    EXPECT_EQ(ad.Pin(1).Value, 0.0L);  // still busy
    bench.Ports.SetRegister(kKolterBase + 2, 0x00);
    ad.MachEsJetzt();
    // The high byte holds the upper 8 bits and the top half of the low byte the other 4: 0xAB and
    // 0xC0 give 0xABC, 2748 of 4095, or about 3.355 V.
    EXPECT_NEAR(double(ad.Pin(1).Value), 0xABC * 5.0 / 4095.0, 1e-9);
    card.SimStop();
}

TEST(AD12LC, SettingsReprogramAndTheRecordCarriesThem)
{
    CardBench bench;
    TAD12LC card;
    card.BaseAddress = kKolterBase;
    card.UpdateSubPorts();
    card.SimStart();
    TDefault_Dlg dialog;
    card.Dialog = &dialog;
    card.getKonfigData();
    dialog.PropScrollbox.FindRow(QStringLiteral("Analog"))->Change(1);
    dialog.PropScrollbox.FindRow(QStringLiteral("Digital"))->Change(1);
    dialog.PropScrollbox.WriteBack();
    // The log is cleared after WriteBack, so the control word seen below must come from
    // setKonfigData, which reprograms the card during the run.
    bench.Ports.ClearLog();
    card.setKonfigData();
    card.Dialog = nullptr;
    // 0x98 and 0x88 differ in bit 0x10, the 8255's direction bit for port A; clearing it makes the
    // digital port an output.
    EXPECT_EQ(card.ControlWord, 0x88);
    EXPECT_EQ(bench.WritesTo(kKolterBase + 3), std::vector<quint16>{0x88});
    EXPECT_FALSE(card.DigitalPort().IsInput);
    EXPECT_EQ(card.DigitalPort().Name, QStringLiteral("IO-Port"));
    EXPECT_EQ(double(card.AnalogPort().Pin(0).Min), -2.5);
    card.SimStop();

    TAD12LC loaded;
    EXPECT_EQ(ReadRecord(loaded, RecordOf(card)), 0);
    EXPECT_EQ(loaded.ControlWord, 0x88);
    EXPECT_FALSE(loaded.AnalogPort().Unipolar);
    EXPECT_EQ(RecordOf(loaded), RecordOf(card));
}

}  // namespace
