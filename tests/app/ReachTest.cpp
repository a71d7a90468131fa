// Every properties dialog reached as the user reaches it, over the class
// registries: each board object class, hardware interface and panel element
// class is placed on a board (or a panel) of the main window. When a fresh
// object of the class opens a dialog, the popup menu's "Eigenschaften" is
// enabled and opens that dialog, a double click on the object opens it, and
// the configuration list offers the component and opens it on a double
// click; when it opens none, the popup's entry is greyed and the list
// leaves the component out.

#include "tests/workbench/WorkbenchFixture.h"

#include "app/Families.h"
#include "components/analog/forms/KorrekturtabelleDlg.h"
#include "components/digital/forms/DigitalForms.h"
#include "hardware/framework/forms/HardwareForms.h"
#include "core/Bauteil.h"
#include "core/ClassRegistry.h"
#include "core/Iobt.h"
#include "core/PropertyDlg.h"
#include "core/Schaltung.h"
#include "core/Segment.h"
#include "core/ui/DefaultDlg.h"
#include "core/ui/ObjektListe.h"
#include "core/ui/PlatineView.h"
#include "frontpanel/design/Design.h"
#include "frontpanel/elements/base/FP_Element.h"
#include "hardware/framework/BT_Hardware.h"
#include "hardware/framework/IOInterface.h"
#include "tests/workbench/WindowControl.h"
#include "workbench/MacroPages.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Every dialog opened while it lives (and every message), each noted by
// what identifies it and closed at once as by Cancel: the generic property
// window through its presenter, a class's own window when it is the modal
// one.
class DialogWatch final : public PropertyDialogPresenter {
public:
    DialogWatch()
    {
        TDefault_Dlg::SetPresenter(this);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog || qobject_cast<TDefault_DlgForm*>(dialog) || qobject_cast<TObjektliste*>(dialog))
                return;
            opened << QStringLiteral("%1 \"%2\"").arg(QLatin1String(dialog->metaObject()->className()),
                                                      dialog->windowTitle());
            dialog->reject();
        });
        m_timer.start(0);
    }
    ~DialogWatch() override { TDefault_Dlg::SetPresenter(nullptr); }

    int Present(TDefault_Dlg& dialog) override
    {
        opened << QStringLiteral("\"%1\", %2 rows").arg(dialog.Caption).arg(dialog.PropScrollbox.Rows().size());
        return mrCancel;
    }

    // What opened since the last call; a message in place of a dialog
    // (a card with nothing to set tells its fixed data) counts as well,
    // and one beside a dialog (a driver that is missing) does not.
    QStringList take()
    {
        if (messages) {
            if (opened.isEmpty())
                for (const QString& text : messages->texts())
                    opened << QStringLiteral("message \"%1\"").arg(text);
            messages->clear();
        }
        return std::exchange(opened, {});
    }

    RecordingMessages* messages = nullptr;
    QStringList opened;

private:
    QTimer m_timer;
};

// What is wrong with the popup's "Eigenschaften" for an object that opens
// `own` (nothing when it has no dialog): greyed or enabled against that, or
// opening something else when chosen.
QStringList popupEntryFaults(QAction& item, bool hasDialog, const QStringList& own, DialogWatch& watch)
{
    QStringList faults;
    if (item.isEnabled() != hasDialog)
        faults << (hasDialog ? QStringLiteral("\"Eigenschaften\" greyed") : QStringLiteral("\"Eigenschaften\" enabled"));
    if (item.isEnabled()) {
        item.trigger();
        if (const QStringList shown = watch.take(); shown != own)
            faults << QStringLiteral("\"Eigenschaften\" opened [%1], not [%2]").arg(shown.join('|'), own.join('|'));
    }
    return faults;
}

class Reach : public WorkbenchTest {
protected:
    static void SetUpTestSuite() { RegisterProgramClasses(); }
    void SetUp() override
    {
        form = start();
        QApplication::setActiveWindow(form.get());
        board = form->RootBoard();
        ASSERT_NE(board, nullptr);
        // The editors of their own that the program installs beside the
        // generic property window.
        correctionTables = std::make_unique<TKorrekturtabellePresenter>(form->DialogParent());
        hardwareForms = std::make_unique<HardwareForms>(form->DialogParent());
    }
    void TearDown() override
    {
        hardwareForms.reset();
        correctionTables.reset();
        closeWindow(*form);
        form.reset();
    }

