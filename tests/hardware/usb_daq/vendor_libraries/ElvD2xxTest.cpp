// The ELV boxes UAD 8 and UIO88 on a fake D2XX library: the frames written,
// the replies read, the device chosen by serial number, the library freed
// at every UIO88 stop, the missing library; and the program's own D2XX
// stand-in over libftdi1, loaded under both names on a machine without a
// box.

#include "DriverTestSupport.h"
#include "VendorTestSupport.h"

#include "hardware/usb_daq/vendor_libraries/ElvD2xx.h"
#include "hardware/usb_daq/vendor_libraries/VendorBindings.h"

#include "core/Clock.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/PropertyDlg.h"
#include "tests/support/TestSupport.h"
#include "tests/support/hardware/TestInterface.h"

#include <QFile>

#include <memory>
#include <utility>
#include <vector>

namespace {

// The key names the fake that a script or a call log belongs to. The tests install the one for the
// UAD 8 as libftd2xx.so and the one for the UIO88 as libqx_d2xx.so, so the calls of the two
// drivers can be checked apart.
const QString uad8Fake = QStringLiteral("ftd2xx");
const QString uio88Fake = QStringLiteral("uio88");
// The drivers pick their boxes by these descriptions. A device with otherDescription takes up a
// D2XX index but must not appear in either driver's list.
const QString uad8Description = QStringLiteral("ELV USB-AD-Wandler");
const QString uio88Description = QStringLiteral("ELV USB-I/O-Interface");
const QString otherDescription = QStringLiteral("FT232R USB UART");

// The handle the fake gives device i.
constexpr int handleOf(int i)
{
    // The index counts from 0 while BaseAddress counts from 1, with 0 for no device. The call log
    // shows handles in decimal, so handleOf(1) is looked for as 257.
    return 0x100 + i;
}

// One entry of the device list. Its position in the vector is the D2XX index, which also decides
// the handle the fake gives out.
struct Device {
    QString description, serial;
};

// A text of the fake's script, in chunks of seven characters.
void scriptText(const QString& fake, const QString& name, int index, const QString& text)
{
    // Seven bytes fill 56 bits, so a packed chunk never reaches the sign bit of the long long that
    // carries it. The first character sits in the lowest byte: "A100" becomes 0x30303141 under the
    // key "serial.0.0" for device 0.
    const QByteArray bytes = text.toLatin1();
    int chunk = 0;
    for (int at = 0; at < bytes.size(); at += 7, ++chunk) {
        long long packed = 0;
        for (int i = 0; i < 7 && at + i < bytes.size(); ++i)
            packed |= (long long)(unsigned char)bytes[at + i] << (8 * i);
        FakeVendor::Answer(fake, QStringLiteral("%1.%2.%3").arg(name).arg(index).arg(chunk), packed);
    }
    // A chunk of 0 closes the text. It is needed when the length is a multiple of seven: "ELV
    // USB-I/O-Interface" has 21 characters, which fill chunks 0 to 2 and leave no zero byte in
    // them, so chunk 3 marks the end. An empty text consists of this chunk alone.
    FakeVendor::Answer(fake, QStringLiteral("%1.%2.%3").arg(name).arg(index).arg(chunk), 0);
}

void scriptDevices(const QString& fake, const std::vector<Device>& devices)
{
    // Entries of a longer list scripted earlier are not withdrawn here, so the count is what tells
    // how many of the indexed texts belong to this list.
    FakeVendor::Answer(fake, QStringLiteral("count"), static_cast<long long>(devices.size()));
    for (size_t i = 0; i < devices.size(); ++i) {
        scriptText(fake, QStringLiteral("description"), int(i), devices[i].description);
        scriptText(fake, QStringLiteral("serial"), int(i), devices[i].serial);
    }
}

// The bytes of a text as the log shows them: "65 49".
QString bytesOf(const QString& text)
{
    // Used to spell the serial number expected in an FT_OpenEx call: "A100" gives "65 49 48 48".
    // The cast to unsigned char keeps a Latin-1 character above 127 from showing as a negative
    // number.
    QStringList numbers;
    for (char c : text.toLatin1())
        numbers << QString::number((unsigned char)c);
    return numbers.join(QLatin1Char(' '));
}

QStringList callsStartingWith(const QString& fake, const QString& entry)
{
    QStringList calls;
    // The name has to be the whole call or be followed by a space. A plain prefix test would count
    // "FT_OpenEx 1 ..." among the calls of "FT_Open".
    for (const QString& call : FakeVendor::CallsOf(fake))
        if (call == entry || call.startsWith(entry + QLatin1Char(' ')))
            calls << call;
    return calls;
}

// Gives each test a clock that moves only when told to, German texts, a folder for vendor
// libraries and a recorder for messages. Clock and Language are global, so the constructor sets
// them and the destructor puts them back for whatever test runs next.
class ElvD2xxTest : public ::testing::Test {
protected:
    ElvD2xxTest()
    {
        Clock::install(&clock);
        Language = 0;
    }
    ~ElvD2xxTest() override
    {
        // This has to happen in the destructor's body: the clock member is destroyed right after
        // it, and the installed pointer would then lead to a dead object.
        Clock::install(nullptr);
        Language = oldLanguage;
    }

