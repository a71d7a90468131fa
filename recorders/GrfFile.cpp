/*
 * Turns a recorder model into text lines and back. writeGrf pushes the fields through Writer into
 * a device, a memory buffer for GrfBytes or a QSaveFile for SaveGraph. LoadGraph maps or reads a
 * file and hands the bytes to LoadGraphBytes, where readInto pulls the lines through Reader into
 * the model. The lines carry no keys, so the order of calls in writeGrf and readInto is the
 * format, and both must change together. The first failure text stays in Reader::error and ends
 * the load.
 */
#include "recorders/GrfFile.h"

#include "core/Cp1252.h"
#include "core/FileIdentity.h"
#include "core/NumberConventions.h"
#include "core/Globals.h"
#include "core/Helpers.h"
#include "core/SystemErrors.h"
#include "core/WholeFile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>

namespace recorder {

namespace {

const QByteArray kCrLf = QByteArrayLiteral("\r\n");

// A text on one line: every line break becomes a blank.
QByteArray textLine(const QString& text)
{
    // A line break left inside a text would shift all later values by a line. The CR LF pair is
    // replaced first, or it would give two blanks.
    QString s = text;
    s.replace(QLatin1String("\r\n"), QLatin1String(" "));
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return toCp1252(s);
}

// Writes lines to a device in blocks of about 1 MiB, so a large recording
// is never held as text in memory at once.
class Writer {
public:
    // The spare 256 bytes let the line that crosses kBlock usually fit without the buffer growing.
    explicit Writer(QIODevice& device) : m_device(device) { m_buffer.reserve(kBlock + 256); }
    void text(const QString& s) { line(textLine(s)); }
    void integer(long long v) { line(QByteArray::number(v)); }
    void real(double v) { line(GrfReal(v)); }
    // Writes what is left; false when any write failed.
    bool finish()
    {
        // m_ok does not return to true once a write failed, so this result covers the earlier
        // blocks too.
        flush();
        return m_ok;
    }

private:
    static constexpr qsizetype kBlock = 1 << 20;

    void line(const QByteArray& s)
    {
        m_buffer += s;
        m_buffer += kCrLf;
        if (m_buffer.size() >= kBlock)
            flush();
    }
    void flush()
    {
        // A short write counts as failed. After a failure nothing more goes to the device, but the
        // buffer is still emptied, so it does not grow with the rest of the recording.
        if (m_ok && !m_buffer.isEmpty())
            m_ok = m_device.write(m_buffer) == m_buffer.size();
        m_buffer.clear();
    }

    QIODevice& m_device;
    QByteArray m_buffer;
    bool m_ok = true;
};

// Why a file is refused, in the user's language.
QString endsEarly()
{
    return Lang3("die Datei endet vorzeitig", "the file ends early", "le fichier se termine trop tôt");
}

// Hands out lines as views into the caller's bytes, which must outlive the reader and the views.
// The typed getters use up their line even when they refuse its value; they note the reason and
// return nullopt, so a caller only has to give up.
class Reader {
public:
    // "a\nb" and "a\nb\n" both count as 2 lines, empty data as 0.
    explicit Reader(QByteArrayView data) : m_data(data)
    {
        // A last line without its line end counts too.
        m_total = data.count('\n') + (!data.isEmpty() && data.back() != '\n' ? 1 : 0);
    }

    long long linesLeft() const { return m_total - m_line; }
    long long lineNumber() const { return m_line; }
    QString error;

    std::optional<QByteArrayView> raw()
    {
        if (m_line >= m_total) {
            fail(endsEarly());
            return std::nullopt;
        }
        // Without a further line feed `end` is -1, and the line runs to the end of the data.
        const qsizetype end = m_data.indexOf('\n', m_pos);
        const qsizetype stop = end < 0 ? m_data.size() : end;
        QByteArrayView l = m_data.sliced(m_pos, stop - m_pos);
        // One CR before the line feed is dropped, so files with bare LF line ends read the same.
        if (l.endsWith('\r'))
            l.chop(1);
        m_pos = end < 0 ? m_data.size() : end + 1;
        // From here m_line is the number, counted from 1, of the line just handed out; the
        // messages rely on that.
        ++m_line;
        return l;
    }

