// The serial meters on a pty: each protocol type's meter, line, channels
// and requests,
// telegrams through the receive cycle, and the meters that receive, poll or
// discard in their own way. Time runs on the ManualClock of MeterLine.

#include "hardware/serial_port_meters/meters/MeterParsers.h"

#include "core/Globals.h"
#include "hardware/serial_port_meters/meters/DMMInterface.h"
#include "hardware/serial_port_meters/meters/SegmentDecode.h"
#include "tests/hardware/serial_port_meters/meters/MeterTestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <typeinfo>

namespace {

using TMake = std::function<TMeterPtr()>;

// Channels are numbered from 1, so element 0 of the result is channel 1.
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
    // A negative count is taken as 0, so that it cannot lower the number of bytes waited for.
    const int before = std::max(meter.ComPort.InQueCount(), 0);
    line.Peer.Send(bytes);
    QElapsedTimer waited;
    waited.start();
    // The target is what was there before plus the new bytes. Nothing may read the port meanwhile,
    // or the sum is not reached and the wait ends with false after 5 seconds.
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
    // The bytes are all queued before events run, so the meter finds them together; the HC 608
    // cases depend on these read boundaries.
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
    // Language is a global that the channel names depend on; it is put back at the end for the
    // tests that follow.
    const std::uint8_t language = Language;
    Language = 0;
    // The meter of each protocol type (the model table), its line and its
    // channels.
    const struct {
        // The number given to CreateSerialMeter. Several types share a class and differ in line or
        // channels: 4 and 5 are both TME32, at 2400 and 600 baud.
        int type;
        const std::type_info& meterClass;
        int baud, dataBits;
        TParity parity;
        int stopBits;
        QStringList shortNames;
    } cases[] = {
        {0, typeid(TMetex), 1200, 7, TParity::None, 2, {"K1", "OL"}},
        {1, typeid(TMetex), 9600, 7, TParity::None, 2, {"K1", "K2", "K3", "K4", "OL"}},
        {7, typeid(TVC6x0), 4800, 7, TParity::None, 2, {"K1"}},
        {4, typeid(TME32), 2400, 7, TParity::None, 2, {"K1", "OL"}},
        {5, typeid(TME32), 600, 7, TParity::None, 2, {"K1", "OL"}},
        {11, typeid(TME32), 600, 7, TParity::None, 2, {"K1", "OL"}},
        {2, typeid(TPR506), 1200, 7, TParity::None, 2, {"K1", "OL"}},
        {6, typeid(TVC350), 1200, 8, TParity::None, 1, {"K1", "OL"}},
        {8, typeid(TVC350), 1200, 8, TParity::None, 1, {"K1", "OL"}},
        {13, typeid(TVC6x5), 2400, 8, TParity::None, 1, {"K1"}},
        {3, typeid(TGDM70x), 9600, 8, TParity::None, 1, {"K1", "K2"}},
        {19, typeid(TGDM70x), 9600, 8, TParity::None, 1, {"K1", "K2"}},
        {12, typeid(TSartoriusWaage), 1200, 7, TParity::Odd, 1, {"Z", "RDY"}},
        {10, typeid(THygrometer8711), 1200, 7, TParity::None, 1, {"K1", "K2"}},
        {9, typeid(TAnemometer8903), 2400, 8, TParity::None, 1, {"K1", "K2"}},
        {16, typeid(TThermometer8851), 2400, 8, TParity::None, 1, {"K1"}},
        {18, typeid(TThermometer8851), 2400, 8, TParity::None, 1, {"K1", "K2"}},
        {17, typeid(TManometer82xxx), 2400, 8, TParity::None, 1, {"K1"}},
        {22, typeid(TLX1108), 9600, 8, TParity::None, 1, {"K1", "O", "U", "Lux"}},
        {14, typeid(TVC8x0), 2400, 8, TParity::None, 1, {"K1"}},
        {21, typeid(TVC9x0), 2400, 8, TParity::None, 1, {"K1"}},
        {20, typeid(TDT_4000ZC), 2400, 8, TParity::None, 1, {"K1"}},
        {15, typeid(THC608), 9600, 7, TParity::None, 1, {"K1"}},
        {23, typeid(TMetexMS1280), 9600, 8, TParity::None, 1, {"K1", "K2", "OL"}},
        {24, typeid(TSerialMultimeter), 9600, 8, TParity::None, 1, {"K1"}},
    };
    MeterLine line;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        TMeterPtr meter = CreateSerialMeter(c.type);
        EXPECT_EQ(typeid(*meter), c.meterClass);
        EXPECT_EQ(meter->ShortNames, c.shortNames);
        // Types 3 and 19 are both TGDM70x with the same line and channels; this flag is what tells
        // them apart here.
        EXPECT_EQ(meter->ComPort.BisteGDM(), c.type == 3);
        meter->SetPort(MeterLine::kCom);
        ASSERT_TRUE(meter->ComPort.IsOpen());
        // A pty keeps the baud rate and stop bits it is given, but always
        // has 8 data bits and no parity: those are read from the port object.
        const SerialLineState state = line.Peer.LineState();
        EXPECT_EQ(state.BaudRate, c.baud);
        EXPECT_EQ(state.StopBits, c.stopBits);
        EXPECT_EQ(DataBitsCount(meter->ComPort.Databits()), c.dataBits);
        EXPECT_EQ(meter->ComPort.Parity(), c.parity);
        EXPECT_TRUE(meter->ComPort.Multimeter());
        // Port 0 gives the line up, so that the next type in the loop can open the same one.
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
        {"Metex: one more", [] { return CreateSerialMeter(1); }, "DD"},
        {"Protek", [] { return MakeMeter<TPR506>(); }, "D"},
        {"VC 350 old", [] { return CreateSerialMeter(6); }, "\xE0\xFF"},
        {"VC 350 new", [] { return CreateSerialMeter(8); }, "\xE0\x0D"},
        {"Sartorius: one more", [] { return MakeMeter<TSartoriusWaage>(); }, "\x1BP\r\n\x1BP\r\n"},
        {"MS-1280", [] { return MakeMeter<TMetexMS1280>(); }, "D"},
    };
    for (const auto& c : cases) {
        MeterLine line;
        TMeterPtr meter = c.make();
        meter->SetPort(MeterLine::kCom);
        // Take asks for exactly as many bytes as the request has. The literals hold no zero byte,
        // which would end the QByteArray early, and in "\x1BP" the escape ends before P, since P
        // is no hex digit.
        EXPECT_EQ(line.Peer.Take(int(c.request.size())), c.request) << c.what;
    }
}

