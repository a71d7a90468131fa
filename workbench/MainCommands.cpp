// TForm1: commands of the workbench itself, the menu enablers, the keys,
// the mouse wheel and the hint box.

#include "workbench/Main.h"

#include "core/Globals.h"
#include "core/Helpers.h"
#include "core/Messages.h"
#include "core/Schaltung.h"
#include "core/ui/HintBox.h"
#include "core/ui/ScrollBoxEx.h"
#include "workbench/PanelWindow.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTabBar>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

namespace {

// Keys typed into a text field belong to it, not to the board.
bool isTextInput(const QWidget* w)
{
    if (!w)
        return false;
    if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w) ||
        qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w))
        return true;
    const auto* combo = qobject_cast<const QComboBox*>(w);
    return combo && combo->isEditable();
}

} // namespace

void TForm1::connectCommands()
{
    const auto on = [this](QAction* a, void (TForm1::*handler)()) {
        connect(a, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    };

    // Commands of subsystems built later: unavailable until they arrive.
    for (QAction* a : {SaveBibo1, LoadBibo1,                                   // library files
                       Stueckliste, ToolButton17,                              // parts list
                       Hardware2, tb_ConfigHW, UntersttzeHardware1,            // hardware
                       InternetForum1,                                         // forum page
                       Eigenschaften1, NeueFrontplatteerzeugen1, Lschen3, FPAnzeigen, Drucken2, Zwischenablage1,
                       tb_Frontplatte})                                        // front panel
        SetCommandAvailable(a, false);
    SB_Front->setEnabled(false);   // front panel

    on(Beenden1, &TForm1::Beenden1Click);
    on(Anwendung1, &TForm1::Bauteileinstellungenbersicht1Click);
    on(tb_Config, &TForm1::Bauteileinstellungenbersicht1Click);
    on(Hinweistexte, &TForm1::HinweistexteClick);
    on(Index, &TForm1::IndexClick);
    on(naechstes1, &TForm1::naechstes1Click);
    connect(HintBtn, &QToolButton::clicked, this, [this] { HintBtnClick(); });
    connect(CloseBibo, &QToolButton::clicked, this, [this] { CloseBiboClick(); });
    connect(cbSpeed, &QComboBox::currentIndexChanged, this, [this] { cbSpeedChange(); });
    connect(CloseTimer, &QTimer::timeout, this, [this] { CloseTimerTimer(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(FPAnzeigen, &QAction::triggered, this, [this] { showFrontPanel(); });
    connect(SB_Front, &QToolButton::clicked, this, [this] { showFrontPanel(); });
    const auto panel = [this](QAction* a, void (TFrontPanelWindow::*command)()) {
        connect(a, &QAction::triggered, this, [this, command] {
            if (m_frontPanel)
                (m_frontPanel->*command)();
        });
    };
    panel(Eigenschaften1, &TFrontPanelWindow::SetupBtnClick);
    panel(tb_Frontplatte, &TFrontPanelWindow::SetupBtnClick);
    panel(Drucken2, &TFrontPanelWindow::PrintBtnClick);
    panel(Zwischenablage1, &TFrontPanelWindow::CopyBtnClick);
    connect(Lschen3, &QAction::triggered, this, [this] {
        if (m_frontPanel && m_frontPanel->PageCount() >= 2)
            m_frontPanel->Lschen1Click();
    });
    connect(NeueFrontplatteerzeugen1, &QAction::triggered, this, [this] {
        if (!m_frontPanel)
            return;
        m_frontPanel->AddPageWithSelection();
        showFrontPanel();
    });

    // The board's commands.
    on(Lschen1, &TForm1::Lschen1Click);
    on(Lschen2, &TForm1::Lschen1Click);
    on(ToolButton9, &TForm1::Lschen1Click);
    on(Eigenschaften, &TForm1::EigenschaftenClick);
    on(Tauschen, &TForm1::TauschenClick);
    on(NachVorn, &TForm1::NachVornClick);
    on(Nachvornesetzen1, &TForm1::NachVornClick);
    on(NachHinten, &TForm1::NachHintenClick);
    on(Nachhintensetzen1, &TForm1::NachHintenClick);
    on(Kopieren1, &TForm1::Kopieren1Click);
    on(Kopieren, &TForm1::Kopieren1Click);
    on(ToolButton7, &TForm1::Kopieren1Click);
    on(Ausschneiden1, &TForm1::Ausschneiden1Click);
    on(Ausschneiden2, &TForm1::Ausschneiden1Click);
    on(ToolButton6, &TForm1::Ausschneiden1Click);
    on(Einfgen1, &TForm1::Einfgen1Click);
    on(Einfgen, &TForm1::Einfgen1Click);
    on(ToolButton8, &TForm1::Einfgen1Click);
    on(Duplizieren1, &TForm1::Duplizieren1Click);
    on(Duplizieren, &TForm1::Duplizieren1Click);
    on(ToolButton12, &TForm1::Duplizieren1Click);
    on(Allesauswhlen1, &TForm1::Allesauswhlen1Click);
    on(Aufrumen1, &TForm1::Aufrumen1Click);
    on(Bearbeiten2, &TForm1::Bearbeiten2Click);
    on(ToolButton15, &TForm1::SB_TextClick);
    on(SB_Raster, &TForm1::SB_RasterClick);
    on(Raster, &TForm1::SB_RasterClick);
    on(tb_ZoomPlus, &TForm1::ZoomPlusClick);
    on(tb_ZoomMinus, &TForm1::ZoomMinusClick);
    on(tb_ZoomAll, &TForm1::ZoomAllClick);
    on(tb_ZoomObjects, &TForm1::ZoomObjectsClick);
    on(tb_ZoomMarked, &TForm1::ZoomMarkedClick);
    on(Hilfe2, &TForm1::Hilfe2Click);
    connect(SB_Status, &QToolButton::clicked, this, [this] { SB_StatusClick(); });
    connect(m_modeGroup, &QButtonGroup::idClicked, this, [this](int tag) { SpeedBtnClick(tag); });

    // Enablers run when their menu opens.
    connect(Datei1, &QMenu::aboutToShow, this, [this] { Datei1Click(); });
    connect(Bearbeiten1, &QMenu::aboutToShow, this, [this] { Bearbeiten1Click(); });
    connect(Frontplatte1, &QMenu::aboutToShow, this, [this] { Frontplatte1Click(); });
    connect(Option, &QMenu::aboutToShow, this, [this] { OptionClick(); });
    connect(Fenster1, &QMenu::aboutToShow, this, [this] { Fenster1Click(); });

    connectToolCommands();
}

void TForm1::SetCommandAvailable(QAction* command, bool available)
{
    if (available) {
        m_unavailable.remove(command);
        command->setEnabled(true);
    } else {
        m_unavailable.insert(command);
        command->setEnabled(false);
    }
}

void TForm1::enable(QAction* command, bool on)
{
    command->setEnabled(on && !m_unavailable.contains(command));
}

// ---------------------------------------------------------------- workbench commands

void TForm1::HinweistexteClick()
{
    // The check mark follows the option; the tool-tips of this window are
    // filtered while it is off (eventFilter). The parts list follows with
    // the parts list window.
    m_options.Hint = Hinweistexte->isChecked();
}

void TForm1::HintBtnClick()
{
    ComponentHintsOn = HintBtn->isChecked();
    if (!ComponentHintsOn)
        HintBox->hide();
}

void TForm1::naechstes1Click()
{
    if (TabSet->count() > 1)
        TabSet->setCurrentIndex((TabSet->currentIndex() + 1) % TabSet->count());
}

void TForm1::CloseBiboClick()
{
    const bool show = !P_Bibo->isVisible();
    P_Bibo->setVisible(show);
    CloseBibo->setText(show ? QStringLiteral("<<<") : QStringLiteral(">>>"));
}

// ---------------------------------------------------------------- enablers

void TForm1::Datei1Click()
{
    enable(Drucken1, boardHasObjects());
    for (QAction* h : HistoryItems)
        h->setVisible(m_history.value(h->data().toInt() - 1).size() > 1);
    HistoryTrenner->setVisible(HistoryItems[0]->isVisible());
    const bool rootPage = TabSet->currentIndex() == 0;
    enable(Speichern1, rootPage);
    enable(Speichernals1, rootPage);
}

void TForm1::Bearbeiten1Click()
{
    const bool selection = boardHasSelection();
    for (QAction* a : {Ausschneiden1, Duplizieren1, Kopieren1, Lschen1, Nachvornesetzen1, Nachhintensetzen1})
        enable(a, selection);
    enable(Einfgen1, boardCanPaste());
    const bool objects = boardHasObjects();
    enable(Allesauswhlen1, objects);
    enable(Aufrumen1, objects);
}

void TForm1::Frontplatte1Click()
{
    if (!m_frontPanel)
        return;
    const bool root = m_frontPanel->ShownDesign() == m_frontPanel->RootDesign();
    enable(NeueFrontplatteerzeugen1, root);
    enable(Eigenschaften1, root);
    enable(Lschen3, m_frontPanel->PageCount() > 1);
}

void TForm1::OptionClick()
{
    Raster->setChecked(RootBoard() && RootBoard()->ShowGrid);
    Hinweistexte->setChecked(m_options.Hint);
}

void TForm1::Fenster1Click()
{
    enable(Makrofensterschliessen1, TabSet->currentIndex() != 0);
    enable(naechstes1, TabSet->count() > 1);
}

void TForm1::runEnablers()
{
    Datei1Click();
    Bearbeiten1Click();
    Frontplatte1Click();
    OptionClick();
    Fenster1Click();
}

// ---------------------------------------------------------------- keys

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    const auto* w = qobject_cast<QWidget*>(watched);
    if (!w || w->window() != this)
        return QMainWindow::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // A menu shortcut acts on the state of now, as if its menu had opened.
        runEnablers();
        break;
    case QEvent::KeyPress:
        if (FormKeyDown(static_cast<QKeyEvent*>(event)))
            return true;
        break;
    case QEvent::KeyRelease:
        FormKeyUp(static_cast<QKeyEvent*>(event));
        break;
    case QEvent::Wheel:
        if (FormMouseWheel(static_cast<QWheelEvent*>(event)))
            return true;
        break;
    case QEvent::ToolTip:
        if (!m_options.Hint)
            return true;
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

bool TForm1::FormKeyDown(QKeyEvent* event)
{
    if (!isActiveWindow() || m_ctrlLatch)
        return false;
    const int key = event->key();
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    if (isTextInput(QApplication::focusWidget()) && (ctrl || key == Qt::Key_Delete))
        return false;

    // During a run only the run keys, help and the front panel act.
    if (SimulationRunning && key != Qt::Key_Escape && key != Qt::Key_F9 && key != Qt::Key_F12 && key != Qt::Key_F1)
        return false;
    switch (key) {
    case Qt::Key_Escape:
        StopByKey();
        return true;
    case Qt::Key_Delete:
        Lschen1Click();
        m_ctrlLatch = false;
        return true;
    case Qt::Key_F1:
        if (!ctrl) {
            IndexClick();
            return true;
        }
        break;
    case Qt::Key_F9:
        StartByKey();
        return true;
    case Qt::Key_F12:
        showFrontPanel();
        return true;
    default:
        break;
    }
    if (!ctrl)
        return false;

    m_ctrlLatch = true;
    switch (key) {
    case Qt::Key_Tab: naechstes1Click(); return true;
    case Qt::Key_A: Allesauswhlen1Click(); return true;
    case Qt::Key_C: Kopieren1Click(); return true;
    case Qt::Key_D: Duplizieren1Click(); return true;
    case Qt::Key_V: Einfgen1Click(); return true;
    case Qt::Key_X: Ausschneiden1Click(); return true;
    case Qt::Key_F4:
        if (IsCommandAvailable(Makrofensterschliessen1))
            Makrofensterschliessen1->trigger();
        return true;
    default:
        m_ctrlLatch = false;
        return false;
    }
}

void TForm1::FormKeyUp(QKeyEvent* event)
{
    // A held key repeats as release and press pairs on some systems; only a
    // real release ends the press.
    if (!event->isAutoRepeat())
        m_ctrlLatch = false;
}

// ---------------------------------------------------------------- mouse wheel

bool TForm1::FormMouseWheel(QWheelEvent* event)
{
    QWidget* under = QApplication::widgetAt(event->globalPosition().toPoint());
    if (!under || under->window() != this)
        return false;
    const int delta = event->angleDelta().y();
    if (Panel4->isAncestorOf(under) || under == Panel4) {
        if (delta != 0)
            boardWheel(delta, event->globalPosition().toPoint());
        return true;
    }
    if (P_Bibo->isAncestorOf(under) || under == P_Bibo) {
        // Paging with the middle button held comes with the library strip.
        QScrollBar* bar = SB_Bibliothek->verticalScrollBar();
        const int step = (bar->maximum() - bar->minimum()) / 10;
        if (delta > 0)
            bar->setValue(bar->value() - step);
        else if (delta < 0)
            bar->setValue(bar->value() + step);
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- hints

void TForm1::WMShowHint(const QString& text)
{
    ShowHintAt(text, mapFromGlobal(QCursor::pos()));
}

void TForm1::ShowHintAt(const QString& text, QPoint cursor)
{
    if (text.isEmpty()) {
        HintBox->hide();
        update();
        return;
    }
    HintBox->ShowText(text);
    int x = cursor.x();
    const int y = cursor.y() - 5 - HintBox->height();
    const int limit = width() - 10;
    if (x + HintBox->width() > limit)
        x -= x + HintBox->width() - limit;
    HintBox->move(x, y);
    HintBox->show();
    HintBox->raise();
    update();
}

// ---------------------------------------------------------------- help

void TForm1::IndexClick()
{
    const int context = selectedComponentHelpContext();
    if (context >= 0)
        ShowHelpContext(context);
    else
        ShowHelpContents();
}
