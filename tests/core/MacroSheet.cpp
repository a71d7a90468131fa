/*
 * Macros, jumps and a pin component are placed and wired on the caller's board, stepped once and
 * painted into an image cut to their extent. Wires are normalized and the simulation prepared
 * before the step, so the painted levels are computed ones. The board keeps everything placed on
 * it, and callers can look up its components afterwards.
 */
#include "tests/core/MacroSheet.h"

#include "components/digital/BT_VCC.h"
#include "core/BT_Jump.h"
#include "core/Globals.h"
#include "tests/core/EngineTestSupport.h"

#include <QPainter>

QImage PaintMacroSheet(TPlatine& board, double zoom)
{
    auto& vcc = place<TBTVcc>(board, 100, 100);
    // Three pin components give a macro two inputs and two outputs: IN and CLK become inputs, OUT
    // the first output.
    auto build = [](TPlatine& inner) {
        place<TBTPin>(inner, 100, 100).SetLabel(QStringLiteral("IN"));
        place<TBTPin>(inner, 100, 300).SetLabel(QStringLiteral("CLK"));
        place<TBTPin>(inner, 100, 500).SetLabel(QStringLiteral("OUT"));
    };
    TMakro& plain = AddMacro(board, 500, 100, build);
    plain.SetMacroName(QStringLiteral("FILTER"));
    connect(board, vcc.Output(0), plain.Input(0));
    TMakro& selected = AddMacro(board, 1000, 100, build);
    selected.SetMacroName(QStringLiteral("COUNT"));
    board.SelectObject(&selected, true);
    TMakro& mirrored = AddMacro(board, 1500, 100, build);
    mirrored.SetMacroName(QStringLiteral("MIRROR"));
    mirrored.SetMirrored(true);
    board.AddPinStubs(mirrored);
    place<TBTPin>(board, 100, 700).SetLabel(QStringLiteral("A"));
    auto& source = place<TBTJump>(board, 300, 700);
    source.SetName(QStringLiteral("SPEED"));
    connect(board, vcc.Output(0), source.Input(0));
    place<TBTJumpTarget>(board, 1000, 700).SetName(QStringLiteral("SPEED"));
    place<TBTJumpTarget>(board, 1500, 700).SetMirrored(true);
    board.NormalizeAllWires();
    board.PrepareSimulation();
    SimulationRunning = true;
    board.SimulationStep();
    board.ShowPinLevels(true);
    board.ShowComponentStates(true);

    board.SetZoom(zoom);
    const TRect used = board.GetObjectsRect(false);
    const QRect pixels = board.BoardToScreen(used).adjusted(-20, -20, 20, 20);
    QImage sheet(pixels.size(), QImage::Format_RGB32);
    QPainter painter(&sheet);
    painter.setRenderHint(QPainter::Antialiasing);
    // Moves the cut-out's corner to the image's origin: a rectangle starting at (80, 60) lands at
    // (0, 0).
    painter.translate(-pixels.topLeft());
    board.Paint(painter, pixels);
    painter.end();
    // The flag is global, so it would otherwise stay on for the caller.
    SimulationRunning = false;
    return sheet;
}
