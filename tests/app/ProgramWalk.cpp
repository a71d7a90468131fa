#include "tests/app/ProgramWalk.h"

#include "app/Families.h"
#include "app/ProgramWindows.h"
#include "core/Bauteil.h"
#include "core/ClassRegistry.h"
#include "core/Globals.h"
#include "core/Iobt.h"
#include "core/Messages.h"
#include "core/PanelWindow.h"
#include "core/Schaltung.h"
#include "core/ui/MessageBoxService.h"
#include "frontpanel/design/Design.h"
#include "frontpanel/elements/base/FP_Element.h"
#include "hardware/framework/BT_Hardware.h"
#include "hardware/framework/DeviceTable.h"
#include "hardware/framework/IOInterface.h"
#include "workbench/Main.h"
#include "workbench/Program.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

#include <memory>

namespace {

// Commands the walk leaves alone: the end of the program, and what goes to
// the internet.
const QSet<QString> kNotTriggered = {
    QStringLiteral("Beenden1"),
    QStringLiteral("InternetUpdate1"),
    QStringLiteral("InternetForum1"),
};

// Commands given with a hardware component of every kind on the board.
const QSet<QString> kWithEveryHardwareKind = {
    QStringLiteral("Hardware2"),
    QStringLiteral("tb_ConfigHW"),
};

// The commands of a menu, its submenus' too, in their order.
void commandsOf(const QList<QAction*>& actions, QList<QAction*>& into)
{
    for (QAction* a : actions) {
        if (a->isSeparator() || !a->isVisible())
            continue;
        if (QMenu* sub = a->menu())
            commandsOf(sub->actions(), into);
        else
            into << a;
    }
}

QString commandName(const QAction& a)
{
    QString text = a.text();
    text.remove(QLatin1Char('&'));
    return a.objectName().isEmpty() ? text : a.objectName() + QStringLiteral(" \"") + text + QLatin1Char('"');
}

// The first class of a registry whose fresh object opens a dialog and, on
// the board, is a component.
QString aComponentWithADialog()
{
    for (const QString& name : BoardObjectClasses().AvailableNames()) {
        const std::unique_ptr<TBauteil> probe = BoardObjectClasses().Create(name);
        auto* c = dynamic_cast<TIOBauteil*>(probe.get());
        if (c && probe->HasDialog && !c->IsMacro())
            return name;
    }
    return {};
}

} // namespace

void ProgramWalk::SetUpTestSuite()
{
    RegisterProgramClasses();
}

