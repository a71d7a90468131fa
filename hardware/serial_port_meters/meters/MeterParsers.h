#pragma once
// The serial meters: one class per telegram family, each a TSerialMultimeter
// whose constructor sets the channels and the timers (Multimeter on), and
// that decodes its telegrams in Parse (TextTelegrams.h, SegmentDecode.h)
// and, where the meter needs it, requests and receives in its own way. The
// line (baud rate, data bits, parity, stop bits) is no matter of the class:
// the meter model table (DMMInterface.h, MeterTypes.cpp) gives each model
// its line, its protocol type and the class with its arguments.
//
// Text telegrams:
//   TMetex (two channels K1 OL, or five K1..K4 OL): lines of 14 characters;
//     request "D", SetPort sends one more.
//   TVC6x0 (K1): as TMetex, Hz outside mode FG is kHz.
//   TME32 (K1 OL): as TMetex with two channels, a gap of 200 or 400 ms; its
//     "D" goes out 400 ms after it is asked for (RequestDelay).
//   TPR506 (K1 OL), TVC350 (K1 OL; requests E0 FF, the new model E0 0D,
//     watchdog 300 ms from the first request),
//   TVC6x5 (K1; lines framed by a line feed, read as they come), TGDM70x
//     (K1 K2; BisteGDM on for the GDM 70x; no event, a 10 ms watchdog polls
//     the port and takes the text between two STX bytes),
//   TSartoriusWaage (Z RDY; request ESC "P" CR LF, SetPort sends one more),
//   THygrometer8711 (K1 K2; gap 300 ms, watchdog 3000 ms), TAnemometer8903
//   (K1 K2; watchdog 3000 ms), TThermometer8851 (K1, or K1 K2),
//   TManometer82xxx (K1), TLX1108 (buffers 2048; K1, O, U, Lux).
// Segment and digit telegrams:
//   TVC8x0, TVC9x0: K1; TDT_4000ZC (K1; resynchronising receive, watchdog
//   3000 ms); THC608 (K1; 48 bytes ending in "]" counted off the reads, gap
//   and watchdog created off); TMetexMS1280 (K1 K2 OL; request "D"; a
//   telegram over 9 bytes is discarded with the bytes queued and marks the
//   data invalid).
// Meters without a request of their own send nothing (SendRequest empty).
// The overrange channel is the last one, "Overrange"/"OL" in every language.

#include "hardware/serial_port_meters/meters/Multimeter.h"
#include "hardware/serial_port_meters/meters/SegmentDecode.h"

class TMetex : public TSerialMultimeter {
public:
    // Channels K1.., the last of them named "Overrange"/"OL" when there
    // are two or more.
    explicit TMetex(int channels);
    void SetPort(int n) override;
    void Parse() override;
};

class TVC6x0 : public TMetex {
public:
    TVC6x0();
    void Parse() override;
};

class TME32 : public TMetex {
public:
    // Gap: 200 ms (the ME-22) or 400 ms.
    explicit TME32(int gap);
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
    // The new model asks with E0 0D, the old one with E0 FF.
    explicit TVC350(bool newModel);
    void Parse() override;
    // Watchdog to 300 ms, then the model's request.
    void SendRequest() override;

    bool NewModel;
};

class TVC6x5 : public TSerialMultimeter {
public:
    void Parse() override;
    void SendRequest() override {}
    // Appends what arrives; a line feed ends the telegram.
    void RxChar() override;
};

class TGDM70x : public TSerialMultimeter {
public:
    // BisteGDM on the port (the GDM 70x) or not (the DMM 750).
    explicit TGDM70x(bool bisteGDM);
    void Parse() override;
    void SendRequest() override {}
    // Every 10 ms: counts idle ticks (ERR after 100), collects the bytes
    // waiting and parses the text between the last two STX bytes.
    void WatchdogTimer() override;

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
    // One channel K1 or two, K1 K2.
    explicit TThermometer8851(int channels);
    void Parse() override;
    void SendRequest() override {}
};

class TManometer82xxx : public TSerialMultimeter {
public:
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
    void Parse() override;
    void SendRequest() override {}
};

class TVC9x0 : public TSerialMultimeter {
public:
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
