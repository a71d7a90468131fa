#pragma once
// A board of macros (plain, selected, mirrored, driven), a macro pin
// component and jumps, run one step with the live display on and painted:
// the engine tests check it, the screenshot tool writes it out.

#include <QImage>

class TPlatine;

// Builds the sheet on the empty board and paints the objects' rectangle
// (with a margin) at the zoom.
QImage PaintMacroSheet(TPlatine& board, double zoom);
