// The designer as a user works it: every element class resized with its
// handles as the class allows, drags through the window system (its mouse
// grab included) in every direction, a drag that starts on an unselected
// element, copying the first selected element's settings to the others
// (a push button among them), the right click that selects what the menu
// acts on, and the "Auto" tool bars that come back under the mouse.

#include "core/Globals.h"
#include "core/Messages.h"
#include "core/Translation.h"
#include "core/ui/DefaultDlg.h"
#include "core/ui/PropEditors.h"
#include "frontpanel/design/Design.h"
#include "frontpanel/dialogs/FP_SchalterDlg.h"
#include "frontpanel/elements/switches/FP_Schalter.h"
#include "frontpanel/FrontPanel.h"
#include "frontpanel/window/Frontplatte.h"
#include "tests/frontpanel/ElementBytes.h"
#include "tests/frontpanel/ElementTestSupport.h"
#include "tests/support/PanelTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QFileDialog>
#include <QLayout>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

class DesignerUse : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        registerFrontPanel();
        PanelElementClasses().Register<TTestElement>();
    }
    void SetUp() override
    {
        Language = 0;
        GridSize = 16;
        design.resize(500, 400);
    }
    void TearDown() override { GridSize = 16; }

    TPanelElement& place(const QString& className, QPoint at)
    {
        auto& e = dynamic_cast<TPanelElement&>(design.AddElement(className));
        e.move(at);
        return e;
    }

    PanelGlobalsGuard globals;
    RecordingMessages messages;
    TPanelDesign design;
    PanelDriver driver{design};
};

// Which handles a class offers, by its rule; every other class is free.
struct SizeRule {
    const char* className;
    bool horizontal, vertical;
    bool widthFollowsHeight;
};
constexpr SizeRule kRules[] = {
    {"TAuswahlliste", true, false, false},  // the height follows the combo box
    {"TSchalter", false, false, false},     // a stock switch keeps its picture's size
    {"TCounter", true, true, true},         // the digits' width follows their height
};

TEST_F(DesignerUse, EveryElementResizesAsItsClassAllows)
{
    GridSize = 1;
    // Shown, as a user sees it: a class's own size rule runs as it resizes.
    design.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&design));
    for (const QString& name : PanelElementClasses().AvailableNames()) {
        if (name == QLatin1String("TDesign") || name == TTestElement::StaticClassName())
            continue;
        SCOPED_TRACE(name.toStdString());
        TPanelElement& e = place(name, {100, 100});
        const QSize before = e.size();
        SizeRule rule{"", true, true, false};
        for (const SizeRule& r : kRules)
            if (name == QLatin1String(r.className))
                rule = r;
        design.SelectElement(design.IndexOfElement(&e));
        EXPECT_EQ(design.Frame(0).HandleUsable(8), rule.horizontal && rule.vertical);
        EXPECT_EQ(design.Frame(0).HandleUsable(6), rule.horizontal);
        EXPECT_EQ(design.Frame(0).HandleUsable(5), rule.vertical);

        // The right handle 40 pixels out, then the bottom one 40 down.
        const auto dragHandle = [&](int handle, QPoint by) {
            const QPoint at = design.Frame(0).pos() + design.Frame(0).HandleRect(handle).center();
            driver.Drag(at, {at + by / 2, at + by});
        };
        if (rule.horizontal)
            dragHandle(6, {40, 0});
        const QSize wider = e.size();
        if (rule.vertical)
            dragHandle(5, {0, 40});
        const QSize after = e.size();

        if (rule.horizontal && !rule.widthFollowsHeight)
            EXPECT_GT(wider.width(), before.width());
        else
            EXPECT_EQ(wider, before);
        if (rule.vertical) {
            EXPECT_GT(after.height(), wider.height());
        }
        if (rule.widthFollowsHeight) {
            EXPECT_GT(after.width(), wider.width());
        }
        // A fixed shape stays: the width follows the height by the ratio.
        if (e.AspectRatio() > 0) {
            EXPECT_NEAR(after.width(), e.AspectWidth(after.height()), 1);
        }
        // The frame still fits the element, which stays where it was.
        EXPECT_EQ(design.Frame(0).geometry(), e.geometry().adjusted(-6, -6, 6, 6));
        EXPECT_EQ(e.pos(), QPoint(100, 100));
        design.DeleteElement(&e);
    }
}

