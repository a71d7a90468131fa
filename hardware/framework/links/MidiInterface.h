#pragma once
// The MIDI interfaces: MIDI OUT sends one kind of short message built from
// the component's inputs, MIDI IN receives one kind and shows it on the
// component's outputs, MIDI THRU lets the system forward everything an
// input device sends to an output device, without the circuit. OUT and IN
// own one MIDI port (Midi.h) chosen by the message type; THRU owns none.
//
// The device is chosen by its list index (0 none, n device id n - 1), kept
// in BaseAddress; THRU keeps its output's index in ThruOutput. Devices are
// opened through the program's administrator at SimStart (none installed:
// nothing is opened) and released at SimStop.
//
// Message type and filters change only while no run goes on and not in a
// compiled program. In the MIDI IN dialog another type rebuilds the port at
// once (Cancel brings the old one back from the snapshot) and shows the
// filter rows that type has.

#include "hardware/framework/IOInterface.h"
#include "hardware/framework/links/Midi.h"

struct TProp;

inline constexpr int kMidiMessageTypes = 15;

// "Note On/Off" .. "Song Position", as the dialog lists them in every
// language.
const QStringList& MidiMessageTypeNames();
// The system-message code of a type index from 6 on (Tune Request 6 ..
// Song Position 2); -1 below.
int MidiSystemCode(int type);

class TMIDIInterface : public TIOInterface {
    QX_CLASS(TMIDIInterface)
public:
    TMIDIInterface();

    // Builds the port of the type (nothing when the type is the current).
    virtual void SetMessageType(int type);
    virtual void OpenMidiDevice();
    virtual void CloseMidiDevice();

    void getKonfigData() override;
    void setKonfigData() override;
    // Forgets the dialog's rows, then the snapshot back.
    void RestoreConfig() override;
    void writeToStream(StreamWriter& writer) override;
    // A stored type outside 0..14 raises StreamError; the stored port
    // record is read into a port of the stored type.
    void readFromStream(StreamReader& reader) override;
    void SimStart() override;
    void SimStop() override;
    void SaveToIni(IniFile& ini, const QString& section) override;
    void LoadFromIni(const IniFile& ini, const QString& section) override;
    QString Praefix() const override;
    QString BiboName() const override;
    QString Beschriftung() const override;

    // MIDI IN's dialog: the port of the type at once, and the filter rows
    // the type has ("Channel" below index 6; "Note", "Control" or
    // "Program" below 4).
    void UpdateFilterRows(int type);

    // The list index of the device (BaseAddress).
    int DeviceIndex() const { return BaseAddress; }

    std::uint8_t MessageType = 1;
    // The dialog's copies.
    std::int32_t TypeEdit = 0;
    bool ChannelFilterEdit = false;
    bool DataFilterEdit = false;
    std::int32_t Handle = kNoMidiHandle;
    std::int32_t ThruHandle = kNoMidiHandle;
    // THRU's output device list index (0 none); stored by all three.
    std::int32_t ThruOutput = 0;
    TMidiPort* MidiPort = nullptr;

protected:
    // The name of a MIDI interface is the user's.
    bool TakesStoredName() const override { return true; }
    enum class Kind { Out, In, Thru };
    explicit TMIDIInterface(Kind kind);
    Kind kind() const { return m_kind; }
    // The dialog's rows that UpdateFilterRows shows and hides.
    TProp* m_filterCaption = nullptr;
    TProp* m_channelRow = nullptr;
    TProp* m_dataRow = nullptr;

private:
    std::unique_ptr<TMidiPort> createPort(int type) const;
    const Kind m_kind;
};

class TMIDIReceiveInterface : public TMIDIInterface {
    QX_CLASS(TMIDIReceiveInterface)
public:
    TMIDIReceiveInterface();
};

class TMIDIThruInterface : public TMIDIInterface {
    QX_CLASS(TMIDIThruInterface)
public:
    TMIDIThruInterface();
    // Stores the type; THRU has no port.
    void SetMessageType(int type) override;
    // The input and "Thru to" rows; no snapshot, no pins button.
    void getKonfigData() override;
    void setKonfigData() override;
};
