/*
 * Puts the choice made in a list element on a component's outputs: the text on output 0, the index
 * on those after it. The selection list has no mode field: exactly two outputs mean analog, a
 * larger count digital, so code that sets the count also sets the mode. FitOutputCount sizes the
 * digital form when an element is bound to it reports changed settings, and Calculate spreads the
 * index over whatever outputs there are. The set list has a fixed pair of outputs and writes them
 * in every step.
 */
#include "frontpanel/components/BT_Listen.h"

#include "core/BoardPaint.h"
#include "core/FrontPanelSeam.h"
#include "core/Globals.h"
#include "frontpanel/components/BT_Joystick.h"
#include "frontpanel/components/BT_Poti.h"

#include <QPainter>

#include <algorithm>

namespace {

// The line colour of a symbol: red while selected, black in a
// black-and-white printout.
TColor Ink(const TIOBauteil& c)
{
    return c.BlackWhite ? clBlack : (c.GetSelected() ? clRed : c.SymbolColor);
}

// "SET" or "HEX" in grey, bold, font height 32, at (x, y).
void GreyWord(QPainter& painter, int x, int y, const QString& word)
{
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setFont(BoardFont(32, 1));
    painter.setPen(toQColor(clGray));
    DrawTextAt(painter, x, y, word);
    painter.restore();
}

} // namespace

// ---------------------------------------------------------------- selection list

TBTAuswahlliste::TBTAuswahlliste()
{
    SetFPElementClass(QStringLiteral("TAuswahlliste"));
    SetTypePrefix(QStringLiteral("LI"));
    HasDialog = true;
    HelpContext = 18125;
    // Digital, with the outputs the entries of a new, empty list give.
    SetOutputCount(3);
    // Needs the count of 3 set just before: with two outputs the component would count as analog
    // and this would return at once. No element is bound yet, so the count stays 3.
    FitOutputCount();
    NameOutputs();
}

TBTAuswahlliste::~TBTAuswahlliste()
{
    // Ends the token before members and base classes are torn down, so a notice arriving from then
    // on finds it expired.
    m_alive.reset();
}

QString TBTAuswahlliste::GetTypeName() const
{
    return Lang3("Auswahlliste\rhexadezimal", "HEX selection", "Sélection HEX");
}

void TBTAuswahlliste::NameOutputs()
{
    const int n = OutputCount();
    if (n > 0)
        Output(0).SetName(QStringLiteral("$"));
    if (n == 2) {
        Output(1).SetName(QStringLiteral("Z"));
        return;
    }
    // Counts down so that the last output is D0: with n = 5, outputs 1 to 4 become D3, D2, D1, D0.
    for (int k = 1; k < n; ++k)
        Output(k).SetName(QStringLiteral("D%1").arg(n - 1 - k));
}

void TBTAuswahlliste::FitOutputCount()
{
    if (Analog())
        return;
    const ISelectionListElement* element = list();
    const long long entries = element ? element->EntryCount() : 0;
    int n = 3;
    // n - 1 outputs carry bits, so they can tell 2^(n-1) entries apart. With 5 entries, n = 3
    // gives 4, too few, and n = 4 gives 8, so three bits are used; 4 entries stay at n = 3. The
    // shift is done in long long because it can reach 31, too far for a 32-bit int.
    while (n < kMaxOutputs && (1LL << (n - 1)) < entries)
        ++n;
    SetOutputCount(n);
}

void TBTAuswahlliste::SetFPElement(TFP_Element* element)
{
    TElementBound::SetFPElement(element);
    // The element's notice counts only while the component lives and is
    // bound to it (an element the component left keeps a silent handler).
    if (ISelectionListElement* now = list()) {
        now->SetSettingsChanged([token = std::weak_ptr<int>(m_alive), this, now] {
            // The token must be tested first: list() reads a member of this component, which may
            // be gone by then. The comparison with now drops notices from an element that has
            // since been replaced.
            if (!token.expired() && list() == now)
                FitOutputCount();
        });
    }
}

void TBTAuswahlliste::SimStart()
{
    TBTFront::SimStart();
    if (ISelectionListElement* element = list()) {
        element->ShowAllEntries();
        SetOutputString(0, element->SelectedText());
    }
    // A chosen entry has an index of 0 or more and so differs from -1, which makes the first step
    // write all outputs.
    m_last = -1;
}