TEST_F(DesignerUse, AClippedLabelIsWidenedWithItsHandle)
{
    TPanelElement& label = place(QStringLiteral("TBeschriftung"), {40, 40});
    design.SelectElement(0);
    const QPoint right = design.Frame(0).pos() + design.Frame(0).HandleRect(6).center();
    driver.Drag(right, {right + QPoint(100, 0)});
    EXPECT_EQ(label.width(), 60 + 96);  // grid steps of 16
    EXPECT_EQ(label.height(), 20);
}

// A press and release on a handle without a move resizes nothing and
// leaves the project unchanged; a drag on it marks the project changed.
TEST_F(DesignerUse, AHandleClickedWithoutAMoveLeavesTheProjectUnchanged)
{
    TPanelElement& label = place(QStringLiteral("TBeschriftung"), {40, 40});
    label.resize(75, 23);
    design.SelectElement(0);
    design.Frame(0).FitToElement();
    const QRect before = label.geometry();
    for (int handle = 1; handle <= 8; ++handle) {
        SCOPED_TRACE(handle);
        ProjectModified = false;
        const QPoint at = design.Frame(0).pos() + design.Frame(0).HandleRect(handle).center();
        driver.Drag(at, {});
        EXPECT_EQ(label.geometry(), before);
        EXPECT_FALSE(ProjectModified);
    }
    const QPoint right = design.Frame(0).pos() + design.Frame(0).HandleRect(6).center();
    driver.Drag(right, {right + QPoint(100, 0)});
    EXPECT_GT(label.width(), before.width());
    EXPECT_TRUE(ProjectModified);
}

// A design in a window of its own, driven through the window system, so
// that a press grabs the mouse for the widget pressed as it does for a user.
class WindowDrag : public DesignerUse {
protected:
    void SetUp() override
    {
        DesignerUse::SetUp();
        design.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&design));
    }
    void drag(QPoint from, QPoint by, int steps = 8)
    {
        QWindow* w = design.windowHandle();
        QTest::mousePress(w, Qt::LeftButton, {}, from);
        for (int i = 1; i <= steps; ++i)
            QTest::mouseMove(w, from + by * i / steps);
        QTest::mouseRelease(w, Qt::LeftButton, {}, from + by);
    }
};

TEST_F(WindowDrag, ElementsFollowTheMouseInEveryDirection)
{
    // The round LED is small and transparent: each move grabs its background.
    const struct {
        QPoint by;
        int steps;
    } cases[] = {
        {{-40, 0}, 8}, {{0, -40}, 8}, {{40, 0}, 8}, {{0, 40}, 8}, {{-70, -70}, 2}, {{70, 70}, 1},
    };
    for (const char* name : {"TPLED", "TBeschriftung", "TRahmen", "TSkale", "TMeter"}) {
        SCOPED_TRACE(name);
        TPanelElement& e = place(QLatin1String(name), {208, 208});
        design.SelectElement(0);
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.by.x() << "," << c.by.y() << " in " << c.steps);
            const QPoint at = e.pos();
            drag(at + QPoint(e.width() / 2, e.height() / 2), c.by, c.steps);
            // Whole grid steps toward the mouse, truncated toward zero.
            EXPECT_EQ(e.pos() - at, QPoint(c.by.x() / 16 * 16, c.by.y() / 16 * 16));
            ASSERT_EQ(design.SelectionCount(), 1);
            EXPECT_EQ(&design.SelectedElement(0), &e);
            EXPECT_FALSE(design.Frame(0).Moving);
            EXPECT_TRUE(design.Frame(0).isVisible());
        }
        design.DeleteElement(&e);
    }
}

TEST_F(WindowDrag, ADragThatStartsOnAnUnselectedElementMovesIt)
{
    TPanelElement& a = place(QStringLiteral("TPLED"), {96, 96});
    TPanelElement& b = place(QStringLiteral("TMeter"), {240, 96});
    design.SelectElement(design.IndexOfElement(&a));
    drag(b.geometry().center(), {-48, 64});
    EXPECT_EQ(b.pos(), QPoint(240 - 48, 96 + 64));
    EXPECT_EQ(a.pos(), QPoint(96, 96));
    ASSERT_EQ(design.SelectionCount(), 1);
    EXPECT_EQ(&design.SelectedElement(0), &b);
    EXPECT_FALSE(design.Frame(0).Moving);
}

