/*
 * Records the channel inputs as lines of text in a file. SimStart creates the file unless a
 * resumed run can carry on with its old one; from then on Calculate watches the two control
 * inputs, appending the text built by Line() on one edge and calling createFile() again on the
 * other. m_path is set only in createFile(), and every append goes to it, while m_lastAdd and
 * m_lastReset carry the input levels from one step to the next. A failed write is reported through
 * m_reported and does not stop the run.
 */
#include "components/misc/BT_Recorder.h"

#include "components/misc/BT_FileBytes.h"

#include "core/Clock.h"
#include "core/DateTime.h"
#include "core/ComponentServices.h"
#include "core/Cp1252.h"
#include "core/Globals.h"
#include "core/Helpers.h"
#include "core/PostedMessage.h"
#include "core/RecordingPlace.h"
#include "core/Stream.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The channel inputs come first and the two control inputs last, so Calculate finds "|Add" at
// index m_channels and "/RST" right after it. Three channels give E1, E2, E3, "|Add", "/RST", with
// the control inputs at 3 and 4.
QStringList recorderInputs(int channels)
{
    QStringList names = misc::NumberedNames(QStringLiteral("E"), 1, channels);
    names << QStringLiteral("|Add") << QStringLiteral("/RST");
    return names;
}

TFormat defaultFormat()
{
    TFormat f;
    f.Flags = TFormatOptions::Fixed;
    f.Digits = 4;
    f.Decimals = 2;
    return f;
}

} // namespace

TBTMesswertRecorder::TBTMesswertRecorder()
    : MiscComponent(misc::Texts{"Messwert-\rRekorder", "Data recorder", "Enregistreur\rde données"}, "REC")
{
    SetInputRange(3, 3);
    SetPins(recorderInputs(1), {});
    SetTypePrefix(QStringLiteral("REC"));
    HasDialog = true;
    HelpContext = 18560;
    Prefix = Lang3("Datei", "File", "Fichier");
    // All kMaxChannels entries get the default, not just the one channel in use, so a channel
    // added later already has a usable format.
    Formats.fill(defaultFormat());
}

void TBTMesswertRecorder::SetChannels(int n)
{
    m_channels = misc::ClampCount(n, 1, kMaxChannels);
    SetLayout(recorderInputs(m_channels), {}, true);
}

void TBTMesswertRecorder::Paint(QPainter& painter)
{
    TGrundBT::Paint(painter);
    const QString label = Language == 0 ? QStringLiteral("MWR") : QStringLiteral("REC");
    DrawGlyphText(painter, label, 36, CentreX() - 38, CentreY() - 32, clBlack);
}

QString TBTMesswertRecorder::GetHint() const
{
    QString hint = MiscComponent::GetHint();
    if (!Prefix.isEmpty())
        hint += QStringLiteral("\r\"") + Prefix + QLatin1Char('"');
    return hint;
}

void TBTMesswertRecorder::SimStart()
{
    MiscComponent::SimStart();
    // A run resumed after a change of settings records on into the file it
    // filled, as long as the settings name that file; the inputs' last
    // levels go on too, so no edge is seen twice.
    if (SimResuming() && !m_path.isEmpty() && m_pathPrefix == Prefix && m_pathOverwrite == Overwrite)
        return;
    // A resumed run that needs another file keeps the last levels and the reported flag; only a
    // fresh run resets them.
    if (!SimResuming()) {
        m_lastAdd = false;
        m_lastReset = false;
        m_reported = false;
    }
    createFile();
}

void TBTMesswertRecorder::createFile()
{
    // Kept as typed, before invalid characters are replaced, because SimStart compares them with
    // the raw settings to decide whether m_path still fits.
    m_pathPrefix = Prefix;
    m_pathOverwrite = Overwrite;
    const QString stem = ReplaceInvalidChars(Prefix);
    if (Overwrite) {
        m_path = DataWritePlace(stem + QStringLiteral(".TXT"));
    } else {
        // A number is free when it names a file neither beside the program
        // nor in the user's copy of its Data folder.
        for (int k = 1;; ++k) {
            // With the prefix "Log" and Log1.TXT and Log2.TXT present, k stops at 3 and m_path
            // names Log3.TXT.
            const QString name = stem + QString::number(k) + QStringLiteral(".TXT");
            m_path = DataWritePlace(name);
            if (!QFileInfo::exists(m_path) && !QFileInfo::exists(ExeFolder + QStringLiteral("Data/") + name))
                break;
        }
    }
    // Writing empty content creates the file, or empties the old one when Overwrite is on. It also
    // claims the number, so the next search without Overwrite passes over it.
    QString reason;
    if (!FileSystem().WriteFile(m_path, {}, &reason))
        report(reason);
    else
        TellRecordingPlace(m_path);
}

