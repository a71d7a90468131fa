// "JK flip-flop": a clock driving a JK flip-flop that toggles at every
// falling edge, its outputs gated with the clock by an AND and a NAND gate.

#include "app/examples/Examples.h"

#include "components/digital/BT_Taktgeber_slow.h"
#include "components/digital/Bt_And.h"
#include "components/digital/Bt_JKFF.h"
#include "components/digital/Bt_nand.h"

void BuildFlipFlopExample(ExampleBuilder& b)
{
    TPlatine& board = b.Board();
    auto& clock = Place<TBTTaktgeber>(board, 1000, 1200);
    clock.Interval = 5;  // a quarter second high, a quarter second low
    auto& ff = Place<TBTJKFF>(board, 1600, 1000);
    auto& gate = Place<TBTAnd>(board, 2400, 900);
    auto& nand = Place<TBTNand>(board, 2400, 1500);

    Wire(board, clock.Output(0), ff.Input(2), 1400);
    // The clock also feeds the second input of both gates, along the bottom.
    const int bottom = 2000;
    board.AddDrawnWire(QPoint(1400, At(ff.Input(2)).y()), QPoint(1400, bottom));
    board.AddDrawnWire(QPoint(1400, bottom), QPoint(2260, bottom));
    board.AddDrawnWire(QPoint(2260, bottom), QPoint(2260, At(nand.Input(1)).y()));
    board.AddDrawnWire(QPoint(2260, At(nand.Input(1)).y()), At(nand.Input(1)));
    board.AddDrawnWire(QPoint(2260, At(nand.Input(1)).y()), QPoint(2260, At(gate.Input(1)).y()));
    board.AddDrawnWire(QPoint(2260, At(gate.Input(1)).y()), At(gate.Input(1)));
    // Q to the AND gate, /Q to the NAND gate.
    Wire(board, ff.Output(0), gate.Input(0), 2180);
    Wire(board, ff.Output(1), nand.Input(0), 2120);

    Remark(board, 1000, 700,
           b.Text("Taktgeber -> JK-Flipflop -> Gatter", "Clock -> JK flip-flop -> gates",
                  "Horloge -> bascule JK -> portes"));
    b.Bind();
}