    // A UIO88 whose waits each last one idle round of 10 ms.
    std::unique_ptr<TUIO88> makeUio88()
    {
        auto box = std::make_unique<TUIO88>();
        // The ports wait on the installed clock, so their idle callback must advance it; no real
        // time passes, and a wait would otherwise see none go by. The lambda keeps a pointer to
        // the fixture, so a box made here must not outlive the test.
        for (const auto& port : box->SubPorts)
            port->OnIdle = [this] {
                waits += 1;
                clock.advanceMilliseconds(10);
            };
        return box;
    }
    // A UIO88 set to device n of those found, through the settings.
    std::unique_ptr<TUIO88> chooseUio88(int n)
    {
        auto box = makeUio88();
        // The order matters: getKonfigData fills BaseAddressEdit from the stored BaseAddress, so a
        // choice made before it would be overwritten. setKonfigData then takes over the number and
        // the serial number that goes with it.
        box->getKonfigData();
        box->BaseAddressEdit = n;
        box->setKonfigData();
        return box;
    }
    // The fake hands out one queued value per byte read, whatever the size of the read. The UAD 8
    // driver fetches six with one FT_Read, the UIO88 driver needs a call for each.
    static void queueReply(const QString& fake, std::initializer_list<long long> bytes)
    {
        FakeVendor::Queue(fake, QStringLiteral("FT_Read.byte"), bytes);
    }

    // Member initialisers run before the constructor's body, so this still catches the language
    // from before the fixture sets it to 0.
    std::uint8_t oldLanguage = Language;
    ManualClock clock;
    VendorFolder folder;
    RecordingMessages messages;
    // Idle rounds of all ports of the boxes from makeUio88, summed over the test. With 10 ms per
    // round, a step that adds 1 has waited no longer than that.
    int waits = 0;
};

} // namespace

// ------------------------------------------------------------ UIO88

TEST_F(ElvD2xxTest, Uio88ChoosingDeviceTwoStoresItsSerialNumberInTheIniAndTheRecord)
{
    folder.Install(uio88Fake, QStringLiteral("libqx_d2xx.so"));
    // The foreign device at index 0 is skipped and the UIO88 list numbers its own boxes from 1, so
    // A100 is #1 although its D2XX index is 1 as well, and B200 is #2 at index 2.
    scriptDevices(uio88Fake, {{otherDescription, "FT01"}, {uio88Description, "A100"}, {uio88Description, "B200"}});
    auto box = makeUio88();
    box->getKonfigData();
    EXPECT_EQ(box->Devices, QStringList({"Kein", "ELV - UIO88 #1", "ELV - UIO88 #2"}));
    // The list is built once: a box added later shows in a new interface.
    scriptDevices(uio88Fake, {{uio88Description, "A100"}, {uio88Description, "B200"}, {uio88Description, "C300"}});
    box->BaseAddressEdit = 2;
    box->setKonfigData();
    box->getKonfigData();
    // The captions keep their size of "Kein" plus two boxes, while Serials below already holds the
    // three numbers of the new script. The chosen 2 picks the second serial number, B200, since
    // entry 0 of Devices stands for no device and has no counterpart in Serials.
    EXPECT_EQ(box->Devices.size(), 3);
    EXPECT_EQ(box->BaseAddressEdit, 2);

    EXPECT_EQ(box->BaseAddress, 2);
    EXPECT_EQ(box->PreferredSerial, QStringLiteral("B200"));
    EXPECT_EQ(box->Serials, QStringList({"A100", "B200", "C300"}));

    IniFile ini;
    box->SaveToIni(ini, QStringLiteral("HW1"));
    // Section keys and formats are part of the saved settings: the number is stored with four
    // digits, and the serial number under a key spelled exactly like this. A change here would
    // lose the choice in files already saved.
    EXPECT_EQ(ini.readString(QStringLiteral("HW1"), QStringLiteral("Name")), QStringLiteral("ELV-UIO88"));
    EXPECT_EQ(ini.readString(QStringLiteral("HW1"), QStringLiteral("Device")), QStringLiteral("0002"));
    EXPECT_EQ(ini.readString(QStringLiteral("HW1"), QStringLiteral("Prefered_SerialNo")), QStringLiteral("B200"));
    auto fromIni = makeUio88();
    fromIni->LoadFromIni(ini, QStringLiteral("HW1"));
    EXPECT_EQ(fromIni->BaseAddress, 2);
    EXPECT_EQ(fromIni->PreferredSerial, QStringLiteral("B200"));
    for (const auto& port : fromIni->SubPorts)
        EXPECT_EQ(port->BaseAddress, 2);

    // A device beyond the list found keeps its number until another is chosen.
    auto fresh = makeUio88();
    fresh->BaseAddress = 9;
    fresh->getKonfigData();
    EXPECT_EQ(fresh->BaseAddressEdit, 9);

    // Writing the record again after reading it must give the same bytes. That catches a field
    // which is written but not read, or read in another order, even when the two values checked
    // above it happen to match.
    const QByteArray record = RecordOf(*box);
    auto read = makeUio88();
    ReadRecord(*read, record);
    EXPECT_EQ(read->PreferredSerial, QStringLiteral("B200"));
    EXPECT_EQ(read->BaseAddress, 2);
    EXPECT_EQ(RecordOf(*read), record);
    EXPECT_TRUE(messages.entries().empty());
}

