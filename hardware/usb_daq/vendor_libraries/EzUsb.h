#pragma once
// The three HYGROSENS boxes on the EZ-USB chip, each through its small
// library beside the program: THT_USB_8841 (8 digital outputs, 8 digital
// inputs, 4 A/D inputs, one D/A output), THT_USB_32In32Out (32 digital
// outputs and inputs) and THT_USB_REL (8 relays, 8 digital inputs).
//
// BaseAddress is the card number 0..31 set on the box. While the board
// prepares a run the driver loads its library and probes the device slots
// 0..31 for the identifier card + type offset (1024, 512 or 256); the slot
// found serves the whole run (255: none, and every transfer is skipped; a
// missing library gives none too, without a message). Each sub-port talks
// to its box at most once per 100 ms of the millisecond tick count
// (Clock::instance()); the input ports of the 8841 and the relay card copy
// the byte their output port's last transfer brought, in every step.

#include "hardware/usb_daq/vendor_libraries/DeviceNumberInterface.h"
#include "hardware/usb_daq/vendor_libraries/VendorBindings.h"

#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

// The slot of a box that was not found.
inline constexpr std::uint8_t kNoSlot = 255;
// The least time between two transfers of one sub-port, in milliseconds.
inline constexpr std::uint32_t kEzUsbTransferMs = 100;

// What every transferring sub-port keeps: the run's slot and the tick count
// of its last transfer.
struct TEzUsbLink {
    std::uint8_t Slot = kNoSlot;
    std::uint32_t LastTransfer = 0;
    // True when the port is active, more than 100 ms passed since the last
    // transfer (a tick count below it restarts the time from there) and the
    // box was found; the transfer time is taken whenever the time is up.
    bool Due(bool active);
};

// The common part of the three boxes: the search at preparation, the card
// row, the connection settings, opening at the start.
class TEzUsbInterface : public TDeviceNumberInterface {
public:
    // The box's library, its GetDeviceError, the identifier's type offset,
    // and whether the run's stop closes the slot.
    using ErrorEntry = TEntry<std::int32_t(std::uint8_t)>;
    TEzUsbInterface(TEzUsbLibrary& library, const ErrorEntry& getDeviceError, int typeOffset, bool closeAtStop);

    void getKonfigData() override;
    void setKonfigData() override;
    void SimStart() override;
    void SimStop() override;
    void PrepareDevice(TRunContext& run) override;
    // The box's library when it lies beside the program.
    QStringList DataFiles() const override;
    // Probes slots 0..31: a slot that opens without error is closed again
    // and answers when its identifier is card + the type offset; kNoSlot
    // when none does.
    std::uint8_t FindCard(std::uint8_t card);

    // The slot the box was found in for this run.
    std::uint8_t DeviceSlot = kNoSlot;

protected:
    // Loads the box's library silently; false without it or without an
    // entry point the driver calls.
    virtual bool LoadLibrary() = 0;
    // At the run start, after the box was opened: the ports' own start.
    virtual void StartPorts() {}
    // The ports that transfer, given their slot at the start.
    std::vector<TEzUsbLink*> Links;

private:
    TEzUsbLibrary& m_library;
    const ErrorEntry& m_getDeviceError;
    int m_typeOffset;
    bool m_closeAtStop;
};

// Eight outputs written in one call that returns the box's input byte
// (the 8841's digital outputs, the relay card's relays).
class TEzUsbByteOutPort : public TDOutPort {
public:
    void MachEsJetzt() override;
    TEzUsbLink Link;
    // The input byte the last transfer returned.
    std::uint8_t InByte = 0;

protected:
    // Writes the outputs (pin 0 = bit 0), answers the input byte.
    virtual std::uint8_t Exchange(std::uint8_t slot, std::uint8_t outputs) = 0;
};

// Eight inputs that show, in every step of the run, the input byte their
// output port's last transfer returned (pin 0 = bit 0).
class TEzUsbByteInPort : public TDInPort {
public:
    explicit TEzUsbByteInPort(const TEzUsbByteOutPort& source) : m_source(source) {}
    void MachEsJetzt() override;

private:
    const TEzUsbByteOutPort& m_source;
};

// ---- OUT8-IN8-AD4-DA

class THT_USB_8841DOutPort : public TEzUsbByteOutPort {
    QX_CLASS(THT_USB_8841DOutPort)
public:
    THT_USB_8841DOutPort();

protected:
    std::uint8_t Exchange(std::uint8_t slot, std::uint8_t outputs) override;
};

