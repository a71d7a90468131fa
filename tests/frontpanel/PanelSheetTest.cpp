// A sheet of elements for looking at: every bevel combination, backgrounds
// that follow the panel and own ones, and a transparent element over a
// coloured one. With QX_SCREENSHOT_DIR set the sheet is written there as
// frontpanel-elements.png (run under Xvfb to see it as on a desktop).

#include "frontpanel/dialogs/PanelDlg.h"
#include "tests/frontpanel/ElementTestSupport.h"

#include <QDir>
#include <QImage>
#include <QPalette>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

TEST(PanelSheet, ElementsWithEveryFrameAndATransparentOne)
{
    PanelGlobalsGuard guard;
    PanelColour = RGB(200, 208, 224);
    QWidget design;
    design.resize(520, 330);
    design.setAutoFillBackground(true);
    QPalette palette = design.palette();
    palette.setColor(QPalette::Window, toQColor(PanelColour));
    design.setPalette(palette);
    std::vector<std::unique_ptr<TTestElement>> elements;
    const auto add = [&](QRect place) -> TTestElement& {
        elements.push_back(std::make_unique<TTestElement>(&design));
        elements.back()->setGeometry(place);
        return *elements.back();
    };

    // Outer bevel across, inner bevel down.
    for (int outer = bvNone; outer <= bvRaised; ++outer)
        for (int inner = bvNone; inner <= bvRaised; ++inner) {
            TTestElement& e = add(QRect(10 + outer * 110, 10 + inner * 60, 100, 50));
            e.BevelOuter = outer;
            e.BevelInner = inner;
            e.BevelWidth = 2;
            e.BorderWidth = 3;
            e.FrameFollowsPanel = false;
            e.Color = RGB(150, 150, 170);
            e.HintergrundFarbe = clWhite;
            const char* names[] = {"none", "lowered", "raised"};
            e.Label = QStringLiteral("%1 / %2").arg(QLatin1String(names[outer]), QLatin1String(names[inner]));
        }
    // A background that follows the panel, and an own one.
    TTestElement& follows = add(QRect(350, 10, 150, 50));
    follows.BevelOuter = bvLowered;
    follows.BackgroundFollowsPanel = true;
    follows.Label = QStringLiteral("follows the panel");
    TTestElement& own = add(QRect(350, 70, 150, 50));
    own.BevelOuter = bvRaised;
    own.HintergrundFarbe = clAqua;
    own.Label = QStringLiteral("own colour");
    // A transparent element half over a coloured one.
    TTestElement& coloured = add(QRect(10, 200, 200, 100));
    coloured.BevelOuter = bvRaised;
    coloured.BevelWidth = 3;
    coloured.HintergrundFarbe = clMaroon;
    TTestElement& transparent = add(QRect(150, 230, 150, 50));
    transparent.BevelOuter = bvRaised;
    transparent.HintergrundFarbe = clLime;
    transparent.SetBisteTransparent(true);
    transparent.Label = QStringLiteral("transparent");
    design.show();
    transparent.GrabBackground();

    const QImage sheet = design.grab().toImage();
    EXPECT_EQ(sheet.pixelColor(transparent.geometry().topLeft() + QPoint(10, 25)), toQColor(clMaroon));
    EXPECT_EQ(sheet.pixelColor(transparent.geometry().topLeft() + QPoint(140, 25)), toQColor(PanelColour));
    EXPECT_EQ(sheet.pixelColor(follows.geometry().topLeft() + QPoint(5, 5)), toQColor(PanelColour));
    EXPECT_EQ(sheet.pixelColor(own.geometry().topLeft() + QPoint(5, 5)), toQColor(clAqua));

    const QString folder = qEnvironmentVariable("QX_SCREENSHOT_DIR");
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        EXPECT_TRUE(sheet.save(QDir(folder).filePath(QStringLiteral("frontpanel-elements.png"))));
        // The frame dialog as it opens for the coloured element.
        TPanelDlg dialog;
        dialog.Load(coloured.FrameSettings());
        dialog.show();
        EXPECT_TRUE(dialog.grab().save(QDir(folder).filePath(QStringLiteral("frontpanel-frame-dialog.png"))));
    }
}

} // namespace
