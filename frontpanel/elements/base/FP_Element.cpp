/*
 * Gives panel elements their shared behaviour: a starting place, a painted frame, stream storage,
 * hotkeys, number texts for dialogs and a delayed display. A new value or UpdateLater marks an
 * element due and puts it in one shared list. A single timer tick then runs RefreshAll, which
 * takes elements from the front of that list, calls Refresh on them and repaints the area gathered
 * meanwhile. Painting starts from the frame or, for a transparent element, from a snapshot that
 * GrabBackground must have taken before. WriteToStream and ReadFromStream walk the same fields in
 * the same order, so a change in one needs its match in the other.
 */
#include "frontpanel/elements/base/FP_Element.h"

#include "core/ElementBinder.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/NumberConventions.h"
#include "core/Stream.h"
#include "core/ui/DevicePixels.h"
#include "frontpanel/dialogs/PanelDlg.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QLocale>
#include <QPainter>

#include <algorithm>
#include <cmath>

TColor PanelColour = clBtnFace;
int CascadeLeft = 0;
int CascadeTop = 0;

void ResetCascade()
{
    CascadeLeft = 32;
    CascadeTop = 32;
}

namespace {

constexpr int kCascadeStep = 32;
// An exclusive limit: 160 (5 * 32) is the last place used, which gives five columns and five rows,
// 25 places before the cascade repeats.
constexpr int kCascadeEnd = 161;

// The next new element's place; moves the cascade on.
QPoint TakeCascadePlace()
{
    CascadeLeft = std::max(CascadeLeft, kCascadeStep);
    CascadeTop = std::max(CascadeTop, kCascadeStep);
    const QPoint place(CascadeLeft, CascadeTop);
    CascadeLeft += kCascadeStep;
    // From (160, 32) the left edge moves to 192, passes the limit and wraps to 32, while the top
    // moves on to 64.
    if (CascadeLeft >= kCascadeEnd) {
        CascadeLeft = kCascadeStep;
        CascadeTop += kCascadeStep;
        if (CascadeTop >= kCascadeEnd)
            CascadeTop = kCascadeStep;
    }
    return place;
}

// `width` rings inward from rect's edge: top and left in `top`, bottom and
// right in `bottom`; rect shrinks by one pixel per ring.
void Frame3D(QPainter& p, QRect& rect, const QColor& top, const QColor& bottom, int width)
{
    // Stops early when the rectangle is used up. A 10 x 4 rectangle with width 5 gets two rings
    // and is left at 6 x 0, which the caller sees as invalid and does not fill.
    for (; width > 0 && rect.width() > 0 && rect.height() > 0; --width) {
        const int l = rect.left(), t = rect.top(), r = rect.right(), b = rect.bottom();
        // The top and left lines end one pixel short, so the top right and bottom left corners
        // take the bottom colour drawn below.
        p.fillRect(QRect(l, t, std::max(r - l, 0), 1), top);
        p.fillRect(QRect(l, t, 1, std::max(b - t, 0)), top);
        p.fillRect(QRect(r, t, 1, b - t + 1), bottom);
        p.fillRect(QRect(l, b, r - l + 1, 1), bottom);
        rect.adjust(1, 1, -1, -1);
    }
}

// Shrinks rect by `width` on each side only when a bevel is drawn, the same rule by which
// FrameExtent counts it. Painting and inset agree only while both keep it.
void Bevel(QPainter& p, QRect& rect, int cut, int width)
{
    if (cut == bvNone)
        return;
    const QColor light = toQColor(clBtnHighlight), dark = toQColor(clBtnShadow);
    if (cut == bvLowered)
        Frame3D(p, rect, dark, light, width);
    else
        Frame3D(p, rect, light, dark, width);
}

int ReadBevelCut(StreamReader& r)
{
    // Taken before the read, so that the error names where the value starts and not where it ends.
    const qint64 at = r.stream().position();
    const int cut = r.readInteger();
    if (cut < bvNone || cut > bvRaised)
        throw StreamError(StreamError::Kind::BadValue, at, Lang3("Abschrägung %1", "bevel %1", "biseau %1").arg(cut));
    return cut;
}

int ReadWidth(StreamReader& r)
{
    const qint64 at = r.stream().position();
    const int width = r.readInteger();
    if (width < 0)
        throw StreamError(StreamError::Kind::BadValue, at, Lang3("Breite %1", "width %1", "largeur %1").arg(width));
    return width;
}

} // namespace

