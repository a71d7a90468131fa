// The sound player: wave files checked and decoded before they reach the
// audio output (every layout the player takes, and the files it refuses
// with their reasons), and a player that never waits on a file, however
// broken, also with no audio output at all.

#include "core/Globals.h"
#include "core/media/MultimediaSound.h"
#include "core/media/WaveFile.h"
#include "tests/components/common/KitTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cmath>

namespace {

QByteArray le16(int v)
{
    QByteArray b(2, '\0');
    qToLittleEndian<quint16>(quint16(v), b.data());
    return b;
}

QByteArray le32(qint64 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian<quint32>(quint32(v), b.data());
    return b;
}

QByteArray chunk(const char* id, const QByteArray& body)
{
    QByteArray c = QByteArray(id) + le32(body.size()) + body;
    if (body.size() % 2)
        c += '\0';
    return c;
}

// The "fmt " chunk of the plain layout.
QByteArray fmt(int tag, int channels, int rate, int bits)
{
    const int block = channels * bits / 8;
    return chunk("fmt ", le16(tag) + le16(channels) + le32(rate) + le32(qint64(rate) * block) + le16(block) + le16(bits));
}

QByteArray riff(const QByteArray& chunks)
{
    return "RIFF" + le32(4 + chunks.size()) + "WAVE" + chunks;
}

struct Refusal {
    const char* what;
    QByteArray bytes;
    const char* reason;
};

} // namespace

TEST(WaveFile, EveryLayoutDecodesToTheSameScale)
{
    // Full scale down, zero and half scale up, in each sample layout.
    const QByteArray pcm8 = QByteArray::fromHex("00 80 c0");
    const QByteArray pcm16 = QByteArray::fromHex("0080 0000 0040");
    const QByteArray pcm24 = QByteArray::fromHex("000080 000000 000040");
    const QByteArray pcm32 = QByteArray::fromHex("00000080 00000000 00000040");
    QByteArray float32, float64;
    for (const double v : {-1.0, 0.0, 0.5}) {
        QByteArray f(4, '\0'), d(8, '\0');
        qToLittleEndian<float>(float(v), f.data());
        qToLittleEndian<double>(v, d.data());
        float32 += f;
        float64 += d;
    }
    // WAVE_FORMAT_EXTENSIBLE naming 16-bit PCM in its sub-format.
    const QByteArray extensible =
        chunk("fmt ", le16(0xFFFE) + le16(1) + le32(8000) + le32(16000) + le16(2) + le16(16) + le16(22) + le16(16) +
                          le32(4) + le16(1) + QByteArray::fromHex("000000001000800000aa00389b71"));
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"8-bit", riff(fmt(1, 1, 8000, 8) + chunk("data", pcm8))},
        {"16-bit", riff(fmt(1, 1, 8000, 16) + chunk("data", pcm16))},
        {"24-bit", riff(fmt(1, 1, 8000, 24) + chunk("data", pcm24))},
        {"32-bit", riff(fmt(1, 1, 8000, 32) + chunk("data", pcm32))},
        {"32-bit float", riff(fmt(3, 1, 8000, 32) + chunk("data", float32))},
        {"64-bit float", riff(fmt(3, 1, 8000, 64) + chunk("data", float64))},
        {"extensible", riff(extensible + chunk("data", pcm16))},
        // Other chunks (one of odd length, padded) before and between.
        {"with other chunks", riff(chunk("LIST", "INFOabc") + fmt(1, 1, 8000, 16) + chunk("fact", le32(3)) +
                                   chunk("data", pcm16))},
        // A data chunk that says more than the file holds is cut.
        {"cut short", riff(fmt(1, 1, 8000, 16) + "data" + le32(4000) + pcm16 + "\x01")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QString why;
        const std::optional<WaveSound> sound = DecodeWave(c.bytes, &why);
        ASSERT_TRUE(sound) << why.toStdString();
        EXPECT_EQ(sound->SampleRate, 8000);
        EXPECT_EQ(sound->Channels, 1);
        EXPECT_EQ(sound->Samples, (std::vector<float>{-1.0f, 0.0f, 0.5f}));
    }
    // Two channels interleaved.
    const std::optional<WaveSound> stereo =
        DecodeWave(riff(fmt(1, 2, 44100, 16) + chunk("data", QByteArray::fromHex("0040 00c0 0000 0080"))), nullptr);
    ASSERT_TRUE(stereo);
    EXPECT_EQ(stereo->Channels, 2);
    EXPECT_EQ(stereo->Frames(), 2);
    EXPECT_EQ(stereo->Samples, (std::vector<float>{0.5f, -0.5f, 0.0f, -1.0f}));
}