TEST_F(DesignerUse, PropertiesOfSeveralAreCopiedToEachOnYes)
{
    for (const int answer : {Msg::Yes, Msg::No}) {
        SCOPED_TRACE(answer);
        auto& first = dynamic_cast<TTestElement&>(place(TTestElement::StaticClassName(), {20, 20}));
        auto& second = dynamic_cast<TTestElement&>(place(TTestElement::StaticClassName(), {200, 20}));
        auto& third = dynamic_cast<TTestElement&>(place(TTestElement::StaticClassName(), {20, 200}));
        first.resize(90, 30);
        first.SetHint(QStringLiteral("Tank"));
        first.BorderWidth = 3;
        for (TTestElement* e : {&first, &second, &third})
            design.SelectElement(design.IndexOfElement(e));
        messages.queueAnswer(answer);
        design.CreatePopupMenu()->actions().at(0)->trigger();

        EXPECT_EQ(first.Edits, 1);
        EXPECT_EQ(second.Edits + third.Edits, 0);
        ASSERT_EQ(messages.entries().size(), 1u);
        EXPECT_EQ(messages.entries()[0].text,
                  Translate(QStringLiteral("Sämtliche Eigenschaften für gewählte Objekte übernehmen?")));
        EXPECT_EQ(messages.entries()[0].caption, Translate(QStringLiteral("Eigenschaften")));
        const bool copied = answer == Msg::Yes;
        for (TTestElement* e : {&second, &third}) {
            EXPECT_EQ(e->HintText() == QLatin1String("Tank"), copied);
            EXPECT_EQ(e->BorderWidth == 3, copied);
            EXPECT_EQ(e->size() == QSize(90, 30), copied);
        }
        // The position is no setting: each keeps its own.
        EXPECT_EQ(second.pos(), QPoint(200, 20));
        EXPECT_EQ(third.pos(), QPoint(20, 200));
        EXPECT_EQ(design.SelectionCount(), 0);
        messages.clear();
        for (TTestElement* e : {&first, &second, &third})
            design.DeleteElement(e);
    }
}

TEST_F(DesignerUse, OneSelectedAsksNothing)
{
    auto& only = dynamic_cast<TTestElement&>(place(TTestElement::StaticClassName(), {20, 20}));
    design.SelectElement(0);
    design.EditSelectionProperties();
    EXPECT_EQ(only.Edits, 1);
    EXPECT_TRUE(messages.entries().empty());
}

