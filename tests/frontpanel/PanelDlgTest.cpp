// The frame and background dialog, driven through an element's EditFrame.

#include "core/Globals.h"
#include "frontpanel/dialogs/PanelDlg.h"
#include "tests/frontpanel/ElementTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Opens the frame and background dialog through an element, acts on its controls while it is modal
// and checks what the element holds afterwards. The fixture registers one dialog as the shared
// instance and gives the element known colours, bevel and border width. What the controls show is
// checked inside the action, and what the element took is checked once EditFrame has returned. The
// caption test needs no element and builds its own dialogs.
class PanelDlgTest : public ::testing::Test {
protected:
    PanelDlgTest()
    {
        // EditFrame is given no dialog, so the test's own has to be registered first; as a member
        // it is already built when this body runs.
        TPanelDlg::SetInstance(&dialog);
        element.SetHint(QStringLiteral("Schalter"));
        element.SetElementName(QStringLiteral("SW1"));
        element.FrameFollowsPanel = false;
        element.Color = clBlue;
        element.HintergrundFarbe = clRed;
        element.BevelOuter = bvRaised;
        element.BorderWidth = 2;
    }
    // The body of a destructor runs before the members go, so the instance is cleared while the
    // dialog still exists.
    ~PanelDlgTest() override { TPanelDlg::SetInstance(nullptr); }

    // Runs EditFrame with `act` on the shown dialog.
    void editFrame(std::function<void(TPanelDlg&)> act)
    {
        // The action has to be in place first, because EditFrame does not come back until the
        // modal dialog is closed.
        whenModalShows<TPanelDlg>(std::move(act));
        element.EditFrame();
    }

    // Declared first, so it is built before the dialog and the element and destroyed after both.
    PanelGlobalsGuard guard;
    TPanelDlg dialog;
    TTestElement element;
};

TEST_F(PanelDlgTest, LoadsTheElementAndTakesEverythingBackOnOk)
{
    QString shownCaption;
    editFrame([&](TPanelDlg& d) {
        shownCaption = d.windowTitle();
        // The bevel constants serve directly as list indexes, so the entries must stand in the
        // order of bvNone, bvLowered and bvRaised.
        EXPECT_EQ(d.OuterBevelList->currentIndex(), bvRaised);
        EXPECT_EQ(d.BorderWidthSpin->value(), 2);
        EXPECT_TRUE(d.FrameOwnColour->isChecked());
        EXPECT_EQ(d.BackgroundSwatch->colour(), clRed);
        d.InnerBevelList->setCurrentIndex(bvLowered);
        d.BevelWidthSpin->setValue(3);
        d.BackgroundFollowsPanel->click();
        d.OKBtn->click();
    });
    EXPECT_EQ(shownCaption, QStringLiteral("Rahmen & Hintergrund - Schalter SW1"));
    // Hint and name stand in the caption only while the element is being edited; the shared dialog
    // carries nothing of them on to the next one.
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Rahmen & Hintergrund"));
    EXPECT_EQ(element.BevelInner, bvLowered);
    EXPECT_EQ(element.BevelWidth, 3);
    EXPECT_EQ(element.BevelOuter, bvRaised);
    EXPECT_TRUE(element.BackgroundFollowsPanel);
    // Following the panel also overwrites the stored red with the panel's colour, while the
    // frame's blue, a separate choice, stays.
    EXPECT_EQ(element.HintergrundFarbe, PanelColour);
    EXPECT_EQ(element.Color, clBlue);
}

TEST_F(PanelDlgTest, TransparentHidesThePreviewAndDisablesTheFrameControls)
{
    editFrame([](TPanelDlg& d) {
        // TransparentBox is left out because it has to stay usable to switch the controls on
        // again.
        const std::vector<QWidget*> controls = {d.BorderWidthSpin,     d.OuterBevelList,      d.InnerBevelList,
                                                d.BevelWidthSpin,      d.FrameOwnColour,      d.FrameFollowsPanel,
                                                d.FrameSwatch,         d.BackgroundOwnColour, d.BackgroundFollowsPanel,
                                                d.BackgroundSwatch,    d.FrameGroup,          d.BackgroundGroup};
        d.TransparentBox->click();
        EXPECT_FALSE(d.Preview->isVisible());
        for (QWidget* w : controls)
            EXPECT_FALSE(w->isEnabled()) << w->metaObject()->className();
        d.TransparentBox->click();
        EXPECT_TRUE(d.Preview->isVisible());
        for (QWidget* w : controls)
            EXPECT_TRUE(w->isEnabled()) << w->metaObject()->className();
        EXPECT_EQ(d.BorderWidthSpin->value(), 2);
        // The third click leaves the box checked (on, off, on), and that is the state OK stores.
        d.TransparentBox->click();
        d.OKBtn->click();
    });
    EXPECT_TRUE(element.GetBisteTransparent());
    EXPECT_EQ(element.TransparentSnapshot().size(), element.size());
}