TEST_F(ElvD2xxTest, Uio88OpensByItsSerialNumberSetsTheLineAndRunsOnePortPerStep)
{
    folder.Install(uio88Fake, QStringLiteral("libqx_d2xx.so"));
    scriptDevices(uio88Fake, {{uio88Description, "A100"}, {uio88Description, "B200"}});
    auto box = chooseUio88(2);
    FakeVendor::Clear();
    // The devices are scripted again after Clear, since the start of the run lists them to find
    // the box with the stored serial number.
    scriptDevices(uio88Fake, {{uio88Description, "A100"}, {uio88Description, "B200"}});
    const QString h = QString::number(handleOf(1));
    // DO0 and DO1 high: the output byte 0x03.
    box->SubPort(0).Pin(0).SetValue(5.0L);
    box->SubPort(0).Pin(1).SetValue(5.0L);
    // Declared after the box, so that the run ends first and its SimStop still finds the interface
    // it refers to.
    InterfaceRun run(*box);
    EXPECT_EQ(callsStartingWith(uio88Fake, QStringLiteral("FT_OpenEx")),
              QStringList({QStringLiteral("FT_OpenEx 1 ") + bytesOf(QStringLiteral("B200"))}));
    // In D2XX terms: 8 data bits, one stop bit (0), even parity (2), no flow control with 17 and
    // 19 as XON and XOFF. The read timeout of 1 ms matters most, because a timeout of 0 would let
    // a read block the step until a byte arrives.
    const QStringList setup = {
        "FT_SetBaudRate " + h + " 9600", "FT_SetDataCharacteristics " + h + " 8 0 2",
        "FT_SetFlowControl " + h + " 0 17 19", "FT_SetChars " + h + " 0 0 0 0", "FT_SetTimeouts " + h + " 1 0"};
    // The listing and opening come before these in the log, so only the last five calls are
    // compared. This also pins that the line is set after the box is open and that nothing follows
    // it at the start.
    EXPECT_EQ(FakeVendor::CallsOf(uio88Fake).mid(FakeVendor::CallsOf(uio88Fake).size() - 5), setup);
    // Not opened before: nothing purged.
    EXPECT_TRUE(callsStartingWith(uio88Fake, QStringLiteral("FT_Purge")).isEmpty());

    // The inputs first: the request after emptying the receive buffer.
    FakeVendor::Clear();
    box->MachEsJetzt();
    // The first number after the handle is the byte count. The frame itself is STX (2), the letter
    // I (73) and ETX (3). Purging first drops leftovers that would otherwise be taken for the
    // start of this reply.
    EXPECT_EQ(FakeVendor::CallsOf(uio88Fake),
              QStringList({"FT_Purge " + h + " 1", "FT_Write " + h + " 3 2 73 3"}));
    EXPECT_EQ(waits, 1);
    // Then the outputs: 0x03 escaped.
    FakeVendor::Clear();
    box->MachEsJetzt();
    // A data byte of 2, 3 or 5 would be mistaken for STX, ETX or the escape itself. It is sent as
    // 5 followed by the byte plus 16, so 3 becomes 5 19 and the frame grows from four bytes to
    // five.
    EXPECT_EQ(FakeVendor::CallsOf(uio88Fake), QStringList({"FT_Write " + h + " 5 2 111 5 19 3"}));
    EXPECT_EQ(waits, 2);
    // The reply 02 49 05 15 03, one byte per input step; the outputs,
    // unchanged, only wait.
    FakeVendor::Clear();
    queueReply(uio88Fake, {0x02, 0x49, 0x05, 0x15, 0x03});
    // Inputs and outputs take turns, beginning with the inputs, so ten steps give the input port
    // five turns, one for each byte of the reply. In it, 05 15 is an escaped 0x05, because 0x15
    // less 0x10 is 0x05.
    for (int step = 0; step < 10; ++step)
        box->MachEsJetzt();
    EXPECT_EQ(callsStartingWith(uio88Fake, QStringLiteral("FT_Read")).size(), 5);
    EXPECT_TRUE(callsStartingWith(uio88Fake, QStringLiteral("FT_Write")).isEmpty());
    EXPECT_EQ(box->SubPort(1).GetBits16(), 0x05);
    EXPECT_FALSE(static_cast<TUIO88DInPort&>(box->SubPort(1)).Waiting);
    // Ready for the next request.
    FakeVendor::Clear();
    box->MachEsJetzt();
    EXPECT_EQ(callsStartingWith(uio88Fake, QStringLiteral("FT_Write")), QStringList({"FT_Write " + h + " 3 2 73 3"}));
}

