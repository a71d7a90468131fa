/*
 * Provides the small parts instruments share: icons drawn in code, styled combo boxes and buttons,
 * moving a window between a docking site and the desktop, and the page mapping for print and
 * preview. The icon functions pass their drawing to Glyph, and Float asks OnVisibleScreen for its
 * place. Nothing is kept here between calls; MapPage leaves the page origin in the caller's
 * settings, where a preview writes it and a later print reads it.
 */
#include "recorders/InstrumentParts.h"

#include "core/PrintSettings.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QToolButton>
#include <QWidget>

#include <algorithm>
#include <cmath>

QIcon instrument::Glyph(const std::function<void(QPainter&)>& draw)
{
    QPixmap pm(16, 16);
    // A new pixmap has undefined contents; the fill keeps what `draw` leaves out see-through.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    return QIcon(pm);
}

QComboBox* instrument::BlackCombo(QWidget* parent, const QStringList& items, const QString& hint)
{
    auto* c = new QComboBox(parent);
    c->addItems(items);
    c->setToolTip(hint);
    // The drop-down list is a view of its own and needs the colours given again.
    c->setStyleSheet(QStringLiteral("QComboBox { background: black; color: aqua; }"
                                    "QComboBox QAbstractItemView { background: black; color: aqua; }"));
    return c;
}

QToolButton* instrument::FlatButton(QWidget* parent, const QString& hint, const QIcon& icon)
{
    auto* b = new QToolButton(parent);
    b->setAutoRaise(true);
    b->setToolTip(hint);
    b->setIcon(icon);
    // A click leaves the keyboard focus where it was.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QIcon instrument::SlopeGlyph(bool rising)
{
    return Glyph([rising](QPainter& p) {
        p.setPen(QPen(Qt::black, 2));
        // y grows downwards, so a rising edge starts at 13 and ends at 3.
        const int first = rising ? 13 : 3;
        const int second = rising ? 3 : 13;
        p.drawPolyline(QPolygon({{1, first}, {8, first}, {8, second}, {15, second}}));
    });
}

QIcon instrument::ToolsGlyph(bool visible)
{
    return Glyph([visible](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        // The tip points right at x = 12 when visible, else left at x = 4.
        p.drawPolygon(visible ? QPolygon({{5, 3}, {12, 8}, {5, 13}}) : QPolygon({{11, 3}, {4, 8}, {11, 13}}));
    });
}

QIcon instrument::PrintGlyph()
{
    return Glyph([](QPainter& p) {
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::white);
        // The order matters: the grey body covers the upper sheet's lower edge, and the lower
        // sheet is drawn over the body.
        p.drawRect(4, 1, 8, 6);
        p.setBrush(Qt::gray);
        p.drawRect(1, 6, 14, 6);
        p.setBrush(Qt::white);
        p.drawRect(4, 10, 8, 5);
    });
}

QIcon instrument::StartGlyph()
{
    return Glyph([](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(200, 0, 0));
        p.drawEllipse(3, 3, 10, 10);
    });
}

void instrument::SetComboIndex(QComboBox* combo, int index)
{
    // Signals are blocked, so showing a state does not run the handlers of a user's choice. An
    // index outside the list clears the selection.
    const QSignalBlocker quiet(combo);
    combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
}

void instrument::Float(QWidget& window, QPoint screenPos)
{
    // Taken before the reparenting, which may change it. setParent also hides the window, hence
    // the show() below.
    const QSize size = window.size();
    window.setParent(nullptr, Qt::Window);
    window.resize(size);
    window.move(OnVisibleScreen(QRect(screenPos, size)));
    window.show();
    window.raise();
}

QPoint instrument::OnVisibleScreen(const QRect& wanted)
{
    // The screen that shows the most of it, else the primary one.
    const QScreen* best = QGuiApplication::primaryScreen();
    // Starting at 0 with a strict comparison, a screen that shows nothing cannot win, and on a tie
    // the earlier one stays.
    qint64 shown = 0;
    for (const QScreen* s : QGuiApplication::screens()) {
        const QRect common = s->availableGeometry().intersected(wanted);
        if (qint64(common.width()) * common.height() > shown) {
            shown = qint64(common.width()) * common.height();
            best = s;
        }
    }
    if (!best)
        return wanted.topLeft();
    // Wholly inside where it fits, its top left corner inside where not.
    const QRect area = best->availableGeometry();
    // right() is the last pixel inside, hence the + 1. On an area from 0 to 1919, a window 400
    // wide wanted at 1800 moves to 1520; one 2500 wide would get -580 and is held at 0.
    const int x = std::max(area.left(), std::min(wanted.left(), area.right() + 1 - wanted.width()));
    const int y = std::max(area.top(), std::min(wanted.top(), area.bottom() + 1 - wanted.height()));
    return {x, y};
}

void instrument::Dock(QWidget& window, QWidget& site)
{
    // Becoming a child hides the window, so it must be shown again.
    window.setParent(&site);
    window.setGeometry(site.contentsRect());
    window.show();
    window.raise();
}

bool instrument::LeftSite(const QWidget& site, QPoint global)
{
    // Both sides are in screen coordinates. A site 50 wide at x = 100 contains 149 but not 150.
    return !QRect(site.mapToGlobal(QPoint(0, 0)), site.size()).contains(global);
}

// Scales and shifts the painter so that window units fit the page. False, with the painter's
// transform untouched, when no positive scale results.
bool instrument::MapPage(QPainter& p, QSize area, bool preview, TPrintSettings& settings, QSize window,
                         QSize display)
{
    auto rnd = [](double v) { return int(std::nearbyint(v)); };
    const double fw = std::max(window.width(), 1);
    const double fh = std::max(window.height(), 1);
    const int n = int(settings.Remarks.size());
    const double w = area.width();
    const double h = area.height();
    double s;
    int ox, oy;
    if (!preview) {
        // The tighter side decides, and each remark adds 10 units to the height. A 400 x 500
        // window with 5 remarks on 1000 x 1000 gives 1000 / 550 = 1.82 at Scale 1.
        s = (w / fw >= h / fh ? h / (n * 10 + fh) : w / fw) * double(settings.Scale);
        ox = settings.OriginX;
        oy = settings.OriginY;
    } else {
        s = (h / fh <= w / fw ? h / (n * 10 + fh + 12) : w / fw) * double(settings.Scale);
        // Tested before the divisions by s below; this form catches NaN too.
        if (!(s > 0))
            return false;
        p.fillRect(QRect(QPoint(0, 0), area), Qt::white);
        // Preview positions are in pixels, origins in window units: 100 pixels at s = 0.5 are 200
        // units.
        ox = rnd(settings.PreviewX / s);
        oy = rnd(settings.PreviewY / s);
        if (settings.Centred) {
            ox = rnd(w / 2 / s - display.width() / 2.0);
            oy = rnd(h / 2 / s - display.height() / 2.0);
            // Derived from the rounded origin, so both positions agree.
            settings.PreviewX = rnd(s * ox);
            settings.PreviewY = rnd(s * oy);
        }
        settings.OriginX = ox;
        settings.OriginY = oy;
    }
    if (!(s > 0))
        return false;
    const double k = rnd(100 * s) / 100.0;
    // Scaling comes first, so the shift counts in window units and not in device pixels.
    p.scale(k, k);
    p.translate(ox, oy);
    return true;
}
