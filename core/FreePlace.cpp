#include "core/FreePlace.h"

#include <algorithm>
#include <cmath>

namespace {

// The free place nearest to the item with its top left in the ranges
// [left, right] and [top, bottom] (each at least its first step), within
// `limit`; steps grow until at most `kMostPlaces` places are looked at.
std::optional<QPoint> nearestFreePlace(const QRect& item, QRect range, const std::vector<QRect>& taken, int step,
                                       int gap, const QRect& limit)
{
    constexpr qint64 kMostPlaces = 40000;
    range &= QRect(limit.topLeft(), QPoint(limit.right() - item.width() + 1, limit.bottom() - item.height() + 1));
    if (range.isEmpty() || step < 1)
        return std::nullopt;
    const auto firstStep = [](int from, int to, int s) { return int(std::ceil(double(to - from) / s)); };
    const auto lastStep = [](int from, int to, int s) { return int(std::floor(double(to - from) / s)); };
    for (;; step *= 2) {
        const int i0 = firstStep(item.left(), range.left(), step);
        const int i1 = std::max(i0, lastStep(item.left(), range.right(), step));
        const int j0 = firstStep(item.top(), range.top(), step);
        const int j1 = std::max(j0, lastStep(item.top(), range.bottom(), step));
        if (qint64(i1 - i0 + 1) * (j1 - j0 + 1) > kMostPlaces)
            continue;
        std::vector<QPoint> places;
        places.reserve(size_t((i1 - i0 + 1) * (j1 - j0 + 1)));
        for (int j = j0; j <= j1; ++j)
            for (int i = i0; i <= i1; ++i)
                places.emplace_back(i * step, j * step);
        // Nearest first; of two as near, the one further up, then further left.
        std::stable_sort(places.begin(), places.end(), [](QPoint a, QPoint b) {
            const qint64 da = qint64(a.x()) * a.x() + qint64(a.y()) * a.y();
            const qint64 db = qint64(b.x()) * b.x() + qint64(b.y()) * b.y();
            return da < db;
        });
        for (QPoint d : places) {
            const QRect moved = item.translated(d);
            if (!limit.contains(moved))
                continue;
            const QRect kept = moved.adjusted(-gap, -gap, gap, gap);
            if (std::none_of(taken.begin(), taken.end(), [&kept](const QRect& t) { return t.intersects(kept); }))
                return d;
        }
        return std::nullopt;
    }
}

} // namespace

std::optional<QPoint> FreePlaceOffset(const QRect& item, const QRect& view, const std::vector<QRect>& taken, int step,
                                      int gap, const QRect& limit)
{
    if (item.isEmpty())
        return QPoint(0, 0);
    if (!view.isEmpty()) {
        // Wholly in view (an item larger than the view at its edge).
        const QRect whole(view.topLeft(), QPoint(view.right() + 1 - std::min(item.width(), view.width()),
                                                 view.bottom() + 1 - std::min(item.height(), view.height())));
        if (const auto d = nearestFreePlace(item, whole, taken, step, gap, limit))
            return d;
        // At least half of it in view.
        const QRect half(view.topLeft(), QPoint(view.right() + 1 - (std::min(item.width(), view.width()) + 1) / 2,
                                                view.bottom() + 1 - (std::min(item.height(), view.height()) + 1) / 2));
        if (const auto d = nearestFreePlace(item, half, taken, step, gap, limit))
            return d;
    }
    // Beyond the view: right of or below everything there is a free place.
    QRect reach = view.isEmpty() ? item : view.united(item);
    for (const QRect& t : taken)
        reach |= t;
    reach.adjust(0, 0, gap + step, gap + step);
    return nearestFreePlace(item, reach, taken, step, gap, limit);
}
