/*
 * Implements the text components of the circuit: each reads its input pins in Calculate(), works
 * out a result and sets its output pins. Positions on pins count from 1, while QString counts from
 * 0, so most methods convert between the two and settle what 0 and positions past the end mean.
 * Most components keep nothing between calls; the buffer and the hold component remember text,
 * clear it in SimStart() and save it with the board's state. Where a component has settings of its
 * own in the circuit file, they follow the base class's data, and reading has to keep the order of
 * writing.
 */
#include "components/misc/StringComponents.h"

#include "core/Helpers.h"
#include "core/IniFile.h"
#include "core/Stream.h"

#include <QStringView>

using misc::Texts;

namespace {

const QString kText = QStringLiteral("$");

// A type name that is the same in every language.
constexpr Texts same(const char* name)
{
    return Texts{name, name, name};
}

// The 1-based position word of input i, 0 counting as 1, as a 0-based index.
int positionIndex(const TIOBauteil& c, int i)
{
    const auto p = c.GetInputWord(i);
    return p == 0 ? 0 : int(p) - 1;
}

// The code page 1252 order of two texts: negative, zero or positive.
int compareCodes(QStringView a, QStringView b)
{
    // The first differing character decides; if there is none, the shorter text comes first. "AB"
    // against "ABC" gives -1, and "A" against "a" gives 65 - 97 = -32. Only the sign matters to
    // the caller.
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype k = 0; k < n; ++k) {
        const int d = int(misc::CharCode(a[k])) - int(misc::CharCode(b[k]));
        if (d != 0)
            return d;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

// Replaces each character by exactly one other, so the length and all positions stay as they were.
// TBTStrReplace relies on this.
QString folded(const QString& text)
{
    QString f = text;
    for (QChar& c : f)
        c = misc::FoldCase(c);
    return f;
}

} // namespace

// ---------------------------------------------------------------- constant

TBT_Str_Fest::TBT_Str_Fest() : MiscComponent(same("$Const"), "CNST")
{
    SetPins({}, {kText});
    SetTypePrefix(QStringLiteral("$CNST"));
    HasDialog = true;
}

void TBT_Str_Fest::SimStart()
{
    // With no inputs there is nothing to recalculate, so the output is set once at the start of a
    // run.
    SetOutputString(0, m_constant);
}

QString TBT_Str_Fest::GetHint() const
{
    return MiscComponent::GetHint() + QStringLiteral("\r= \"") + m_constant + QLatin1Char('"');
}

void TBT_Str_Fest::WriteToStream(StreamWriter& writer)
{
    MiscComponent::WriteToStream(writer);
    // The constant comes straight after the base data; ReadFromStream() expects it there.
    writer.writeString(m_constant);
}

void TBT_Str_Fest::ReadFromStream(StreamReader& reader, int fileVersion)
{
    MiscComponent::ReadFromStream(reader, fileVersion);
    m_constant = reader.readString();
}

// ---------------------------------------------------------------- value

TBT_Str_Value::TBT_Str_Value() : MiscComponent(same("$Value"), "VAL")
{
    SetPins({kText}, {QStringLiteral("V")});
    SetTypePrefix(QStringLiteral("$VAL"));
}

void TBT_Str_Value::Calculate()
{
    SetOutputValue(0, TextToNumber(GetInputString(0)));
}

// ---------------------------------------------------------------- join

TBTStrPlus::TBTStrPlus() : MiscComponent(same("$Add"), "ADD")
{
    SetInputRange(kMinInputs, kMaxInputs);
    // Names are made for the largest number of inputs, and SetInputCount() then brings the
    // component down to its smallest size.
    SetPins(misc::NumberedNames(kText, 1, kMaxInputs), {kText});
    SetInputCount(kMinInputs);
    SetTypePrefix(QStringLiteral("$ADD"));
    HasDialog = true;
}

void TBTStrPlus::Calculate()
{
    // Joins in pin order, taking only the inputs the component has at present.
    QString joined = GetInputString(0);
    for (int i = 1; i < InputCount(); ++i)
        joined += GetInputString(i);
    SetOutputString(0, joined);
}

// ---------------------------------------------------------------- copy

TBTStrCopy::TBTStrCopy() : MiscComponent(same("$Copy"), "COPY")
{
    SetPins({kText, QStringLiteral("P"), QStringLiteral("N")}, {kText});
    SetTypePrefix(QStringLiteral("$C"));
}

void TBTStrCopy::Calculate()
{
    const QString t = GetInputString(0);
    const auto p = GetInputWord(1);
    // A start past the end sets the count to 0, which gives an empty text. For "ABCDE", P = 2 and
    // N = 3 give "BCD"; P = 0 works like 1 and gives "ABC"; P = 6 gives nothing. A count reaching
    // past the end takes what is left.
    const auto n = p > t.size() ? 0 : GetInputWord(2);
    SetOutputString(0, n == 0 ? QString() : t.mid(positionIndex(*this, 1), qsizetype(n)));
}

// ---------------------------------------------------------------- replace

TBTStrReplace::TBTStrReplace() : MiscComponent(same("$Replace"), "RPLCE")
{
    SetPins({kText, QStringLiteral("$Old"), QStringLiteral("$New"), QStringLiteral("All"), QStringLiteral("CS")},
            {kText});
    SetTypePrefix(QStringLiteral("$RPL"));
}

void TBTStrReplace::Calculate()
{
    QString t = GetInputString(0);
    const QString oldText = GetInputString(1);
    // An empty search text is found at every position without moving on, so the loop below would
    // never end.
    if (oldText.isEmpty()) {
        SetOutputString(0, t);
        return;
    }
    const QString newText = GetInputString(2);
    const bool all = GetInputBool(3);
    const bool caseSensitive = GetInputBool(4);
    if (caseSensitive) {
        // QString's own replace() handles all matches; for a single one the first match is located
        // and replaced by position.
        if (all)
            t.replace(oldText, newText);
        else if (const qsizetype at = t.indexOf(oldText); at >= 0)
            t.replace(at, oldText.size(), newText);
        SetOutputString(0, t);
        return;
    }
    // Folding keeps every character in place, so matches in the folded
    // text are matches in T.
    const QString source = t;
    // The search runs on the folded copies, but the pieces are copied from `source`, so text
    // outside the matches keeps its case.
    const QString key = folded(source);
    const QString what = folded(oldText);
    QString result;
    qsizetype from = 0;
    // `from` stands behind the last match, so inserted text is not searched again and matches
    // cannot overlap. With "aXbx", "x" and "-", matches at 1 and 3 give "a-b-"; without All the
    // search ends after the first and gives "a-bx".
    for (qsizetype at = key.indexOf(what); at >= 0; at = all ? key.indexOf(what, from) : -1) {
        result += QStringView(source).mid(from, at - from);
        result += newText;
        from = at + what.size();
    }
    // Adds the rest behind the last match, or the whole text if there was none.
    result += QStringView(source).mid(from);
    SetOutputString(0, result);
}

// ---------------------------------------------------------------- compare

TBTStrCompare::TBTStrCompare() : MiscComponent(same("$Compare"), "CMP")
{
    SetPins({QStringLiteral("$A"), QStringLiteral("$B")},
            {QStringLiteral("A>B"), QStringLiteral("A=B"), QStringLiteral("A<B")});
    SetTypePrefix(QStringLiteral("$CMP"));
}

void TBTStrCompare::Calculate()
{
    // One comparison feeds all three outputs, so exactly one of them is on.
    const int c = compareCodes(GetInputString(0), GetInputString(1));
    SetOutputBool(0, c > 0);
    SetOutputBool(1, c == 0);
    SetOutputBool(2, c < 0);
}

// ---------------------------------------------------------------- character and code

TBTStrChr::TBTStrChr() : MiscComponent(same("$Character"), "CHR")
{
    SetPins({QStringLiteral("ASC")}, {QStringLiteral("$CHR")});
    SetTypePrefix(QStringLiteral("$CHR"));
}

void TBTStrChr::Calculate()
{
    // Only the low byte counts: 321 becomes 65 and gives "A".
    SetOutputString(0, QString(misc::CodeChar(static_cast<unsigned char>(GetInputWord(0) & 0xFF))));
}

TBTStrASCII::TBTStrASCII() : MiscComponent(same("$ASCII"), "ASC")
{
    SetPins({QStringLiteral("$CHR")}, {QStringLiteral("ASC")});
    SetTypePrefix(QStringLiteral("$ASC"));
}

void TBTStrASCII::Calculate()
{
    const QString t = GetInputString(0);
    // Only the first character is looked at; front() must not be called on an empty text, so that
    // case gives 0.
    SetOutputValue(0, t.isEmpty() ? 0 : misc::CharCode(t.front()));
}

// ---------------------------------------------------------------- insert, length, position

TBTStrInsert::TBTStrInsert() : MiscComponent(same("$Insert"), "INS")
{
    SetPins({kText, QStringLiteral("$Ins"), QStringLiteral("Pos")}, {kText});
    SetTypePrefix(QStringLiteral("$INS"));
}

void TBTStrInsert::Calculate()
{
    // The position names the character before which the text goes: "ABC" with "x" at 2 becomes
    // "AxBC". Both 0 and 1 put it in front, and 9 is cut down to the length and appends it.
    QString t = GetInputString(0);
    // QString::insert pads beyond the end; a position there appends.
    t.insert(std::min<qsizetype>(positionIndex(*this, 2), t.size()), GetInputString(1));
    SetOutputString(0, t);
}

TBTStrLength::TBTStrLength() : MiscComponent(same("$Length"), "LEN")
{
    SetPins({kText}, {QStringLiteral("L")});
    SetTypePrefix(QStringLiteral("$LEN"));
}

void TBTStrLength::Calculate()
{
    SetOutputValue(0, Extended(GetInputString(0).size()));
}

TBTStrPos::TBTStrPos() : MiscComponent(same("$Position"), "POS")
{
    SetPins({QStringLiteral("$M"), QStringLiteral("$S")}, {QStringLiteral("Pos")});
    SetTypePrefix(QStringLiteral("$POS"));
}

void TBTStrPos::Calculate()
{
    const QString s = GetInputString(1);
    // indexOf() gives -1 for no match, so adding 1 yields 0 then and a position from 1 otherwise:
    // "CD" in "ABCD" gives 3. An empty search text would match at the start and report 1, so it is
    // set to 0 separately.
    SetOutputValue(0, s.isEmpty() ? 0 : Extended(GetInputString(0).indexOf(s) + 1));
}

// ---------------------------------------------------------------- trim, case, index, delete

TBTStrTrim::TBTStrTrim() : MiscComponent(same("$Trim"), "TRIM")
{
    SetPins({kText, QStringLiteral("L"), QStringLiteral("R")}, {kText});
    SetTypePrefix(QStringLiteral("$TRM"));
}

void TBTStrTrim::Calculate()
{
    const QString t = GetInputString(0);
    // The part kept is first..end, with `end` exclusive. Codes up to 32 are removed, which covers
    // blanks, tabs and line ends. In a text of blanks alone the left pass stops at `end`, and the
    // result is empty.
    qsizetype first = 0;
    qsizetype end = t.size();
    if (GetInputBool(1))
        while (first < end && t[first].unicode() <= 32)
            ++first;
    if (GetInputBool(2))
        while (end > first && t[end - 1].unicode() <= 32)
            --end;
    SetOutputString(0, first == 0 && end == t.size() ? t : t.mid(first, end - first));
}

TBTStrUpper::TBTStrUpper() : MiscComponent(same("$Upper"), "UPP")
{
    SetPins({kText, QStringLiteral("U/L")}, {kText});
    SetTypePrefix(QStringLiteral("$UPP"));
}

void TBTStrUpper::Calculate()
{
    QString t = GetInputString(0);
    // The input chooses which letters change: on turns a..z into capitals, off turns A..Z into
    // small letters.
    const char16_t from = GetInputBool(1) ? u'a' : u'A';
    // The two cases of a basic Latin letter differ only in bit 0x20, as in 0x61 and 0x41, so
    // flipping it converts either way. Letters outside the 26, such as umlauts, are left alone.
    for (QChar& c : t)
        if (c.unicode() >= from && c.unicode() <= from + 25)
            c = QChar(char16_t(c.unicode() ^ 0x20));
    SetOutputString(0, t);
}

TBTStrIndex::TBTStrIndex() : MiscComponent(same("$Index"), "INDX")
{
    SetPins({kText, QStringLiteral("[i]")}, {QStringLiteral("$Chr")});
    SetTypePrefix(QStringLiteral("$Idx"));
}

void TBTStrIndex::Calculate()
{
    const QString t = GetInputString(0);
    const auto i = GetInputWord(1);
    // Positions 0 and past the end give an empty text, and the test keeps the index within the
    // string.
    SetOutputString(0, i >= 1 && i <= t.size() ? QString(t[qsizetype(i - 1)]) : QString());
}

TBTStrDelete::TBTStrDelete() : MiscComponent(same("$Delete"), "DEL")
{
    SetPins({kText, QStringLiteral("P"), QStringLiteral("N")}, {kText});
    SetTypePrefix(QStringLiteral("$DEL"));
}

void TBTStrDelete::Calculate()
{
    QString t = GetInputString(0);
    const auto p = GetInputWord(1);
    // Unlike the copy component, position 0 does nothing here instead of counting as 1. "ABCDE"
    // with P = 2 and N = 3 becomes "AE"; a count past the end deletes up to the end.
    if (p != 0 && p <= t.size())
        t.remove(qsizetype(p - 1), qsizetype(GetInputWord(2)));
    SetOutputString(0, t);
}

// ---------------------------------------------------------------- buffer

TBTStrBuffer::TBTStrBuffer() : MiscComponent(same("$Buffer"), "BUFFER")
{
    SetPins({kText, QStringLiteral("|W"), QStringLiteral("|R"), QStringLiteral("/CLR"), QStringLiteral("N")},
            {QStringLiteral("$Buf"), QStringLiteral("$Data")});
    SetTypePrefix(QStringLiteral("$BUF"));
}

void TBTStrBuffer::SimStart()
{
    // A run resumed after a change of settings keeps the text held and the
    // inputs' last levels.
    if (SimResuming())
        return;
    m_buffer.clear();
    m_data.clear();
    m_lastWrite = false;
    m_lastRead = false;
    SetOutputString(0, m_buffer);
    SetOutputString(1, m_data);
}

// Both control inputs act when they go from on to off. Writing is handled before reading, so when
// both fall in the same call the text just added can already be read.
void TBTStrBuffer::Calculate()
{
    const bool write = GetInputBool(1);
    const bool read = GetInputBool(2);
    const auto n = GetInputWord(4);
    // While /CLR is off the inputs are ignored. The reset also sets the last levels to off, so an
    // input still on afterwards is taken as newly risen, and its next fall acts.
    if (!GetInputBool(3)) {
        SimStart();
        return;
    }
    if (write != m_lastWrite) {
        // The level is noted on both edges; noting only the fall would leave the next rise unseen.
        m_lastWrite = write;
        if (!write)
            m_buffer += GetInputString(0);
    }
    if (read != m_lastRead) {
        m_lastRead = read;
        if (!read) {
            // Takes up to N characters from the front: "ABCDE" with N = 2 puts "AB" on $Data and
            // leaves "CDE". Removing by the size of m_data, not by N, takes out exactly what was
            // read when the buffer is shorter.
            m_data = m_buffer.left(qsizetype(n));
            m_buffer.remove(0, m_data.size());
            SetOutputString(1, m_data);
        }
    }
    SetOutputString(0, m_buffer);
}

void TBTStrBuffer::SaveState(IniFile& ini, const QString& boardName)
{
    // Only the two texts are stored; the last levels of the write and read inputs are not.
    const QString section = StateSection(boardName);
    ini.writeString(section, QStringLiteral("Buffer"), m_buffer);
    ini.writeString(section, QStringLiteral("Data"), m_data);
}

void TBTStrBuffer::LoadState(IniFile& ini, const QString& boardName)
{
    const QString section = StateSection(boardName);
    m_buffer = ini.readString(section, QStringLiteral("Buffer"));
    m_data = ini.readString(section, QStringLiteral("Data"));
    // The outputs are set here as well, so they show the restored texts without waiting for a
    // calculation.
    SetOutputString(0, m_buffer);
    SetOutputString(1, m_data);
}

// ---------------------------------------------------------------- multiplexer

TBTStrMux::TBTStrMux()
    : MiscComponent(Texts{"$Multiplexer", "$Multiplexer", "$Multipléxeur"}, "MUX")
{
    applyLayout(false);
    SetTypePrefix(QStringLiteral("$MUX"));
    HasDialog = true;
}

// The input order is EN, the select inputs, then the channels. Calculate() and ImposePinCounts()
// both depend on it when they work out pin numbers.
void TBTStrMux::applyLayout(bool keepFlags)
{
    SetLayout(QStringList{QStringLiteral("EN")} + misc::NumberedNames(QStringLiteral("S"), 0, m_bits) +
                  misc::NumberedNames(kText, 0, Channels()),
              {kText}, keepFlags);
}

void TBTStrMux::SetSizeIndex(int index)
{
    // Index 0..3 means 1..4 select inputs, that is 2, 4, 8 or 16 channels.
    m_bits = misc::ClampCount(index, 0, 3) + 1;
    applyLayout(false);
}

void TBTStrMux::ImposePinCounts()
{
    // The channel count follows from the input count read; any other count
    // gives the default of 8 channels.
    m_bits = 3;
    // The sizes have 4, 7, 12 and 21 inputs. No two are alike, so the count alone identifies the
    // size: 12 = 1 + 3 + 8 gives 3 select inputs.
    for (int bits = 1; bits <= 4; ++bits)
        if (InputCount() == 1 + bits + (1 << bits))
            m_bits = bits;
    applyLayout(true);
}

void TBTStrMux::SimStart()
{
    SetOutputString(0, QString());
}

void TBTStrMux::Calculate()
{
    if (!GetInputBool(0)) {
        SetOutputString(0, QString());
        return;
    }
    // S0 is the lowest bit. With 2 select inputs, both on, k is 3 and the text comes from input 1
    // + 2 + 3 = 6, the last of the 7.
    int k = 0;
    for (int b = 0; b < m_bits; ++b)
        if (GetInputBool(1 + b))
            k |= 1 << b;
    SetOutputString(0, GetInputString(1 + m_bits + k));
}

// ---------------------------------------------------------------- hold

TBTStrHold::TBTStrHold() : MiscComponent(same("$Hold"), "HOLD")
{
    SetPins({kText, QStringLiteral("/Hld")}, {kText});
    SetTypePrefix(QStringLiteral("$HLD"));
}

void TBTStrHold::SimStart()
{
    m_held.clear();
    SetOutputString(0, m_held);
}

void TBTStrHold::Calculate()
{
    // The output follows the text while /Hld is on and keeps the last one taken while it is off.
    if (GetInputBool(1))
        m_held = GetInputString(0);
    SetOutputString(0, m_held);
}

void TBTStrHold::SaveState(IniFile& ini, const QString& boardName)
{
    ini.writeString(StateSection(boardName), QStringLiteral("Hold"), m_held);
}

void TBTStrHold::LoadState(IniFile& ini, const QString& boardName)
{
    m_held = ini.readString(StateSection(boardName), QStringLiteral("Hold"));
    // Shows the held text at once; the next Calculate() replaces it only if /Hld is on.
    SetOutputString(0, m_held);
}

// ---------------------------------------------------------------- format

TBTStrFormat::TBTStrFormat() : MiscComponent(same("$Format"), "FMT")
{
    SetPins({QStringLiteral("V")}, {kText});
    SetTypePrefix(QStringLiteral("$FMT"));
    HasDialog = true;
}

void TBTStrFormat::Calculate()
{
    // The number format lives in m_format, which converts the value here and also reads and writes
    // its own settings in the circuit file.
    SetOutputString(0, m_format.FormatValue(GetInputValue(0)));
}

void TBTStrFormat::WriteToStream(StreamWriter& writer)
{
    MiscComponent::WriteToStream(writer);
    m_format.WriteToStream(writer);
}

void TBTStrFormat::ReadFromStream(StreamReader& reader, int fileVersion)
{
    MiscComponent::ReadFromStream(reader, fileVersion);
    m_format.ReadFromStream(reader);
}

// ---------------------------------------------------------------- splitter

TBTStrParts::TBTStrParts() : MiscComponent(same("$Part"), "PART")
{
    applyLayout(4, false);
    SetTypePrefix(QStringLiteral("$Part"));
    HasDialog = true;
}

void TBTStrParts::applyLayout(int outputs, bool keepFlags)
{
    // Output index n - k carries number k: the names count down.
    QStringList names;
    for (int k = outputs; k >= 1; --k)
        names << kText + QString::number(k);
    SetLayout({kText}, names, keepFlags);
}

void TBTStrParts::SetParts(int n)
{
    n = misc::ClampCount(n, kMinOutputs, kMaxOutputs);
    // Setting the count already in use leaves the layout, and with it the pins, untouched.
    if (n != OutputCount())
        applyLayout(n, false);
}

void TBTStrParts::ImposePinCounts()
{
    // Rebuilds the output names for the count at hand, brought into the permitted range first, and
    // asks SetLayout() to keep the flags, which SetParts() does not.
    applyLayout(misc::ClampCount(OutputCount(), kMinOutputs, kMaxOutputs), true);
}

void TBTStrParts::Calculate()
{
    const QString t = GetInputString(0);
    const QChar separator = misc::CodeChar(static_cast<unsigned char>(m_separator));
    const int n = OutputCount();
    // A view into `t`, which has to outlive it; each step moves the view forward without copying
    // the text.
    QStringView rest(t);
    for (int k = 1; k <= n; ++k) {
        const qsizetype p = rest.indexOf(separator);
        // With four outputs and ";" as separator, "a;b;c;d;e" puts a, b, c and d on the outputs
        // numbered 1 to 4, that is on indexes 3 down to 0. What remains after the last output,
        // here "e", is not shown.
        if (p >= 0) {
            SetOutputString(n - k, rest.left(p).toString());
            rest = rest.mid(p + 1);
        } else {
            SetOutputString(n - k, rest.toString());
            // Once the text is used up, the remaining outputs find no separator in the empty view
            // and are set to empty texts, so none keeps a part of an earlier input.
            rest = {};
        }
    }
}

void TBTStrParts::WriteToStream(StreamWriter& writer)
{
    MiscComponent::WriteToStream(writer);
    // Stored as an integer after the base data; Calculate() uses it as a single-byte character
    // code.
    writer.writeInteger(m_separator);
}

void TBTStrParts::ReadFromStream(StreamReader& reader, int fileVersion)
{
    MiscComponent::ReadFromStream(reader, fileVersion);
    SetSeparator(reader.readInteger());
}
