#pragma once
// BMC measurement modules behind the maker's automation controls, one
// control per interface:
//  - meM-ADDA and USB-AD12 (TBMCMEMADDA, TBMC_USB_AD12): 16 analog inputs,
//    1 analog output, 4 digital inputs, 4 digital outputs;
//  - meM-ADfo (TBMCMEMADFO): 8 relays, 8 opto inputs, 16 analog inputs,
//    1 analog output;
//  - meM-PIO and USB-PIO (TBMCMEMPIO, TBMCUSBPIO): ports A, B, C low and
//    C high with directions in the form of an 8255 control word;
//  - PC16/PC20 card (TBMC_PC20): 16 analog inputs, 2 analog outputs, 32
//    digital lines in four groups of eight with a direction each.
//
// The device number is the interface's BaseAddress. The meM controls are
// created with the interface (errors switched off, card 0) and freed with
// it; the PC20's control is created with the interface and kept with the
// program's controls until the program ends (ProgramControls.h). An interface whose control cannot
// be created does nothing in a run; opening its settings warns that the
// maker's driver is needed (the meM interfaces then open no dialog, the
// PC20 opens its own).
//
// The meM modules get a service call at most every 50 ms (millisecond
// tick count) and write their outputs only on change; the PC20 writes all
// its outputs on every step and each of its ports waits 0.1 ms first.
// Errors raised by the controls leave the step (the hardware component
// reports them). A value read that is not finite leaves its pin as it was;
// an output that is not finite writes nothing (BmcValues.h).

#include "hardware/framework/IOInterface.h"
#include "hardware/usb_daq/activex/Automation.h"

#include <QUuid>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

inline constexpr QUuid kMemPioClassId{0xEF954698, 0xF5A8, 0x11D3, 0x83, 0x14, 0x00, 0x10, 0x5A, 0x38, 0x31, 0xC1};
inline constexpr QUuid kMemAddaClassId{0x5653F80C, 0x009B, 0x11D4, 0x83, 0x1F, 0x00, 0x10, 0x5A, 0x38, 0x31, 0xC1};
inline constexpr QUuid kMemAdfoClassId{0x119E24F6, 0xA019, 0x11D4, 0x83, 0xB3, 0x00, 0x10, 0x5A, 0x38, 0x31, 0xC1};
inline constexpr QUuid kPC20ClassId{0xE827D883, 0xC8F2, 0x11CF, 0xBC, 0x1A, 0x00, 0x80, 0x48, 0x9D, 0x4C, 0xB5};

// Dispatch identifiers of the controls.
namespace memadda {
inline constexpr int kCardId = 1;
inline constexpr int kDisableErrors = 5;
inline constexpr int kService = 8;
inline constexpr int kAnalogIn = 9;
inline constexpr int kAnalogOut = 10;
inline constexpr int kDigitalOut = 14;
inline constexpr int kDigitalIn = 16;
}  // namespace memadda
namespace mempio {
inline constexpr int kCardId = 3;
inline constexpr int kDirPort1 = 5;  // 6, 7, 8: port 2, port 3 low, port 3 high
inline constexpr int kDisableErrors = 9;
inline constexpr int kDigitalOut = 14;
inline constexpr int kService = 15;
inline constexpr int kDigitalIn = 17;
}  // namespace mempio
namespace pc20 {
inline constexpr int kCardId = 2;
inline constexpr int kAnalogIn = 3;
inline constexpr int kAnalogOut = 4;
inline constexpr int kLine = 5;
inline constexpr int kDirGroup1 = 6;  // 7, 8, 9: the groups of lines 9.., 17.., 25..
inline constexpr int kAnalogInRange = 10;
}  // namespace pc20

// The least time between two service calls of a meM module, in ms.
inline constexpr std::uint32_t kMemServiceMs = 50;

// A port that makes its device calls through its interface's control.
struct TBmcControlled {
    TAutomationControl* Control = nullptr;
};

// ---------------------------------------------------------------- meM-ADDA and meM-ADfo

