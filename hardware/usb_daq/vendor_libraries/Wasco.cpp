/*
 * Lets a circuit read or write one register of a WASCO board through the maker's library, one
 * transfer per falling clock edge. TWasco holds the settings, checks the library and opens the
 * chosen board in SimStart; its single TWascoFunctionPort then does the transfers in MachEsJetzt.
 * The two meet in the library binding, whose handle table is filled by SimStart and read by the
 * port under the board number. Function and register are stored as small indexes, which the
 * dialog, the stream and the port share, so the order of the lists here is part of the saved
 * format.
 */
#include "hardware/usb_daq/vendor_libraries/Wasco.h"

#include "core/Globals.h"
#include "hardware/framework/PinEdit.h"

#include "core/Clock.h"
#include "core/PropertyDlg.h"
#include "core/Stream.h"
#include "core/Translation.h"

#include <cstring>

// Made on first use and registered as freed at exit, so UnloadVendorLibraries releases it at the
// place of VendorFile::Wasco in its order.
TWascoLibrary& WascoLibrary()
{
    return ModuleBinding<TWascoLibrary>(true);
}

// The result 0 stands for "no open board", and a number beyond the table gives the same answer, so
// callers need a single test.
std::uint16_t TWascoLibrary::BoardHandle(std::uint32_t board) const
{
    return board < m_handles.size() ? m_handles[board] : 0;
}

// Gives wasco_openBoard a place to write the handle. The pointer leads into the binding's own
// table, so BoardHandle sees the new value at once; null means the board number has no cell.
std::uint16_t* TWascoLibrary::HandleCell(std::uint32_t board)
{
    return board < m_handles.size() ? &m_handles[board] : nullptr;
}