TEST_F(ElvD2xxTest, Uio88OutputBytesAndInputRepliesAreFramedWithTheirEscapes)
{
    folder.Install(uio88Fake, QStringLiteral("libqx_d2xx.so"));
    scriptDevices(uio88Fake, {{uio88Description, "A100"}});
    auto box = chooseUio88(1);
    InterfaceRun run(*box);
    // The two ports are stepped directly from here on, not through the box, so that a step belongs
    // to the port under test and the other port's calls do not mix into the log.
    auto& outputs = static_cast<TUIO88DOutPort&>(box->SubPort(0));
    auto& inputs = static_cast<TUIO88DInPort&>(box->SubPort(1));
    const QString h = QString::number(handleOf(0));

    struct Output {
        int byte;
        const char* frame;  // the FT_Write call's count and bytes; empty: none
    };
    // The rows depend on their order, because a byte is sent only when it differs from the one
    // written last. The second 0x41 therefore writes nothing, and 0x00 is sent since it follows
    // 0x41. The final 0x04 is the LastWritten that the refused write further down must leave
    // standing.
    const Output frames[] = {
        {0x03, "5 2 111 5 19 3"}, {0x02, "5 2 111 5 18 3"}, {0x05, "5 2 111 5 21 3"},
        {0x41, "4 2 111 65 3"},   {0x41, ""},               {0x00, "4 2 111 0 3"},
        {0xFF, "4 2 111 255 3"},  {0x04, "4 2 111 4 3"},
    };
    for (const Output& c : frames) {
        SCOPED_TRACE(c.byte);
        outputs.SetBits16(std::uint16_t(c.byte));
        FakeVendor::Clear();
        outputs.MachEsJetzt();
        const QStringList expected =
            *c.frame ? QStringList({"FT_Write " + h + " " + QString::fromLatin1(c.frame)}) : QStringList();
        EXPECT_EQ(FakeVendor::CallsOf(uio88Fake), expected);
        EXPECT_EQ(outputs.LastWritten, c.byte);
    }
    // A write the library refuses leaves the byte unwritten: the next step
    // sends it again.
    outputs.SetBits16(0x10);
    // In D2XX a status other than 0 is a failure. The answer stays in force until Forget withdraws
    // it, after which the same step succeeds without SetBits16 being called again.
    FakeVendor::Answer(uio88Fake, QStringLiteral("FT_Write"), 4);
    outputs.MachEsJetzt();
    EXPECT_EQ(outputs.LastWritten, 0x04);
    FakeVendor::Forget(uio88Fake, QStringLiteral("FT_Write"));
    FakeVendor::Clear();
    outputs.MachEsJetzt();
    // 0x10 goes out unescaped: of the bytes tried here, just 2, 3 and 5 get an escape.
    EXPECT_EQ(FakeVendor::CallsOf(uio88Fake), QStringList({"FT_Write " + h + " 4 2 111 16 3"}));
    EXPECT_EQ(outputs.LastWritten, 0x10);

    struct Input {
        const char* what;
        std::vector<long long> reply;
        int bits;       // the inputs afterwards
        bool waiting;   // still waiting for a reply
    };
    // A garbled frame ends its request, so the next step asks again.
    const std::vector<Input> replies = {
        {"escaped 5", {0x02, 0x49, 0x05, 0x15, 0x03}, 0x05, false},
        {"escaped 2", {0x02, 0x49, 0x05, 0x12, 0x03}, 0x02, false},
        {"escaped 3", {0x02, 0x49, 0x05, 0x13, 0x03}, 0x03, false},
        {"plain", {0x02, 0x49, 0xA5, 0x03}, 0xA5, false},
        {"an unknown escape", {0x02, 0x49, 0x05, 0x77, 0x03}, 0x00, false},
        {"another command letter", {0x02, 0x4A, 0x07, 0x03}, 0x5A, false},
        {"no STX", {0x49, 0x07, 0x03}, 0x5A, false},
        {"no data byte", {0x02, 0x49, 0x03}, 0x5A, false},
    };
    for (const Input& c : replies) {
        SCOPED_TRACE(c.what);
        // 0x5A is a value none of the accepted replies yields, so a dropped reply can be told from
        // a stored one. The unknown escape is a case of its own: it changes the inputs, to 0x00.
        // Waiting and Reply are reset so that no row depends on the one before.
        inputs.SetBits16(0x5A);
        inputs.Waiting = false;
        inputs.Reply.clear();
        // This step sends the request; the bytes are queued only now, and each following step
        // reads one of them.
        inputs.MachEsJetzt();
        ASSERT_TRUE(inputs.Waiting);
        for (long long byte : c.reply)
            FakeVendor::Queue(uio88Fake, QStringLiteral("FT_Read.byte"), {byte});
        // There are exactly as many steps as bytes. If a garbled reply ended its request before
        // its last byte, the next step would already ask again and Waiting would be true at the
        // check below.
        for (size_t i = 0; i < c.reply.size(); ++i)
            inputs.MachEsJetzt();
        EXPECT_EQ(inputs.GetBits16(), c.bits);
        EXPECT_EQ(inputs.Waiting, c.waiting);
        EXPECT_TRUE(inputs.Reply.isEmpty());
    }
    // Nothing arrived: the port keeps reading.
    inputs.Waiting = true;
    FakeVendor::Clear();
    inputs.MachEsJetzt();
    EXPECT_EQ(FakeVendor::CallsOf(uio88Fake), QStringList({"FT_Read " + h + " 1"}));
    EXPECT_TRUE(inputs.Waiting);
}

TEST_F(ElvD2xxTest, Uio88FreesTheLibraryAtStopAndFindsItsBoxAgainAfterTheOrderChanged)
{
    folder.Install(uio88Fake, QStringLiteral("libqx_d2xx.so"));
    scriptDevices(uio88Fake, {{uio88Description, "A100"}, {uio88Description, "B200"}});
    auto box = chooseUio88(2);
    box->SimStart();
    EXPECT_TRUE(box->IsOpen());
    FakeVendor::Clear();
    box->SimStop();
    // The handle must be closed before the library goes, because FT_Close is one of the library's
    // own entries.
    EXPECT_EQ(FakeVendor::CallsOf(uio88Fake),
              QStringList({"FT_Close " + QString::number(handleOf(1)), "unloaded"}));
    TUIO88Library& l = UIO88Library();
    EXPECT_FALSE(l.IsLoaded());
    EXPECT_EQ(l.Handle(), nullptr);
    // Once the library is unloaded, its entry addresses are no longer valid. Each entry has to be
    // reset, so that a later call cannot jump into memory that is gone.
    for (const TEntryBase* entry : l.Entries())
        EXPECT_FALSE(entry->Found()) << entry->Name();

    // The settings after the stop load the library again and never purge
    // the handle the stop closed.
    scriptDevices(uio88Fake, {{uio88Description, "A100"}, {uio88Description, "B200"}});
    box->setKonfigData();
    EXPECT_TRUE(l.IsLoaded());
    EXPECT_TRUE(callsStartingWith(uio88Fake, QStringLiteral("FT_Purge")).isEmpty());
    // The log still reaches back to before the stop, so the one FT_Close counted here is the one
    // made by SimStop.
    EXPECT_TRUE(callsStartingWith(uio88Fake, QStringLiteral("FT_Close")).size() == 1);

    // The boxes change places: B200 is found first now.
    FakeVendor::Clear();
    scriptDevices(uio88Fake, {{uio88Description, "B200"}, {uio88Description, "A100"}});
    box->SimStart();
    EXPECT_EQ(callsStartingWith(uio88Fake, QStringLiteral("FT_OpenEx")),
              QStringList({QStringLiteral("FT_OpenEx 1 ") + bytesOf(QStringLiteral("B200"))}));
    // BaseAddress is still 2, yet the handle is that of index 0: the serial number decides, and
    // the position in the list does not.
    EXPECT_EQ(box->DeviceHandle, reinterpret_cast<void*>(std::uintptr_t(handleOf(0))));
    EXPECT_EQ(box->PreferredSerial, QStringLiteral("B200"));
    box->SimStop();

    // A serial number no box has: the chosen box's serial number is tried.
    FakeVendor::Clear();
    scriptDevices(uio88Fake, {{uio88Description, "A100"}, {uio88Description, "C300"}});
    box->PreferredSerial = QStringLiteral("B200");
    box->SimStart();
    // B200 is tried first and fails. BaseAddress 2 then points to the second box found, C300, and
    // its serial number replaces the stored one, so the next start looks for C300 directly.
    EXPECT_EQ(callsStartingWith(uio88Fake, QStringLiteral("FT_OpenEx")),
              QStringList({QStringLiteral("FT_OpenEx 1 ") + bytesOf(QStringLiteral("B200")),
                           QStringLiteral("FT_OpenEx 1 ") + bytesOf(QStringLiteral("C300"))}));
    EXPECT_EQ(box->PreferredSerial, QStringLiteral("C300"));
    EXPECT_TRUE(box->IsOpen());
    // While the box is open, the settings empty its buffers first.
    FakeVendor::Clear();
    box->setKonfigData();
    const QString h = QString::number(handleOf(1));
    // Flag 1 purges the receive buffer and flag 2 the transmit buffer, both ahead of any other
    // call the settings make. After a stop, as seen above, the handle is stale and must not be
    // purged.
    EXPECT_EQ(FakeVendor::CallsOf(uio88Fake).mid(0, 2), QStringList({"FT_Purge " + h + " 1", "FT_Purge " + h + " 2"}));
    box->SimStop();
    EXPECT_TRUE(messages.entries().empty());
}

