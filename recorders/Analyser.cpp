/*
 * Shows a logic analyser window: one row of high and low levels per channel, a trigger and
 * timebase column, and a measuring line that follows the mouse. The channels' Levels arrays are
 * the shared state: StoreSample writes one position of the 100 in each of them and moves the
 * progress bar, and RefreshTraces then has the rows repainted. DrawTrace turns the levels into a
 * polyline both for the screen and for PlotPage, so print and display have the same shape. Mouse
 * input, the progress bar's painting and the display's resizing all arrive through eventFilter.
 * AnalyserSettings and ApplyAnalyserSettings carry the window's state out and back in.
 */
#include "recorders/Analyser.h"

#include "core/BoardPaint.h"
#include "core/Globals.h"
#include "recorders/InstrumentParts.h"
#include "recorders/PaintHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QToolButton>

#include <algorithm>
#include <cmath>

using namespace instrument;

// ---------------------------------------------------------------- trace

TKanalDisplay::TKanalDisplay(QWidget* parent) : QWidget(parent)
{
    // The mouse falls through to the display beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Walks the 100 levels once and collects the outline and the white blocks under the high
// stretches; y is 0 for high and h - 1 for low. Painting comes after the walk so that the blocks
// lie beneath the line.
void TKanalDisplay::DrawTrace(QPainter& p, int w, int h, bool fill, const QColor& colour) const
{
    QPolygon line;
    std::vector<QRect> fills;
    int y = Levels[0] ? 0 : h - 1;
    QPoint fillStart(1, 1);
    int x = 0;
    line << QPoint(0, y);
    for (int i = 1; i <= 99; ++i) {
        // Dividing by 101 keeps the last sample inside the right border: at w = 202 the samples
        // lie 2 pixels apart and number 99 lands at 198.
        x = rnd(i * double(w) / 101);
        // A rising edge only notes where a block starts, a falling edge closes it. A trace that is
        // high from the start uses the initial fillStart of (1, 1).
        if (Levels[size_t(i)] != Levels[size_t(i - 1)]) {
            if (Levels[size_t(i)])
                fillStart = QPoint(x + 1, 1);
            else
                fills.emplace_back(fillStart, QPoint(x - 1, h - 1));
            // The corner at the old height comes first, then y flips and the point after the
            // branch adds the new height; together they make the edge vertical instead of slanted.
            line << QPoint(x, y);
            y = y == 0 ? h - 1 : 0;
        }
        line << QPoint(x, y);
    }
    // No falling edge closes a block that is still high at the last sample, so it is closed here
    // at that sample's x.
    if (Levels[99])
        fills.emplace_back(fillStart, QPoint(x - 1, h - 1));
    if (fill)
        for (const QRect& r : fills)
            p.fillRect(r, Qt::white);
    // Width 0 is Qt's cosmetic pen: the line stays one pixel wide even when the painter is scaled,
    // as it may be for a print.
    p.setPen(QPen(colour, 0));
    p.drawPolyline(line);
}

void TKanalDisplay::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    DrawTrace(p, width(), height(), Fill, toQColor(TraceColour));
}

// ---------------------------------------------------------------- window

int TMyAnalyser::DividerFor(int index)
{
    // The entries follow the list in CB_Systemtakt and are one less than the divisor shown: "1/10"
    // at index 3 gives 9, "Max" gives 0. The two must keep the same order and length. An index
    // outside the table, such as -1 for no selection, counts as "Max".
    static const int d[] = {0, 1, 3, 9, 19, 39, 99, 199, 399, 999};
    return index >= 0 && index < 10 ? d[index] : 0;
}

int TMyAnalyser::TicksFor(int index)
{
    // Counts of 0.05 s, in the order of the CB_TimeBase list: "0.5 s" at index 3 gives 10, "5 s"
    // gives 100. An index outside the table gives 1, the shortest time.
    static const int t[] = {1, 2, 4, 10, 20, 40, 100};
    return index >= 0 && index < 7 ? t[index] : 1;
}

