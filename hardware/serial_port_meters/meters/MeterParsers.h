#pragma once
// The serial meters: one class per telegram family, each a TSerialMultimeter
// whose constructor sets the line (baud rate, data bits, parity, stop bits;
// Multimeter on), the channels and the timers, and that decodes its
// telegrams in Parse (TextTelegrams.h, SegmentDecode.h) and, where the meter
// needs it, requests and receives in its own way. The number in brackets is
// the protocol type of the model table that makes the class.
//
// Text telegrams:
//   TMetex (0: 1200 7N2, K1 OL; 1: 9600 7N2, K1..K4 OL): lines of 14
//     characters; request "D", SetPort sends one more.
//   TVC6x0 (7: 4800 7N2, K1): as TMetex, Hz outside mode FG is kHz.
//   TME32 (4: 2400 7N2; 5, 11: 600 7N2 with a 400 ms gap; K1 OL): as TMetex
//     type 0; its "D" goes out 400 ms after it is asked for (RequestDelay).
//   TPR506 (2: 1200 7N2, K1 OL), TVC350 (6, 8: 1200 8N1, K1 OL; requests
//     E0 FF or E0 0D, watchdog 300 ms from the first request),
//   TVC6x5 (13: 2400 8N1, K1; lines framed by a line feed, read as they
//     come), TGDM70x (3, 19: 9600 8N1, K1 K2; no event, a 10 ms watchdog
//     polls the port and takes the text between two STX bytes),
//   TSartoriusWaage (12: 1200 7O1, Z RDY; request ESC "P" CR LF, SetPort
//     sends one more), THygrometer8711 (10: 1200 7N1, K1 K2; gap 300 ms,
//     watchdog 3000 ms), TAnemometer8903 (9: 2400 8N1, K1 K2; watchdog
//     3000 ms), TThermometer8851 (16: K1; 18: K1 K2; 2400 8N1),
//   TManometer82xxx (17: 2400 8N1, K1), TLX1108 (22: 9600 8N1, buffers
//     2048; K1, O, U, Lux).
// Segment and digit telegrams:
//   TVC8x0 (14), TVC9x0 (21): 2400 8N1, K1; TDT_4000ZC (20: 2400 8N1, K1;
//   resynchronising receive, watchdog 3000 ms); THC608 (15: 9600 7N1, K1;
//   48 bytes ending in "]" counted off the reads, gap and watchdog
//   created off); TMetexMS1280 (23:
//   9600 8N1, K1 K2 OL; request "D"; a telegram over 9 bytes is discarded
//   with the bytes queued and marks the data invalid).
// Meters without a request of their own send nothing (SendRequest empty).
// The overrange channel is the last one, "Overrange"/"OL" in every language.

#include "hardware/serial_port_meters/meters/Multimeter.h"
#include "hardware/serial_port_meters/meters/SegmentDecode.h"

class TMetex : public TSerialMultimeter {
public:
    // type 0 or 1.
    explicit TMetex(int type);
    void SetPort(int n) override;
    void Parse() override;

protected:
    // The line and channels of the families built on TMetex.
    TMetex(TBaudRate baud, int channels);
};

class TVC6x0 : public TMetex {
public:
    TVC6x0();
    void Parse() override;
};

class TME32 : public TMetex {
public:
    // type 4, 5 or 11.
    explicit TME32(int type);
    // Starts (or restarts) RequestDelay; its tick writes "D".
    void SendRequest() override;
    void StopTimers() override;

    // Disabled, 400 ms, resolution 10.
    TMMTimer RequestDelay;
};

class TPR506 : public TSerialMultimeter {
public:
    TPR506();
    void Parse() override;
};

class TVC350 : public TSerialMultimeter {
public:
    // type 6 or 8.
    explicit TVC350(int type);
    void Parse() override;
    // Watchdog to 300 ms, then E0 FF (type 6) or E0 0D (type 8).
    void SendRequest() override;

    std::uint8_t ModelTypeNo;
};

class TVC6x5 : public TSerialMultimeter {
public:
    TVC6x5();
    void Parse() override;
    void SendRequest() override {}
    // Appends what arrives; a line feed ends the telegram.
    void RxChar() override;
};

class TGDM70x : public TSerialMultimeter {
public:
    // type 3 (BisteGDM on) or 19.
    explicit TGDM70x(int type);
    void Parse() override;
    void SendRequest() override {}
    // Every 10 ms: counts idle ticks (ERR after 100), collects the bytes
    // waiting and parses the text between the last two STX bytes.
    void WatchdogTimer() override;

    std::uint8_t ModelTypeNo;
    int IdleTicks = 0;     // under the lock
    QByteArray RxBuffer;   // under the lock; at most kGDM70xBufferLimit
};

class TSartoriusWaage : public TSerialMultimeter {
public:
    TSartoriusWaage();
    // Channel 1 "Wert"/"Value"/"Valeur", short "Z"; channel 2 "Ready", "RDY".
    void SetKanalAnz(int n) override;
    void SetPort(int n) override;
    void Parse() override;
    // ESC "P" CR LF.
    void SendRequest() override;
};

class THygrometer8711 : public TSerialMultimeter {
public:
    THygrometer8711();
    void Parse() override;
    void SendRequest() override {}
};

class TAnemometer8903 : public TSerialMultimeter {
public:
    TAnemometer8903();
    void Parse() override;
    void SendRequest() override {}
};

class TThermometer8851 : public TSerialMultimeter {
public:
    // type 16 (one channel) or 18 (two).
    explicit TThermometer8851(int type);
    void Parse() override;
    void SendRequest() override {}
};

class TManometer82xxx : public TSerialMultimeter {
public:
    TManometer82xxx();
    void Parse() override;
    void SendRequest() override {}
};

class TLX1108 : public TSerialMultimeter {
public:
    TLX1108();
    void Parse() override;
    void SendRequest() override {}
};

class TVC8x0 : public TSerialMultimeter {
public:
    TVC8x0();
    void Parse() override;
    void SendRequest() override {}
};

class TVC9x0 : public TSerialMultimeter {
public:
    TVC9x0();
    void Parse() override;
    void SendRequest() override {}
};

class TDT_4000ZC : public TSerialMultimeter {
public:
    TDT_4000ZC();
    void Parse() override;
    void SendRequest() override {}
    // Appends what arrives, drops bytes up to a telegram's first byte and
    // parses 14 bytes.
    void RxChar() override;
};

class THC608 : public TSerialMultimeter {
public:
    THC608();
    void Parse() override;
    void SendRequest() override {}
    // Counts the telegrams off what arrives (see FeedHC608).
    void RxChar() override;

private:
    THC608Frames m_frames;
};

class TMetexMS1280 : public TSerialMultimeter {
public:
    TMetexMS1280();
    void Parse() override;
    // Sets DataValid and starts Gap; GapTimer collects the bytes.
    void RxChar() override;
};
