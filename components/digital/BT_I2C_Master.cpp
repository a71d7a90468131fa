/*
 * Plays a user-written command program on two bus lines by turning it into a flat queue of
 * one-byte micro-steps. A falling edge seen in Calculate makes startProgram append the steps
 * through expand and sendByte; process then performs the step at m_head, and popHead moves on.
 * SimStart has to come first, as it resets the edge memory and queues the release of both lines.
 * All masters share g_busy, while m_ownsBusy tells which of them has to clear it.
 */
#include "components/digital/BT_I2C_Master.h"

#include "components/digital/FormsSeam.h"
#include "core/Clock.h"
#include "core/Cp1252.h"
#include "core/Globals.h"
#include "core/PropertyDlg.h"
#include "core/Stream.h"

#include <algorithm>
#include <array>

namespace {

// One flag for every master of the program: set while any of them runs.
bool g_busy = false;

constexpr std::uint32_t kAckTimeoutMs = 1000;

// The codes 4 to 11 carry a bit number as SampleBit0 + bit, which process gets back by
// subtracting. They must stay contiguous, and a new step needs a code outside that range and its
// own case, or it would be taken for a sample.
enum MicroStep : std::uint8_t {
    PullScl = 0, ReleaseScl = 1, PullSda = 2, ReleaseSda = 3, SampleBit0 = 4, SampleBit7 = 11, WaitAck = 12
};

struct CommandTexts {
    const char* Button;
    const char* Line;
};

// Indexed by the Command value, so the rows must keep the order of that enum. A missing row still
// compiles and leaves null texts at the end.
constexpr std::array<CommandTexts, TBT_I2C_Master::CommandCount> kCommands{{
    {"START", "START"},
    {"SEND READ ADRESS", "  SEND READ ADDRESS"},
    {"SEND WRITE ADRESS", "  SEND WRITE ADDRESS"},
    {"SEND DATA BYTE", "  SEND DATA BYTE"},
    {"RECEIVE DATA BYTE", "  RECEIVE DATA BYTE"},
    {"STOP", "STOP"},
    {"ACKNOWLEDGE", "  ACKNOWLEDE"},
    {"WAIT ACKNOWLEDGE", "  WAIT ACKNOWLEDGE"},
    {"NO ACKNOWLEDGE", "  NO ACKNOWLEDE"},
    {"LOOP START", "----- LOOP START -----"},
    {"LOOP END", "-----  LOOP END  -----"},
}};

} // namespace

TBT_I2C_Master::TBT_I2C_Master()
    : CaptionedComponent(kit::Texts{"I²C Master", "I²C Master", "I²C Master"},
                         kit::Texts{"I²C Master", "I²C Master", "I²C Master"})
{
    // The order of the names must match InputPin and OutputPin, whose values are the pin indices
    // used in all reads and writes below.
    SetPins({QStringLiteral("SDA"), QStringLiteral("SCL"), QStringLiteral("ADR"), QStringLiteral("$WR"),
             QStringLiteral("CLK"), QStringLiteral("|NOW")},
            {QStringLiteral("ERR"), QStringLiteral("BSY"), QStringLiteral("$RD"), QStringLiteral("/SCL"),
             QStringLiteral("/SDA")});
    SetTypePrefix(QStringLiteral("I2CM"));
    HasDialog = true;
    HelpContext = kHelpContext;
}

// A code outside the table, such as CommandCount itself, gives an empty string instead of an
// access past the end.
QString TBT_I2C_Master::ProgramLine(int code)
{
    return code >= 0 && code < CommandCount ? QString::fromLatin1(kCommands[std::size_t(code)].Line) : QString();
}

QString TBT_I2C_Master::CommandCaption(int code)
{
    return code >= 0 && code < CommandCount ? QString::fromLatin1(kCommands[std::size_t(code)].Button) : QString();
}

void TBT_I2C_Master::Paint(QPainter& painter)
{
    TGrundBT::Paint(painter);
    DrawCaption(painter, Caption(), InkColor(clBlack));
}

bool TBT_I2C_Master::AnyBusy()
{
    return g_busy;
}

void TBT_I2C_Master::SimStart()
{
    m_previousClock = false;
    m_previousNow = false;
    // These two steps release the bus before any program. They do not set g_busy, so a trigger
    // that comes while they are pending is accepted and its steps are queued behind them.
    m_queue.assign({ReleaseScl, ReleaseSda});
    m_head = 0;
    SetOutputBool(OutERR, false);
    SetOutputBool(OutBSY, false);
    // The text of an earlier run goes with it.
    SetOutputString(OutRD, QString());
    m_ackTimer = 0;
    // Clears the flag for all masters, so a run stopped in the middle of a program does not block
    // the triggers of the next run.
    g_busy = m_ownsBusy = false;
    m_loopCounter = 0;
    m_received.clear();
    m_receivedShown = true;
    m_data.clear();
    m_position = 1;
    m_receiveByte = 0;
    CaptionedComponent::SimStart();
}

