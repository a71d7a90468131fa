/*
 * Shows two recorded channels as traces over a ten by ten grid, on screen and on paper. PlotSample
 * stores each value and marks a narrow strip for repainting; the paint then redraws grid and
 * traces from the stored samples. Scaling by the channel's range happens only while drawing, so a
 * new range or colour needs a repaint but no new samples. The combo handlers react to the user,
 * while ApplyScopeSettings sets the lists without those handlers and therefore updates the
 * dependent values itself.
 */
#include "recorders/Oscillograph.h"

#include "recorders/InstrumentParts.h"

#include "core/BoardPaint.h"
#include "core/Globals.h"
#include "core/Helpers.h"
#include "core/PropertyDlg.h"
#include "core/Translation.h"
#include "recorders/PaintHelpers.h"

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace {

// Builds the labels in the 1-2-5 steps that RangeFromIndex computes, so both must change together.
// Three indexes make a decade and three decades a unit: index 4 is decade 1, so 2 * 10 with the
// first unit, "20 µV". The four units cover indexes 0 to 35, which kRanges must not exceed.
QStringList rangeItems()
{
    QStringList items;
    const char* const units[] = {"µV", "mV", "V", "kV"};
    for (int index = 0; index < TOscillograph::kRanges; ++index) {
        static const int m[] = {1, 2, 5};
        const int decade = index / 3;
        const int value = m[index % 3] * (decade % 3 == 0 ? 1 : decade % 3 == 1 ? 10 : 100);
        items << QStringLiteral("%1 %2").arg(value).arg(QString::fromUtf8(units[decade / 3]));
    }
    return items;
}

} // namespace

using namespace instrument;

// The display: the window draws on it and takes its double-click.
class TScopeDisplay final : public QWidget {
public:
    explicit TScopeDisplay(TOscillograph& owner, QWidget* parent) : QWidget(parent), m_owner(owner)
    {
        // Qt then does not clear the widget before painting, so paintDisplay has to cover the
        // whole clip itself, which it does with its first fill.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFont(QFont(QStringLiteral("Arial")));
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter p(this);
        m_owner.paintDisplay(p, event->rect());
    }
    // Taken here: passed on, it would reach the element, which would open
    // its dialog a second time.
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        if (!m_owner.OnDisplayDoubleClick) {
            QWidget::mouseDoubleClickEvent(event);
            return;
        }
        m_owner.OnDisplayDoubleClick();
        event->accept();
    }

private:
    TOscillograph& m_owner;
};

// ---------------------------------------------------------------- static

double TOscillograph::RangeFromIndex(int index)
{
    // A list without a selection reports -1; it counts as 5 V per division, which also keeps the
    // divisor in RowOf from being zero.
    if (index < 0)
        return 5;
    static const double m[] = {1, 2, 5};
    // The integer division picks the decade: index 21 gives 1 * 10^(7 - 6) = 10 V, index 20 gives
    // 5 * 10^0 = 5 V.
    return m[index % 3] * std::pow(10.0, index / 3 - 6);
}

int TOscillograph::TimeBaseFactorFor(int index)
{
    // Milliseconds per division, in the order of the entries of CB_TimeBase: index 9 is "1 s" and
    // gives 1000. An index outside the table gives 1.
    static const int factors[kTimeBases] = {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000, 10000};
    return index >= 0 && index < kTimeBases ? factors[index] : 1;
}

int TOscillograph::ClampY(double y, int h)
{
    // Written as a negation so that NaN is caught along with negative values. Results stay within
    // -1 to h + 1, so a trace off the scale runs just outside the display and no huge value
    // reaches the integer conversion.
    if (!(y >= 0))
        return -1;
    if (y > h)
        return h + 1;
    return rnd(y);
}

int TOscillograph::RowOf(double value, double range, int h)
{
    // Zero volts lies at half height and ten divisions fill the height. At h = 200 and 5 V per
    // division, 10 V gives 100 - 10 * 20 / 5 = row 60.
    return ClampY(h / 2 - value * (h / 10.0) / range, h);
}

QColor TOscillograph::Background(int style)
{
    switch (style) {
    case fsGreen: return QColor(0, 100, 100);
    case fsYellow: return QColor(98, 98, 0);
    default: return QColor(0, 0, 128);
    }
}