void WriteClientSize(StreamWriter& w, QSize size)
{
    // Without the clamp the 16-bit cast would wrap: a width of 40000 would be stored as -25536 and
    // refused on reading.
    w.writeRawInt16(std::int16_t(std::clamp(size.width(), 0, 32767)));
    w.writeRawInt16(std::int16_t(std::clamp(size.height(), 0, 32767)));
}

QSize ReadClientSize(StreamReader& r)
{
    const qint64 at = r.stream().position();
    const int w = r.readRawInt16();
    const int h = r.readRawInt16();
    if (w < 0 || h < 0 || w > kMaxElementSide || h > kMaxElementSide)
        throw StreamError(StreamError::Kind::BadValue, at,
                          Lang3("Größe %1 x %2", "size %1 x %2", "taille %1 x %2").arg(w).arg(h));
    return {w, h};
}

int FrameExtent(int borderWidth, int bevelWidth, int bevelOuter, int bevelInner)
{
    // Border 2 and bevel width 1 with both bevels set give 4 pixels on each side; with one bevel,
    // 3.
    return borderWidth + (bevelOuter != bvNone ? bevelWidth : 0) + (bevelInner != bvNone ? bevelWidth : 0);
}

// Works from the outside in on its own copy of rect: each call shrinks it and the next one starts
// at the new edge, so the order of the three calls is the order of the rings.
void PaintPanelFrame(QPainter& p, QRect rect, TColor color, int bevelOuter, int bevelInner, int bevelWidth,
                     int borderWidth)
{
    const QColor frame = toQColor(color);
    Bevel(p, rect, bevelOuter, bevelWidth);
    Frame3D(p, rect, frame, frame, borderWidth);
    Bevel(p, rect, bevelInner, bevelWidth);
    if (rect.isValid())
        p.fillRect(rect, frame);
}

TPanelElement::TPanelElement(QWidget* parent) : QWidget(parent), HintergrundFarbe(PanelColour)
{
    setGeometry(QRect(TakeCascadePlace(), QSize(185, 41)));
    // The focus policy keeps Tab and Qt's own click handling from focusing the element;
    // mousePressEvent sets the focus in code instead.
    setFocusPolicy(Qt::NoFocus);
}

TPanelElement::~TPanelElement()
{
    // The component lets go before the widget and its children go.
    TElementBinder::ElementGone(*this);
    // The flag is set exactly while the element stands in the shared list. A pointer left behind
    // would have the next RefreshAll call into a destroyed element.
    if (m_refreshDue)
        std::erase(dueElements(), this);
}

// ------------------------------------------------------ the display rate

std::vector<TPanelElement*>& TPanelElement::dueElements()
{
    static std::vector<TPanelElement*> due;
    return due;
}

namespace {
// Counts the refresh passes; an element due since the running pass waits
// for the next one.
unsigned refreshPass = 0;
bool inRefreshPass = false;
bool refreshTickPending = false;
}

void TPanelElement::RefreshAll()
{
    // Works on the shared list itself: an element freed by another's
    // refresh has already left it. Elements that become due during the
    // pass are appended behind those due before it and wait for the next
    // tick.
    std::vector<TPanelElement*>& due = dueElements();
    // An element stores the counter's value when it becomes due. If A and B joined at 7, this pass
    // is 8; should A's refresh make C due, C is stamped 8 and stands behind B, so the loop ends at
    // C. This relies on new entries going to the end of the list.
    const unsigned pass = ++refreshPass;
    // Refresh may itself call RefreshAll. Only the outermost call clears the flag and starts the
    // next tick.
    const bool outer = !inRefreshPass;
    inRefreshPass = true;
    while (!due.empty() && due.front()->m_duePass != pass)
        due.front()->RefreshNow();
    if (outer)
        inRefreshPass = false;
    if (!due.empty() && !inRefreshPass)
        StartRefreshTick();
}

void TPanelElement::StartRefreshTick()
{
    // At most one tick is outstanding, however many elements become due. Without an application
    // object there is no event loop to deliver it.
    if (refreshTickPending || !QCoreApplication::instance())
        return;
    refreshTickPending = true;
    QTimer::singleShot(kRefreshMs, QCoreApplication::instance(), [] {
        // Cleared before the pass: RefreshAll may have to start the next tick for elements left
        // over, and StartRefreshTick would refuse while the flag is set.
        refreshTickPending = false;
        RefreshAll();
    });
}

