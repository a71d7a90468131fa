#pragma once
// Helpers of the engine tests: every board class registered, circuits built
// from components and wires (macros: AddMacro, core/Makro.h), board streams
// written and read back.

#include "core/Makro.h"
#include "core/Schaltung.h"
#include "core/Stream.h"

#include <QByteArray>

#include <functional>
#include <memory>
#include <vector>

// Core, digital and test components in BoardObjectClasses() (once).
void registerEngineClasses();

// A component at (x, y) on the board.
template <class T, class... Args>
T& place(TPlatine& board, int x, int y, Args&&... args)
{
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    c->X = x;
    c->Y = y;
    c->LayoutPins();
    return board.Insert(std::move(c));
}

// A wire from one pin's connection point to another's: a horizontal and a
// vertical segment (one when the points share a coordinate).
void connect(TPlatine& board, const TBauteilPin& from, const TBauteilPin& to);

// The board's object list as a file stream (with print settings) or a
// memory stream.
QByteArray writeBoard(TPlatine& board, bool fileStream = true);
// Reads an object list into the board (the elements into its panel design).
void readBoard(TPlatine& board, const QByteArray& bytes, int fileVersion = kCurrentFileVersion, bool fileStream = true);

// The numbers of the board's components, in list order.
std::vector<int> componentNumbers(const TPlatine& board);

// The first component of class T on the board, and the n-th (1-based).
template <class T>
T* findComponent(const TPlatine& board, int n = 1)
{
    for (const auto& o : board.Objects())
        if (auto* c = dynamic_cast<T*>(o.get()); c && --n == 0)
            return c;
    return nullptr;
}
