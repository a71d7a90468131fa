// Every digital symbol painted: a sanity run on every class (plain,
// selected, mirrored, inverted pins, live).

#include "components/digital/DigitalComponents.h"
#include "core/Iobt.h"
#include "tests/components/common/KitTestSupport.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// The scale snaps to whole sixteenths over 254: zoom(2) gives lround(32) / 254, about 0.126 pixels
// per unit, so the 400 pixel image spans about 3175 units.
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
    // release() hands the component from the registry's pointer to ours. The cast is unchecked, so
    // each class registered here must derive from TIOBauteil.
    for (const QString& name : registry.Names())
        all.emplace_back(static_cast<TIOBauteil*>(registry.Create(name).release()));
    return all;
}

TEST(DigitalSymbols, EveryClassPaintsInEveryState)
{
    QImage img(400, 400, QImage::Format_RGB32);
    QPainter p(&img);
    p.setTransform(zoom(2));
    for (auto& c : everyClass()) {
        PaintInEveryState(*c, p);
        EXPECT_FALSE(c->GetBounds().Width() <= 0) << c->ClassName().toStdString();
    }
}

} // namespace
