// The hex text files, the RAM and the ROM: pins, stepping, automatic load,
// hint, streams and the editor request.

#include "components/digital/Bt_ram.h"
#include "components/digital/Bt_rom.h"
#include "components/digital/FormsSeam.h"
#include "components/digital/HexFile.h"
#include "core/Globals.h"
#include "core/Stream.h"
#include "core/SystemErrors.h"
#include "tests/components/digital/DigitalTestSupport.h"
#include "tests/support/ComponentBench.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <functional>
#include <map>
#include <string>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Returns just the bytes read, so that one comparison checks both the count and the values. The
// buffer starts as 0xEE and is cut to Count; a Count above the size would pad it with zeros and
// fail the comparison. A refusal is reported, but the test goes on.
Bytes parse(const QByteArray& text, int size)
{
    Bytes buffer(std::size_t(size), 0xEE);
    const hexfile::HexRead read = hexfile::ParseHex(text, buffer.data(), size);
    EXPECT_EQ(read.Refusal, QString()) << text.constData();
    buffer.resize(std::size_t(read.Count));
    return buffer;
}

// Puts bit k of the value on input firstInput + k, lowest bit first: 0x12 from input 0 on raises
// inputs 1 and 4 and pulls the others low. At most 32 bits are allowed, since a wider shift of
// this type is undefined.
void setWord(ComponentBench& b, int firstInput, int bits, std::uint32_t value)
{
    for (int k = 0; k < bits; ++k)
        b.SetInputBool(firstInput + k, (value >> k) & 1u);
}

// Answers the editor with a fixed result after an edit of the request.
class ScriptedForms final : public DigitalFormsPresenter {
public:
    std::function<void(MemoryEditRequest&)> edit;
    int result = mrOk;
    MemoryEditRequest shown;

    // The presenter is installed for just as long as the object lives. Without the removal in the
    // destructor, a later EditProperties would call a destroyed object.
    ScriptedForms() { Install(this); }
    ~ScriptedForms() override { Install(nullptr); }
    int EditMemory(MemoryEditRequest& r) override
    {
        // Copied before the edit runs, so shown keeps what the component sent and not what the
        // script made of it.
        shown = r;
        if (edit)
            edit(r);
        return result;
    }
    int EditI2CProgram(I2CProgramRequest&) override { return mrCancel; }
};

} // namespace

