/*
 * Moves single bytes between a file and eight data pins, driven by a clock input. The reader
 * fetches a byte on the falling edge and the writer appends one on the rising edge; each samples
 * its reset input on the opposite edge. A reset that goes low takes the reader back to position 0
 * or empties the writer's file, and while it is low no byte is moved. Between steps the reader
 * keeps just a position, not an open file.
 */
#include "components/misc/BT_FileBytes.h"

#include "core/ComponentServices.h"
#include "core/FileNames.h"
#include "core/Globals.h"
#include "core/Helpers.h"
#include "core/PostedMessage.h"
#include "core/Stream.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr int kReadClock = 0;
constexpr int kReadReset = 1;
constexpr int kEof = 0;
// Output of data bit b: "D7" is output 1, "D0" output 8.
constexpr int dataOutput(int bit) { return 8 - bit; }

// Inputs 0 to 7 are the data bits, so an input's number is also its bit number.
constexpr int kWriteClock = 8;
constexpr int kWriteReset = 9;

} // namespace

void misc::ReportUnwritableFile(const QString& path, const QString& reason)
{
    showMessageLater(Lang3("Die Datei kann nicht geschrieben werden:\n%1\n%2.", "The file cannot be written:\n%1\n%2.",
                           "Le fichier ne peut pas être écrit :\n%1\n%2.")
                         .arg(QDir::toNativeSeparators(path), reason),
                     Msg::Icon::Error);
}

// ---- shared

FileBytesComponent::FileBytesComponent(const misc::Texts& typeName, const char* label, int helpContext)
    : MiscComponent(typeName, label)
{
    HelpContext = helpContext;
}

void FileBytesComponent::Paint(QPainter& painter)
{
    TGrundBT::Paint(painter);
    DrawGlyphText(painter, QString::fromLatin1(BodyLabel()), 40, CentreX() - 20, CentreY() - 34, clBlack);
}

QString FileBytesComponent::GetHint() const
{
    QString hint = MiscComponent::GetHint();
    if (!FileName.isEmpty())
        hint += QLatin1Char('\r') + storedFilePart(FileName);
    return hint;
}

void FileBytesComponent::WriteToStream(StreamWriter& writer)
{
    MiscComponent::WriteToStream(writer);
    writer.writeString(FileName);
}

void FileBytesComponent::ReadFromStream(StreamReader& reader, int fileVersion)
{
    MiscComponent::ReadFromStream(reader, fileVersion);
    FileName = reader.readString();
}

// ---- reader

TBTFileRead::TBTFileRead()
    : FileBytesComponent(misc::Texts{"Datei\rBytes lesen", "File\rRead bytes", "Fichier\rLecture octets"}, "RD",
                         18585)
{
    SetPins({QStringLiteral("|CLK"), QStringLiteral("/RST")},
            {QStringLiteral("/EOF"), QStringLiteral("D7"), QStringLiteral("D6"), QStringLiteral("D5"),
             QStringLiteral("D4"), QStringLiteral("D3"), QStringLiteral("D2"), QStringLiteral("D1"),
             QStringLiteral("D0")});
    SetTypePrefix(QStringLiteral("FileRead"));
    HasDialog = true;
    FileName = ExeFolder + QStringLiteral("Data/Bytes.txt");
}

QStringList TBTFileRead::DataFiles() const
{
    if (FileName.trimmed().isEmpty())
        return {};
    return {FileName};
}

// Byte 65 has bits 0 and 6 set, so outputs 8 ("D0") and 2 ("D6") go high.
void TBTFileRead::setData(int byte)
{
    for (int bit = 0; bit < 8; ++bit)
        SetOutputBool(dataOutput(bit), (byte >> bit) & 1);
}

void TBTFileRead::SimStart()
{
    MiscComponent::SimStart();
    setData(0);
    m_lastClock = false;
    // Reset counts as high before the run, so an input that is low at the first rising edge is
    // seen as falling.
    m_lastReset = m_reset = true;
    m_position = 0;
}

