// The serial meters on a pty: each class's line, channels and requests,
// telegrams through the receive cycle, and the meters that receive, poll or
// discard in their own way. Time runs on the ManualClock of MeterLine.

#include "hardware/serial_port_meters/meters/MeterParsers.h"

#include "core/Globals.h"
#include "hardware/serial_port_meters/meters/SegmentDecode.h"
#include "tests/hardware/serial_port_meters/meters/MeterTestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace {

using TMake = std::function<TMeterPtr()>;

std::vector<double> values(const TSerialMultimeter& meter)
{
    std::vector<double> v;
    for (int k = 1; k <= meter.KanalAnz(); ++k)
        v.push_back(double(meter.GetValue(k)));
    return v;
}

// Sends bytes as the meter and waits until they are all in the port's
// queue (for a meter that polls).
bool queued(MeterLine& line, TSerialMultimeter& meter, const QByteArray& bytes)
{
    const int before = std::max(meter.ComPort.InQueCount(), 0);
    line.Peer.Send(bytes);
    QElapsedTimer waited;
    waited.start();
    while (meter.ComPort.InQueCount() < before + bytes.size()) {
        if (waited.elapsed() > 5000)
            return false;
        std::this_thread::yield();
    }
    return true;
}

// Sends bytes as the meter and lets a meter that reads in its own RxChar
// take them all: every byte in the port's queue, then the port's events
// until the queue is empty.
bool arriveAndRead(MeterLine& line, TSerialMultimeter& meter, const QByteArray& bytes)
{
    if (!queued(line, meter, bytes))
        return false;
    QElapsedTimer waited;
    waited.start();
    while (meter.ComPort.InQueCount() > 0) {
        if (waited.elapsed() > 5000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    QCoreApplication::processEvents();
    return true;
}

TEST(MeterParsers, LinesAndChannels)
{
    const std::uint8_t language = Language;
    Language = 0;
    const struct {
        const char* what;
        TMake make;
        int baud, dataBits;
        TParity parity;
        int stopBits;
        QStringList shortNames;
    } cases[] = {
        {"Metex 0", [] { return MakeMeter<TMetex>(0); }, 1200, 7, TParity::None, 2, {"K1", "OL"}},
        {"Metex 1", [] { return MakeMeter<TMetex>(1); }, 9600, 7, TParity::None, 2, {"K1", "K2", "K3", "K4", "OL"}},
        {"VC 630", [] { return MakeMeter<TVC6x0>(); }, 4800, 7, TParity::None, 2, {"K1"}},
        {"ME-32 type 4", [] { return MakeMeter<TME32>(4); }, 2400, 7, TParity::None, 2, {"K1", "OL"}},
        {"ME-32 type 5", [] { return MakeMeter<TME32>(5); }, 600, 7, TParity::None, 2, {"K1", "OL"}},
        {"Protek 506", [] { return MakeMeter<TPR506>(); }, 1200, 7, TParity::None, 2, {"K1", "OL"}},
        {"VC 350", [] { return MakeMeter<TVC350>(6); }, 1200, 8, TParity::None, 1, {"K1", "OL"}},
        {"VC 635", [] { return MakeMeter<TVC6x5>(); }, 2400, 8, TParity::None, 1, {"K1"}},
        {"GDM 705", [] { return MakeMeter<TGDM70x>(19); }, 9600, 8, TParity::None, 1, {"K1", "K2"}},
        {"Sartorius", [] { return MakeMeter<TSartoriusWaage>(); }, 1200, 7, TParity::Odd, 1, {"Z", "RDY"}},
        {"Hygrometer", [] { return MakeMeter<THygrometer8711>(); }, 1200, 7, TParity::None, 1, {"K1", "K2"}},
        {"Anemometer", [] { return MakeMeter<TAnemometer8903>(); }, 2400, 8, TParity::None, 1, {"K1", "K2"}},
        {"Thermometer 8851", [] { return MakeMeter<TThermometer8851>(16); }, 2400, 8, TParity::None, 1, {"K1"}},
        {"Thermometer 8856", [] { return MakeMeter<TThermometer8851>(18); }, 2400, 8, TParity::None, 1, {"K1", "K2"}},
        {"Manometer", [] { return MakeMeter<TManometer82xxx>(); }, 2400, 8, TParity::None, 1, {"K1"}},
        {"LX 1108", [] { return MakeMeter<TLX1108>(); }, 9600, 8, TParity::None, 1, {"K1", "O", "U", "Lux"}},
        {"VC 820", [] { return MakeMeter<TVC8x0>(); }, 2400, 8, TParity::None, 1, {"K1"}},
        {"VC 920", [] { return MakeMeter<TVC9x0>(); }, 2400, 8, TParity::None, 1, {"K1"}},
        {"DT 4000 ZC", [] { return MakeMeter<TDT_4000ZC>(); }, 2400, 8, TParity::None, 1, {"K1"}},
        {"VC 608", [] { return MakeMeter<THC608>(); }, 9600, 7, TParity::None, 1, {"K1"}},
        {"MS-1280", [] { return MakeMeter<TMetexMS1280>(); }, 9600, 8, TParity::None, 1, {"K1", "K2", "OL"}},
    };
    MeterLine line;
    for (const auto& c : cases) {
        TMeterPtr meter = c.make();
        EXPECT_EQ(meter->ShortNames, c.shortNames) << c.what;
        meter->SetPort(MeterLine::kCom);
        ASSERT_TRUE(meter->ComPort.IsOpen()) << c.what;
        // A pty keeps the baud rate and stop bits it is given, but always
        // has 8 data bits and no parity: those are read from the port object.
        const SerialLineState state = line.Peer.LineState();
        EXPECT_EQ(state.BaudRate, c.baud) << c.what;
        EXPECT_EQ(state.StopBits, c.stopBits) << c.what;
        EXPECT_EQ(meter->ComPort.Databits() + 4, c.dataBits) << c.what;
        EXPECT_EQ(meter->ComPort.Parity(), c.parity) << c.what;
        EXPECT_TRUE(meter->ComPort.Multimeter()) << c.what;
        meter->SetPort(0);
    }
    Language = language;
}

TEST(MeterParsers, ChannelNamesByLanguage)
{
    const std::uint8_t language = Language;
    const struct {
        int language;
        QStringList sartorius;
    } cases[] = {{0, {"Wert", "Ready"}}, {1, {"Value", "Ready"}}, {2, {"Valeur", "Ready"}}};
    for (const auto& c : cases) {
        Language = std::uint8_t(c.language);
        MeterLine line;
        EXPECT_EQ(MakeMeter<TSartoriusWaage>()->LongNames, c.sartorius);
        EXPECT_EQ(MakeMeter<TMetexMS1280>()->LongNames.last(), QStringLiteral("Overrange"));
        EXPECT_EQ(MakeMeter<TLX1108>()->LongNames.mid(1), (QStringList{"Overrange", "Underrange", "Lux/Fc"}));
    }
    Language = language;
}

TEST(MeterParsers, RequestsOnOpening)
{
    const struct {
        const char* what;
        TMake make;
        QByteArray request;
    } cases[] = {
        {"Metex: one more", [] { return MakeMeter<TMetex>(1); }, "DD"},
        {"Protek", [] { return MakeMeter<TPR506>(); }, "D"},
        {"VC 350 old", [] { return MakeMeter<TVC350>(6); }, "\xE0\xFF"},
        {"VC 350 new", [] { return MakeMeter<TVC350>(8); }, "\xE0\x0D"},
        {"Sartorius: one more", [] { return MakeMeter<TSartoriusWaage>(); }, "\x1BP\r\n\x1BP\r\n"},
        {"MS-1280", [] { return MakeMeter<TMetexMS1280>(); }, "D"},
    };
    for (const auto& c : cases) {
        MeterLine line;
        TMeterPtr meter = c.make();
        meter->SetPort(MeterLine::kCom);
        EXPECT_EQ(line.Peer.Take(int(c.request.size())), c.request) << c.what;
    }
}

TEST(MeterParsers, VC350WatchesEvery300msFromItsFirstRequest)
{
    MeterLine line;
    TMeterPtr meter = MakeMeter<TVC350>(8);
    EXPECT_EQ(meter->Watchdog.Interval(), 2000);
    meter->SetPort(MeterLine::kCom);
    EXPECT_EQ(meter->Watchdog.Interval(), 300);
    line.Peer.Take(2);
    line.Advance(300);
    EXPECT_EQ(line.Peer.Take(2), QByteArray("\xE0\x0D"));
}

TEST(MeterParsers, ME32RequestsGoOut400msAfterTheyAreAskedFor)
{
    MeterLine line;
    TMeterPtr meter = MakeMeter<TME32>(5);
    auto& me32 = static_cast<TME32&>(*meter);
    meter->SetPort(MeterLine::kCom);  // two requests: the second restarts the delay
    EXPECT_TRUE(me32.RequestDelay.Enabled());
    line.Advance(400);
    EXPECT_EQ(line.Peer.Take(1), QByteArray("D"));
    EXPECT_FALSE(me32.RequestDelay.Enabled());

    // A 400 ms gap: a telegram, then the next delayed request.
    ASSERT_TRUE(line.Deliver(*meter, metexLine("DC", "1.5", "mV"), 400));
    EXPECT_DOUBLE_EQ(meter->GetValue(1), 0.0015);
    line.Advance(400);
    EXPECT_EQ(line.Peer.Take(1), QByteArray("D"));
}

TEST(MeterParsers, MetexType1ThroughThePty)
{
    MeterLine line;
    TMeterPtr meter = MakeMeter<TMetex>(1);
    meter->SetPort(MeterLine::kCom);
    EXPECT_FALSE(meter->DataValid());
    const QByteArray four = metexLine("DC", "-1.234", "V") + metexLine("AC", "0.500", "mA")
        + metexLine("AC", "250", "") + metexLine("FR", "2.5", "kHz");
    ASSERT_TRUE(line.Deliver(*meter, four));
    EXPECT_TRUE(meter->DataValid());
    const std::vector<double> set = {-1.234, 0.0005, 0.25, 2500, 0};
    EXPECT_EQ(values(*meter), set);

    for (const QByteArray& wrong : {four.chopped(1), four + ' '}) {
        ASSERT_TRUE(line.Deliver(*meter, wrong));
        EXPECT_EQ(values(*meter), set) << wrong.size() << " characters";
    }
    ASSERT_TRUE(line.Deliver(*meter, metexLine("DC", "O.L", "V") + metexLine("AC", "9", "mA") + four.sliced(28)));
    EXPECT_EQ(values(*meter), (std::vector<double>{-1.234, 0.0005, 0.25, 2500, 5.0}));
}

TEST(MeterParsers, VC6x5TakesLinesAsTheyCome)
{
    MeterLine line;
    TMeterPtr meter = MakeMeter<TVC6x5>();
    meter->SetPort(MeterLine::kCom);
    ASSERT_TRUE(arriveAndRead(line, *meter, "DC + 1."));
    EXPECT_EQ(meter->GetValue(1), 0);
    EXPECT_FALSE(meter->DataValid());
    ASSERT_TRUE(arriveAndRead(line, *meter, "234 mV\r\n"));
    EXPECT_DOUBLE_EQ(meter->GetValue(1), 0.001234);
    EXPECT_TRUE(meter->DataValid());
    ASSERT_TRUE(arriveAndRead(line, *meter, "DC-12.5V\r\n"));
    EXPECT_DOUBLE_EQ(meter->GetValue(1), -12.5);

    // Bytes without a line feed until the buffer is full are dropped, so the
    // lines after them are read again.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(arriveAndRead(line, *meter, QByteArray(70, 'x')));
    ASSERT_TRUE(arriveAndRead(line, *meter, "DC+1.5V\r\n"));
    EXPECT_DOUBLE_EQ(meter->GetValue(1), 1.5);
}

TEST(MeterParsers, GDM70xPollsEvery10msAndFallsSilentAfter100Ticks)
{
    MeterLine line;
    TMeterPtr meter = MakeMeter<TGDM70x>(3);
    meter->SetPort(MeterLine::kCom);
    ASSERT_TRUE(queued(line, *meter, "\x02xx 1.234mV  yy-0.500kHz \x02xx"));
    line.Advance(10);
    EXPECT_TRUE(meter->DataValid());
    EXPECT_EQ(values(*meter), (std::vector<double>{0.001234, -500}));
    EXPECT_EQ(static_cast<TGDM70x&>(*meter).RxBuffer, QByteArray("\x02xx"));

    line.Advance(10 * 100);
    EXPECT_TRUE(meter->DataValid());
    line.Advance(10);
    EXPECT_FALSE(meter->DataValid());
    EXPECT_EQ(values(*meter), (std::vector<double>{0.001234, -500}));
}

TEST(MeterParsers, DT4000ZCResynchronises)
{
    MeterLine line;
    TMeterPtr meter = MakeMeter<TDT_4000ZC>();
    meter->SetPort(MeterLine::kCom);
    // 1 2 3 4 with the point before the last two digits: 12.34.
    QByteArray telegram;
    const int codes[4] = {0x28, 0x5D, 0x79, 0x3A};
    for (int n = 1; n <= 14; ++n)
        telegram += char(n << 4);
    for (int k = 1; k <= 4; ++k) {
        telegram[2 * k - 1] = char(quint8(telegram[2 * k - 1]) | (codes[k - 1] & 7));
        telegram[2 * k] = char(quint8(telegram[2 * k]) | (codes[k - 1] >> 3));
    }
    telegram[5] = char(quint8(telegram[5]) | 0x08);
    ASSERT_TRUE(arriveAndRead(line, *meter, telegram.sliced(9) + telegram));
    EXPECT_DOUBLE_EQ(meter->GetValue(1), 12.34);
    EXPECT_TRUE(meter->DataValid());
    EXPECT_TRUE(meter->RxTextCopy().isEmpty());
}

TEST(MeterParsers, HC608CountsItsTelegramsOffTheReads)
{
    // Digits 0 0 0 0 1 (an unlit digit reads 0 on this meter), volts: 48
    // bytes ending in "]", the decoding sees a zero byte before them. The
    // second telegram shows 2 and has "]" among its segment bytes.
    const auto telegram = [](std::initializer_list<int> bits) {
        QByteArray t(48, '\0');
        for (int bit : bits)
            t[(bit - 1) / 8 - 1] = char(quint8(t[(bit - 1) / 8 - 1]) | (0x80 >> ((bit - 1) % 8)));
        t[47] = ']';
        return t;
    };
    const QByteArray one = telegram({246, 248, 271});
    QByteArray two = telegram({237, 248, 240, 238, 247, 271});
    two[23] = ']';
    const struct {
        const char* what;
        std::vector<QByteArray> reads;
        double value;
    } cases[] = {
        {"a whole telegram in one read", {one}, 1},
        {"after a telegram, one with a segment byte \"]\"", {one, two}, 2},
        {"split at that byte", {one, two.first(24), two.sliced(24)}, 2},
        {"split in two", {one, two.first(10), two.sliced(10)}, 2},
    };
    for (const auto& c : cases) {
        MeterLine line;
        TMeterPtr meter = MakeMeter<THC608>();
        EXPECT_FALSE(meter->Watchdog.Enabled());
        EXPECT_FALSE(meter->Gap.Enabled());
        meter->SetPort(MeterLine::kCom);
        for (const QByteArray& read : c.reads)
            ASSERT_TRUE(arriveAndRead(line, *meter, read)) << c.what;
        EXPECT_EQ(meter->GetValue(1), c.value) << c.what;
        EXPECT_TRUE(meter->DataValid()) << c.what;
    }
}

TEST(MeterParsers, MS1280DiscardsTenBytesInOneGap)
{
    MeterLine line;
    TMeterPtr meter = MakeMeter<TMetexMS1280>();
    meter->SetPort(MeterLine::kCom);
    const QByteArray fixed400("\x00\xB5\x00\x00\x77\x00\x00\x00\x00", 9);
    ASSERT_TRUE(line.Deliver(*meter, fixed400));
    EXPECT_TRUE(meter->DataValid());
    EXPECT_EQ(values(*meter), (std::vector<double>{400, 0, 0}));
    EXPECT_TRUE(meter->RxTextCopy().isEmpty());

    ASSERT_TRUE(line.Deliver(*meter, QByteArray(10, '\x01')));
    EXPECT_FALSE(meter->DataValid());
    EXPECT_EQ(values(*meter), (std::vector<double>{400, 0, 0}));
    EXPECT_EQ(meter->ComPort.InQueCount(), 0);
    EXPECT_TRUE(meter->RxTextCopy().isEmpty());
}

TEST(MeterParsers, TextMetersThroughTheGapCycle)
{
    const struct {
        const char* what;
        TMake make;
        QByteArray telegram;
        std::vector<double> expected;
    } cases[] = {
        {"VC 630 FR", [] { return MakeMeter<TVC6x0>(); }, metexLine("FR", "1.234", "Hz"), {1234}},
        {"LX 1108", [] { return MakeMeter<TLX1108>(); }, "xxxx5x2xxxx1234x", {12.34, 0, 0, 5.0}},
        {"Sartorius", [] { return MakeMeter<TSartoriusWaage>(); }, "-    12.34 g \r\n", {-12.34, 5.0}},
        {"Thermometer 8856", [] { return MakeMeter<TThermometer8851>(18); }, " 23.4C      -12.5C", {23.4, -12.5}},
        {"VC 920", [] { return MakeMeter<TVC9x0>(); }, "\x31\x32\x33\x34\x39\x32\x34\x30\x30\r\n", {1234}},
    };
    for (const auto& c : cases) {
        MeterLine line;
        TMeterPtr meter = c.make();
        meter->SetPort(MeterLine::kCom);
        ASSERT_TRUE(line.Deliver(*meter, c.telegram)) << c.what;
        EXPECT_EQ(values(*meter), c.expected) << c.what;
    }
}

} // namespace
