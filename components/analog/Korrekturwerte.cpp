#include "components/analog/Korrekturwerte.h"

#include "core/Stream.h"

#include <algorithm>

namespace {

bool inputBelow(Extended x, const TKorrekturwert& p)
{
    return x < p.Input;
}

// The value of the line through a and b at x.
Extended onSegment(const TKorrekturwert& a, const TKorrekturwert& b, Extended x)
{
    if (a.Input == b.Input)
        return x < a.Input ? a.Output : b.Output;
    const Extended m = (b.Output - a.Output) / (b.Input - a.Input);
    return m * x + (b.Output - m * b.Input);
}

} // namespace

void TKorrekturwerte::Add(Extended input, Extended output)
{
    const auto at = std::upper_bound(m_points.begin(), m_points.end(), input, inputBelow);
    m_points.insert(at, TKorrekturwert{input, output});
}

void TKorrekturwerte::Change(int index, Extended input, Extended output)
{
    if (index < 0 || index >= Count())
        return;
    m_points.erase(m_points.begin() + index);
    Add(input, output);
}

void TKorrekturwerte::Delete(int index)
{
    if (index >= 0 && index < Count())
        m_points.erase(m_points.begin() + index);
}

void TKorrekturwerte::Reset()
{
    m_points = {{0, 0}, {1, 1}};
}

int TKorrekturwerte::IndexOf(Extended x) const
{
    const auto at = std::lower_bound(m_points.begin(), m_points.end(), x,
                                     [](const TKorrekturwert& p, Extended v) { return p.Input < v; });
    return at == m_points.end() ? Count() - 1 : int(at - m_points.begin());
}

Extended TKorrekturwerte::Lookup(Extended x) const
{
    const int n = Count();
    if (n < kMinPoints)
        return n == 1 ? m_points[0].Output : x;
    // The segment ends at the first point from index 1 whose input is at
    // least x, at the last point when there is none: above the table that
    // is the last segment, below it the first.
    const TKorrekturwert* p = m_points.data();
    const TKorrekturwert* hi =
        std::lower_bound(p + 1, p + n - 1, x, [](const TKorrekturwert& a, Extended v) { return a.Input < v; });
    return onSegment(hi[-1], hi[0], x);
}

void TKorrekturwerte::WriteToStream(StreamWriter& writer) const
{
    writer.writeInteger(Count());
    for (const TKorrekturwert& p : m_points) {
        writer.writeFloat(p.Input);
        writer.writeFloat(p.Output);
    }
}

void TKorrekturwerte::ReadFromStream(StreamReader& reader)
{
    const int count = reader.readInteger();
    std::vector<TKorrekturwert> read;
    // Grows with the points actually read: a damaged count ends in a
    // StreamError at the end of the data, not in a huge reservation.
    for (int i = 0; i < count; ++i) {
        const Extended input = reader.readFloat();
        const Extended output = reader.readFloat();
        const auto at = std::upper_bound(read.begin(), read.end(), input, inputBelow);
        read.insert(at, TKorrekturwert{input, output});
    }
    if (int(read.size()) < kMinPoints)
        Reset();
    else
        m_points = std::move(read);
}