namespace {

// Loads the binding silently: true when every entry point the driver calls
// is there.
bool loadWasco()
{
    TWascoLibrary& l = WascoLibrary();
    return LoadWith(l, l.wasco_getBoardInfo, l.wasco_openBoard, l.wasco_inportB, l.wasco_inportW, l.wasco_inportD,
                    l.wasco_outportB, l.wasco_outportW, l.wasco_outportD);
}

// A register is known by its position in kRegisters, and that position is what gets saved.
// Inserting or reordering rows would make stored circuits address other registers. Offsets repeat,
// as with AD_CON_1 and OPTO_IN_A at 0x00, so an offset cannot be turned back into a name.
struct Register {
    const char* name;
    std::uint8_t offset;
};

// The registers as the dialog lists them, with the offsets the library is
// given.
constexpr Register kRegisters[] = {
    {"AD_CON_1", 0x00},         {"AD_CON_2", 0x01},           {"AD_CON_3", 0x02},
    {"AD_CON_4", 0x03},         {"AD_CON_5", 0x0E},           {"PIO_PORT_A", 0x04},
    {"PIO_PORT_B", 0x05},       {"PIO_PORT_C", 0x06},         {"PIO_CTRL", 0x07},
    {"TIMER_0", 0x08},          {"TIMER_1", 0x09},            {"TIMER_2", 0x0A},
    {"TIMER_CTRL", 0x0B},       {"DA_LOW", 0x0C},             {"DA_HIGH", 0x0D},
    {"OPTO_IN_A", 0x00},        {"OPTO_IN_B", 0x01},          {"OPTO_OUT_A", 0x02},
    {"OPTO_OUT_B", 0x03},       {"OPTO_INPUT", 0x0E},         {"OPTO_INT_CTRL", 0x21},
    {"OPT0_INT_RESET", 0x20},   {"OPT1_INT_RESET", 0x21},     {"OPT2_INT_RESET", 0x22},
    {"OPT3_INT_RESET", 0x23},   {"OPT4_INT_RESET", 0x24},     {"OPT5_INT_RESET", 0x25},
    {"OPT6_INT_RESET", 0x26},   {"OPT7_INT_RESET", 0x27},     {"TIMER_INT_CTRL", 0x22},
    {"TIMER_INT_RESET", 0x28},  {"PIO1_PORT_A", 0x00},        {"PIO1_PORT_B", 0x01},
    {"PIO1_PORT_C", 0x02},      {"PIO1_CTRL", 0x03},          {"PIO2_PORT_A", 0x04},
    {"PIO2_PORT_B", 0x05},      {"PIO2_PORT_C", 0x06},        {"PIO2_CTRL", 0x07},
    {"PIO3_PORT_A", 0x0C},      {"PIO3_PORT_B", 0x0D},        {"PIO3_PORT_C", 0x0E},
    {"PIO3_CTRL", 0x0F},        {"PIO4_PORT_A", 0x10},        {"PIO4_PORT_B", 0x11},
    {"PIO4_PORT_C", 0x12},      {"PIO4_CTRL", 0x13},          {"PIO5_PORT_A", 0x14},
    {"PIO5_PORT_B", 0x15},      {"PIO5_PORT_C", 0x16},        {"PIO5_CTRL", 0x17},
    {"PIO6_PORT_A", 0x18},      {"PIO6_PORT_B", 0x19},        {"PIO6_PORT_C", 0x1A},
    {"PIO6_CTRL", 0x1B},        {"PIO7_PORT_A", 0x1C},        {"PIO7_PORT_B", 0x1D},
    {"PIO7_PORT_C", 0x1E},      {"PIO7_CTRL", 0x1F},          {"PIO_RESET", 0x2F},
    {"AD_SWTRIG", 0x00},        {"AD_ADDAT", 0x00},           {"AD_ADRANGE", 0x02},
    {"AD_ADCONT", 0x04},        {"AD_ADSTAT", 0x06},          {"AD_STARTCH", 0x06},
    {"AD_STOPCH", 0x08},        {"INTCONT", 0x0A},            {"RESETINT", 0x0C},
    {"RESETFIFO", 0x0E},        {"RESETERRORFLAG", 0x10},     {"DAOUT1", 0x20},
    {"DAOUT2", 0x22},           {"DAOUT3", 0x24},             {"DAOUT4", 0x26},
    {"DAOUT1_16", 0x00},        {"DAOUT2_16", 0x02},          {"DAOUT3_16", 0x04},
    {"DAOUT4_16", 0x06},        {"DAOUT5_16", 0x08},          {"DAOUT6_16", 0x0A},
    {"DAOUT7_16", 0x0C},        {"DAOUT8_16", 0x0E},          {"DAOUT9_16", 0x10},
    {"DAOUT10_16", 0x12},       {"DAOUT11_16", 0x14},         {"DAOUT12_16", 0x16},
    {"DAOUT13_16", 0x18},       {"DAOUT14_16", 0x1A},         {"DAOUT15_16", 0x1C},
    {"DAOUT16_16", 0x1E},       {"OPTO_IN_A_16", 0x00},       {"OPTO_IN_B_16", 0x02},
    {"OPTO_IN_C_16", 0x04},     {"OPTO_IN_D_16", 0x06},       {"OPTO_OUT_A_16", 0x20},
    {"OPTO_OUT_B_16", 0x22},    {"OPTO_OUT_C_16", 0x24},      {"OPTO_OUT_D_16", 0x26},
    {"TTL_IN_16", 0x40},        {"TTL_OUT_16", 0x60},         {"TIMER_0_16", 0x80},
    {"TIMER_1_16", 0x82},       {"TIMER_2_16", 0x84},         {"TIMER_CTRL_16", 0x86},
    {"INT_CTRL_16", 0xA0},      {"TIMER_INT_RESET_16", 0xBE}, {"OPTOIN_MASK_16", 0xA2},
    {"OPTOIN_INPUT_16", 0xB0},  {"OPTOIN_RESET_16", 0xC0},    {"TTL_IN_A_32", 0x40},
    {"TTL_IN_B_32", 0x44},      {"TTL_IN_C_32", 0x48},        {"TTL_IN_D_32", 0x4C},
    {"TTL_IN_E_32", 0x50},      {"TTL_OUT_A_32", 0x60},       {"TTL_OUT_B_32", 0x64},
    {"TTL_OUT_C_32", 0x68},     {"TTL_OUT_D_32", 0x6C},       {"TTL_OUT_E_32", 0x70},
    {"TIMER_0_32", 0x80},       {"TIMER_1_32", 0x84},         {"TIMER_2_32", 0x88},
    {"TIMER_CTRL_32", 0x8C},    {"INT_CTRL_32", 0xA0},        {"TIMER_INT_RESET_32", 0xBC},
    {"DIGIN_MASK_32", 0xA4},    {"DIGIN_INPUT_32", 0xB0},     {"DIGIN_RESET_32", 0xC0},
};
constexpr int kRegisterCount = int(sizeof kRegisters / sizeof kRegisters[0]);
// Stops the build when a row is added or lost by accident. The count also has to stay within 256,
// because RegisterIndex is assigned through a cast to eight bits.
static_assert(kRegisterCount == 129);

// The function codes run from 0 to 5: three reads, then three writes, each as byte, word and
// double word. FunctionNames must keep this order, since the row picked in the dialog is used as
// the code.
constexpr int kFunctions = 6;

// The data pins of a word, with one stamp; the clock pin stays.
void setData(TIOPort& port, int count, std::uint32_t word)
{
    // The counter is read once before the loop, so the bits of one transfer carry the same time.
    const std::int64_t stamp = Clock::instance().performanceCounter();
    for (int i = 0; i < count && i < port.PinCount(); ++i) {
        TPin& pin = port.Pin(i);
        // Bit i goes to pin i: the word 5 sets pins 0 and 2 high and the others low.
        pin.Value = (word >> i) & 1u ? kHigh : kLow;
        pin.Stamp = stamp;
    }
}

// The reverse of setData: pins 0 and 2 high give 5. The clock pin is left out because callers pass
// the number of data pins, and a port with fewer pins leaves the upper bits 0.
std::uint32_t dataOf(const TIOPort& port, int count)
{
    std::uint32_t word = 0;
    for (int i = 0; i < count && i < port.PinCount(); ++i)
        if (port.Pin(i).IsHigh())
            word |= 1u << i;
    return word;
}

} // namespace