TMyAnalyser::TMyAnalyser(QWidget* dockSite)
    : TInstrumentWindow(dockSite, {.Title = Lang3("Logikanalyser", "Logic analyser", "Analyseur logique"),
                                   .PrintTitle = QStringLiteral("Plot"),
                                   .TimebaseTitle = QStringLiteral("Timebase"),
                                   .ToolsWidth = 122,
                                   .ManualIndex = 0,
                                   .NeverCloses = true})
{
    QPalette black = P_Display->palette();
    black.setColor(QPalette::Window, Qt::black);
    P_Display->setPalette(black);
    // Created before the traces and so stacked beneath them; since the traces let the mouse
    // through, this widget receives the clicks and moves for the whole display.
    PB_Display = new QWidget(P_Display);
    PB_Display->installEventFilter(this);
    P_Display->installEventFilter(this);
    for (int n = 0; n < kChannels; ++n) {
        Channels[size_t(n)] = new TKanalDisplay(P_Display);
        Channels[size_t(n)]->setGeometry(60, n * 36 + 12, 200, 20);
        auto* label = new QLabel(QStringLiteral("Data %1").arg(n), P_Display);
        label->setAlignment(Qt::AlignRight | Qt::AlignTop);
        label->setFont(QFont(QStringLiteral("Arial"), 9));
        label->setGeometry(2, n * 36 + 12, 50, 20);
        // The labels do take the mouse, so they need the filter too for a double click on a name
        // to count as one on the display.
        label->installEventFilter(this);
        ChannelLabels[size_t(n)] = label;
    }
    // The cursor line lies over everything and takes no mouse.
    CursorOverlay = new QWidget(P_Display);
    CursorOverlay->setAttribute(Qt::WA_TransparentForMouseEvents);
    CursorOverlay->setAutoFillBackground(true);
    QPalette white = CursorOverlay->palette();
    white.setColor(QPalette::Window, Qt::white);
    CursorOverlay->setPalette(white);
    CursorOverlay->hide();

    cb_Fill = new QCheckBox(Lang3("Flächen &füllen", "&Fill areas", "&Remplir"), Panel2);
    cb_Fill->hide();
    connect(cb_Fill, &QCheckBox::toggled, this, [this](bool on) { SetFill(on); });

    TriggerBtn->setGeometry(4, 18, 24, 24);
    P_Color->setGeometry(32, 23, 14, 14);
    PaintBox1 = new QWidget(TriggerGroup);
    // The bar paints all of itself: nothing beneath it is painted again.
    PaintBox1->setAttribute(Qt::WA_OpaquePaintEvent);
    PaintBox1->setGeometry(50, 25, 64, 11);
    PaintBox1->installEventFilter(this);
    TriggerCombo->setGeometry(4, 44, 110, 22);

    RB_System = new QRadioButton(QStringLiteral("Sys"), TimebaseGroup);
    RB_System->setChecked(true);
    CB_Systemtakt = BlackCombo(TimebaseGroup,
                               {"Max", "1/2 ", "1/4", "1/10", "1/20", "1/40", "1/100", "1/200", "1/400", "1/1000"},
                               QString());
    RB_Time = new QRadioButton(QStringLiteral("Time"), TimebaseGroup);
    CB_TimeBase =
        BlackCombo(TimebaseGroup, {"0.05 s", "0.1 s", "0.2 s", "0.5 s", "1 s", "2 s", "5 s"}, QString());
    CB_TimeBase->setEnabled(false);
    RB_Ext = new QRadioButton(QStringLiteral("Ext"), TimebaseGroup);
    // The selectors as wide as the widest of their texts, the lists beside
    // them as wide as their longest entry, the tool column as wide as both
    // need.
    const QFont arial(QStringLiteral("Arial"), 8);
    // The minimum widths reproduce the initial tool column: 42 gives listLeft 46, and 46 + 70 + 6
    // = 122, the ToolsWidth passed above. Longer texts or a wider font only widen it.
    int labelWidth = 42;
    for (QRadioButton* rb : {RB_System, RB_Time, RB_Ext}) {
        rb->setFont(arial);
        labelWidth = std::max(labelWidth, rb->sizeHint().width());
    }
    int listWidth = 70;
    for (QComboBox* list : {CB_Systemtakt, CB_TimeBase})
        listWidth = std::max(listWidth, list->sizeHint().width());
    const int listLeft = 4 + labelWidth;
    WidenTools(listLeft + listWidth + 6);
    // The rows close below each other: both groups fit the tool column of
    // an element at its default size (320 x 192).
    RB_System->setGeometry(4, 19, labelWidth, 20);
    CB_Systemtakt->setGeometry(listLeft, 18, listWidth, 22);
    RB_Time->setGeometry(4, 42, labelWidth, 20);
    CB_TimeBase->setGeometry(listLeft, 41, listWidth, 22);
    RB_Ext->setGeometry(4, 64, labelWidth, 20);
    // The signal is clicked and not toggled because setChecked does not emit it: applying stored
    // settings therefore does not run these handlers, which stop the recording.
    connect(RB_System, &QRadioButton::clicked, this, [this] { RB_SystemClick(); });
    connect(RB_Time, &QRadioButton::clicked, this, [this] { RB_TimeClick(); });
    connect(RB_Ext, &QRadioButton::clicked, this, [this] { RB_ExtClick(); });

    // Needs the channel labels, whose texts become trigger entries, so it comes after they are
    // created and before an index is selected.
    BuildTriggerList();
    SetComboIndex(TriggerCombo, 0);
    SetComboIndex(CB_Systemtakt, 0);
    SetComboIndex(CB_TimeBase, 0);
    SetTriggerIndex(0);
    Finish();
}

