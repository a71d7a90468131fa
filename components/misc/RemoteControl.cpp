/*
 * Turns changes of one input into 8-byte messages on a local socket. Calculate() compares the
 * input with the last value, checks its range, rounds it and passes it to send(), which connects
 * when needed and writes the command code and the value. The connection stays open between
 * messages and is dropped when the simulation stops. The command code is an index into
 * CommandTexts(), so the order of those texts is part of the protocol and of the stored circuit
 * files.
 */
#include "components/misc/RemoteControl.h"

#include "components/misc/LocalPeer.h"
#include "core/ForeignFloat.h"
#include "core/Stream.h"
#include "core/Translation.h"

#include <QPainter>
#include <QtEndian>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

// The static inside the function is built on first use, so the name can be set or read at any time
// during start-up. Callers get a reference and write through it.
QString& socketOverride()
{
    static QString name;
    return name;
}

// Put into m_lastValue at the start of a run, so that the first input other than this number
// counts as a change and is sent.
constexpr Extended kNoValue = -30000;
// An exclusive bound tested before rounding: 65534.7 passes and is sent as 65535, while 65535
// itself is not sent.
constexpr Extended kLimit = 65535;

} // namespace

TBtSendMessage::TBtSendMessage()
{
    SetPins({QStringLiteral("E")}, {});
    SetTypePrefix(QStringLiteral("RCM"));
    HelpContext = 18565;
    HasDialog = true;
}

QString TBtSendMessage::GetTypeName() const
{
    return QStringLiteral("Velmora 2.0\rmessage");
}

QString TBtSendMessage::GetHint() const
{
    return KitComponent::GetHint() + QStringLiteral("\rMSG = ") + QString::number(m_command);
}

void TBtSendMessage::Paint(QPainter& painter)
{
    KitComponent::Paint(painter);
    // A loudspeaker: the magnet and the cone, with two sound waves.
    const int x = CentreX(), y = CentreY();
    DrawGlyphLines(painter, {{x - 20, y - 8}, {x - 10, y - 8}, {x - 10, y + 8}, {x - 20, y + 8}, {x - 20, y - 8}},
                   clBlack);
    DrawGlyphLines(painter, {{x - 10, y - 8}, {x + 2, y - 20}, {x + 2, y + 20}, {x - 10, y + 8}}, clBlack);
    DrawGlyphLines(painter, {{x + 10, y - 10}, {x + 14, y}, {x + 10, y + 10}}, clBlack);
    DrawGlyphLines(painter, {{x + 18, y - 16}, {x + 24, y}, {x + 18, y + 16}}, clBlack);
}

void TBtSendMessage::SetCommand(int code)
{
    // Holds the code to 0..53 whether it comes from the dialog or from a file, so it can index
    // CommandTexts().
    m_command = kit::ClampCount(code, 0, kCommands - 1);
}

// The position of a text is its command code. The first loop gives 9 texts for each stem (codes
// 0..17), the second 7 for each side (18..31). Inserting or moving a text shifts the codes of all
// that follow.
QStringList TBtSendMessage::CommandTexts()
{
    const QString l = Translate(QStringLiteral("Links"));
    const QString r = Translate(QStringLiteral("Rechts"));
    const QString freq = QStringLiteral("Freq. "), vol = QStringLiteral("Vol. ");
    QStringList t;
    for (const QString& stem : {freq, vol}) {
        for (const QString& side : {l, r})
            t << stem + side + QStringLiteral(" +") << stem + side + QStringLiteral(" -");
        const QStringList fine = stem == freq ? QStringList{QStringLiteral(" +1Hz"), QStringLiteral(" -1Hz")}
                                              : QStringList{QStringLiteral(" +0,1%"), QStringLiteral(" -0,1%")};
        for (const QString& side : {l, r})
            for (const QString& step : fine)
                t << stem + side + step;
        t << stem + l + QLatin1Char('=') + r;
    }
    for (const QString& side : {l, r}) {
        for (const char* level : {"  0dB", " -3dB", " -6dB", " -10dB", " -20dB", " -30dB"})
            t << side + QLatin1String(level);
        t << QStringLiteral("Mute ") + side;
    }
    t << QStringLiteral("dB ") + l + QLatin1Char('=') + r;
    // These start at code 33, so "Power On/Off" is the entry kDefaultCommand selects.
    for (const char* single : {"Power On/Off", "Mod. Start", "Mod. Stop", "Mod. Loop", "Mod. FM", "Mod. AM", "Mod. Noise"})
        t << QLatin1String(single);
    t << freq + l << freq + r << vol + l << vol + r << QStringLiteral("Phase ") + l + QLatin1Char('/') + r;
    for (const char* single : {"LFO Mode", "LFO Duration", "Mod. Freq. Max.", "Mod. Freq. Min.", "Mod. AM %"})
        t << QLatin1String(single);
    t << QStringLiteral("Freq. Mode ") + l << QStringLiteral("Freq. Mode ") + r;
    t << QStringLiteral("Wave ") + l << QStringLiteral("Wave ") + r;
    return t;
}

