// The info box: its layout, the splash layout, and the menu command.

#include "tests/workbench/WorkbenchFixture.h"

#include "workbench/InfoBox.h"

#include <QAction>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPushButton>

namespace {

TEST(InfoBox, LaysOutPictureAddressLinkAndButton)
{
    TInfoDlg info;
    const QRect picture = info.PicturePanel->geometry();
    EXPECT_EQ(picture, QRect(10, 10, 270, 150));
    EXPECT_EQ(info.AddressLabel->y(), picture.bottom() + 1 + 14);
    EXPECT_EQ(info.WebLabel->y(), info.AddressLabel->geometry().bottom() + 1 + 10);
    EXPECT_EQ(info.OkButton->y(), info.WebLabel->y() + 34);
    for (const QWidget* w : {static_cast<QWidget*>(info.AddressLabel), static_cast<QWidget*>(info.WebLabel),
                             static_cast<QWidget*>(info.OkButton)})
        EXPECT_NEAR(w->geometry().center().x(), info.width() / 2, 1) << w->objectName().toStdString();

    info.SplashLayout();
    EXPECT_EQ(info.PicturePanel->pos(), QPoint(0, 0));
    EXPECT_EQ(info.size(), QSize(270, 150));
    EXPECT_FALSE(info.OkButton->isVisibleTo(&info));
}

class InfoCommand : public WorkbenchTest {};

TEST_F(InfoCommand, ShowsTheTitlePictureFromTheProgramFolder)
{
    QImage picture(64, 32, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(exe.file(QStringLiteral("TITEL.BMP"))));
    auto form = start();
    ASSERT_TRUE(form->Commands().Serves(form->Info));
    bool shown = false;
    whenModalShows<TInfoDlg>([&](TInfoDlg& d) {
        shown = !d.Titel->pixmap().isNull();
        d.OkButton->click();
    });
    form->Info->trigger();
    EXPECT_TRUE(shown);
    closeWindow(*form);
}

} // namespace