TMyAnalyser::~TMyAnalyser() = default;

// ---------------------------------------------------------------- settings

void TMyAnalyser::SetAufnahme(bool running)
{
    // The inherited part runs for start and stop alike; a stop also empties the progress bar,
    // while the recorded levels stay visible.
    TInstrumentWindow::SetAufnahme(running);
    if (!running) {
        m_progress = 0;
        PaintBox1->update();
    }
}

int TMyAnalyser::ClockMode() const
{
    // Stored settings may leave several buttons checked or none. The first checked one in the
    // order Sys, Time, Ext wins, and none gives -1.
    return RB_System->isChecked() ? 0 : RB_Time->isChecked() ? 1 : RB_Ext->isChecked() ? 2 : -1;
}

int TMyAnalyser::SystemDivider() const
{
    return DividerFor(CB_Systemtakt->currentIndex());
}

int TMyAnalyser::TimeTicks() const
{
    return TicksFor(CB_TimeBase->currentIndex());
}

void TMyAnalyser::LayoutGroups(int w)
{
    // The heights are fixed and only the width follows the column. The lower group ends at 98 + 88
    // = 186, within the 192 of the default element height.
    TriggerGroup->setGeometry(2, 27, w - 4, 70);
    TimebaseGroup->setGeometry(2, 98, w - 4, 88);
}

void TMyAnalyser::LayoutChannels()
{
    const int w = P_Display->width();
    const int h = P_Display->height();
    PB_Display->setGeometry(P_Display->rect());
    // A row is ch high and the next one starts 1.5 ch further down. At h = 204, ch is 16 and the
    // tops are 12, 36, 60 and so on. The lower limit of 1 keeps a very flat display from giving
    // empty or negative heights.
    const int ch = std::max((h - 12) / 12, 1);
    for (int n = 0; n < kChannels; ++n) {
        const int top = n * rnd(1.5 * ch) + 12;
        Channels[size_t(n)]->setGeometry(60, top, std::max(w - 60, 1), ch);
        ChannelLabels[size_t(n)]->setGeometry(2, top + ch / 2 - 4, 50, 20);
    }
    CursorOverlay->raise();
}

