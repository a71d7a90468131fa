#pragma once
// Relay cards on a serial port:
//
// TK8056: one Velleman K8056 card with eight relays R1..R8, one of up to
// 255 cards on a line chosen by its card address (1..255).
// TSerRelais: 1 to 60 cascaded eight-relay cards (CONRAD); card n has the
// relays nK1..nK8.
// TCSI7002: the ELV CSI 7002 box with eight relays R1..R8 and eight
// opto-coupled inputs IN1..IN8, in a request and acknowledge dialogue that
// alternates between the relays and the inputs.
//
// The K8056 and the cascaded cards send a card's frame only when its relay
// pattern differs from the last one sent and read nothing. The pattern
// counts as sent only when every byte of the frame went out, so a pattern
// a closed port could not take goes out at the next run whose port opens.
// The last pattern survives stop and start: a restart with the same
// pattern sends nothing.
//
// Every transfer runs in the simulation step on the GUI thread, on the port
// object the interface shares with every interface on its COM number.

#include "hardware/serial_port_meters/serial/ElvDialogue.h"
#include "hardware/framework/SerialLine.h"

#include <QByteArray>

#include <cstdint>

// ---- Velleman K8056

class TK8056OutPort : public TSerialPort {
    QX_CLASS(TK8056OutPort)
public:
    // "Relais" / "Relays" / "Relais", R1..R8 ("Relais n", "Relay n"), 0..5,
    // circuit-driven.
    TK8056OutPort();
    // When the shared port has a COM number and the mirrored pattern (R1 is
    // bit 7) differs from the last one sent: 2400 baud, the frame 0x0D,
    // address, "B", pattern, check (all five add up to 0 modulo 256); once
    // it went out the pattern counts as sent and the port waits 400 ms.
    void MachEsJetzt() override;

    std::uint8_t CardAddress = 1;
    // The last pattern sent; 0 for a new port, never reset.
    std::uint8_t LastStatus = 0;
};

class TK8056 : public TSerialInterface {
    QX_CLASS(TK8056)
public:
    TK8056();

    std::int32_t KartenAdresse() const { return m_address; }
    // Clamped to 1..255, copied into the port.
    void SetKartenAdresse(std::int32_t address);
    TK8056OutPort& OutPort() const { return *m_port; }

    // Closes the port; 2400 baud, 8N1, Multimeter and BisteGDM off.
    void SetLineDefaults(TKavo& comm) override;
    // The COM row, then "Adresse (Karte)" 1..255.
    void getKonfigData() override;
    void setKonfigData() override;
    // The address again, then the inherited start.
    void SimStart() override;
    // The address (Int), the interface record, the COM number (Int).
    void writeToStream(StreamWriter& writer) override;
    void readFromStream(StreamReader& reader) override;
    QString Praefix() const override;
    QString BiboName() const override;
    QString Beschriftung() const override;

    // The dialog's copy of the address.
    std::int32_t AddressEdit = 1;

private:
    std::int32_t m_address = 1;
    TK8056OutPort* m_port = nullptr;
};

// ---- cascaded relay cards

class TSerRelaisOutPort : public TSerialPort {
    QX_CLASS(TSerRelaisOutPort)
public:
    explicit TSerRelaisOutPort(int card = 1);

    int Card() const { return m_card; }
    // The port's name and its eight pins nK1..nK8 for card n (1..60).
    void SetCard(int card);
    // When the shared port has a COM number and the pattern (relay 1 is bit
    // 0) differs from the last one sent: 19200 baud, the frame 0x03, card,
    // pattern, XOR of the three; once it went out the pattern counts as
    // sent, then a plain 10 ms pause (the circuit does not step meanwhile).
    void MachEsJetzt() override;

    // The last pattern sent; 0 for a new port.
    std::uint8_t LastRelays = 0;

private:
    int m_card = 1;
};

class TSerRelais : public TSerialInterface {
    QX_CLASS(TSerRelais)
public:
    static constexpr int kMaxCards = 60;

    TSerRelais();

    std::int32_t KartenAnz() const { return m_cards; }
    // Clamped to 1..60: the ports made anew (one per card), 8 outputs per
    // card, the pin list and the ports' port object.
    void SetKartenAnz(std::int32_t cards);
    TSerRelaisOutPort& CardPort(int index) const;

    // Closes the port; 19200 baud, 8N1, Multimeter and BisteGDM off.
    void SetLineDefaults(TKavo& comm) override;
    // The COM row; outside runs and run-time mode the row "Karten" 1..60,
    // whose every change sets the card count at once.
    void getKonfigData() override;
    void setKonfigData() override;
    // The inherited start, then 0x01 0x01 0x00 0x00 (card 1 told to start).
    void SimStart() override;
    // The card count (Int), the interface record, the COM number (Int).
    void writeToStream(StreamWriter& writer) override;
    void readFromStream(StreamReader& reader) override;
    QString Praefix() const override;
    QString BiboName() const override;
    QString Beschriftung() const override;

    std::int32_t CardsEdit = 1;

private:
    std::int32_t m_cards = 0;
};

// ---- ELV CSI 7002

class TCSI7002DOutPort : public TElvFrameOutPort {
    QX_CLASS(TCSI7002DOutPort)
public:
    // "Relais 1-8" / "Relay 1-8", R1..R8.
    TCSI7002DOutPort();

protected:
    // 0x01 "A" relays check 0x04, escaped (R1 is bit 0).
    QByteArray Frame(std::uint16_t relays) const override;
};

class TCSI7002DInPort : public TElvFrameInPort {
    QX_CLASS(TCSI7002DInPort)
public:
    // "Optoeingänge 1-8" / "Inputs 1-8" / "Entrées 1-8", IN1..IN8.
    TCSI7002DInPort();

protected:
    // 0x01 "D" "E" 0x04.
    QByteArray Request() const override;
    // The second byte, or the escaped one after 0x10, sets IN1 (bit 0) ..
    // IN8; a reply without it changes nothing.
    void Decode(const QByteArray& reply) override;
};

class TCSI7002 : public TSerialDevice {
    QX_CLASS(TCSI7002)
public:
    TCSI7002();

    TCSI7002DOutPort& OutPort() const { return *m_out; }
    TCSI7002DInPort& InPort() const { return *m_in; }

    // 38400 baud, 8 data bits, odd parity, 2 stop bits, Multimeter off.
    void SetLineDefaults(TKavo& comm) override;
    // The inherited start, then ResetPins.
    void SimStart() override;
    // The dialogue from the start: the relays unknown, nothing awaited,
    // phase 0. Pins and port stay as they are.
    void ResetPins() override;
    // Phase 0 serves the relays until their acknowledge is in, phase 1 the
    // inputs until their reply is in.
    void MachEsJetzt() override;

    // 0 relays, 1 inputs.
    std::uint8_t Phase = 0;

private:
    TCSI7002DOutPort* m_out = nullptr;
    TCSI7002DInPort* m_in = nullptr;
};