    std::optional<QString> text()
    {
        const auto l = raw();
        if (!l)
            return std::nullopt;
        return fromCp1252(*l);
    }

    // The first word of the line; the rest of the line is skipped.
    std::optional<QByteArrayView> token()
    {
        const auto l = raw();
        if (!l)
            return std::nullopt;
        QByteArrayView t = *l;
        while (!t.isEmpty() && (t.front() == ' ' || t.front() == '\t'))
            t = t.sliced(1);
        // A blank line gives an empty word, not a failure; integer() and real() refuse it
        // themselves.
        qsizetype n = 0;
        while (n < t.size() && t[n] != ' ' && t[n] != '\t')
            ++n;
        return t.first(n);
    }

    // Both bounds are allowed values. The whole word must be used up, so "12x" and "3.5" are
    // refused, as is a number too large for long long.
    std::optional<long long> integer(long long lo, long long hi)
    {
        const auto t = token();
        if (!t)
            return std::nullopt;
        long long v = 0;
        const char* b = t->data();
        const char* e = b + t->size();
        const auto [p, ec] = std::from_chars(b, e, v);
        if (ec != std::errc() || p != e || t->isEmpty() || v < lo || v > hi) {
            noNumber();
            return std::nullopt;
        }
        return v;
    }

    // A real with a decimal point, or a comma as files written on a comma
    // desktop hold it.
    std::optional<double> real()
    {
        const auto t = token();
        if (!t)
            return std::nullopt;
        const auto v = ParseFileNumber(std::string_view(t->data(), std::size_t(t->size())));
        if (!v || t->isEmpty()) {
            noNumber();
            return std::nullopt;
        }
        return double(*v);
    }

    // The first reason is kept, as a later failure would only be a consequence of it.
    void fail(const QString& why)
    {
        if (error.isEmpty())
            error = why;
    }

    void noNumber()
    {
        fail(Lang3("Zeile %1 enthält keinen gültigen Wert", "line %1 holds no valid value",
                   "la ligne %1 ne contient pas de valeur valide")
                 .arg(m_line));
    }

