#pragma once
// The generic serial send and receive blocks: one interface, TComInterface,
// switched into one of eight modes, each with exactly one sub-port that does
// the transfer:
//   0 send byte       (DO0..DO7, |SND)    4 receive value   (Z, BSY)
//   1 send sequence   (DS0..DS7, |SND)    5 RTS / DTR       (RTS, DTR)
//   2 send value      (Z, |SND)           6 send string     ($, |SND)
//   3 receive byte    (DI0..DI7, BSY)     7 receive string  ($, BSY)
// The eight registered classes (TComByteSenden .. TComStringEmpfangen) only
// set their mode and name the block.
//
// A send block sends in the step in which SND falls (above 2.5 in the step
// before, not any more): the prefix bytes, the payload, the suffix bytes,
// each write waiting until the bytes are out or the port's write time-out
// has passed. A receive block is armed by a falling edge at its clock input
// CK, raises BSY, reads what is queued from the next step on and drops BSY
// with the value delivered. Bytes that arrive while no block waits stay in
// the port's receive queue. COM 0 ("Kein") transfers nothing.
//
// Pins as the hardware component sees them: a send block's or the line
// block's port pins are all its inputs; a receive block has the one input
// "|CK", which belongs to no port pin, and the receive port's pins as its
// outputs. So in the receive modes the merged list holds only the port's
// pins while OutputCount stays 1 (the clock): the input pins are counted
// and read from the head of the merged list (PinCount and the input
// accessors below), and SetPinValue for input 0 takes the clock.
//
// The stream: the mode, the interface record (each port appends its own
// fields, the number format's flag byte raw), the COM number, the line
// settings' list indexes, prefix and suffix.
//
// Everything runs in the GUI thread; the blocks poll the receive queue and
// use none of the port object's events.

#include "core/Stream.h"
#include "hardware/framework/SerialInterface.h"
#include "hardware/framework/ByteList.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

class TComDlgModel;

inline constexpr int kComModes = 8;
// The longest payload text a send block writes.
inline constexpr int kComMaxText = 30;
// What a receive block keeps of a text without its sync bytes.
inline constexpr int kComMaxBuffer = 250;

// Modes 0, 1, 2 and 6.
bool IsComSendMode(int mode);
// Modes 3, 4 and 7.
bool IsComReceiveMode(int mode);

// A port whose record continues with one Integer, written as 0 and
// ignored on reading; a port with fields of its own appends them.
template <class Base>
class TComReservedPort : public Base {
public:
    void writeToStream(StreamWriter& writer) override
    {
        Base::writeToStream(writer);
        writer.writeInteger(0);
    }
    void readFromStream(StreamReader& reader) override
    {
        Base::readFromStream(reader);
        (void)reader.readInteger();
    }
};

// ---- send ports (their pins are driven by the circuit)

// Mode 0: DO0..DO7 and |SND; sends the byte of DO0..DO7.
class TComByteOutPort : public TComReservedPort<TSerialDOutPort> {
    QX_CLASS(TComByteOutPort)
public:
    TComByteOutPort();
    void MachEsJetzt() override;
};

// Mode 1: DS0..DS7 and |SND; sends the byte list chosen by DS0..DS7.
class TComBytefolgeOutPort : public TComReservedPort<TSerialDOutPort> {
    QX_CLASS(TComBytefolgeOutPort)
public:
    static constexpr int kSequences = 257;
    // Sequences: entry 0 " Definition", 1..256 empty.
    TComBytefolgeOutPort();
    void MachEsJetzt() override;
    // The 256 byte lists.
    void writeToStream(StreamWriter& writer) override;
    void readFromStream(StreamReader& reader) override;

    // Entry 0 is the header of the dialog's column; entry v + 1 the byte
    // list sent for the selection value v.
    QStringList Sequences;
};

// Mode 2: Z and |SND; sends Z as FormatNumber gives it, at most 30
// characters, without a terminator.
class TComZahlOutPort : public TComReservedPort<TSerialDOutPort> {
    QX_CLASS(TComZahlOutPort)
public:
    TComZahlOutPort();
    void MachEsJetzt() override;
    // The text sent for a value: FormatNumber(Flags, SignificantDigits
    // with the float bit 4, else Digits, Decimals), cut to 30 characters.
    QString Text(double value) const;
    // The raw byte Flags, Integers SignificantDigits, Digits, Decimals.
    void writeToStream(StreamWriter& writer) override;
    void readFromStream(StreamReader& reader) override;