void TPanelElement::RefreshNow()
{
    if (!m_refreshDue)
        return;
    // The element leaves the list before Refresh runs. While m_refreshing is set, RefreshLater
    // does nothing, so an UpdateLater inside Refresh only adds to the area and does not queue the
    // element again.
    m_refreshDue = false;
    std::erase(dueElements(), this);
    m_refreshing = true;
    Refresh();
    m_refreshing = false;
    // Read after Refresh, so that areas named during it are included. The whole element takes
    // precedence over a rectangle, and both are reset for the next round.
    if (m_dueWhole) {
        update();
    } else if (m_dueRect.isValid()) {
        update(m_dueRect);
    }
    m_dueWhole = false;
    m_dueRect = QRect();
}

void TPanelElement::BecomeDue()
{
    // During its refresh the element shows everything anyway (RefreshLater
    // asks for neither).
    m_refreshDue = true;
    m_duePass = refreshPass;
    dueElements().push_back(this);
    // A pass running now starts the next tick when it ends.
    if (inRefreshPass)
        return;
    // Without an event loop the element shows its value at once.
    if (!QCoreApplication::instance()) {
        // RefreshAll raises the counter past the m_duePass stored above, so this element is
        // refreshed within this very call.
        RefreshAll();
        return;
    }
    StartRefreshTick();
}

void TPanelElement::UpdateLater(const QRect& rect)
{
    // The union is the bounding box: 10 x 10 areas at (0, 0) and (90, 0) become one of 100 x 10.
    // The area must be noted before RefreshLater, which may refresh at once when there is no event
    // loop.
    if (!m_dueWhole)
        m_dueRect = m_dueRect.united(rect);
    RefreshLater();
}

void TPanelElement::UpdateLater()
{
    // A flag only: this comes in the step.
    m_dueWhole = true;
    RefreshLater();
}

void TPanelElement::SetHint(const QString& hint)
{
    // The text is kept even while hints are off, so that SetShowHint can bring it back and
    // WriteToStream still stores it.
    m_hint = hint;
    setToolTip(m_showHint ? hint : QString());
}

void TPanelElement::SetShowHint(bool show)
{
    m_showHint = show;
    SetHint(m_hint);
}

void TPanelElement::WriteToStream(StreamWriter& w)
{
    w.writeInteger(m_zOrder);
    w.writeBoolean(GetBisteTransparent());
    // The offset makes the number negative for pages below 10000, which tells the reader that a
    // size follows: page 3 is written as -9997.
    w.writeInteger(FrontplattenNR() - 10000);
    WriteClientSize(w, size());
    w.writeString(m_hint);
    w.writeBoolean(LaufzeitEinstellbar);
    w.writeInteger(BorderWidth);
    w.writeInteger(BevelWidth);
    w.writeInteger(BevelInner);
    w.writeInteger(BevelOuter);
    w.writeInteger(std::int32_t(HintergrundFarbe));
    w.writeInteger(std::int32_t(Color));
    w.writeBoolean(FrameFollowsPanel);
    w.writeBoolean(BackgroundFollowsPanel);
    // No count is stored. The reader goes through its own Hotkeys, so the element must already
    // have created the same number in the same order.
    for (const auto& hotkey : Hotkeys)
        hotkey->WriteToStream(w);
}