// The menu acts on what the right click hit: an unselected element is
// selected first, a selected one keeps the selection, empty surface means
// the panel itself.
TEST_F(DesignerUse, ARightClickSelectsWhatLiesUnderTheMouseForTheMenu)
{
    auto& a = dynamic_cast<TTestElement&>(place(TTestElement::StaticClassName(), {32, 32}));
    auto& b = dynamic_cast<TTestElement&>(place(TTestElement::StaticClassName(), {240, 32}));
    for (TTestElement* e : {&a, &b})
        e->resize(96, 48);
    int panelProperties = 0;
    design.OnProperties = [&] { ++panelProperties; };
    const QPoint onA = a.geometry().center(), onB = b.geometry().center(), empty(300, 300);
    const struct {
        const char* name;
        std::vector<QPoint> clicked;  // before the right click, later ones with shift
        QPoint rightClick;
        int aEdits, bEdits, panelEdits;
        bool asked;  // whether to copy the settings to the others
    } cases[] = {
        {"another element selected", {onA}, onB, 0, 1, 0, false},
        {"nothing selected", {}, onB, 0, 1, 0, false},
        {"on one of two selected", {onA, onB}, onB, 1, 0, 0, true},
        {"on empty surface", {onA}, empty, 0, 0, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        a.Edits = b.Edits = panelProperties = 0;
        messages.clear();
        for (size_t k = 0; k < c.clicked.size(); ++k) {
            const Qt::KeyboardModifiers mods = k > 0 ? Qt::ShiftModifier : Qt::NoModifier;
            driver.Press(c.clicked[k], mods);
            driver.Release(c.clicked[k], mods);
        }
        ASSERT_EQ(design.SelectionCount(), int(c.clicked.size()));
        if (c.asked)
            messages.queueAnswer(Msg::No);
        driver.RightClick(c.rightClick, QStringLiteral("Eigenschaften..."));
        EXPECT_EQ(a.Edits, c.aEdits);
        EXPECT_EQ(b.Edits, c.bEdits);
        EXPECT_EQ(panelProperties, c.panelEdits);
        EXPECT_EQ(messages.entries().size(), c.asked ? 1u : 0u);
        design.ClearSelection();
    }
}

// A push button is on only while held: a switch's settings with "Default"
// ON, copied to it, leave it released in edit mode and at the next start.
TEST_F(DesignerUse, APushButtonTakingASwitchsSettingsStaysReleased)
{
    auto& onOff = dynamic_cast<TSchalter&>(place(TSchalter::StaticClassName(), {32, 32}));
    auto& push = dynamic_cast<TSchalter&>(place(TSchalter::StaticClassName(), {240, 32}));
    push.SetTaster(true);
    driver.Press(onOff.geometry().center());
    driver.Release(onOff.geometry().center());
    driver.Press(push.geometry().center(), Qt::ShiftModifier);
    driver.Release(push.geometry().center(), Qt::ShiftModifier);
    ASSERT_EQ(design.SelectionCount(), 2);
    whenModalShows<TSchalterDlg>([](TSchalterDlg& d) {
        d.RB_DefOn->setChecked(true);
        d.Button1->click();
    });
    messages.queueAnswer(Msg::Yes);
    driver.RightClick(onOff.geometry().center(), QStringLiteral("Eigenschaften..."));
    ASSERT_EQ(messages.entries().size(), 1u);
    EXPECT_TRUE(onOff.GetEingeschaltet());
    EXPECT_FALSE(push.GetEingeschaltet());
    EXPECT_FALSE(push.DefaultState);
    // What a start without saved states does.
    design.ResetToDefault();
    EXPECT_TRUE(onOff.GetEingeschaltet());
    EXPECT_FALSE(push.GetEingeschaltet());
}

// A freshly placed pointer instrument keeps its size when its dialog is
// opened by a double click or by "Eigenschaften..." and closed by OK
// without touching a row, or by Cancel.
TEST_F(DesignerUse, AnInstrumentsDialogClosedUntouchedLeavesItsSize)
{
    design.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&design));
    TDefault_DlgForm form;
    TDefault_Dlg::SetPresenter(&form);
    TPanelElement& meter = place(QStringLiteral("TMeter"), {100, 100});
    meter.userEdit = true;
    const QRect placed = meter.geometry();
    ASSERT_EQ(placed.size(), QSize(160, 96));
    for (const bool byMenu : {false, true})
        for (const bool ok : {true, false}) {
            SCOPED_TRACE(QStringLiteral("%1, %2").arg(byMenu ? "menu" : "double click", ok ? "OK" : "Cancel").toStdString());
            whenModalShows<TDefault_DlgForm>([ok](TDefault_DlgForm& f) {
                QTest::mouseClick(ok ? f.OKBtn : f.CancelBtn, Qt::LeftButton);
            });
            if (byMenu) {
                design.SelectElement(design.IndexOfElement(&meter));
                design.CreatePopupMenu()->actions().at(0)->trigger();
            } else {
                driver.DoubleClick(placed.center());
            }
            EXPECT_EQ(meter.geometry(), placed);
            design.ClearSelection(-1);
        }
    TDefault_Dlg::SetPresenter(nullptr);
}