    // The flag byte of FormatNumber: 1 fixed point, 2 no leading zeros,
    // 4 float, 8 exponential.
    std::uint8_t Flags = 1;
    std::uint8_t SignificantDigits = 5;
    std::uint8_t Digits = 5;
    std::uint8_t Decimals = 3;
};

// Mode 6: $ and |SND; sends the string of $, at most 30 characters.
class TComStringOutPort : public TSerialDOutPort {
    QX_CLASS(TComStringOutPort)
public:
    TComStringOutPort();
    void MachEsJetzt() override;
};

// Mode 5: RTS and DTR, set on the open port in every step.
class TComControlPort : public TSerialDOutPort {
    QX_CLASS(TComControlPort)
public:
    TComControlPort();
    void MachEsJetzt() override;
};

// ---- receive ports (their pins carry what was received; BSY last)

class TComInPort : public TSerialDInPort {
    QX_CLASS(TComInPort)
public:
    // Arms the port unless it is armed: BSY 5.0, Armed.
    void Trigger() override;
    int BusyPin() const { return PinCount() - 1; }

    // Waiting for data; BSY is high.
    bool Armed = false;

protected:
    // When the port is armed.
    virtual void OnArmed() {}
};

// Mode 3: DI0..DI7 and BSY; each arming delivers the oldest queued byte.
class TComByteInPort : public TComReservedPort<TComInPort> {
    QX_CLASS(TComByteInPort)
public:
    TComByteInPort();
    void MachEsJetzt() override;
    // Not armed, all nine pins 0.
    void SimStart() override;
};

// Modes 4 and 7: the value pin and BSY; collects bytes until the sync bytes
// end the buffer, then delivers the text before them.
class TComTextInPort : public TComReservedPort<TComInPort> {
    QX_CLASS(TComTextInPort)
public:
    // While armed, one queued byte after the other into Buffer (bytes after
    // the sync bytes stay queued); without a match Buffer keeps its last
    // 250 characters. Not armed afterwards: BSY 0. Nothing while the port
    // is closed.
    void MachEsJetzt() override;
    // String SyncString.
    void writeToStream(StreamWriter& writer) override;
    void readFromStream(StreamReader& reader) override;

    const QString& SyncString() const { return m_syncString; }
    // The text and its bytes (SyncBytes, up to the first zero byte).
    void SetSyncString(const QString& text);
    // The sync bytes in use: empty ones never match.
    const QByteArray& SyncBytes() const { return m_sync; }

    // What was received since arming, one character a byte.
    QByteArray Buffer;

protected:
    TComTextInPort();
    void OnArmed() override { Buffer.clear(); }
    // The text before the sync bytes, for the value pin.
    virtual void Deliver(const QByteArray& text) = 0;

private:
    QString m_syncString;
    QByteArray m_sync;
};

// Mode 4: Z (ExtractNumber of the text) and BSY.
class TComZahlInPort : public TComTextInPort {
    QX_CLASS(TComZahlInPort)
public:
    TComZahlInPort();
    // Not armed, BSY and Z 0.
    void SimStart() override;

protected:
    void Deliver(const QByteArray& text) override;
};

// Mode 7: $ (the text) and BSY.
class TComStringInPort : public TComTextInPort {
    QX_CLASS(TComStringInPort)
public:
    TComStringInPort();
    // Not armed, BSY 0, the string of $ empty.
    void SimStart() override;

protected:
    void Deliver(const QByteArray& text) override;
};

// ---- the interface

class TComInterface : public TSerialInterface {
    QX_CLASS(TComInterface)
public:
    static constexpr int kHelpContext = 41000;

    // Mode 3, COM 0, no prefix or suffix, help context 41000.
    TComInterface();
    ~TComInterface() override;

    // Mode := mode (0..7), the port of the mode with its default pins as
    // the only sub-port. Mode 0 empties the suffix, modes 1, 2 and 6 set it
    // to "13 10".
    void SetMode(int mode);
    int Mode() const { return m_mode; }
    bool SendMode() const { return IsComSendMode(m_mode); }
    bool ReceiveMode() const { return IsComReceiveMode(m_mode); }