void TBTAuswahlliste::Calculate()
{
    const ISelectionListElement* element = list();
    if (!element)
        return;
    const int a = element->SelectedIndex();
    if (a == m_last)
        return;
    SetOutputString(0, element->SelectedText());
    const int n = OutputCount();
    if (n == 2) {
        SetOutputValue(1, a);
    } else {
        // "D0" is the last output; -1 is all ones.
        const auto bits = std::uint32_t(a);
        // Output k takes bit n - 1 - k. Index 5 with n = 5 gives 0, 1, 0, 1 on outputs 1 to 4. At
        // 33 outputs the largest shift is 31, still valid for the 32-bit value.
        for (int k = 1; k < n; ++k)
            SetOutputBool(k, (bits >> (n - 1 - k)) & 1u);
    }
    m_last = a;
}

void TBTAuswahlliste::ReadFromStream(StreamReader& reader, int fileVersion)
{
    TBTFront::ReadFromStream(reader, fileVersion);
    // A stored count of 2 passes unchanged and so keeps the analog mode; 0 becomes 2 and 50
    // becomes 33.
    ImposeOutputsOnly(*this, std::clamp(OutputCount(), 2, kMaxOutputs));
}

bool TBTAuswahlliste::AllowsPinCounts(int inputs, int outputs) const
{
    return inputs == 0 && outputs >= 2 && outputs <= kMaxOutputs;
}

void TBTAuswahlliste::Paint(QPainter& painter)
{
    TBTFront::Paint(painter);
    const QPoint m = AdjustorCentre(*this);
    const int cx = m.x(), cy = m.y();
    painter.save();
    const TColor ink = Ink(*this);
    painter.setPen(BoardPen(GetSelected() && !BlackWhite ? clRed : ink, 2));
    painter.setBrush(toQColor(GetSelected() && !BlackWhite ? clRed : clSilver));
    painter.drawRect(QRect(QPoint(cx - 26, cy - 55), QPoint(cx + 26, cy + 7)));
    painter.setPen(BoardPen(SymbolColor, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolygon(QPolygon({QPoint(cx - 20, cy - 40), QPoint(cx + 20, cy - 40), QPoint(cx, cy - 5)}));
    painter.restore();
    GreyWord(painter, cx - 28, cy + 10, QStringLiteral("HEX"));
}

// ---------------------------------------------------------------- set list

TBTSetliste::TBTSetliste()
{
    SetFPElementClass(QStringLiteral("TSetliste"));
    SetTypePrefix(QStringLiteral("SL"));
    HelpContext = 18140;
    SetOutputCount(2);
    NameOutputs();
}

QString TBTSetliste::GetTypeName() const
{
    return Lang3("Setliste", "Set list", "Liste de réglages");
}

void TBTSetliste::NameOutputs()
{
    const char* names[] = {"$", "i"};
    // Bounded by the pins as well as by the table, since the count may differ from 2 when this is
    // called.
    for (int i = 0; i < OutputCount() && i < 2; ++i)
        Output(i).SetName(QLatin1String(names[i]));
}

void TBTSetliste::Calculate()
{
    const ISetListElement* element = m_element;
    if (!element)
        return;
    const int i = element->ListIndex();
    SetOutputValue(1, i);
    // Without a choice the text is forced empty here, whatever the element would return for
    // ListText.
    SetOutputString(0, i < 0 ? QString() : element->ListText());
}

void TBTSetliste::PrepareRun(TRunContext& run)
{
    TBTFront::PrepareRun(run);
    if (m_element)
        m_element->RefreshFiles();
}

void TBTSetliste::ReadFromStream(StreamReader& reader, int fileVersion)
{
    TBTFront::ReadFromStream(reader, fileVersion);
    ImposeOutputsOnly(*this, 2);
}

void TBTSetliste::Paint(QPainter& painter)
{
    TBTFront::Paint(painter);
    const QPoint m = AdjustorCentre(*this);
    GreyWord(painter, m.x() - 28, m.y() - 30, QStringLiteral("SET"));
}
