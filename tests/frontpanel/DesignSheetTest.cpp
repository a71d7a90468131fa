// A design for looking at: two pages with every decoration, two selected
// frames (grey handles), a transparent element and a rubber band being
// dragged. With QX_SCREENSHOT_DIR set both pages are written there side by
// side as frontpanel-design.png (run under Xvfb to see it as on a desktop).

#include "core/Globals.h"
#include "frontpanel/design/Design.h"
#include "frontpanel/elements/decorations/FP_Deco.h"
#include "frontpanel/FrontPanel.h"
#include "tests/frontpanel/ElementTestSupport.h"
#include "tests/support/PanelTestSupport.h"

#include <QDir>
#include <QPainter>
#include <QTabBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

TEST(DesignSheet, TwoPagesFramesBandAndEveryDecoration)
{
    registerFrontPanel();
    PanelGlobalsGuard guard;
    PanelColour = RGB(212, 208, 200);
    const bool gridWas = GridVisible;
    GridVisible = true;
    GridColour = RGB(180, 176, 168);
    GridSize = 16;

    QWidget window;
    window.resize(640, 440);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* tabs = new QTabBar;
    tabs->addTab(QStringLiteral("Frontplatte 1"));
    tabs->addTab(QStringLiteral("Frontplatte 2"));
    layout->addWidget(tabs);
    auto* design = new TPanelDesign;
    design->TabControl = tabs;
    layout->addWidget(design, 1);
    window.show();
    PanelDriver driver(*design);

    auto& scale = driver.Place<TSkale>({20, 20, 260, 30});
    scale.SetSKTeile(10);
    auto& vertical = driver.Place<TSkale>({20, 70, 30, 200});
    vertical.SetSKOrientierung(TSkale::rechts);
    vertical.TickColor = clNavy;
    auto& label = driver.Place<TBeschriftung>({60, 70, 200, 24});
    label.SetLabelText(QStringLiteral("Drehzahl (1/min)"));
    label.Font.Height = -16;
    label.Font.Style = TFont::Bold;
    label.Alignment = TBeschriftung::taCenter;
    label.BevelOuter = bvLowered;
    auto& box = driver.Place<TRahmen>({300, 20, 300, 150});
    box.Style = TRahmen::bsRaised;
    box.Shape = TRahmen::bsFrame;
    auto& line = driver.Place<TRahmen>({310, 180, 280, 10});
    line.Shape = TRahmen::bsTopLine;
    auto& circle = driver.Place<TFlaeche>({320, 40, 80, 80});
    circle.Shape = TFlaeche::stCircle;
    circle.BrushColor = clYellow;
    circle.PenWidth = 3;
    auto& rounded = driver.Place<TFlaeche>({420, 40, 160, 60});
    rounded.Shape = TFlaeche::stRoundRect;
    rounded.BrushColor = RGB(120, 160, 220);
    auto& logo = driver.Place<TLogo>({60, 120, 0, 0});
    logo.LoadPicture(QString());
    auto& see = driver.Place<TBeschriftung>({430, 70, 120, 40});
    see.SetLabelText(QStringLiteral("durchsichtig"));
    see.SetBisteTransparent(true);

    // Page 2: a label and a shape.
    design->ShowPage(1);
    auto& second = driver.Place<TBeschriftung>({40, 40, 200, 24});
    second.SetLabelText(QStringLiteral("Seite 2"));
    auto& square = driver.Place<TFlaeche>({40, 80, 120, 80});
    square.Shape = TFlaeche::stSquare;
    square.BrushColor = clLime;
    QPixmap page2 = design->grab();
    design->ShowPage(0);
    tabs->setCurrentIndex(0);
    design->RefreshTransparency();

    // Two selected frames and a band being dragged over the lower left.
    design->SelectElement(design->IndexOfElement(&label));
    design->SelectElement(design->IndexOfElement(&circle));
    ASSERT_EQ(design->SelectionCount(), 2);
    // With Shift the band adds to the selection.
    driver.Press({150, 300}, Qt::ShiftModifier);
    driver.Move({420, 390}, Qt::ShiftModifier);
    ASSERT_TRUE(design->BandShown());
    ASSERT_EQ(design->SelectionCount(), 2);
    EXPECT_FALSE(design->Frame(0).Sizeable);

    const QPixmap page1 = window.grab();
    // The frames' handles are grey with two selected.
    const QPoint handle = design->mapTo(&window, design->Frame(1).geometry().topLeft() + QPoint(2, 2));
    EXPECT_EQ(page1.toImage().pixelColor(handle), QColor(Qt::gray));
    driver.Release({420, 390}, Qt::ShiftModifier);
    QImage sheet(page1.width() * 2 + 10, page1.height(), QImage::Format_RGB32);
    sheet.fill(Qt::white);
    {
        QPainter p(&sheet);
        p.drawPixmap(0, 0, page1);
        p.drawPixmap(page1.width() + 10, tabs->height(), page2);
    }

    const QString folder = qEnvironmentVariable("QX_SCREENSHOT_DIR");
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        EXPECT_TRUE(sheet.save(QDir(folder).filePath(QStringLiteral("frontpanel-design.png"))));
    }
    GridVisible = gridWas;
}

} // namespace
