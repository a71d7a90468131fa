#include "recorders/Oscillograph.h"

#include "recorders/InstrumentParts.h"

#include "core/BoardPaint.h"
#include "core/Globals.h"
#include "core/Helpers.h"
#include "core/PropertyDialog.h"
#include "core/Translation.h"
#include "core/ui/PreviewDlg.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPaintEvent>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kToolsWidth = 112;
constexpr int kToolsHiddenWidth = 27;

int rnd(double v)
{
    return int(std::nearbyint(v));
}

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
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFont(QFont(QStringLiteral("Arial")));
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter p(this);
        m_owner.paintDisplay(p, event->rect());
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        if (m_owner.OnDisplayDoubleClick)
            m_owner.OnDisplayDoubleClick();
        QWidget::mouseDoubleClickEvent(event);
    }

private:
    TOscillograph& m_owner;
};

// ---------------------------------------------------------------- static

double TOscillograph::RangeFromIndex(int index)
{
    if (index < 0)
        return 5;
    static const double m[] = {1, 2, 5};
    return m[index % 3] * std::pow(10.0, index / 3 - 6);
}

int TOscillograph::TimeBaseFactorFor(int index)
{
    static const int factors[kTimeBases] = {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000, 10000};
    return index >= 0 && index < kTimeBases ? factors[index] : 1;
}

int TOscillograph::ClampY(double y, int h)
{
    if (!(y >= 0))
        return -1;
    if (y > h)
        return h + 1;
    return rnd(y);
}