// ------------------------------------------------------------ the port

TWascoFunctionPort::TWascoFunctionPort(const TWasco& owner) : m_owner(owner)
{
    Name = QStringLiteral("WASCO Port");
    SetFunction(ReadByte);
}

QStringList TWascoFunctionPort::FunctionNames()
{
    return {QStringLiteral("Read Port (BYTE)"),  QStringLiteral("Read Port (WORD)"),
            QStringLiteral("Read Port (DWORD)"), QStringLiteral("Write Port (BYTE)"),
            QStringLiteral("Write Port (WORD)"), QStringLiteral("Write Port (DWORD)")};
}

const QStringList& TWascoFunctionPort::RegisterNames()
{
    // The list is built once, in table order, so a row number in the dialog equals the register
    // index.
    static const QStringList names = [] {
        QStringList list;
        for (const Register& r : kRegisters)
            list << QString::fromLatin1(r.name);
        return list;
    }();
    return names;
}

std::uint32_t TWascoFunctionPort::RegisterOffset(int index)
{
    // The stream accepts indexes up to 255 while the table ends at 128, so the range is checked
    // here and an index past the end yields offset 0.
    return index >= 0 && index < kRegisterCount ? kRegisters[index].offset : 0;
}

int TWascoFunctionPort::DataPinCount() const
{
    // Reads and writes list their widths in the same order, so the remainder is enough: WriteWord
    // is 4, 4 % 3 is 1, and that gives 16 pins.
    switch (FunctionType % 3) {
    case 0: return 8;
    case 1: return 16;
    default: return 32;
    }
}

void TWascoFunctionPort::SetFunction(std::uint8_t type)
{
    // The type has to be stored first because DataPinCount reads it. Rebuilding discards the old
    // pins and whatever was set on them, which is why Configure calls this only for a changed
    // function.
    FunctionType = type;
    ClearPins();
    const bool reading = type < WriteByte;
    const int n = DataPinCount();
    for (int i = 0; i < n; ++i) {
        if (reading)
            AddPin(QStringLiteral("Read Bit%1").arg(i), QStringLiteral("RB%1").arg(i), 0.0L, 5.0L, false);
        else
            AddPin(QStringLiteral("Write Bit%1").arg(i), QStringLiteral("WB%1").arg(i), 0.0L, 5.0L, false);
    }
    // The direction is set while only data pins exist. The clock is added afterwards with its own
    // direction, so a writing port and a reading port both have a clock driven by the circuit.
    SetIsInput(reading);
    // The circuit drives the clock; the bar marks an edge-triggered input.
    AddPin(QStringLiteral("Clock"), QStringLiteral("|CLK"), 0.0L, 5.0L, false).IsOutput = true;
}

// Changes the function but keeps the existing pins when their number fits. From ReadByte to
// WriteByte both need 9 pins, so only the directions change; from ReadByte to ReadWord 17 are
// needed and SetFunction rebuilds them.
void TWascoFunctionPort::TakeFunction(std::uint8_t type)
{
    const std::uint8_t previous = FunctionType;
    // DataPinCount works from FunctionType, so the new type is put in for the comparison and taken
    // back before the rebuild.
    FunctionType = type;
    if (PinCount() != DataPinCount() + 1) {
        FunctionType = previous;
        SetFunction(type);
        return;
    }
    SetIsInput(type < WriteByte);
    // SetIsInput addresses the port as a whole, so the clock's own direction is set again after
    // it.
    ClockPin().IsOutput = true;
}

