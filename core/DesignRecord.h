#pragma once
// The stream pieces and list rules every design shares: the element-in-board
// record, the frame fields at the end of the decorations block, the stored
// z-order and the bounds of all elements.

#include "core/FrontPanelSeam.h"
#include "core/Stream.h"

#include <memory>
#include <vector>

using ElementList = std::vector<std::unique_ptr<TFP_Element>>;

// Int left, Int top, then the element's own stream. A reader given a
// position no file holds raises StreamError(BadValue).
void WriteElementRecord(TFP_Element& element, StreamWriter& writer);
void ReadElementRecord(TFP_Element& element, StreamReader& reader, int fileVersion);

// Puts the list into stored z-order: elements whose z-order lies outside
// 1..n stay at the start, in their order; the others follow by z-order
// (equal values keep their order).
void SortByStoredZOrder(ElementList& elements);
// Union of all element bounds; empty without elements.
TRect UnionOfBounds(const ElementList& elements);

// The design's frame and background: the last fields of the decorations
// block, stored from file version 40 on.
template <class Design>
void WriteDesignFrame(const Design& d, StreamWriter& w)
{
    w.writeInteger(d.BorderWidth);
    w.writeInteger(d.BevelWidth);
    w.writeInteger(d.BevelInner);
    w.writeInteger(d.BevelOuter);
    w.writeInteger(std::int32_t(d.HintergrundFarbe));
    w.writeInteger(std::int32_t(d.Color));
    w.writeBoolean(d.FrameFollowsPanel);
    w.writeBoolean(d.BackgroundFollowsPanel);
}

template <class Design>
void ReadDesignFrame(Design& d, StreamReader& r, int fileVersion)
{
    if (fileVersion < 40)
        return;
    d.BorderWidth = r.readInteger();
    d.BevelWidth = r.readInteger();
    d.BevelInner = r.readInteger();
    d.BevelOuter = r.readInteger();
    d.HintergrundFarbe = TColor(r.readInteger());
    d.Color = TColor(r.readInteger());
    d.FrameFollowsPanel = r.readBoolean();
    d.BackgroundFollowsPanel = r.readBoolean();
}