int TOscillograph::RowOf(double value, double range, int h)
{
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

QColor TOscillograph::Trace(int style)
{
    switch (style) {
    case fsGreen: return QColor(0, 255, 0);
    case fsYellow: return QColor(255, 255, 0);
    default: return QColor(0, 255, 255);
    }
}

QColor TOscillograph::PrintedTrace(int style, bool background)
{
    if (background)
        return Trace(style);
    switch (style) {
    case fsGreen: return QColor(0, 128, 0);
    case fsYellow: return QColor(128, 128, 0);
    default: return QColor(0, 0, 255);
    }
}

// ---------------------------------------------------------------- window

TOscillograph::TOscillograph(QWidget* dockSite) : QWidget(dockSite), m_dockSite(dockSite)
{
    setWindowTitle(Lang3("Oszillogramm", "Oscillograph", "Oscillogramme"));
    setMinimumSize(300, 165);
    PrintSettings = TScopeSettings::DefaultPrint();
    PrintSettings.Scale = 1.0L;

    P_Display = new QWidget(this);
    P_Display->setAutoFillBackground(true);
    PB_Display = new TScopeDisplay(*this, P_Display);
    auto* displayLayout = new QHBoxLayout(P_Display);
    displayLayout->setContentsMargins(0, 0, 0, 0);
    displayLayout->addWidget(PB_Display);

    Panel2 = new QWidget(this);
    Panel2->setAutoFillBackground(true);
    Panel2->setBackgroundRole(QPalette::Button);
    Panel2->installEventFilter(this);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(P_Display, 1);
    layout->addWidget(Panel2);

    ToolBtn = FlatButton(Panel2, QString(), ToolsGlyph(true));
    connect(ToolBtn, &QToolButton::clicked, this, [this] { ToolBtnClick(); });
    PrintBtn = FlatButton(Panel2, Lang3("Drucken", "Print", "Imprimer"), PrintGlyph());
    connect(PrintBtn, &QToolButton::clicked, this, [this] { PrintBtnClick(); });
    SB_Start = FlatButton(Panel2, QStringLiteral("Trigger"), StartGlyph());
    connect(SB_Start, &QToolButton::clicked, this, [this] { SB_StartClick(); });

    TriggerGroup = new QGroupBox(QStringLiteral("Trigger"), Panel2);
    P_Color = new QFrame(TriggerGroup);
    P_Color->setFrameShape(QFrame::Panel);
    P_Color->setFrameShadow(QFrame::Sunken);
    P_Color->setAutoFillBackground(true);
    P_Color->setGeometry(8, 22, 14, 14);
    SchwelleBtn = FlatButton(TriggerGroup, QStringLiteral("Trigger Volt"), Glyph([](QPainter& p) {
                                 p.setPen(QPen(Qt::black, 1, Qt::DashLine));
                                 p.drawLine(0, 8, 16, 8);
                                 p.setPen(QPen(Qt::black, 2));
                                 p.drawPolyline(QPolygon({{3, 2}, {8, 14}, {13, 2}}));
                             }));
    SchwelleBtn->setGeometry(28, 17, 24, 24);
    connect(SchwelleBtn, &QToolButton::clicked, this, [this] { SchwelleBtnClick(); });
    TriggerBtn = FlatButton(TriggerGroup, QStringLiteral("Trigger pos./neg."), SlopeGlyph(true));
    TriggerBtn->setGeometry(56, 17, 24, 24);
    connect(TriggerBtn, &QToolButton::clicked, this, [this] { TriggerBtnClick(); });
    TriggerCombo = BlackCombo(TriggerGroup, {"OFF", "MAN", "A", "B", "TRG"}, QStringLiteral("Trigger"));
    TriggerCombo->setGeometry(6, 44, 96, 22);
    connect(TriggerCombo, &QComboBox::currentIndexChanged, this, [this] { TriggerComboChange(); });

    TimebaseGroup = new QGroupBox(QStringLiteral("Time/Div"), Panel2);
    CB_TimeBase = BlackCombo(TimebaseGroup,
                             {"1 ms", "2 ms", "5 ms", "10 ms", "20 ms", "50 ms", "100 ms", "200 ms", "500 ms", "1 s",
                              "2 s", "5 s", "10 s"},
                             QStringLiteral("Timebase"));
    CB_TimeBase->setGeometry(6, 20, 96, 22);
    connect(CB_TimeBase, &QComboBox::currentIndexChanged, this, [this] { CB_TimeBaseChange(); });

    RangeGroup = new QGroupBox(QStringLiteral("V/Div"), Panel2);
    RangeACombo = BlackCombo(RangeGroup, rangeItems(), QStringLiteral("Channel A"));
    RangeACombo->setGeometry(6, 20, 96, 22);
    connect(RangeACombo, &QComboBox::currentIndexChanged, this, [this] { RangeAComboChange(); });
    RangeBCombo = BlackCombo(RangeGroup, rangeItems(), QStringLiteral("Channel B"));
    RangeBCombo->setGeometry(6, 46, 96, 22);
    connect(RangeBCombo, &QComboBox::currentIndexChanged, this, [this] { RangeBComboChange(); });

    SetComboIndex(TriggerCombo, 0);
    SetComboIndex(CB_TimeBase, 0);
    SetComboIndex(RangeACombo, 21);
    SetComboIndex(RangeBCombo, 21);
    SetAufnahme(false);
    SetFarbStil(fsGreen);
    SetTriggerIndex(0);
    SetToolsVisible(true);
    resize(470, 310);
}

TOscillograph::~TOscillograph() = default;

// ---------------------------------------------------------------- settings

void TOscillograph::SetAufnahme(bool running)
{
    m_aufnahme = running;
    QPalette pal = P_Color->palette();
    pal.setColor(QPalette::Window, running ? QColor(255, 0, 0) : QColor(192, 192, 192));
    P_Color->setPalette(pal);
}

void TOscillograph::SetTriggerIndex(int index)
{
    SetComboIndex(TriggerCombo, index);
    m_triggerIndex = TriggerCombo->currentIndex();
    SB_Start->setVisible(m_triggerIndex == 1);
}

void TOscillograph::SetTriggerPositiv(bool positive)
{
    m_triggerPositiv = positive;
    TriggerBtn->setIcon(SlopeGlyph(positive));
}

void TOscillograph::SetToolsVisible(bool visible)
{
    m_toolsVisible = visible;
    TimebaseGroup->setVisible(visible);
    TriggerGroup->setVisible(visible);
    RangeGroup->setVisible(visible);
    Panel2->setFixedWidth(visible ? kToolsWidth : kToolsHiddenWidth);
    ToolBtn->setIcon(ToolsGlyph(visible));
    layoutTools();
}

void TOscillograph::layoutTools()
{
    const int w = Panel2->width();
    if (m_toolsVisible) {
        ToolBtn->setGeometry(w - 25, 2, 23, 23);
        PrintBtn->setGeometry(w - 50, 2, 23, 23);
        SB_Start->setGeometry(w - 75, 2, 23, 23);
        TriggerGroup->setGeometry(2, 27, w - 4, 72);
        TimebaseGroup->setGeometry(2, 101, w - 4, 48);
        RangeGroup->setGeometry(2, 151, w - 4, 74);
    } else {
        ToolBtn->setGeometry(2, 2, 23, 23);
        PrintBtn->setGeometry(2, 27, 23, 23);
        SB_Start->setGeometry(2, 52, 23, 23);
    }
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
    m_show[0] = a;
    m_show[1] = b;
}

TScopeSettings TOscillograph::ScopeSettings() const
{
    TScopeSettings s;
    s.Bounds = geometry();
    s.TimeBaseIndex = CB_TimeBase->currentIndex();
    s.TriggerIndex = TriggerCombo->currentIndex();
    s.TriggerPositiv = m_triggerPositiv;
    s.Triggervoltage = m_triggervoltage;
    s.RangeAIndex = RangeACombo->currentIndex();
    s.RangeBIndex = RangeBCombo->currentIndex();
    s.FarbStil = m_farbStil;
    s.Print = PrintSettings;
    return s;
}

void TOscillograph::ApplyScopeSettings(const TScopeSettings& s)
{
    if (Docked())
        setGeometry(parentWidget()->contentsRect());
    else
        setGeometry(s.Bounds.normalized().intersected(QRect(-32768, -32768, 65535, 65535)));
    SetComboIndex(CB_TimeBase, s.TimeBaseIndex);
    SetTriggerIndex(s.TriggerIndex);
    SetTriggerPositiv(s.TriggerPositiv);
    m_triggervoltage = double(s.Triggervoltage);
    SetComboIndex(RangeACombo, s.RangeAIndex);
    SetComboIndex(RangeBCombo, s.RangeBIndex);
    SetFarbStil(s.FarbStil);
    m_range[0] = RangeFromIndex(RangeACombo->currentIndex());
    m_range[1] = RangeFromIndex(RangeBCombo->currentIndex());
    PrintSettings = s.Print;
    RepaintDisplay();
}

// ---------------------------------------------------------------- handlers

void TOscillograph::CB_TimeBaseChange()
{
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

void TOscillograph::TriggerComboChange()
{
    SetTriggerIndex(TriggerCombo->currentIndex());
}

void TOscillograph::SchwelleBtnClick()
{
    TDefault_Dlg& dlg = the_Default_Dlg();
    dlg.Caption = QStringLiteral("Trigger");
    dlg.HelpContext = 18075;
    QString text = NumberToText(m_triggervoltage);
    dlg.PropScrollbox.AddEditRow(Lang3("Schwelle", "Threshold", "Seuil"), text, 0, 64);
    dlg.ShowModal();
    // The text is taken after either button.
    m_triggervoltage = double(TextToNumber(text));
}

// ---------------------------------------------------------------- samples

void TOscillograph::ClearSamples()
{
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
    m_lastIndex = i;
    if (!draw)
        return;
    // The segments into and out of sample i, and the grid under them.
    const double step = PB_Display->width() / 100.0;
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
        p.setPen(QPen(k == 5 ? QColor(192, 192, 192) : QColor(128, 128, 128), 0));
        const int y = r.top() + rnd(k * dy);
        p.drawLine(std::max(from, r.left()), y, std::min(to, r.right()), y);
        const int x = r.left() + rnd(k * dx);
        if (x >= from && x <= to)
            p.drawLine(x, r.top(), x, r.bottom());
    }
}

void TOscillograph::drawTraces(QPainter& p, const QRect& r, const QRect& clip, int last, const QPen& pen) const
{
    const int w = r.width();
    const int h = r.height();
    p.setPen(pen);
    for (int c = 0; c < 2; ++c) {
        if (!m_show[c])
            continue;
        auto at = [&](int j) {
            return QPoint(r.left() + rnd(j * w / 100.0), r.top() + RowOf(m_samples[c][j], m_range[c], h));
        };
        QPoint from = at(0);
        for (int j = 1; j <= last; ++j) {
            const QPoint to = at(j);
            // The gap after the newest sample marks the sweep position.
            if (j != m_lastIndex + 1 && to.x() >= clip.left() - 1 && from.x() <= clip.right() + 1)
                p.drawLine(from, to);
            from = to;
        }
    }
}

void TOscillograph::DrawDisplay(QPainter& p, const QRect& r, bool withGrid) const
{
    p.save();
    p.setClipRect(r);
    p.fillRect(r, Background(m_farbStil));
    if (withGrid)
        drawGrid(p, r, r.left(), r.right());
    drawTraces(p, r, r, 100, QPen(Trace(m_farbStil), 0));
    p.restore();
}

void TOscillograph::paintDisplay(QPainter& p, const QRect& clip) const
{
    const QRect r = PB_Display->rect();
    p.fillRect(clip, Background(m_farbStil));
    drawGrid(p, r, clip.left() - 1, clip.right() + 1);
    drawTraces(p, r, clip, 100, QPen(Trace(m_farbStil), 0));
}

// ---------------------------------------------------------------- print

void TOscillograph::PlotTo(QPainter& p, QSize area, bool preview, TPrintSettings& settings) const
{
    const int dw = PB_Display->width();
    const int dh = PB_Display->height();
    const int n = int(settings.Remarks.size());
    const bool blackWhite = settings.BlackWhite;
    const bool background = settings.Background;
    p.save();
    if (!MapPage(p, area, preview, settings, size(), PB_Display->size())) {
        p.restore();
        return;
    }

    p.setPen(Qt::black);
    p.setFont(BoardFont(12, 1));
    if (!settings.Headline.isEmpty())
        DrawTextAt(p, (dw - TextWidth(p, settings.Headline)) / 2, -rnd(1.5 * 12), settings.Headline);
    p.setFont(BoardFont(10));
    const QString line = QStringLiteral("T: ") + CB_TimeBase->currentText() + QStringLiteral("/div    A: ") +
                         RangeACombo->currentText() + QStringLiteral("/div    B: ") + RangeBCombo->currentText() +
                         QStringLiteral("/div    ");
    DrawTextAt(p, 0, dh + 10, line);
    for (int i = 0; i < n; ++i)
        DrawTextAt(p, 0, 10 * (i + 3) + dh, settings.Remarks[i]);

    const QRect r(0, 0, dw, dh);
    if (background)
        p.fillRect(r, blackWhite ? QColor(192, 192, 192) : Background(m_farbStil));
    const double dy = dh / 10.0;
    const double dx = dw / 10.0;
    for (int j = 1; j <= 9; ++j) {
        p.setPen(QPen(blackWhite ? QColor(Qt::black) : j == 5 ? QColor(128, 128, 128) : QColor(192, 192, 192), 0));
        p.drawLine(0, rnd(j * dy), dw, rnd(j * dy));
        const int x = rnd(j * dx);
        if (x > 1 && x <= dw - 1)
            p.drawLine(x, 0, x, dh);
    }
    drawTraces(p, r, r, 99, QPen(blackWhite ? QColor(Qt::black) : PrintedTrace(m_farbStil, background), 0));
    p.setPen(QPen(Qt::black, 0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
    p.restore();
}

void TOscillograph::PrintBtnClick()
{
    TPreviewDlg dialog(this);
    if (OnPreviewShown)
        OnPreviewShown(dialog);
    TPrintJob job;
    job.DocumentTitle = QStringLiteral("OSC");
    job.Paint = [this](QPainter& p, QSize area, bool preview, TPrintSettings& settings) {
        PlotTo(p, area, preview, settings);
    };
    RunPreview(dialog, PrintSettings, job);
}

bool TOscillograph::PrintScope()
{
    TPrintJob job;
    job.DocumentTitle = QStringLiteral("OSC");
    job.Paint = [this](QPainter& p, QSize area, bool, TPrintSettings& settings) { PlotTo(p, area, false, settings); };
    return PrintPage(PrintSettings, job);
}

// ---------------------------------------------------------------- docking

void TOscillograph::Float(QPoint screenPos)
{
    instrument::Float(*this, screenPos);
}

void TOscillograph::Dock()
{
    if (m_dockSite)
        instrument::Dock(*this, *m_dockSite);
}

void TOscillograph::closeEvent(QCloseEvent* event)
{
    // A floated window goes back into its element instead of closing.
    if (!Docked() && m_dockSite) {
        event->ignore();
        Dock();
        return;
    }
    QWidget::closeEvent(event);
}

void TOscillograph::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutTools();
}

bool TOscillograph::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Panel2) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* e = static_cast<QMouseEvent*>(event);
            m_dragging = e->button() == Qt::LeftButton && Docked();
            m_dragStart = e->position().toPoint() + Panel2->pos();
            break;
        }
        case QEvent::MouseMove: {
            auto* e = static_cast<QMouseEvent*>(event);
            if (m_dragging && m_dockSite) {
                const QPoint global = e->globalPosition().toPoint();
                if (LeftSite(*m_dockSite, global)) {
                    m_dragging = false;
                    Float(global - m_dragStart);
                }
            }
            break;
        }
        case QEvent::MouseButtonRelease:
            m_dragging = false;
            break;
        case QEvent::Resize:
            layoutTools();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}