void ProgramWalk::walk(int language, WindowTour& tour)
{
    setLanguage(language);
    std::unique_ptr<TProgramWindowSet> windows;
    std::unique_ptr<TForm1> form = start(QStringLiteral("quendrix40"), {}, [&](TForm1& f) {
        windows = std::make_unique<TProgramWindowSet>(f, ProgramWindows());
    });
    ASSERT_EQ(int(Language), language);
    // The supported-hardware list shows the table of every family's devices
    // that the program ships beside it.
    ASSERT_TRUE(WriteDeviceTable(exe.file(QStringLiteral("DEVICES.DBF")), SupportedDevices(AllFamilies())));
    QApplication::setActiveWindow(form.get());
    MessageBoxService boxes;
    MessageService::install(&boxes);
    HelpPages help;

    TPlatine& board = *form->RootBoard();
    const auto place = [&](std::unique_ptr<TBauteil> object, int x, int y) -> TBauteil& {
        object->X = x;
        object->Y = y;
        dynamic_cast<TIOBauteil&>(*object).LayoutPins();
        return board.InsertObject(std::move(object));
    };
    const auto run = [&](QAction& a, const QString& where) {
        // The hardware connections list shows a row of every kind of
        // interface; the other commands see an empty board.
        QList<TBauteil*> hardware;
        if (kWithEveryHardwareKind.contains(a.objectName())) {
            for (const QString& kind : HardwareInterfaceClasses().AvailableNames())
                hardware << &place(std::make_unique<TBTHardware>(HardwareInterfaceClasses().Create(kind)),
                                   1000 + 1000 * int(hardware.size() % 10), 1000 + 1000 * int(hardware.size() / 10));
        }
        form->UpdateTools();
        if (a.isEnabled() && !kNotTriggered.contains(a.objectName())) {
            const QString name = where + QStringLiteral(": ") + commandName(a);
            steps << name;
            tour.from(name);
            a.trigger();
            settle();
        }
        for (TBauteil* object : hardware)
            board.RemoveObject(object);
    };

    // The panel window shown; on the board two components and a hardware
    // component, whose popup offers its maker's window.
    TFrontPanelWindow* panel = windows->FrontPanel();
    ASSERT_NE(panel, nullptr);
    panel->Window()->show();
    const QString componentClass = aComponentWithADialog();
    TBauteil& placed = place(BoardObjectClasses().Create(componentClass), 1000, 1000);
    TBauteil& placed2 = place(BoardObjectClasses().Create(componentClass), 2000, 1000);
    TBauteil& placed3 = place(std::make_unique<TBTHardware>(HardwareInterfaceClasses().Create(
                                  HardwareInterfaceClasses().AvailableNames().value(0))),
                              1000, 3000);

    // The popup on a board object, on a selection of two and on a hardware
    // component; the commands that take the objects away are left out.
    static const QSet<QString> kTakesAway = {QStringLiteral("Ausschneiden2"), QStringLiteral("Lschen2"),
                                             QStringLiteral("Tauschen")};
    const struct {
        const char* where;
        QList<TBauteil*> selected;
    } selections[] = {{"board popup", {&placed}}, {"selection popup", {&placed, &placed2}}, {"hardware popup", {&placed3}}};
    for (const auto& selection : selections) {
        board.SelectAll(false);
        for (TBauteil* object : selection.selected)
            board.SelectObject(object, true);
        form->BoardPopupRequest();
        auto* menu = form->findChild<QMenu*>(QStringLiteral("BauteilMenu"));
        menu->hide();
        QList<QAction*> items;
        commandsOf(menu->actions(), items);
        for (QAction* a : items)
            if (!kTakesAway.contains(a->objectName()) && a->isEnabled())
                run(*a, QLatin1String(selection.where));
    }
    board.SelectAll(false);
    // The commands below on an empty board.
    for (TBauteil* object : {&placed, &placed2, &placed3})
        board.RemoveObject(object);

    // The popup on a panel element, then on a selection of two.
    auto* design = dynamic_cast<TPanelDesign*>(panel->ShownDesign());
    ASSERT_NE(design, nullptr);
    TFP_Element* element = &design->AddElement(QStringLiteral("TBeschriftung"));
    TFP_Element* element2 = &design->AddElement(QStringLiteral("TBeschriftung"));
    if (auto* w = dynamic_cast<QWidget*>(element2))
        w->move(200, 100);
    for (const bool two : {false, true}) {
        const int at = design->IndexOfElement(element);
        const int at2 = design->IndexOfElement(element2);
        if (at < 0 || at2 < 0)
            break;
        design->ClearSelection(-1);
        design->SelectElement(at);
        if (two)
            design->SelectElement(at2);
        std::unique_ptr<QMenu> menu = design->CreatePopupMenu();
        // Not the moves to another page and the deletion, which open
        // nothing.
        for (QAction* a : menu->actions()) {
            if (a->isSeparator() || a->menu() || !a->isEnabled() ||
                QStringList{QStringLiteral("Löschen"), QStringLiteral("Delete"), QStringLiteral("Effacer")}.contains(a->text()))
                continue;
            const QString name = (two ? QStringLiteral("panel selection popup: ") : QStringLiteral("panel popup: ")) +
                                 commandName(*a);
            steps << name;
            tour.from(name);
            a->trigger();
            settle();
        }
        design->ClearSelection(-1);
    }

    // The panel window's tool bars and menus.
    panel->Window()->show();
    QList<QAction*> panelCommands;
    for (QToolBar* bar : panel->Window()->findChildren<QToolBar*>())
        commandsOf(bar->actions(), panelCommands);
    for (QMenu* menu : panel->Window()->findChildren<QMenu*>())
        commandsOf(menu->actions(), panelCommands);
    for (QAction* a : panelCommands)
        run(*a, QStringLiteral("panel window"));

    // The main window's menus and tool bar.
    QList<QAction*> commands;
    commandsOf(form->menuBar()->actions(), commands);
    for (QToolBar* bar : form->findChildren<QToolBar*>())
        commandsOf(bar->actions(), commands);
    for (QAction* a : commands)
        run(*a, QStringLiteral("main window"));

    // The main window's side strip: start and stop, the mouse modes, the
    // panel, the hints.
    for (QToolButton* b : form->findChild<QWidget*>(QStringLiteral("Panel7"))->findChildren<QToolButton*>()) {
        form->UpdateTools();
        if (!b->isVisibleTo(form.get()) || !b->isEnabled())
            continue;
        const QString name = QStringLiteral("main window: ") + b->objectName();
        steps << name;
        tour.from(name);
        b->click();
        settle();
    }

    // Every class's own dialog.
    for (const DialogSubjectMaker& make : everyClassWithADialog()) {
        DialogSubject s = make();
        steps << s.name;
        tour.from(s.name);
        s.edit();
    }

    MessageService::install(&messages);
    board.SelectAll(false);
    windows.reset();
    closeWindow(*form);
    form.reset();
}
