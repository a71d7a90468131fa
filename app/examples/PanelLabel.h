#pragma once
// Text labels on an example's front panel: a line of text at a place of
// the project's root design, in Arial of a pixel height, plain or bold.

#include "app/examples/ExampleKit.h"
#include "frontpanel/FP_Deco.h"
#include "workbench/Project.h"

#include <QRect>

#include <cmath>

inline TBeschriftung& PanelLabel(ExampleBuilder& b, const QRect& bounds, const QString& text, int pixels = 12,
                                 bool bold = false,
                                 TBeschriftung::TAlignment alignment = TBeschriftung::taLeftJustify)
{
    auto& label = dynamic_cast<TBeschriftung&>(b.Project().RootDesign()->AddElement(TBeschriftung::StaticClassName()));
    label.SetLabelText(text);
    label.Font.Height = -pixels;
    label.Font.Size = int(std::nearbyint(pixels * 0.75));  // points at 96 dpi, halves to even
    label.Font.Style = bold ? TFont::Bold : 0;
    label.Alignment = alignment;
    label.SetShowHint(false);
    label.SetElementBounds(bounds);
    return label;
}