    // Byte-list texts of at most 255 characters; their bytes follow every
    // assignment.
    const QString& Prefix() const { return m_prefix; }
    const QString& Suffix() const { return m_suffix; }
    void SetPrefix(const QString& text);
    void SetSuffix(const QString& text);
    int PrefixCount() const { return m_prefixCount; }
    int SuffixCount() const { return m_suffixCount; }

    // The port of the mode.
    TIOPort& Port() { return SubPort(0); }

    // ---- TIOInterface operations

    // Receive modes: the port's pins and the clock.
    int PinCount() const override;
    // Receive modes: OutputCount 1 (the clock) over a list of input pins.
    void BuildPinList() override;
    Extended GetInputValue(int i) const override;
    QString GetInputString(int i) const override;
    std::int64_t GetInputTime(int i) const override;
    QString GetInputPinName(int j) const override;
    QString GetInputPinDescription(int j) const override;
    // "|CK" for input 0 in the receive modes.
    QString GetOutputPinName(int i) const override;
    // Receive modes, input 0: the clock; a falling edge arms the port
    // unless it is armed (SkipStep). Any other input: inherited.
    void SetPinValue(int i, Extended value) override;
    // Nothing on COM 0. Send modes: prefix, payload, suffix when SND fell.
    // Receive modes: the port's transfer, but not in the step that armed
    // it. Mode 5: the port's transfer in every step.
    void MachEsJetzt() override;
    // No edge seen, then the inherited start, then the receive queue
    // emptied.
    void SimStart() override;
    // The block's own settings form (TComDlg over TComDlgModel); no
    // configuration snapshot is taken.
    bool HasOwnForm() const override { return true; }
    void getKonfigData() override;
    void setKonfigData() override;
    // Caption by language and mode; any answer but OK restores.
    int Configure() override;
    void RestoreConfig() override;
    void writeToStream(StreamWriter& writer) override;
    // A mode outside 0..7 raises StreamError.
    void readFromStream(StreamReader& reader) override;

    // The settings form's caption in the current language.
    QString DialogCaption() const;
    // The form's data while it is open.
    TComDlgModel* DialogModel() const { return m_dialog.get(); }

    // The level of SND or CK seen last.
    bool LastLevel = false;
    // A receive block was armed in this step.
    bool SkipStep = false;

private:
    void writeBytes(const TByteListBuffer& bytes, int count);

    int m_mode = 3;
    QString m_prefix;
    QString m_suffix;
    TByteListBuffer m_prefixBytes{};
    TByteListBuffer m_suffixBytes{};
    int m_prefixCount = 0;
    int m_suffixCount = 0;
    // The SND pin of a send mode's port.
    int m_sendPin = 0;
    std::unique_ptr<TComDlgModel> m_dialog;
};

// The registered blocks: the mode and the block's names.
class TComBlock : public TComInterface {
public:
    QString Praefix() const override;
    QString BiboName() const override;
    QString Beschriftung() const override;

protected:
    explicit TComBlock(int mode);

private:
    int m_blockMode;
};

#define QX_COM_BLOCK(Name, mode)                                             \
    class Name : public TComBlock {                                          \
        QX_CLASS(Name)                                                       \
    public:                                                                  \
        Name() : TComBlock(mode) {}                                          \
    };

QX_COM_BLOCK(TComByteSenden, 0)
QX_COM_BLOCK(TComBytefolgeSenden, 1)
QX_COM_BLOCK(TComZahlSenden, 2)
QX_COM_BLOCK(TComByteEmpfangen, 3)
QX_COM_BLOCK(TComZahlEmpfangen, 4)
QX_COM_BLOCK(TComStringSenden, 6)
QX_COM_BLOCK(TComStringEmpfangen, 7)
#undef QX_COM_BLOCK

// Mode 5. Its line defaults leave the shared port object alone, so the
// RTS/DTR block never closes a port another block uses.
class TComControl : public TComBlock {
    QX_CLASS(TComControl)
public:
    TComControl() : TComBlock(5) {}
    void SetLineDefaults(TKavo& comm) override;
};

// Every registered block's class name, by mode.
QString ComBlockClassName(int mode);
