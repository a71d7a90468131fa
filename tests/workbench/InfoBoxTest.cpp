// The info box: its layout, the splash layout, and the menu command.

#include "tests/workbench/WorkbenchFixture.h"

#include "workbench/InfoBox.h"

#include "core/Globals.h"
#include "tests/workbench/WindowControl.h"

#include <QAction>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>

namespace {

TEST(InfoBox, LaysOutPictureAddressLinkAndButton)
{
    TInfoDlg info;
    const QRect picture = info.PicturePanel->geometry();
    EXPECT_EQ(picture, QRect(10, 10, 270, 150));
    // QRect::bottom() is the last pixel row inside the rectangle, so 1 is added to reach the first
    // row below it: 10 + 150 - 1 = 159 for the picture, which puts the address at 159 + 1 + 14 =
    // 174.
    EXPECT_EQ(info.AddressLabel->y(), picture.bottom() + 1 + 14);
    EXPECT_EQ(info.WebLabel->y(), info.AddressLabel->geometry().bottom() + 1 + 10);
    EXPECT_EQ(info.OkButton->y(), info.WebLabel->y() + 34);
    // The tolerance of 1 absorbs integer rounding: in a box 100 pixels wide, a widget filling it
    // has its center at (0 + 99) / 2 = 49, while 100 / 2 gives 50.
    for (const QWidget* w : {static_cast<QWidget*>(info.AddressLabel), static_cast<QWidget*>(info.WebLabel),
                             static_cast<QWidget*>(info.OkButton)})
        EXPECT_NEAR(w->geometry().center().x(), info.width() / 2, 1) << w->objectName().toStdString();

    info.SplashLayout();
    EXPECT_EQ(info.PicturePanel->pos(), QPoint(0, 0));
    EXPECT_EQ(info.size(), QSize(270, 150));
    // The box is never shown here, so isVisible() would be false for the button in either layout;
    // isVisibleTo() tells whether it would appear together with the box.
    EXPECT_FALSE(info.OkButton->isVisibleTo(&info));
}

// Each text lies wholly inside the box, in every language, and the address
// is in the user's language.
TEST(InfoBox, TextsFitTheBoxInEveryLanguage)
{
    // Language is global to the program, so the guard puts it back even when the test ends early;
    // otherwise later tests would run in the last language of the table.
    const std::uint8_t saved = Language;
    const auto restore = qScopeGuard([saved] { Language = saved; });
    const struct {
        std::uint8_t language;
        const char* address;
    } cases[] = {
        {0, "Werkbank für Mess- und Steuerschaltungen"},
        {1, "Workbench for measurement and control circuits"},
        {2, "Atelier pour circuits de mesure et de commande"},
    };
    for (const auto& c : cases) {
        // Set before the box is built, since each round checks the texts of a freshly constructed
        // box.
        Language = c.language;
        TInfoDlg info;
        EXPECT_EQ(info.AddressLabel->text(), QStringLiteral("Quendrix 4.0\n") + QString::fromUtf8(c.address));
        const QRect box = info.rect();
        for (const QLabel* label : {info.AddressLabel, info.WebLabel}) {
            const QRect r = label->geometry();
            // The cast makes the message show the language as a number; a std::uint8_t would be
            // streamed as a character.
            EXPECT_TRUE(box.contains(r)) << label->objectName().toStdString() << " " << int(c.language);
            // Measures the text wrapped at the label's own width, with 1000 pixels of height so
            // that extra lines count in full. Too many lines then show up as excess height, and a
            // single word too long to wrap as excess width.
            const QRect text = label->fontMetrics().boundingRect(QRect(0, 0, r.width(), 1000),
                                                                 int(label->alignment()) | Qt::TextWordWrap,
                                                                 label->text());
            EXPECT_LE(text.width(), r.width()) << label->objectName().toStdString() << " " << int(c.language);
            EXPECT_LE(text.height(), r.height()) << label->objectName().toStdString() << " " << int(c.language);
        }
        EXPECT_TRUE(box.contains(info.OkButton->geometry())) << int(c.language);
        EXPECT_GE(info.OkButton->y(), info.WebLabel->geometry().bottom()) << int(c.language);
    }
}

class InfoCommand : public WorkbenchTest {};

TEST_F(InfoCommand, ShowsTheTitlePictureFromTheProgramFolder)
{
    QImage picture(64, 32, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(exe.file(QStringLiteral("TITEL.BMP"))));
    auto form = start();
    ASSERT_TRUE(form->Commands().Serves(windowControl<QAction>(*form, "Info")));
    // Stays false when the box never appears, so the final check covers both a missing box and a
    // missing picture.
    bool shown = false;
    // Arranged before the command is triggered, because a modal box holds up the caller until it
    // is closed; the click on OK lets the test go on.
    whenModalShows<TInfoDlg>([&](TInfoDlg& d) {
        shown = !d.Titel->pixmap().isNull();
        d.OkButton->click();
    });
    windowControl<QAction>(*form, "Info")->trigger();
    EXPECT_TRUE(shown);
    closeWindow(*form);
}

} // namespace
