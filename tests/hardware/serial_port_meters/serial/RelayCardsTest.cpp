// The relay cards on a pty peer: the K8056, the cascaded cards and the CSI
// 7002, byte for byte.

#include "hardware/serial_port_meters/serial/RelayCards.h"

#include "core/PropertyDlg.h"
#include "hardware/framework/BT_Hardware.h"
#include "hardware/framework/Comm.h"
#include "tests/hardware/serial_port_meters/serial/SerialDeviceTestSupport.h"
#include "tests/support/ComponentBench.h"
#include "tests/support/TestSupport.h"
#include "tests/support/hardware/TestInterface.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QStringList>

namespace {

// The names come back in pin order, so callers can compare the first and last entry with the ends
// of the numbering. The loop runs to OutputCount and not PinCount, because a device can have input
// pins as well.
QStringList outputNames(TIOInterface& iface)
{
    QStringList names;
    for (int i = 0; i < iface.OutputCount; ++i)
        names << iface.GetOutputPinName(i);
    return names;
}

}  // namespace

// ------------------------------------------------------------ K8056

TEST(K8056, SendsTheMirroredPatternWithItsAddressAndAZeroSum)
{
    // The address is the one asked for, before clamping. In the frame, relays count down from bit
    // 7, so R2 and R8 give 0x40 + 0x01 = 0x41. The fifth byte brings the sum of all five to zero
    // modulo 256: 0x0D + 0x01 + 0x42 + 0x80 = 0xD0, and 0x30 completes 0x100.
    struct Case {
        int address;
        std::initializer_list<Extended> relays;
        QByteArray frame;
    };
    const Case cases[] = {
        // Only R1 at address 1: R1 is bit 7.
        {1, {5.0}, Bytes({0x0D, 0x01, 0x42, 0x80, 0x30})},
        // The address is clamped: 0 gives 1, 300 gives 255.
        {0, {5.0}, Bytes({0x0D, 0x01, 0x42, 0x80, 0x30})},
        {300, {0, 0, 0, 0, 0, 0, 0, 5.0}, Bytes({0x0D, 0xFF, 0x42, 0x01, 0xB1})},
        // 2.5 is low; R2 and R8.
        {7, {2.5, 5.0, 0, 0, 0, 0, 0, 3.0}, Bytes({0x0D, 0x07, 0x42, 0x41, 0x69})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        // Each case needs a new card, because a card stays silent when its pattern equals the last
        // one sent. The first two cases both expect 0x80, so a reused card would send nothing for
        // the second.
        DeviceLine line;
        TK8056 card;
        card.SetKartenAdresse(c.address);
        card.SetCom(DeviceLine::kCom);
        line.Start(card);
        line.Step(card, c.relays);
        EXPECT_EQ(line.Peer.Take(5), c.frame);
        line.Stop(card);
    }
}

// The remembered pattern decides whether a frame goes out, and it outlives Stop and Start. The CSI
// 7002 differs: its start forgets the last output.
TEST(K8056, SendsOnlyChangesAcrossRunsAndPausesWhileTheCircuitSteps)
{
    DeviceLine line;
    TK8056 card;
    card.SetCom(DeviceLine::kCom);
    line.Start(card);
    // All low is the pattern a new card has sent: nothing.
    line.Step(card, {0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(line.Heard(), QByteArray());

    // The counter runs in microseconds, so 400 ms shows as 400'000. It has to be read before the
    // step that triggers the pause.
    const std::int64_t before = line.Clock.performanceCounter();
    line.Step(card, {5.0});
    EXPECT_EQ(line.Peer.Take(5), Bytes({0x0D, 0x01, 0x42, 0x80, 0x30}));
    // The 400 ms pause ran on the circuit's idle step.
    EXPECT_GE(line.Clock.performanceCounter() - before, 400'000);
    EXPECT_GT(line.IdleRounds, 0);
    EXPECT_FALSE(card.OutPort().Busy);

    // A step without values leaves the pins as they were, so R1 is still high and the pattern is
    // still 0x80.
    line.Step(card);
    EXPECT_EQ(line.Heard(), QByteArray());
    line.Stop(card);

    // A restart with the same pattern sends nothing; a change goes out.
    line.Start(card);
    line.Step(card);
    EXPECT_EQ(line.Heard(), QByteArray());
    // R1 going low is a change from 0x80 to 0x00. The sum 0x0D + 0x01 + 0x42 is 0x50, so the check
    // byte is 0xB0.
    line.Step(card, {0.0});
    EXPECT_EQ(line.Peer.Take(5), Bytes({0x0D, 0x01, 0x42, 0x00, 0xB0}));
    line.Stop(card);
}

TEST(K8056, TwoCardsOnOneComShareThePortAndSendTheirOwnFrames)
{
    DeviceLine line;
    TK8056 first, second;
    first.SetKartenAdresse(1);
    second.SetKartenAdresse(2);
    first.SetCom(DeviceLine::kCom);
    second.SetCom(DeviceLine::kCom);
    // Equal COM numbers must lead to one Comm object, both on the cards and on their output ports.
    // Otherwise two objects would compete for the same line.
    EXPECT_EQ(first.GetComm(), second.GetComm());
    EXPECT_EQ(first.OutPort().Comm, second.OutPort().Comm);

    line.Start(first);
    line.Start(second);
    EXPECT_TRUE(first.GetComm()->IsOpen());
    line.Step(first, {5.0});
    line.Step(second, {0, 5.0});
    // Ten bytes are taken in one go, which shows that the frames follow each other whole and in
    // step order. The second card's R2 is bit 6, 0x40, and 0x0D + 0x02 + 0x42 + 0x40 = 0x91 needs
    // 0x6F.
    EXPECT_EQ(line.Peer.Take(10),
              Bytes({0x0D, 0x01, 0x42, 0x80, 0x30, 0x0D, 0x02, 0x42, 0x40, 0x6F}));
    line.Stop(first);
    line.Stop(second);
}

TEST(K8056, InsideTheHardwareComponentThePauseStepsTheCircuitWithoutASecondFrame)
{
    DeviceLine line;
    // The pause ends on a clock that moves at every reading.
    TSteppingClock clock(1000);
    ScopedClock useClock(clock);
    // The card is set up before the move, because the hardware component then owns it and this
    // pointer is empty.
    auto card = std::make_unique<TK8056>();
    card->SetKartenAdresse(3);
    card->SetCom(DeviceLine::kCom);
    TBTHardware hardware(std::move(card));
    ComponentBench bench(hardware);
    // An open input counts as high: R2..R8 are driven low.
    for (int i = 0; i < 8; ++i)
        bench.SetInputBool(i, i == 0);
    bench.Start();
    bench.Step();
    EXPECT_EQ(line.Peer.Take(5), Bytes({0x0D, 0x03, 0x42, 0x80, 0x2E}));
    // A frame sent by a nested step during the pause would show up here, behind the one already
    // taken.
    EXPECT_EQ(line.Heard(), QByteArray());
    bench.Stop();
}

// A pattern may count as sent only after its write succeeded. If a failed write were remembered,
// the unchanged pins would send nothing at the next run and the relays would stay in their old
// state.
TEST(RelayCards, APatternThatCouldNotBeWrittenGoesOutAtTheNextRun)
{
    RecordingMessages messages;
    DeviceLine line;
    TK8056 k8056;
    k8056.SetCom(DeviceLine::kCom);
    TSerRelais cards;
    cards.SetCom(DeviceLine::kCom);

    line.Start(k8056);
    line.Start(cards);
    (void)line.Peer.Take(4, 500);  // the cards' start frame
    line.Devices.Failing = true;
    k8056.SetPinValue(0, 5.0);
    cards.SetPinValue(0, 5.0);
    // The line is lost: told once, then it counts as closed.
    EXPECT_NO_THROW(k8056.MachEsJetzt());
    EXPECT_NO_THROW(cards.MachEsJetzt());
    EXPECT_TRUE(k8056.GetComm()->Lost());
    // Posted events are run before counting, so that a report still in the queue is included. One
    // entry is expected although two devices tried to send, since they share the port that was
    // lost.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(messages.entries().size(), 1u);
    line.Stop(k8056);
    line.Stop(cards);

    line.Devices.Failing = false;
    line.Start(k8056);
    line.Start(cards);
    EXPECT_EQ(line.Peer.Take(4), Bytes({0x01, 0x01, 0x00, 0x00}));
    // The pins have not been touched since the failed runs, so these frames come from the patterns
    // still unsent. The nine bytes are five from the K8056 and four from the cards. R1 is bit 7 in
    // the first frame but bit 0 in the second.
    k8056.MachEsJetzt();
    cards.MachEsJetzt();
    EXPECT_EQ(line.Peer.Take(9), Bytes({0x0D, 0x01, 0x42, 0x80, 0x30, 0x03, 0x01, 0x01, 0x03}));
    line.Stop(k8056);
    line.Stop(cards);
}

TEST(K8056, AddressRowAndRecordKeepTheAddressAndCom)
{
    DeviceLine line;
    TK8056 card;
    TDefault_Dlg dialog;
    card.Dialog = &dialog;
    card.getKonfigData();
    TProp* row = dialog.PropScrollbox.FindRow(QStringLiteral("Adresse (Karte)"));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->Min, 1);
    EXPECT_EQ(row->Max, 255);
    row->Change(42);
    // The edited value reaches the card in two steps: WriteBack takes it out of the rows, then
    // setKonfigData applies it. The output port has its own copy of the address, which must
    // follow, since a card address is part of each frame.
    dialog.PropScrollbox.WriteBack();
    card.setKonfigData();
    // The dialog is declared after the card and so is destroyed first; the card must not keep a
    // pointer to it.
    card.Dialog = nullptr;
    EXPECT_EQ(card.KartenAdresse(), 42);
    EXPECT_EQ(card.OutPort().CardAddress, 42);

    card.SetCom(DeviceLine::kCom);
    const QByteArray record = RecordOf(card);
    TK8056 copy;
    ReadRecord(copy, record);
    EXPECT_EQ(copy.KartenAdresse(), 42);
    EXPECT_EQ(copy.COM, DeviceLine::kCom);
    // Writing the copy again must give the same bytes, which also covers fields the checks above
    // do not name.
    EXPECT_EQ(RecordOf(copy), record);
}

// ------------------------------------------------------------ cascaded cards

TEST(SerRelais, CardCountMakesThePortsAndPins)
{
    struct Case {
        int asked, cards;
    };
    // The count is held within 1 to 60: 0 becomes 1 and 99 becomes 60. With eight relays a card,
    // 60 cards make 480 pins, the last one named 60K8.
    for (const Case c : {Case{0, 1}, Case{1, 1}, Case{12, 12}, Case{99, 60}}) {
        SCOPED_TRACE(c.asked);
        DeviceLine line;
        TSerRelais relays;
        relays.SetKartenAnz(c.asked);
        EXPECT_EQ(relays.KartenAnz(), c.cards);
        EXPECT_EQ(int(relays.SubPorts.size()), c.cards);
        EXPECT_EQ(relays.OutputCount, 8 * c.cards);
        EXPECT_EQ(relays.PinCount(), 8 * c.cards);
        const QStringList names = outputNames(relays);
        EXPECT_EQ(names.first(), QStringLiteral("1K1"));
        EXPECT_EQ(names.last(), QStringLiteral("%1K8").arg(c.cards));
    }
    DeviceLine line;
    TSerRelais relays;
    relays.SetKartenAnz(12);
    // CardPort counts from 0 while the names count from 1, so index 11 is card 12.
    const TSerRelaisOutPort& card12 = relays.CardPort(11);
    EXPECT_EQ(card12.Name, QStringLiteral("Relaiskarte 12"));
    QStringList pins;
    for (const auto& pin : card12.Pins)
        pins << pin->ShortName;
    EXPECT_EQ(pins, (QStringList{"12K1", "12K2", "12K3", "12K4", "12K5", "12K6", "12K7", "12K8"}));
}

TEST(SerRelais, StartFrameThenEachChangedCardOnce)
{
    DeviceLine line;
    TSerRelais relays;
    relays.SetKartenAnz(3);
    relays.SetCom(DeviceLine::kCom);
    line.Start(relays);
    // One start frame goes out for all three cards, not one for each.
    EXPECT_EQ(line.Peer.Take(4), Bytes({0x01, 0x01, 0x00, 0x00}));
    // Card 2, relays 1 and 3; cards 1 and 3 unchanged (all low).
    relays.SetPinValue(8, 5.0);
    // Pins run on across the cards, eight to each: pins 8 and 10 are relays 1 and 3 of card 2,
    // bits 0 and 2, pattern 0x05. The fourth byte is the XOR of the first three: 0x03 ^ 0x02 ^
    // 0x05 = 0x04.
    relays.SetPinValue(10, 5.0);
    relays.MachEsJetzt();
    EXPECT_EQ(line.Peer.Take(4), Bytes({0x03, 0x02, 0x05, 0x04}));
    relays.MachEsJetzt();
    EXPECT_EQ(line.Heard(), QByteArray());
    // Card 3, relay 8, and card 1, relay 2: in card order.
    relays.SetPinValue(23, 5.0);
    // Pin 23 is bit 7 of card 3 and pin 1 is bit 1 of card 1. The higher pin is set first on
    // purpose, so the expected order must come from the cards and not from the order of the calls.
    relays.SetPinValue(1, 5.0);
    relays.MachEsJetzt();
    EXPECT_EQ(line.Peer.Take(8), Bytes({0x03, 0x01, 0x02, 0x00, 0x03, 0x03, 0x80, 0x80}));
    EXPECT_EQ(line.Peer.LineState().BaudRate, 19200);
    line.Stop(relays);
}

TEST(SerRelais, WithoutAComOnlyTheStartFrameIsAttempted)
{
    DeviceLine line;
    TSerRelais relays;
    line.Start(relays);
    relays.SetPinValue(0, 5.0);
    relays.MachEsJetzt();
    // With relay 1 high the pattern is 1, so a LastRelays of 0 shows that an unsent pattern is not
    // recorded as sent.
    EXPECT_EQ(relays.CardPort(0).LastRelays, 0);
    EXPECT_EQ(line.Heard(), QByteArray());
    line.Stop(relays);
}

TEST(SerRelais, CardRowActsAtOnceAndCancelRestoresTheCards)
{
    DeviceLine line;
    TSerRelais relays;
    relays.SetKartenAnz(2);
    TDefault_Dlg dialog;
    relays.Dialog = &dialog;
    relays.getKonfigData();
    TProp* row = dialog.PropScrollbox.FindRow(QStringLiteral("Karten"));
    ASSERT_NE(row, nullptr);
    // The count changes as soon as the row does, without WriteBack or setKonfigData. Cancelling
    // therefore has to undo it through RestoreConfig, which brings back 2 cards and their 16 pins.
    row->Change(5);
    EXPECT_EQ(relays.KartenAnz(), 5);
    EXPECT_EQ(relays.PinCount(), 40);
    relays.RestoreConfig();
    EXPECT_EQ(relays.KartenAnz(), 2);
    EXPECT_EQ(relays.PinCount(), 16);
    // The old rows are cleared first, or the search below could find the row of the first call.
    dialog.PropScrollbox.Clear();

    // No row while a run is on.
    relays.Running = true;
    relays.getKonfigData();
    EXPECT_EQ(dialog.PropScrollbox.FindRow(QStringLiteral("Karten")), nullptr);
    relays.RestoreConfig();
    relays.Dialog = nullptr;
}

TEST(SerRelais, RecordReadsTheCardsBeforeTheirPorts)
{
    DeviceLine line;
    TSerRelais relays;
    relays.SetKartenAnz(4);
    relays.SetCom(DeviceLine::kCom);
    relays.CardPort(3).Pins[2]->Description = QStringLiteral("Pumpe");
    relays.BuildPinList();
    const QByteArray record = RecordOf(relays);
    TSerRelais copy;
    ReadRecord(copy, record);
    // The copy is not told its card count. It must take the 4 from the record before the port
    // data, or the description on card 4 would have no port to go to.
    EXPECT_EQ(copy.KartenAnz(), 4);
    EXPECT_EQ(copy.COM, DeviceLine::kCom);
    EXPECT_EQ(copy.CardPort(3).Pins[2]->Description, QStringLiteral("Pumpe"));
    EXPECT_EQ(RecordOf(copy), record);
}

// ------------------------------------------------------------ CSI 7002

TEST(CSI7002, RelayFramesEscapeTheirControlBytes)
{
    struct Case {
        std::uint8_t relays;
        QByteArray frame;
    };
    // The frame is 0x01, 0x41, relays, check, 0x04, where the check is the XOR of the first three.
    // A relay or check byte equal to a control byte is sent as 0x10 followed by the byte plus
    // 0x10. The check uses the plain relay byte: for 0x10 it is 0x01 ^ 0x41 ^ 0x10 = 0x50, not the
    // 0x70 the escaped pair would give.
    const Case cases[] = {
        // R3: the relay byte 0x04 is escaped.
        {0x04, Bytes({0x01, 0x41, 0x10, 0x14, 0x44, 0x04})},
        // R1: 0x01 escaped; R5: 0x10 escaped; check 0x50 goes plain.
        {0x01, Bytes({0x01, 0x41, 0x10, 0x11, 0x41, 0x04})},
        {0x10, Bytes({0x01, 0x41, 0x10, 0x20, 0x50, 0x04})},
        // A check byte of 0x04 (relays 0x44) is escaped too.
        {0x44, Bytes({0x01, 0x41, 0x44, 0x10, 0x14, 0x04})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.relays));
        DeviceLine line;
        TCSI7002 box;
        box.SetCom(DeviceLine::kCom);
        line.Start(box);
        for (int bit = 0; bit < 8; ++bit)
            box.SetPinValue(bit, (c.relays >> bit) & 1 ? 5.0 : 0.0);
        box.MachEsJetzt();
        EXPECT_EQ(line.Peer.Take(int(c.frame.size())), c.frame);
        EXPECT_TRUE(box.OutPort().AwaitingAck);
        line.Stop(box);
    }
}

// Phase 0 sends the relays and waits for the acknowledge 0x04; phase 1 requests the inputs and
// collects the reply up to its 0x04. Each step takes one received byte, so the number of steps
// matters throughout.
TEST(CSI7002, AlternatesRelaysAndInputsAndDecodesTheReply)
{
    struct Case {
        QByteArray reply;
        std::vector<Extended> inputs;
    };
    const Case cases[] = {
        // An escaped input byte: 0x10 0x20 is 0x10, only IN5.
        {Bytes({0x01, 0x10, 0x20, 0x33, 0x04}), {0, 0, 0, 0, 5, 0, 0, 0}},
        {Bytes({0x01, 0x81, 0x22, 0x04}), {5, 0, 0, 0, 0, 0, 0, 5}},
        // A reply without an input byte changes nothing.
        {Bytes({0x01, 0x04}), {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply.toHex().toStdString());
        DeviceLine line;
        TCSI7002 box;
        box.SetCom(DeviceLine::kCom);
        line.Start(box);
        line.Step(box);  // the relays, unknown at start, go out
        EXPECT_EQ(line.Peer.Take(5), Bytes({0x01, 0x41, 0x00, 0x40, 0x04}));
        ASSERT_TRUE(line.Deliver(box, Bytes({0x55, 0x04})));
        line.Step(box);  // a byte that is no acknowledge
        EXPECT_EQ(box.Phase, 0);
        line.Step(box);  // the acknowledge
        EXPECT_EQ(box.Phase, 1);
        line.Step(box);
        EXPECT_EQ(line.Peer.Take(4), Bytes({0x01, 0x44, 0x45, 0x04}));
        ASSERT_TRUE(line.Deliver(box, c.reply));
        // The phase must stay 1 until the closing 0x04 has been read, so it is checked before each
        // byte.
        for (qsizetype i = 0; i < c.reply.size(); ++i) {
            EXPECT_EQ(box.Phase, 1);
            line.Step(box);
        }
        EXPECT_EQ(box.Phase, 0);
        EXPECT_EQ(DeviceLine::Inputs(box), c.inputs);
        // Unchanged relays: phase 0 passes straight to a new request.
        line.Step(box);
        line.Step(box);
        EXPECT_EQ(line.Peer.Take(4), Bytes({0x01, 0x44, 0x45, 0x04}));
        line.Stop(box);
    }
}

TEST(CSI7002, ALongReplyKeepsTenBytesAndTheStartResetsTheDialogue)
{
    DeviceLine line;
    TCSI7002 box;
    box.SetCom(DeviceLine::kCom);
    line.Start(box);
    // Phase 1 with a known last output skips the relay exchange, so the first step sends the input
    // request.
    box.Phase = 1;
    box.OutPort().LastOutput = 0;
    line.Step(box);
    (void)line.Peer.Take(4);
    // The reply leaves out the value 4 (hence 4 + 1), because 0x04 would end it early. Its 13
    // bytes exceed the bound, and with no end byte the text stays in Reply until the next start
    // clears it.
    ASSERT_TRUE(line.Deliver(box, Bytes({0x01, 0xFF, 1, 2, 3, 4 + 1, 6, 7, 8, 9, 10, 11, 12})));
    for (int i = 0; i < 13; ++i)
        line.Step(box);
    EXPECT_EQ(box.InPort().Reply.size(), TCSI7002DInPort::kReplyBytes);
    line.Stop(box);
    line.Start(box);
    EXPECT_EQ(box.Phase, 0);
    EXPECT_TRUE(box.InPort().Reply.isEmpty());
    // -1 matches no relay byte, so after a start even an all-low pattern is sent.
    EXPECT_EQ(box.OutPort().LastOutput, -1);
    line.Stop(box);
}
