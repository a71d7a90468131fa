// TBibo: the library strip (layout, painting, hit tests, hand-over) and
// the reading and writing of library files.

#include "workbench/Bibo.h"

#include "core/Colors.h"
#include "core/FileIdentity.h"
#include "core/Globals.h"
#include "core/Gradient_Fill.h"
#include "core/HardwareSeam.h"
#include "core/HelpSeam.h"
#include "core/Helpers.h"
#include "core/Iobt.h"
#include "core/Makro.h"
#include "core/ReadContext.h"
#include "core/SystemErrors.h"

#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScopeGuard>
#include <QPainter>
#include <QScrollArea>

#include <cerrno>
#include <cmath>

namespace {

constexpr int kPixelsPer254 = 80;  // round(kScale x 16)
constexpr TColor kNameGrey = RGB(128, 128, 128);
// Side of the help and info boxes in logical units, about 14 pixels. Painting and hit tests both
// use it, so the boxes drawn and the boxes hit change together.
constexpr int kBoxSize = 45;

bool isHardware(const TIOBauteil& sample)
{
    return dynamic_cast<const THardwareHost*>(&sample) != nullptr;
}

} // namespace

TBibo::TBibo(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Bibo"));
    resize(40, 40);
    m_holder.SetBoardName(QStringLiteral("BIBO"));
}

TBibo::~TBibo()
{
    // Clears while m_holder still exists, since macros among the samples point to it as their
    // Owner.
    Clear();
}

// ---------------------------------------------------------------- files

void TBibo::Clear()
{
    ChosenMacro = nullptr;
    m_boundaries.clear();
    m_sampleFiles.clear();
    m_samples.clear();
}

bool TBibo::LoadBiboFile(const QString& fileName, QString* error)
{
    Clear();
    m_fileName = fileName;
    m_stripWidth = ToLogical(width());
    resetCursor();
    QFile file(fileName);
    // Reset so that a leftover error from an earlier call is not reported for this file.
    errno = 0;
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = CannotOpenText(fileName, errno);
        if (!Busy)
            update();
        return false;
    }
    ByteStream stream(file.readAll(), true);
    NoteFileSeen(fileName, file.handle());
    file.close();
    bool ok = true;
    try {
        ReadObjects(stream);
    } catch (const StreamError& e) {
        // The samples read so far stay; the height is left as it was.
        if (error)
            *error = QDir::toNativeSeparators(fileName) + QStringLiteral(":\n") + e.message();
        ok = false;
    }
    // An empty file leaves ReadObjects before any layout, so the height is set here as well. While
    // Busy is set paintEvent draws nothing, so new samples show only with a paint after it is
    // cleared.
    if (!Busy) {
        if (ok)
            updateHeight();
        update();
    }
    return ok;
}

void TBibo::ReadObjects(ByteStream& stream)
{
    stream.setPosition(0);
    // A stream of at most one byte counts as an empty library and has no header to read; the strip
    // stays without samples.
    if (stream.size() <= 1)
        return;
    StreamReader reader(stream);
    LibraryVersion = ReadProjectHeader(reader);
    TReadContext context(LibraryVersion, true);
    const auto prepare = [this](TBauteil& object, qint64 nameAt) {
        auto* component = dynamic_cast<TIOBauteil*>(&object);
        // The cast in take below is unchecked and relies on this refusal of everything that is no
        // TIOBauteil.
        if (!component)
            throw StreamError(StreamError::Kind::BadValue, nameAt,
                              Lang3("\"%1\" ist kein Bauteil", "\"%1\" is no component",
                                    "\"%1\" n´est pas un composant")
                                  .arg(object.ClassName()));
        if (auto* macro = dynamic_cast<TMakro*>(component)) {
            macro->Owner = &m_holder;
            macro->OnReadPanel = [this](TMakro& m, ByteStream& s, StreamReader& r) {
                m_holder.ReadMakroPanel(m, s, r);
            };
        }
    };
    const auto take = [this](std::unique_ptr<TBauteil> object, int, int) {
        m_samples.emplace_back(static_cast<TIOBauteil*>(object.release()));
        // One empty entry per sample keeps m_sampleFiles parallel to m_samples; the lookup by
        // pointer uses one index for both.
        m_sampleFiles.emplace_back();
    };
    ReadObjectList(reader, context, prepare, take);
    LayoutItems();
}

