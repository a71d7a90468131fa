#pragma once
// The board printout: a board's objects on the preview sheet or on the
// printer page.

#include <QSize>

class QPainter;
class TPlatine;
struct TPrintSettings;

// Draws the board's objects for a printout: on the preview sheet
// (`preview`; it moves with the preview offsets or is centred, and the
// position used becomes the board's print origin) or on the printer page
// (at the stored print origin). `area` is the sheet or the page in device
// pixels. The printout follows the board's zoom.
void PrintBoard(TPlatine& board, QPainter& painter, QSize area, bool preview, TPrintSettings& settings);