void TPanelElement::ReadFromStream(StreamReader& r, int fileVersion)
{
    m_zOrder = r.readInteger();
    SetBisteTransparent(r.readBoolean());
    // Older streams end early, here and again below version 40. The fields not read keep the
    // values the element had before.
    if (fileVersion < 3)
        return;
    const qint64 markerAt = r.stream().position();
    const std::int32_t marker = r.readInteger();
    if (marker < 0) {
        // Pages are stored as page - 10000, followed by the size.
        const std::int64_t page = std::int64_t(marker) + 10000;
        // A marker below -10000 gives a negative page: -10001 would be page -1.
        if (page < 0)
            throw StreamError(StreamError::Kind::BadValue, markerAt, Lang3("Seite %1", "page %1", "page %1").arg(page));
        // Read before the page is set, so a bad size throws while page and size are still as they
        // were.
        const QSize size = ReadClientSize(r);
        SetFrontplattenNR(int(page));
        resize(size);
    } else {
        SetFrontplattenNR(marker);
    }
    SetHint(r.readString());
    LaufzeitEinstellbar = r.readBoolean();
    if (fileVersion < 40)
        return;
    BorderWidth = ReadWidth(r);
    BevelWidth = ReadWidth(r);
    BevelInner = ReadBevelCut(r);
    BevelOuter = ReadBevelCut(r);
    HintergrundFarbe = TColor(r.readInteger());
    Color = TColor(r.readInteger());
    FrameFollowsPanel = r.readBoolean();
    BackgroundFollowsPanel = r.readBoolean();
    for (const auto& hotkey : Hotkeys)
        hotkey->ReadFromStream(r);
}

TFrameSettings TPanelElement::FrameSettings() const
{
    TFrameSettings s;
    s.Transparent = GetBisteTransparent();
    s.BevelInner = BevelInner;
    s.BevelOuter = BevelOuter;
    s.BorderWidth = BorderWidth;
    s.BevelWidth = BevelWidth;
    s.Color = Color;
    s.HintergrundFarbe = HintergrundFarbe;
    s.FrameFollowsPanel = FrameFollowsPanel;
    s.BackgroundFollowsPanel = BackgroundFollowsPanel;
    return s;
}

void TPanelElement::ApplyFrameSettings(const TFrameSettings& s)
{
    SetBisteTransparent(s.Transparent);
    BevelInner = s.BevelInner;
    BevelOuter = s.BevelOuter;
    BorderWidth = s.BorderWidth;
    BevelWidth = s.BevelWidth;
    BackgroundFollowsPanel = s.BackgroundFollowsPanel;
    // Goes through the virtual setter so that a subclass can react to a new background. The other
    // fields are stored directly and cause no repaint, which is left to the caller.
    SetHintergrundFarbe(s.HintergrundFarbe);
    FrameFollowsPanel = s.FrameFollowsPanel;
    Color = s.Color;
}

void TPanelElement::EditFrame()
{
    // Holds a dialog only when there is no shared instance, and frees it on return.
    std::unique_ptr<TPanelDlg> own;
    TPanelDlg* dialog = TPanelDlg::Instance();
    if (!dialog) {
        own = std::make_unique<TPanelDlg>();
        dialog = own.get();
    }
    // The dialog may be the shared one, so its title is kept and put back after use.
    const QString caption = dialog->windowTitle();
    dialog->setWindowTitle(caption + QStringLiteral(" - ") + m_hint + QLatin1Char(' ') + m_elementName);
    dialog->Load(FrameSettings());
    if (dialog->exec() == TPanelDlg::mrOk) {
        ApplyFrameSettings(dialog->Values());
        // A transparent element paints nothing but its snapshot, so the snapshot has to be taken
        // when the dialog leaves it transparent.
        if (GetBisteTransparent())
            GrabBackground();
    }
    dialog->setWindowTitle(caption);
    update();
}

QList<QAction*> TPanelElement::RecordingActions()
{
    QList<QAction*> offered;
    // The QPointer becomes null when its action is destroyed, so such entries drop out here.
    for (const QPointer<QAction>& a : m_afterRun)
        if (a)
            offered << a.data();
    return offered;
}

void TPanelElement::OfferAfterRun(std::initializer_list<QAction*> actions)
{
    m_afterRun.insert(m_afterRun.end(), actions.begin(), actions.end());
}

void TPanelElement::GrabBackground()
{
    QPixmap snapshot = DevicePixmap(size(), devicePixelRatioF());
    // The panel colour remains wherever nothing is painted over it, and is the whole picture when
    // the element has no parent.
    snapshot.fill(toQColor(PanelColour));
    if (QWidget* parent = parentWidget()) {
        QPainter p(&snapshot);
        // The design's own painting, then its elements below this one.
        parent->render(&p, QPoint(), QRegion(geometry()), QWidget::DrawWindowBackground);
        // Qt keeps child widgets in stacking order, lowest first, so everything before this
        // element lies beneath it and the loop can end there.
        for (QObject* child : parent->children()) {
            if (child == this)
                break;
            auto* below = qobject_cast<QWidget*>(child);
            // Tests isHidden and not isVisible, since a sibling counts as invisible while the
            // design itself is not shown yet. A sibling at (50, 40) under an element at (30, 20)
            // is drawn at (20, 20).
            if (below && !below->isHidden() && !below->isWindow() && below->geometry().intersects(geometry()))
                below->render(&p, below->pos() - pos(), QRegion(),
                              QWidget::DrawWindowBackground | QWidget::DrawChildren);
        }
    }
    // A picture of this moment: later moves or changes beneath show only after another call.
    m_snapshot = snapshot;
}

