// Every analog symbol painted: a sanity run on every class (plain,
// selected, mirrored, inverted pins, live).

#include "components/analog/AnalogComponents.h"
#include "core/Iobt.h"
#include "tests/components/common/KitTestSupport.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

TEST(AnalogSymbols, EveryClassPaintsInEveryState)
{
    TBauteilRegistry registry;
    registerAnalogComponents(registry);
    QImage img(400, 400, QImage::Format_RGB32);
    QPainter p(&img);
    p.setTransform(QTransform::fromScale(32 / 254.0, 32 / 254.0));
    for (const QString& name : registry.Names()) {
        std::unique_ptr<TIOBauteil> c(static_cast<TIOBauteil*>(registry.Create(name).release()));
        PaintInEveryState(*c, p);
        EXPECT_GT(c->GetBounds().Width(), 0) << name.toStdString();
    }
}

} // namespace
