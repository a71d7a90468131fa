/*
 * Builds the common frame of an instrument window and runs its tool column, docking, closing and
 * printing; the derived class supplies the display and places the tool groups. The base
 * constructor makes the shared controls, then the derived one adds PB_Display and its own groups
 * and calls Finish. A choice in the trigger list ends in SetTriggerIndex, which keeps list, stored
 * index and start button in step. Preview and direct print meet in PlotTo, which maps the painter
 * before PlotPage draws.
 */
#include "recorders/InstrumentWindow.h"

#include "core/Globals.h"
#include "core/ui/PreviewDlg.h"
#include "recorders/InstrumentParts.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

#include <algorithm>

using namespace instrument;

namespace {

// One 23 pixel button with 2 pixels free on either side: 2 + 23 + 2 = 27.
constexpr int kToolsHiddenWidth = 27;

} // namespace

TInstrumentWindow::TInstrumentWindow(QWidget* dockSite, const TLook& look)
    : QWidget(dockSite), m_look(look), m_dockSite(dockSite)
{
    setWindowTitle(look.Title);
    setMinimumSize(300, 165);
    PrintSettings = InstrumentDefaultPrint();

    P_Display = new QWidget(this);
    P_Display->setAutoFillBackground(true);

    Panel2 = new QWidget(this);
    Panel2->setAutoFillBackground(true);
    Panel2->setBackgroundRole(QPalette::Button);
    // Mouse events on the column go to Panel2, not to this window, so a drag there is noticed only
    // through this filter.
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
    // The lamp fills with its own colour (SetAufnahme), not with the
    // button colour the tool column gives what lies on it.
    P_Color->setBackgroundRole(QPalette::Window);
    P_Color->setAutoFillBackground(true);
    TriggerBtn = FlatButton(TriggerGroup, QStringLiteral("Trigger pos./neg."), SlopeGlyph(true));
    connect(TriggerBtn, &QToolButton::clicked, this, [this] { TriggerBtnClick(); });
    TriggerCombo = BlackCombo(TriggerGroup, {}, QStringLiteral("Trigger"));
    connect(TriggerCombo, &QComboBox::currentIndexChanged, this, [this](int i) { SetTriggerIndex(i); });

    TimebaseGroup = new QGroupBox(look.TimebaseTitle, Panel2);
}

TInstrumentWindow::~TInstrumentWindow() = default;

// Belongs at the end of the derived constructor: SetToolsVisible calls LayoutGroups and
// LayoutContent, which need the derived class's controls to exist.
void TInstrumentWindow::Finish()
{
    SetAufnahme(false);
    SetToolsVisible(true);
    resize(470, 310);
}

// ---------------------------------------------------------------- settings

void TInstrumentWindow::SetAufnahme(bool running)
{
    m_aufnahme = running;
    QPalette pal = P_Color->palette();
    pal.setColor(QPalette::Window, running ? QColor(255, 0, 0) : QColor(192, 192, 192));
    P_Color->setPalette(pal);
}

void TInstrumentWindow::SetTriggerIndex(int index)
{
    SetComboIndex(TriggerCombo, index);
    // Read back instead of copied from the argument: an index outside the list leaves no
    // selection, so -1 is stored and matches no entry.
    m_triggerIndex = TriggerCombo->currentIndex();
    SB_Start->setVisible(m_triggerIndex == m_look.ManualIndex);
}

void TInstrumentWindow::WidenTools(int width)
{
    m_look.ToolsWidth = std::max(m_look.ToolsWidth, width);
}

void TInstrumentWindow::KeepTriggerIndex()
{
    m_triggerIndex = TriggerCombo->currentIndex();
}

void TInstrumentWindow::SetTriggerPositiv(bool positive)
{
    m_triggerPositiv = positive;
    TriggerBtn->setIcon(SlopeGlyph(positive));
}

void TInstrumentWindow::SetToolsVisible(bool visible)
{
    m_toolsVisible = visible;
    // Takes in the groups a derived class adds to Panel2, but no box nested inside one of them.
    for (QGroupBox* group : Panel2->findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly))
        group->setVisible(visible);
    // The width must be fixed before layoutTools runs, because that measures Panel2 to place the
    // buttons.
    Panel2->setFixedWidth(visible ? m_look.ToolsWidth : kToolsHiddenWidth);
    ToolBtn->setIcon(ToolsGlyph(visible));
    layoutTools();
    LayoutContent();
}