    // A count of entries of `linesEach` lines that must fit into the rest.
    std::optional<long long> count(int linesEach)
    {
        // The full range is let through, so that a negative or oversized count gets the message
        // below that names it.
        const auto n = integer(std::numeric_limits<long long>::min(), std::numeric_limits<long long>::max());
        if (!n)
            return std::nullopt;
        // Dividing the lines left avoids the overflow that n * linesEach could have. With 9 lines
        // left and 2 lines per entry, 9 / 2 = 4, so 4 entries pass and 5 are refused. This also
        // bounds the callers' loops by the file's length.
        if (*n < 0 || *n > linesLeft() / linesEach) {
            fail(Lang3("Zeile %1 nennt %2 Einträge, doch nur %3 Zeilen folgen",
                       "line %1 gives %2 entries, but only %3 lines follow",
                       "la ligne %1 indique %2 entrées, mais seules %3 lignes suivent")
                     .arg(m_line)
                     .arg(*n)
                     .arg(linesLeft()));
            return std::nullopt;
        }
        return n;
    }

private:
    QByteArrayView m_data;
    qsizetype m_pos = 0;
    long long m_line = 0;
    long long m_total = 0;
};

// The headline and the version of a headline line; the marker's last
// occurrence counts, so a headline that holds the marker itself reads back.
bool splitHeadline(const QString& line, QString& headline, int& version)
{
    const QString marker = QString::fromLatin1(kGrfVersionMarker);
    const qsizetype p = line.lastIndexOf(marker);
    // A line without the marker is all headline and counts as version 0.
    if (p < 0) {
        headline = line;
        version = 0;
        return true;
    }
    headline = line.left(p);
    bool ok = false;
    // At most 10 characters after the marker are looked at. "Test#FileVersion40" gives "Test" and
    // 40; a marker without a number behind it gives false.
    version = line.mid(p + marker.size(), 10).trimmed().toInt(&ok);
    return ok;
}

// Fills the model in file order. On false r.error holds the reason and the model may be partly
// filled, so the caller has to clear it. Samples and comments are appended, so the model must come
// in cleared.
bool readInto(TGrafModel& model, Reader& r)
{
    // Time base, or the x unit of the old layout.
    const auto first = r.text();
    if (!first)
        return false;
    const double number = ExtractNumber(*first);
    // The first line is an index only if its number is finite, within 1e9 and does not round to 0;
    // the exact text "0" is the one exception. So "6" is a time base, "0" too, and a text that
    // yields 0 is the x unit. The bound also keeps the cast to long long below in range.
    const bool oldLayout = !std::isfinite(number) || std::fabs(number) > 1e9
                           || (std::nearbyint(number) == 0 && *first != QLatin1String("0"));
    // In the old layout the line already read is the x unit, so no further line is taken for it.
    QString xUnit = *first;
    if (oldLayout) {
        model.TimebaseIndex = kDefaultTimebase;
    } else {
        const long long index = static_cast<long long>(std::nearbyint(number));
        if (index < 0 || index >= kTimebaseCount) {
            r.fail(Lang3("die Zeitbasis %1 liegt nicht zwischen 0 und 19", "the time base %1 is not within 0 to 19",
                         "la base de temps %1 n´est pas entre 0 et 19")
                       .arg(index));
            return false;
        }
        model.TimebaseIndex = int(index);
    }
    // Has to come before the first AddPoint, because setting a sample period can clear the
    // samples.
    model.ApplyTimebase();
    if (!oldLayout) {
        const auto x = r.text();
        if (!x)
            return false;
        xUnit = *x;
    }
    const auto yUnit = r.text();
    if (!yUnit)
        return false;
    model.XUnit = xUnit;
    model.YUnit = *yUnit;

    // v[0] to v[3] are the view, v[4] to v[7] the limits. The limits are stored at once, while the
    // view waits for SetZoom, which works within them.
    double v[8];
    for (double& value : v) {
        const auto x = r.real();
        if (!x)
            return false;
        value = *x;
    }
    model.Limits = {v[4], v[5], v[6], v[7]};

    const auto headlineLine = r.text();
    if (!headlineLine)
        return false;
    int version = 0;
    QString headline;
    if (!splitHeadline(*headlineLine, headline, version)) {
        r.fail(Lang3("die Versionsangabe in Zeile %1 ist keine Zahl", "the version in line %1 is no number",
                     "la version de la ligne %1 n´est pas un nombre")
                   .arg(r.lineNumber()));
        return false;
    }
    model.PrintSettings.Headline = headline;
    // For a lower version the next line is already the remark count, and time mode and start time
    // keep the values the model has.
    if (version >= kGrfVersion) {
        const auto mode = r.integer(tmNone, tmUhrzeit);
        if (!mode)
            return false;
        const auto start = r.real();
        if (!start)
            return false;
        model.TimeMode = TTimeMode(*mode);
        model.StartZeit = *start;
    }
    // The result is not looked at, so a view the chart's rules reject does not refuse the file.
    model.SetZoom(v[0], v[1], v[2], v[3]);

    const auto remarks = r.count(1);
    if (!remarks)
        return false;
    // The remarks are appended below, so those of the previous recording must go first.
    model.PrintSettings.Remarks.clear();
    for (long long i = 0; i < *remarks; ++i) {
        const auto remark = r.text();
        if (!remark)
            return false;
        model.PrintSettings.Remarks.append(*remark);
    }

    // Four lines is the least a curve takes: text, name, colour and a sample count of 0.
    const auto curves = r.count(4);
    if (!curves)
        return false;
    // k indexes Styles and the channels, which have four entries; fewer curves are accepted.
    if (*curves > kChannelCount) {
        r.fail(Lang3("die Datei enthält %1 Kurven, höchstens 4 sind möglich",
                     "the file holds %1 curves, at most 4 are possible",
                     "le fichier contient %1 courbes, 4 au plus sont possibles")
                   .arg(*curves));
        return false;
    }
    for (int k = 0; k < int(*curves); ++k) {
        TChannelStyle& style = model.Styles[k];
        const auto curveText = r.text();
        // Each read depends on the one before, so after a failure no further line is used up and
        // testing the last value is enough.
        const auto curveName = curveText ? r.text() : std::nullopt;
        const auto colour = curveName ? r.integer(std::numeric_limits<std::int32_t>::min(),
                                                  std::numeric_limits<std::int32_t>::max())
                                      : std::nullopt;
        if (!colour)
            return false;
        style.CurveText = *curveText;
        style.CurveName = *curveName;
        style.Colour = TColor(std::int32_t(*colour));
        // A sample is two lines, t and then y. The count is bounded by the lines left, not by
        // kSampleLimit; from that many records on, AddPoint fires OnStop while the loop goes on.
        const auto samples = r.count(2);
        if (!samples)
            return false;
        for (long long i = 0; i < *samples; ++i) {
            const auto t = r.real();
            const auto y = t ? r.real() : std::nullopt;
            if (!y)
                return false;
            model.AddPoint(k, *t, *y);
        }
    }

    // Five lines per comment: the text and four coordinates.
    const auto comments = r.count(5);
    if (!comments)
        return false;
    for (long long i = 0; i < *comments; ++i) {
        TCommentData c;
        const auto text = r.text();
        if (!text)
            return false;
        c.Text = *text;
        // The order of the pointers is the order of the lines in the file.
        for (double* field : {&c.LabelX, &c.LabelY, &c.PointX, &c.PointY}) {
            const auto x = r.real();
            if (!x)
                return false;
            *field = *x;
        }
        model.Comments.push_back(c);
    }
    // The view once more, now that the comments are there.
    model.SetZoom(model.View.XLow, model.View.XHigh, model.View.YLow, model.View.YHigh);
    // Lines after the last comment are not looked at.
    return true;
}

} // namespace

QByteArray GrfReal(double value)
{
    // Padded to the 23 characters of an ordinary number: 20 blanks and "Nan" here, 19 and four
    // characters for the infinities.
    if (std::isnan(value))
        return QByteArray(20, ' ') + "Nan";
    if (std::isinf(value))
        return QByteArray(19, ' ') + (value > 0 ? "+Inf" : "-Inf");
    const std::string text = FileScientificText(value, 14);
    // "d.ddddddddddddddesxx[x]" with an optional leading "-".
    const char* s = text.c_str();
    QByteArray out;
    // The blank stands where a minus would, so both signs give the same width.
    out += (*s == '-') ? '-' : ' ';
    if (*s == '-')
        ++s;
    const char* e = std::strchr(s, 'e');
    out.append(s, e - s);
    out += 'E';
    out += e[1];
    // The exponent's digits are read as a number and padded again, so two and three digits both
    // become four: "e-01" gives "E-0001", "e+100" gives "E+0100".
    const int exponent = std::atoi(e + 2);
    out += QByteArray::number(exponent).rightJustified(4, '0');
    return out;
}

// The counterpart of readInto, line for line. False when a write to the device failed.
static bool writeGrf(const TGrafModel& m, QIODevice& device)
{
    Writer w(device);
    w.integer(m.TimebaseIndex);
    w.text(m.XUnit);
    w.text(m.YUnit);
    for (double v : {m.View.XLow, m.View.XHigh, m.View.YLow, m.View.YHigh, m.Limits.XMin, m.Limits.XMax,
                     m.Limits.YMin, m.Limits.YMax})
        w.real(v);
    // This version number promises the time mode and start time lines that follow; readInto
    // expects them from 40 on.
    w.text(m.PrintSettings.Headline + QLatin1String(kGrfVersionMarker) + QString::number(kGrfVersion));
    w.integer(m.TimeMode);
    w.real(m.StartZeit);
    w.integer(m.PrintSettings.Remarks.size());
    for (const QString& r : m.PrintSettings.Remarks)
        w.text(r);
    // All four channels are written, an empty one with a sample count of 0.
    w.integer(kChannelCount);
    for (int k = 0; k < kChannelCount; ++k) {
        const TChannelStyle& s = m.Styles[k];
        w.text(s.CurveText);
        w.text(s.CurveName);
        // Written as a signed 32-bit number, the range readInto accepts for a colour.
        w.integer(std::int32_t(s.Colour));
        w.integer(static_cast<long long>(m.Channel(k).size()));
        for (const TCurvePoint& p : m.Channel(k)) {
            w.real(p.t);
            w.real(p.y);
        }
    }
    w.integer(static_cast<long long>(m.Comments.size()));
    for (const TCommentData& c : m.Comments) {
        w.text(c.Text);
        w.real(c.LabelX);
        w.real(c.LabelY);
        w.real(c.PointX);
        w.real(c.PointY);
    }
    return w.finish();
}

QByteArray GrfBytes(const TGrafModel& model)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    writeGrf(model, buffer);
    return bytes;
}