TEST_F(PanelDlgTest, FollowingThePanelPutsThePanelColourInTheSwatch)
{
    // Yellow differs from the element's blue and red, so a yellow swatch can only come from the
    // panel.
    PanelColour = clYellow;
    editFrame([](TPanelDlg& d) {
        d.FrameFollowsPanel->click();
        EXPECT_EQ(d.FrameSwatch->colour(), clYellow);
        EXPECT_EQ(d.Preview->Frame.Color, clYellow);
        // Going back to an own colour starts from the one shown: blue became yellow and stays
        // yellow, which OK then stores.
        d.FrameOwnColour->click();
        EXPECT_EQ(d.FrameSwatch->colour(), clYellow);
        EXPECT_EQ(d.BackgroundSwatch->colour(), clRed);
        d.OKBtn->click();
    });
    EXPECT_FALSE(element.FrameFollowsPanel);
    EXPECT_EQ(element.Color, clYellow);
}

TEST_F(PanelDlgTest, CancelChangesNothing)
{
    const TFrameSettings before = element.FrameSettings();
    editFrame([](TPanelDlg& d) {
        d.TransparentBox->click();
        // The element holds 2 and bvRaised, so either of these values would show up if Cancel let
        // it through.
        d.BorderWidthSpin->setValue(9);
        d.OuterBevelList->setCurrentIndex(bvNone);
        d.FrameFollowsPanel->click();
        d.BackgroundFollowsPanel->click();
        d.CancelBtn->click();
    });
    EXPECT_TRUE(element.FrameSettings() == before);
}

// One dialog serves every element: the border width clicked and turned
// for one element does not take the wheel when the dialog opens for the
// next, where six turns over it change nothing that OK stores.
TEST_F(PanelDlgTest, AControlClickedForOneElementDoesNotTakeTheWheelForTheNext)
{
    // Active, as the desktop makes a window that opens.
    const auto activate = [](TPanelDlg& d) {
        QApplication::setActiveWindow(&d);
        // Returned instead of asserted here, because the ASSERT macros need a function that
        // returns void.
        return QTest::qWaitForWindowActive(&d);
    };
    editFrame([&](TPanelDlg& d) {
        ASSERT_TRUE(activate(d));
        // From the next control back to it by a click.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // Proves that Tab moved the focus away, so the focus checked next comes from the click.
        ASSERT_FALSE(d.BorderWidthSpin->hasFocus());
        // The text area of a spin box is a child line edit, and that is where a real click lands.
        QTest::mouseClick(d.BorderWidthSpin->findChild<QLineEdit*>(), Qt::LeftButton);
        ASSERT_TRUE(d.BorderWidthSpin->hasFocus());
        turnWheel(*d.BorderWidthSpin, 1);
        EXPECT_EQ(d.BorderWidthSpin->value(), 3);
        d.OKBtn->click();
    });
    EXPECT_EQ(element.BorderWidth, 3);

    TTestElement next;
    next.BorderWidth = 3;
    // No border width is -1, so an action that stops early fails the check below.
    int shown = -1;
    whenModalShows<TPanelDlg>([&](TPanelDlg& d) {
        ASSERT_TRUE(activate(d));
        // The box has the focus without a click, so focus alone must not be enough to let the
        // wheel change it.
        ASSERT_TRUE(d.BorderWidthSpin->hasFocus());
        for (int i = 0; i < 6; ++i)
            turnWheel(*d.BorderWidthSpin, 1);
        shown = d.BorderWidthSpin->value();
        d.OKBtn->click();
    });
    next.EditFrame();
    EXPECT_EQ(shown, 3);
    EXPECT_EQ(next.BorderWidth, 3);
}

TEST(PanelDlg, CaptionsInEveryLanguage)
{
    struct Case {
        std::uint8_t language;
        const char *title, *transparent, *cancel, *lowered;
    } cases[] = {
        {0, "Rahmen & Hintergrund", "&transparent (Rahmen unsichtbar)", "&Abbrechen", "Vertiefung"},
        {1, "Frame & Background", "transparent (invisible frame)", "&Cancel", "Lowered"},
        {2, "Cadre & Fond", "&transparent", "&Annuler", "Enfoncé"},
    };
    const std::uint8_t saved = Language;
    for (const Case& c : cases) {
        // Set before the dialog is built, with a new dialog for each language, so nothing depends
        // on relabelling an existing one.
        Language = c.language;
        TPanelDlg d;
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(d.TransparentBox->text(), QString::fromUtf8(c.transparent));
        EXPECT_EQ(d.CancelBtn->text(), QString::fromUtf8(c.cancel));
        EXPECT_EQ(d.InnerBevelList->itemText(bvLowered), QString::fromUtf8(c.lowered));
    }
    Language = saved;
}

} // namespace