TEST(MeterParsers, VC350WatchesEvery300msFromItsFirstRequest)
{
    MeterLine line;
    TMeterPtr meter = CreateSerialMeter(8);
    EXPECT_EQ(meter->Watchdog.Interval(), 2000);
    meter->SetPort(MeterLine::kCom);
    EXPECT_EQ(meter->Watchdog.Interval(), 300);
    // The request sent on opening is taken out first, so the two bytes read after 300 ms are the
    // watchdog's.
    line.Peer.Take(2);
    line.Advance(300);
    EXPECT_EQ(line.Peer.Take(2), QByteArray("\xE0\x0D"));
}

TEST(MeterParsers, ME32RequestsGoOut400msAfterTheyAreAskedFor)
{
    MeterLine line;
    TMeterPtr meter = CreateSerialMeter(5);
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
    TMeterPtr meter = CreateSerialMeter(1);
    meter->SetPort(MeterLine::kCom);
    EXPECT_FALSE(meter->DataValid());
    const QByteArray four = metexLine("DC", "-1.234", "V") + metexLine("AC", "0.500", "mA")
        + metexLine("AC", "250", "") + metexLine("FR", "2.5", "kHz");
    ASSERT_TRUE(line.Deliver(*meter, four));
    EXPECT_TRUE(meter->DataValid());
    // The expected values are number times unit factor: 0.500 mA gives 0.0005, 250 without a unit
    // gives 0.25 and 2.5 kHz gives 2500. The fifth value is OL, 0 without an overload.
    const std::vector<double> set = {-1.234, 0.0005, 0.25, 2500, 0};
    EXPECT_EQ(values(*meter), set);

    for (const QByteArray& wrong : {four.chopped(1), four + ' '}) {
        ASSERT_TRUE(line.Deliver(*meter, wrong));
        EXPECT_EQ(values(*meter), set) << wrong.size() << " characters";
    }
    // sliced(28) keeps the third and fourth of the 14-character lines. "O.L" in the first sets OL
    // to 5.0 and the other lines are not taken over: K2 stays 0.0005 although its line now says 9
    // mA.
    ASSERT_TRUE(line.Deliver(*meter, metexLine("DC", "O.L", "V") + metexLine("AC", "9", "mA") + four.sliced(28)));
    EXPECT_EQ(values(*meter), (std::vector<double>{-1.234, 0.0005, 0.25, 2500, 5.0}));
}

TEST(MeterParsers, VC6x5TakesLinesAsTheyCome)
{
    MeterLine line;
    TMeterPtr meter = MakeMeter<TVC6x5>();
    meter->SetPort(MeterLine::kCom);
    // The line is cut inside its number. Until the line feed comes there is no value and the data
    // are not valid; then both parts are read as one line, 1.234 mV = 0.001234.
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
    // After 3 x 70 = 210 bytes without a line feed the first complete line must be read correctly;
    // x characters kept in front of it would spoil it.
    ASSERT_TRUE(arriveAndRead(line, *meter, "DC+1.5V\r\n"));
    EXPECT_DOUBLE_EQ(meter->GetValue(1), 1.5);
}

