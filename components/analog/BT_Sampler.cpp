/*
 * Samples the analog channels into a temporary file and plays them back, one record per due
 * sample. Calculate drives it: a change of RUN opens or closes the sample file, and in between the
 * performance counter decides when sample moves the next record through the buffer. The buffer,
 * its two positions and m_io serve both directions, so openSampleFile first closes whatever is
 * open. The .smp file takes part only at the edges: copied in before a playback opens the sample
 * file, copied out after a recording has closed it.
 */
#include "components/analog/BT_Sampler.h"

#include "core/Clock.h"
#include "core/FileAppend.h"
#include "core/ComponentServices.h"
#include "core/FileNames.h"
#include "core/Globals.h"
#include "core/Helpers.h"
#include "core/PostedMessage.h"
#include "core/ReadContext.h"
#include "core/RecordingPlace.h"
#include "core/Stream.h"
#include "core/SystemErrors.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <QtEndian>

#include <cerrno>
#include <cstring>

namespace {

// Channel c is read from input kFirstChannel + c - 1, so E1 is input 2; the order must match
// inputNames.
enum Inputs { kRun = 0, kPlayRecord = 1, kFirstChannel = 2 };

constexpr qint64 kCopyChunk = 64 * 1024;

QStringList inputNames(int channels)
{
    QStringList names{QStringLiteral("RUN"), QStringLiteral("P/R")};
    for (int c = 1; c <= channels; ++c)
        names << QStringLiteral("E%1").arg(c);
    return names;
}

// The channels stand in falling order to match ChannelOutput, which returns m_channels - channel:
// with 4 channels A4 is output 0, A1 output 3, PLY 4 and REC 5. A new order here needs the index
// functions changed as well.
QStringList outputNames(int channels)
{
    QStringList names;
    for (int c = channels; c >= 1; --c)
        names << QStringLiteral("A%1").arg(c);
    names << QStringLiteral("PLY") << QStringLiteral("REC");
    return names;
}

} // namespace

TBTSampler::TBTSampler() : m_fileName(ExeFolder + QStringLiteral("DATA\\SAMPLE.SMP"))
{
    SetPins(inputNames(m_channels), outputNames(m_channels));
    SetTypePrefix(QStringLiteral("SMP"));
    HasDialog = true;
    HelpContext = 18575;
}

// Defaulted here and not in the header, because the header only declares QFile and QTemporaryFile,
// and unique_ptr needs the complete types to delete them.
TBTSampler::~TBTSampler() = default;

void TBTSampler::applyLayout(bool keepFlags)
{
    SetLayout(inputNames(m_channels), outputNames(m_channels), keepFlags);
}

void TBTSampler::SetChannelCount(int n)
{
    m_channels = analog::ClampCount(n, 1, kMaxChannels);
    applyLayout(false);
}

QString TBTSampler::SampleFilePath() const
{
    return m_sampleFile ? m_sampleFile->fileName() : QString();
}

// ---- the run

void TBTSampler::SimStart()
{
    if (SimResuming()) {
        // A run resumed after a change of settings (the channel count is
        // fixed during a run): a recording goes on in its sample file, a
        // playback where it was; a new period takes effect from the next
        // sample.
        return;
    }
    // A recording still open is flushed but not copied to the .smp file. m_sampleFile itself
    // stays, so a playback in the new run can still play the earlier recording.
    closeSampleFile();
    for (int i = 0; i < OutputCount(); ++i)
        SetOutputValue(i, 0.0L);
    m_lastRun = false;
    m_active = false;
    m_recording = false;
    m_sampleNow = false;
    m_timeBase = 0;
    m_reported = false;
}

void TBTSampler::SimStop()
{
    if (SimResuming())
        return;
    endRecording();
    AnalogComponent::SimStop();
}

void TBTSampler::setModeOutputs(bool pr)
{
    SetOutputBool(PlayOutput(), m_active && !pr);
    SetOutputBool(RecordOutput(), m_active && pr);
}

void TBTSampler::passThrough()
{
    for (int c = 1; c <= m_channels; ++c)
        SetOutputValue(ChannelOutput(c), GetInputValue(kFirstChannel + c - 1));
}