// The trigger is looked at before the clock, so a program can start without a clock edge, and with
// the internal clock its first pending step is performed in the same call.
void TBT_I2C_Master::Calculate()
{
    const bool now = GetInputBool(InNOW);
    if (now != m_previousNow) {
        m_previousNow = now;
        // The edge is already noted in m_previousNow, so a trigger ignored here is lost and not
        // made up for when the bus becomes free.
        if (!now && !g_busy)
            startProgram();
    }
    const bool clock = GetInputBool(InCLK);
    if (!InternalClock && clock == m_previousClock)
        return;
    m_previousClock = clock;
    process();
}

// Sends the highest bit first with three steps per bit, 24 in all: set SDA, release SCL, pull SCL.
// SCL has to be low on entry, because a change of SDA while SCL is high means START or STOP on the
// bus. For 0xA0 the SDA steps are release, pull, release, then five pulls.
void TBT_I2C_Master::sendByte(std::uint8_t b)
{
    for (int bit = 7; bit >= 0; --bit) {
        m_queue.push_back((b >> bit) & 1 ? ReleaseSda : PullSda);
        m_queue.push_back(ReleaseScl);
        m_queue.push_back(PullScl);
    }
}

void TBT_I2C_Master::expand(int code, int addressByte)
{
    switch (code) {
    case Start: m_queue.insert(m_queue.end(), {PullSda, PullScl}); break;
    // Bit 0 of the address byte tells reading from writing: slave address 80 comes in as 160, so
    // 161 is sent for reading and 160 for writing.
    case SendReadAddress: sendByte(std::uint8_t(addressByte + 1)); break;
    case SendWriteAddress: sendByte(std::uint8_t(addressByte)); break;
    case SendDataByte:
        // m_position counts from 1 and stops at the last byte, which is then repeated: with "AB",
        // three commands send A, B, B. Empty data sends nothing.
        if (!m_data.isEmpty()) {
            sendByte(std::uint8_t(m_data.at(m_position - 1)));
            if (m_position < m_data.size())
                ++m_position;
        }
        break;
    case ReceiveDataByte:
        // SDA is released first so that the slave can drive it. Each bit is sampled between the
        // release and the pull of SCL, bit 7 first and bit 0 last.
        m_queue.push_back(ReleaseSda);
        for (int bit = 7; bit >= 0; --bit)
            m_queue.insert(m_queue.end(), {ReleaseScl, std::uint8_t(SampleBit0 + bit), PullScl});
        break;
    case Stop: m_queue.insert(m_queue.end(), {ReleaseScl, ReleaseSda}); break;
    case Acknowledge: m_queue.insert(m_queue.end(), {PullSda, ReleaseScl, PullScl}); break;
    case WaitAcknowledge: m_queue.insert(m_queue.end(), {ReleaseSda, ReleaseScl, WaitAck, PullScl}); break;
    case NoAcknowledge: m_queue.insert(m_queue.end(), {ReleaseSda, ReleaseScl, PullScl}); break;
    default: break;
    }
}

void TBT_I2C_Master::startProgram()
{
    if (Program.empty())
        return;
    // Doubling leaves bit 0 free for the read/write mark; the largest value, 254 + 1, still fits
    // into a byte.
    const int addressByte = kit::RoundToRange(GetInputValue(InADR), 0, 127, 0) * 2;
    m_received.clear();
    m_receivedShown = false;
    // Address and data are taken once at the trigger, so later changes at these inputs do not
    // affect the running program.
    m_data = toCp1252(GetInputString(InWR));
    m_position = 1;

    // Performed micro-steps are dropped here, so the queue holds only what
    // this program appends.
    m_queue.erase(m_queue.begin(), m_queue.begin() + std::ptrdiff_t(m_head));
    m_head = 0;
    const std::size_t before = m_queue.size();
    const auto loopStart = std::find(Program.begin(), Program.end(), int(LoopStart));
    for (std::size_t i = 0; i < Program.size(); ++i) {
        const int code = Program[i];
        if (code == LoopStart) {
            m_loopCounter = LoopCount;
        } else if (code == LoopEnd) {
            if (m_loopCounter > 0)
                --m_loopCounter;
            // With LoopCount 3 the counter goes 3, 2, 1, 0 and the body is expanded three times.
            // The ++i of the for statement steps past LOOP START, which would otherwise set the
            // counter anew without end.
            if (m_loopCounter > 0 && loopStart != Program.end())
                i = std::size_t(loopStart - Program.begin());  // on after the LOOP START
        } else {
            expand(code, addressByte);
        }
        // Checked after each command, so memory stays bounded during the expansion. On overflow
        // only the steps pending before the trigger remain, and the flag stays clear for other
        // masters.
        if (m_queue.size() - before > kMaxQueue) {
            m_queue.resize(before);
            m_queue.shrink_to_fit();
            SetOutputBool(OutERR, true);
            return;
        }
    }
    // A program without any micro-step must not set the flag, since it is popHead that clears it
    // after the last step.
    if (m_queue.size() > before)
        g_busy = m_ownsBusy = true;
}

