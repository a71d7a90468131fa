/*
 * Builds two PreparedNets for a circuit so they can be compared: ReferencePreparation computes one
 * from scratch, PreparedState copies the other from fields already in the circuit. The first
 * clears the segments' net numbers, floods new ones through the nested boards, and only then looks
 * up drivers and wired outputs, since those steps match stubs by net number. Both follow the same
 * rules for skipping macro pins, ordering macro sources and storing null drivers, because the
 * comparison covers the maps' keys as well as their values. ReferencePreparation overwrites the
 * segments' numbers, so a PreparedState of the earlier numbering must be taken first.
 */
#include "tests/core/NetReference.h"

#include "core/Makro.h"

namespace {

std::vector<TSegment*> segmentsOf(const TPlatine& board)
{
    std::vector<TSegment*> list;
    for (const auto& o : board.Objects())
        if (auto* s = dynamic_cast<TSegment*>(o.get()))
            list.push_back(s);
    return list;
}

// Macros without an inner board are left out, so callers may dereference InnerBoard() unchecked.
std::vector<TMakro*> macrosOf(const TPlatine& board)
{
    std::vector<TMakro*> list;
    for (const auto& o : board.Objects())
        if (auto* m = dynamic_cast<TMakro*>(o.get()); m && m->InnerBoard())
            list.push_back(m);
    return list;
}

TBTPin* macroPin(const TPlatine& board, int number)
{
    for (const auto& o : board.Objects())
        if (auto* p = dynamic_cast<TBTPin*>(o.get()); p && p->Number() == number)
            return p;
    return nullptr;
}

// Only ends count: a segment ending in the middle of another does not touch it.
bool touch(const TSegment* s, const TSegment* r)
{
    return s->End1 == r->End1 || s->End2 == r->End2 || s->End1 == r->End2 || s->End2 == r->End1;
}

// Numbers nets from 1 across all boards together; 0 means not yet numbered. m_counter is the net
// being flooded, so it may change only between floods.
class Numbering {
public:
    void numberBoard(TPlatine& board)
    {
        for (TSegment* s : segmentsOf(board)) {
            if (s->NetNumber != 0)
                continue;
            ++m_counter;
            numberFrom(board, s);
        }
        // Inner boards come last: wires already reached through a macro's pins keep the outer
        // net's number, and the rest get new ones.
        for (TMakro* m : macrosOf(board))
            numberBoard(*m->InnerBoard());
    }

private:
    void numberFrom(TPlatine& board, TSegment* start)
    {
        // A map keeps its elements in place, so this reference and those held by outer floodNet
        // calls stay valid while other boards are added; only the vector's contents change.
        std::vector<TSegment*>& list = m_flood[&board];
        list = segmentsOf(board);
        const auto it = std::find(list.begin(), list.end(), start);
        floodNet(board, it == list.end() ? -1 : int(it - list.begin()));
    }