// A file that holds no picture the program reads, chosen in the switch
// dialog for a picture of its own or in the properties of a bitmap the
// panel's menu added, is told in the user's language, with the file; the
// element keeps what it had.
TEST_F(DesignerUse, APictureFileThatCannotBeReadIsToldInTheUsersLanguage)
{
    design.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&design));
    TDefault_DlgForm form;
    TDefault_Dlg::SetPresenter(&form);
    QTemporaryDir dir;
    const QString bad = dir.filePath(QStringLiteral("kein Bild.bmp"));
    ASSERT_TRUE(writeTestFile(bad, "no picture"));
    const auto choose = [bad] {
        whenModalShows<QFileDialog>([bad](QFileDialog& d) {
            d.selectFile(bad);
            static_cast<QDialog&>(d).accept();
        });
    };
    const struct {
        const char* name;
        std::function<TPanelElement&()> add;
        std::function<void()> chooseInItsDialog;
    } cases[] = {
        {"switch picture",
         [&]() -> TPanelElement& { return place(QStringLiteral("TSchalter"), {100, 100}); },
         [&] {
             whenModalShows<TSchalterDlg>([&](TSchalterDlg& d) {
                 d.TypCombo->setCurrentIndex(dsUser);
                 choose();
                 QTest::mouseClick(d.BitBtn4, Qt::LeftButton);
                 QTest::mouseClick(d.Button2, Qt::LeftButton);
             });
         }},
        {"new bitmap",
         [&]() -> TPanelElement& {
             driver.RightClick({450, 350}, QStringLiteral("Neue Bitmap"));
             return dynamic_cast<TPanelElement&>(design.Element(design.ElementCount() - 1));
         },
         [&] {
             whenModalShows<TDefault_DlgForm>([&](TDefault_DlgForm& f) {
                 choose();
                 f.findChild<TFilePropEditor*>()->BrowseAction->trigger();
                 QTest::mouseClick(f.OKBtn, Qt::LeftButton);
             });
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        TPanelElement& e = c.add();
        e.userEdit = true;
        const QByteArray before = ElementBytes(e);
        c.chooseInItsDialog();
        driver.DoubleClick(e.geometry().center());
        design.ClearSelection(-1);
        ASSERT_EQ(messages.entries().size(), 1u);
        EXPECT_EQ(messages.entries()[0].text, S("Das Bild kann nicht geladen werden:\n") +
                                                  QDir::toNativeSeparators(bad) +
                                                  S("\nunbekanntes Bildformat"));
        EXPECT_EQ(ElementBytes(e), before);
    }
    TDefault_Dlg::SetPresenter(nullptr);
}

// The front panel window with its tool bars set to "Auto".
class AutoToolbars : public ::testing::Test {
protected:
    void SetUp() override
    {
        registerFrontPanel();
        panel.SetRootDesign(&design);
        panel.Options().ToolbarMode = 1;
        panel.resize(400, 300);
        panel.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    }
    // The timer's look at the mouse, and the layout that follows it.
    void tick(QPoint mouse)
    {
        QCursor::setPos(panel.mapToGlobal(mouse));
        panel.AutoHideTick();
        panel.layout()->activate();
    }
    void moveTo(QPoint at)
    {
        QTest::mouseMove(panel.windowHandle(), at);
        panel.layout()->activate();
    }

    PanelGlobalsGuard globals;
    TPanelDesign design;
    TFrontplatte panel;
};

TEST_F(AutoToolbars, ClosedBarsOpenWhenTheMouseReachesTheirEdge)
{
    tick({200, 150});
    ASSERT_EQ(panel.ToolPanel->height(), 2);
    ASSERT_EQ(panel.StatusBar->height(), 2);

    moveTo({200, 150});
    moveTo({200, 1});
    EXPECT_EQ(panel.ToolPanel->height(), 25);
    // It stays open while the mouse is on it, and closes once it left.
    tick({200, 10});
    EXPECT_EQ(panel.ToolPanel->height(), 25);
    tick({200, 150});
    EXPECT_EQ(panel.ToolPanel->height(), 2);

    moveTo({200, 150});
    moveTo({200, panel.height() - 1});
    EXPECT_EQ(panel.StatusBar->height(), 24);
    tick({200, panel.height() - 12});
    EXPECT_EQ(panel.StatusBar->height(), 24);
}

TEST_F(AutoToolbars, ClosedModeOpensNoMoreInRunMode)
{
    panel.Options().ToolbarMode = 2;
    panel.SetRunMode(true);
    tick({200, 150});
    ASSERT_EQ(panel.ToolPanel->height(), 2);
    moveTo({200, 150});
    moveTo({200, 1});
    EXPECT_EQ(panel.ToolPanel->height(), 2);
    panel.SetRunMode(false);
}

} // namespace