void TBibo::SetSampleFile(int i, const QString& file)
{
    if (i >= 0 && i < int(m_sampleFiles.size()))
        m_sampleFiles[size_t(i)] = file;
}

QString TBibo::SampleFile(int i) const
{
    return i >= 0 && i < int(m_sampleFiles.size()) ? m_sampleFiles[size_t(i)] : QString();
}

QString TBibo::SampleFile(const TIOBauteil* sample) const
{
    for (size_t i = 0; i < m_samples.size(); ++i)
        if (m_samples[i].get() == sample)
            return m_sampleFiles[i];
    return {};
}

QString CannotOpenText(const QString& fileName, int error)
{
    // Both values go in with one arg call, so a %2 inside the file name is not taken for the place
    // of the error text.
    return Lang3("Die Datei \"%1\" kann nicht geöffnet werden: %2", "Cannot open the file \"%1\": %2",
                 "Impossible d´ouvrir le fichier \"%1\" : %2")
        .arg(QDir::toNativeSeparators(fileName), FileErrorText(error, fileName, QIODevice::ReadOnly));
}

// ---------------------------------------------------------------- layout

int TBibo::ToDevice(int units)
{
    // Rounds to the nearest pixel: 254 units give 80 pixels, 45 units give 14.
    return int(std::lround(double(units) * kPixelsPer254 / 254.0));
}

// The reverse of ToDevice, 3.175 units to the pixel: the 40 pixels of a fresh strip are 127 units.
int TBibo::ToLogical(int pixels)
{
    return int(std::lround(double(pixels) * 254.0 / kPixelsPer254));
}

void TBibo::SetMapping(QPainter& painter)
{
    const double f = double(kPixelsPer254) / 254.0;
    painter.setTransform(QTransform::fromScale(f, f));
}

void TBibo::LayoutItems()
{
    m_boundaries.clear();
    m_stripWidth = ToLogical(width());
    resetCursor();
    for (const auto& s : m_samples)
        PlaceItem(*s);
    updateHeight();
}

void TBibo::PlaceItem(TIOBauteil& sample)
{
    const TRect b = sample.GetBounds();
    // Centred and then moved 20 units right, or 50 for a sample with both inputs and outputs: in a
    // strip of 127 units a sample 40 wide goes to 63 - 20 + 20 = 63, or to 93.
    int x = m_stripWidth / 2 - b.Width() / 2 + 20;
    if (sample.InputCount() > 0 && sample.OutputCount() > 0)
        x += 30;
    const int y = m_cursor;
    sample.X = x;
    sample.Y = y;
    sample.LayoutPins();
    if (m_textOnly) {
        m_cursor += kTextOnlyStep;
        m_boundaries.push_back(m_cursor);
    } else {
        // The boundary is the lower end of the sample's entry, and the next sample starts 45 units
        // below it. At y 10 and height 60 the boundary is 145 and the next y 190.
        const int entry = y + b.Height() + 75;
        m_boundaries.push_back(entry);
        m_cursor = entry + 45;
    }
    for (TBauteilPin& p : sample.Inputs())
        p.Connected = true;
    for (TBauteilPin& p : sample.Outputs())
        p.Connected = true;
}

void TBibo::SetTextOnly(bool on)
{
    m_textOnly = on;
    LayoutItems();
    update();
}

void TBibo::updateHeight()
{
    // Needs m_cursor as a layout leaves it, below the last sample; painting leaves it elsewhere.
    int h = ToDevice(m_cursor);
    // The strip fills at least the visible area of its scroll box.
    if (auto* area = qobject_cast<QScrollArea*>(parentWidget() ? parentWidget()->parentWidget() : nullptr))
        h = std::max(h, area->viewport()->height() + 10);
    resize(width(), h);
}

void TBibo::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // updateHeight resizes the strip at the same width, so the layout started here does not start
    // another one.
    if (event->oldSize().width() != width() && !Busy) {
        m_stripWidth = ToLogical(width());
        LayoutItems();
    }
}

