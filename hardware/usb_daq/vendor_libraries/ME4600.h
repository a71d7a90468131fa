#pragma once
// The Meilhaus ME-4600 multi-function card through the maker's library
// "ME4000.dll" (me4000.so on Linux): 1 to 32 analog inputs, each with its
// own range, polarity and input mode, four analog outputs of +/-10 V and
// four 8-bit digital ports whose directions are chosen in the dialog. The
// card number (0..31) is the base address, copied into the sub-ports.
//
// The library converts between raw values and volts; its return codes are
// not examined. The card binding is freed at exit; the 8254 counter binds
// the same file on its own.
//
// Without the library construction is silent, opening the settings warns
// and then opens the dialog, a run start warns, and the run makes no card
// call.
//
// Readings: the variables a read call fills start as the pin's present
// value, so a call that writes nothing leaves the pin as it was; a reading
// that is not finite leaves it too.
//
// Per analog input pin: Config[0] range ("2,5 V", "10 V"), Spare2 polarity
// (unipolar, bipolar), Spare1 input mode (single-ended, differential); at
// run start the library's codes go into Config[1] (range) and Config[2]
// (input mode).

#include "hardware/framework/IOInterface.h"
#include "hardware/usb_daq/vendor_libraries/VendorLibrary.h"

#include <array>
#include <cstdint>

// ---- "ME4000.dll": the card functions of the ME-4600 (C calling
// convention; raw values are 16 bits).
class TME4000CardLibrary final : public TVendorBinding {
public:
    TME4000CardLibrary() : TVendorBinding(VendorFile::ME4000) {}

    TEntry<std::int32_t(std::int32_t card, std::int32_t channel, std::int32_t range, std::int32_t mode,
                        std::int32_t trigger, std::int32_t reserved1, std::int32_t reserved2, std::int16_t* raw)>
        me4000AISingle{*this, "me4000AISingle"};
    TEntry<std::int32_t(std::int16_t raw, std::int32_t range, double* volts)> me4000AIDigitToVolt{
        *this, "me4000AIDigitToVolt"};
    TEntry<std::int32_t(double volts, std::uint16_t* raw)> me4000AOVoltToDigit{*this, "me4000AOVoltToDigit"};
    TEntry<std::int32_t(std::int32_t card, std::int32_t channel, std::int32_t mode, std::int32_t reserved1,
                        std::int32_t reserved2, std::uint16_t raw)>
        me4000AOSingle{*this, "me4000AOSingle"};
    TEntry<std::int32_t(std::int32_t card, std::int32_t port, std::int32_t direction)> me4000DIOConfig{
        *this, "me4000DIOConfig"};
    // The value cell is 32 bits wide; only its low byte is used.
    TEntry<std::int32_t(std::int32_t card, std::int32_t port, std::uint32_t* value)> me4000DIOGetByte{
        *this, "me4000DIOGetByte"};
    TEntry<std::int32_t(std::int32_t card, std::int32_t port, std::uint32_t value)> me4000DIOSetByte{
        *this, "me4000DIOSetByte"};
};
TME4000CardLibrary& ME4000CardLibrary();

// The library's codes.
namespace ME4000 {
// Range by polarity and range index ("2,5 V", "10 V").
inline constexpr std::int32_t UnipolarRange2V5 = 131588;
inline constexpr std::int32_t UnipolarRange10V = 131587;
inline constexpr std::int32_t BipolarRange2V5 = 131586;
inline constexpr std::int32_t BipolarRange10V = 131585;
inline constexpr std::int32_t SingleEnded = 131841;
inline constexpr std::int32_t Differential = 131842;
// The trigger mode of a single conversion, of a single output.
inline constexpr std::int32_t AITriggerSoftware = 132097;
inline constexpr std::int32_t AOTriggerSoftware = 196865;
inline constexpr std::int32_t PortInput = 262657;
inline constexpr std::int32_t PortOutput = 262658;
// The range code of a pin's Config[0] and Spare2.
std::int32_t RangeCode(const TPin& pin);
// The input-mode code of a pin's Spare1.
std::int32_t InputModeCode(const TPin& pin);
} // namespace ME4000

class TME4600;