    void floodNet(TPlatine& board, int index)
    {
        std::vector<TSegment*>& list = m_flood[&board];
        if (index < 0 || !list[size_t(index)])
            return;
        TSegment* s = list[size_t(index)];
        // A list gathered afresh holds again segments that this flood has numbered; stopping here
        // ends the recursion on them.
        if (s->NetNumber == m_counter)
            return;
        s->NetNumber = m_counter;
        list[size_t(index)] = nullptr;
        // The list is gathered afresh when the flood comes back to this
        // board through a macro; it is read as it is at each turn.
        for (size_t j = 0; j < list.size(); ++j)
            if (list[j] && touch(s, list[j]))
                floodNet(board, int(j));
        for (const auto& o : board.Objects()) {
            if (auto* m = dynamic_cast<TMakro*>(o.get()); m && m->InnerBoard()) {
                TPlatine& inner = *m->InnerBoard();
                auto enter = [&](int number) {
                    TBTPin* p = macroPin(inner, number);
                    if (p && p->InputCount() > 0 && p->Input(0).Stub && p->Input(0).Stub->NetNumber == 0)
                        numberFrom(inner, p->Input(0).Stub);
                };
                // Macro pins are numbered from 1, inputs before outputs: with two inputs, the
                // first output (j = 0) enters at pin 3.
                for (int i = 0; i < m->InputCount(); ++i)
                    if (m->Input(i).Stub == s)
                        enter(i + 1);
                for (int j = 0; j < m->OutputCount(); ++j)
                    if (m->Output(j).Stub == s)
                        enter(m->InputCount() + j + 1);
            } else if (auto* p = dynamic_cast<TBTPin*>(o.get()); p && board.OwningMacro && board.ParentBoard) {
                // Reverses the pin numbering used on the way in: with two inputs, k = 3 gives
                // Output(0). A number outside both ranges leaves u null and nothing crosses to the
                // parent board.
                const TMakro& owner = *board.OwningMacro;
                const int k = p->Number();
                TSegment* t = p->InputCount() > 0 ? p->Input(0).Stub : nullptr;
                TSegment* u = nullptr;
                if (k >= 1 && k <= owner.InputCount())
                    u = owner.Input(k - 1).Stub;
                else if (k > owner.InputCount() && k - owner.InputCount() <= owner.OutputCount())
                    u = owner.Output(k - owner.InputCount() - 1).Stub;
                if (t && u && t != s && t->NetNumber == m_counter && u->NetNumber == 0)
                    numberFrom(*board.ParentBoard, u);
            }
        }
    }

    std::map<TPlatine*, std::vector<TSegment*>> m_flood;
    int m_counter = 0;
};

// Replaces macros by their contents, depth first in board order. findDriver takes the first match,
// so this order decides which of several outputs on one net counts as its driver.
void flatten(const TPlatine& board, std::vector<TIOBauteil*>& list)
{
    for (const auto& o : board.Objects()) {
        auto* c = dynamic_cast<TIOBauteil*>(o.get());
        if (!c || c->IsMacroPin())
            continue;
        if (c->IsMacro()) {
            if (c->InnerBoard())
                flatten(*c->InnerBoard(), list);
        } else {
            list.push_back(c);
        }
    }
}

const TBauteilPin* findDriver(const std::vector<TIOBauteil*>& flat, int net)
{
    for (TIOBauteil* c : flat)
        for (const TBauteilPin& out : c->Outputs())
            if (out.Stub && out.Stub->NetNumber == net)
                return &out;
    return nullptr;
}

// An unconnected pin counts as net 0. Numbering starts at 1, so findDriver matches no numbered
// wire and the pin's driver is null.
int netOf(const TSegment* stub)
{
    return stub ? stub->NetNumber : 0;
}

void resolve(const TPlatine& board, const std::vector<TIOBauteil*>& flat, PreparedNets& result)
{
    for (const auto& o : board.Objects()) {
        auto* c = dynamic_cast<TIOBauteil*>(o.get());
        if (!c || c->IsMacroPin())
            continue;
        if (auto* m = dynamic_cast<TMakro*>(c)) {
            // Entries are appended, so a macro must be visited only once per result; null entries
            // keep each position matched to its pin.
            std::vector<const TBauteilPin*>& sources = result.MacroSources[m];
            for (const TBauteilPin& p : m->Inputs())
                sources.push_back(findDriver(flat, netOf(p.Stub)));
            for (const TBauteilPin& p : m->Outputs())
                sources.push_back(findDriver(flat, netOf(p.Stub)));
        } else {
            for (const TBauteilPin& p : c->Inputs())
                result.Sources[&p] = findDriver(flat, netOf(p.Stub));
        }
    }
    const std::vector<TSegment*> wires = segmentsOf(board);
    // A driver found for one wire is handed to the later wires of its net on this board, which the
    // count() test then skips. Null is stored too, so an undriven wire still has a key.
    for (size_t k = 0; k < wires.size(); ++k) {
        if (result.WireDrivers.count(wires[k]))
            continue;
        const TBauteilPin* driver = findDriver(flat, wires[k]->NetNumber);
        result.WireDrivers[wires[k]] = driver;
        if (!driver)
            continue;
        for (size_t later = k + 1; later < wires.size(); ++later)
            if (wires[later]->NetNumber == wires[k]->NetNumber)
                result.WireDrivers[wires[later]] = driver;
    }
    for (TMakro* m : macrosOf(board))
        resolve(*m->InnerBoard(), flat, result);
}

void collectSegments(const TPlatine& board, PreparedNets& result)
{
    // Numbers are copied by value, so the result outlasts a later renumbering of the segments.
    for (TSegment* s : segmentsOf(board))
        result.Nets[s] = s->NetNumber;
    for (TMakro* m : macrosOf(board))
        collectSegments(*m->InnerBoard(), result);
}

void clearNets(const TPlatine& board)
{
    // Old numbers must go on every level first, since numberBoard takes a nonzero segment as done.
    for (TSegment* s : segmentsOf(board))
        s->NetNumber = 0;
    for (TMakro* m : macrosOf(board))
        clearNets(*m->InnerBoard());
}

} // namespace