void TWascoFunctionPort::SimStart()
{
    // Starts with the opposite of the present level, so the first step counts as an edge. A clock
    // that is low at the start causes one transfer straight away; a high one is merely recorded.
    ClockLevel = ClockPin().IsHigh() ? 0 : 1;
    TIOPort::SimStart();
}

// Runs the transfer for one simulation step. The early returns for a missing library or handle
// come before ClockLevel is updated, so an edge seen in that state is not used up.
void TWascoFunctionPort::MachEsJetzt()
{
    if (!m_owner.Ready())
        return;
    TWascoLibrary& l = WascoLibrary();
    const std::uint16_t handle = l.BoardHandle(BaseAddress);
    if (handle == 0)
        return;
    const std::uint8_t level = ClockPin().IsHigh() ? 1 : 0;
    if (level == ClockLevel)
        return;
    // Only the change from high to low moves data; the rising edge just updates ClockLevel. Levels
    // 1, 0, 0, 1, 0 therefore give two transfers.
    if (level == 0) {
        const std::uint32_t offset = RegisterOffset(RegisterIndex);
        switch (FunctionType) {
        // The narrow reads are masked, so bits above the requested width in the returned value are
        // dropped before the word is spread over the pins.
        case ReadByte: setData(*this, 8, l.wasco_inportB(handle, offset) & 0xFFu); break;
        case ReadWord: setData(*this, 16, l.wasco_inportW(handle, offset) & 0xFFFFu); break;
        case ReadDWord: setData(*this, 32, l.wasco_inportD(handle, offset)); break;
        case WriteByte: l.wasco_outportB(handle, offset, dataOf(*this, 8)); break;
        case WriteWord: l.wasco_outportW(handle, offset, dataOf(*this, 16)); break;
        case WriteDWord: l.wasco_outportD(handle, offset, dataOf(*this, 32)); break;
        default: break;
        }
    }
    ClockLevel = level;
}

// ------------------------------------------------------------ the interface

TWasco::TWasco()
{
    // Loads without a message, and a failure is ignored here: the object can be created without
    // the library, and the warning waits for Configure or SimStart.
    loadWasco();
    // The interface takes ownership through the unique_ptr; Port is a plain pointer to the same
    // object for direct access.
    Port = &AddSubPort(std::make_unique<TWascoFunctionPort>(*this));
    // Position 15 in kRegisters is OPTO_IN_A with offset 0x00.
    Port->RegisterIndex = 15;
    Port->SetFunction(TWascoFunctionPort::ReadByte);
    Name = QStringLiteral("WASCO PCI PORT");
    BuildPinList();
    BaseAddress = 0;
    UpdateSubPorts();
}

TWasco::~TWasco()
{
    // The pin editor keeps the ports the dialog gave it: not these.
    const auto& shown = ThePinEdit().Portliste();
    // Detaches only if the editor is showing this object's port, so a list belonging to another
    // interface stays in place. It must happen before the ports are destroyed, or the editor would
    // hold dangling pointers.
    if (!shown.empty() && shown.front() == Port)
        ThePinEdit().Detach();
}

bool TWasco::CheckLibrary() const
{
    return ReportMissingLibrary(loadWasco(), QStringLiteral("Wasco"));
}

QStringList TWasco::BoardNames() const
{
    // The entry for "none" occupies row 0, so the row number equals the board number that
    // Configure edits.
    QStringList names{Translate("Kein")};
    // IsLoaded is asked first, so merely listing boards never starts a load. The second test makes
    // sure the entry points used below were found.
    if (!WascoLibrary().IsLoaded() || !loadWasco())
        return names;
    TWascoLibrary& l = WascoLibrary();
    for (int n = 1; n < TWascoLibrary::kBoards; ++n) {
        char info[TWascoLibrary::kBoardInfoSize] = {};
        // The list ends at the first board that does not answer with 0. Skipping it instead would
        // shift later boards to wrong row numbers.
        if (l.wasco_getBoardInfo(std::uint16_t(n), info) != 0)
            break;
        // The length is limited to the buffer, so a text that fills it without a terminating zero
        // is not read past its end.
        names << QString::fromLatin1(info, qsizetype(strnlen(info, sizeof info)));
    }
    return names;
}