TEST(MeterParsers, GDM70xPollsEvery10msAndFallsSilentAfter100Ticks)
{
    MeterLine line;
    TMeterPtr meter = CreateSerialMeter(3);
    meter->SetPort(MeterLine::kCom);
    // One whole telegram runs from the first \x02 to the second, followed by the start of the
    // next. The whole one gives 1.234 mV = 0.001234 and -0.500 kHz = -500; the start has to stay
    // in RxBuffer until the rest of it comes.
    ASSERT_TRUE(queued(line, *meter, "\x02xx 1.234mV  yy-0.500kHz \x02xx"));
    line.Advance(10);
    EXPECT_TRUE(meter->DataValid());
    EXPECT_EQ(values(*meter), (std::vector<double>{0.001234, -500}));
    EXPECT_EQ(static_cast<TGDM70x&>(*meter).RxBuffer, QByteArray("\x02xx"));

    // 100 polls without new bytes, 10 ms apart, still leave the data valid; the 101st makes them
    // invalid. The values stay as they were.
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
    // Each byte carries its own number, 1 to 14, in the upper four bits, which marks its place in
    // the telegram; the lower four are left for data.
    for (int n = 1; n <= 14; ++n)
        telegram += char(n << 4);
    for (int k = 1; k <= 4; ++k) {
        // A digit's seven-bit code is split over two bytes: the low three bits go into byte number
        // 2k, the upper four into byte number 2k + 1. For k = 2 the code 0x5D gives 5 and 0x0B, so
        // the bytes become 0x45 and 0x5B.
        telegram[2 * k - 1] = char(quint8(telegram[2 * k - 1]) | (codes[k - 1] & 7));
        telegram[2 * k] = char(quint8(telegram[2 * k]) | (codes[k - 1] >> 3));
    }
    // Bit 3 is free beside the three code bits. In the first byte of the third digit it sets the
    // point before that digit, hence 12.34.
    telegram[5] = char(quint8(telegram[5]) | 0x08);
    // sliced(9) is the last five of the 14 bytes, so the meter starts in the middle of a telegram.
    // It must drop them and begin at the byte numbered 1.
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
        // Bits count from 1, the highest of a byte first, and the zero byte in front takes bits 1
        // to 8; hence the - 1 in the index, and no bit below 9 may be given. Bit 246: 245 / 8 - 1
        // = 29 and 245 % 8 = 5, so t[29] gets 0x04.
        for (int bit : bits)
            t[(bit - 1) / 8 - 1] = char(quint8(t[(bit - 1) / 8 - 1]) | (0x80 >> ((bit - 1) % 8)));
        t[47] = ']';
        return t;
    };
    const QByteArray one = telegram({246, 248, 271});
    QByteArray two = telegram({237, 248, 240, 238, 247, 271});
    // This is the 24th byte, so first(24) below ends a read with "]" in the middle of the
    // telegram. Taking "]" alone as the end would decode half a telegram.
    two[23] = ']';
    const struct {
        const char* what;
        // Each element arrives as one read. The cases for the second telegram begin with the
        // first, so a value still at 1 shows that the second was not taken.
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
    // The length is given because of the zero bytes: without it the array would end at the first
    // one and be empty.
    const QByteArray fixed400("\x00\xB5\x00\x00\x77\x00\x00\x00\x00", 9);
    ASSERT_TRUE(line.Deliver(*meter, fixed400));
    EXPECT_TRUE(meter->DataValid());
    EXPECT_EQ(values(*meter), (std::vector<double>{400, 0, 0}));
    EXPECT_TRUE(meter->RxTextCopy().isEmpty());

    // Ten bytes are one more than the telegram has. They are taken from the queue and dropped, the
    // values stay, and the data turn invalid.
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
        // One number per channel in order, flags included as 0 or 5.0. For the LX 1108, 1234 gives
        // 12.34, then O and U are 0 and Lux is 5.0. The Sartorius sign counts although spaces
        // stand between it and the digits.
        std::vector<double> expected;
    } cases[] = {
        {"VC 630 FR", [] { return MakeMeter<TVC6x0>(); }, metexLine("FR", "1.234", "Hz"), {1234}},
        {"LX 1108", [] { return MakeMeter<TLX1108>(); }, "xxxx5x2xxxx1234x", {12.34, 0, 0, 5.0}},
        {"Sartorius", [] { return MakeMeter<TSartoriusWaage>(); }, "-    12.34 g \r\n", {-12.34, 5.0}},
        {"Thermometer 8856", [] { return CreateSerialMeter(18); }, " 23.4C      -12.5C", {23.4, -12.5}},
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
