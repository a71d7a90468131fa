// The data-acquisition boxes on a pty peer: the H-TRONIC module, the SIOS
// and the CompuLAB, byte for byte.

#include "hardware/serial_port_meters/serial/DaqBoxes.h"

#include "tests/hardware/serial_port_meters/serial/SerialDeviceTestSupport.h"

#include <gtest/gtest.h>

// ------------------------------------------------------------ H-TRONIC

TEST(HTronic, SeventeenBytesMakeOneBlockOfEightChannels)
{
    DeviceLine line;
    THTronic_USB_Modul module;
    EXPECT_EQ(module.OutputCount, 0);
    module.SetCom(DeviceLine::kCom);
    line.Start(module);
    EXPECT_EQ(line.Peer.LineState().BaudRate, 115200);
    line.Step(module);
    EXPECT_EQ(line.Peer.Take(2), QByteArray("s9"));

    // Channel k: the low two bits of byte 2k+1, then byte 2k+2; the 17th
    // byte is not looked at.
    const QByteArray block = Bytes({0xFF, 0xFF, 0x02, 0x00, 0xFC, 0x01, 0x00, 0x00, 0x01, 0x00, 0x00, 0x7F,
                                    0x03, 0xFE, 0xAA, 0x55, 0x99});
    ASSERT_TRUE(line.Deliver(module, block.left(16)));
    line.Step(module);
    EXPECT_EQ(module.InPort().Block.size(), 16);
    EXPECT_EQ(module.GetInputValue(0), 0.0L);
    ASSERT_TRUE(line.Deliver(module, block.mid(16)));
    line.Step(module);
    const int raws[] = {1023, 512, 1, 0, 256, 127, 1022, 0x255};
    for (int k = 0; k < 8; ++k)
        EXPECT_NEAR(double(module.GetInputValue(k)), raws[k] * 2.047 / 1023, 1e-12) << k;
    EXPECT_NEAR(double(module.GetInputValue(0)), 2.047, 1e-12);
    EXPECT_TRUE(module.InPort().Block.isEmpty());
    // The next request.
    line.Step(module);
    EXPECT_EQ(line.Peer.Take(2), QByteArray("s9"));
    line.Stop(module);
}

TEST(HTronic, MoreThanABlockAtOnceKeepsSeventeenBytes)
{
    DeviceLine line;
    THTronic_USB_Modul module;
    module.SetCom(DeviceLine::kCom);
    line.Start(module);
    line.Step(module);
    (void)line.Peer.Take(2);
    QByteArray twoBlocks(34, char(0x01));
    ASSERT_TRUE(line.Deliver(module, twoBlocks));
    line.Step(module);
    EXPECT_TRUE(module.InPort().Block.isEmpty());
    EXPECT_NEAR(double(module.GetInputValue(3)), 257 * 2.047 / 1023, 1e-12);
    line.Stop(module);
}

// ------------------------------------------------------------ SIOS

TEST(Sios, OutputsThenOneRequestAtATimeForBothInputPorts)
{
    DeviceLine line;
    TSios sios;
    EXPECT_EQ(sios.OutputCount, 10);
    sios.SetCom(DeviceLine::kCom);
    line.Start(sios);

    // DO0 and DO7, then the digital inputs' request.
    line.Step(sios, {5.0, 0, 0, 0, 0, 0, 0, 5.0, 0, 5.0});
    EXPECT_EQ(line.Peer.Take(3), Bytes({0x10, 0x81, 0x20}));
    // An answer is outstanding: no output, no second request.
    line.Step(sios);
    EXPECT_EQ(line.Heard(), QByteArray());

    ASSERT_TRUE(line.Deliver(sios, Bytes({0x5A})));
    line.Step(sios);
    EXPECT_EQ(sios.SubPort(2).GetBits16(), 0x5A);
    // The analog inputs now: the analog outputs (AOB first), channel "0".
    line.Step(sios);
    EXPECT_EQ(line.Peer.Take(3), Bytes({0x41, 0xFF, '0'}));

    struct Answer {
        int channel;
        int byte;
        Extended value;
    };
    // AIA and AIB to 5 V, AIC and AID to 2.5 V at 255.
    const Answer answers[] = {{0, 255, 5.0L}, {1, 51, 1.0L}, {2, 255, 2.5L}, {3, 102, 1.0L}};
    for (const Answer& a : answers) {
        SCOPED_TRACE(a.channel);
        ASSERT_TRUE(line.Deliver(sios, Bytes({a.byte})));
        line.Step(sios);  // the analog answer; the digital inputs next
        EXPECT_NEAR(double(sios.SubPort(3).Pin(a.channel).Value), double(a.value), 1e-12);
        line.Step(sios);
        (void)line.Peer.Take(3);
        ASSERT_TRUE(line.Deliver(sios, Bytes({0x00})));
        line.Step(sios);  // the digital answer; the analog inputs next
        line.Step(sios);
        (void)line.Peer.Take(3);
    }
    line.Stop(sios);
}

// ------------------------------------------------------------ CompuLAB

TEST(CompuLab, FirstAnalogRequestIsForAIB)
{
    DeviceLine line;
    TCompuLab lab;
    lab.SetCom(DeviceLine::kCom);
    line.Start(lab);
    line.Step(lab, {0, 5.0});
    EXPECT_EQ(line.Peer.Take(3), Bytes({'H', 0x02, 0x40}));
    ASSERT_TRUE(line.Deliver(lab, Bytes({0x81})));
    line.Step(lab);
    EXPECT_EQ(lab.SubPort(1).GetBits16(), 0x81);
    line.Step(lab);
    EXPECT_EQ(line.Peer.Take(3), Bytes({'H', 0x02, ':'}));
    ASSERT_TRUE(line.Deliver(lab, Bytes({51})));
    line.Step(lab);
    EXPECT_NEAR(double(lab.SubPort(2).Pin(1).Value), 1.0, 1e-12);
    EXPECT_EQ(lab.SubPort(2).Pin(0).Value, 0.0L);
    // Then the digital inputs, then AIA with "<".
    line.Step(lab);
    EXPECT_EQ(line.Peer.Take(3), Bytes({'H', 0x02, 0x40}));
    ASSERT_TRUE(line.Deliver(lab, Bytes({0x00})));
    line.Step(lab);
    line.Step(lab);
    EXPECT_EQ(line.Peer.Take(3), Bytes({'H', 0x02, '<'}));
    line.Stop(lab);
}

TEST(CompuLab, TheNextStartClearsAnOutstandingRequest)
{
    DeviceLine line;
    TCompuLab lab;
    lab.SetCom(DeviceLine::kCom);
    line.Start(lab);
    line.Step(lab);
    EXPECT_EQ(line.Peer.Take(3), Bytes({'H', 0x00, 0x40}));
    line.Step(lab);
    EXPECT_EQ(line.Heard(), QByteArray());
    line.Stop(lab);
    line.Start(lab);
    line.Step(lab);
    EXPECT_EQ(line.Peer.Take(3), Bytes({'H', 0x00, 0x40}));
    line.Stop(lab);
}
