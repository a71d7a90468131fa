#pragma once
// The Meilhaus plug-in cards with digital ports, each family through its
// own library (MeilhausBindings.h), loaded when the first interface of the
// family is made and tried again at every settings dialog and run start:
//   - TME1400, TME1000, TME8100: one interface serves one port of the card,
//     chosen in the dialog (letter and direction; the ME-8100 adds its
//     sink/source mode and, on an output port, the enable pin "OE");
//   - TME94, TME95, TME96 (sharing TME9x): the opto cards with fixed ports;
//   - TME630: the relay card with its TTL and opto inputs.
// The card number (0..31) lives in BaseAddress; every library call passes
// the sub-port's copy first. Calls are synchronous, in the GUI thread.
//
// Without its library a card warns when its settings are opened (and shows
// no dialog) and once per run start; the run then makes no library call.
// Return codes are never examined.
//
// Readings: the digital readers clear their result before each call (a
// call that writes nothing reads 0); the ME-630's inputs start from their
// pins' present levels, so a call that writes nothing leaves them as they
// were. Outputs are written when their word changes; the ME-1400 and
// ME-8100 write their first word of every run, the ME-1000 not. The ME-630
// reads its relay word back in every step and writes only a word the card
// does not hold.

#include "hardware/framework/IOInterface.h"

#include <cstdint>
#include <vector>

class IniFile;
class TPropScrollbox;
struct TProp;

// What every card shares: its library check, and no dialog without the
// library.
class TMeilhausCard : public TIOInterface {
public:
    // Without the library: the warning, no dialog, and 2 (cancel).
    int Configure() override;
    // The card's loader; when it fails the warning, and false.
    virtual bool CheckLibrary() const = 0;

    // The dialog's card number.
    int CardEdit = 0;
};

// ---- selectable-port cards

// The port of a selectable-port card: its letter picks the card port
// ('A'.. ; the library's port code by the card's table).
class TMEDIOPort : public TIOPort {
public:
    // PortLetter := letter; Name := "<card> Port <letter>"; the pins of the
    // letter with default names, in the port's present direction.
    void SetPortLetter(char letter);
    // The card's port letters ("A".."F" on the ME-1400) and their codes.
    int LetterCount() const { return int(m_codes.size()); }
    std::int32_t PortCode() const;
    // The port record, then the letter as one character.
    void writeToStream(StreamWriter& writer) override;
    // A letter the card does not have raises StreamError; the port's name
    // follows the letter, the pins stay as stored.
    void readFromStream(StreamReader& reader) override;

    char PortLetter = 'A';
    // The word last written; -1 at the start of a run (not on the ME-1000).
    std::int32_t LastWritten = 0;

protected:
    TMEDIOPort(const char* card, std::vector<std::int32_t> codes, int bits);
    // The pins of the letter (the ME-8100 adds "OE" on an output port).
    virtual void addPins();

    const char* m_card;
    std::vector<std::int32_t> m_codes;
    int m_bits;
};

// ME-1400: ports A, B, C (codes 0..2), D, E, F (codes 8..10), eight pins.
class TME1400DIOPort final : public TMEDIOPort {
public:
    TME1400DIOPort();
    // With the library: the direction call, the port start, LastWritten -1.
    void SimStart() override;
    // Input: the byte, then a wait of 1 ms; output: the byte on a change.
    void MachEsJetzt() override;
};

// ME-1000: ports A..D (codes 0..3), 32 pins.
class TME1000DIOPort final : public TMEDIOPort {
public:
    TME1000DIOPort();
    // The port start, then with the library the direction call.
    void SimStart() override;
    // Input: the 32-bit word; output: the word on a change. No waits.
    void MachEsJetzt() override;
};

// ME-8100: ports A, B (codes 0, 1), 16 pins and on an output port "OE".
class TME8100DIOPort final : public TMEDIOPort {
public:
    TME8100DIOPort();
    // The port start; with the library LastWritten -1 and, on an output
    // port, the sink/source mode.
    void SimStart() override;
    // Input: the word when it is not negative. Output: a falling OE
    // switches the outputs off (tristate on) before the word, a rising OE
    // switches them on after it. No waits.
    void MachEsJetzt() override;
    // The letter, then SinkSource as an integer (0 or 1, else StreamError).
    void writeToStream(StreamWriter& writer) override;
    void readFromStream(StreamReader& reader) override;

    // 0 sink, 1 source.
    std::uint8_t SinkSource = 0;
    // OE as seen last; not reset at a run start.
    bool OELevel = false;

protected:
    void addPins() override;
};