int TWasco::Configure()
{
    // The result is not used: without the library the dialog still opens, after the warning, and
    // offers only the "none" board.
    CheckLibrary();
    const QStringList boards = BoardNames();
    ThePinEdit().SetPortliste(SubPorts);
    // The dialog rows get copies of function and register. Port takes them over only after OK, so
    // cancelling leaves it as it was.
    m_functionEdit = Port->FunctionType;
    m_registerEdit = Port->RegisterIndex;
    if (Dialog) {
        TPropScrollbox& rows = Dialog->PropScrollbox;
        rows.AddComboRow(QStringLiteral("Board"), BaseAddressEdit, boards, 200);
        rows.AddComboRow(Translate("Funktion"), m_functionEdit, TWascoFunctionPort::FunctionNames(), 200);
        rows.AddComboRow(QStringLiteral("Port"), m_registerEdit, TWascoFunctionPort::RegisterNames(), 200);
    }
    const int result = TIOInterface::Configure();
    if (result == mrOk) {
        // The pins are rebuilt only for another function, so descriptions
        // given to them stay.
        if (m_functionEdit >= 0 && m_functionEdit < kFunctions && m_functionEdit != Port->FunctionType)
            Port->SetFunction(std::uint8_t(m_functionEdit));
        if (m_registerEdit >= 0 && m_registerEdit < kRegisterCount)
            Port->RegisterIndex = std::uint8_t(m_registerEdit);
        BuildPinList();
    }
    return result;
}

void TWasco::setKonfigData()
{
    TIOInterface::setKonfigData();
    // The board number must fit 16 bits; a value outside that range, such as -1, leaves the
    // previous board selected. UpdateSubPorts follows the assignment, as it does in the
    // constructor.
    if (BaseAddressEdit >= 0 && BaseAddressEdit <= 0xFFFF)
        BaseAddress = std::uint16_t(BaseAddressEdit);
    BuildPinList();
    UpdateSubPorts();
}

void TWasco::writeToStream(StreamWriter& w)
{
    TIOInterface::writeToStream(w);
    // Function first, then register, both behind the base class data. readFromStream depends on
    // exactly this order.
    w.writeInteger(Port->FunctionType);
    w.writeInteger(Port->RegisterIndex);
}

void TWasco::readFromStream(StreamReader& r)
{
    TIOInterface::readFromStream(r);
    // The position is taken before each read, so an error points at the start of the bad value and
    // not behind it.
    qint64 at = r.stream().position();
    const std::int32_t function = r.readInteger();
    if (function < 0 || function >= kFunctions)
        throw StreamError(StreamError::Kind::BadValue, at,
                          Lang3("WASCO-Funktion %1", "WASCO function %1", "fonction WASCO %1").arg(function));
    at = r.stream().position();
    const std::int32_t index = r.readInteger();
    // The check covers the eight-bit range, not the table size; RegisterOffset deals with indexes
    // from 129 to 255. Both numbers are validated before Port is touched, so a bad value leaves
    // its function and register unchanged.
    if (index < 0 || index > 0xFF)
        throw StreamError(StreamError::Kind::BadValue, at,
                          Lang3("WASCO-Register %1", "WASCO register %1", "registre WASCO %1").arg(index));
    Port->TakeFunction(std::uint8_t(function));
    Port->RegisterIndex = std::uint8_t(index);
    BuildPinList();
}

void TWasco::SimStart()
{
    // Cleared first, so a result from an earlier run cannot let MachEsJetzt through before the
    // library has been checked again.
    m_ready = false;
    TIOInterface::SimStart();
    UpdateSubPorts();
    m_ready = CheckLibrary();
    // Board 0 is none; a number beyond the handle table opens nothing.
    std::uint16_t* cell = WascoLibrary().HandleCell(BaseAddress);
    if (!m_ready || BaseAddress == 0 || !cell)
        return;
    TWascoLibrary& l = WascoLibrary();
    char info[TWascoLibrary::kBoardInfoSize] = {};
    // wasco_openBoard needs the info block that this call fills, so the order is fixed. If the
    // board does not answer, its cell is set to 0; otherwise a handle from an earlier run would
    // remain and the port would go on using it.
    if (l.wasco_getBoardInfo(BaseAddress, info) == 0)
        l.wasco_openBoard(cell, info);
    else
        *cell = 0;
}

QString TWasco::Praefix() const
{
    return QStringLiteral("WSCO-");
}

QString TWasco::BiboName() const
{
    return QStringLiteral("WASCO\rPCI PORT");
}

QString TWasco::Beschriftung() const
{
    return QStringLiteral("WASCO PCI PORT");
}
