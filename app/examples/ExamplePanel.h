#pragma once
// Panel decorations the examples lay out after ExampleBuilder::Bind():
// labels and bevel frames on a design (the root design or a macro's own).

#include "core/Colors.h"
#include "frontpanel/elements/decorations/FP_Deco.h"

#include <QRect>
#include <QSize>
#include <QString>

class ExampleBuilder;
class TDesign;
class TRahmen;

// The panel window of an example: titled, one page, with the size given,
// the title as a heading on top of the root design.
void SetUpPanelWindow(ExampleBuilder& b, const QString& title, const QString& page, QSize size);

// A line of text in Arial of that pixel height; bold for a heading.
TBeschriftung& AddLabel(TDesign& design, QRect bounds, const QString& text, int pixelHeight = 12, bool bold = false,
                        TBeschriftung::TAlignment alignment = TBeschriftung::taLeftJustify);
// A raised box around bounds, behind every other element of the design.
TRahmen& AddBox(TDesign& design, QRect bounds);
