#pragma once
// The WASCO PCI cards through the maker's library "Wasco.dll" (wasco.so on
// Linux): TWasco gives a circuit clocked access to one register of a card.
// The user chooses a board, a function (read or write a byte, word or
// double word) and a register by name; at every falling edge of the clock
// pin "|CLK" the interface reads the register into its bit pins or writes
// its bit pins to the register.
//
// The board number is the base address (0: none). Every WASCO interface
// shares one table of 256 board handles kept with the binding; a board is
// opened at every run start and never closed. A board number outside the
// table (the base address holds 16 bits, a file or an INI may carry any)
// opens nothing and transfers nothing, like board 0.
//
// Without the library construction is silent, opening the settings warns
// and then opens the dialog with no board to choose, a run start warns, and
// the run makes no library call.

#include "hardware/framework/IOInterface.h"
#include "hardware/usb_daq/vendor_libraries/VendorLibrary.h"

#include <array>
#include <cstdint>

// ---- "Wasco.dll" (the platform's standard calling convention; board
// numbers and handles are 16 bits). The library is freed at exit; the board
// handles go with it.
class TWascoLibrary final : public TVendorBinding {
public:
    TWascoLibrary() : TVendorBinding(VendorFile::Wasco) {}

    // The board-information record: it starts with the board's description
    // as a zero-terminated text.
    static constexpr int kBoardInfoSize = 336;
    static constexpr int kBoards = 256;

    TEntry<std::int32_t(std::uint16_t board, void* info)> wasco_getBoardInfo{*this, "wasco_getBoardInfo"};
    TEntry<std::int32_t(std::uint16_t* handle, void* info)> wasco_openBoard{*this, "wasco_openBoard"};
    // The reads answer at least the width they read; the driver takes the
    // low byte, word or double word.
    TEntry<std::uint32_t(std::uint16_t handle, std::uint32_t offset)> wasco_inportB{*this, "wasco_inportB"};
    TEntry<std::uint32_t(std::uint16_t handle, std::uint32_t offset)> wasco_inportW{*this, "wasco_inportW"};
    TEntry<std::uint32_t(std::uint16_t handle, std::uint32_t offset)> wasco_inportD{*this, "wasco_inportD"};
    TEntry<void(std::uint16_t handle, std::uint32_t offset, std::uint32_t value)> wasco_outportB{*this,
                                                                                                "wasco_outportB"};
    TEntry<void(std::uint16_t handle, std::uint32_t offset, std::uint32_t value)> wasco_outportW{*this,
                                                                                                "wasco_outportW"};
    TEntry<void(std::uint16_t handle, std::uint32_t offset, std::uint32_t value)> wasco_outportD{*this,
                                                                                                "wasco_outportD"};
    // Looked up, never called.
    TEntry<void()> wasco_readAnalogInp{*this, "wasco_readAnalogInp"};
    TEntry<void()> wasco_setChannelProperties{*this, "wasco_setChannelProperties"};
    TEntry<void()> wasco_writeAnalogOut{*this, "wasco_writeAnalogOut"};
    TEntry<void()> wasco_writeAnalogOutEx{*this, "wasco_writeAnalogOutEx"};

    // The handle of a board (0: not open, or a number outside the table).
    std::uint16_t BoardHandle(std::uint32_t board) const;
    // The cell wasco_openBoard writes a board's handle into; none outside
    // the table.
    std::uint16_t* HandleCell(std::uint32_t board);

protected:
    // The handles of a library that is freed mean nothing.
    void BeforeUnload() override { m_handles.fill(0); }

private:
    std::array<std::uint16_t, kBoards> m_handles{};
};
TWascoLibrary& WascoLibrary();

class TWasco;

// The register port: the data pins ("RB" + n read, "WB" + n written; 8, 16
// or 32 by the function), then the clock pin "|CLK", which the circuit
// drives.
class TWascoFunctionPort final : public TIOPort {
    QX_CLASS(TWascoFunctionPort)
public:
    enum Function : std::uint8_t { ReadByte, ReadWord, ReadDWord, WriteByte, WriteWord, WriteDWord };

    explicit TWascoFunctionPort(const TWasco& owner);
    // The function and its pins.
    void SetFunction(std::uint8_t type);
    // The function of a stored record: pins that already have the function's
    // count (data pins and the clock) keep their descriptions; other pins
    // are rebuilt by SetFunction.
    void TakeFunction(std::uint8_t type);
    // The register offset of a table index; 0 outside the table.
    static std::uint32_t RegisterOffset(int index);
    // The 129 register names in table order.
    static const QStringList& RegisterNames();
    // "Read Port (BYTE)" .. "Write Port (DWORD)".
    static QStringList FunctionNames();
    // 8, 16 or 32.
    int DataPinCount() const;
    TPin& ClockPin() { return *Pins.back(); }

    // ClockLevel := the opposite of the clock's level, so a clock that is
    // low at the start transfers once in the first step.
    void SimStart() override;
    // A transfer at a falling clock edge.
    void MachEsJetzt() override;

    std::uint8_t FunctionType = ReadByte;
    // 15: "OPTO_IN_A".
    std::uint8_t RegisterIndex = 15;
    std::uint8_t ClockLevel = 0;

private:
    const TWasco& m_owner;
};

class TWasco final : public TIOInterface {
    QX_CLASS(TWasco)
public:
    TWasco();
    // Lets the pin editor forget this interface's port.
    ~TWasco() override;

    // The library check (the dialog opens all the same), the board, function
    // and register rows; on OK the function and register.
    int Configure() override;
    // Inherited, then the board number.
    void setKonfigData() override;
    // The interface record, then the function and the register index.
    void writeToStream(StreamWriter& writer) override;
    // A function or register index its field cannot hold raises StreamError.
    void readFromStream(StreamReader& reader) override;
    // The port starts, then the library check and the board opened.
    void SimStart() override;
    QString Praefix() const override;
    QString BiboName() const override;
    QString Beschriftung() const override;

    // The library check: with the warning captioned "Wasco" when missing.
    bool CheckLibrary() const;
    // The run found the library.
    bool Ready() const { return m_ready; }
    // Board 0 "Kein", then the boards the library describes.
    QStringList BoardNames() const;

    TWascoFunctionPort* Port = nullptr;

private:
    bool m_ready = false;
    // The dialog's function and register rows.
    int m_functionEdit = 0;
    int m_registerEdit = 15;
};
