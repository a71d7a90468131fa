/*
 * Turns a screen's list of inserts into four rows of 50 characters. RenderScreen blanks the rows
 * and asks FormatInsertView for each insert's text, which takes the value from the port or a
 * preview and calls formatValue only when something the cached text was made from has changed.
 * Formatting therefore writes to the insert, which is why it is passed non-const. The stream holds
 * the inserts alone, since the rows can be rendered again from them.
 */
#include "hardware/framework/links/LCDScreen.h"

#include "core/Clock.h"
#include "core/DateTime.h"
#include "core/Format.h"
#include "core/Globals.h"
#include "core/NumberConventions.h"
#include "core/Stream.h"
#include "hardware/framework/IOPort.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {

// Fields wider than a row show nothing more; the limit also keeps a stored
// width from asking for a huge text.
int fieldWidth(std::int32_t places)
{
    // A negative stored width becomes 0, so no later fill or shift gets a negative count.
    return std::clamp<std::int32_t>(places, 0, kLcdRowLength);
}

// The marks fill the whole field, so a value that does not fit keeps its width: d = 3 gives ">>>".
QString overflow(int d)
{
    return QString(d, QLatin1Char('>'));
}

// Pads on the left only; a text already wider than the field is returned uncut.
QString padded(QString text, int width)
{
    if (text.size() < width)
        text.prepend(QString(width - text.size(), QLatin1Char(' ')));
    return text;
}

// d nines, a point and k nines ("99.9"), negative when signed.
Extended nines(int d, int k, bool negative)
{
    // For d = 2 and k = 1: 100 - 1 = 99, then 1 - 0.1 = 0.9 is added, giving 99.9.
    Extended v = std::pow(10.0L, Extended(d)) - 1.0L;
    if (k > 0)
        v += 1.0L - std::pow(10.0L, -Extended(k));
    return negative ? -v : v;
}

// Rounded halves to even; none for values no 64-bit integer holds.
bool roundedInteger(Extended v, std::int64_t& w)
{
    // NaN and infinities fail here, and the limit lies below 2^63, so the cast that follows is
    // always in range.
    if (!std::isfinite(v) || std::fabs(v) > 9.0e18L)
        return false;
    w = std::int64_t(std::nearbyint(v));
    return true;
}

// FIXED, FLOAT and EXP: the number trimmed, without its minus sign when
// the insert shows none.
QString signedNumber(const TInsert& in, std::uint8_t flags, int d, int k, Extended v)
{
    // Trimming comes first so that index 0, removed below, is not a padding blank.
    QString text = FormatNumber(flags, d, k, v).trimmed();
    if (!in.Signed && v < 0 && !text.isEmpty())
        text.remove(0, 1);
    return text;
}

// Gives "$" and d letters, one more than the field, which formatValue cuts to d: d = 5 makes
// "$ABBCC", shown as "$ABBC". At the greatest width, 50, the last letter is Z.
QString previewString(int d)
{
    QString text = QStringLiteral("$");
    for (int i = 0; i < d; ++i)
        text += QChar(u'A' + (i + 1) / 2);
    return text;
}

// The value and string of the insert's input; the preview when unbound.
struct Source {
    bool Bound = false;
    Extended Value = 0.0L;
    // Points into the pin, so it must not outlive the formatting call; the cache takes a copy.
    const QString* Text = nullptr;
};

Source sourceOf(const TInsert& in, const TIOPort* inputs)
{
    Source s;
    // The limit of eight inputs matters besides the pin count: the LCD's analogue port has the
    // backlight as pin 8, which must not be read as a value.
    if (inputs && in.Channel >= 0 && in.Channel < kLcdValueInputs && in.Channel < inputs->PinCount()) {
        const TPin& pin = inputs->Pin(in.Channel);
        s.Bound = true;
        s.Value = pin.Value;
        s.Text = &pin.StringValue;
    }
    return s;
}