QString TBtSendMessage::RemoteSocketName()
{
    // The override wins over the name made from the user. On Unix, user id 1000 gives
    // "velmora-1000", so each user has a separate socket name.
    if (!socketOverride().isEmpty())
        return socketOverride();
#ifdef Q_OS_UNIX
    return QStringLiteral("velmora-%1").arg(::getuid());
#else
    return QStringLiteral("velmora-%1").arg(qEnvironmentVariable("USERNAME"));
#endif
}

void TBtSendMessage::SetRemoteSocketName(const QString& name)
{
    socketOverride() = name;
}

void TBtSendMessage::SimStart()
{
    KitComponent::SimStart();
    m_lastValue = kNoValue;
}

void TBtSendMessage::SimStop()
{
    KitComponent::SimStop();
    // abort() closes at once and discards unsent bytes; the next run connects afresh in send().
    m_socket.abort();
}

void TBtSendMessage::Calculate()
{
    const Extended v = GetInputValue(0);
    if (v == m_lastValue)
        return;
    // NaN fails both comparisons, so it never reaches llrint(), whose result would be unspecified
    // for it.
    if (v > -kLimit && v < kLimit) {
        const auto value = std::int32_t(std::llrint(v));
        // The socket library's floating-point flags are not the circuit's.
        foreignFloat([&] { send(value); });
    }
    // Set even if the value was out of range or send() found no listener, so a lost message is not
    // repeated until the input changes.
    m_lastValue = v;
}

void TBtSendMessage::send(std::int32_t value)
{
    // A local socket connects at once or fails at once: without a listener
    // the message goes nowhere, and a listener of another user gets none.
    if (m_socket.state() != QLocalSocket::ConnectedState) {
        // connectToServer() needs an unconnected socket; abort() brings one that is still closing
        // or connecting back to that state.
        m_socket.abort();
        m_socket.connectToServer(RemoteSocketName());
        if (m_socket.state() != QLocalSocket::ConnectedState)
            return;
        // Checked once for each new connection, before the first byte is written. Later messages
        // on the same connection skip it.
        if (!misc::PeerIsThisUser(m_socket)) {
            m_socket.abort();
            return;
        }
    }
    // Command 33 with value 5 goes out as 21 00 00 00 05 00 00 00 in hexadecimal.
    char bytes[8];
    qToLittleEndian<std::int32_t>(m_command, bytes);
    qToLittleEndian<std::int32_t>(value, bytes + 4);
    m_socket.write(bytes, sizeof bytes);
    // Pushes the bytes out now instead of leaving them until the event loop runs again.
    m_socket.flush();
}

void TBtSendMessage::WriteToStream(StreamWriter& writer)
{
    KitComponent::WriteToStream(writer);
    writer.writeRawInt16(std::int16_t(std::uint16_t(m_command)));
}

void TBtSendMessage::ReadFromStream(StreamReader& reader, int fileVersion)
{
    KitComponent::ReadFromStream(reader, fileVersion);
    // The cast to unsigned comes before the clamp: a stored -1 reads as 65535 and so ends at the
    // highest code, 53, not at 0.
    SetCommand(std::uint16_t(reader.readRawInt16()));
}