// Advances an index instead of erasing the front, which would move the whole rest of a possibly
// huge queue at every step.
void TBT_I2C_Master::popHead()
{
    if (++m_head < m_queue.size())
        return;
    m_queue.clear();
    m_head = 0;
    // Only the master whose program set the flag clears it: the start
    // steps of another one ending meanwhile leave it set.
    if (m_ownsBusy)
        g_busy = m_ownsBusy = false;
}

void TBT_I2C_Master::process()
{
    // The received text appears and BSY falls one clock after the last micro-step, when the queue
    // is found empty.
    if (m_head >= m_queue.size()) {
        if (!m_receivedShown) {
            SetOutputString(OutRD, fromCp1252(m_received));
            m_receivedShown = true;
        }
        SetOutputBool(OutBSY, false);
        // With an empty queue this master's own flag is already cleared, so a set flag means that
        // another master is running. Both lines are released so that this one does not hold them
        // low.
        if (g_busy) {
            SetOutputBool(OutSCL, false);
            SetOutputBool(OutSDA, false);
        }
        return;
    }
    SetOutputBool(OutBSY, true);
    const std::uint8_t step = m_queue[m_head];
    switch (step) {
    case PullScl: SetOutputBool(OutSCL, true); break;
    case ReleaseScl: SetOutputBool(OutSCL, false); break;
    case PullSda: SetOutputBool(OutSDA, true); break;
    case ReleaseSda: SetOutputBool(OutSDA, false); break;
    case WaitAck: {
        if (!GetInputBool(InSDA)) {
            m_ackTimer = 0;
            SetOutputBool(OutERR, false);
            popHead();
            return;
        }
        const std::uint32_t now = Clock::instance().tickCount();
        // The step stays at the head until SDA is low or the time is over. A timer of 0 means that
        // no start is noted yet; noted at 5000, the wait goes on at 6000 and ends at 6001. After a
        // timeout the rest of the program still runs.
        if (m_ackTimer == 0) {
            m_ackTimer = now;
        } else if (now - m_ackTimer > kAckTimeoutMs) {
            SetOutputBool(OutERR, true);
            popHead();
        }
        return;
    }
    default: {
        // Code 11 gives bit 7 and mask 0x80. Each of the eight samples sets or clears its own bit,
        // so m_receiveByte needs no reset between bytes, and bit 0, sampled last, completes the
        // byte.
        const int bit = step - SampleBit0;
        const std::uint8_t mask = std::uint8_t(1u << bit);
        if (GetInputBool(InSDA))
            m_receiveByte |= mask;
        else
            m_receiveByte &= std::uint8_t(~mask);
        if (bit == 0)
            m_received.append(char(m_receiveByte));
        break;
    }
    }
    popHead();
}

// The dialog works on a copy in the request; the fields change only on OK, with the loop count
// held to the same range as when loading.
int TBT_I2C_Master::EditProperties()
{
    DigitalFormsPresenter* presenter = DigitalFormsPresenter::Installed();
    if (!presenter)
        return mrCancel;
    I2CProgramRequest request;
    request.HelpContext = HelpContext;
    request.Program = Program;
    request.InternalClock = InternalClock;
    request.Loops = LoopCount;
    if (presenter->EditI2CProgram(request) != mrOk)
        return mrCancel;
    Program = request.Program;
    InternalClock = request.InternalClock;
    LoopCount = kit::ClampCount(request.Loops, 1, kMaxLoops);
    return mrOk;
}

// The order of the values must match ReadFromStream, which needs the count before the codes.
void TBT_I2C_Master::WriteToStream(StreamWriter& writer)
{
    CaptionedComponent::WriteToStream(writer);
    writer.writeBoolean(InternalClock);
    writer.writeInteger(LoopCount);
    writer.writeInteger(std::int32_t(Program.size()));
    for (const int code : Program)
        writer.writeInteger(code);
}

// Reads into locals first, so a read that breaks off leaves these three fields as they were.
void TBT_I2C_Master::ReadFromStream(StreamReader& reader, int fileVersion)
{
    CaptionedComponent::ReadFromStream(reader, fileVersion);
    const bool internalClock = reader.readBoolean();
    const int loops = kit::ClampCount(reader.readInteger(), 1, kMaxLoops);
    const std::int32_t n = reader.readInteger();
    if (n < 0)
        reader.fail(StreamError::Kind::BadLength, Lang3("%1 Befehle", "%1 commands", "%1 commandes").arg(n));
    // Read one by one: a damaged count runs into the end of the data.
    std::vector<int> program;
    for (std::int32_t i = 0; i < n; ++i) {
        const std::int32_t code = reader.readInteger();
        // One mark of each kind at most, because startProgram looks for a single LOOP START and
        // keeps a single counter.
        const bool repeatedLoopMark =
            (code == LoopStart || code == LoopEnd) && std::find(program.begin(), program.end(), code) != program.end();
        if (code < 0 || code >= CommandCount || repeatedLoopMark)
            reader.fail(StreamError::Kind::BadValue, Lang3("Befehl %1", "command %1", "commande %1").arg(code));
        program.push_back(code);
    }
    InternalClock = internalClock;
    LoopCount = loops;
    Program = std::move(program);
}
