#pragma once
// What the oscilloscope and logic analyser windows share: their black
// drop-down lists with aqua text, flat glyph buttons, and the float and
// dock moves of an instrument window hosted by its element.

#include <QIcon>
#include <QPoint>
#include <QStringList>

#include <functional>

class QPainter;

class QComboBox;
struct TPrintSettings;
class QToolButton;
class QWidget;

namespace instrument {

QComboBox* BlackCombo(QWidget* parent, const QStringList& items, const QString& hint);
QToolButton* FlatButton(QWidget* parent, const QString& hint, const QIcon& icon);
// A 16 x 16 glyph drawn by `draw`.
QIcon Glyph(const std::function<void(QPainter&)>& draw);
// 16 x 16 glyphs: a rising or falling edge, the tools arrow (pointing to
// hide while visible), a printer, the red start button.
QIcon SlopeGlyph(bool rising);
QIcon ToolsGlyph(bool visible);
QIcon PrintGlyph();
QIcon StartGlyph();
// Selects an index without the list's change handler; an index outside
// the list leaves it without a selection.
void SetComboIndex(QComboBox* combo, int index);
// A window of its own at a screen position, keeping its size.
void Float(QWidget& window, QPoint screenPos);
// Where a floated window of the given place shows on a screen: on the
// screen that shows the most of it (the primary one when none does), moved
// inside its available area.
QPoint OnVisibleScreen(const QRect& wanted);
// Back into the site, filling its contents.
void Dock(QWidget& window, QWidget& site);
// Whether a drag at `global` has left the site (and should float the window).
bool LeftSite(const QWidget& site, QPoint global);

// Lays a printout out on a page or the preview's sheet of `area` pixels
// for a window of `window` size whose display is `display` large: the scale
// (the page's height or width at the print scale, room below for the
// remark lines) and the offsets (stored ones on paper; on the sheet the
// preview's, or centred, written back to the settings), then maps the
// painter so that the display's top-left corner is at the origin. False
// when nothing can be drawn (the painter is unchanged then).
bool MapPage(QPainter& p, QSize area, bool preview, TPrintSettings& settings, QSize window, QSize display);

} // namespace instrument