// Analog inputs AI1..AI16 ("Analog IN" n), -5..5.
class TBMCMEMADDA_AIN : public TAInPort, public TBmcControlled {
    QX_CLASS(TBMCMEMADDA_AIN)
public:
    TBMCMEMADDA_AIN();
    void MachEsJetzt() override;
};

// Analog output AO1, -5..5: the value limited to -5..5, written when it
// differs from the last one written (-99 at the start).
class TBMCMEMADDA_AOUT : public TAOutPort, public TBmcControlled {
    QX_CLASS(TBMCMEMADDA_AOUT)
public:
    TBMCMEMADDA_AOUT();
    void SimStart() override;
    void MachEsJetzt() override;
    Extended Last = -99.0L;
};

// Digital inputs of port 1: DI1..DI4 of the meM-ADDA (the low 8 bits of
// the reading), D1..D8 "Opto IN" of the meM-ADfo (the whole reading).
class TBMCMEMADDA_DIN : public TDInPort, public TBmcControlled {
    QX_CLASS(TBMCMEMADDA_DIN)
public:
    TBMCMEMADDA_DIN();
    void MachEsJetzt() override;

protected:
    std::uint16_t m_mask = 0x00FF;
};

// Digital outputs of port 2 (DO1..DO4, "DOut " n), written when the pattern
// changed (0xFFFF at the start).
class TBMCMEMADDA_DOUT : public TDOutPort, public TBmcControlled {
    QX_CLASS(TBMCMEMADDA_DOUT)
public:
    TBMCMEMADDA_DOUT();
    void SimStart() override;
    void MachEsJetzt() override;
    std::uint32_t Last = 0xFFFF;
};

class TBMCMEMADFO_Relais : public TBMCMEMADDA_DOUT {
    QX_CLASS(TBMCMEMADFO_Relais)
public:
    TBMCMEMADFO_Relais();
};

class TBMCMEMADFO_Opto : public TBMCMEMADDA_DIN {
    QX_CLASS(TBMCMEMADFO_Opto)
public:
    TBMCMEMADFO_Opto();
};

class TBMCMEMADFO_AIN : public TBMCMEMADDA_AIN {
    QX_CLASS(TBMCMEMADFO_AIN)
};

class TBMCMEMADFO_AOUT : public TBMCMEMADDA_AOUT {
    QX_CLASS(TBMCMEMADFO_AOUT)
};

// What the meM interfaces share: the owned control, the "Gerät [hex]" row,
// the warning without a control and the paced service call.
class TBMCMemInterface : public TIOInterface {
public:
    // Makes the control of that class: errors switched off and card 0; a
    // failure at any of these leaves the interface without a control.
    TBMCMemInterface(const QUuid& classId, int disableErrorsId, int cardId, int serviceId);
    ~TBMCMemInterface() override;

    // Without a control: the driver warning, no dialog (mrCancel).
    int Configure() override;
    void getKonfigData() override;
    // BaseAddress from the hexadecimal text.
    void setKonfigData() override;
    // Inherited; with a control CardId := device number, UpdateSubPorts,
    // ResetPins, the service clock starts.
    void SimStart() override;
    // Without a control nothing; the service call when more than 50 ms have
    // passed, then every port that is not waiting.
    void MachEsJetzt() override;
    // Base addresses; every port takes the control.
    void UpdateSubPorts() override;

    QString Praefix() const override { return m_praefix; }
    QString BiboName() const override { return m_biboName; }
    // The caption given, else the Name.
    QString Beschriftung() const override { return m_caption.isEmpty() ? Name : m_caption; }

    std::unique_ptr<TAutomationControl> Control;
    std::uint32_t LastService = 0;

protected:
    void SetNames(const char* praefix, const char* biboName, const char* caption);

private:
    QString m_praefix;
    QString m_biboName;
    QString m_caption;
    int m_cardId;
    int m_serviceId;
};

class TBMCMEMADDA : public TBMCMemInterface {
    QX_CLASS(TBMCMEMADDA)
public:
    TBMCMEMADDA();