void TBTSampler::Calculate()
{
    const bool run = GetInputBool(kRun);
    const bool pr = GetInputBool(kPlayRecord);
    if (run != m_lastRun) {
        m_lastRun = run;
        m_active = run;
        // Makes the sample below due at once, whatever m_timeBase still holds from an earlier
        // recording or playback.
        m_sampleNow = true;
        if (!run)
            endRecording();
        else if (pr)
            startRecording();
        else
            startPlayback();
        // Comes after the start calls, since startRecording clears m_active when the file cannot
        // be had; REC then stays low.
        setModeOutputs(pr);
    }
    if (!m_active || m_recording)
        passThrough();
    if (!m_active)
        return;
    const Clock& clock = Clock::instance();
    const std::int64_t now = clock.performanceCounter();
    // Both sides are multiplied out to avoid a rounding division: at 10,000,000 ticks per second
    // and 250 ms, a sample is due from 2,500,000 ticks on, as 2,500,000 * 1000 = 250 * 10,000,000.
    if (!m_sampleNow && (now - m_timeBase) * 1000 < std::int64_t(m_periodMs) * clock.performanceFrequency())
        return;
    m_sampleNow = false;
    // Counts from the actual time and not from the due time, so a late step delays the samples
    // after it and is not followed by a burst to catch up.
    m_timeBase = now;
    sample();
    // Repeated after sample, which clears m_active when a playback ends; PLY thus drops in that
    // same step, and the outputs follow the inputs from the next one.
    setModeOutputs(pr);
}

void TBTSampler::sample()
{
    if (m_recording) {
        // The buffer holds whole records, so that a flush writes whole
        // records or none.
        if (m_bufferUsed + recordSize() > kBufferSize)
            flushBuffer();
        // With 3 channels a record is 12 bytes: 5461 records fill 65532 of the 65536 bytes, and
        // the next one forces the flush above. The check is made once per record, so these writes
        // need none of their own.
        for (int c = 1; c <= m_channels; ++c)
            writeSingle(float(GetInputValue(kFirstChannel + c - 1)));
        return;
    }
    for (int c = 1; c <= m_channels; ++c) {
        float value = 0;
        if (!readSingle(value)) {
            // The end of the file: the next due sample starts again from
            // the first record, or the playback ends.
            if (m_loop && m_io) {
                // The read position and the buffer must be reset together, or old bytes would be
                // played before the first record. No value is put out in this step, so the outputs
                // keep the last ones for one more period.
                m_io->seek(0);
                m_bufferUsed = m_bufferPos = 0;
            } else
                m_active = false;
            return;
        }
        SetOutputValue(ChannelOutput(c), value);
    }
}

void TBTSampler::startRecording()
{
    // The order matters: openSampleFile uses m_sampleFile without a test, so it may run only once
    // ensureSampleFile has succeeded. Opening truncates the previous recording. If either call
    // fails, the sampler stays idle although RUN is high.
    m_recording = ensureSampleFile() && openSampleFile(true);
    m_active = m_recording;
}

void TBTSampler::startPlayback()
{
    m_recording = false;
    // The copy rewrites the sample file, so it has to be finished before the file is opened for
    // reading. Its result is not needed here: copyFromSmpFile reports a failure itself.
    if (m_toFile)
        copyFromSmpFile();
    // Without a sample file the playback finds it empty.
    if (m_sampleFile)
        openSampleFile(false);
}

void TBTSampler::endRecording()
{
    const bool wasRecording = m_recording;
    // Closing flushes the last buffer, which can still raise m_lostRecords, and puts the data
    // where copyToSmpFile reads it by name. Both the test and the copy below must therefore follow
    // it. After a playback this call is all that happens.
    closeSampleFile();
    m_recording = false;
    // A recording that lost records does not take the place of the .smp
    // file (the box that told of the loss said so).
    if (wasRecording && m_toFile && m_lostRecords == 0)
        copyToSmpFile();
}

// All failures share one flag, so the first message of a run suppresses every later one, whatever
// its cause. SimStart clears the flag.
void TBTSampler::report(const QString& text)
{
    if (m_reported)
        return;
    m_reported = true;
    showMessageLater(text, Msg::Icon::Error);
}

// ---- files

bool TBTSampler::ensureSampleFile()
{
    if (m_sampleFile)
        return true;
    auto file = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/SMPXXXXXX"));
    // Cleared first so that an old error is not taken for this one; the value is saved right after
    // the failed call, before other calls can change it.
    errno = 0;
    if (!file->open()) {
        const int failure = errno;
        report(Lang3("Die Sampledatei kann im temporären Ordner nicht angelegt werden:\n%1",
                     "The sample file cannot be made in the temporary folder:\n%1",
                     "Le fichier d'échantillons ne peut pas être créé dans le dossier temporaire :\n%1")
                   .arg(FileErrorText(failure, file->fileTemplate(), QIODevice::WriteOnly)));
        return false;
    }
    file->close();  // the name stays reserved until the object goes
    m_sampleFile = std::move(file);
    return true;
}