bool SaveGraph(const TGrafModel& model, const QString& fileName, QString* error)
{
    int failure = 0;
    const bool ok = WriteWholeFile(fileName, [&](QSaveFile& file) { return writeGrf(model, file); }, &failure);
    if (!ok && error)
        *error = Lang3("Die Schreiber-Datei \"%1\" kann nicht geschrieben werden: %2.",
                       "Cannot write the recorder file \"%1\": %2.",
                       "Impossible d´écrire le fichier d´enregistreur \"%1\" : %2.")
                     .arg(QDir::toNativeSeparators(fileName), WriteFailureText(fileName, failure));
    return ok;
}

bool LoadGraphBytes(TGrafModel& model, QByteArrayView bytes, const QString& fileName, QString* error)
{
    // readInto appends, so old samples and comments would mix with the new ones.
    model.Clear();
    Reader r(bytes);
    if (readInto(model, r))
        return true;
    // Drops the samples and comments taken in before the line that failed.
    model.Clear();
    if (error)
        *error = Lang3("Die Schreiber-Datei \"%1\" kann nicht geladen werden: %2.",
                       "Cannot load the recorder file \"%1\": %2.",
                       "Impossible de charger le fichier d´enregistreur \"%1\": %2.")
                     .arg(QDir::toNativeSeparators(fileName), r.error);
    return false;
}

