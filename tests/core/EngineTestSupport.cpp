/*
 * Wires pins together and carries a board's object list to bytes and back; a round trip passes the
 * same fileStream value to writeBoard and readBoard.
 */
#include "tests/core/EngineTestSupport.h"

#include "app/Families.h"
#include "core/ReadContext.h"
#include "tests/support/TestComponents.h"

void registerEngineClasses()
{
    // The initialiser of a local static runs once, so repeated calls from many tests register
    // nothing twice.
    static const bool done = [] {
        RegisterFamilies(BoardObjectClasses());
        registerTestComponents(BoardObjectClasses());
        return true;
    }();
    (void)done;
}

void connect(TPlatine& board, const TBauteilPin& from, const TBauteilPin& to)
{
    const QPoint a(from.X, from.Y);
    const QPoint b(to.X, to.Y);
    if (a.x() == b.x() || a.y() == b.y()) {
        board.AddWire(a, b);
        return;
    }
    // From (10, 20) to (50, 80) the corner is (50, 20): horizontal first, then vertical.
    const QPoint corner(b.x(), a.y());
    board.AddWire(a, corner);
    board.AddWire(corner, b);
}

QByteArray writeBoard(TPlatine& board, bool fileStream)
{
    ByteStream stream(fileStream);
    StreamWriter writer(stream);
    board.WriteObjects(stream, writer, false);
    return stream.data();
}

void readBoard(TPlatine& board, const QByteArray& bytes, int fileVersion, bool fileStream)
{
    ByteStream stream(bytes, fileStream);
    StreamReader reader(stream);
    TReadContext context(fileVersion);
    // Comes before ReadObjects, which takes the design for the elements from the context.
    context.PushDesign(board.PanelDesign());
    board.ReadObjects(stream, reader, context);
}

std::vector<int> componentNumbers(const TPlatine& board)
{
    std::vector<int> numbers;
    for (const auto& o : board.Objects())
        if (auto* c = dynamic_cast<const TIOBauteil*>(o.get()))
            numbers.push_back(c->Number());
    return numbers;
}