QColor TOscillograph::Trace(int style, int channel)
{
    // Channel A in the style's trace colour; channel B in a colour of its
    // own that stands out on the same background.
    if (channel == 1)
        return style == fsYellow ? QColor(255, 128, 255) : QColor(255, 255, 0);
    switch (style) {
    case fsGreen: return QColor(0, 255, 0);
    case fsYellow: return QColor(255, 255, 0);
    default: return QColor(0, 255, 255);
    }
}

QColor TOscillograph::PrintedTrace(int style, bool background, int channel)
{
    // On a printed background the screen colours still fit; without it the darker set below is
    // used, as bright yellow or cyan would hardly show on white paper.
    if (background)
        return Trace(style, channel);
    if (channel == 1)
        return style == fsYellow ? QColor(128, 0, 128) : QColor(192, 0, 0);
    switch (style) {
    case fsGreen: return QColor(0, 128, 0);
    case fsYellow: return QColor(128, 128, 0);
    default: return QColor(0, 0, 255);
    }
}

// ---------------------------------------------------------------- window

TOscillograph::TOscillograph(QWidget* dockSite)
    : TInstrumentWindow(dockSite, {.Title = Lang3("Oszillogramm", "Oscillograph", "Oscillogramme"),
                                   .PrintTitle = QStringLiteral("OSC"),
                                   .TimebaseTitle = QStringLiteral("Time/Div"),
                                   .ToolsWidth = 112,
                                   .ManualIndex = 1})
{
    PrintSettings.Scale = 1.0L;

    PB_Display = new TScopeDisplay(*this, P_Display);
    auto* displayLayout = new QHBoxLayout(P_Display);
    displayLayout->setContentsMargins(0, 0, 0, 0);
    displayLayout->addWidget(PB_Display);

    // Every control fits the element's default size (320 x 192).
    P_Color->setGeometry(8, 19, 14, 14);
    SchwelleBtn = FlatButton(TriggerGroup, QStringLiteral("Trigger Volt"), Glyph([](QPainter& p) {
                                 p.setPen(QPen(Qt::black, 1, Qt::DashLine));
                                 p.drawLine(0, 8, 16, 8);
                                 p.setPen(QPen(Qt::black, 2));
                                 p.drawPolyline(QPolygon({{3, 2}, {8, 14}, {13, 2}}));
                             }));
    SchwelleBtn->setGeometry(28, 15, 22, 22);
    connect(SchwelleBtn, &QToolButton::clicked, this, [this] { SchwelleBtnClick(); });
    TriggerBtn->setGeometry(52, 15, 22, 22);
    {
        // Adding entries to an empty combo box selects the first one, which would run the change
        // handler connected in the base constructor.
        const QSignalBlocker quiet(TriggerCombo);
        TriggerCombo->addItems({"OFF", "MAN", "A", "B", "TRG"});
    }
    TriggerCombo->setGeometry(6, 38, 96, 20);
    // The activated signal comes only from the user, and even when the same entry is picked again.
    // Choosing "OFF" by hand thus drops the unlisted index, while SetTriggerIndex leaves it alone.
    connect(TriggerCombo, &QComboBox::activated, this, [this] { m_unlistedTrigger = kNoUnlistedTrigger; });

    CB_TimeBase = BlackCombo(TimebaseGroup,
                             {"1 ms", "2 ms", "5 ms", "10 ms", "20 ms", "50 ms", "100 ms", "200 ms", "500 ms", "1 s",
                              "2 s", "5 s", "10 s"},
                             QStringLiteral("Timebase"));
    CB_TimeBase->setGeometry(6, 16, 96, 20);
    connect(CB_TimeBase, &QComboBox::currentIndexChanged, this, [this] { CB_TimeBaseChange(); });

    RangeGroup = new QGroupBox(QStringLiteral("V/Div"), Panel2);
    RangeALabel = new QLabel(QStringLiteral("A"), RangeGroup);
    RangeALabel->setGeometry(6, 16, 14, 20);
    RangeACombo = BlackCombo(RangeGroup, rangeItems(), QStringLiteral("Channel A"));
    RangeACombo->setGeometry(20, 16, 82, 20);
    connect(RangeACombo, &QComboBox::currentIndexChanged, this, [this] { RangeAComboChange(); });
    RangeBLabel = new QLabel(QStringLiteral("B"), RangeGroup);
    RangeBLabel->setGeometry(6, 38, 14, 20);
    RangeBCombo = BlackCombo(RangeGroup, rangeItems(), QStringLiteral("Channel B"));
    RangeBCombo->setGeometry(20, 38, 82, 20);
    connect(RangeBCombo, &QComboBox::currentIndexChanged, this, [this] { RangeBComboChange(); });

    SetComboIndex(TriggerCombo, 0);
    SetComboIndex(CB_TimeBase, 0);
    SetComboIndex(RangeACombo, 21);
    SetComboIndex(RangeBCombo, 21);
    SetFarbStil(fsGreen);
    SetTriggerIndex(0);
    // Comes last because it lays out the tool groups, and LayoutGroups uses RangeGroup.
    Finish();
}

