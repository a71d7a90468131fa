/*
 * Turns the bytes of a RIFF file into float samples or a reason for refusing them. ReadWaveFile
 * checks the file and loads it, then DecodeWave walks the chunks for the format and the data,
 * checks the format and converts sample by sample. That last step makes no checks of its own: it
 * relies on the format test and on a sample count derived from the bytes really present.
 */
#include "core/media/WaveFile.h"

#include "core/Globals.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <algorithm>

namespace {

enum FormatTag : quint16 { Pcm = 1, IeeeFloat = 3, Extensible = 0xFFFE };

struct Format {
    quint16 Tag = 0;
    int Channels = 0;
    int SampleRate = 0;
    int Bits = 0;
};

// Reads byte by byte in effect, so the pointer needs no alignment and the host's byte order does
// not matter.
quint16 u16(const char* p)
{
    return qFromLittleEndian<quint16>(p);
}

quint32 u32(const char* p)
{
    return qFromLittleEndian<quint32>(p);
}

// One sample of `bits` bits at p, scaled to -1 .. 1.
float sampleAt(const char* p, quint16 tag, int bits)
{
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    // The format test in DecodeWave lets only 32 and 64 bits through for floats, so everything but
    // 32 is a double.
    if (tag == IeeeFloat)
        return bits == 32 ? qFromLittleEndian<float>(p) : float(qFromLittleEndian<double>(p));
    switch (bits) {
    // 8-bit samples are unsigned with silence at 128: 0 becomes -1 and 255 becomes about 0.992.
    case 8: return float(int(b[0]) - 128) / 128.0f;
    case 16: return float(qint16(u16(p))) / 32768.0f;
    // The three bytes fill the upper part of a 32-bit value, and the shift back by 8 extends the
    // sign: FF FF FF becomes FFFFFF00, then -1.
    case 24: return float(qint32(quint32(b[0]) << 8 | quint32(b[1]) << 16 | quint32(b[2]) << 24) >> 8) / 8388608.0f;
    // 32 bits are left here; the division is done in double, since a float cannot hold every such
    // value exactly.
    default: return float(double(qint32(u32(p))) / 2147483648.0);
    }
}

} // namespace

std::optional<WaveSound> DecodeWave(const QByteArray& bytes, QString* why)
{
    const auto refuse = [why](const QString& text) -> std::optional<WaveSound> {
        if (why)
            *why = text;
        return std::nullopt;
    };
    if (bytes.isEmpty())
        return refuse(Lang3("die Datei ist leer", "the file is empty", "le fichier est vide"));
    const QString noWave = Lang3("keine Wave-Datei", "no wave file", "pas un fichier wave");
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return refuse(noWave);

    std::optional<Format> format;
    qint64 dataAt = -1, dataSize = 0;
    // The two chunks may come in either order, and the walk ends once both are found. Eight bytes
    // must remain for a chunk's name and size.
    for (qint64 at = 12; at + 8 <= bytes.size() && !(format && dataAt >= 0);) {
        const char* chunk = bytes.constData() + at;
        const quint32 size = u32(chunk + 4);
        const qint64 body = at + 8;
        // The size field may claim more than the file holds, so only the bytes present count.
        const qint64 available = std::min<qint64>(size, bytes.size() - body);
        if (std::equal(chunk, chunk + 4, "fmt ")) {
            if (available < 16)
                return refuse(noWave);
            const char* f = chunk + 8;
            // Bytes 8 to 13 of the chunk, between the rate and the bits, are not used. A rate too
            // large for int turns negative and fails the range test below.
            format = Format{u16(f), u16(f + 2), int(u32(f + 4)), u16(f + 14)};
            // The extensible layout names the real kind in its sub-format.
            if (format->Tag == Extensible && available >= 26)
                format->Tag = u16(f + 24);
        } else if (std::equal(chunk, chunk + 4, "data")) {
            dataAt = body;
            dataSize = available;
        }
        // Computed in 64 bits, so a size near 4 GB cannot wrap around and send the walk backwards.
        // A chunk of 5 bytes is followed by the next one 6 bytes after its start.
        at = body + qint64(size) + (size & 1);  // chunks are padded to even lengths
    }
    if (!format)
        return refuse(noWave);
    const Format& f = *format;
    const bool decodable = f.Channels >= 1 && f.Channels <= 8 && f.SampleRate >= 1 && f.SampleRate <= 768000 &&
                           ((f.Tag == Pcm && (f.Bits == 8 || f.Bits == 16 || f.Bits == 24 || f.Bits == 32)) ||
                            (f.Tag == IeeeFloat && (f.Bits == 32 || f.Bits == 64)));
    if (!decodable)
        return refuse(Lang3("das Format wird nicht unterstützt (Art %1, %2 Kanäle, %3 Bit, %4 Hz)",
                            "the format is not supported (kind %1, %2 channels, %3 bits, %4 Hz)",
                            "le format n'est pas pris en charge (type %1, %2 canaux, %3 bits, %4 Hz)")
                          .arg(f.Tag)
                          .arg(f.Channels)
                          .arg(f.Bits)
                          .arg(f.SampleRate));
    const int sampleBytes = f.Bits / 8;
    // The division drops an incomplete last frame: 1003 bytes of 16-bit stereo are 250 frames of 4
    // bytes, and 3 bytes are left over. Without a data chunk there are no frames.
    const qint64 frames = dataAt < 0 ? 0 : dataSize / (qint64(sampleBytes) * f.Channels);
    if (frames == 0)
        return refuse(Lang3("die Datei enthält keinen Klang", "the file holds no sound", "le fichier ne contient aucun son"));

    WaveSound sound;
    sound.SampleRate = f.SampleRate;
    sound.Channels = f.Channels;
    sound.Samples.resize(std::size_t(frames * f.Channels));
    const char* p = bytes.constData() + dataAt;
    // There are frames x channels samples, so the pointer stays within the data chunk.
    for (float& s : sound.Samples) {
        s = sampleAt(p, f.Tag, f.Bits);
        p += sampleBytes;
    }
    return sound;
}

std::optional<WaveSound> ReadWaveFile(const QString& path, QString* why)
{
    const auto refuse = [why](const QString& text) -> std::optional<WaveSound> {
        if (why)
            *why = text;
        return std::nullopt;
    };
    const QFileInfo info(path);
    // A directory is not a file either and gets the same answer.
    if (path.isEmpty() || !info.isFile())
        return refuse(Lang3("die Datei fehlt", "the file is missing", "le fichier manque"));
    if (info.size() > kMaxWaveFileSize)
        return refuse(Lang3("die Datei ist zu groß", "the file is too large", "le fichier est trop grand"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refuse(Lang3("die Datei kann nicht gelesen werden", "the file cannot be read",
                            "le fichier ne peut pas être lu"));
    // The limit applies again because the file may have grown since its size was asked. A read
    // that fails gives no bytes and is refused as an empty file.
    return DecodeWave(file.read(kMaxWaveFileSize), why);
}
