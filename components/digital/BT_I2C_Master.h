#pragma once
// The I2C master: drives an I2C bus by software through two active-low
// outputs, from a command program (START, addresses, data, acknowledges,
// STOP, RECEIVE and one loop) that the user writes in its program dialog.
//
// Inputs "SDA" (the data line's level), "SCL" (not read), "ADR" (7-bit
// slave address), "$WR" (the data bytes to send, as text), "CLK" (external
// micro-step clock), "|NOW" (a falling edge starts the program); outputs
// "ERR" (an acknowledge timed out), "BSY" (micro-steps pending), "$RD" (the
// bytes received, as text), "/SCL" and "/SDA" (high = pull the line low).
// Characters of "$WR" and "$RD" are bytes in code page 1252.
//
// A trigger expands the whole program at once into a queue of micro-steps,
// one byte each; the master then performs one micro-step per clock: per
// step with the internal clock, else per change of "CLK" (both edges). Only
// one master of a program runs at a time: a trigger while any master runs
// is ignored (one busy flag for all). A wait for an acknowledge gives up
// after more than 1000 ms of the millisecond tick count and raises "ERR";
// "ERR" falls again only with an acknowledge or a new run.
//
// Stream: internal clock, loop count, the number of commands and the
// command codes. Codes outside 0..10, a count below 0 and a second LOOP
// START or LOOP END are damage; the loop count is clamped to 1..100000.

#include "components/digital/DigitalBase.h"

#include <QByteArray>

#include <cstdint>
#include <vector>

class TBT_I2C_Master : public CaptionedComponent {
    QX_CLASS(TBT_I2C_Master)

public:
    static constexpr int kHelpContext = 18757;
    static constexpr int kMaxLoops = 100000;
    // An expansion that would pass this many micro-steps is not started
    // and raises "ERR" instead (a huge loop body times the loop count).
    static constexpr std::size_t kMaxQueue = std::size_t(64) << 20;

    enum Command : int {
        Start = 0, SendReadAddress, SendWriteAddress, SendDataByte, ReceiveDataByte, Stop, Acknowledge,
        WaitAcknowledge, NoAcknowledge, LoopStart, LoopEnd, CommandCount
    };
    enum InputPin { InSDA = 0, InSCL, InADR, InWR, InCLK, InNOW };
    enum OutputPin { OutERR = 0, OutBSY, OutRD, OutSCL, OutSDA };

    TBT_I2C_Master();

    std::vector<int> Program;  // command codes
    bool InternalClock = true;
    int LoopCount = 1;

    // The caption of a command's line in the program list.
    static QString ProgramLine(int code);
    // The caption of a command's button.
    static QString CommandCaption(int code);

    // The standard body with the caption in the pen colour (red while
    // selected).
    void Paint(QPainter& painter) override;
    void SimStart() override;
    void Calculate() override;
    int EditProperties() override;
    void WriteToStream(StreamWriter& writer) override;
    void ReadFromStream(StreamReader& reader, int fileVersion) override;

    // ---- the run, for tests
    std::size_t PendingMicroSteps() const { return m_queue.size() - m_head; }
    // The micro-step codes not yet performed, head first.
    std::vector<std::uint8_t> PendingQueue() const { return {m_queue.begin() + std::ptrdiff_t(m_head), m_queue.end()}; }
    static bool AnyBusy();

private:
    void startProgram();
    void expand(int code, int addressByte);
    void sendByte(std::uint8_t b);
    void process();
    void popHead();

    std::vector<std::uint8_t> m_queue;
    std::size_t m_head = 0;
    bool m_previousClock = false;
    bool m_previousNow = false;
    QByteArray m_received;
    bool m_receivedShown = true;
    QByteArray m_data;
    int m_position = 1;
    std::uint8_t m_receiveByte = 0;
    std::uint32_t m_ackTimer = 0;
    int m_loopCounter = 0;
    bool m_ownsBusy = false;  // this master's program set the busy flag
};