QString formatValue(TInsert& in, Extended v, const QString& t, const QDateTime& now)
{
    const int d = fieldWidth(in.Places);
    const int k = fieldWidth(in.Decimals);
    const int sign = in.Signed ? 1 : 0;
    switch (in.Kind) {
    case ikInt: {
        std::int64_t w = 0;
        QString text;
        if (!roundedInteger(v, w)) {
            text = overflow(d);
            // No digits are left to show, so w only carries the sign for the sign column below.
            w = v < 0 ? -1 : 1;
        } else {
            // An insert without a sign column shows negative values as 0.
            if (!in.Signed && w < 0)
                w = 0;
            // The bound in roundedInteger keeps w away from the smallest 64-bit integer, so
            // negating it cannot overflow.
            text = QString::number(w < 0 ? -w : w);
            if (text.size() > d)
                text = overflow(d);
            else if (in.LeadingZeros)
                text = text.rightJustified(d, QLatin1Char('0'));
        }
        // The sign takes a column of its own beyond Places, hence d + sign below: 7 with three
        // places, leading zeros and a sign becomes " 007".
        if (in.Signed)
            text.prepend(w < 0 ? QLatin1Char('-') : QLatin1Char(' '));
        return in.RightAligned ? padded(text, d + sign) : text;
    }
    case ikFixed: {
        const auto flags = std::uint8_t(in.LeadingZeros ? TFormatOptions::Fixed : TFormatOptions::Fixed | TFormatOptions::NoZero);
        const QString text = signedNumber(in, flags, d, k, v);
        // Places counts the digits before the point here, so the field is d + k plus the point and
        // the sign: 3 places and 2 decimals, signed, make 7 columns.
        return in.RightAligned ? padded(text, d + k + 1 + sign) : text;
    }
    case ikFloat: {
        const auto flags = std::uint8_t(in.LeadingZeros ? TFormatOptions::Float : TFormatOptions::Float | TFormatOptions::NoZero);
        const QString text = signedNumber(in, flags, d, k, v);
        return in.RightAligned ? padded(text, d + 1 + sign) : text;
    }
    case ikExp: {
        const QString text = signedNumber(in, TFormatOptions::Expo, d, 0, v);
        return in.RightAligned ? padded(text, d + 5 + sign) : text;
    }
    case ikHex: {
        std::int64_t w = 0;
        if (!roundedInteger(v, w) || w < 0)
            return overflow(d);
        // Justifying does not cut, so a longer number still shows its length to the test below:
        // 300 in two places is "12C" and becomes ">>".
        const QString text = QString::number(w, 16).toUpper().rightJustified(d, QLatin1Char('0'));
        return text.size() > d ? overflow(d) : text;
    }
    case ikBool:
        // Shows the whole text whatever Places says; NaN compares false and gives LowText.
        return v > kThreshold ? in.HighText : in.LowText;
    case ikBin: {
        // front() below needs a non-empty string. The default stays in the insert, and the caller
        // copies both texts into the cache afterwards, so the next comparison matches.
        if (in.HighText.isEmpty())
            in.HighText = QStringLiteral("1");
        if (in.LowText.isEmpty())
            in.LowText = QStringLiteral("0");
        std::int64_t w = 0;
        // Four places hold 0 to 15, so 16 overflows.
        if (!roundedInteger(v, w) || w < 0 || (d < 62 && w >= (std::int64_t(1) << d)))
            return overflow(d);
        QString text(d, in.LowText.front());
        // Bit 0 goes to the rightmost character: 10 in four places sets indexes 2 and 0, giving
        // "1010" with the default digits.
        for (int i = 0; i < d; ++i)
            if (i < 62 && (w >> i) & 1)
                text[d - 1 - i] = in.HighText.front();
        return text;
    }
    case ikBar: {
        // Written as a negated range so that NaN, which fails both comparisons, overflows as well.
        if (!(v >= 0 && v <= 100))
            return overflow(d);
        // Scales the percentage to the field: 60 in ten places gives six bar characters.
        const int n = int(std::nearbyint(Extended(d) * v / 100.0L));
        const QString text(n, QChar(0xFF));
        return in.RightAligned ? padded(text, d) : text;
    }
    case ikTime:
        return DesktopLocale().toString(now.time(), QLocale::ShortFormat);
    case ikDate:
        return DesktopDateText(now.date());
    case ikString: {
        const QString text = t.left(d);
        return in.RightAligned ? padded(text, d) : text;
    }
    // Stored kinds beyond the list end here and show nothing; ikText is answered by
    // FormatInsertView before this call.
    default:
        return {};
    }
}