TEST_F(ElvD2xxTest, Uio88WithoutItsBoxOrLibraryMakesNoCallOnTheBoxAndSaysNothing)
{
    struct Case {
        const char* what;
        bool library;
        int device;  // BaseAddress
    };
    const Case cases[] = {
        {"no box: the serial number is not found", true, 1},
        {"no device chosen", true, 0},
        {"no library", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A folder for each case keeps the library installed for one case out of the next; the
        // last case relies on finding none.
        VendorFolder own;
        if (c.library)
            own.Install(uio88Fake, QStringLiteral("libqx_d2xx.so"));
        scriptDevices(uio88Fake, {{otherDescription, "FT01"}});
        auto box = makeUio88();
        box->BaseAddress = std::uint16_t(c.device);
        box->PreferredSerial = QStringLiteral("A100");
        // Gives the output port a byte that differs from LastWritten, so it would have something
        // to send if it did not notice that the box is not open.
        box->SubPort(0).SetBits16(0x03);
        {
            InterfaceRun run(*box);
            EXPECT_FALSE(box->IsOpen());
            for (int step = 0; step < 4; ++step)
                box->MachEsJetzt();
            // Stepping the ports directly as well shows that they hold back by themselves and do
            // not rely on the box to skip them.
            box->SubPort(0).MachEsJetzt();
            box->SubPort(1).MachEsJetzt();
        }
        QStringList onTheBox;
        // Listing devices, trying to open by serial number and unloading are allowed, as they need
        // no open box. Whatever else is in the log would have used a handle that does not exist.
        for (const QString& call : FakeVendor::CallsOf(uio88Fake))
            if (!call.startsWith(QStringLiteral("FT_ListDevices")) && !call.startsWith(QStringLiteral("FT_OpenEx")) &&
                call != QStringLiteral("unloaded"))
                onTheBox << call;
        EXPECT_TRUE(onTheBox.isEmpty()) << qPrintable(onTheBox.join(", "));
        if (!c.library) {
            EXPECT_TRUE(FakeVendor::Calls().isEmpty());
        }
        // No idle round either: without a box a step must not spend time waiting for a reply that
        // cannot come.
        EXPECT_EQ(waits, 0);
        EXPECT_EQ(static_cast<TUIO88DOutPort&>(box->SubPort(0)).LastWritten, 0);
        EXPECT_TRUE(messages.entries().empty());
        // A second run after a run without the box still calls nothing on it.
        {
            // If the first run had left a handle or an open state behind, this start or its stop
            // would show up as an FT_Purge or FT_Close.
            InterfaceRun run(*box);
            box->MachEsJetzt();
        }
        EXPECT_TRUE(callsStartingWith(uio88Fake, QStringLiteral("FT_Purge")).isEmpty());
        EXPECT_TRUE(callsStartingWith(uio88Fake, QStringLiteral("FT_Close")).isEmpty());
    }
}

TEST_F(ElvD2xxTest, Uio88NamesItsPortsAndTheLibraryACompiledProgramTakesAlong)
{
    auto box = makeUio88();
    EXPECT_EQ(box->Name, QStringLiteral("ELV-UIO88"));
    EXPECT_EQ(box->Praefix(), QStringLiteral("UIO88-"));
    EXPECT_EQ(box->BiboName(), QStringLiteral("ELV-UIO88"));
    EXPECT_EQ(box->Beschriftung(), QStringLiteral("ELV-UIO88"));
    ASSERT_EQ(box->SubPorts.size(), 2u);
    EXPECT_EQ(box->SubPort(0).Name, QStringLiteral("Digitalausgänge"));
    EXPECT_EQ(box->SubPort(0).Pin(7).ShortName, QStringLiteral("DO7"));
    EXPECT_EQ(box->SubPort(0).Pin(7).Description, QStringLiteral("Ausgang 7"));
    EXPECT_EQ(box->SubPort(1).Name, QStringLiteral("Digitaleingänge"));
    EXPECT_EQ(box->SubPort(1).Pin(3).Description, QStringLiteral("Eingang 3"));
    EXPECT_EQ(box->OutputCount, 8);
    EXPECT_EQ(box->GetInputCount(), 8);
    Language = 2;
    // Built after Language changes, so that its pins get their French descriptions. The fixture's
    // destructor restores the language for later tests.
    TUIO88 french;
    EXPECT_EQ(french.SubPort(0).Pin(1).Description, QStringLiteral("Sortie 1"));
    EXPECT_EQ(french.SubPort(1).Pin(1).Description, QStringLiteral("Entrée 1"));

    TempExeFolder exe;
    EXPECT_TRUE(box->DataFiles().isEmpty());
    TUAD8 uad8;
    // An empty file is enough, since DataFiles goes by the file being there and does not load it.
    // Before it exists the list is empty; afterwards both drivers name the same file, because
    // either can run on it.
    QFile library(exe.file(QStringLiteral("libqx_d2xx.so")));
    ASSERT_TRUE(library.open(QIODevice::WriteOnly));
    library.close();
    EXPECT_EQ(box->DataFiles(), QStringList({exe.file(QStringLiteral("libqx_d2xx.so"))}));
    EXPECT_EQ(uad8.DataFiles(), QStringList({exe.file(QStringLiteral("libqx_d2xx.so"))}));
}

// ------------------------------------------------------------ UAD 8

TEST_F(ElvD2xxTest, Uad8ListsItsBoxesOpensTheChosenOneAndStartsIt)
{
    folder.Install(uad8Fake, QStringLiteral("libftd2xx.so"));
    scriptDevices(uad8Fake, {{otherDescription, "FT01"}, {uad8Description, "U1"}, {uad8Description, "U2"}});
    TUAD8 uad8;
    uad8.getKonfigData();
    // The number shown is the position among all D2XX devices.
    EXPECT_EQ(uad8.Devices, QStringList({"Kein", "ELV-UAD 8 #2", "ELV-UAD 8 #3"}));
    // This is the second entry after "Kein", not the number shown: it selects U2, whose caption
    // says #3. BaseAddress thus counts UAD 8 boxes only, and the start has to translate 2 into
    // D2XX index 2, which is what FT_Open and handleOf take below.
    uad8.BaseAddressEdit = 2;
    uad8.setKonfigData();
    EXPECT_EQ(uad8.BaseAddress, 2);
    IniFile ini;
    uad8.SaveToIni(ini, QStringLiteral("HW1"));
    EXPECT_EQ(ini.readString(QStringLiteral("HW1"), QStringLiteral("Device")), QStringLiteral("0002"));

    FakeVendor::Clear();
    scriptDevices(uad8Fake, {{otherDescription, "FT01"}, {uad8Description, "U1"}, {uad8Description, "U2"}});
    uad8.SimStart();
    const QString h = QString::number(handleOf(2));
    // 2147483648 is 0x80000000, the request for the number of devices. 1073741826 is 0x40000002, a
    // lookup by index (0x40000000) that returns the description (2). All three devices are looked
    // at before U2 is opened, then the line is set and one frame written.
    EXPECT_EQ(FakeVendor::CallsOf(uad8Fake),
              QStringList({"FT_ListDevices 2147483648", "FT_ListDevices 0 1073741826", "FT_ListDevices 1 1073741826",
                           "FT_ListDevices 2 1073741826", "FT_Open 2", "FT_SetBaudRate " + h + " 38400",
                           "FT_SetDataCharacteristics " + h + " 8 0 2", "FT_Write " + h + " 4 2 107 47 3"}));
    EXPECT_TRUE(uad8.Opened);
    FakeVendor::Clear();
    uad8.SimStop();
    // The close is all that happens: unlike the UIO88 driver, this one keeps its library loaded
    // after a stop.
    EXPECT_EQ(FakeVendor::CallsOf(uad8Fake), QStringList({"FT_Close " + h}));
    EXPECT_FALSE(uad8.Opened);

    // Not found, or no device chosen: idle for the run.
    for (int device : {3, 0}) {
        SCOPED_TRACE(device);
        uad8.BaseAddress = std::uint16_t(device);
        FakeVendor::Clear();
        uad8.SimStart();
        uad8.MachEsJetzt();
        uad8.SimStop();
        EXPECT_TRUE(callsStartingWith(uad8Fake, QStringLiteral("FT_Open")).isEmpty());
        EXPECT_TRUE(callsStartingWith(uad8Fake, QStringLiteral("FT_Write")).isEmpty());
        EXPECT_TRUE(callsStartingWith(uad8Fake, QStringLiteral("FT_Close")).isEmpty());
    }
    EXPECT_TRUE(messages.entries().empty());
}

TEST_F(ElvD2xxTest, Uad8AsksForEachChannelAndStoresTheReplyInMillivolts)
{
    folder.Install(uad8Fake, QStringLiteral("libftd2xx.so"));
    scriptDevices(uad8Fake, {{uad8Description, "U1"}});
    TUAD8 uad8;
    uad8.BaseAddress = 1;
    uad8.SimStart();
    ASSERT_TRUE(uad8.Opened);
    const QString h = QString::number(handleOf(0));
    TIOPort& inputs = uad8.SubPort(0);
    // None of the replies below yields 9.0, so a pin that still shows it was not written.
    for (int i = 0; i < 8; ++i)
        inputs.Pin(i).SetValue(9.0L);

    // Channel 1: the request, then the reply 02 "1234" 03.
    FakeVendor::Clear();
    uad8.MachEsJetzt();
    // The channel goes out as an ASCII digit between STX and ETX: 49 is '1'. Requesting and
    // reading take separate steps.
    EXPECT_EQ(FakeVendor::CallsOf(uad8Fake), QStringList({"FT_Write " + h + " 3 2 49 3"}));
    FakeVendor::Clear();
    // The answer is the number of bytes waiting, and the driver reads exactly that many in one
    // call.
    FakeVendor::Answer(uad8Fake, QStringLiteral("FT_GetQueueStatus.0"), 6);
    queueReply(uad8Fake, {0x02, '1', '2', '3', '4', 0x03});
    uad8.MachEsJetzt();
    EXPECT_EQ(FakeVendor::CallsOf(uad8Fake), QStringList({"FT_GetQueueStatus " + h, "FT_Read " + h + " 6"}));
    // The four digits are millivolts, so "1234" is stored as 1.234 volts. The expected value is
    // computed by the same long double division, which makes an exact comparison possible.
    EXPECT_EQ(inputs.Pin(0).Value, Extended(1234) / 1000.0L);
    EXPECT_EQ(uad8.Channel, 2);

    // Channel 2 in two pieces of three bytes: the first is kept and the
    // request is sent again.
    uad8.MachEsJetzt();
    FakeVendor::Answer(uad8Fake, QStringLiteral("FT_GetQueueStatus.0"), 3);
    queueReply(uad8Fake, {0x02, '0', '0'});
    uad8.MachEsJetzt();
    // The literal is split because a hex escape takes in every hex digit that follows; in one
    // piece, the two zeros would become part of the escape.
    EXPECT_EQ(uad8.Reply, QByteArray("\x02" "00"));
    EXPECT_EQ(inputs.Pin(1).Value, 9.0L);
    FakeVendor::Forget(uad8Fake, QStringLiteral("FT_Read.byte"));
    FakeVendor::Clear();
    FakeVendor::Answer(uad8Fake, QStringLiteral("FT_GetQueueStatus.0"), 3);
    uad8.MachEsJetzt();
    EXPECT_EQ(FakeVendor::CallsOf(uad8Fake), QStringList({"FT_Write " + h + " 3 2 50 3"}));
    // Together with the part kept, this makes 02 "0042" 03, which is read as 42 and stored as
    // 0.042.
    queueReply(uad8Fake, {'4', '2', 0x03});
    uad8.MachEsJetzt();
    EXPECT_EQ(inputs.Pin(1).Value, Extended(42) / 1000.0L);
    EXPECT_EQ(uad8.Channel, 3);
    EXPECT_TRUE(uad8.Reply.isEmpty());

    // Nothing waiting: the step reads nothing and waits on.
    FakeVendor::Answer(uad8Fake, QStringLiteral("FT_GetQueueStatus.0"), 0);
    // The first of these steps sends the request for channel 3, and the second finds nothing
    // waiting. The loop below therefore starts with a request outstanding and can begin each round
    // with the read.
    uad8.MachEsJetzt();
    uad8.MachEsJetzt();
    EXPECT_TRUE(uad8.WaitingForReply);
    EXPECT_EQ(uad8.Channel, 3);

    // Complete replies that are no reading are dropped and the channel
    // moves on; zero bytes are left out.
    struct Case {
        const char* what;
        std::vector<long long> reply;
        Extended value;  // on the channel afterwards
    };
    const std::vector<Case> cases = {
        {"letters", {0x02, '1', 'A', '3', '4', 0x03}, 9.0L},
        {"a sign", {0x02, '-', '1', '2', '3', 0x03}, 9.0L},
        {"ETX too early", {0x02, '1', 0x03, '3', '4', 0x03}, 9.0L},
        {"no STX", {'0', '1', '2', '3', '4', 0x03}, 9.0L},
        {"a zero byte left out", {0x02, '2', 0x00, '5', '0', '0', 0x03}, 2.5L},
        {"the largest", {0x02, '9', '9', '9', '9', 0x03}, 9.999L},
    };
    int channel = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeVendor::Answer(uad8Fake, QStringLiteral("FT_GetQueueStatus.0"), static_cast<long long>(c.reply.size()));
        for (long long byte : c.reply)
            FakeVendor::Queue(uad8Fake, QStringLiteral("FT_Read.byte"), {byte});
        uad8.MachEsJetzt();
        EXPECT_EQ(inputs.Pin(channel - 1).Value, c.value);
        EXPECT_TRUE(uad8.Reply.isEmpty());
        // Channels run from 1 to 8 and wrap: 7 gives 8, and 8 gives 1. The six rows starting at
        // channel 3 end exactly at that wrap.
        channel = channel % 8 + 1;
        EXPECT_EQ(uad8.Channel, channel);
        // Sends the request for the next channel. After the last row it leaves a request open
        // across the stop, which is why the new run is checked for not waiting.
        uad8.MachEsJetzt();
    }
    // After channel 8 comes channel 1; a new run starts at channel 1.
    EXPECT_EQ(uad8.Channel, 1);
    uad8.SimStop();
    uad8.SimStart();
    EXPECT_EQ(uad8.Channel, 1);
    EXPECT_FALSE(uad8.WaitingForReply);
    uad8.SimStop();
}