    TBMCMEMADDA_AIN* AIn = nullptr;
    TBMCMEMADDA_AOUT* AOut = nullptr;
    TBMCMEMADDA_DIN* DIn = nullptr;
    TBMCMEMADDA_DOUT* DOut = nullptr;
};

class TBMC_USB_AD12 : public TBMCMEMADDA {
    QX_CLASS(TBMC_USB_AD12)
public:
    TBMC_USB_AD12();
};

class TBMCMEMADFO : public TBMCMemInterface {
    QX_CLASS(TBMCMEMADFO)
public:
    TBMCMEMADFO();

    TBMCMEMADFO_Relais* Relays = nullptr;
    TBMCMEMADFO_Opto* Opto = nullptr;
    TBMCMEMADFO_AIN* AIn = nullptr;
    TBMCMEMADFO_AOUT* AOut = nullptr;
};

// ---------------------------------------------------------------- meM-PIO

// Bits of the direction word (an 8255 control word).
namespace piodir {
inline constexpr std::int32_t kMode = 0x80;
inline constexpr std::int32_t kAInput = 0x10;
inline constexpr std::int32_t kBInput = 0x02;
inline constexpr std::int32_t kCLowInput = 0x01;
inline constexpr std::int32_t kCHighInput = 0x08;
}  // namespace piodir

// A port of the meM-PIO. Giving it a direction names it after the
// direction, sets its pins' short names back and, with a control and a
// device number other than 0, writes the direction to the control (0 input,
// 1 output).
class TMEMPIOPort : public TIOPort, public TBmcControlled {
public:
    virtual void SetInput();
    virtual void SetOutput();
    std::uint32_t Last = 0;

protected:
    // Device port (1, 2, 3), direction property, the name's letter and
    // bits, the short names' letter and first bit.
    TMEMPIOPort(int devicePort, int directionId, QChar letter, const char* bits, int firstBit);
    void setDirection(bool input);
    // Port A and B: the reading to the pins, or the pattern when changed.
    void transferWhole();
    int m_devicePort;

private:
    int m_directionId;
    QChar m_letter;
    const char* m_bits;
    int m_firstBit;
};

class TMEMPIOPortA : public TMEMPIOPort {
    QX_CLASS(TMEMPIOPortA)
public:
    TMEMPIOPortA();
    void MachEsJetzt() override { transferWhole(); }
};

class TMEMPIOPortB : public TMEMPIOPort {
    QX_CLASS(TMEMPIOPortB)
public:
    TMEMPIOPortB();
    void MachEsJetzt() override { transferWhole(); }
};

// Port C bits 0..3: as an input its pins take bits 0..3 of port 3; as an
// output it only keeps its pattern for port C high.
class TMEMPIOPortCL : public TMEMPIOPort {
    QX_CLASS(TMEMPIOPortCL)
public:
    TMEMPIOPortCL();
    void MachEsJetzt() override;
    // The lower nibble last kept as an output (0 until then).
    std::uint32_t Nibble = 0;
};

// Port C bits 4..7: writes port 3 with its own nibble (0 as an input) and
// the nibble of port C low, when that changed.
class TMEMPIOPortCH : public TMEMPIOPort {
    QX_CLASS(TMEMPIOPortCH)
public:
    TMEMPIOPortCH();
    void MachEsJetzt() override;
    TMEMPIOPortCL* Low = nullptr;
};

class TBMCMEMPIO : public TBMCMemInterface {
    QX_CLASS(TBMCMEMPIO)
public:
    TBMCMEMPIO();
    // The "Gerät [hex]" row, and outside run-time mode and a run the four
    // direction rows, which give the ports their directions at once.
    void getKonfigData() override;
    // The direction word from the rows; the ports take it.
    void setKonfigData() override;
    // After the interface record: the direction word.
    void writeToStream(StreamWriter& writer) override;
    void readFromStream(StreamReader& reader) override;
    // Inherited, then every port's last pattern := its complement, so each
    // output is written on the first step.
    void SimStart() override;
    // Base addresses, then each port's direction from the word.
    void UpdateSubPorts() override;

