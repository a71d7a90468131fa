// Every analog symbol painted: a sanity run on every class (plain,
// selected, mirrored, inverted pins, live).

#include "components/analog/AnalogComponents.h"
#include "core/Globals.h"
#include "core/Iobt.h"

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
        c->Paint(p);
        c->SetSelected(true);
        c->SetMirrored(true);
        for (TBauteilPin& pin : c->Inputs())
            pin.Inverted = true;
        c->ShowPinLevels = c->ShowStates = true;
        SimulationRunning = true;
        c->Paint(p);
        SimulationRunning = false;
        EXPECT_GT(c->GetBounds().Width(), 0) << name.toStdString();
    }
}

} // namespace