TEST(HexFile, ReaderTakesAdjacentPairsOfEitherCase)
{
    struct Case {
        const char* text;
        int size;
        Bytes expected;
    };
    // Characters that are not hex digits only separate: "x7Fy80" leaves the pairs 7F and 80. In
    // "123" the 3 finds no partner and is dropped without a refusal.
    const Case cases[] = {
        {"0a\r\nFF\r\n", 256, {0x0A, 0xFF}},
        {"ab Cd eF\n", 256, {0xAB, 0xCD, 0xEF}},
        {"0g7", 256, {}},                // g is no digit: neither 0 nor 7 has a partner
        {"12 34", 256, {0x12, 0x34}},
        {"1234", 256, {0x12, 0x34}},
        {"123", 256, {0x12}},
        {"1\r\n2", 256, {}},             // a pair never spans two lines
        {"x7Fy80", 256, {0x7F, 0x80}},
        {"010203", 2, {0x01, 0x02}},     // stops at the memory size
        {"", 256, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parse(c.text, c.size), c.expected) << c.text;

    // A file read in pieces pairs a digit at the end of one with the next.
    Bytes buffer(4, 0);
    hexfile::HexReader reader(buffer.data(), 4);
    // The 1 at the end stays pending and joins the 2 that opens the next piece to make 0x12. Count
    // is the running total over both calls, not that of the last piece.
    reader.Feed("0A\r\n1");
    reader.Feed("2\r\n");
    EXPECT_EQ(reader.Count(), 2);
    EXPECT_EQ(buffer[1], 0x12);
}

TEST(HexFile, IntelHexRecordsGoToTheirAddresses)
{
    struct Case {
        const char* what;
        const char* text;
        std::map<int, int> bytes;  // address: byte; every other byte stays as it was
        int count;
        int size = 256;
    };
    // All bytes of a record, checksum included, add up to 0 modulo 256: 03 + 01 + 02 + 0A is 0x10,
    // and F0 completes it to 0x100. Any edited record needs a new checksum. The segment case takes
    // 512 bytes because 0x0010 times 16 plus 5 is 0x105, beyond the usual 256.
    const Case cases[] = {
        {"data at 0 and 0x10", ":0300000001020AF0\n:02001000ABCD76\n:00000001FF\n",
         {{0, 0x01}, {1, 0x02}, {2, 0x0A}, {0x10, 0xAB}, {0x11, 0xCD}}, 5},
        {"lower case, CR LF, blanks, empty lines and a start address",
         "  \r\n:0200200012ab21\r\n\r\n:0400000500000000F7\r\n\t:00000001ff  \r\n", {{0x20, 0x12}, {0x21, 0xAB}}, 2},
        {"an extended segment address: 0x0010 is 0x100 on", ":020000020010EC\n:010005007783\n:00000001FF", {{0x105, 0x77}}, 1, 512},
        {"an extended linear address beyond the memory", ":020000040001F9\n:010000007788\n:00000001FF\n", {}, 0},
        {"a record crossing the memory's end", ":0300FF00010203F8\n:00000001FF\n", {{0xFF, 0x01}}, 1},
        {"nothing after the end record counts", ":00000001FF\n:0100000055AA\nxyz\n", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int size = c.size;
        Bytes buffer(std::size_t(size), 0xEE);
        const hexfile::HexRead read = hexfile::ParseHex(c.text, buffer.data(), size);
        EXPECT_EQ(read.Refusal, QString());
        // Only bytes that land in the memory count. The record at 0xFF carries three but stores
        // one, and data wholly outside gives 0; neither is a refusal.
        EXPECT_EQ(read.Count, c.count);
        // Addresses that no record names must still hold 0xEE, so ParseHex itself does not clear
        // the gaps.
        for (int a = 0; a < size; ++a)
            ASSERT_EQ(buffer[std::size_t(a)], c.bytes.count(a) ? c.bytes.at(a) : 0xEE) << a;
    }
}

TEST(HexFile, BrokenIntelHexIsRefusedAndChangesNothing)
{
    struct Case {
        const char* what;
        const char* text;
        const char* reason;
    };
    // Each text is broken in one way only, so that the reason is unambiguous. The record with
    // count 04 holds three data bytes, yet its checksum EF fits that count; only the length is
    // wrong. The missing colon shows that bare hex pairs are not accepted among records.
    const Case cases[] = {
        {"a wrong checksum", ":0300000001020AF0\n:0100000055AB\n:00000001FF\n", "wrong checksum in line 2"},
        {"no end record", ":0300000001020AF0\n", "the end record is missing"},
        {"cut off in a record", ":0300000001020AF0\n:02001000AB", "line 2 is no Intel HEX record"},
        {"a count that does not match", ":0400000001020AEF\n:00000001FF\n", "line 1 is no Intel HEX record"},
        {"a line without a colon", ":0300000001020AF0\n0100000055AA\n:00000001FF\n", "line 2 is no Intel HEX record"},
        {"no hexadecimal digits", ":03000000010Z0AF0\n:00000001FF\n", "line 1 is no Intel HEX record"},
        {"an unknown record type", ":00000006FA\n:00000001FF\n", "unknown record type 06 in line 1"},
    };
    // The reasons are compared as English text, so the language has to be set before the parser
    // words them.
    ScopedLanguage english(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes buffer(256, 0xEE);
        const hexfile::HexRead read = hexfile::ParseHex(c.text, buffer.data(), 256);
        EXPECT_EQ(read.Refusal, QString::fromLatin1(c.reason));
        // Several texts begin with a good record. It must not reach the buffer either, so nothing
        // may be stored until the whole text has been accepted.
        EXPECT_EQ(buffer, Bytes(256, 0xEE));
    }
}

TEST(HexFile, DumpsOfCommonToolsLoadTheirBytes)
{
    QFile bin(testDataFile(QStringLiteral("hex/pattern.bin")));
    ASSERT_TRUE(bin.open(QIODevice::ReadOnly));
    const QByteArray pattern = bin.readAll();
    ASSERT_EQ(pattern.size(), 1024);
    const Bytes expected(pattern.begin(), pattern.end());
    // objcopy -I binary -O ihex; xxd -p; od -An -tx1 -v; hexdump -ve '1/1 "%.2x\n"'.
    for (const char* name : {"objcopy.hex", "xxd-p.txt", "od.txt", "hexdump.txt"}) {
        SCOPED_TRACE(name);
        // Filled with 0x55 rather than 0, so that bytes left unwritten do not pass for loaded
        // zeros.
        Bytes memory(1024, 0x55);
        QString refusal;
        EXPECT_EQ(hexfile::LoadHexFile(testDataFile(QStringLiteral("hex/") + QLatin1String(name)), memory.data(), 1024,
                                       &refusal),
                  1024);
        EXPECT_EQ(refusal, QString());
        EXPECT_EQ(memory, expected);
    }
    // Placed at 0x100 by objcopy: the first 256 bytes stay 0, the end is cut.
    Bytes memory(1024, 0x55);
    // From 0x100 on there is room for 1024 - 256 = 768 bytes, and the last 256 of the pattern are
    // dropped. The start reads 0 and not 0x55, because LoadHexFile clears the memory where
    // ParseHex leaves gaps alone.
    EXPECT_EQ(hexfile::LoadHexFile(testDataFile(QStringLiteral("hex/objcopy-at-100.hex")), memory.data(), 1024), 768);
    EXPECT_EQ(Bytes(memory.begin(), memory.begin() + 256), Bytes(256, 0));
    EXPECT_EQ(Bytes(memory.begin() + 256, memory.end()), Bytes(expected.begin(), expected.begin() + 768));
}

TEST(HexFile, SaveLoadSaveGivesTheSameFile)
{
    TempExeFolder exe;
    Bytes memory(256);
    // Counts down from 255 to 0, so each byte value occurs once and a reversed or shifted order
    // would show.
    for (int i = 0; i < 256; ++i)
        memory[std::size_t(i)] = std::uint8_t(255 - i);
    const QString first = exe.file(QStringLiteral("first.hex"));
    ASSERT_TRUE(hexfile::SaveHexFile(first, memory.data(), 256));
    const QByteArray text = readTestFile(first);
    // Each byte takes four characters: two digits, CR and LF.
    ASSERT_EQ(text.size(), 256 * 4);
    EXPECT_TRUE(text.startsWith("FF\r\nFE\r\n"));
    EXPECT_TRUE(text.endsWith("01\r\n00\r\n"));

    Bytes loaded(256, 0x55);
    ASSERT_EQ(hexfile::LoadHexFile(first, loaded.data(), 256), 256);
    EXPECT_EQ(loaded, memory);
    const QString second = exe.file(QStringLiteral("second.hex"));
    ASSERT_TRUE(hexfile::SaveHexFile(second, loaded.data(), 256));
    EXPECT_EQ(readTestFile(second), text);

    // A short file zeroes the rest; a missing one leaves the buffer alone.
    ASSERT_TRUE(writeTestFile(exe.file(QStringLiteral("short.hex")), "AB\r\n"));
    EXPECT_EQ(hexfile::LoadHexFile(exe.file(QStringLiteral("short.hex")), loaded.data(), 256), 1);
    EXPECT_EQ(loaded[0], 0xAB);
    EXPECT_EQ(loaded[1], 0);
    EXPECT_EQ(loaded[255], 0);
    // The short file has just set this byte to 0. The 7 makes a clearing by the failed load
    // visible.
    loaded[1] = 7;
    EXPECT_FALSE(hexfile::LoadHexFile(exe.file(QStringLiteral("none.hex")), loaded.data(), 256));
    EXPECT_EQ(loaded[1], 7);

    // Other programs read the saved file as the same bytes.
    const QString xxd = QStandardPaths::findExecutable(QStringLiteral("xxd"));
    // This part is skipped where xxd is not installed. With -r -p it turns plain hex text back
    // into bytes.
    if (!xxd.isEmpty()) {
        QProcess p;
        p.setStandardInputFile(first);
        p.start(xxd, {QStringLiteral("-r"), QStringLiteral("-p")});
        ASSERT_TRUE(p.waitForFinished(20000));
        const QByteArray bytes = p.readAllStandardOutput();
        EXPECT_EQ(Bytes(bytes.begin(), bytes.end()), memory);
    }
}

TEST(Memories, PinsFollowTheAddressWidth)
{
    TBTRAM ram;
    // 8 address inputs, 8 data inputs and the read/write pin make 17. Inputs are numbered from the
    // lowest bit up, outputs from the highest down, so output 0 is D7.
    ASSERT_EQ(ram.InputCount(), 17);
    QStringList names;
    for (int i = 0; i < ram.InputCount(); ++i)
        names << ram.Input(i).Name();
    EXPECT_EQ(names.join(QLatin1Char(' ')),
              QStringLiteral("A0 A1 A2 A3 A4 A5 A6 A7 Di0 Di1 Di2 Di3 Di4 Di5 Di6 Di7 |R/W"));
    EXPECT_EQ(ram.Output(0).Name(), QStringLiteral("D7"));
    EXPECT_EQ(ram.Output(7).Name(), QStringLiteral("D0"));
    EXPECT_EQ(ram.Size(), 256);

    TBTROM rom;
    EXPECT_EQ(rom.InputCount(), 10);
    EXPECT_EQ(rom.Size(), 1024);
    EXPECT_EQ(rom.GetTypeName(), QStringLiteral("ROM"));
    EXPECT_EQ(rom.HelpContext, 18390);
}

TEST(Memories, RamWritesOncePerFallingReadWriteEdge)
{
    TBTRAM ram;
    ComponentBench b(ram);
    // This index holds only for 8 address bits, as the pin follows the address and data inputs.
    // With 16 address bits it is input 24.
    const int rw = 16;
    setWord(b, 0, 8, 0x12);
    setWord(b, 8, 8, 0x5A);
    b.SetInputBool(rw, false);
    b.Start();
    b.Step();  // low after the start: no edge, nothing read yet
    EXPECT_EQ(ram.At(0x12), 0);
    EXPECT_EQ(ram.LastOutput(), -1);

    b.SetInputBool(rw, true);
    // The high level reads address 0x12, still 0, and also prepares the falling edge that the next
    // step needs for a write.
    b.Step();
    EXPECT_EQ(outputWord(ram, 0, 8), 0u);
    b.SetInputBool(rw, false);
    b.Step();
    EXPECT_EQ(ram.At(0x12), 0x5A);
    setWord(b, 8, 8, 0x33);  // held low: no second write
    b.Step(5);
    EXPECT_EQ(ram.At(0x12), 0x5A);
    EXPECT_EQ(outputWord(ram, 0, 8), 0u);  // the outputs keep the last byte read
    b.SetInputBool(rw, true);
    b.Step();
    // Reading the byte back gives 0x5A, so the 0x33 applied while the pin was low was not stored.
    EXPECT_EQ(outputWord(ram, 0, 8), 0x5Au);

    // Open data and address inputs read high: FF at the last address.
    TBTRAM open;
    ComponentBench o(open);
    o.SetInputBool(rw, true);
    o.Start();
    // One step with the pin high has to come first; a low straight after the start is no edge and
    // would write nothing.
    o.Step();
    o.SetInputBool(rw, false);
    o.Step();
    EXPECT_EQ(open.At(255), 0xFF);
}

TEST(Memories, NewRomOutputsZeroInItsFirstStep)
{
    TBTROM rom;
    ComponentBench b(rom);
    // The outputs are raised beforehand, so the zeros below must come from a real write in the
    // first step, even though the contents are all 0.
    for (int i = 0; i < 8; ++i)
        rom.SetOutputBool(i, true);
    b.Start();
    b.Step();
    EXPECT_EQ(outputWord(rom, 0, 8), 0u);
    EXPECT_EQ(rom.LastOutput(), 0);

    rom.Data()[3] = 0xC3;
    setWord(b, 0, 10, 3);
    b.Step();
    EXPECT_EQ(outputWord(rom, 0, 8), 0xC3u);
}

TEST(Memories, AutoLoadFillsTheMemoryAndKeepsItWhenTheFileIsMissing)
{
    TempExeFolder exe;
    RecordingMessages messages;
    QByteArray text;
    for (int i = 0; i < 4097; ++i)
        text += QByteArray::number((i * 7) & 255, 16).rightJustified(2, '0').toUpper() + "\r\n";
    const QString file = exe.file(QStringLiteral("rom.hex"));
    ASSERT_TRUE(writeTestFile(file, text));

    TBTROM rom;
    rom.SetAddressBits(12);
    // The buffer reaches beyond the current size, so a marker fits just past it. The surplus line
    // of the file would put 00 here, and 0x99 shows that it was not stored.
    rom.Data()[4096] = 0x99;
    rom.AutoLoad = true;
    rom.FileName = file;
    ComponentBench b(rom);
    // The file is read during Start; no step is needed before the contents are checked.
    b.Start();
    for (int i = 0; i < 4096; ++i)
        ASSERT_EQ(rom.At(i), (i * 7) & 255) << i;
    EXPECT_EQ(rom.At(4096), 0x99);  // beyond the size
    EXPECT_TRUE(messages.entries().empty());

    // Missing: the contents stay, one warning per run naming the file.
    b.Stop();
    ASSERT_TRUE(QFile::remove(file));
    b.Start();
    b.Stop();  // the stop starts again
    EXPECT_EQ(rom.At(1), 7);
    ASSERT_EQ(messages.entries().size(), 1u);
    EXPECT_EQ(messages.entries()[0].icon, Msg::Icon::Warning);
    EXPECT_TRUE(messages.entries()[0].text.contains(file)) << messages.entries()[0].text.toStdString();
    // A new start warns again. The list was not cleared, so the total is now 2.
    b.Start();
    EXPECT_EQ(messages.entries().size(), 2u);

    // Broken Intel HEX: the contents stay, the warning names file and line.
    b.Stop();
    // The first record is valid and would set the first two bytes to 1 and 2. That 0 and 7 remain
    // shows that a load with a broken second line stores nothing.
    ASSERT_TRUE(writeTestFile(file, ":0300000001020AF0\r\n:0100000055AB\r\n:00000001FF\r\n"));
    messages.clear();
    {
        // The language has to cover Start, because the warning is worded there.
        ScopedLanguage english(1);
        b.Start();
    }
    EXPECT_EQ(rom.At(0), 0);
    EXPECT_EQ(rom.At(1), 7);
    ASSERT_EQ(messages.entries().size(), 1u);
    EXPECT_TRUE(messages.entries()[0].text.contains(file));
    EXPECT_TRUE(messages.entries()[0].text.contains(QStringLiteral("wrong checksum in line 2")))
        << messages.entries()[0].text.toStdString();

    // A folder under the name: its own cause, not that of the Data folder's
    // missing copy.
    b.Stop();
    ASSERT_TRUE(QFile::remove(file));
    // Creates a directory with the very name of the file, so the path exists but cannot be read as
    // a file. The message must then carry the system's text for EISDIR.
    ASSERT_TRUE(QDir().mkpath(file));
    messages.clear();
    b.Start();
    EXPECT_EQ(rom.At(1), 7);
    ASSERT_EQ(messages.entries().size(), 1u);
    EXPECT_TRUE(messages.entries()[0].text.contains(SystemErrorText(EISDIR))) << messages.entries()[0].text.toStdString();
}

TEST(Memories, HintAndDataFilesNameTheAutoLoadedFile)
{
    TBTROM rom;
    // The hint shows only the part after the last backslash, while DataFiles returns the name as
    // it was set. Both leave the file out until AutoLoad is on.
    rom.FileName = QStringLiteral("C:\\Daten\\Tabelle.hex");
    EXPECT_TRUE(rom.GetHint().endsWith(QStringLiteral("\r1024 Bytes"))) << rom.GetHint().toStdString();
    EXPECT_TRUE(rom.DataFiles().isEmpty());
    rom.AutoLoad = true;
    EXPECT_TRUE(rom.GetHint().endsWith(QStringLiteral("\r1024 Bytes\rTabelle.hex"))) << rom.GetHint().toStdString();
    EXPECT_EQ(rom.DataFiles(), QStringList{rom.FileName});
}

TEST(Memories, StreamsRoundTripAndRefuseDamage)
{
    TBTRAM ram;
    ram.SetAddressBits(9);
    ram.AutoLoad = true;
    ram.FileName = QStringLiteral("ram.hex");
    TBTROM rom;
    for (int i = 0; i < 1024; ++i) {
        // The loop fills 1024 bytes in both memories, though 9 address bits give the RAM a size of
        // 512. The comparison below stops at Size, so the upper half is not expected to return.
        ram.Data()[i] = std::uint8_t(i * 3);
        rom.Data()[i] = std::uint8_t(i * 5);
    }
    rom.FileName = QStringLiteral("rom.hex");
    for (MemoryComponent* original : std::initializer_list<MemoryComponent*>{&ram, &rom}) {
        const QByteArray data = ComponentBench::Write(*original);
        TBTRAM freshRam;
        TBTROM freshRom;
        MemoryComponent& fresh = original == &ram ? static_cast<MemoryComponent&>(freshRam) : freshRom;
        EXPECT_EQ(ComponentBench::RoundTrip(*original, fresh, 41), data);
        EXPECT_EQ(fresh.AddressBits(), original->AddressBits());
        EXPECT_EQ(std::memcmp(fresh.Data(), original->Data(), std::size_t(original->Size())), 0);
        EXPECT_EQ(fresh.FileName, original->FileName);
        // With the last 7 bytes cut off, the stream has to end in an error, even on an object that
        // has already been loaded once.
        EXPECT_THROW(ComponentBench::Read(fresh, data.left(data.size() - 7), 41), StreamError);
    }

    // Version 1: nothing follows the component part of a RAM; a ROM's
    // contents follow it, without the file settings.
    const auto versionOnePart = [](const TIOBauteil& c, int inputs) {
        // Builds the old layout by hand: five integers, the last two being the input and output
        // counts, and one boolean.
        ByteStream s;
        StreamWriter w(s);
        for (int v : {c.DataVersion, c.X, c.Y, inputs, 8})
            w.writeInteger(v);
        w.writeBoolean(false);
        return s.data();
    };
    TBTRAM old;
    old.Data()[0] = 1;
    // 18 inputs less 8 for data and 1 for read/write leave 9 address bits. The byte set to 1
    // beforehand must become 0, as this stream brings no contents.
    EXPECT_EQ(ComponentBench::Read(old, versionOnePart(old, 18), 1), 0);
    EXPECT_EQ(old.AddressBits(), 9);
    EXPECT_EQ(old.At(0), 0);
    TBTROM oldRom;
    // 8 inputs mean 8 address bits and so 256 bytes of contents. Checking address 255 shows that
    // they were read to the end.
    EXPECT_EQ(ComponentBench::Read(oldRom, versionOnePart(oldRom, 8) + QByteArray(256, '\x21'), 1), 0);
    EXPECT_EQ(oldRom.At(255), 0x21);

    // An address count outside 8..16 is damage.
    for (auto [inputs, isRam] : {std::pair{7, false}, {17, false}, {16, true}, {26, true}}) {
        TBTRAM r;
        TBTROM o;
        MemoryComponent& m = isRam ? static_cast<MemoryComponent&>(r) : o;
        // The 131072 zero bytes would be enough even for 17 address bits, so the read cannot fail
        // for lack of data and the kind must be BadValue. The RAM counts are 9 higher than its
        // address bits: 16 stands for 7 bits and 26 for 17.
        QByteArray data = withPinCounts(m, inputs, 8) + QByteArray(1 << 17, '\0');
        try {
            ComponentBench::Read(m, data, 41);
            ADD_FAILURE() << inputs;
        } catch (const StreamError& e) {
            EXPECT_EQ(e.kind(), StreamError::Kind::BadValue);
        }
    }
}

TEST(Memories, EditorRequestAndAnswer)
{
    TBTRAM ram;
    ram.Data()[5] = 0x42;
    // Has to come before forms is created, since its constructor installs the editor.
    EXPECT_EQ(ram.EditProperties(), mrCancel);  // no editor installed

    ScriptedForms forms;
    forms.edit = [](MemoryEditRequest& r) {
        r.AddressBits = 16;  // "64k"
        r.AutoLoad = true;
        r.FileName = QStringLiteral("big.hex");
        r.DisplayMode = 1;
        // The request arrives with 8 address bits, yet its byte buffer already covers 64k, so the
        // script can write the last byte without resizing.
        r.Bytes[65535] = 0x77;
    };
    ASSERT_EQ(ram.EditProperties(), mrOk);
    EXPECT_EQ(forms.shown.AddressBits, 8);
    EXPECT_EQ(forms.shown.Bytes[5], 0x42);
    EXPECT_EQ(forms.shown.HelpContext, 18385);
    // 16 address bits, 8 data bits and the read/write pin make 25, which moves that pin from input
    // 16 to input 24.
    EXPECT_EQ(ram.InputCount(), 25);
    EXPECT_EQ(ram.Input(24).Name(), QStringLiteral("|R/W"));
    EXPECT_EQ(ram.At(65535), 0x77);
    EXPECT_TRUE(ram.AutoLoad);
    EXPECT_EQ(ram.DisplayMode, 1);

    forms.result = mrCancel;
    // The script still changes the request, but with mrCancel the component must ignore it and
    // keep its 25 inputs.
    forms.edit = [](MemoryEditRequest& r) { r.AddressBits = 8; };
    EXPECT_EQ(ram.EditProperties(), mrCancel);
    EXPECT_EQ(ram.InputCount(), 25);
}