    std::int32_t Direction = 0x8A;
    std::array<TMEMPIOPort*, 4> Ports{};

private:
    void applyRows();
    // The direction rows' choices while the dialog is open (0 input).
    std::array<int, 4> m_rows{};
    bool m_rowsShown = false;
};

class TBMCUSBPIO : public TBMCMEMPIO {
    QX_CLASS(TBMCUSBPIO)
public:
    TBMCUSBPIO();
};

// ---------------------------------------------------------------- PC16/PC20

class TBMC_PC20Port : public TIOPort {
public:
    // Without a control nothing; otherwise a 0.1 ms wait and the transfer.
    void MachEsJetzt() override;
    TAutomationControl* Karte = nullptr;

protected:
    virtual void transfer(TAutomationControl& card) = 0;
};

// An1..An16 ("Analog In" n), 0..10.
class TBMC_PC20_AInPort : public TBMC_PC20Port {
    QX_CLASS(TBMC_PC20_AInPort)
public:
    TBMC_PC20_AInPort();

protected:
    void transfer(TAutomationControl& card) override;
};

// AO1, AO2 ("Analog Out" n), 0..10, written on every step.
class TBMC_PC20_AOutPort : public TBMC_PC20Port {
    QX_CLASS(TBMC_PC20_AOutPort)
public:
    TBMC_PC20_AOutPort();

protected:
    void transfer(TAutomationControl& card) override;
};

// Eight lines from FirstLine + 1 ("Digital " n); inputs read each line,
// outputs write each line on every step.
class TBMC_PC20_Digital : public TBMC_PC20Port {
public:
    int FirstLine = 0;

protected:
    explicit TBMC_PC20_Digital(int firstLine);
    void transfer(TAutomationControl& card) override;
};

class TBMC_PC20_Digital1bis8 : public TBMC_PC20_Digital {
    QX_CLASS(TBMC_PC20_Digital1bis8)
public:
    TBMC_PC20_Digital1bis8() : TBMC_PC20_Digital(0) {}
};
class TBMC_PC20_Digital9bis16 : public TBMC_PC20_Digital {
    QX_CLASS(TBMC_PC20_Digital9bis16)
public:
    TBMC_PC20_Digital9bis16() : TBMC_PC20_Digital(8) {}
};
class TBMC_PC20_Digital17bis24 : public TBMC_PC20_Digital {
    QX_CLASS(TBMC_PC20_Digital17bis24)
public:
    TBMC_PC20_Digital17bis24() : TBMC_PC20_Digital(16) {}
};
class TBMC_PC20_Digital25bis32 : public TBMC_PC20_Digital {
    QX_CLASS(TBMC_PC20_Digital25bis32)
public:
    TBMC_PC20_Digital25bis32() : TBMC_PC20_Digital(24) {}
};

class TBMC_PC20 : public TIOInterface {
    QX_CLASS(TBMC_PC20)
public:
    TBMC_PC20();

    // Without a control the driver warning first; the dialog opens anyway.
    int Configure() override;
    void getKonfigData() override;
    // Device number from the decimal text (a text that is no whole number
    // 0..65535 keeps it, with a message), the groups' directions.
    void setKonfigData() override;
    // After the interface record: range index, the input flags of the four
    // groups.
    void writeToStream(StreamWriter& writer) override;
    void readFromStream(StreamReader& reader) override;
    // Device number 0 or no control: nothing (the ports stay inactive but
    // still call the control). Otherwise card, range and the groups'
    // directions to the control, then the inherited start.
    void SimStart() override;
    // Every port's Karte := the control.
    void UpdateSubPorts() override;
    QString Praefix() const override;
    QString BiboName() const override;
    QString Beschriftung() const override;

    TAutomationControl* Control = nullptr;
    std::int32_t RangeIndex = 0;
    std::array<TBMC_PC20_Digital*, 4> Groups{};

private:
    QString m_deviceText;
    std::array<int, 4> m_groupRows{};
    bool m_groupRowsShown = false;
};