void TMyAnalyser::SetFill(bool fill)
{
    for (TKanalDisplay* c : Channels) {
        c->Fill = fill;
        c->update();
    }
}

void TMyAnalyser::BuildTriggerList()
{
    // Clearing the list loses the selection, so the index is kept and set again, with signals
    // blocked so that the rebuild does not look like a choice by the user. Channel n stands at
    // index n + 3, after the three fixed entries.
    const int index = TriggerCombo->currentIndex();
    const QSignalBlocker quiet(TriggerCombo);
    TriggerCombo->clear();
    TriggerCombo->addItem(Lang3("Manuell", "Manual", "Manuel"));
    TriggerCombo->addItem(Lang3("Schleife", "Loop", "Boucle"));
    TriggerCombo->addItem(Lang3("Extern", "External", "Externe"));
    for (QLabel* label : ChannelLabels)
        TriggerCombo->addItem(label->text());
    TriggerCombo->setCurrentIndex(index);
    KeepTriggerIndex();
}

void TMyAnalyser::RB_SystemClick()
{
    CB_Systemtakt->setEnabled(true);
    CB_TimeBase->setEnabled(false);
    // Changing the clock source ends a running recording, so one trace does not mix samples taken
    // at different clocks. The other two handlers do the same.
    SetAufnahme(false);
}

void TMyAnalyser::RB_TimeClick()
{
    CB_Systemtakt->setEnabled(false);
    CB_TimeBase->setEnabled(true);
    SetAufnahme(false);
}

void TMyAnalyser::RB_ExtClick()
{
    CB_Systemtakt->setEnabled(false);
    CB_TimeBase->setEnabled(false);
    SetAufnahme(false);
}

TAnalyserSettings TMyAnalyser::AnalyserSettings() const
{
    TAnalyserSettings s;
    for (int n = 0; n < kChannels; ++n) {
        // Names are cut to 30 characters here; a longer label stays whole on the screen but comes
        // back shortened.
        s.Names[size_t(n)] = ChannelLabels[size_t(n)]->text().left(30);
        s.Colours[size_t(n)] = Channels[size_t(n)]->TraceColour;
    }
    s.Sys = RB_System->isChecked();
    s.Time = RB_Time->isChecked();
    s.Ext = RB_Ext->isChecked();
    s.SysIndex = CB_Systemtakt->currentIndex();
    s.TimeIndex = CB_TimeBase->currentIndex();
    s.Left = x();
    s.Top = y();
    s.TriggerIndex = TriggerCombo->currentIndex();
    s.Width = width();
    s.Height = height();
    s.Fill = cb_Fill->isChecked();
    s.Print = PrintSettings;
    return s;
}