TEST_F(ElvD2xxTest, Uad8WithoutTheLibraryWarnsAtTheSettingsAndEveryRunStartAndStop)
{
    TUAD8 uad8;
    EXPECT_TRUE(messages.entries().empty());
    uad8.BaseAddress = 1;
    uad8.getKonfigData();
    EXPECT_EQ(uad8.Devices, QStringList({"Kein"}));
    EXPECT_EQ(uad8.BaseAddressEdit, 1);  // kept, though not listed now
    uad8.SubPort(0).Pin(0).SetValue(7.0L);
    uad8.SimStart();
    for (int step = 0; step < 4; ++step)
        uad8.MachEsJetzt();
    uad8.SimStop();
    // One message each for getKonfigData, SimStart and SimStop. The constructor and the four steps
    // add none, so a running simulation is not flooded with warnings.
    ASSERT_EQ(messages.entries().size(), 3u);
    for (const auto& entry : messages.entries())
        EXPECT_EQ(entry.caption, QStringLiteral("ELV-UAD 8"));
    EXPECT_EQ(uad8.SubPort(0).Pin(0).Value, 7.0L);
    EXPECT_TRUE(FakeVendor::Calls().isEmpty()) << qPrintable(FakeVendor::Calls().join(", "));

    EXPECT_EQ(uad8.Praefix(), QStringLiteral("UAD8-"));
    EXPECT_EQ(uad8.BiboName(), QStringLiteral("ELV-UAD 8"));
    EXPECT_EQ(uad8.Beschriftung(), QStringLiteral("ELV-UAD 8"));
    ASSERT_EQ(uad8.SubPorts.size(), 1u);
    EXPECT_EQ(uad8.SubPort(0).Name, QStringLiteral("ELV-UAD 8"));
    EXPECT_EQ(uad8.SubPort(0).Pin(7).ShortName, QStringLiteral("AD7"));
    EXPECT_EQ(uad8.SubPort(0).Pin(7).Description, QStringLiteral("AD 7"));
    // Max describes the pin's range and does not limit what is stored: a reply of "9999" ends up
    // as 9.999.
    EXPECT_EQ(uad8.SubPort(0).Pin(7).Max, 2.5L);
    EXPECT_FALSE(uad8.SubPort(0).Pin(7).Scalable);
    EXPECT_EQ(uad8.GetInputCount(), 8);
    EXPECT_EQ(uad8.OutputCount, 0);
}

