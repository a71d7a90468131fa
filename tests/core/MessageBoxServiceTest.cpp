// Message boxes are wide enough for their titles, and a box leaves the
// program's windows as it found them: the window in front stays in front
// and the active window is active again.

#include "core/ui/MessageBoxService.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(MessageBoxServiceTest, BoxIsWideEnoughForItsTitle)
{
    for (const char* caption : {"serielle Schnittstelle", "Interface série - Recevoir valeur",
                                "Velleman K8055 (USB) - Ausgänge und Zähler"}) {
        QMessageBox box;
        box.setWindowTitle(QString::fromUtf8(caption));
        box.setText(QStringLiteral("OK?"));
        FitTitle(box);
        box.show();
        QApplication::processEvents();
        EXPECT_GE(box.width(), MessageTitleWidth(box.windowTitle())) << caption;
        box.hide();
    }
}

// The main window with the front panel over part of it, stacked by a
// window manager that keeps `stacking` (bottom to top).
class WindowStackTest : public ::testing::Test {
protected:
    WindowStackTest()
    {
        main.setGeometry(0, 0, 600, 400);
        panel.setGeometry(200, 100, 300, 200);
        main.show();
        panel.show();
        // The platform activates each window as it is shown.
        QApplication::processEvents();
    }

    // The top window at a point, as the window manager would say.
    QWindow* windowAt(const QPoint& p) const
    {
        for (auto w = stacking.rbegin(); w != stacking.rend(); ++w)
            if ((*w)->frameGeometry().contains(p))
                return (*w)->windowHandle();
        return nullptr;
    }

    // Shows a message through the service, with `active` the active window;
    // returns the window the box belonged to.
    QWidget* boxOwner(QWidget* active)
    {
        QApplication::setActiveWindow(active);
        QApplication::processEvents();
        MessageBoxService service([this](const QPoint& p) { return windowAt(p); });
        QPointer<QWidget> owner;
        QTimer::singleShot(0, [&owner] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            owner = box->parentWidget();
            box->defaultButton()->click();
        });
        EXPECT_EQ(service.show(QStringLiteral("Quendrix"), QStringLiteral("Lost line"), Msg::Icon::Warning,
                               Msg::OkOnly),
                  Msg::Ok);
        QApplication::processEvents();
        return owner;
    }

    QWidget main;
    QWidget panel;
    std::vector<QWidget*> stacking;
};

TEST_F(WindowStackTest, TheBoxBelongsToTheWindowInFrontAndTheActiveWindowStaysActive)
{
    const struct {
        const char* name;
        std::vector<QWidget*> stacking;
        QWidget* active;
        QWidget* owner;
    } cases[] = {
        // A run started from the main window: the panel in front of it.
        {"panel in front of the active main window", {&main, &panel}, &main, &panel},
        {"main window in front and active", {&panel, &main}, &main, &main},
        {"panel in front and active", {&main, &panel}, &panel, &panel},
        // The program in the background.
        {"no active window", {&main, &panel}, nullptr, &panel},
    };
    for (const auto& c : cases) {
        stacking = c.stacking;
        EXPECT_EQ(boxOwner(c.active), c.owner) << c.name;
        EXPECT_EQ(QApplication::activeWindow(), c.active) << c.name;
    }
}

} // namespace