// The preview value of the numeric kinds: the widest value of the format.
Extended previewValue(const TInsert& in)
{
    const int d = fieldWidth(in.Places);
    switch (in.Kind) {
    case ikInt:
        return nines(d, 0, in.Signed);
    case ikFixed:
        return nines(d, fieldWidth(in.Decimals), in.Signed);
    case ikFloat:
        // Places counts all digits of a FLOAT, so one is given to the decimal: five places,
        // signed, preview as -9999.9.
        return nines(std::max(d - 1, 0), 1, in.Signed);
    case ikExp:
        return -1234567800000.0L;
    case ikHex:
        return nines(d, 0, false);
    case ikBar:
        return 100.0L;
    // A preview of 0 makes BOOL show its LowText and BIN a row of low digits; the time, date and
    // string kinds ignore the value.
    default:
        return 0.0L;
    }
}

} // namespace

const std::array<QString, kInsertKinds>& InsertKindNames()
{
    // The order must follow TInsertKind, because the kind is used as the index; callers check the
    // range first.
    static const std::array<QString, kInsertKinds> names = {
        QStringLiteral("TEXT"), QStringLiteral("INT"),  QStringLiteral("FIXED"), QStringLiteral("FLOAT"),
        QStringLiteral("EXP"),  QStringLiteral("HEX"),  QStringLiteral("BOOL"),  QStringLiteral("BIN"),
        QStringLiteral("%BAR"), QStringLiteral("TIME"), QStringLiteral("DATE"),  QStringLiteral("STRING"),
    };
    return names;
}

void TInsert::Assign(const TInsert& other)
{
    Row = other.Row;
    Column = other.Column;
    Kind = other.Kind;
    Text = other.Text;
    Channel = other.Channel;
    Places = other.Places;
    LeadingZeros = other.LeadingZeros;
    Signed = other.Signed;
    RightAligned = other.RightAligned;
    Decimals = other.Decimals;
    HighText = other.HighText;
    LowText = other.LowText;
    // The cached text is not copied; an invalid cache makes the next call format afresh.
    m_cache = {};
}

// This order is the stored format and must match ReadFromStream exactly. Decimals comes before the
// three Booleans here, unlike in Assign.
void TInsert::WriteToStream(StreamWriter& w) const
{
    w.writeInteger(Row);
    w.writeInteger(Column);
    w.writeInteger(Kind);
    w.writeString(Text);
    w.writeInteger(Channel);
    w.writeInteger(Places);
    w.writeInteger(Decimals);
    w.writeBoolean(Signed);
    w.writeBoolean(LeadingZeros);
    w.writeBoolean(RightAligned);
    w.writeString(HighText);
    w.writeString(LowText);
}

void TInsert::ReadFromStream(StreamReader& r)
{
    Row = r.readInteger();
    Column = r.readInteger();
    // Taken before the read so that the error names where the kind begins.
    const qint64 kindAt = r.stream().position();
    const std::int32_t kind = r.readInteger();
    // Only the byte range is checked: kinds from 12 to 255 load, display as empty and are written
    // back unchanged. On a throw, Row and Column have already been replaced.
    if (kind < 0 || kind > 255)
        throw StreamError(StreamError::Kind::BadValue, kindAt,
                          Lang3("Art der Einfügung %1", "insert kind %1", "type d´insertion %1").arg(kind));
    Kind = std::uint8_t(kind);
    Text = r.readString();
    Channel = r.readInteger();
    Places = r.readInteger();
    Decimals = r.readInteger();
    Signed = r.readBoolean();
    LeadingZeros = r.readBoolean();
    RightAligned = r.readBoolean();
    HighText = r.readString();
    LowText = r.readString();
    m_cache = {};
}

QStringView FormatInsertView(TInsert& in, const TIOPort* inputs)
{
    // A fixed text needs no cache; the view points straight at the insert's Text.
    if (in.Kind == ikText)
        return in.Text;
    const Source s = sourceOf(in, inputs);
    static const QString none;
    QString preview;
    Extended v = s.Value;
    const QString* t = s.Text ? s.Text : &none;
    if (!s.Bound) {
        v = previewValue(in);
        if (in.Kind == ikString) {
            preview = previewString(fieldWidth(in.Places));
            t = &preview;
        }
    }
    std::int64_t second = 0;
    QDateTime now;
    if (in.Kind == ikTime || in.Kind == ikDate) {
        now = Clock::instance().now();
        // Stays 0 for the other kinds, so the passing clock makes only TIME and DATE inserts
        // format again, once a new second is seen.
        second = now.toSecsSinceEpoch();
    }
    const std::uint8_t flags = std::uint8_t(in.LeadingZeros | in.Signed << 1 | in.RightAligned << 2);
    TInsert::Cache& c = in.m_cache;
    // NaN never equals itself, so without the extra test a NaN input would be formatted again at
    // every step. Row, Column and Channel are left out because they do not shape the text; a new
    // channel counts only through its value and string.
    const bool same = c.Valid && c.Kind == in.Kind && c.Places == in.Places && c.Decimals == in.Decimals &&
                      c.Flags == flags && c.Second == second && c.High == in.HighText && c.Low == in.LowText &&
                      (c.Value == v || (std::isnan(c.Value) && std::isnan(v))) && c.Input == *t;
    if (!same) {
        // Must run before High and Low are stored, since a BIN insert may fill in its empty texts
        // here.
        c.Text = formatValue(in, v, *t, now);
        c.Valid = true;
        c.Kind = in.Kind;
        c.Places = in.Places;
        c.Decimals = in.Decimals;
        c.Flags = flags;
        c.Second = second;
        c.High = in.HighText;
        c.Low = in.LowText;
        c.Value = v;
        c.Input = *t;
    }
    return c.Text;
}