// The analog inputs "AD0".."AD31" in volts, read with a wait of 5 ms each.
class TME4600AInPort final : public TAInPort {
    QX_CLASS(TME4600AInPort)
public:
    explicit TME4600AInPort(const TME4600& owner);
    // Removes channels from the end, or appends new ones numbered by their
    // place (unipolar "2,5 V", single-ended).
    void SetCount(int n);
    // With the library: the codes of every channel into Config[1], Config[2].
    void SimStart() override;
    void MachEsJetzt() override;
    // A stored channel count outside 1..32 raises StreamError.
    void readFromStream(StreamReader& reader) override;

private:
    const TME4600& m_owner;
};

// The analog outputs "DA0".."DA3", -10..10 V, each written when it changes.
class TME4600AOutPort final : public TAOutPort {
    QX_CLASS(TME4600AOutPort)
public:
    explicit TME4600AOutPort(const TME4600& owner);
    // A record with other than the card's four outputs is refused.
    void readFromStream(StreamReader& reader) override;
    // LastValue of every pin := -111, which no output takes: the first step
    // writes every channel.
    void SimStart() override;
    void MachEsJetzt() override;

private:
    const TME4600& m_owner;
};

// A digital port A..D of eight pins, input or output.
class TME4600DPort final : public TIOPort {
    QX_CLASS(TME4600DPort)
public:
    explicit TME4600DPort(const TME4600& owner);
    // 0 input, 1 output: the pins' direction and the port's name in the
    // current language.
    void SetDirection(std::uint8_t direction);
    // The letter and its eight pins.
    void SetPortLetter(char letter);
    // With the library: the port number from the letter and the direction
    // sent to the card.
    void SimStart() override;
    // An input reads its byte (then waits 1 ms); an output writes its byte
    // when it differs from the one last written, in this run or before.
    void MachEsJetzt() override;
    // The port record, then Direction.
    void writeToStream(StreamWriter& writer) override;
    void readFromStream(StreamReader& reader) override;

    std::uint8_t Direction = 0;
    char PortLetter = 'A';
    std::int32_t PortNumber = 0;
    std::uint16_t LastWritten = 0;

private:
    const TME4600& m_owner;
};

class TME4600 final : public TIOInterface {
    QX_CLASS(TME4600)
public:
    TME4600();
    // Drops the pin editor's events when they call this card, and its ports
    // when they are this card's.
    ~TME4600() override;

    // Inherited, then the rows: card, channels and the four port directions;
    // the channel and direction rows change the pins at once.
    void getKonfigData() override;
    // The card number, the channel count and the directions, then inherited.
    void setKonfigData() override;
    // The warning without the library, then the dialog in any case.
    int Configure() override;
    // The ports start, then the library check (the result of the run).
    void SimStart() override;
    QString Praefix() const override;
    QString BiboName() const override;
    QString Beschriftung() const override;

    // The library check: with the warning captioned "ME4600" when missing.
    bool CheckLibrary() const;
    // n limited to 1..32.
    void SetChannelCount(int n);
    // The open dialog's channel and direction rows into the ports.
    void SettingsChanged();
    // The per-pin dialog of the analog input the pin editor shows.
    void EditAInPin();
    // The pin editor's range line for the analog input it shows.
    void ShowAInRange();
    // "2.5 Volt, unipolar, single-ended" and the like.
    static QString RangeLine(const TPin& pin);

    // The run found the library.
    bool Ready() const { return m_ready; }
    int ChannelCount() const { return AIn->PinCount(); }

    TME4600AInPort* AIn = nullptr;
    TME4600AOutPort* AOut = nullptr;
    std::array<TME4600DPort*, 4> DPorts{};

    // The dialog's copies.
    std::int32_t ChannelEdit = 4;
    std::array<std::int32_t, 4> DirectionEdit{};

private:
    // Whether the pin is an analog input of this card.
    bool ownsInput(const TPin* pin) const;
    void hookPinEditor();

    QStringList m_cards;
    QStringList m_directions;
    // The rows of the open dialog (-1: none).
    int m_channelRow = -1;
    std::array<int, 4> m_directionRows{-1, -1, -1, -1};
    bool m_ready = false;
};
