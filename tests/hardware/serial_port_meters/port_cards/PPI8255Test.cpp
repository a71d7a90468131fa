// The 8255 and the PIO32 card on the fake register map: directions and the
// control word, the bit set/reset commands of port C, the direction rows
// that act while the dialog is open, the record, and the PIO32's words.

#include "hardware/serial_port_meters/port_cards/PPI8255.h"

#include "PortCardTestSupport.h"
#include "core/PropertyDlg.h"
#include "tests/support/hardware/TestInterface.h"

#include <gtest/gtest.h>

namespace {

// Each chip has four ports, A, B and the two halves of C, whose directions are held both in the
// ports and in the control word. The tests change directions through dialog rows or SetOutput and
// check that pin order, port names and control word follow. Register tests then step a port or the
// chip and compare the logged accesses. A small helper ties a dialog to a chip for the length of a
// scope, so that a run can start after the dialog is gone.
constexpr quint16 kPpiBase = 0x0300;

QStringList outputNames(TIOInterface& iface)
{
    // Output pins are numbered across the ports in their order, with input ports skipped, so the
    // list shifts when a direction changes.
    QStringList names;
    for (int i = 0; i < iface.OutputCount; ++i)
        names << iface.GetOutputPinName(i);
    return names;
}

// The dialog's rows of an 8255 in edit mode; the direction rows by port.
struct DirectionDialog {
    TDefault_Dlg Dialog;
    T8255Interface& Chip;
    explicit DirectionDialog(T8255Interface& chip) : Chip(chip)
    {
        // The chip must know the dialog before getKonfigData is called, as that call puts the rows
        // into it. The chip is held by reference and has to outlive this helper.
        Chip.Dialog = &Dialog;
        Chip.getKonfigData();
    }
    // The destructor body runs before the members are destroyed, so the chip lets go of the dialog
    // while it still exists.
    ~DirectionDialog() { Chip.Dialog = nullptr; }
    TProp* Row(const char* caption) { return Dialog.PropScrollbox.FindRow(QString::fromLatin1(caption)); }
    void Ok()
    {
        // WriteBack has to come first, since setKonfigData takes over what the rows have handed
        // back.
        Dialog.PropScrollbox.WriteBack();
        Chip.setKonfigData();
    }
};

TEST(PPI8255, DefaultsPutPortsAAndCLowFirst)
{
    T8255Interface chip;
    EXPECT_EQ(chip.ControlWord, 0x8A);
    EXPECT_EQ(chip.OutputCount, 12);
    EXPECT_EQ(outputNames(chip).join(u' '), QStringLiteral("A0 A1 A2 A3 A4 A5 A6 A7 C0 C1 C2 C3"));
    EXPECT_EQ(chip.GetInputPinName(0), QStringLiteral("B0"));
    // Inputs are numbered like outputs: port B fills 0 to 7, so the upper half of C starts at 8
    // with C4.
    EXPECT_EQ(chip.GetInputPinName(8), QStringLiteral("C4"));
    EXPECT_EQ(chip.SubPort(0).Name, QStringLiteral("8255 Port A als Ausgang"));
    EXPECT_EQ(chip.SubPort(3).Name, QStringLiteral("8255 Port C als Eingang (Bit 4..7)"));
}

TEST(PPI8255, DirectionsGiveTheControlWord)
{
    struct Case {
        std::array<int, 4> directions;  // A, B, CL, CH; 0 input, 1 output
        quint8 control;
        int outputs;
    };
    // Inputs add their bit to 0x80: A 0x10, CH 0x08, B 0x02 and CL 0x01. With B and CH as inputs
    // this gives 0x80 + 0x02 + 0x08 = 0x8A. Outputs add nothing, so all outputs give 0x80.
    const Case cases[] = {
        {{0, 0, 0, 0}, 0x9B, 0},
        {{1, 1, 1, 1}, 0x80, 24},
        {{1, 0, 1, 0}, 0x8A, 12},
        {{0, 1, 1, 0}, 0x98, 12},
    };
    for (const Case& c : cases) {
        CardBench bench;
        T8255Interface chip;
        {
            DirectionDialog dialog(chip);
            const char* captions[] = {"Port A", "Port B", "Port CL", "Port CH"};
            for (size_t i = 0; i < 4; ++i)
                dialog.Row(captions[i])->Change(c.directions[i]);
            // The row takes the address as hexadecimal text, so 300 means 0x0300, the base used in
            // the check of the control register.
            dialog.Row("Basisadresse [hex]")->Change(QStringLiteral("300"));
            dialog.Ok();
        }
        EXPECT_EQ(chip.ControlWord, c.control);
        EXPECT_EQ(chip.OutputCount, c.outputs);
        // The start programs the chip.
        chip.SimStart();
        EXPECT_EQ(bench.WritesTo(kPpiBase + 3), (std::vector<quint16>{c.control}));
        chip.SimStop();
    }
}

TEST(PPI8255, DirectionRowsActAtOnceAndCancelRestores)
{
    T8255Interface chip;
    DirectionDialog dialog(chip);
    ASSERT_NE(dialog.Row("Port B"), nullptr);
    dialog.Row("Port B")->Change(1);
    // The ports (and so the pin dialog) show the new direction at once.
    EXPECT_FALSE(chip.SubPort(1).IsInput);
    EXPECT_EQ(chip.SubPort(1).Name, QStringLiteral("8255 Port B als Ausgang"));
    // No Ok was given, so the direction already changed in the port has to be taken back to the
    // saved state.
    chip.RestoreConfig();
    EXPECT_TRUE(chip.SubPort(1).IsInput);
    EXPECT_EQ(chip.ControlWord, 0x8A);
}

TEST(PPI8255, SettingsDuringARunKeepTheDirections)
{
    T8255Interface chip;
    // The flag must be set before the dialog is built, because getKonfigData leaves out the
    // direction rows during a run. Ok must then cope with the absent rows and keep the old
    // directions.
    chip.Running = true;
    DirectionDialog dialog(chip);
    EXPECT_EQ(dialog.Row("Port A"), nullptr);
    dialog.Ok();
    EXPECT_EQ(chip.ControlWord, 0x8A);
    EXPECT_FALSE(chip.SubPort(0).IsInput);
    EXPECT_TRUE(chip.SubPort(1).IsInput);
}

TEST(PPI8255, PortCHalvesWriteBitCommandsEveryStep)
{
    struct Case {
        int port;  // 2 CL, 3 CH
        int highPin;
        std::vector<quint16> commands;
    };
    // In a bit command, bit 7 is 0, bits 1 to 3 hold the number of the port C line, and bit 0 its
    // level. Pin 2 of the lower half high gives 2 * 2 + 1 = 0x05. Pin 3 of the upper half is line
    // C7, so it gives 7 * 2 + 1 = 0x0F.
    const Case cases[] = {
        {2, 2, {0x00, 0x02, 0x05, 0x06}},
        {3, 3, {0x08, 0x0A, 0x0C, 0x0F}},
    };
    for (const Case& c : cases) {
        CardBench bench;
        T8255Interface chip;
        chip.BaseAddress = kPpiBase;
        chip.UpdateSubPorts();
        auto& port = static_cast<T8255Port&>(chip.SubPort(c.port));
        // The upper half is an input by default and would write no commands without this call.
        port.SetOutput();
        port.Pin(c.highPin).SetBool(true);
        // The second pass has unchanged pins and must still send all four commands.
        for (int step = 0; step < 2; ++step) {
            bench.Ports.ClearLog();
            port.MachEsJetzt();
            EXPECT_EQ(bench.WritesTo(kPpiBase + 3), c.commands) << c.port << " step " << step;
        }
    }
}

TEST(PPI8255, PortsReadAndWriteTheirRegisters)
{
    CardBench bench;
    T8255Interface chip;
    chip.BaseAddress = kPpiBase;
    chip.UpdateSubPorts();
    chip.SimStart();
    chip.SubPort(0).Pin(1).SetBool(true);
    chip.SubPort(0).Pin(6).SetBool(true);
    bench.Ports.SetRegister(kPpiBase + 1, 0xA5);
    bench.Ports.SetRegister(kPpiBase + 2, 0x9C);
    bench.Step(chip);
    // Pins 1 and 6 are bits 0x02 and 0x40 of port A's byte. Port A is written as a whole, unlike
    // the halves of port C.
    EXPECT_EQ(bench.WritesTo(kPpiBase), (std::vector<quint16>{0x42}));
    EXPECT_EQ(Levels(chip.SubPort(1)), 0xA5u);
    EXPECT_EQ(Levels(chip.SubPort(3)), 0x9u);  // C4..C7 from bits 4..7
    chip.SimStop();

    // Without a card nothing is touched, the control word included, though
    // the registers of ports B and C lie above the chip's base.
    for (const quint16 base : {0x0000, 0x00FE}) {
        CardBench none;
        T8255Interface off;
        // Ports A and CL are outputs by default; with B and CH switched too, all four ports would
        // write if the address check failed. At base 0x00FE the register of port B is 0x00FF,
        // which would pass as a card address by itself, so the check has to use the chip's base.
        off.Port(1).SetOutput();
        off.Port(3).SetOutput();
        off.BaseAddress = base;
        off.UpdateSubPorts();
        off.SimStart();
        off.MachEsJetzt();
        EXPECT_TRUE(none.Ports.Log().empty()) << base;
        off.SimStop();
    }
}

// One step is one transfer with the chip: the readings of port B and of
// port C's upper half carry one stamp; the next step reads anew.
TEST(PPI8255, TheReadingsOfAStepShareOneStamp)
{
    CardBench bench;  // its clock moves on at every reading
    T8255Interface chip;
    chip.BaseAddress = kPpiBase;
    chip.UpdateSubPorts();
    chip.SimStart();
    bench.Step(chip);
    // Pin 0 of port B serves as the reference. If the ports asked the clock separately, port 3
    // would get a later stamp and the comparison below would fail.
    const std::int64_t stamp = chip.SubPort(1).Pin(0).Stamp;
    for (const int port : {1, 3})
        for (int i = 0; i < chip.SubPort(port).PinCount(); ++i)
            EXPECT_EQ(chip.SubPort(port).Pin(i).Stamp, stamp) << port << " " << i;
    bench.Step(chip);
    EXPECT_GT(chip.SubPort(1).Pin(0).Stamp, stamp);
    chip.SimStop();
}

TEST(PPI8255, RecordCarriesTheControlWordAndDirections)
{
    T8255Interface chip;
    // SetOutput, the control word and BuildPinList are used without a dialog, so the three must be
    // kept in step by hand. Port B as an output clears 0x02, turning 0x8A into 0x88, and the
    // outputs become 8 + 8 + 4 = 20.
    chip.Port(1).SetOutput();
    chip.ControlWord = 0x88;
    chip.BuildPinList();
    T8255Interface loaded;
    EXPECT_EQ(ReadRecord(loaded, RecordOf(chip)), 0);
    EXPECT_EQ(loaded.ControlWord, 0x88);
    EXPECT_FALSE(loaded.SubPort(1).IsInput);
    EXPECT_EQ(loaded.OutputCount, 20);
    EXPECT_EQ(RecordOf(loaded), RecordOf(chip));
}

TEST(PIO32, OutputWordsInputBytesAndInfoLines)
{
    struct Case {
        const char* pin;
        quint16 word0, word2;
    };
    // Names starting with 1A belong to the word at base+0, the others listed here to the word at
    // base+2. The number after the A is not always the bit number plus one: 2A2 is bit 0 and 3A9
    // is bit 15.
    const Case cases[] = {{"2A2", 0x0000, 0x0001}, {"3A9", 0x0000, 0x8000}, {"1A1", 0x0001, 0x0000},
                          {"1A16", 0x8000, 0x0000}};
    for (const Case& c : cases) {
        CardBench bench;
        TPIO32 pio;
        pio.BaseAddress = kPpiBase;
        pio.UpdateSubPorts();
        TIOPort& out = pio.SubPort(0);
        for (int i = 0; i < out.PinCount(); ++i)
            out.Pin(i).SetBool(out.Pin(i).ShortName == QLatin1String(c.pin));
        out.MachEsJetzt();
        // Both words are written even if just one pin is high, and the word at base+0 goes first.
        EXPECT_EQ(bench.Writes(), (std::vector<PortWrite>{{kPpiBase, c.word0}, {kPpiBase + 2, c.word2}})) << c.pin;
    }
    CardBench bench;
    TPIO32 pio;
    pio.BaseAddress = kPpiBase;
    pio.UpdateSubPorts();
    for (int k = 0; k < 4; ++k)
        bench.Ports.SetRegister(quint16(kPpiBase + k), quint8(1 << k));
    pio.SubPort(1).MachEsJetzt();
    // The byte at base+k supplies inputs 8k to 8k+7. The bytes 1, 2, 4 and 8 therefore end up as
    // 0x08040201, and a swapped pair would show.
    EXPECT_EQ(Levels(pio.SubPort(1)), 0x08040201u);
    pio.UpdateInfo();
    EXPECT_EQ(pio.InfoLines, (QStringList{QStringLiteral("ELV-PIO32-Karte: $0300"), QStringLiteral("ELV-PIO32-Karte: $0301"),
                                          QStringLiteral("ELV-PIO32-Karte: $0302"),
                                          QStringLiteral("ELV-PIO32-Karte: $0303")}));
    // UpdateInfo builds the list anew from the current base address; below the first card address
    // a single line replaces the four.
    pio.BaseAddress = 0x10;
    pio.UpdateInfo();
    EXPECT_EQ(pio.InfoLines, QStringList{QStringLiteral("ELV-PIO32-Karte: keine")});
}

}  // namespace