QString FormatInsert(TInsert& insert, const TIOPort* inputs)
{
    return FormatInsertView(insert, inputs).toString();
}

QString InsertCaption(const TInsert& in)
{
    switch (in.Kind) {
    case ikText:
        return QStringLiteral("TEXT(\"%1\")").arg(in.Text);
    case ikTime:
        return QStringLiteral("TIME");
    case ikDate:
        return QStringLiteral("DATE");
    case ikString:
        return QStringLiteral("$STRING");
    default:
        if (in.Kind < kInsertKinds)
            return QStringLiteral("%1(IN%2)").arg(InsertKindNames()[in.Kind]).arg(in.Channel);
        return QStringLiteral("???");
    }
}

TLCDScreen::TLCDScreen() : Inserts(1) {}

// The other screen must be a different object, as the own inserts are cleared before its inserts
// are read.
void TLCDScreen::Assign(const TLCDScreen& other)
{
    Rows = other.Rows;
    Inserts.clear();
    Inserts.resize(other.Inserts.size());
    for (size_t i = 0; i < Inserts.size(); ++i)
        Inserts[i].Assign(other.Inserts[i]);
}

void TLCDScreen::WriteToStream(StreamWriter& w) const
{
    w.writeInteger(std::int32_t(Inserts.size()));
    for (const TInsert& in : Inserts)
        in.WriteToStream(w);
}

// An insert record takes at least this many bytes: five small integers,
// three empty strings and three Booleans.
constexpr qint64 kSmallestInsertRecord = 5 * 2 + 3 * 1 + 3 * 1;

void TLCDScreen::ReadFromStream(StreamReader& r)
{
    const qint64 at = r.stream().position();
    const std::int32_t n = r.readInteger();
    // The smallest record is 16 bytes, so with 100 bytes left a count above 6 is refused before
    // any memory is taken for it.
    if (n < 0 || n > r.stream().bytesLeft() / kSmallestInsertRecord)
        throw StreamError(StreamError::Kind::BadLength, at,
                          Lang3("Anzahl der Einfügungen %1", "insert count %1", "nombre d´insertions %1").arg(n));
    // Read into a separate list, so an exception in any record leaves the screen's inserts as they
    // were.
    std::vector<TInsert> read(static_cast<size_t>(n));
    for (TInsert& in : read)
        in.ReadFromStream(r);
    Inserts = std::move(read);
}

void RenderScreen(TLCDScreen& screen, const TIOPort* inputs)
{
    // Afterwards each row is exactly 50 characters long, which the direct writes through out rely
    // on; a row of that length is refilled rather than replaced.
    for (QString& row : screen.Rows) {
        if (row.size() == kLcdRowLength)
            row.fill(QLatin1Char(' '));
        else
            row = QString(kLcdRowLength, QLatin1Char(' '));
    }
    for (TInsert& in : screen.Inserts) {
        // A column below 1 is let through, because the end of the text may still reach the
        // display.
        if (in.Row < 1 || in.Row > kLcdRows || in.Column > kLcdRowLength)
            continue;
        const QStringView text = FormatInsertView(in, inputs);
        QString& row = screen.Rows[size_t(in.Row - 1)];
        QChar* out = row.data();
        for (qsizetype i = 0; i < text.size(); ++i) {
            // With Column = -1 and "ABCDE", A and B fall on columns -1 and 0 and are dropped, and
            // C lands in column 1.
            const qint64 column = qint64(in.Column) + i;
            if (column > kLcdRowLength)
                break;
            if (column >= 1)
                out[column - 1] = text[i];
        }
    }
}