bool LoadGraph(TGrafModel& model, const QString& fileName, QString* error)
{
    QFile file(fileName);
    // Reset, so that a value left by an earlier call is not taken for the reason of this failure.
    errno = 0;
    if (!file.open(QIODevice::ReadOnly)) {
        // Saved at once, because the calls that follow may change errno.
        const int failure = errno;
        model.Clear();
        if (error)
            *error = Lang3("Die Schreiber-Datei \"%1\" kann nicht geöffnet werden: %2",
                           "Cannot open the recorder file \"%1\": %2",
                           "Impossible d´ouvrir le fichier d´enregistreur \"%1\": %2")
                         .arg(QDir::toNativeSeparators(fileName), FileErrorText(failure, fileName, QIODevice::ReadOnly));
        return false;
    }
    NoteFileSeen(fileName, file.handle());
    // A mapped file costs no copy; a file that cannot be mapped is read.
    if (file.size() == 0)
        return LoadGraphBytes(model, {}, fileName, error);
    // The mapping lasts as long as `file`, which outlives the call, so the reader's views stay
    // valid.
    if (uchar* mapped = file.map(0, file.size()))
        return LoadGraphBytes(model, QByteArrayView(mapped, file.size()), fileName, error);
    const QByteArray bytes = file.readAll();
    return LoadGraphBytes(model, bytes, fileName, error);
}

} // namespace recorder
