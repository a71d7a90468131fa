// The digital I/O boxes on a pty peer: the USB I/O 24, the IO88, the PC-IO
// and the M232, byte for byte.

#include "hardware/serial_port_meters/serial/DigitalBoxes.h"

#include "core/PropertyDlg.h"
#include "hardware/framework/Comm.h"
#include "tests/hardware/serial_port_meters/serial/SerialDeviceTestSupport.h"
#include "tests/support/hardware/TestInterface.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QThread>

namespace {

QStringList pinNames(const TIOPort& port)
{
    QStringList names;
    for (const auto& pin : port.Pins)
        names << pin->ShortName;
    return names;
}

std::vector<Extended> pinValues(const TIOPort& port)
{
    std::vector<Extended> values;
    for (const auto& pin : port.Pins)
        values.push_back(pin->Value);
    return values;
}

}  // namespace

// ------------------------------------------------------------ USB I/O 24

TEST(UsbIO24, DirectionFramesAtStartThenChangedOutputsAndPolledInputs)
{
    DeviceLine line;
    TRavar_USB_IO24 box;
    box.SetPortInput(1, false);
    EXPECT_EQ(box.OutputCount, 8);
    box.SetCom(DeviceLine::kCom);
    line.Start(box);
    // Each frame is 0x21, the port letter (0x41 to 0x43) and a direction mask in which a set bit
    // means input: A and C get 0xFF, B gets 0x00.
    EXPECT_EQ(line.Peer.Take(9), Bytes({0x21, 0x41, 0xFF, 0x21, 0x42, 0x00, 0x21, 0x43, 0xFF}));
    EXPECT_EQ(line.Peer.LineState().BaudRate, 9600);

    // B0 and B7: "B" 0x81 once; port A is asked for its lines.
    line.Step(box, {5.0, 0, 0, 0, 0, 0, 0, 5.0});
    EXPECT_EQ(line.Peer.Take(3), Bytes({'B', 0x81, 'a'}));
    // Nothing new may go out here: the outputs are as before, and port A has not answered yet.
    line.Step(box);
    EXPECT_EQ(line.Heard(), QByteArray());

    // Port A's answer (the last byte counts), then B is skipped and C asked.
    ASSERT_TRUE(line.Deliver(box, Bytes({0xFF, 0x0F})));
    line.Step(box);
    // 0x0F has bits 0 to 3 set, so A0 to A3 read 5 V; had the earlier 0xFF been used, all eight
    // would.
    EXPECT_EQ(pinValues(box.Port(0)), (std::vector<Extended>{5, 5, 5, 5, 0, 0, 0, 0}));
    line.Step(box);
    line.Step(box);
    EXPECT_EQ(line.Peer.Take(1), QByteArray("c"));
    line.Stop(box);
}

TEST(UsbIO24, DirectionRowsSetThePortsAndTheRecordKeepsThem)
{
    DeviceLine line;
    TRavar_USB_IO24 box;
    TDefault_Dlg dialog;
    box.Dialog = &dialog;
    box.getKonfigData();
    TProp* portC = dialog.PropScrollbox.FindRow(QStringLiteral("Port C"));
    ASSERT_NE(portC, nullptr);
    EXPECT_EQ(portC->Items, (QStringList{"Eingang", "Ausgang"}));
    portC->Change(1);
    dialog.PropScrollbox.WriteBack();
    box.setKonfigData();
    box.Dialog = nullptr;
    EXPECT_FALSE(box.Port(2).IsInput);
    EXPECT_EQ(box.OutputCount, 8);
    // Output names count over the output ports alone: with C as the sole output, output 0 is C0,
    // while input 0 is still A0.
    EXPECT_EQ(box.GetOutputPinName(0), QStringLiteral("C0"));
    EXPECT_EQ(box.GetInputPinName(0), QStringLiteral("A0"));

    box.SetCom(DeviceLine::kCom);
    const QByteArray record = RecordOf(box);
    TRavar_USB_IO24 copy;
    ReadRecord(copy, record);
    EXPECT_FALSE(copy.Port(2).IsInput);
    EXPECT_EQ(copy.OutputCount, 8);
    EXPECT_EQ(copy.COM, DeviceLine::kCom);
    EXPECT_EQ(RecordOf(copy), record);
}

// ------------------------------------------------------------ IO88