// Joins one field per channel, then the optional time and date. Two channels with both options on
// give four fields, in the order E1; E2; time; date.
QString TBTMesswertRecorder::Line() const
{
    QStringList fields;
    for (int i = 0; i < m_channels; ++i) {
        const TFormat& f = Formats[size_t(i)];
        fields << (FormatKind(f.Flags) == TFormatOptions::Unformatted ? GetInputString(i)
                                                                        : f.FormatValue(GetInputValue(i)));
    }
    // The clock is read once, so that the time and the date in a line belong to the same moment,
    // even around midnight.
    const QDateTime now = Clock::instance().now();
    if (RecordTime)
        fields << DesktopTimeText(now.time());
    if (RecordDate)
        fields << DesktopDateText(now.date());
    return fields.join(QLatin1Char(';'));
}

void TBTMesswertRecorder::Calculate()
{
    const bool add = GetInputBool(m_channels);
    const bool reset = GetInputBool(m_channels + 1);
    if (reset) {
        QString reason;
        // The edge test comes first, so Line() is built and the file touched only when "|Add" has
        // just gone from high to low.
        if (m_lastAdd && !add &&
            !FileSystem().AppendToFile(m_path, toCp1252(Line() + QStringLiteral("\r\n")), &reason))
            reportLostLine(reason);
    } else if (reset != m_lastReset) {
        // Reached only in the step where "/RST" goes low. While it stays low, both levels are
        // equal and no further file is created.
        createFile();
    }
    // Updated in every step, also during a reset, so a fall of "|Add" while "/RST" is low is used
    // up and not recorded afterwards.
    m_lastAdd = add;
    m_lastReset = reset;
}

void TBTMesswertRecorder::report(const QString& reason)
{
    // The flag is shared with reportLostLine(), so whichever failure comes first silences the
    // other for the rest of the run.
    if (m_reported)
        return;
    m_reported = true;
    misc::ReportUnwritableFile(m_path, DataWriteFailure(m_path, reason));
}

void TBTMesswertRecorder::reportLostLine(const QString& reason)
{
    if (m_reported)
        return;
    m_reported = true;
    // A line is written whole or not at all: the file ends with the last
    // whole line, and the next line that can be written follows it.
    showMessageLater(Lang3("%1: eine Zeile kann nicht in die Datei geschrieben werden und geht verloren:\n%2\n%3\n"
                           "Die Aufzeichnung geht weiter, sobald die Datei wieder geschrieben werden kann.",
                           "%1: a line cannot be written into the file and is lost:\n%2\n%3\n"
                           "Recording goes on as soon as the file can be written again.",
                           "%1 : une ligne ne peut pas être écrite dans le fichier et est perdue :\n%2\n%3\n"
                           "L'enregistrement reprend dès que le fichier peut de nouveau être écrit.")
                         .arg(GetName(), QDir::toNativeSeparators(m_path), DataWriteFailure(m_path, reason)),
                     Msg::Icon::Error);
}

void TBTMesswertRecorder::WriteToStream(StreamWriter& writer)
{
    MiscComponent::WriteToStream(writer);
    // The channel count goes ahead of the formats because the reader needs it to know how many
    // follow.
    writer.writeInteger(m_channels);
    writer.writeString(Prefix);
    writer.writeBoolean(RecordDate);
    writer.writeBoolean(RecordTime);
    writer.writeBoolean(Overwrite);
    for (int i = 0; i < m_channels; ++i)
        Formats[size_t(i)].WriteToStream(writer);
}

void TBTMesswertRecorder::ReadFromStream(StreamReader& reader, int fileVersion)
{
    MiscComponent::ReadFromStream(reader, fileVersion);
    const int channels = reader.readInteger();
    // The count limits the loop that indexes Formats below, so it is checked before any format is
    // read.
    if (channels < 1 || channels > kMaxChannels)
        reader.fail(StreamError::Kind::BadValue, Lang3("Kanäle %1", "channels %1", "canaux %1").arg(channels));
    Prefix = reader.readString();
    RecordDate = reader.readBoolean();
    RecordTime = reader.readBoolean();
    Overwrite = reader.readBoolean();
    // Older files hold no formats; the entries then stay as they were, which for a new component
    // is the constructor's default.
    if (fileVersion >= 40)
        for (int i = 0; i < channels; ++i)
            Formats[size_t(i)].ReadFromStream(reader);
    SetChannels(channels);
}
