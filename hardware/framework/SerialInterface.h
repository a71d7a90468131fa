#pragma once
// The base of every device driver that talks over a serial port.
//
// Several hardware components may name the same COM number (relay cards
// chained on one line), so the port objects (TKavo, Comm.h) belong to no
// interface: one table of the program holds at most one object per COM
// number 0..31, and every interface reaches the object of its number through
// GetComm. The objects are owned jointly: the table, and every sub-port that
// took one (TSerialPort::Comm). An object leaves the table when an interface
// moves away from its number and when the table is released (the main
// window's creation and close); whoever still holds it keeps a valid,
// closed-or-open object, and GetComm hands out a fresh one for the number.
//
// Entry 0 belongs to the setting without a port ("Kein"); its object is
// never opened (its Port is NoPort, which is COM 0).
//
// Everything here runs in the GUI thread.

#include "hardware/framework/Comm.h"
#include "hardware/framework/IOInterface.h"
#include "hardware/framework/TextedInterface.h"

#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>

class StreamReader;
class StreamWriter;
class TKavo;

// The table of shared port objects, indexed by COM number.
class TSerialPortTable {
public:
    static constexpr int kSize = kMaxComPort + 1;  // 0 (none) and every port

    TSerialPortTable();
    virtual ~TSerialPortTable();
    TSerialPortTable(const TSerialPortTable&) = delete;
    TSerialPortTable& operator=(const TSerialPortTable&) = delete;

    // The object of COM n; empty when there is none or n is outside 0..31.
    std::shared_ptr<TKavo> At(int n) const;
    // Stores an object for COM n (n in 0..31), replacing the one there.
    void Put(int n, std::shared_ptr<TKavo> comm);
    // Empties the entry of COM n; its object lives on while others hold it.
    void Release(int n);
    // Empties every entry.
    void ReleaseAll();
    // The entries that hold an object.
    int Count() const;

private:
    std::array<std::shared_ptr<TKavo>, kSize> m_entries;
};

// The process-wide table; the program's serial service installs its own
// (nullptr: the process's default table again, which tools and tests use).
TSerialPortTable& SerialPorts();
void InstallSerialPorts(TSerialPortTable* table);

// A sub-port of a serial driver: it reads and writes through Comm, the
// shared object of its interface's COM number, which the interface's
// UpdateSubPorts refreshes. Empty until then.
class TSerialPort : public TIOPort {
    QX_CLASS(TSerialPort)
public:
    TSerialPort();
    ~TSerialPort() override;

    std::shared_ptr<TKavo> Comm;
};

// Eight digital outputs DO0..DO7 ("Bit 0".."Bit 7"), 0..5, not scalable.
class TSerialDOutPort : public TSerialPort {
    QX_CLASS(TSerialDOutPort)
public:
    TSerialDOutPort();
};

// Eight digital inputs DI0..DI7 ("Bit 0".."Bit 7"), 0..5, not scalable.
class TSerialDInPort : public TSerialPort {
    QX_CLASS(TSerialDInPort)
public:
    TSerialDInPort();
};

class TSerialInterface : public TIOInterface {
    QX_CLASS(TSerialInterface)
public:
    // Named "Serielle Schnittstelle" / "Serial interface" / "Interface
    // série"; COM 0.
    TSerialInterface();
    ~TSerialInterface() override;

    // The items of the COM row: Translate("Kein"), then "COM 1".."COM 19";
    // the item index is the COM number. Numbers 20..31 have no item.
    static QStringList ComItems();

    // The object of COM in the table. An empty entry gets a new object,
    // which is stored and then given this interface's line defaults. Every
    // access of a driver to its port goes through here or the sub-ports'
    // Comm, never through a copy kept from before.
    std::shared_ptr<TKavo> GetComm();
    // Moves the interface to COM n:
    // - nothing when n is outside 0..31 or already COM;
    // - an empty entry for n gets a new object with a receive queue of
    //   16000 bytes and this interface's line defaults;
    // - the object of the old number hands its baud rate, parity, data bits
    //   and stop bits to the object of n and leaves the table (another
    //   interface still on the old number gets a fresh object at its next
    //   access; sub-ports that hold the old object keep it valid);
    // - COM and BaseAddress := n, and the sub-ports take the new object.
    void SetCom(int n);

    // Gives a port object the device's line settings: baud rate, data bits,
    // parity, stop bits and, where the device needs them, Multimeter and
    // BisteGDM. The base closes the object when it is open. Called for a new
    // object (GetComm, SetCom) and before a run opens the port.
    virtual void SetLineDefaults(TKavo& comm);

    // ---- TIOInterface operations

    // The run's serial notices (ShareSerialNotices), then the inherited
    // preparation.
    void PrepareDevice(TRunContext& run) override;
    // Every sub-port's Comm := GetComm.
    void UpdateSubPorts() override;
    // Line defaults when the object is closed, UpdateSubPorts, then the
    // object is set to COM unless it is there already (an interface that
    // shares the number started it); a port that cannot be opened stays
    // closed and the run goes on (without a message, unless the number is
    // mapped onto a path that is no terminal). Then the inherited start.
    void SimStart() override;
    // The inherited stop, both queues purged, the port closed; the
    // sub-ports take the table's object again.
    void SimStop() override;
    // The port closed and opened again, the receive queue emptied, then
    // the inherited ResetPins.
    void ResetPins() override;
    // The inherited snapshot, COMEdit := COM and the row "COM" (width 90,
    // ComItems) on Dialog. The pins button hands SubPorts to the pin
    // editor (CreateDialog).
    void getKonfigData() override;
    // The inherited OK, SetCom(COMEdit), BuildPinList.
    void setKonfigData() override;
    // One line: "Name: keine" without a port, else "Name: Com n".
    void UpdateInfo() override;
    // "Name" and "COM" (an integer).
    void SaveToIni(IniFile& ini, const QString& section) override;
    // SetCom("COM"); a missing or unreadable "COM", or one outside 0..31,
    // keeps the port (the text that is no number or the number outside is
    // reported, ReadIniNumber).
    void LoadFromIni(const IniFile& ini, const QString& section) override;

    // ---- fields

    // The COM number, 0 = none; equal to BaseAddress.
    std::int16_t COM = 0;
    // The dialog's copy of COM.
    std::int32_t COMEdit = 0;
};

// The COM number behind a serial driver's record: one untagged byte, or a
// tagged integer for the drivers that keep it so. A number outside 0..31
// read back raises StreamError (a damaged file).
void WriteComByte(StreamWriter& writer, int com);
int ReadComByte(StreamReader& reader);
int ReadComInteger(StreamReader& reader);

// A serial driver whose texts (label prefix, library name, body caption)
// its class chooses when it is made, and whose record is the interface
// record followed by the COM number as one byte.
class TSerialDevice : public TTextedInterface<TSerialInterface> {
public:
    // The interface record, then the COM number (one byte).
    void writeToStream(StreamWriter& writer) override;
    // The interface record, then SetCom with the stored number (ReadComByte).
    void readFromStream(StreamReader& reader) override;
};
