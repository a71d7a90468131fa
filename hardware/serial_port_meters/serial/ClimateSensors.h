#pragma once
// HYGROSENS sensor systems that send text lines by themselves: each port
// gathers the received characters and decodes one line ending in CR per
// step. Measurement lines are "V", a two-digit hexadecimal channel and a
// four-digit hexadecimal value; identification lines start with "I".
//
// THT_Wetter: the weather station, nine fixed channels.
// THT_Temp16: a temperature system of 1..64 sensors (a settings row that
// acts at once while the dialog is open).
// THT_Feuchte: a humidity and temperature sensor of two channels.

#include "hardware/framework/DeviceLine.h"

#include <QByteArray>

// A port that takes one line per step and decodes it (DecodeLine).
class THT_LinePort : public TSerialPort {
public:
    THT_LinePort();
    // The waiting bytes (at most 1000), then one line when a CR has come.
    void MachEsJetzt() override;
    // One line without its CR (at most 50 characters).
    virtual void DecodeLine(const QByteArray& line) = 0;

    // Text without any CR keeps at most this many characters.
    static constexpr int kReceiveBound = 1000;

    QByteArray Received;
};

class THT_WetterAInPort : public THT_LinePort {
    QX_CLASS(THT_WetterAInPort)
public:
    // Pins TA, RH, TD, AH, L1..L4, PA.
    THT_WetterAInPort();
    void DecodeLine(const QByteArray& line) override;
};

class THT_Wetter : public TSerialDevice {
    QX_CLASS(THT_Wetter)
public:
    THT_Wetter();
    // 4800 baud, 8 data bits, no parity, 1 stop bit.
    void SetLineDefaults(TKavo& comm) override;

    THT_WetterAInPort& Port();
};

class THT_Temp16AInPort : public THT_LinePort {
    QX_CLASS(THT_Temp16AInPort)
public:
    // 20 sensors.
    THT_Temp16AInPort();
    // The pins cleared, then T1..Tn ("Sensor 1".."Sensor n").
    void SetSensorCount(int n);
    void DecodeLine(const QByteArray& line) override;

    // A pin's description took a sensor's identification (the merged list
    // of the interface follows).
    bool DescriptionsChanged = false;
};

class THT_Temp16 : public TSerialDevice {
    QX_CLASS(THT_Temp16)
public:
    static constexpr int kMinSensors = 1;
    static constexpr int kMaxSensors = 64;

    THT_Temp16();
    // 4800 baud, 8 data bits, no parity, 1 stop bit.
    void SetLineDefaults(TKavo& comm) override;
    // The port's transfer; a description that took an identification
    // reaches the merged pin list.
    void MachEsJetzt() override;
    // After the COM row: the sensor count, 1..64, which rebuilds the
    // sensor pins at once when it changes.
    void getKonfigData() override;
    // The inherited OK, then the sensor count (the pins are made anew only
    // when the count differs).
    void setKonfigData() override;

    THT_Temp16AInPort& Port();
    // The sensor pins := n (1..64), the merged list rebuilt.
    void SetSensorCount(int n);

    // The dialog's copy of the count.
    int CountEdit = 20;

protected:
    // The count row takes changes (the humidity sensor's is disabled).
    virtual bool CountSettable() const { return true; }
};

class THT_FeuchteAInPort : public THT_Temp16AInPort {
    QX_CLASS(THT_FeuchteAInPort)
public:
    // Pins T and F (German) or H.
    THT_FeuchteAInPort();
    void DecodeLine(const QByteArray& line) override;
};

class THT_Feuchte : public THT_Temp16 {
    QX_CLASS(THT_Feuchte)
public:
    THT_Feuchte();

protected:
    bool CountSettable() const override { return false; }
};