// Restores what AnalyserSettings collected. The order matters: the label texts are set before
// BuildTriggerList copies them, and the list exists before its index is selected.
void TMyAnalyser::ApplyAnalyserSettings(const TAnalyserSettings& s)
{
    for (int n = 0; n < kChannels; ++n) {
        QLabel* label = ChannelLabels[size_t(n)];
        label->setText(s.Names[size_t(n)]);
        Channels[size_t(n)]->TraceColour = s.Colours[size_t(n)];
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, toQColor(s.Colours[size_t(n)]));
        label->setPalette(pal);
    }
    // Qt refuses to uncheck the checked button of an auto-exclusive group. Exclusiveness is off
    // for the three assignments so that each button takes its stored state, even if that leaves
    // none checked.
    for (QRadioButton* rb : {RB_System, RB_Time, RB_Ext})
        rb->setAutoExclusive(false);
    RB_System->setChecked(s.Sys);
    RB_Time->setChecked(s.Time);
    RB_Ext->setChecked(s.Ext);
    for (QRadioButton* rb : {RB_System, RB_Time, RB_Ext})
        rb->setAutoExclusive(true);
    CB_Systemtakt->setEnabled(s.Sys);
    CB_TimeBase->setEnabled(s.Time);
    SetComboIndex(CB_Systemtakt, s.SysIndex);
    SetComboIndex(CB_TimeBase, s.TimeIndex);
    BuildTriggerList();
    SetTriggerIndex(s.TriggerIndex);
    // A docked window fills its site and ignores the stored rectangle; a free one takes it, but
    // not below its minimum size.
    if (Docked())
        setGeometry(parentWidget()->contentsRect());
    else
        setGeometry(s.Left, s.Top, std::max(s.Width, minimumWidth()), std::max(s.Height, minimumHeight()));
    {
        // Blocked because toggled would call SetFill; the explicit call below covers the case
        // where the check box does not change, too.
        const QSignalBlocker quiet(cb_Fill);
        cb_Fill->setChecked(s.Fill);
    }
    SetFill(s.Fill);
    // The trigger polarity is not among the values AnalyserSettings collects, so it goes back to
    // positive.
    SetTriggerPositiv(true);
    LayoutChannels();
    PrintSettings = s.Print;
}

// ---------------------------------------------------------------- samples

void TMyAnalyser::StoreSample(int k, int pattern)
{
    // Positions outside 0 to 99 are dropped, as Levels would be indexed out of range. Bit i of the
    // pattern belongs to channel i: pattern 5 sets channels 0 and 2 high and the others low.
    if (k < 0 || k >= 100)
        return;
    for (int i = 0; i < kChannels; ++i)
        Channels[size_t(i)]->Levels[size_t(k)] = (pattern >> i) & 1;
    // The bar is drawn again only when it grows by a pixel.
    const int progress = rnd(PaintBox1->width() * (k + 1) / 100.0);
    if (progress != m_progress) {
        m_progress = progress;
        PaintBox1->update();
    }
}

// Separate from StoreSample, so that storing a sample does not by itself repaint the traces.
void TMyAnalyser::RefreshTraces()
{
    for (TKanalDisplay* c : Channels)
        c->update();
}

void TMyAnalyser::moveCursorLine(int x)
{
    m_cursorX = x;
    // The x comes from PB_Display and is used in P_Display; this fits because LayoutChannels lays
    // the one exactly over the other.
    CursorOverlay->setGeometry(x, 0, 1, P_Display->height());
    CursorOverlay->raise();
}

// ---------------------------------------------------------------- print