// ---------------------------------------------------------------- hit tests

int TBibo::ItemAt(QPoint pixel) const
{
    const int y = ToLogical(pixel.y());
    // Boundaries ascend, so the first one below the point names the sample. With 145 and 325,
    // pixel 50 is unit 159 and gives index 1; a point under the last boundary gives -1.
    for (size_t i = 0; i < m_boundaries.size(); ++i)
        if (m_boundaries[i] > y)
            return int(i);
    return -1;
}

int TBibo::HelpBoxHit(QPoint pixel) const
{
    const QPoint p(ToLogical(pixel.x()), ToLogical(pixel.y()));
    for (size_t i = 0; i < m_boundaries.size(); ++i) {
        const int b = m_boundaries[i];
        // With the boundary at 145 the box covers units 100 to 145 at the strip's left edge.
        if (TRect{0, b - kBoxSize, kBoxSize, b}.Contains(p))
            return int(i);
    }
    return -1;
}

// The box directly above the help box, 55 to 100 for a boundary of 145. It is tested for every
// sample, so the caller must check for hardware itself.
int TBibo::InfoBoxHit(QPoint pixel) const
{
    const QPoint p(ToLogical(pixel.x()), ToLogical(pixel.y()));
    for (size_t i = 0; i < m_boundaries.size(); ++i) {
        const int b = m_boundaries[i];
        if (TRect{0, b - 2 * kBoxSize, kBoxSize, b - kBoxSize}.Contains(p))
            return int(i);
    }
    return -1;
}

// ---------------------------------------------------------------- hand-over

void TBibo::MouseDown(Qt::MouseButton button, QPoint pixel)
{
    const int index = ItemAt(pixel);
    if (index < 0 || index >= SampleCount())
        return;
    TIOBauteil& sample = Sample(index);
    const int help = HelpBoxHit(pixel);
    // The help box goes first and answers every button. The info box counts only for hardware; on
    // another sample the same spot picks the sample like any other.
    if (help >= 0) {
        ShowComponentHelp(Sample(help));
        return;
    }
    if (InfoBoxHit(pixel) >= 0 && isHardware(sample)) {
        if (OnManufacturerInfo)
            OnManufacturerInfo(*this, sample);
        return;
    }
    ChosenMacro = nullptr;
    // Filled for every button, but only the left one calls back. The callback must read m_handOver
    // before it returns, as it is cleared below; ChosenMacro stays set.
    fillHandOver(sample);
    if (auto* macro = dynamic_cast<TMakro*>(&sample)) {
        ChosenMacro = macro;
        if (button == Qt::LeftButton && OnMacroChosen)
            OnMacroChosen(*this);
    } else if (button == Qt::LeftButton && OnComponentChosen) {
        OnComponentChosen(*this);
    }
    m_handOver.clear();
}

void TBibo::fillHandOver(TIOBauteil& sample)
{
    m_handOver.clear();
    StreamWriter w(m_handOver);
    w.writeInteger(1);
    w.writeString(sample.ClassName());
    const int x = sample.X;
    const int y = sample.Y;
    // The stored object has its position at 0, 0 instead of its place in the strip, which is put
    // back right after writing.
    sample.X = 0;
    sample.Y = 0;
    sample.WriteToStream(w);
    sample.X = x;
    sample.Y = y;
    w.writeBoolean(false);
    m_handOver.setPosition(0);
}

void TBibo::mousePressEvent(QMouseEvent* event)
{
    // A left press is handed over when the button is released: the board
    // takes the mouse as soon as a component hangs at it, and would take
    // the release of this press as the click that places it.
    if (event->button() == Qt::LeftButton)
        m_leftPress = event->position().toPoint();
    else
        MouseDown(event->button(), event->position().toPoint());
}

void TBibo::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_leftPress)
        return;
    // The sample is chosen by where the button went down, not by where it came up.
    const QPoint at = *m_leftPress;
    m_leftPress.reset();
    // Released beyond the strip's visible part: the sample was dragged out
    // and is dropped there.
    if (!visibleRegion().contains(event->position().toPoint()))
        m_dropPoint = event->globalPosition().toPoint();
    // The drop point holds only during the callbacks of MouseDown and is gone on every way out.
    const auto dropped = qScopeGuard([this] { m_dropPoint.reset(); });
    MouseDown(Qt::LeftButton, at);
}

