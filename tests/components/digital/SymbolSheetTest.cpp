// Every digital symbol painted: a sanity run on every class (plain,
// selected, mirrored, inverted pins, live) and, when QX_SCREENSHOT_DIR names
// a folder, a sheet of all of them at zoom 5 to look at.

#include "components/digital/BT_TestPunkt.h"
#include "components/digital/DigitalComponents.h"
#include "core/Globals.h"
#include "core/Iobt.h"

#include <QDir>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

QTransform zoom(double z)
{
    const double s = std::lround(z * 16) / 254.0;
    return QTransform::fromScale(s, s);
}

std::vector<std::unique_ptr<TIOBauteil>> everyClass()
{
    TBauteilRegistry registry;
    registerDigitalComponents(registry);
    std::vector<std::unique_ptr<TIOBauteil>> all;
    for (const QString& name : registry.Names())
        all.emplace_back(static_cast<TIOBauteil*>(registry.Create(name).release()));
    return all;
}

// Lays the components out in rows of `perRow`, 300 x 320 units per cell;
// returns the sheet's size.
QSize layOut(std::vector<std::unique_ptr<TIOBauteil>>& all, int perRow)
{
    int col = 0, row = 0, number = 1;
    for (auto& c : all) {
        c->X = 110 + col * 300;
        c->Y = 60 + row * 320;
        c->SetNumber(number++);
        c->LayoutPins();
        for (TBauteilPin& p : c->Inputs())
            p.Connected = true;
        for (TBauteilPin& p : c->Outputs())
            p.Connected = true;
        if (++col == perRow) {
            col = 0;
            ++row;
        }
    }
    return QSize(perRow * 300 + 40, (row + (col ? 1 : 0)) * 320 + 40);
}

TEST(DigitalSymbols, EveryClassPaintsInEveryState)
{
    QImage img(400, 400, QImage::Format_RGB32);
    QPainter p(&img);
    p.setTransform(zoom(2));
    for (auto& c : everyClass()) {
        c->Paint(p);
        c->SetSelected(true);
        c->SetMirrored(true);
        for (TBauteilPin& pin : c->Inputs())
            pin.Inverted = true;
        c->ShowPinLevels = c->ShowStates = true;
        SimulationRunning = true;
        c->Paint(p);
        SimulationRunning = false;
        EXPECT_FALSE(c->GetBounds().Width() <= 0) << c->ClassName().toStdString();
    }
}

// The plain sheet, or the variants: inverted pins, selected, mirrored,
// running with the live display (the test point showing its value).
QImage renderSheet(double z, bool variants)
{
    auto all = everyClass();
    const QSize size = layOut(all, 6);
    const QTransform t = zoom(z);
    QImage img(int(size.width() * t.m11()) + 1, int(size.height() * t.m11()) + 1, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setTransform(t);
    p.setPen(QPen(QColor(225, 228, 235), 0));
    for (int x = 0; x <= size.width(); x += 40)
        p.drawLine(x, 0, x, size.height());
    for (int y = 0; y <= size.height(); y += 40)
        p.drawLine(0, y, size.width(), y);
    SimulationRunning = variants;
    int k = 0;
    for (auto& c : all) {
        if (variants) {
            switch (k++ % 4) {
            case 0:
                if (c->InputCount())
                    c->Input(0).Inverted = true;
                if (c->OutputCount())
                    c->Output(0).Inverted = true;
                break;
            case 1: c->SetSelected(true); break;
            case 2: c->SetMirrored(true); break;
            default: c->ShowPinLevels = c->ShowStates = true;
            }
            if (auto* tp = dynamic_cast<TBTTestpunkt*>(c.get())) {
                tp->ShowStates = true;
                tp->Calculate();
            }
        }
        c->Paint(p);
    }
    SimulationRunning = false;
    return img;
}

TEST(DigitalSymbols, RenderedSheet)
{
    const QString dir = qEnvironmentVariable("QX_SCREENSHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "set QX_SCREENSHOT_DIR to write the symbol sheet";
    for (double z : {5.0, 12.0}) {
        EXPECT_TRUE(renderSheet(z, false).save(
            QDir(dir).filePath(QStringLiteral("digital-symbols-zoom%1.png").arg(z))));
        EXPECT_TRUE(renderSheet(z, true).save(
            QDir(dir).filePath(QStringLiteral("digital-symbols-variants-zoom%1.png").arg(z))));
    }
}

} // namespace