TOscillograph::~TOscillograph() = default;

// ---------------------------------------------------------------- settings

void TOscillograph::LayoutGroups(int w)
{
    // The groups start below the button row, which ends at 25, and the last one ends at 129 + 61 =
    // 190, within the default height of 192.
    TriggerGroup->setGeometry(2, 26, w - 4, 61);
    TimebaseGroup->setGeometry(2, 88, w - 4, 40);
    RangeGroup->setGeometry(2, 129, w - 4, 61);
}

void TOscillograph::SetRangeA(double volts)
{
    m_range[0] = volts;
    RepaintDisplay();
}

void TOscillograph::SetRangeB(double volts)
{
    m_range[1] = volts;
    RepaintDisplay();
}

void TOscillograph::SetFarbStil(int style)
{
    // The check relies on fsBlue being the lowest and fsYellow the highest style value; anything
    // outside becomes fsBlue.
    m_farbStil = style >= fsBlue && style <= fsYellow ? style : fsBlue;
    QPalette pal = P_Display->palette();
    pal.setColor(QPalette::Window, Background(m_farbStil));
    P_Display->setPalette(pal);
    RepaintDisplay();
}

int TOscillograph::TimeBaseFactor() const
{
    return TimeBaseFactorFor(CB_TimeBase->currentIndex());
}

void TOscillograph::SetShownChannels(bool a, bool b)
{
    // Does not repaint by itself: the change shows with the next paint of the display.
    m_show[0] = a;
    m_show[1] = b;
}

TScopeSettings TOscillograph::ScopeSettings() const
{
    TScopeSettings s;
    s.Bounds = geometry();
    s.TimeBaseIndex = CB_TimeBase->currentIndex();
    // The unlisted index is stored only while the list still shows "OFF"; once code has selected
    // another entry, that entry wins.
    s.TriggerIndex = m_unlistedTrigger != kNoUnlistedTrigger && TriggerCombo->currentIndex() == 0
                         ? m_unlistedTrigger
                         : TriggerCombo->currentIndex();
    s.TriggerPositiv = TriggerPositiv();
    s.Triggervoltage = m_triggervoltage;
    s.RangeAIndex = RangeACombo->currentIndex();
    s.RangeBIndex = RangeBCombo->currentIndex();
    s.FarbStil = m_farbStil;
    s.Print = PrintSettings;
    return s;
}

void TOscillograph::ApplyScopeSettings(const TScopeSettings& s)
{
    // A docked window always fills its site, so stored bounds matter only for a floating one.
    // Those are put in order and cut to the 16-bit coordinate range.
    if (Docked())
        setGeometry(parentWidget()->contentsRect());
    else
        setGeometry(s.Bounds.normalized().intersected(QRect(-32768, -32768, 65535, 65535)));
    // Selected without CB_TimeBaseChange, so applying settings does not switch a running recording
    // off as a choice by the user does.
    SetComboIndex(CB_TimeBase, s.TimeBaseIndex);
    // A new scope's source lies one past the list and runs as "OFF": it
    // shows "OFF", and is stored as it came until another source is chosen.
    // Any other index outside the list leaves the list without a selection.
    const bool fresh = s.TriggerIndex == TScopeSettings{}.TriggerIndex;
    SetTriggerIndex(fresh ? 0 : s.TriggerIndex);
    m_unlistedTrigger = fresh ? s.TriggerIndex : kNoUnlistedTrigger;
    SetTriggerPositiv(s.TriggerPositiv);
    m_triggervoltage = double(s.Triggervoltage);
    SetComboIndex(RangeACombo, s.RangeAIndex);
    SetComboIndex(RangeBCombo, s.RangeBIndex);
    SetFarbStil(s.FarbStil);
    // The range handlers did not run above, so the ranges are taken from the lists here. Reading
    // the index back turns a stored index outside the list into -1 and so into 5 V.
    m_range[0] = RangeFromIndex(RangeACombo->currentIndex());
    m_range[1] = RangeFromIndex(RangeBCombo->currentIndex());
    PrintSettings = s.Print;
    RepaintDisplay();
}

