#pragma once
// The free place for a new item among those placed before, on the board
// and on the front panel.

#include <QPoint>
#include <QRect>

#include <optional>
#include <vector>

// Where a new item goes so that it lies on nothing placed before and can be
// seen: the offset, in whole steps, from `item` to the free place nearest to
// it. A free place keeps `gap` from every rectangle of `taken`. Places
// wholly inside `view` come first, then places of which at least half (of
// the width and of the height, as far as the view reaches) shows at the
// view's top left, then any place within `limit`, right of or below what
// is taken. An item larger than the view starts at its left or top edge.
// None when no place within `limit` is free.
std::optional<QPoint> FreePlaceOffset(const QRect& item, const QRect& view, const std::vector<QRect>& taken, int step,
                                      int gap, const QRect& limit);
