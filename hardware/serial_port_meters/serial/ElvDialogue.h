#pragma once
// The request and acknowledge dialogue of the ELV boxes (CSI 7002, PC-IO):
// the interface serves its output port until the box acknowledged the
// outputs (phase 0), then its input port until the box answered (phase 1),
// and so on. Frames are those of EscapedFrame (SerialLine.h); each byte
// goes out with a write of its own. One byte is read per step; there is no
// time-out.

#include "hardware/framework/SerialInterface.h"

#include <QByteArray>

#include <cstdint>

// Outputs sent on change and acknowledged by 0x04.
class TElvFrameOutPort : public TSerialPort {
public:
    // The pins' bits (pin k is bit k). Unchanged and nothing awaited:
    // nothing. Changed: the word counts as sent, its frame goes out, and
    // the acknowledge is awaited. Awaited: one byte read, 0x04 ends the wait.
    void MachEsJetzt() override;

    // -1: unknown, sent at the next transfer.
    std::int32_t LastOutput = -1;
    bool AwaitingAck = false;

protected:
    // The frame that sends the word.
    virtual QByteArray Frame(std::uint16_t word) const = 0;
};

// Inputs asked for and answered by a frame ending in 0x04.
class TElvFrameInPort : public TSerialPort {
public:
    // What is kept of a reply.
    static constexpr int kReplyBytes = 10;

    // Without a request outstanding the request goes out. Else one byte
    // into the reply (ten kept); 0x04 ends it: the reply without its end is
    // decoded, then cleared, and nothing is outstanding.
    void MachEsJetzt() override;

    bool RequestSent = false;
    QByteArray Reply;

protected:
    virtual QByteArray Request() const = 0;
    virtual void Decode(const QByteArray& reply) = 0;
};

// One step of the dialogue: phase 0 the outputs, 1 the inputs.
void ElvDialogueStep(std::uint8_t& phase, TElvFrameOutPort& out, TElvFrameInPort& in);