// ---------------------------------------------------------------- painting

void TBibo::paintEvent(QPaintEvent*)
{
    if (Busy)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    PaintStrip(painter);
}

void TBibo::PaintStrip(QPainter& painter)
{
    // The background is filled in pixels, so this comes before SetMapping switches the painter to
    // logical units.
    const TRect client{0, 0, width(), height()};
    if (isEnabled()) {
        const TColor top = RGB(250, 250, 255);
        GradientRect(painter, client, top, ScaleColor(top, 0.91), false, true);
    } else {
        painter.fillRect(QRect(0, 0, width(), height()), toQColor(clSilver));
    }

    m_stripWidth = ToLogical(width());
    SetMapping(painter);
    {
        // Placed again as the layout places them; the height stays.
        m_boundaries.clear();
        resetCursor();
        for (const auto& s : m_samples)
            PlaceItem(*s);
        resetCursor();
    }

    // A font 44 units high: the whole character cell, as positive font
    // heights count (core/BoardPaint.h).
    QFont nameFont(QStringLiteral("Arial"));
    nameFont.setPixelSize(44);
    // Shrinks the font so its cell comes near 44: a cell of 50 gives 44 * 44 / 50 = 38 pixels.
    if (const int cell = QFontMetrics(nameFont).height(); cell > 44)
        nameFont.setPixelSize(std::max(1, 44 * 44 / cell));
    QFont boxFont(QStringLiteral("Arial"));
    boxFont.setPixelSize(38);
    boxFont.setBold(true);
    boxFont.setItalic(true);
    const QColor grey = toQColor(kNameGrey);

    for (const auto& sp : m_samples) {
        TIOBauteil& s = *sp;
        QColor nameColour;
        if (m_textOnly) {
            m_cursor += 95;
            nameColour = Qt::black;
        } else {
            painter.save();
            s.Paint(painter);
            painter.restore();
            const TRect b = s.GetBounds();
            m_cursor = s.Y + b.Height() + 75;
            nameColour = grey;
        }
        // With pictures shown, the separator lies 4 units under the sample's boundary: for Y 10
        // and height 60 it is drawn at 149.
        m_cursor += 4;
        const int y = m_cursor;
        painter.setPen(QPen(grey, 3));
        painter.drawLine(0, y, m_stripWidth, y);

        painter.setFont(nameFont);
        painter.setPen(nameColour);
        const QFontMetrics fm(nameFont);
        const auto centred = [&](const QString& text, int top) {
            const int x = (m_stripWidth - fm.horizontalAdvance(text) - 40) / 2;
            painter.drawText(QRect(x, top, fm.horizontalAdvance(text) + 2, fm.height()), Qt::AlignLeft | Qt::AlignTop,
                             text);
        };
        const QString name = s.GetTypeName();
        // A carriage return splits the name into two rows 35 units apart, both above the line; the
        // second is cut at 250 characters.
        const qsizetype cr = name.indexOf(QLatin1Char('\r'));
        if (cr < 0) {
            centred(name, y - 70);
        } else {
            centred(name.left(cr), y - 85);
            centred(name.mid(cr + 1, 250), y - 50);
        }

        painter.setPen(QPen(grey, 1));
        painter.setBrush(Qt::NoBrush);
        painter.setFont(boxFont);
        const auto box = [&](int top, const QString& mark, int markX) {
            painter.drawRect(QRect(0, top, kBoxSize, kBoxSize));
            painter.drawText(QRect(markX, top, kBoxSize, kBoxSize), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip,
                             mark);
        };
        // The boxes sit on the separator line in the order InfoBoxHit and HelpBoxHit expect, info
        // above help.
        box(y - kBoxSize, QStringLiteral("?"), 14);
        if (isHardware(s))
            box(y - 2 * kBoxSize, QStringLiteral("i"), 20);
    }
}
