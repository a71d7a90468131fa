// libFuzzer target for the meters' telegrams: the input is the bytes a
// meter sent. Every text parser and every segment and digit decoder takes
// it whole, for every channel count up to five, and the receive paths that
// frame telegrams of their own (the GDM's STX stream, the DT 4000 ZC's
// resynchronisation, the VC 608's "]" framing) take it in pieces. No parser
// may throw, read past the telegram (the sanitizers watch), write a channel
// the meter does not have, or write NaN; the framing keeps its bounds.
//
// Built with -DQX_FUZZ=ON and clang (see tools/fuzz). With the environment
// variable QX_FUZZ_WRITE_SEEDS set to a folder, the program writes its seed
// telegrams there and ends.

#include "hardware/serial_port_meters/meters/SegmentDecode.h"
#include "hardware/serial_port_meters/meters/TextTelegrams.h"

#include <QByteArray>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using TParse = void (*)(QByteArrayView, std::span<double>);

void parseMS1280(QByteArrayView telegram, std::span<double> values)
{
    ParseMS1280(telegram, values);
}

constexpr TParse kParsers[] = {
    ParseMetexLines, ParseVC6x0, ParsePR506, ParseVC350, ParseVC6x5, ParseGDM70x, ParseSartorius,
    ParseHygrometer8711, ParseAnemometer8903, ParseThermometer8851, ParseManometer82xxx, ParseLX1108,
    ParseVC8x0, ParseVC9x0, ParseDT4000ZC, ParseHC608, parseMS1280,
};

// A channel value no parser writes, in the channel after the meter's last.
constexpr double kGuard = -12345.678;

void check(bool holds)
{
    if (!holds)
        std::abort();
}

void writeSeeds(const std::string& folder)
{
    const QByteArray seeds[] = {
        "DC  -1.234 mV \r",
        "DC  -1.234 V  \rAC   0.500mA  \rAC     250    \rFR     2.5kHz \r",
        "FR   1.234Hz  \r",
        "DC -1.234 mV\r",
        "  -12.34mV \r",
        "DC + 1.234 mV\r\n",
        "\x02xx 1.234mV  yy-0.500kHz \x02",
        "-    12.34 g \r\n",
        " 23.5C  45.6%  ",
        "  12.5k 3.40m/s",
        " 23.4C      -12.5C",
        "P= 1013.25 hPa",
        "xxxx5x2xxxx1234x",
        QByteArray::fromHex("1c2a3b4d5e6f7081920aa0b8c0e8"),
        QByteArray::fromHex("3132333439323430300d0a"),
        QByteArray::fromHex("102d3a4d5d6b7a89900aa0b0c0d0e0"),
        QByteArray(48, '\0') + ']',
        QByteArray::fromHex("00b5000077000000"),
        QByteArray::fromHex("000104123404500000"),
    };
    std::filesystem::create_directories(folder);
    int n = 0;
    for (const QByteArray& seed : seeds)
        std::ofstream(folder + "/meters-" + std::to_string(n++) + ".bin", std::ios::binary)
            .write(seed.constData(), seed.size());
}

void parseEverything(QByteArrayView telegram)
{
    for (TParse parse : kParsers)
        for (size_t channels = 0; channels <= 5; ++channels) {
            std::vector<double> values(channels + 1, kGuard);
            parse(telegram, std::span(values).first(channels));
            check(values.back() == kGuard);
            for (double v : values)
                check(!std::isnan(v));
        }
    for (TMeterReading (*decode)(QByteArrayView) : {DecodeVC8x0, DecodeVC9x0}) {
        const TMeterReading reading = decode(telegram);
        check(!reading.ValueText.isEmpty());
        check(!std::isnan(reading.Value));
    }
}

// The receive paths that frame telegrams, fed in pieces whose lengths the
// first byte gives.
void frameInPieces(QByteArrayView input)
{
    if (input.isEmpty())
        return;
    const qsizetype piece = (quint8(input[0]) & 0x3F) + 1;
    input = input.sliced(1);
    QByteArray gdm, dt4000;
    THC608Frames hc608;
    for (qsizetype at = 0; at < input.size(); at += piece) {
        const QByteArrayView chunk = input.sliced(at, std::min(piece, input.size() - at));

        gdm += chunk.toByteArray();
        while (const std::optional<QByteArray> telegram = TakeGDM70xTelegram(gdm))
            parseEverything(*telegram);
        check(gdm.size() <= kGDM70xBufferLimit);

        dt4000 += chunk.toByteArray();
        ResyncDT4000ZC(dt4000);
        check(dt4000.size() <= 1 || (quint8(dt4000[0]) >> 4) == 1);
        if (dt4000.size() >= 14)
            dt4000.clear();

        // Each telegram ends in "]" behind the zero byte the decoding
        // expects; less than a telegram stays pending.
        for (const QByteArray& telegram : FeedHC608(hc608, chunk))
            check(telegram.size() == THC608Frames::kSent + 1 && telegram.endsWith(']'));
        check(hc608.Pending.size() < THC608Frames::kSent);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (const char* folder = std::getenv("QX_FUZZ_WRITE_SEEDS")) {
        writeSeeds(folder);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView input(reinterpret_cast<const char*>(data), qsizetype(size));
    parseEverything(input);
    frameInPieces(input);
    return 0;
}