TEST(WaveFile, FilesWithoutSoundAreRefusedWithTheReason)
{
    ScopedLanguage english(1);
    const QByteArray header = riff(fmt(1, 1, 8000, 16) + chunk("data", {}));
    ASSERT_EQ(header.size(), 44);
    const Refusal cases[] = {
        {"empty", {}, "the file is empty"},
        {"only the header", header, "the file holds no sound"},
        {"a header that promises data", riff(fmt(1, 1, 8000, 16)) + "data" + le32(1000), "the file holds no sound"},
        {"less than one frame", riff(fmt(1, 2, 8000, 16) + chunk("data", "\x01\x02")), "the file holds no sound"},
        {"no data chunk", riff(fmt(1, 1, 8000, 16)), "the file holds no sound"},
        {"no fmt chunk", riff(chunk("data", "\x01\x02")), "no wave file"},
        {"a short fmt chunk", riff(chunk("fmt ", "\x01\x00") + chunk("data", "\x01\x02")), "no wave file"},
        {"no RIFF", "RIFX" + header.mid(4), "no wave file"},
        {"text", "Hallo, Welt", "no wave file"},
        {"ADPCM", riff(fmt(2, 1, 8000, 4) + chunk("data", "\x01\x02")),
         "the format is not supported (kind 2, 1 channels, 4 bits, 8000 Hz)"},
        {"12-bit PCM", riff(fmt(1, 1, 8000, 12) + chunk("data", "\x01\x02")),
         "the format is not supported (kind 1, 1 channels, 12 bits, 8000 Hz)"},
        {"no channels", riff(fmt(1, 0, 8000, 16) + chunk("data", "\x01\x02")),
         "the format is not supported (kind 1, 0 channels, 16 bits, 8000 Hz)"},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.what);
        QString why;
        EXPECT_FALSE(DecodeWave(c.bytes, &why));
        EXPECT_EQ(why, S(c.reason));
    }
    QTemporaryDir folder;
    QString why;
    EXPECT_FALSE(ReadWaveFile(folder.filePath(S("none.wav")), &why));
    EXPECT_EQ(why, S("the file is missing"));
    EXPECT_FALSE(ReadWaveFile(folder.path(), &why));
    EXPECT_EQ(why, S("the file is missing"));
}

// However broken a file is, playing returns at once, the next file plays
// (or fails for the same reason as any), and the player goes away without
// waiting: with no audio output, as on most test machines, and with one. A
// hang ends the program at its time limit (tests/core/CMakeLists.txt).
TEST(MultimediaSound, NothingWaitsOnABrokenFile)
{
    ScopedLanguage english(1);
    QTemporaryDir folder;
    const auto write = [&](const char* name, const QByteArray& bytes) {
        QFile f(folder.filePath(S(name)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };
    QByteArray tone;
    for (int i = 0; i < 800; ++i)
        tone += le16(int(8000 * std::sin(i * 2 * M_PI * 440 / 8000)));
    const QString good = write("good.wav", riff(fmt(1, 1, 8000, 16) + chunk("data", tone)));
    const QString empty = write("empty.wav", {});
    const QString header = write("header.wav", riff(fmt(1, 1, 8000, 16) + chunk("data", {})));
    const QString noDevice = QMediaDevices::defaultAudioOutput().isNull() ? S("no audio output") : QString();

    {
        MultimediaSound sound;
        const struct {
            QString file;
            QString why;
        } plays[] = {
            {empty, S("the file is empty")},
            {good, noDevice},
            {header, S("the file holds no sound")},
            {good, noDevice},
            {good, noDevice},
            {folder.filePath(S("none.wav")), S("the file is missing")},
            {good, noDevice},
        };
        for (const auto& p : plays) {
            EXPECT_EQ(sound.PlayFile(p.file), p.why) << p.file.toStdString();
            // Let whatever the output does in the background happen.
            const QDeadlineTimer moment(50);
            while (!moment.hasExpired())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
    }  // the player ends: it waits for nothing either
}