void TMyAnalyser::PlotPage(QPainter& p, const TPrintSettings& settings, int dw, int dh) const
{
    // The painter's origin is the display's upper left corner: the headline goes to negative y
    // above it, the remarks below dh. Sizes are in screen pixels, as the traces are placed by
    // their widget positions.
    const int n = int(settings.Remarks.size());
    const bool blackWhite = settings.BlackWhite;
    const bool background = settings.Background;

    // Headline and remarks shrink to the display's width.
    p.setPen(Qt::black);
    QFont head = BoardFont(12, 1);
    if (!settings.Headline.isEmpty()) {
        const int tw = TextWidth(head, settings.Headline);
        // Scales the size by the ratio of the widths: a headline 300 wide on a display of 200 gets
        // 12 * 200 / 300 = 8. The result is at least 1.
        if (tw > dw)
            head = BoardFont(std::max(1, 12 * dw / tw), 1);
        p.setFont(head);
        DrawTextAt(p, (dw - TextWidth(head, settings.Headline)) / 2, -rnd(1.5 * head.pixelSize()),
                   settings.Headline);
    }
    int fontHeight = 10;
    // All remarks share one size. Each is measured at the size reached so far, so the size can
    // only shrink and the widest remark decides.
    for (int i = 0; i < n; ++i) {
        const int tw = TextWidth(BoardFont(fontHeight), settings.Remarks[i]);
        if (tw > dw)
            fontHeight = std::max(1, fontHeight * dw / tw);
    }
    p.setFont(BoardFont(fontHeight));
    for (int i = 0; i < n; ++i)
        DrawTextAt(p, 0, fontHeight * (i + 1) + dh, settings.Remarks[i]);

    const QRect r(0, 0, dw, dh);
    p.setPen(QPen(Qt::black, 0));
    // White without a background, light grey for black and white, otherwise black as on the
    // screen. The caption colours below depend on the same choice, since black text would vanish
    // on the black ground.
    p.setBrush(!background ? QColor(Qt::white) : blackWhite ? QColor(192, 192, 192) : QColor(Qt::black));
    p.drawRect(r);
    p.setFont(BoardFont(12));
    for (int c = 0; c < kChannels; ++c) {
        const TKanalDisplay* trace = Channels[size_t(c)];
        p.save();
        // Moves the origin to the trace's corner, so that frame, line and caption use the row's
        // own coordinates; the restore at the end undoes it before the next channel.
        p.translate(trace->pos());
        p.setPen(QPen(blackWhite ? QColor(Qt::black) : QColor(192, 192, 192), 0));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRect(QPoint(-1, -2), QPoint(trace->width() - 2, trace->height() + 1)));
        trace->DrawTrace(p, trace->width(), trace->height(), false,
                         blackWhite ? QColor(Qt::black) : toQColor(trace->TraceColour));
        const QString caption = ChannelLabels[size_t(c)]->text();
        p.setPen(!blackWhite && background ? toQColor(trace->TraceColour) : QColor(Qt::black));
        // The negative x puts the caption left of the trace, its right end 10 pixels before it
        // whatever its length.
        DrawTextAt(p, -10 - TextWidth(p, caption), trace->height() / 2 - 6, caption);
        p.restore();
    }
}

// ---------------------------------------------------------------- events

void TMyAnalyser::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Lays the rows out for the size the display has when it is shown, without waiting for a
    // resize event.
    LayoutChannels();
}

bool TMyAnalyser::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // The bar is a plain widget painted from here; returning true keeps its own paint handling
    // from running. The whole rectangle is filled first because the widget is marked as opaque.
    if (watched == PaintBox1 && type == QEvent::Paint) {
        QPainter p(PaintBox1);
        p.fillRect(PaintBox1->rect(), palette().color(QPalette::Window));
        if (m_progress > 0)
            p.fillRect(QRect(QPoint(0, 3), QPoint(m_progress - 2, PaintBox1->height() - 2)), Qt::red);
        return true;
    }
    // The double click is consumed even when no callback is set. The parent test takes in the
    // channel labels.
    if (type == QEvent::MouseButtonDblClick && (watched == PB_Display || watched->parent() == P_Display)) {
        if (OnDisplayDoubleClick)
            OnDisplayDoubleClick();
        return true;
    }
    const bool mouse = type == QEvent::MouseButtonPress || type == QEvent::MouseMove
        || type == QEvent::MouseButtonRelease;
    if (watched == PB_Display && mouse) {
        auto* e = static_cast<QMouseEvent*>(event);
        // The measuring line shows while a button other than the left one is held. These events
        // are not consumed and still reach the inherited filter.
        if (type == QEvent::MouseButtonPress && e->button() != Qt::LeftButton) {
            m_cursorShown = true;
            moveCursorLine(e->position().toPoint().x());
            CursorOverlay->show();
        } else if (type == QEvent::MouseMove && m_cursorShown) {
            moveCursorLine(e->position().toPoint().x());
        } else if (type == QEvent::MouseButtonRelease && e->button() != Qt::LeftButton && m_cursorShown) {
            m_cursorShown = false;
            CursorOverlay->hide();
        }
    }
    if (watched == P_Display && type == QEvent::Resize)
        LayoutChannels();
    return TInstrumentWindow::eventFilter(watched, event);
}
