/*
 * Puts decorations on an example's panel once the builder has bound its circuit. The window's
 * title, page and size only go into the builder's Record, while labels and boxes become elements
 * of the given design at once.
 */
#include "app/examples/ExamplePanel.h"

#include "app/examples/ExampleKit.h"
#include "frontpanel/design/Design.h"
#include "frontpanel/elements/decorations/FP_Deco.h"
#include "workbench/Project.h"

#include <cmath>

void SetUpPanelWindow(ExampleBuilder& b, const QString& title, const QString& page, QSize size)
{
    b.Record.Titel = title;
    b.Record.Pages = QStringList{page};
    b.Record.Width = size.width();
    b.Record.Height = size.height();
    // The heading starts at 16 and is 40 narrower than the window: a width of 420 gives 380,
    // leaving 24 free on the right.
    AddLabel(*b.Project().RootDesign(), {16, 8, size.width() - 40, 24}, title, 18, true);
}

TBeschriftung& AddLabel(TDesign& design, QRect bounds, const QString& text, int pixelHeight, bool bold,
                        TBeschriftung::TAlignment alignment)
{
    auto& label = dynamic_cast<TBeschriftung&>(design.AddElement(QStringLiteral("TBeschriftung")));
    label.Font.Height = -pixelHeight;
    // Halves round to even in the default rounding mode: 18 pixels give 13.5 and become 14, 14
    // give 10.5 and become 10.
    label.Font.Size = int(std::nearbyint(pixelHeight * 0.75));  // points at 96 dpi
    label.Font.Style = bold ? TFont::Bold : 0;
    label.Alignment = alignment;
    label.SetShowHint(false);
    label.SetLabelText(text);
    label.SetElementBounds(bounds);
    return label;
}

TRahmen& AddBox(TDesign& design, QRect bounds)
{
    auto& box = dynamic_cast<TRahmen&>(design.AddElement(QStringLiteral("TRahmen")));
    box.Shape = TRahmen::bsBox;
    box.Style = TRahmen::bsRaised;
    box.SetElementBounds(bounds);
    // ToBack() takes no element and works on the selection, so the box must be the only one
    // selected; a selection made earlier is lost.
    design.ClearSelection();
    design.SelectElement(design.IndexOfElement(&box));
    dynamic_cast<TPanelDesign&>(design).ToBack();
    design.ClearSelection();
    return box;
}
