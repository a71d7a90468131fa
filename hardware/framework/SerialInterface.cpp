/*
 * Keeps one shared port object per COM number in a process-wide table and lets serial drivers
 * find, move, open and close it. An interface stores its number, not the object: GetComm looks the
 * object up on each access and makes one when the entry is empty. The dialog, the settings file
 * and the stream record change the number through SetCom, after which UpdateSubPorts hands the new
 * object to the sub-ports. A run goes through SimStart, which opens the port, and SimStop, which
 * purges and closes it.
 */
#include "hardware/framework/SerialInterface.h"

#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/PropertyDlg.h"
#include "core/Stream.h"
#include "core/Translation.h"
#include "hardware/framework/Comm.h"
#include "hardware/framework/IniNumber.h"

#include <exception>
#include <utility>

namespace {

TSerialPortTable g_defaultTable;
// Borrowed, not owned: whoever installs a table keeps it alive, and its destructor puts the
// default back.
TSerialPortTable* g_table = &g_defaultTable;

// The items of the COM row that carry a number: COM 1..COM 19.
constexpr int kComRowItems = 20;
// The receive queue of an object made for a new number.
constexpr int kNewObjectReadBuffer = 16000;

} // namespace

// ------------------------------------------------------------ the table

TSerialPortTable::TSerialPortTable() = default;

TSerialPortTable::~TSerialPortTable()
{
    // A table destroyed while installed must not leave g_table dangling; one that was replaced
    // before leaves the present table alone.
    if (g_table == this)
        g_table = &g_defaultTable;
}

std::shared_ptr<TKavo> TSerialPortTable::At(int n) const
{
    return n >= 0 && n < kSize ? m_entries[size_t(n)] : nullptr;
}

void TSerialPortTable::Put(int n, std::shared_ptr<TKavo> comm)
{
    if (n >= 0 && n < kSize)
        m_entries[size_t(n)] = std::move(comm);
}

// The local holds the table's reference until the end of its statement, so the object is destroyed
// there only when nobody else holds it.
void TSerialPortTable::Release(int n)
{
    // The entry is emptied before the object may go, so a port object that
    // calls back into the table while it closes finds the entry empty.
    if (n >= 0 && n < kSize)
        std::shared_ptr<TKavo> gone = std::exchange(m_entries[size_t(n)], nullptr);
}

void TSerialPortTable::ReleaseAll()
{
    for (int n = 0; n < kSize; ++n)
        Release(n);
}

int TSerialPortTable::Count() const
{
    int count = 0;
    for (const auto& e : m_entries)
        count += e ? 1 : 0;
    return count;
}

TSerialPortTable& SerialPorts()
{
    return *g_table;
}

void InstallSerialPorts(TSerialPortTable* table)
{
    g_table = table ? table : &g_defaultTable;
}

// ------------------------------------------------------------ sub-ports

TSerialPort::TSerialPort() = default;

TSerialPort::~TSerialPort() = default;

TSerialDOutPort::TSerialDOutPort()
{
    Name = Lang3("8-Bit Digital Ausgang", "8 bit digital output", "Sortie digitale 8 bits");
    // The pins of the generic digital output port.
    Pins = std::move(TDOutPort().Pins);
    SetIsInput(false);
}

TSerialDInPort::TSerialDInPort()
{
    Name = Lang3("8-Bit Digitaleingang", "8 bit digital input", "Entrée digitale 8 bits");
    Pins = std::move(TDInPort().Pins);
    SetIsInput(true);
}

// ------------------------------------------------------------ the interface

TSerialInterface::TSerialInterface()
{
    Name = Lang3("Serielle Schnittstelle", "Serial interface", "Interface série");
}

TSerialInterface::~TSerialInterface() = default;

// The loop stops below 20, so item 0 is "no port" and item 19 is COM 19. Index and number agree
// only while that first entry stays in front.
QStringList TSerialInterface::ComItems()
{
    QStringList items{Translate(QStringLiteral("Kein"))};
    for (int n = 1; n < kComRowItems; ++n)
        items << QStringLiteral("COM %1").arg(n);
    return items;
}

std::shared_ptr<TKavo> TSerialInterface::GetComm()
{
    TSerialPortTable& table = SerialPorts();
    if (std::shared_ptr<TKavo> comm = table.At(COM))
        return comm;
    auto comm = std::make_shared<TKavo>();
    // Stored before the defaults are applied, so that an override of SetLineDefaults which calls
    // GetComm finds this object instead of making another.
    table.Put(COM, comm);
    SetLineDefaults(*comm);
    return comm;
}

void TSerialInterface::SetCom(int n)
{
    // Without the n == COM test the object would be handed its own settings and then released from
    // the table further down.
    if (n < 0 || n >= TSerialPortTable::kSize || n == COM)
        return;
    TSerialPortTable& table = SerialPorts();
    std::shared_ptr<TKavo> target = table.At(n);
    if (!target) {
        target = std::make_shared<TKavo>();
        target->SetReadBufferSize(kNewObjectReadBuffer);
        SetLineDefaults(*target);
        table.Put(n, target);
    }
    // The old settings also overwrite those of a target that was in the table before. Moving from
    // COM 2 at 19200 baud to COM 5 leaves COM 5 at 19200 baud and entry 2 empty. This has to run
    // while COM still holds the old number.
    if (const std::shared_ptr<TKavo> old = table.At(COM)) {
        target->SetBaudRate(old->BaudRate());
        target->SetParity(old->Parity());
        target->SetDatabits(old->Databits());
        target->SetStopbits(old->Stopbits());
        table.Release(COM);
    }
    COM = std::int16_t(n);
    BaseAddress = std::uint16_t(n);
    // Comes last because GetComm now has to look under the new number.
    UpdateSubPorts();
}