PreparedNets ReferencePreparation(TPlatine& root)
{
    clearNets(root);
    Numbering().numberBoard(root);
    PreparedNets result;
    collectSegments(root, result);
    std::vector<TIOBauteil*> flat;
    flatten(root, flat);
    resolve(root, flat, result);
    for (TIOBauteil* q : flat) {
        for (const TBauteilPin& out : q->Outputs()) {
            // A connected output meets itself in the inner loop, so its list includes itself.
            // Three outputs on net 4 each get a list of three; an unconnected output's list stays
            // empty and is erased below.
            std::vector<const TBauteilPin*>& wired = result.Wired[&out];
            for (TIOBauteil* s : flat)
                for (const TBauteilPin& other : s->Outputs())
                    if (out.Stub && other.Stub && out.Stub->NetNumber == other.Stub->NetNumber &&
                        std::find(wired.begin(), wired.end(), &other) == wired.end())
                        wired.push_back(&other);
            // An output alone on its net drives it alone: no wired list.
            if (wired.size() < 2)
                result.Wired.erase(&out);
        }
    }
    return result;
}

namespace {

void collectState(const TPlatine& board, PreparedNets& result)
{
    for (const auto& o : board.Objects()) {
        if (auto* s = dynamic_cast<TSegment*>(o.get())) {
            result.Nets[s] = s->NetNumber;
            result.WireDrivers[s] = s->Driver;
            continue;
        }
        auto* c = dynamic_cast<TIOBauteil*>(o.get());
        if (!c || c->IsMacroPin())
            continue;
        if (auto* m = dynamic_cast<TMakro*>(c)) {
            std::vector<const TBauteilPin*>& sources = result.MacroSources[m];
            // Inputs first, then outputs, the order resolve() builds in.
            sources.assign(m->InputSources.begin(), m->InputSources.end());
            sources.insert(sources.end(), m->OutputSources.begin(), m->OutputSources.end());
            if (m->InnerBoard())
                collectState(*m->InnerBoard(), result);
            continue;
        }
        for (const TBauteilPin& p : c->Inputs())
            result.Sources[&p] = p.Source;
        // Outputs without a wired object get no entry, matching the lists that
        // ReferencePreparation erases.
        for (const TBauteilPin& p : c->Outputs())
            if (p.Wired)
                result.Wired[&p].assign(p.Wired->Outputs().begin(), p.Wired->Outputs().end());
    }
}

} // namespace

PreparedNets PreparedState(TPlatine& root)
{
    PreparedNets result;
    collectState(root, result);
    return result;
}