namespace {

// Runs the IO88's steps; its 10 ms waits end once `expected` bytes are in
// the receive queue (or a second passed), so a reply the peer sends is
// there when the wait ends.
class IO88Line {
public:
    IO88Line()
    {
        box.SetCom(DeviceLine::kCom);
        line.Start(box);
        for (TIOPort* port : {static_cast<TIOPort*>(&box.OutPort()), static_cast<TIOPort*>(&box.InPort())})
            port->OnIdle = [this] {
                QElapsedTimer timer;
                timer.start();
                // Waits in real time, because the peer's bytes arrive independently of the
                // simulated clock; the 1000 ms limit keeps a missing reply from hanging the test.
                while (box.GetComm()->InQueCount() < expected && timer.elapsed() < 1000)
                    QThread::msleep(1);
                // Moves the simulated clock by one idle period, which is how the box's 10 ms waits
                // make progress.
                line.Clock.advanceMilliseconds(DeviceLine::kIdleMs);
            };
    }
    // Runs before the members are destroyed, and box goes before line as it is declared later, so
    // the box is stopped while both still exist.
    ~IO88Line() { line.Stop(box); }

    DeviceLine line;
    TIO88 box;
    int expected = 0;
};

}  // namespace

// A frame is 0x02, 0x6F, the output byte and 0x03. A data byte equal to a control byte is sent as
// 0x05 followed by the byte plus 0x10: 0x02 becomes 0x05 0x12 and 0x05 becomes 0x05 0x15. 0x41
// needs no escape, and the 0x00 case shows that a first output of zero is still sent.
TEST(IO88, OutputFramesEscapeTheFrameBytes)
{
    struct Case {
        int byte;
        QByteArray frame;
    };
    const Case cases[] = {
        {0x05, Bytes({0x02, 0x6F, 0x05, 0x15, 0x03})},
        {0x02, Bytes({0x02, 0x6F, 0x05, 0x12, 0x03})},
        {0x41, Bytes({0x02, 0x6F, 0x41, 0x03})},
        {0x00, Bytes({0x02, 0x6F, 0x00, 0x03})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.byte);
        IO88Line io;
        for (int bit = 0; bit < 8; ++bit)
            io.box.SetPinValue(bit, (c.byte >> bit) & 1 ? 5.0 : 0.0);
        io.line.Step(io.box);  // the inputs first: the request
        EXPECT_EQ(io.line.Peer.Take(3), Bytes({0x02, 'I', 0x03}));
        EXPECT_GE(io.line.Clock.performanceCounter(), 10'000);
        io.line.Step(io.box);  // the outputs
        EXPECT_EQ(io.line.Peer.Take(int(c.frame.size())), c.frame);
        EXPECT_GE(io.line.Clock.performanceCounter(), 20'000);
        // Steps alternate between inputs and outputs, so this one repeats the request, which must
        // be drained before the silence of the next step can be checked.
        io.line.Step(io.box);
        (void)io.line.Peer.Take(3);
        io.line.Step(io.box);  // the same outputs: nothing
        EXPECT_EQ(io.line.Heard(), QByteArray());
    }
}

// A reply counts if it begins with 0x02 and 'I' and carries a data byte before 0x03. 0xA5 sets
// bits 0, 2, 5 and 7; the pair 0x05 0x13 stands for 0x03 and sets bits 0 and 1. An unknown second
// byte after 0x05 still counts as a reply but reads as 0, whereas a reply of the wrong shape
// leaves the inputs alone.
TEST(IO88, RepliesOfTheRightShapeSetTheInputs)
{
    struct Case {
        const char* name;
        QByteArray reply;
        std::vector<Extended> inputs;
    };
    const std::vector<Extended> before{5, 0, 0, 0, 0, 0, 0, 0};
    const Case cases[] = {
        {"plain", Bytes({0x02, 'I', 0xA5, 0x03}), {5, 0, 5, 0, 0, 5, 0, 5}},
        {"escaped", Bytes({0x02, 'I', 0x05, 0x13, 0x03}), {5, 5, 0, 0, 0, 0, 0, 0}},
        {"unknown escape", Bytes({0x02, 'I', 0x05, 0x44, 0x03}), {0, 0, 0, 0, 0, 0, 0, 0}},
        {"other command", Bytes({0x02, 'X', 0xA5, 0x03}), before},
        {"no start", Bytes({0x07, 'I', 0xA5, 0x03}), before},
        {"too short", Bytes({0x02, 'I', 0x03}), before},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IO88Line io;
        // Pin 0 starts at 5 V so that inputs left alone differ from inputs read as zero.
        io.box.InPort().SetBits16(0x01);
        io.line.Peer.Answer(Bytes({0x02, 'I', 0x03}), c.reply);
        io.expected = int(c.reply.size());
        io.line.Step(io.box);
        EXPECT_EQ(pinValues(io.box.InPort()), c.inputs);
        // The buffer is emptied even after a rejected reply, so its bytes can't run into the next
        // one.
        EXPECT_TRUE(io.box.InPort().Reply.isEmpty());
    }
}

TEST(IO88, AReplyWithoutItsEndIsBounded)
{
    IO88Line io;
    QByteArray noise(100, 'x');
    io.line.Peer.Answer(Bytes({0x02, 'I', 0x03}), noise);
    io.expected = int(noise.size());
    io.line.Step(io.box);
    EXPECT_LE(io.box.InPort().Reply.size(), TIO88DInPort::kReplyBytes);
}

// ------------------------------------------------------------ PC-IO

TEST(PcIO, StartFrameAcknowledgedThenInputsThenEscapedOutputs)
{
    DeviceLine line;
    TELVInterface box;
    EXPECT_EQ(box.OutputCount, 16);
    EXPECT_EQ(box.GetOutputPinName(10), QStringLiteral("OB2"));
    EXPECT_EQ(box.GetOutputPinDescription(10), QStringLiteral("Ausgang B2 - Pin 17"));
    EXPECT_EQ(box.GetInputPinDescription(0), QStringLiteral("Eingang A0 - Pin 2"));
    box.SetCom(DeviceLine::kCom);
    line.Start(box);
    // The byte before 0x04 is a check, the XOR of the unescaped bytes ahead of it. Here 0x01 ^ 'S'
    // (0x53) = 0x52, which is 'R'.
    EXPECT_EQ(line.Peer.Take(4), Bytes({0x01, 'S', 'R', 0x04}));
    line.Step(box);
    EXPECT_EQ(box.Phase, 0);
    ASSERT_TRUE(line.Deliver(box, Bytes({0x04})));
    line.Step(box);
    EXPECT_EQ(box.Phase, 1);
    line.Step(box);
    EXPECT_EQ(line.Peer.Take(4), Bytes({0x01, 'F', 'G', 0x04}));

    // Low 0x01 (escaped), high 0x22: IA0, IB1, IB5.
    const QByteArray reply = Bytes({0x01, 0x10, 0x81, 0x22, 0x63, 0x04});
    ASSERT_TRUE(line.Deliver(box, reply));
    for (qsizetype i = 0; i < reply.size(); ++i)
        line.Step(box);
    EXPECT_EQ(box.Phase, 0);
    EXPECT_EQ(box.InPort().GetBits16(), 0x2201);

    // OA0 and OB2: low 0x01, high 0x04, check 0x47.
    box.SetPinValue(0, 5.0);
    box.SetPinValue(10, 5.0);
    line.Step(box);
    // Escaped data goes out as 0x10 and the byte with bit 7 set: 0x01 as 0x10 0x81, 0x04 as 0x10
    // 0x84. The check is taken before escaping: 0x01 ^ 0x43 ^ 0x01 ^ 0x04 = 0x47.
    EXPECT_EQ(line.Peer.Take(8), Bytes({0x01, 0x43, 0x10, 0x81, 0x10, 0x84, 0x47, 0x04}));
    EXPECT_TRUE(box.OutPort().AwaitingAck);
    line.Stop(box);
}

TEST(PcIO, NothingWithoutACom)
{
    DeviceLine line;
    TELVInterface box;
    line.Start(box);
    box.SetPinValue(0, 5.0);
    line.Step(box);
    EXPECT_EQ(box.OutPort().LastOutput, -1);
    EXPECT_EQ(box.Phase, 0);
    line.Stop(box);
}

// ------------------------------------------------------------ M232

TEST(M232, OutputsInputsAndAnalogChannelsInTurn)
{
    DeviceLine line;
    TM232 box;
    box.SetDirections({false, false, true, true, true, true, true, true});
    EXPECT_EQ(pinNames(box.OutPort()), (QStringList{"I00", "I01"}));
    EXPECT_EQ(pinNames(box.InPort()), (QStringList{"I02", "I03", "I04", "I05", "I06", "I07"}));
    box.SetCom(DeviceLine::kCom);
    line.Start(box);
    EXPECT_EQ(line.Peer.Take(4), Bytes({0x01, 'M', '0', 0x0D}));
    EXPECT_EQ(line.Peer.LineState().BaudRate, 2400);

    // I00 low, I01 high: 0xFE.
    line.Step(box, {0.0, 5.0});
    // Input lines go out as 1 bits: I01 to I07 set and I00 clear make 1111 1110, sent as the two
    // hex digits FE.
    EXPECT_EQ(line.Peer.Take(5), Bytes({0x01, 'W', 'F', 'E', 0x0D}));
    ASSERT_TRUE(line.Deliver(box, Bytes({0x06})));
    line.Step(box);
    EXPECT_EQ(box.Phase, 1);

    line.Step(box);
    EXPECT_EQ(line.Peer.Take(3), Bytes({0x01, 'w', 0x0D}));
    ASSERT_TRUE(line.Deliver(box, QByteArray("A4\x06")));
    for (int i = 0; i < 3; ++i)
        line.Step(box);
    EXPECT_EQ(box.Phase, 2);
    EXPECT_EQ(pinValues(box.InPort()), (std::vector<Extended>{5, 0, 0, 5, 0, 5}));

    line.Step(box);
    EXPECT_EQ(line.Peer.Take(4), Bytes({0x01, 'a', '0', 0x0D}));
    ASSERT_TRUE(line.Deliver(box, QByteArray("3FF\x06")));
    for (int i = 0; i < 4; ++i)
        line.Step(box);
    EXPECT_EQ(box.Phase, 0);
    EXPECT_NEAR(double(box.AnalogPort().Pin(0).Value), 4.995, 0.0005);
    EXPECT_EQ(box.AnalogPort().Channel, 1);

    // The outputs go out again every cycle, changed or not.
    line.Step(box);
    EXPECT_EQ(line.Peer.Take(5), Bytes({0x01, 'W', 'F', 'E', 0x0D}));
    line.Stop(box);
}

TEST(M232, AGarbledAnalogReplyLeavesThePin)
{
    // Three hex digits up to 3FF are accepted and scaled by 5 / 1024, so 0x200 = 512 gives 2.5 V.
    // 0x400 is the first value out of range, and G is no hex digit.
    const struct {
        QByteArray reply;
        double volts;  // 1.25: the pin as it was
    } cases[] = {
        {"3FF", 1023 * 5.0 / 1024}, {"000", 0},   {"200", 2.5},  // within the converter's range
        {"FFF", 1.25},              {"400", 1.25}, {"3G0", 1.25}, {"", 1.25},
    };
    for (const auto& c : cases) {
        DeviceLine line;
        TM232 box;
        box.SetCom(DeviceLine::kCom);
        line.Start(box);
        line.Peer.Take(4);
        // Jumps straight to the analog phase, leaving out the output and input exchanges.
        box.Phase = 2;
        box.AnalogPort().Pin(0).Value = 1.25L;
        line.Step(box);
        EXPECT_EQ(line.Peer.Take(4), Bytes({0x01, 'a', '0', 0x0D}));
        ASSERT_TRUE(line.Deliver(box, c.reply + '\x06'));
        // The <= gives one step more than there are characters, for the closing 0x06.
        for (qsizetype i = 0; i <= c.reply.size(); ++i)
            line.Step(box);
        EXPECT_NEAR(double(box.AnalogPort().Pin(0).Value), c.volts, 1e-9) << c.reply.constData();
        // The channel moves on after a bad reply too, so one garbled answer doesn't hold up the
        // other channels.
        EXPECT_EQ(box.AnalogPort().Channel, 1) << c.reply.constData();
        line.Stop(box);
    }
}

TEST(M232, ADirectionRowMovesThePinAtOnce)
{
    DeviceLine line;
    TM232 box;
    TDefault_Dlg dialog;
    box.Dialog = &dialog;
    box.getKonfigData();
    TProp* row3 = dialog.PropScrollbox.FindRow(QStringLiteral("Digital 3"));
    ASSERT_NE(row3, nullptr);
    row3->Change(1);
    EXPECT_EQ(pinNames(box.OutPort()), (QStringList{"I03"}));
    EXPECT_EQ(box.OutputCount, 1);
    EXPECT_EQ(box.GetOutputPinName(0), QStringLiteral("I03"));
    dialog.PropScrollbox.FindRow(QStringLiteral("Digital 0"))->Change(1);
    // I00 was changed after I03 yet stands first: pins are kept in line order, not in the order of
    // the changes.
    EXPECT_EQ(pinNames(box.OutPort()), (QStringList{"I00", "I03"}));
    EXPECT_EQ(pinNames(box.InPort()), (QStringList{"I01", "I02", "I04", "I05", "I06", "I07"}));
    dialog.PropScrollbox.WriteBack();
    box.setKonfigData();
    EXPECT_FALSE(box.LineIsInput[0]);
    EXPECT_FALSE(box.LineIsInput[3]);
    EXPECT_TRUE(box.LineIsInput[1]);

    // No direction rows while a run is on.
    dialog.PropScrollbox.Clear();
    box.Running = true;
    box.getKonfigData();
    // The rows were cleared beforehand, so a row found here could come just from the getKonfigData
    // call made while running.
    EXPECT_EQ(dialog.PropScrollbox.FindRow(QStringLiteral("Digital 3")), nullptr);
    box.RestoreConfig();
    box.Dialog = nullptr;

    box.SetCom(DeviceLine::kCom);
    const QByteArray record = RecordOf(box);
    TM232 copy;
    ReadRecord(copy, record);
    EXPECT_EQ(copy.LineIsInput, box.LineIsInput);
    EXPECT_EQ(pinNames(copy.OutPort()), (QStringList{"I00", "I03"}));
    EXPECT_EQ(RecordOf(copy), record);
}