void TBTFileRead::Calculate()
{
    const bool clock = GetInputBool(kReadClock);
    // Work is done on clock edges only; steps between them leave the outputs as they are.
    if (clock == m_lastClock)
        return;
    m_lastClock = clock;
    if (clock) {
        m_reset = GetInputBool(kReadReset);
        // Acts on the change only: held low, reset does not clear again, but the falling edge
        // below then reads nothing.
        if (m_reset != m_lastReset && !m_reset) {
            setData(0);
            m_position = 0;
        }
        m_lastReset = m_reset;
        return;
    }
    // The resolved name is stored back, so the hint and the stream carry it from now on.
    FileName = ResolveDataFile(FileName);
    QFile file(FileName);
    const bool open = file.open(QIODevice::ReadOnly) && file.seek(m_position);
    // Set before the byte is taken, so it tells whether this edge has a byte. With a 3-byte file
    // it is high on edges one to three and low on the fourth, which gives data 0.
    SetOutputBool(kEof, open && m_position < file.size());
    if (!m_reset)
        return;
    char byte = 0;
    // At the end of the file the position stays, so bytes added to the file later are still read.
    if (open && file.getChar(&byte))
        ++m_position;
    setData(static_cast<unsigned char>(byte));
}

// ---- writer

TBTFileWrite::TBTFileWrite()
    : FileBytesComponent(misc::Texts{"Datei\rBytes schreiben", "File\rWrite bytes", "Ecriture octets\rdans fichier"},
                         "WR", 18590)
{
    QStringList inputs = misc::NumberedNames(QStringLiteral("D"), 0, 8);
    inputs << QStringLiteral("|CLK") << QStringLiteral("/RST");
    SetPins(inputs, {});
    SetTypePrefix(QStringLiteral("FileWrite"));
    HasDialog = true;
    FileName = QStringLiteral("DATA\\BYTES.TXT");
}

void TBTFileWrite::SimStart()
{
    MiscComponent::SimStart();
    // A run resumed after a change of settings writes on after the bytes
    // written, with the inputs' last levels.
    if (SimResuming())
        return;
    // The level an open clock input reads: an unwired clock never writes.
    m_lastClock = true;
    m_lastReset = m_reset = true;
    m_reported = false;
}

void TBTFileWrite::Calculate()
{
    const bool clock = GetInputBool(kWriteClock);
    if (clock == m_lastClock)
        return;
    m_lastClock = clock;
    // After a fresh start m_lastClock is true, so the first edge seen is a falling one and reset
    // is sampled before any byte is written.
    if (!clock) {
        m_reset = GetInputBool(kWriteReset);
        if (m_reset != m_lastReset && !m_reset)
            empty();
        m_lastReset = m_reset;
        return;
    }
    if (!m_reset)
        return;
    unsigned char byte = 0;
    // "D0" and "D6" high give 1 + 64 = 65.
    for (int bit = 0; bit < 8; ++bit)
        if (GetInputBool(bit))
            byte |= static_cast<unsigned char>(1u << bit);
    append(byte);
}

// Gives the path to write to, or an empty one without a file name. FileName is replaced only when
// its folder does not exist.
QString TBTFileWrite::target()
{
    if (FileName.isEmpty())
        return {};
    QString path = FileName;
    // "DATA\BYTES.TXT" is looked up as "DATA/BYTES.TXT", because a backslash separates folders
    // only on Windows.
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!QFileInfo(path).dir().exists()) {
        FileName = ResolveDataFile(FileName);
        path = FileName;
        const QString data = ExeFolder + QStringLiteral("Data");
        // Of the missing folders only the program's own "Data" is created; a mistyped path does
        // not make new folders.
        if (QFileInfo(path).absolutePath() == QFileInfo(data).absoluteFilePath())
            QDir().mkpath(data);
    }
    return path;
}

void TBTFileWrite::append(unsigned char byte)
{
    const QString path = target();
    // Without a file name the byte is dropped and nothing is reported.
    if (path.isEmpty())
        return;
    QString reason;
    if (!FileSystem().AppendToFile(path, QByteArray(1, static_cast<char>(byte)), &reason))
        report(path, reason);
}

void TBTFileWrite::empty()
{
    const QString path = target();
    if (path.isEmpty())
        return;
    QString reason;
    if (!FileSystem().WriteFile(path, {}, &reason))
        report(path, reason);
}

void TBTFileWrite::report(const QString& path, const QString& reason)
{
    // A clocked circuit would otherwise put up a message for every byte that fails. SimStart()
    // clears the flag, except when a run resumes.
    if (m_reported)
        return;
    m_reported = true;
    misc::ReportUnwritableFile(path, reason);
}