void TSerialInterface::SetLineDefaults(TKavo& comm)
{
    if (comm.Port() != NoPort)
        comm.SetPort(NoPort);
}

void TSerialInterface::PrepareDevice(TRunContext& run)
{
    ShareSerialNotices(run);
    TIOInterface::PrepareDevice(run);
}

void TSerialInterface::UpdateSubPorts()
{
    // One object is fetched for the whole loop; sub-ports that are no TSerialPort are passed over.
    const std::shared_ptr<TKavo> comm = GetComm();
    for (const auto& s : SubPorts)
        if (auto* port = dynamic_cast<TSerialPort*>(s.get()))
            port->Comm = comm;
}

void TSerialInterface::SimStart()
{
    // Only a closed object gets the defaults. The base SetLineDefaults closes the port, which
    // would cut off another interface that opened the same number just before.
    if (!GetComm()->IsOpen())
        SetLineDefaults(*GetComm());
    UpdateSubPorts();
    const std::shared_ptr<TKavo> comm = GetComm();
    // With COM 0 the object's port already equals COM, so nothing is opened.
    if (comm->Port() != COM) {
        // A port that cannot be opened leaves the run going with the port
        // closed: reads give nothing, writes go nowhere; the run's one box
        // of such ports names it.
        try {
            comm->User = Name;
            comm->SetPort(COM);
        } catch (const std::exception&) {
            // The failed open may have left the number set; NoPort makes the closed state plain to
            // later tests of Port().
            if (comm->Port() != NoPort)
                comm->SetPort(NoPort);
        }
    }
    TIOInterface::SimStart();
}

void TSerialInterface::SimStop()
{
    // The inherited stop runs before the port is purged and closed. A second interface on the same
    // number then finds NoPort and skips the close.
    TIOInterface::SimStop();
    const std::shared_ptr<TKavo> comm = GetComm();
    comm->PurgeIn();
    comm->PurgeOut();
    if (comm->Port() != NoPort)
        comm->SetPort(NoPort);
    // Sub-ports that still hold an object their number lost during the run
    // (another interface moved away from it) let go of it; its last holder
    // closes the port.
    UpdateSubPorts();
}

void TSerialInterface::ResetPins()
{
    UpdateSubPorts();
    const std::shared_ptr<TKavo> comm = GetComm();
    // Remembered before closing. For an open port 3 the close turns Port() into NoPort, the
    // comparison differs and SetPort(3) opens it again; a closed object compares equal and stays
    // closed.
    const int port = comm->Port();
    if (comm->IsOpen())
        comm->SetPort(NoPort);
    UpdateSubPorts();
    if (port != comm->Port())
        comm->SetPort(port);
    UpdateSubPorts();
    char byte = 0;
    // Also ends when a read takes nothing, so a count that stays above 0 cannot hold the loop.
    while (comm->InQueCount() > 0)
        if (comm->Read(&byte, 1) <= 0)
            break;
    TIOInterface::ResetPins();
}

void TSerialInterface::getKonfigData()
{
    TIOInterface::getKonfigData();
    // The row works on this copy; COM itself changes in setKonfigData, through SetCom.
    COMEdit = COM;
    if (Dialog)
        Dialog->PropScrollbox.AddComboRow(QStringLiteral("COM"), COMEdit, ComItems(), 90);
}

void TSerialInterface::setKonfigData()
{
    TIOInterface::setKonfigData();
    SetCom(COMEdit);
    BuildPinList();
}

void TSerialInterface::UpdateInfo()
{
    InfoLines.clear();
    InfoLines << Name + QStringLiteral(": ")
                     + (COM <= 0 ? QStringLiteral("keine") : QStringLiteral("Com %1").arg(COM));
}

void TSerialInterface::SaveToIni(IniFile& ini, const QString& section)
{
    ini.writeString(section, QStringLiteral("Name"), Name);
    ini.writeInteger(section, QStringLiteral("COM"), COM);
}

void TSerialInterface::LoadFromIni(const IniFile& ini, const QString& section)
{
    if (const std::optional<int> com =
            ReadIniNumber(ini, section, QStringLiteral("COM"), 0, TSerialPortTable::kSize - 1))
        SetCom(*com);
}

// ------------------------------------------------------------ the record

namespace {

// The position is the one before the number was read, so the error points at its start.
int checkedCom(qint64 at, int com)
{
    if (com < 0 || com >= TSerialPortTable::kSize)
        throw StreamError(StreamError::Kind::BadValue, at, QStringLiteral("COM %1").arg(com));
    return com;
}

} // namespace

void WriteComByte(StreamWriter& writer, int com)
{
    // A number in 0..31 fits the byte; a larger one would be cut to its low 8 bits.
    writer.writeRawByte(std::uint8_t(com));
}

int ReadComByte(StreamReader& reader)
{
    const qint64 at = reader.stream().position();
    return checkedCom(at, reader.readRawByte());
}

int ReadComInteger(StreamReader& reader)
{
    const qint64 at = reader.stream().position();
    return checkedCom(at, reader.readInteger());
}

void TSerialDevice::writeToStream(StreamWriter& writer)
{
    TSerialInterface::writeToStream(writer);
    WriteComByte(writer, COM);
}

void TSerialDevice::readFromStream(StreamReader& reader)
{
    TSerialInterface::readFromStream(reader);
    SetCom(ReadComByte(reader));
}