    // A mouse event on the board's widget at a board point, as the window
    // system delivers it.
    void mouse(QEvent::Type type, Qt::MouseButtons held, QPoint at)
    {
        TPlatineView& view = form->Pages().View();
        const QPoint pixel = board->BoardToScreen(at) - board->Scroll();
        QMouseEvent e(type, QPointF(pixel), QPointF(view.mapToGlobal(pixel)), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(&view, &e);
    }
    void doubleClick(QPoint at)
    {
        mouse(QEvent::MouseButtonPress, Qt::LeftButton, at);
        mouse(QEvent::MouseButtonRelease, Qt::NoButton, at);
        mouse(QEvent::MouseButtonDblClick, Qt::LeftButton, at);
        mouse(QEvent::MouseButtonRelease, Qt::NoButton, at);
        QCoreApplication::processEvents();
    }

    DigitalForms digitalForms;
    std::unique_ptr<TForm1> form;
    std::unique_ptr<TKorrekturtabellePresenter> correctionTables;
    std::unique_ptr<HardwareForms> hardwareForms;
    TPlatine* board = nullptr;
};

// A fresh object of a board class, for the board at (1000, 1000).
struct BoardSubject {
    QString name;
    std::function<std::unique_ptr<TBauteil>()> make;
};

std::vector<BoardSubject> boardSubjects()
{
    std::vector<BoardSubject> subjects;
    for (const QString& name : BoardObjectClasses().AvailableNames())
        subjects.push_back({name, [name] { return BoardObjectClasses().Create(name); }});
    for (const QString& name : HardwareInterfaceClasses().AvailableNames())
        subjects.push_back({name, [name] {
                                return std::unique_ptr<TBauteil>(
                                    std::make_unique<TBTHardware>(HardwareInterfaceClasses().Create(name)));
                            }});
    return subjects;
}

TEST_F(Reach, EveryBoardObjectsDialogOpensFromThePopupADoubleClickAndTheConfigurationList)
{
    DialogWatch watch;
    watch.messages = &messages;
    watch.take();
    QStringList findings;  // "class: what went wrong"
    int withDialog = 0, without = 0;
    for (const BoardSubject& subject : boardSubjects()) {
        const auto fail = [&](const QString& what) { findings << subject.name + QStringLiteral(": ") + what; };
        // What the class itself opens.
        std::unique_ptr<TBauteil> probe = subject.make();
        // Wires are drawn, not placed; a hardware component comes with its
        // interface (below), never bare.
        if (!probe || dynamic_cast<TSegment*>(probe.get()) || subject.name == TBTHardware::StaticClassName())
            continue;
        probe->EditProperties();
        const QStringList own = watch.take();
        probe.reset();
        const bool hasDialog = !own.isEmpty();
        ++(hasDialog ? withDialog : without);

        std::unique_ptr<TBauteil> fresh = subject.make();
        fresh->X = 1000;
        fresh->Y = 1000;
        auto* component = dynamic_cast<TIOBauteil*>(fresh.get());
        if (component)
            component->LayoutPins();
        TBauteil& placed = board->InsertObject(std::move(fresh));
        const TRect area = component ? component->Body() : placed.GetBounds();
        const QPoint centre((area.Left + area.Right) / 2, (area.Top + area.Bottom) / 2);
        const bool macro = component && component->IsMacro();

        // The popup menu on the selected object.
        board->SelectAll(false);
        board->SelectObject(&placed, true);
        form->BoardPopupRequest();
        auto* item = windowControl<QAction>(*form, "Eigenschaften");
        windowControl<QMenu>(*form, "BauteilMenu")->hide();
        for (const QString& wrong : popupEntryFaults(*item, hasDialog, own, watch))
            fail(wrong);

        // A double click on it (a macro's opens its inner board).
        if (!macro) {
            board->SelectAll(false);
            doubleClick(centre);
            if (const QStringList shown = watch.take(); shown != own)
                fail(QStringLiteral("double click opened [%1], not [%2]").arg(shown.join('|'), own.join('|')));
        }

        // The configuration list.
        if (component && !macro) {
            windowControl<QAction>(*form, "Anwendung1")->trigger();
            TObjektliste& list = *form->ObjektListe();
            QTreeWidgetItem* node = nullptr;
            for (int i = 0; i < list.VTree->topLevelItemCount(); ++i)
                if (TObjektliste::ComponentOf(list.VTree->topLevelItem(i)) == component)
                    node = list.VTree->topLevelItem(i);
            if (bool(node) != hasDialog)
                fail(hasDialog ? QStringLiteral("not in the configuration list")
                               : QStringLiteral("in the configuration list"));
            if (node) {
                QCoreApplication::processEvents();
                list.VTree->scrollToItem(node);
                const QPoint at = list.VTree->visualItemRect(node).center();
                QTest::mouseClick(list.VTree->viewport(), Qt::LeftButton, {}, at);
                QTest::mouseDClick(list.VTree->viewport(), Qt::LeftButton, {}, at);
                if (const QStringList shown = watch.take(); shown != own)
                    fail(QStringLiteral("the list opened [%1], not [%2]").arg(shown.join('|'), own.join('|')));
            }
            list.CloseBtn->click();
        }
        board->SelectAll(false);
        board->RemoveObject(&placed);
        watch.take();
    }
    EXPECT_TRUE(findings.empty()) << findings.join(QLatin1Char('\n')).toStdString();
    EXPECT_GT(withDialog, 100);
    EXPECT_GT(without, 0);
    std::cout << "[ reach    ] board object and hardware interface classes with a dialog: " << withDialog
              << ", without: " << without << " (hardware interfaces: "
              << HardwareInterfaceClasses().AvailableNames().size() << ")\n";
}

TEST_F(Reach, EveryPanelElementsDialogOpensFromThePopupAndADoubleClick)
{
    TPanelDesign design;
    design.resize(600, 400);
    design.show();
    DialogWatch watch;
    watch.messages = &messages;
    watch.take();
    QStringList findings;
    int withDialog = 0, without = 0;
    for (const QString& name : PanelElementClasses().AvailableNames()) {
        if (name == QLatin1String("TDesign"))
            continue;
        const auto fail = [&](const QString& what) { findings << name + QStringLiteral(": ") + what; };
        std::unique_ptr<TFP_Element> probe = PanelElementClasses().Create(name);
        if (auto* e = dynamic_cast<TPanelElement*>(probe.get())) {
            e->userEdit = true;
            e->EditProperties();
        }
        const QStringList own = watch.take();
        probe.reset();
        const bool hasDialog = !own.isEmpty();
        ++(hasDialog ? withDialog : without);

        TFP_Element& placed = design.AddElement(name);
        if (auto* w = dynamic_cast<QWidget*>(&placed))
            w->move(100, 100);
        if (auto* e = dynamic_cast<TPanelElement*>(&placed))
            e->userEdit = true;
        design.ClearSelection(-1);
        design.SelectElement(design.IndexOfElement(&placed));
        std::unique_ptr<QMenu> menu = design.CreatePopupMenu();
        QAction* item = menu->actions().at(0);
        for (const QString& wrong : popupEntryFaults(*item, hasDialog, own, watch))
            fail(wrong);
        design.ClearSelection(-1);
        design.SelectElement(design.IndexOfElement(&placed));
        TSizer& frame = design.Frame(0);
        QTest::mouseDClick(&frame, Qt::LeftButton, {}, frame.rect().center());
        QTest::mouseRelease(&frame, Qt::LeftButton, {}, frame.rect().center());
        if (const QStringList shown = watch.take(); shown != own)
            fail(QStringLiteral("double click opened [%1], not [%2]").arg(shown.join('|'), own.join('|')));
        design.ClearSelection(-1);
        design.DeleteElement(&placed);
        watch.take();
    }
    EXPECT_TRUE(findings.empty()) << findings.join(QLatin1Char('\n')).toStdString();
    EXPECT_GT(withDialog, 20);
    std::cout << "[ reach    ] panel classes with a dialog: " << withDialog << ", without: " << without << "\n";
}

} // namespace