// ------------------------------------------------------------ the stand-in

TEST_F(ElvD2xxTest, TheStandInLoadsUnderBothNamesAndWithoutABoxListsNoneAndOpensNone)
{
    // A real library is loaded here in place of the fake. Both bindings have to find it under this
    // one file name, and the copy must succeed first, since QFile::copy refuses to overwrite an
    // existing file.
    ASSERT_TRUE(QFile::copy(QStringLiteral(QX_D2XX_STANDIN), folder.Path() + QStringLiteral("libqx_d2xx.so")));
    TFTD2XXLibrary& ftd2xx = FTD2XXLibrary();
    TUIO88Library& uio88 = UIO88Library();
    // The second round shows that both bindings can load the library again after unloading it,
    // with all entries found once more.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(ftd2xx.Load());
        ASSERT_TRUE(uio88.Load());
        EXPECT_TRUE(ftd2xx.LoadedPath().endsWith(QStringLiteral("/libqx_d2xx.so")));
        EXPECT_TRUE(uio88.LoadedPath().endsWith(QStringLiteral("/libqx_d2xx.so")));
        for (const TVendorBinding* binding : {static_cast<TVendorBinding*>(&ftd2xx), static_cast<TVendorBinding*>(&uio88)})
            for (const TEntryBase* entry : binding->Entries())
                EXPECT_TRUE(entry->Found()) << entry->Name();

        // Starts at 99, so that the 0 expected below must have been written by the call.
        std::uint32_t count = 99;
        EXPECT_EQ(uio88.FT_ListDevices(&count, nullptr, 0x80000000), 0u);
        EXPECT_EQ(count, 0u);
        char text[64] = "unchanged";
        // The index lookup asks for a serial number (flag 1) and finds no device 0, so the
        // caller's buffer must stay as it was. The next call names no text to return, which is an
        // invalid parameter (6) rather than a device not found (2).
        EXPECT_EQ(uio88.FT_ListDevicesByIndex(0, text, 0x40000001), 2u);  // not found
        EXPECT_STREQ(text, "unchanged");
        EXPECT_EQ(uio88.FT_ListDevicesByIndex(0, text, 0x40000000), 6u);  // neither serial nor description

        void* handle = nullptr;
        EXPECT_EQ(ftd2xx.FT_Open(0, &handle), 2u);
        EXPECT_EQ(ftd2xx.FT_Open(-1, &handle), 2u);
        EXPECT_EQ(uio88.FT_OpenEx("A100", 1, &handle), 2u);
        EXPECT_EQ(uio88.FT_OpenEx("", 1, &handle), 2u);
        EXPECT_EQ(uio88.FT_OpenEx("A100", 7, &handle), 6u);
        EXPECT_EQ(handle, nullptr);

        // A handle that is not open answers "invalid handle" and nothing
        // is touched behind it.
        int notAHandle = 0;
        std::uint32_t n = 5;
        char byte = 0;
        for (void* h : {static_cast<void*>(nullptr), static_cast<void*>(&notAHandle)}) {
            EXPECT_EQ(uio88.FT_SetBaudRate(h, 9600), 1u);
            EXPECT_EQ(uio88.FT_SetDataCharacteristics(h, 8, 0, 2), 1u);
            EXPECT_EQ(uio88.FT_SetFlowControl(h, 0, 0x11, 0x13), 1u);
            EXPECT_EQ(uio88.FT_SetChars(h, 0, 0, 0, 0), 1u);
            EXPECT_EQ(uio88.FT_SetTimeouts(h, 1, 0), 1u);
            EXPECT_EQ(uio88.FT_Purge(h, 3), 1u);
            EXPECT_EQ(uio88.FT_Write(h, &byte, 1, &n), 1u);
            EXPECT_EQ(n, 0u);
            // Set again so that the read is seen to clear the count itself; a failed transfer must
            // report 0 bytes, or the caller would go on with data that never came.
            n = 5;
            EXPECT_EQ(uio88.FT_Read(h, &byte, 1, &n), 1u);
            EXPECT_EQ(n, 0u);
            EXPECT_EQ(ftd2xx.FT_GetQueueStatus(h, &n), 1u);
            EXPECT_EQ(uio88.FT_Close(h), 1u);
        }
        EXPECT_EQ(notAHandle, 0);
        uio88.Unload();
        ftd2xx.Unload();
    }

    // The drivers on the stand-in: idle, without a word.
    TUIO88 box;
    box.BaseAddress = 1;
    box.PreferredSerial = QStringLiteral("A100");
    {
        InterfaceRun run(box);
        EXPECT_FALSE(box.IsOpen());
        box.MachEsJetzt();
    }
    // SimStop unloads the UIO88 library even though no box was opened during the run.
    EXPECT_FALSE(uio88.IsLoaded());
    TUAD8 uad8;
    uad8.BaseAddress = 1;
    uad8.getKonfigData();
    EXPECT_EQ(uad8.Devices, QStringList({"Kein"}));
    uad8.SimStart();
    EXPECT_FALSE(uad8.Opened);
    uad8.MachEsJetzt();
    uad8.SimStop();
    // The UAD 8 driver is silent here because its library loads; finding no box is no reason for a
    // message, whereas a library that cannot be loaded is.
    EXPECT_TRUE(messages.entries().empty());
}
