// example_projects <folder>: writes the example projects that the
// Examples command offers into <folder>/Beispiele, <folder>/Examples and
// <folder>/Exemples. The build runs it, so the examples lie beside the
// program.
//
// "JK flip-flop.prj": a clock driving a JK flip-flop that toggles at every
// falling edge, its outputs gated with the clock by an AND and a NAND gate.

#include "components/digital/BT_Taktgeber_slow.h"
#include "components/digital/Bt_And.h"
#include "components/digital/Bt_JKFF.h"
#include "components/digital/Bt_nand.h"
#include "components/Families.h"
#include "core/ClassRegistry.h"
#include "core/Schaltung.h"
#include "core/Text.h"
#include "frontpanel/FrontPanel.h"
#include "recorders/Recorders.h"
#include "workbench/Project.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

namespace {

template <class T>
T& place(TPlatine& board, int x, int y)
{
    auto c = std::make_unique<T>();
    c->X = x;
    c->Y = y;
    c->LayoutPins();
    return board.Insert(std::move(c));
}

QPoint at(const TBauteilPin& pin)
{
    return {pin.X, pin.Y};
}

// A wire with one bend at the column x.
void wire(TPlatine& board, QPoint a, QPoint b, int x)
{
    board.AddDrawnWire(a, QPoint(x, a.y()));
    if (a.y() != b.y())
        board.AddDrawnWire(QPoint(x, a.y()), QPoint(x, b.y()));
    board.AddDrawnWire(QPoint(x, b.y()), b);
}

void buildFlipFlopExample(TPlatine& board)
{
    auto& clock = place<TBTTaktgeber>(board, 1000, 1200);
    clock.Interval = 5;  // half a second high, half a second low
    auto& ff = place<TBTJKFF>(board, 1600, 1000);
    auto& gate = place<TBTAnd>(board, 2400, 900);
    auto& nand = place<TBTNand>(board, 2400, 1500);

    const QPoint out = at(clock.Output(0));
    wire(board, out, at(ff.Input(2)), 1400);
    // The clock also feeds the second input of both gates, along the bottom.
    const int bottom = 2000;
    board.AddDrawnWire(QPoint(1400, at(ff.Input(2)).y()), QPoint(1400, bottom));
    board.AddDrawnWire(QPoint(1400, bottom), QPoint(2260, bottom));
    board.AddDrawnWire(QPoint(2260, bottom), QPoint(2260, at(nand.Input(1)).y()));
    board.AddDrawnWire(QPoint(2260, at(nand.Input(1)).y()), at(nand.Input(1)));
    board.AddDrawnWire(QPoint(2260, at(nand.Input(1)).y()), QPoint(2260, at(gate.Input(1)).y()));
    board.AddDrawnWire(QPoint(2260, at(gate.Input(1)).y()), at(gate.Input(1)));
    // Q to the AND gate, /Q to the NAND gate.
    wire(board, at(ff.Output(0)), at(gate.Input(0)), 2180);
    wire(board, at(ff.Output(1)), at(nand.Input(0)), 2120);

    auto label = std::make_unique<TText>();
    label->X = 1000;
    label->Y = 700;
    label->SetText(QStringLiteral("Clock -> JK flip-flop -> gates"));
    board.Insert(std::move(label));
    board.NormalizeAllWires();
    board.SelectAll(false);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: example_projects <folder>\n");
        return 2;
    }
    RegisterFamilies(BoardObjectClasses());
    registerFrontPanel();
    registerRecorders();

    // A new project as the workbench makes it, saved in every language's folder.
    TProject project;
    buildFlipFlopExample(*project.RootBoard());
    for (const char* language : {"Beispiele", "Examples", "Exemples"}) {
        const QString folder = QString::fromLocal8Bit(argv[1]) + QLatin1Char('/') + QLatin1String(language);
        QDir().mkpath(folder);
        if (!project.Save(folder + QStringLiteral("/JK flip-flop.prj")))
            return 1;  // reported
    }
    return 0;
}