bool TBTSampler::openSampleFile(bool forWriting)
{
    closeSampleFile();
    if (!m_buffer)
        m_buffer = std::make_unique<std::array<char, kBufferSize>>();
    auto io = std::make_unique<QFile>(m_sampleFile->fileName());
    const QIODevice::OpenMode mode = forWriting ? QIODevice::WriteOnly | QIODevice::Truncate : QIODevice::ReadOnly;
    errno = 0;
    // Unbuffered because the class keeps its own buffer, and because flushBuffer writes through
    // the raw handle, past any data QFile might hold back.
    if (!io->open(mode | QIODevice::Unbuffered)) {
        const int failure = errno;
        // Path and error text go in through one arg call, so a "%2" inside the path is not taken
        // for a place marker.
        report(Lang3("Die Sampledatei \"%1\" kann nicht geöffnet werden:\n%2",
                     "The sample file \"%1\" cannot be opened:\n%2",
                     "Le fichier d'échantillons \"%1\" ne peut pas être ouvert :\n%2")
                   .arg(QDir::toNativeSeparators(io->fileName()), FileErrorText(failure, io->fileName(), mode)));
        return false;
    }
    m_io = std::move(io);
    m_bufferUsed = 0;
    m_bufferPos = 0;
    m_lostRecords = 0;
    return true;
}

void TBTSampler::closeSampleFile()
{
    if (!m_io)
        return;
    // Only when writing: during a playback m_bufferUsed counts bytes that were read, not bytes
    // waiting to be written. The flush needs the open handle, and its error text the file name, so
    // it precedes close and reset.
    if (m_io->openMode() & QIODevice::WriteOnly)
        flushBuffer();
    m_io->close();
    m_io.reset();
    m_bufferUsed = 0;
    m_bufferPos = 0;
}

bool TBTSampler::flushBuffer()
{
    const qint64 n = m_bufferUsed;
    // Emptied before the write is tried, so that sample finds room for the next record even when
    // the write fails.
    m_bufferUsed = 0;
    if (n == 0)
        return true;
    int failure = 0;
    if (AppendWhole(m_io->handle(), m_buffer->data(), n, &failure))
        return true;
    // The file keeps its whole records; the buffered ones are lost, and the
    // recording goes on: the next flush tries again.
    const bool first = m_lostRecords == 0;
    // Divides without remainder, because sample flushes only between records: 16 channels make
    // 64-byte records, so a full buffer counts as 1024.
    m_lostRecords += n / recordSize();
    if (first)
        reportLostRecords(failure, n / recordSize());
    return false;
}

void TBTSampler::reportLostRecords(int failure, qint64 lost)
{
    QString text = Lang3("%1: %2 Abtastwerte können nicht in die Sampledatei \"%3\" geschrieben werden und gehen "
                         "verloren:\n%4\nDie Aufzeichnung geht weiter, sobald wieder geschrieben werden kann.",
                         "%1: %2 samples cannot be written into the sample file \"%3\" and are lost:\n%4\n"
                         "Recording goes on as soon as the file can be written again.",
                         "%1 : %2 échantillons ne peuvent pas être écrits dans le fichier d'échantillons \"%3\" et "
                         "sont perdus :\n%4\nL'enregistrement reprend dès que le fichier peut de nouveau être écrit.")
                       .arg(GetName())
                       .arg(lost)
                       .arg(QDir::toNativeSeparators(m_io->fileName()),
                            FileErrorText(failure, {}, QIODevice::WriteOnly));
    if (m_toFile)
        text += Lang3("\nDiese Aufzeichnung ersetzt die Datei \"%1\" nicht; sie behält ihren bisherigen Inhalt.",
                      "\nThis recording does not replace the file \"%1\"; it keeps what it held.",
                      "\nCet enregistrement ne remplace pas le fichier \"%1\" ; il garde son contenu.")
                    .arg(QDir::toNativeSeparators(smpTarget()));
    report(text);
}

void TBTSampler::writeSingle(float value)
{
    if (!m_io)
        return;
    // Has no bounds check; sample must have made room for the whole record beforehand.
    qToLittleEndian(value, m_buffer->data() + m_bufferUsed);
    m_bufferUsed += int(sizeof value);
}

bool TBTSampler::readSingle(float& value)
{
    if (!m_io)
        return false;
    // Fewer than 4 bytes are left, so 0 to 3 are carried over. With 2 left, they move to the front
    // and the read continues at offset 2, which joins the two halves of the value.
    if (m_bufferUsed - m_bufferPos < int(sizeof value)) {
        // Keep the bytes of a split value, refill behind them.
        const int left = m_bufferUsed - m_bufferPos;
        std::memmove(m_buffer->data(), m_buffer->data() + m_bufferPos, size_t(left));
        const qint64 got = m_io->read(m_buffer->data() + left, kBufferSize - left);
        m_bufferPos = 0;
        // A read error returns -1 and counts as no data, so it ends the playback like the end of
        // the file. An incomplete value at the end is dropped.
        m_bufferUsed = left + int(got > 0 ? got : 0);
        if (m_bufferUsed < int(sizeof value)) {
            m_bufferUsed = 0;
            return false;
        }
    }
    value = qFromLittleEndian<float>(m_buffer->data() + m_bufferPos);
    m_bufferPos += int(sizeof value);
    return true;
}