// ---------------------------------------------------------------- handlers

void TOscillograph::CB_TimeBaseChange()
{
    // Clears the running flag and turns the lamp grey. The samples stay and are drawn by index as
    // before, not rescaled to the new time base.
    SetAufnahme(false);
    RepaintDisplay();
}

void TOscillograph::RangeAComboChange()
{
    SetRangeA(RangeFromIndex(RangeACombo->currentIndex()));
}

void TOscillograph::RangeBComboChange()
{
    SetRangeB(RangeFromIndex(RangeBCombo->currentIndex()));
}

void TOscillograph::SchwelleBtnClick()
{
    TDefault_Dlg& dlg = the_Default_Dlg();
    dlg.Caption = QStringLiteral("Trigger");
    dlg.HelpContext = 18075;
    // The dialog row works on this local copy; the member is written only after mrOk, so
    // cancelling keeps the old threshold.
    Extended threshold = m_triggervoltage;
    dlg.PropScrollbox.AddNumberRow(Lang3("Schwelle", "Threshold", "Seuil"), threshold, 0, 64);
    if (dlg.ShowModal() == mrOk)
        m_triggervoltage = double(threshold);
}

// ---------------------------------------------------------------- samples

void TOscillograph::ClearSamples()
{
    // Fills both channels in one run, relying on the two rows of the array lying one behind the
    // other. The sweep position in m_lastIndex is kept.
    std::fill(&m_samples[0][0], &m_samples[0][0] + 2 * kSamples, 0.0f);
}

void TOscillograph::RepaintDisplay()
{
    PB_Display->update();
}

void TOscillograph::PlotSample(int i, int channel, bool draw, double value)
{
    if (i < 0 || i >= kSamples || channel < 0 || channel > 1)
        return;
    m_samples[channel][i] = float(value);
    // Value and sweep position are recorded even when draw is false; a later repaint then shows
    // them. Both channels share the one m_lastIndex.
    m_lastIndex = i;
    if (!draw)
        return;
    // The segments into and out of sample i, and the grid under them.
    const double step = PB_Display->width() / 100.0;
    // The strip runs from sample i - 1 to i + 1 with one pixel more on each side for rounding. At
    // width 200 a step is 2 pixels, so sample 10 marks columns 17 to 23. Reaching i + 1 also wipes
    // the old segment where the gap now belongs.
    const int x0 = rnd((i - 1) * step) - 1;
    const int x1 = rnd((i + 1) * step) + 1;
    m_lastStrip = QRect(QPoint(x0, 0), QPoint(x1, PB_Display->height()));
    PB_Display->update(m_lastStrip);
}

void TOscillograph::drawGrid(QPainter& p, const QRect& r, int from, int to) const
{
    const double dy = r.height() / 10.0;
    const double dx = r.width() / 10.0;
    for (int k = 1; k <= 9; ++k) {
        // The centre lines are lighter than the others, to stand out on the dark background. Pen
        // width 0 stays one pixel wide under any painter scale.
        p.setPen(QPen(k == 5 ? QColor(192, 192, 192) : QColor(128, 128, 128), 0));
        const int y = r.top() + rnd(k * dy);
        p.drawLine(std::max(from, r.left()), y, std::min(to, r.right()), y);
        const int x = r.left() + rnd(k * dx);
        if (x >= from && x <= to)
            p.drawLine(x, r.top(), x, r.bottom());
    }
}