void TInstrumentWindow::layoutTools()
{
    // With the groups shown, the buttons form a row from the right edge: at width 112 their left
    // edges are 87, 62 and 37. Otherwise they stack downwards, 25 pixels apart.
    const int w = Panel2->width();
    if (m_toolsVisible) {
        ToolBtn->setGeometry(w - 25, 2, 23, 23);
        PrintBtn->setGeometry(w - 50, 2, 23, 23);
        SB_Start->setGeometry(w - 75, 2, 23, 23);
        LayoutGroups(w);
    } else {
        ToolBtn->setGeometry(2, 2, 23, 23);
        PrintBtn->setGeometry(2, 27, 23, 23);
        SB_Start->setGeometry(2, 52, 23, 23);
    }
}

// ---------------------------------------------------------------- print

void TInstrumentWindow::PlotTo(QPainter& p, QSize area, bool preview, TPrintSettings& settings) const
{
    // The save and restore pair undoes the mapping of MapPage and the pens and fonts of PlotPage,
    // so the caller's painter keeps its state.
    p.save();
    if (MapPage(p, area, preview, settings, size(), PB_Display->size()))
        PlotPage(p, settings, PB_Display->width(), PB_Display->height());
    p.restore();
}

void TInstrumentWindow::PrintBtnClick()
{
    TPreviewDlg dialog(this);
    if (OnPreviewShown)
        OnPreviewShown(dialog);
    TPrintJob job;
    job.DocumentTitle = m_look.PrintTitle;
    job.Paint = [this](QPainter& p, QSize area, bool preview, TPrintSettings& settings) {
        PlotTo(p, area, preview, settings);
    };
    RunPreview(dialog, PrintSettings, job);
}

bool TInstrumentWindow::PrintInstrument()
{
    TPrintJob job;
    job.DocumentTitle = m_look.PrintTitle;
    // The preview flag is dropped and false passed on, so the page is laid out with the offsets
    // stored for paper.
    job.Paint = [this](QPainter& p, QSize area, bool, TPrintSettings& settings) { PlotTo(p, area, false, settings); };
    return PrintPage(PrintSettings, job);
}

// ---------------------------------------------------------------- docking

void TInstrumentWindow::Float(QPoint screenPos)
{
    // The namespace has to be named: inside the class a plain Float would find this one-argument
    // member first.
    instrument::Float(*this, screenPos);
}

void TInstrumentWindow::Dock()
{
    if (m_dockSite)
        instrument::Dock(*this, *m_dockSite);
}

// A docked window that never closes just ignores the event, and a floating one with a site docks.
// With NeverCloses set but no site, Dock does nothing and the window stays open.
void TInstrumentWindow::closeEvent(QCloseEvent* event)
{
    // A floated window goes back into its element instead of closing.
    if (m_look.NeverCloses || (!Docked() && m_dockSite)) {
        event->ignore();
        if (!Docked())
            Dock();
        return;
    }
    QWidget::closeEvent(event);
}

void TInstrumentWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutTools();
    LayoutContent();
}

bool TInstrumentWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Panel2) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* e = static_cast<QMouseEvent*>(event);
            m_dragging = e->button() == Qt::LeftButton && Docked();
            // The press point in window coordinates. With Panel2 at (208, 0), a press at (10, 5)
            // gives (218, 5); leaving the site at global (900, 400) then floats the window at
            // (682, 395), still under the pointer.
            m_dragStart = e->position().toPoint() + Panel2->pos();
            break;
        }
        case QEvent::MouseMove: {
            auto* e = static_cast<QMouseEvent*>(event);
            if (m_dragging && m_dockSite) {
                const QPoint global = e->globalPosition().toPoint();
                if (LeftSite(*m_dockSite, global)) {
                    // Cleared first, so that further moves of the same drag do not float the
                    // window again.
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
            // The column can change size while the window keeps its own, as when the groups are
            // hidden.
            layoutTools();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}
