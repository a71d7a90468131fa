#pragma once
// The Velleman experiment boards: the USB board K8055 (TK8055, through the
// library "K8055D.dll") and the printer-port board K8000 (TK8000, through
// "K8D.dll", up to four cards chained on one port).
//
// Neither board warns when its library is missing, or lacks an entry point
// the board calls: the run start loads it silently and, without it, the
// board stays idle for the run (no library call, the pins keep their
// values). The library is looked for again at the next run start.
//
// Results: a read that fails (a negative answer) or writes nothing into
// the storage it is given leaves its pins at their previous values.

#include "hardware/framework/IOInterface.h"

#include <array>
#include <cstdint>

class IniFile;
class TK8055;
class TK8000;

// ---- K8055

// The K8055's sub-ports: each steps only while its board is ready.
class TK8055Port : public TIOPort {
public:
    explicit TK8055Port(const TK8055& board) : m_board(board) {}

protected:
    bool BoardReady() const;

private:
    const TK8055& m_board;
};

// AI1, AI2: 0..5 V, raw 0..255.
class TK8055_AInPort final : public TK8055Port {
    QX_CLASS(TK8055_AInPort)
public:
    explicit TK8055_AInPort(const TK8055& board);
    void MachEsJetzt() override;
};

// DI1..DI5.
class TK8055_DInPort final : public TK8055Port {
    QX_CLASS(TK8055_DInPort)
public:
    explicit TK8055_DInPort(const TK8055& board);
    void MachEsJetzt() override;
};

// AO1, AO2: written together, only when either raw value changed.
class TK8055_AOutPort final : public TK8055Port {
    QX_CLASS(TK8055_AOutPort)
public:
    explicit TK8055_AOutPort(const TK8055& board);
    void MachEsJetzt() override;
    // Both LastWritten := 0xFFFF, so the first step writes.
    void SimStart() override;
    std::array<std::uint16_t, 2> LastWritten{0xFFFF, 0xFFFF};
};

// DO1..DO8: written only when the bits changed.
class TK8055_DOutPort final : public TK8055Port {
    QX_CLASS(TK8055_DOutPort)
public:
    explicit TK8055_DOutPort(const TK8055& board);
    void MachEsJetzt() override;
    // LastWritten := 0xFFFF.
    void SimStart() override;
    std::uint16_t LastWritten = 0xFFFF;
};

// C1, C2: the event counters.
class TK8055_CInPort final : public TK8055Port {
    QX_CLASS(TK8055_CInPort)
public:
    explicit TK8055_CInPort(const TK8055& board);
    void MachEsJetzt() override;
};

// /RC1, /RC2: a counter is reset once on each fall of its pin, and at the
// first step of a run when the pin is low.
class TK8055_CCPort final : public TK8055Port {
    QX_CLASS(TK8055_CCPort)
public:
    explicit TK8055_CCPort(const TK8055& board);
    void MachEsJetzt() override;
    // Both ResetLevel := false.
    void SimStart() override;
    // The pin was low at the last step.
    std::array<bool, 2> ResetLevel{false, false};
};

class TK8055 final : public TIOInterface {
    QX_CLASS(TK8055)
public:
    // "Velleman K8055", the six sub-ports, board address 0. The library is
    // not loaded here.
    TK8055();

    // The spin row of the board address 0..3.
    void getKonfigData() override;
    void setKonfigData() override;
    // Loads the library silently; with it, OpenDevice(address) and the
    // sub-ports' start; without it nothing starts.
    void SimStart() override;
    // CloseDevice when the run opened the board.
    void SimStop() override;
    // "Name" and "Device" (the address as four hex digits).
    void SaveToIni(IniFile& ini, const QString& section) override;
    void LoadFromIni(const IniFile& ini, const QString& section) override;
    QString Praefix() const override;
    QString BiboName() const override;
    QString Beschriftung() const override;
    QStringList DataFiles() const override;

    // From a run start that found the library with every entry point the
    // board calls until the run stops.
    bool Ready() const { return m_ready; }

private:
    bool m_ready = false;
};

// ---- K8000

class TK8000Port : public TIOPort {
public:
    // The card number 0..3 (bits 4..7 of BaseAddress).
    int Card() const { return (BaseAddress >> 4) & 0xF; }
};

// IO1..IO16 as outputs: a byte is written only when it changed.
class TK8000_DOutPort final : public TK8000Port {
    QX_CLASS(TK8000_DOutPort)
public:
    TK8000_DOutPort();
    void MachEsJetzt() override;
    // LastWritten := 0xFFFF.
    void SimStart() override;
    std::uint16_t LastWritten = 0xFFFF;
};

// IO1..IO16 as inputs.
class TK8000_DInPort final : public TK8000Port {
    QX_CLASS(TK8000_DInPort)
public:
    TK8000_DInPort();
    void MachEsJetzt() override;
};

// AD1..AD4.
class TK8000_AInPort final : public TK8000Port {
    QX_CLASS(TK8000_AInPort)
public:
    TK8000_AInPort();
    void MachEsJetzt() override;
};

// DAC1..DAC8 (0..10 V, raw 0..63) and DA1 (0..2.55 V, raw 0..255): a pin is
// written only when its raw value changed. The cache lives as long as the
// port (0 at first), not one run.
class TK8000_AOutPort final : public TK8000Port {
    QX_CLASS(TK8000_AOutPort)
public:
    TK8000_AOutPort();
    void MachEsJetzt() override;
    std::array<std::uint16_t, 9> LastWritten{};
};

class TK8000 final : public TIOInterface {
    QX_CLASS(TK8000)
public:
    // "Velleman K8000", the four sub-ports, LPT 1 and card 0.
    TK8000();

    // The sub-ports at most every 100 ms (by the tick count), while ready.
    void MachEsJetzt() override;
    // The combo rows of the port and the card.
    void getKonfigData() override;
    void setKonfigData() override;
    // Loads the library silently; with it, Start_K8000, the port's code
    // (SelectI2CprinterPort), ConfigAllIOasOutput and the sub-ports'
    // start; without it nothing starts.
    void SimStart() override;
    // Stop_K8000 when the run started the board.
    void SimStop() override;
    // The printer port's range: 0x378, 0x278 or 0x3BC and the three after.
    int RequestPortAccess() override;
    // "Name" and "Device" (two hex digits).
    void SaveToIni(IniFile& ini, const QString& section) override;
    void LoadFromIni(const IniFile& ini, const QString& section) override;
    QString Praefix() const override;
    QString BiboName() const override;
    QString Beschriftung() const override;
    // The library's Linux file beside the program; never the printer-port
    // driver or helper program the Windows library needs.
    QStringList DataFiles() const override;

    // The printer port index (0 LPT1, 1 LPT2, 2 LPT3) and the card.
    int PortIndex() const { return BaseAddress & 0xF; }
    int Card() const { return (BaseAddress >> 4) & 0xF; }
    bool Ready() const { return m_ready; }

    // The dialog's copies of the port index and the card.
    int PortEdit = 0;
    int CardEdit = 0;

private:
    bool m_ready = false;
    std::uint32_t m_lastTransfer = 0;
    QStringList m_ports;
    QStringList m_cards;
};