QString TBTSampler::smpTarget() const
{
    // A compiled program records where its other recordings go, into its
    // own Data folder, whatever folder the name held when it was compiled.
    if (RunTimeMode)
        return DataWritePlace(storedFilePart(m_fileName));
    return resolveFileName(m_fileName, ProjectFolder);
}

bool TBTSampler::copyToSmpFile()
{
    const QString target = smpTarget();
    QByteArray data;
    if (m_sampleFile) {
        QFile source(m_sampleFile->fileName());
        if (source.open(QIODevice::ReadOnly))
            data = source.readAll();
    }
    QString reason;
    if (FileSystem().WriteFile(target, data, &reason)) {
        TellRecordingPlace(target);
        return true;
    }
    report(Lang3("Die Aufzeichnung kann nicht in die Datei \"%1\" kopiert werden: %2.",
                 "The recording cannot be copied to the file \"%1\": %2.",
                 "L'enregistrement ne peut pas être copié dans le fichier \"%1\" : %2.")
               .arg(QDir::toNativeSeparators(target), RunTimeMode ? DataWriteFailure(target, reason) : reason));
    return false;
}

bool TBTSampler::copyFromSmpFile()
{
    // The resolved name replaces the stored one, so GetHint, DataFiles and WriteToStream use it
    // from here on.
    m_fileName = ResolveDataFile(m_fileName);
    const auto failed = [this] {
        report(Lang3("Die Datei \"%1\" kann nicht gelesen werden; der Sampler spielt seine letzte Aufzeichnung.",
                     "The file \"%1\" cannot be read; the sampler plays its last recording.",
                     "Le fichier \"%1\" ne peut pas être lu ; le sampleur joue son dernier enregistrement.")
                   .arg(QDir::toNativeSeparators(m_fileName)));
        return false;
    };
    QFile source(m_fileName);
    // The .smp file is opened first, so a missing one leaves the sample file untouched and the
    // last recording can still be played. If ensureSampleFile fails, its own message has already
    // been given and the one from failed is suppressed.
    if (!source.open(QIODevice::ReadOnly) || !ensureSampleFile())
        return failed();
    QFile target(m_sampleFile->fileName());
    if (!target.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return failed();
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(kCopyChunk);
        // An empty chunk before the end means a read error; without this test the loop could run
        // forever.
        if (chunk.isEmpty() || target.write(chunk) != chunk.size())
            return failed();
    }
    return true;
}

QStringList TBTSampler::DataFiles() const
{
    if (!m_toFile || m_fileName.trimmed().isEmpty())
        return {};
    return {m_fileName};
}

// ---- symbol, hint, stream

void TBTSampler::Paint(QPainter& painter)
{
    TGrundBT::Paint(painter);
    DrawGlyphText(painter, QStringLiteral("SMP"), 36, CentreX() - 38, CentreY() - 32, SymbolColor);
}

QString TBTSampler::GetTypeName() const
{
    return Lang3("Sampler", "Sampler", "Sampleur");
}

QString TBTSampler::GetHint() const
{
    QString hint = AnalogComponent::GetHint();
    const QString part = storedFilePart(m_fileName);
    if (m_toFile && !part.isEmpty())
        hint += QLatin1Char('\r') + part;
    return hint + QStringLiteral("\rT = %1 ms").arg(m_periodMs);
}

void TBTSampler::WriteToStream(StreamWriter& writer)
{
    // The order of these fields is the file format and must match ReadFromStream.
    AnalogComponent::WriteToStream(writer);
    writer.writeInteger(m_channels);
    writer.writeInteger(m_periodMs);
    writer.writeBoolean(m_toFile);
    writer.writeBoolean(m_loop);
    writer.writeString(m_fileName);
}

void TBTSampler::ReadFromStream(StreamReader& reader, int fileVersion)
{
    AnalogComponent::ReadFromStream(reader, fileVersion);
    m_channels = analog::ClampCount(reader.readInteger(), 1, kMaxChannels);
    m_periodMs = reader.readInteger();
    m_toFile = reader.readBoolean();
    m_loop = reader.readBoolean();
    // Read even when it is not used, so that the stream position ends up behind this component's
    // data.
    const QString fileName = reader.readString();
    // A library file was written on another machine: its samples keep the
    // default name beside this program.
    const TReadContext* context = reader.context();
    if (!context || !context->LibraryMode)
        m_fileName = fileName;
    // Needs the channel count just read, so it cannot move up to the inherited part.
    applyLayout(true);
}
