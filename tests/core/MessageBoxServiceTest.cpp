// Message boxes are wide enough for their titles, and a box leaves the
// program's windows as it found them: the window in front stays in front
// and the active window is active again. Text quoted from a file is shown
// printable and short.

#include "core/ui/MessageBoxService.h"

#include "core/Messages.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(QuotedFileTextTest, ShowsEveryCharacterVisiblyAndCutsToSixty)
{
    const QString x59(59, u'x');
    const struct {
        const char* what;
        QString text;
        QString shown;
    } cases[] = {
        {"plain", QStringLiteral("TBTAnd"), QStringLiteral("TBTAnd")},
        {"letters and signs beyond ASCII", QStringLiteral("Größe °C – é ½ \uFFFD"),
         QStringLiteral("Größe °C – é ½ \uFFFD")},
        {"a character beyond 16 bits", QStringLiteral("a\U0001F600b"), QStringLiteral("a\U0001F600b")},
        {"control bytes", QStringLiteral("a\x01\tb\r\n\x7F"), QStringLiteral("a\\x01\\x09b\\x0D\\x0A\\x7F")},
        {"C1 controls", QString(QChar(0x85)) + QChar(0x9F), QStringLiteral("\\x85\\x9F")},
        {"line separator and invisible format characters",
         QStringLiteral("a\u2028b\u200Ec") + QChar(0xFEFF), QStringLiteral("a\\u2028b\\u200Ec\\uFEFF")},
        {"a lone surrogate", QString(QChar(0xD800)) + QStringLiteral("z"), QStringLiteral("\\uD800z")},
        {"sixty characters stay whole", x59 + QStringLiteral("y"), x59 + QStringLiteral("y")},
        {"sixty-one are cut", x59 + QStringLiteral("yz"), x59 + QStringLiteral("…")},
        {"a megabyte", QString(1 << 20, u'v'), QString(59, u'v') + QStringLiteral("…")},
        {"an escape is not cut in two", QString(57, u'x') + QStringLiteral("\x01!"),
         QString(57, u'x') + QStringLiteral("…")},
        {"an escape at the very end fits", QString(56, u'x') + QStringLiteral("\x01"),
         QString(56, u'x') + QStringLiteral("\\x01")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QuotedFileText(c.text), c.shown) << c.what;
}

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
        // The window manager stacks the windows as the box left them.
        QTest::qWait(200);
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
