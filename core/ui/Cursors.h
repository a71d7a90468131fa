#pragma once
// The program's own mouse cursors, kept in a table by number as the board
// and the main window use them (cursor 1 is the magnifier of zoom mode, 15
// the text tool ...). LoadCursors() fills the table at start-up (the first
// ScreenCursor does when nobody has); numbers not in the table give the arrow.

#include <QCursor>

enum TCursorId : int {
    crLupe = 1,        // "LUPE": magnifier (zoom mode, run mode over the board)
    crFinger = 2,      // "Finger": pointing finger
    crLoeten = 3,      // "LOETEN": soldering iron
    crHand = 4,        // "HAND": open hand
    crAnschluss = 14,  // "ANSCHLUSS": connection point
    crText = 15,       // "TEXT": text tool
    crInvert = 16,     // "INVERT": invert a pin
};

void LoadCursors();
QCursor ScreenCursor(int id);
