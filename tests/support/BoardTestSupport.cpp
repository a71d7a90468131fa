/*
 * Plays mouse input on a board and reads back what the board then holds. The driver turns board
 * points into pixels and hands them to the board's mouse handlers; clicks and drags are put
 * together from the single presses, moves and releases. Segments are read back from the object
 * list, split by whether they are stubs. The view's overlay starts black, so any other pixel
 * counts as ink.
 */
#include "tests/support/BoardTestSupport.h"

#include <algorithm>
#include <string>

TestBoardView::TestBoardView(QSize client) : Client(client), Overlay(client, QImage::Format_RGB32)
{
    Overlay.fill(Qt::black);
}

int TestBoardView::OverlayInk() const
{
    int n = 0;
    for (int y = 0; y < Overlay.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(Overlay.constScanLine(y));
        // The mask drops the top byte, which is 0xFF in an RGB32 image; with it, black
        // (0xFF000000) would count as ink.
        for (int x = 0; x < Overlay.width(); ++x)
            n += (line[x] & 0xFFFFFF) != 0;
    }
    return n;
}

void BoardDriver::Down(QPoint board, Qt::MouseButton button, Qt::KeyboardModifiers mods)
{
    m_board.MouseDown(button, mods, Px(board));
}

void BoardDriver::Move(QPoint board, Qt::KeyboardModifiers mods)
{
    m_board.MouseMove(mods, Px(board));
}

void BoardDriver::Up(QPoint board, Qt::MouseButton button, Qt::KeyboardModifiers mods)
{
    m_board.MouseUp(button, mods, Px(board));
}

void BoardDriver::Click(QPoint board, Qt::MouseButton button, Qt::KeyboardModifiers mods)
{
    Down(board, button, mods);
    Up(board, button, mods);
}

void BoardDriver::Drag(QPoint from, const std::vector<QPoint>& path, Qt::KeyboardModifiers mods)
{
    Down(from, Qt::LeftButton, mods);
    for (QPoint p : path)
        Move(p, mods);
    // With an empty path the button goes up where it went down, which makes the drag a plain left
    // click.
    Up(path.empty() ? from : path.back(), Qt::LeftButton, mods);
}

std::vector<TSegment*> BoardDriver::Wires() const
{
    std::vector<TSegment*> wires;
    for (const auto& o : m_board.Objects())
        if (auto* s = dynamic_cast<TSegment*>(o.get()); s && !s->IsStub())
            wires.push_back(s);
    return wires;
}

std::vector<TSegment*> BoardDriver::Stubs() const
{
    std::vector<TSegment*> stubs;
    for (const auto& o : m_board.Objects())
        if (auto* s = dynamic_cast<TSegment*>(o.get()); s && s->IsStub())
            stubs.push_back(s);
    return stubs;
}

std::vector<std::string> BoardDriver::WireTexts() const
{
    std::vector<std::string> texts;
    for (TSegment* s : Wires()) {
        // A wire from (140, 40) to a junction at (300, 40) reads "140,40-300,40*". The ends keep
        // their stored order, so the same wire held the other way round gives another text.
        std::string t = std::to_string(s->End1.x()) + "," + std::to_string(s->End1.y()) + (s->Junction1 ? "*" : "") +
                        "-" + std::to_string(s->End2.x()) + "," + std::to_string(s->End2.y()) +
                        (s->Junction2 ? "*" : "");
        texts.push_back(t);
    }
    std::sort(texts.begin(), texts.end());
    return texts;
}