void TOscillograph::drawTraces(QPainter& p, const QRect& r, const QRect& clip, int last,
                              const std::function<QColor(int)>& colour) const
{
    const int w = r.width();
    const int h = r.height();
    for (int c = 0; c < 2; ++c) {
        if (!m_show[c])
            continue;
        p.setPen(QPen(colour(c), 0));
        auto at = [&](int j) {
            return QPoint(r.left() + rnd(j * w / 100.0), r.top() + RowOf(m_samples[c][j], m_range[c], h));
        };
        QPoint from = at(0);
        // Neighbouring samples lie a hundredth of the width apart, so sample 50 falls in the
        // middle. With last at 100 the loop reads samples 0 to 100, and kSamples must be at least
        // 101.
        for (int j = 1; j <= last; ++j) {
            const QPoint to = at(j);
            // The gap after the newest sample marks the sweep position.
            if (j != m_lastIndex + 1 && to.x() >= clip.left() - 1 && from.x() <= clip.right() + 1)
                p.drawLine(from, to);
            // Moves on even when the segment was skipped, or the next line would bridge the gap.
            from = to;
        }
    }
}

void TOscillograph::DrawDisplay(QPainter& p, const QRect& r, bool withGrid) const
{
    p.save();
    // Needed because values off the scale are placed one row above or below r.
    p.setClipRect(r);
    p.fillRect(r, Background(m_farbStil));
    if (withGrid)
        drawGrid(p, r, r.left(), r.right());
    drawTraces(p, r, r, 100, [this](int c) { return Trace(m_farbStil, c); });
    p.restore();
}

void TOscillograph::paintDisplay(QPainter& p, const QRect& clip) const
{
    // Positions come from the full display and only the extent from clip, so a repainted strip
    // joins the rest without a shift.
    const QRect r = PB_Display->rect();
    p.fillRect(clip, Background(m_farbStil));
    drawGrid(p, r, clip.left() - 1, clip.right() + 1);
    drawTraces(p, r, clip, 100, [this](int c) { return Trace(m_farbStil, c); });
}

// ---------------------------------------------------------------- print

void TOscillograph::PlotPage(QPainter& p, const TPrintSettings& settings, int dw, int dh) const
{
    const int n = int(settings.Remarks.size());
    const bool blackWhite = settings.BlackWhite;
    const bool background = settings.Background;

    p.setPen(Qt::black);
    p.setFont(BoardFont(12, 1));
    if (!settings.Headline.isEmpty())
        DrawTextAt(p, (dw - TextWidth(p, settings.Headline)) / 2, -rnd(1.5 * 12), settings.Headline);
    p.setFont(BoardFont(10));
    const QString line = QStringLiteral("T: ") + CB_TimeBase->currentText() + QStringLiteral("/div    A: ") +
                         RangeACombo->currentText() + QStringLiteral("/div    B: ") + RangeBCombo->currentText() +
                         QStringLiteral("/div    ");
    DrawTextAt(p, 0, dh + 10, line);
    // Remarks follow the settings line with one row left free: the first at dh + 30, the next at
    // dh + 40.
    for (int i = 0; i < n; ++i)
        DrawTextAt(p, 0, 10 * (i + 3) + dh, settings.Remarks[i]);

    const QRect r(0, 0, dw, dh);
    if (background)
        p.fillRect(r, blackWhite ? QColor(192, 192, 192) : Background(m_farbStil));
    const double dy = dh / 10.0;
    const double dx = dw / 10.0;
    for (int j = 1; j <= 9; ++j) {
        // In colour the centre lines are darker than the others, the reverse of the screen; in
        // black and white all lines are black.
        p.setPen(QPen(blackWhite ? QColor(Qt::black) : j == 5 ? QColor(128, 128, 128) : QColor(192, 192, 192), 0));
        p.drawLine(0, rnd(j * dy), dw, rnd(j * dy));
        const int x = rnd(j * dx);
        if (x > 1 && x <= dw - 1)
            p.drawLine(x, 0, x, dh);
    }
    // Ends at sample 99, so the printed trace stops a hundredth of the width before the right
    // edge: at 198 when dw is 200.
    drawTraces(p, r, r, 99, [&](int c) {
        return blackWhite ? QColor(Qt::black) : PrintedTrace(m_farbStil, background, c);
    });
    p.setPen(QPen(Qt::black, 0));
    p.setBrush(Qt::NoBrush);
    // Drawn last and without a brush, so the frame lies over grid and traces without filling them
    // in.
    p.drawRect(r);
}