bool TPanelElement::NameMatches(const QString& section, const QString& name) const
{
    return section + QLatin1Char('.') + m_elementName == name;
}

void TPanelElement::SetHintergrundFarbe(TColor color)
{
    if (color == HintergrundFarbe)
        return;
    HintergrundFarbe = color;
    update();
}

void TPanelElement::HandleKeyDown(std::uint16_t key, std::uint8_t shiftMask)
{
    for (const auto& hotkey : Hotkeys)
        hotkey->HotkeyDown(key, shiftMask);
}

void TPanelElement::HandleKeyUp(std::uint16_t key, std::uint8_t shiftMask)
{
    for (const auto& hotkey : Hotkeys)
        hotkey->HotkeyUp(key, shiftMask);
}

int TPanelElement::BevelExtent() const
{
    return FrameExtent(BorderWidth, BevelWidth, BevelOuter, BevelInner);
}

int TPanelElement::AspectWidth(int h) const
{
    const double ratio = AspectRatio();
    // Written this way round so that a NaN ratio also counts as free. For height 41, extent 2 and
    // ratio 0.5 the width is 37 * 0.5 = 18.5, rounded to 18, plus 4 = 22.
    if (!(ratio > 0))
        return width();
    const int e = BevelExtent();
    // nearbyint rounds halves to even in the default rounding mode.
    return int(std::nearbyint((h - 2 * e) * ratio)) + 2 * e;
}

void TPanelElement::ApplyAspectRatio()
{
    if (AspectRatio() > 0)
        resize(AspectWidth(height()), height());
    update();
}

void TPanelElement::DrawFocusMark(QPainter& p)
{
    const QPoint corners[] = {{3, 0}, {5, 5}, {0, 3}};
    p.save();
    p.setPen(QPen(Qt::red, 0));
    p.setBrush(Qt::red);
    p.drawPolygon(corners, 3);
    p.restore();
}

QString TPanelElement::FloatToText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (value == 0)
        return QStringLiteral("0");
    // Eight significant digits; the exponent of the rounded value decides
    // between plain and scientific form.
    const QString sci = QString::number(value, 'e', 7);
    const qsizetype ePos = sci.indexOf(QLatin1Char('e'));
    // Taken from the rounded text because rounding can carry: 99999999.6 becomes 1.0000000e+08, so
    // it is shown as 1E0008.
    const int exponent = sci.mid(ePos + 1).toInt();
    const auto stripZeros = [](QString digits) {
        // Zeros are dropped only behind a decimal point; 10000000 has none and must keep its
        // zeros.
        if (digits.contains(QLatin1Char('.'))) {
            while (digits.endsWith(QLatin1Char('0')))
                digits.chop(1);
            if (digits.endsWith(QLatin1Char('.')))
                digits.chop(1);
        }
        return digits;
    };
    // 7 - exponent decimals keep eight significant digits: 0.00012345 has exponent -4 and is
    // formatted with 11 decimals before the zeros go.
    if (exponent >= -5 && exponent < 8)
        return stripZeros(QString::number(value, 'f', 7 - exponent));
    // The exponent is padded to four digits and has no plus sign: 0.00000015 gives 1.5E-0007.
    return stripZeros(sci.left(ePos)) + QStringLiteral("E") + (exponent < 0 ? QStringLiteral("-") : QString()) +
           QStringLiteral("%1").arg(std::abs(exponent), 4, 10, QLatin1Char('0'));
}

double TPanelElement::TextToFloat(const QString& text)
{
    return double(DialogDecimal(text).value_or(0.0L));
}

