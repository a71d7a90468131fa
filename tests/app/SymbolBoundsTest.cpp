// Everything a board symbol draws lies within its bounds: the board
// repaints a changed component (after its dialog, a move, a run's levels)
// only there, so ink outside them would keep an old picture.

#include "app/Families.h"
#include "core/ClassRegistry.h"
#include "core/Globals.h"
#include "core/Iobt.h"

#include <QPainter>
#include <QImage>

#include <gtest/gtest.h>

namespace {

// The board units the symbol inked, painted in one state a pixel to the
// unit on white, within `reach` units around its bounds.
QRect inked(TIOBauteil& c, int reach)
{
    const TRect b = c.GetBounds();
    const QPoint origin(b.Left - reach, b.Top - reach);
    QImage image(b.Right - b.Left + 2 * reach + 1, b.Bottom - b.Top + 2 * reach + 1, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.translate(-origin);
        c.Paint(p);
    }
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                ink |= QRect(x, y, 1, 1);
    return ink.translated(origin);
}

TEST(SymbolBounds, SymbolsDrawWithinTheirBounds)
{
    RegisterProgramClasses();
    const struct {
        const char* what;
        void (*set)(TIOBauteil&);
    } states[] = {
        {"plain", [](TIOBauteil&) {}},
        {"selected and mirrored", [](TIOBauteil& c) {
             c.SetSelected(true);
             c.SetMirrored(true);
         }},
        {"live", [](TIOBauteil& c) {
             for (TBauteilPin& pin : c.Inputs())
                 pin.Inverted = true;
             c.ShowPinLevels = c.ShowStates = true;
         }},
    };
    // Every class that can be placed on a board.
    for (const QString& name : BoardObjectClasses().AvailableNames()) {
        SCOPED_TRACE(name.toStdString());
        auto object = BoardObjectClasses().Create(name);
        auto* c = dynamic_cast<TIOBauteil*>(object.get());
        if (!c)
            continue;
        c->X = 2000;
        c->Y = 2000;
        c->SetNumber(123);
        c->LayoutPins();
        for (const auto& state : states) {
            state.set(*c);
            SimulationRunning = c->ShowStates;
            const QRect ink = inked(*c, 80);
            SimulationRunning = false;
            const TRect b = c->GetBounds();
            // (A pen's anti-aliased edge may reach a unit beyond.)
            const QRect bounds = QRect(QPoint(b.Left, b.Top), QPoint(b.Right, b.Bottom)).adjusted(-1, -1, 1, 1);
            EXPECT_TRUE(ink.isEmpty() || bounds.contains(ink))
                << name.toStdString() << ", " << state.what << ": inks (" << ink.left() << ", " << ink.top() << ")-("
                << ink.right() << ", " << ink.bottom() << ") beyond (" << b.Left << ", " << b.Top << ")-(" << b.Right
                << ", " << b.Bottom << ")";
        }
    }
}

} // namespace
