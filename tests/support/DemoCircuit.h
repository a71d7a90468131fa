#pragma once
// A small wired circuit of the test components for looking at the board and
// for measuring: four constant sources feeding gates and inverters through
// wires with corners, T-junctions, a crossing, an inverted input, an open
// input and a text label. Its objects lie within (900, 700) .. (3300, 2000).

#include <QPoint>

#include <initializer_list>

class TPlatine;

// A wire through the points, drawn as the mouse would.
void DrawWire(TPlatine& board, std::initializer_list<QPoint> points);

void BuildDemoCircuit(TPlatine& board);

// `count` copies of a block of components and wires side by side, in rows,
// for measurements: each block holds five components and ten segments.
void BuildLargeCircuit(TPlatine& board, int blocks);