std::optional<Extended> TPanelElement::RowValue(const QString& text, Extended stored)
{
    // A stored third is shown as 0.33333333; while the row still holds that text, the full value
    // comes back and not the eight digits.
    if (text == FloatToText(double(stored)))
        return stored;
    const std::optional<Extended> typed = DialogDecimal(text);
    if (!typed)
        return std::nullopt;
    return Extended(double(*typed));
}

std::optional<double> TPanelElement::RowValue(const QString& text, double stored)
{
    const std::optional<Extended> value = RowValue(text, Extended(stored));
    if (!value)
        return std::nullopt;
    return double(*value);
}

THotkey& TPanelElement::AddHotkey()
{
    auto hotkey = std::make_unique<THotkey>();
    // HotkeyPressed is virtual and looked up at the press, so a subclass's version runs even for a
    // hotkey added in a constructor.
    hotkey->OnHotkeyDown = [this](THotkey& h) { HotkeyPressed(h); };
    hotkey->OnHotkeyUp = [this](THotkey& h) { HotkeyReleased(h); };
    Hotkeys.push_back(std::move(hotkey));
    // The vector holds pointers, so this reference stays valid when more hotkeys are added.
    return *Hotkeys.back();
}

void TPanelElement::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    PaintFrame(p);
}

void TPanelElement::PaintFrame(QPainter& p)
{
    if (GetBisteTransparent()) {
        p.drawPixmap(0, 0, m_snapshot);
        return;
    }
    // Overwrites the element's own frame colour, so the panel's colour is also what WriteToStream
    // stores afterwards.
    if (FrameFollowsPanel)
        Color = PanelColour;
    PaintPanelFrame(p, rect(), Color, BevelOuter, BevelInner, BevelWidth, BorderWidth);
    // A following element keeps the panel colour as its own. Only a new
    // colour is handed on: an element repaints for it, and handing on the
    // colour it has would have every paint ask for the next.
    const TColor background = BackgroundFollowsPanel ? PanelColour : HintergrundFarbe;
    if (background != HintergrundFarbe)
        SetHintergrundFarbe(background);
    const int e = BevelExtent();
    // PaintPanelFrame has filled the inside with the frame colour; the background goes over it and
    // must come second. When the frame takes up the whole element, nothing is left to fill.
    const QRect inside(e, e, width() - 2 * e, height() - 2 * e);
    if (inside.isValid())
        p.fillRect(inside, toQColor(HintergrundFarbe));
}

void TPanelElement::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The element that opened its dialog keeps the double click: an element
    // holding it (a design) would open its own dialog after it.
    if (userEdit || LaufzeitEinstellbar) {
        EditProperties();
        update();
        event->accept();
        return;
    }
    QWidget::mouseDoubleClickEvent(event);
}

void TPanelElement::mousePressEvent(QMouseEvent* event)
{
    if (isEnabled() && isVisible())
        setFocus(Qt::MouseFocusReason);
    // The base handler ignores the press, so Qt passes it on to the parent widget.
    QWidget::mousePressEvent(event);
}

void TPanelElement::focusInEvent(QFocusEvent* event)
{
    // Lets a focus mark appear, and focusOutEvent lets it vanish.
    update();
    QWidget::focusInEvent(event);
}

void TPanelElement::focusOutEvent(QFocusEvent* event)
{
    update();
    QWidget::focusOutEvent(event);
}

void TPanelElement::keyPressEvent(QKeyEvent* event)
{
    // A held key repeats its press; the hotkey is pressed already. The key
    // goes on to the window as well (Esc, F9), whose dispatch finds the
    // hotkey pressed already. While the panel is designed, hotkeys rest.
    if (!userEdit)
        HandleKeyDown(HotkeyKeyFromEvent(*event), HotkeyShiftMask(event->modifiers()));
    QWidget::keyPressEvent(event);
}

void TPanelElement::keyReleaseEvent(QKeyEvent* event)
{
    // Auto-repeat sends releases between the repeated presses (X11): the
    // key is still held.
    if (event->isAutoRepeat())
        return;
    if (!userEdit)
        HandleKeyUp(HotkeyKeyFromEvent(*event), HotkeyShiftMask(event->modifiers()));
    QWidget::keyReleaseEvent(event);
}

QString ElementSection(const QString& section, const TPanelElement& e)
{
    // Builds the same text that NameMatches compares, so the two must change together: section
    // Panel and element Slider1 give Panel.Slider1.
    return section + QLatin1Char('.') + e.ElementName();
}