class THT_USB_8841DInPort : public TEzUsbByteInPort {
    QX_CLASS(THT_USB_8841DInPort)
public:
    explicit THT_USB_8841DInPort(const TEzUsbByteOutPort& source);
};

class THT_USB_8841AInPort : public TIOPort {
    QX_CLASS(THT_USB_8841AInPort)
public:
    THT_USB_8841AInPort();
    void MachEsJetzt() override;
    // Mode 0..3 (four single-ended, three differential, two single-ended
    // and one differential, two differential): the pins of the mode.
    void SetMode(int mode);
    // The number of pins of a mode 0..3.
    static int PinsOfMode(int mode);
    // The mode items of the settings dialog.
    static QStringList ModeItems();
    TEzUsbLink Link;
    // The bytes of the last read (the first is skipped): a read that
    // writes nothing leaves the pins as they were.
    std::array<std::uint8_t, 5> Raw{};
    int Mode = 0;
    // The converter's control byte, 0x44 + 16 x mode from the run start.
    std::uint8_t Control = 0;
};

class THT_USB_8841AOutPort : public TIOPort {
    QX_CLASS(THT_USB_8841AOutPort)
public:
    explicit THT_USB_8841AOutPort(const std::uint8_t& control);
    // Writes the control byte and the DA value every 100 ms.
    void MachEsJetzt() override;
    TEzUsbLink Link;

private:
    const std::uint8_t& m_control;
};

class THT_USB_8841 : public TEzUsbInterface {
    QX_CLASS(THT_USB_8841)
public:
    THT_USB_8841();
    void getKonfigData() override;
    void setKonfigData() override;
    void writeToStream(StreamWriter& writer) override;
    void readFromStream(StreamReader& reader) override;
    QString Praefix() const override;
    QString BiboName() const override;
    QString Beschriftung() const override;

    THT_USB_8841DOutPort* DOut = nullptr;
    THT_USB_8841DInPort* DIn = nullptr;
    THT_USB_8841AInPort* AIn = nullptr;
    THT_USB_8841AOutPort* AOut = nullptr;

protected:
    bool LoadLibrary() override;
    void StartPorts() override;

private:
    int m_modeEdit = 0;
};

// ---- IN32-OUT32

class THT_USB_32In32OutDOutPort : public TIOPort {
    QX_CLASS(THT_USB_32In32OutDOutPort)
public:
    THT_USB_32In32OutDOutPort();
    void MachEsJetzt() override;
    TEzUsbLink Link;
};

class THT_USB_32In32OutDInPort : public TIOPort {
    QX_CLASS(THT_USB_32In32OutDInPort)
public:
    THT_USB_32In32OutDInPort();
    void MachEsJetzt() override;
    TEzUsbLink Link;
    // The bytes of the last read, kept for a read that writes nothing.
    std::array<std::uint8_t, 4> Raw{};
};

class THT_USB_32In32Out : public TEzUsbInterface {
    QX_CLASS(THT_USB_32In32Out)
public:
    THT_USB_32In32Out();
    // Only the port whose turn it is, then the other one.
    void MachEsJetzt() override;
    QString Praefix() const override;
    QString BiboName() const override;
    QString Beschriftung() const override;

    THT_USB_32In32OutDOutPort* DOut = nullptr;
    THT_USB_32In32OutDInPort* DIn = nullptr;
    TIOPort* Next = nullptr;

protected:
    bool LoadLibrary() override;
    void StartPorts() override;
};

// ---- REL8HC-IN8-USB

class THT_USB_RELDOutPort : public TEzUsbByteOutPort {
    QX_CLASS(THT_USB_RELDOutPort)
public:
    THT_USB_RELDOutPort();

protected:
    std::uint8_t Exchange(std::uint8_t slot, std::uint8_t outputs) override;
};

class THT_USB_RELDInPort : public TEzUsbByteInPort {
    QX_CLASS(THT_USB_RELDInPort)
public:
    explicit THT_USB_RELDInPort(const TEzUsbByteOutPort& source);
};

class THT_USB_REL : public TEzUsbInterface {
    QX_CLASS(THT_USB_REL)
public:
    THT_USB_REL();
    QString Praefix() const override;
    QString BiboName() const override;
    QString Beschriftung() const override;

    THT_USB_RELDOutPort* Relays = nullptr;
    THT_USB_RELDInPort* DIn = nullptr;

protected:
    bool LoadLibrary() override;
};
