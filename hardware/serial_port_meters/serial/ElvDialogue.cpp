/*
 * Runs a question-and-answer exchange a byte per step: a port sends its frame, later calls read
 * until 0x04, and ElvDialogueStep looks at AwaitingAck or RequestSent after the call to decide
 * whose turn is next.
 */
#include "hardware/serial_port_meters/serial/ElvDialogue.h"

#include "hardware/framework/SerialLine.h"

namespace {

constexpr std::uint8_t kFrameEnd = 0x04;

}  // namespace

void TElvFrameOutPort::MachEsJetzt()
{
    if (!Comm)
        return;
    const std::uint16_t word = GetBits16();
    if (!AwaitingAck) {
        // The unknown value -1 lies outside 0..65535, so even word 0 is sent the first time.
        if (word == LastOutput)
            return;
        LastOutput = word;
        WriteEach(*Comm, Frame(word));
        AwaitingAck = true;
        return;
    }
    if (const auto byte = ReadOne(*Comm); byte && *byte == kFrameEnd)
        AwaitingAck = false;
}

void TElvFrameInPort::MachEsJetzt()
{
    if (!Comm)
        return;
    if (!RequestSent) {
        WriteEach(*Comm, Request());
        RequestSent = true;
        return;
    }
    const auto byte = ReadOne(*Comm);
    if (!byte)
        return;
    if (Reply.size() < kReplyBytes)
        Reply.append(char(*byte));
    if (*byte != kFrameEnd)
        return;
    QByteArray body = Reply;
    // When ten bytes were already kept, the closing 0x04 was not stored and there is nothing to
    // chop.
    if (body.endsWith(char(kFrameEnd)))
        body.chop(1);
    Decode(body);
    Reply.clear();
    RequestSent = false;
}

void ElvDialogueStep(std::uint8_t& phase, TElvFrameOutPort& out, TElvFrameInPort& in)
{
    if (phase == 0) {
        out.MachEsJetzt();
        if (!out.AwaitingAck)
            phase = 1;
    } else {
        in.MachEsJetzt();
        if (!in.RequestSent)
            phase = 0;
    }
}