// What the three selectable-port interfaces share: construction, the
// dialog (card, port and direction; the port row rebuilds the pins at
// once), the library check and the run start.
class TMEPortCard : public TMeilhausCard {
public:
    // "Karte", "Port", "Richtung" (combo rows 130 wide), then PortChanged.
    void getKonfigData() override;
    // BaseAddress, direction and letter from the rows; the pins rebuilt.
    void setKonfigData() override;
    // UpdateSubPorts, the library check, then the port's start.
    void SimStart() override;
    QString Praefix() const override;
    QString BiboName() const override;
    QString Beschriftung() const override;

    // The card's loader: true when its library is loaded.
    virtual bool LoadLibrary() const = 0;
    // The loader; when it fails the warning captioned Name, and false.
    bool CheckLibrary() const override;
    // The port row changed: the pins of its letter at once.
    virtual void PortChanged();

    TMEDIOPort& Port() const { return *m_port; }

    // The dialog's copies.
    int PortEdit = 0;
    int DirectionEdit = 1;

protected:
    TMEPortCard(const char* card, std::unique_ptr<TMEDIOPort> port);
    // Rows after the direction row (the ME-8100's mode).
    virtual void addRows(TPropScrollbox&) {}

    const char* m_card;
    TMEDIOPort* m_port;
    // The rows of the open dialog; none otherwise.
    TProp* m_portRow = nullptr;
    TProp* m_directionRow = nullptr;
    TProp* m_modeRow = nullptr;
};

class TME1400 final : public TMEPortCard {
    QX_CLASS(TME1400)
public:
    TME1400();
    bool LoadLibrary() const override;
};

class TME1000 final : public TMEPortCard {
    QX_CLASS(TME1000)
public:
    TME1000();
    bool LoadLibrary() const override;
    // "Name" and "Device" (the card number as four hex digits).
    void SaveToIni(IniFile& ini, const QString& section) override;
    void LoadFromIni(const IniFile& ini, const QString& section) override;
};

class TME8100 final : public TMEPortCard {
    QX_CLASS(TME8100)
public:
    TME8100();
    bool LoadLibrary() const override;
    // Also SinkSource from the mode row.
    void setKonfigData() override;
    // Also shows the mode row only while the direction row says output.
    void PortChanged() override;

    int ModeEdit = 0;

protected:
    // The direction row rebuilds the pins too; the mode row "Modus".
    void addRows(TPropScrollbox& rows) override;
};

// ---- opto cards with fixed ports

enum class ME9xModel : std::uint8_t { ME94, ME95, ME96 };

// A fixed port: A, B or C as inputs, A or B as outputs. LastWritten -1 at
// every run start.
class TME9xDIOPort final : public TIOPort {
public:
    enum class Role { AIn, BIn, CIn, AOut, BOut };
    TME9xDIOPort(ME9xModel model, Role role);
    void SimStart() override;
    // With the library: inputs read their byte (cleared first), outputs
    // write theirs on a change; then a wait of 2 ms.
    void MachEsJetzt() override;

    ME9xModel Model;
    Role PortRole;
    std::int32_t LastWritten = -1;
};

class TME9x : public TMeilhausCard {
public:
    // "Karte" (combo row 130 wide).
    void getKonfigData() override;
    void setKonfigData() override;
    // The ports' start, UpdateSubPorts, the library check, then with the
    // library the interrupt disable of the ME-94 or ME-96.
    void SimStart() override;
    QString Praefix() const override;
    QString BiboName() const override;
    QString Beschriftung() const override;

    bool CheckLibrary() const override;

    const ME9xModel Model;

protected:
    explicit TME9x(ME9xModel model);
};

class TME94 final : public TME9x {
    QX_CLASS(TME94)
public:
    TME94() : TME9x(ME9xModel::ME94) {}
};

class TME95 final : public TME9x {
    QX_CLASS(TME95)
public:
    TME95() : TME9x(ME9xModel::ME95) {}
};

class TME96 final : public TME9x {
    QX_CLASS(TME96)
public:
    TME96() : TME9x(ME9xModel::ME96) {}
};

// ---- relay card

// 16 relays REL0..REL15: the word read back in every step and written
// when the card holds another one (a read-back that answers nothing counts
// as another); then a wait of 50 ms.
class TME630Relais final : public TDOutPort {
public:
    TME630Relais();
    void MachEsJetzt() override;
};

// Eight inputs, TTL (A0..A7) or opto (B0..B7), then a wait of 1 ms.
class TME630In final : public TDInPort {
public:
    explicit TME630In(bool opto);
    void MachEsJetzt() override;

private:
    bool m_opto;
};

class TME630 final : public TMeilhausCard {
    QX_CLASS(TME630)
public:
    TME630();
    // "Board number" (spin row 0..31).
    void getKonfigData() override;
    void setKonfigData() override;
    void SimStart() override;
    QString Praefix() const override;
    QString BiboName() const override;
    QString Beschriftung() const override;

    // The warning is captioned "ME630".
    bool CheckLibrary() const override;
};
