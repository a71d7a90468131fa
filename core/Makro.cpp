/*
 * Lets a whole circuit stand as one component on another board: the macro owns an inner board, and
 * its outer pins are counted and labelled from the macro pins lying on that board. Creation and
 * loading take the same path: the inner board first, then the panel design, then the contents, and
 * last the pin sync, which needs the contents in place. The panel design belongs either to the
 * design it is nested in or to the macro itself, and it can move from the first to the second.
 * When painted, the macro takes its pin levels from two lists of driving pins, indexed like its
 * inputs and outputs.
 */
#include "core/Makro.h"

#include "core/BoardPaint.h"
#include "core/ElementBinder.h"
#include "core/Globals.h"
#include "core/ReadContext.h"
#include "core/Schaltung.h"
#include "core/Stream.h"

#include <QPainter>
#include <QPolygon>

// =================================================================== TMakro

TMakro::TMakro()
{
    SetTypePrefix(QStringLiteral("MCR"));
    HelpContext = 13010;
    HasDialog = true;
    SetInputCount(1);
    SetOutputCount(1);
}

TMakro::~TMakro()
{
    // A macro freed before it reached a board (a failed read) takes its
    // design out of the design it was nested in.
    TakeBackPanelDesign();
    // This body runs before the members are destroyed, so the inner pins still exist while the
    // owner board drops its references to them.
    if (m_inner && Owner)
        Owner->ForgetInnerPins(*m_inner);
}

// The base class falls back to this text for the component's name, so a macro without a user name
// shows its macro name.
QString TMakro::GetTypeName() const
{
    if (!m_macroName.isEmpty())
        return m_macroName;
    return Lang3("Makro", "Macro", "Macro");
}

// Replaces the base names "E0", "E1" with empty ones. A count change names the pins anew, so
// labels given by SetPinName have to be set after the counts.
void TMakro::NameInputs()
{
    for (TBauteilPin& p : Inputs())
        p.SetName({});
}

void TMakro::NameOutputs()
{
    for (TBauteilPin& p : Outputs())
        p.SetName({});
}

QString TMakro::GetHint() const
{
    // A macro named "Adder" with number 3 gives "Adder 3", a carriage return and "Adder".
    return GetTypeName() + QLatin1Char(' ') + QString::number(Number()) + QLatin1Char('\r') + m_macroName;
}

void TMakro::SetNumber(int n)
{
    TIOBauteil::SetNumber(n);
    // The caption contains the number, so it is rebuilt after the base has stored the new one.
    updateDesignCaption();
}

void TMakro::updateDesignCaption()
{
    // Name and number may be set before a design exists; AdoptPanelDesign and EnsurePanelDesign
    // call this again once there is one.
    if (!PanelDesign)
        return;
    // The design's name is the level of its elements' state sections and
    // the panel window's title when the design is shown alone; the caption
    // adds the number, which tells two macros of one name apart.
    PanelDesign->SetElementName((QStringLiteral("Makro: ") + m_macroName).left(kMaxMacroDesignNameLength));
    PanelDesign->SetCaption(QStringLiteral("Makro ") + QString::number(Number()) + QStringLiteral(": ") +
                            m_macroName);
}

void TMakro::SetMacroName(const QString& name)
{
    m_macroName = name.left(kMaxMacroNameLength);
    updateDesignCaption();
}

// Copies only the macro name; the inner board, the pins and the design of the target stay as they
// are. A target that is not a macro, or is this macro, is left alone.
void TMakro::CopySettingsTo(TBauteil& target)
{
    auto* other = dynamic_cast<TMakro*>(&target);
    if (!other || other == this)
        return;
    other->SetMacroName(m_macroName);
    if (other->OnRename)
        other->OnRename(*other);
}

void TMakro::ForgetPins(const std::function<bool(const TBauteilPin*)>& gone)
{
    TIOBauteil::ForgetPins(gone);
    // PinHigh and DrawPinLevels follow these raw pointers, so an entry must not outlive its pin.
    // Entries are set to null instead of erased, because the position in the list is the pin's
    // index.
    for (std::vector<TBauteilPin*>* sources : {&InputSources, &OutputSources})
        for (TBauteilPin*& p : *sources)
            if (p && gone(p))
                p = nullptr;
}

// ------------------------------------------------------------------- pins

void TMakro::SetPinCount(int n)
{
    // The upper limit of 512 is even, so rounding an odd count up can't pass it. A count of 5
    // becomes 6, that is 3 inputs and 3 outputs.
    n = std::clamp(n, 0, 2 * kMaxPinCount);
    if (n % 2)
        ++n;
    SetInputCount(n / 2);
    SetOutputCount(n / 2);
}

// k counts from 1, through the inputs first and then the outputs. With 3 inputs and 3 outputs, k =
// 4 names Output(0); a k outside the pins is ignored.
void TMakro::SetPinName(int k, const QString& label)
{
    if (k < 1)
        return;
    if (k <= InputCount())
        Input(k - 1).SetName(label);
    else if (k - InputCount() <= OutputCount())
        Output(k - InputCount() - 1).SetName(label);
}

void TMakro::SyncPinsWithInnerBoard()
{
    if (!m_inner)
        return;
    // The counts come first: recreated pins start with empty names, so labels set earlier would be
    // lost.
    SetPinCount(m_inner->CountMacroPins());
    for (int k = 1; k <= PinCount(); ++k)
        SetPinName(k, m_inner->GetMacroPinLabel(k));
}

// ------------------------------------------------------ inner board, design

TPlatine& TMakro::CreateInnerBoard(TPlatine& holder)
{
    // The new board is set up in a local pointer, and the old inner board stays in place until the
    // swap at the end.
    auto inner = std::make_unique<TPlatine>();
    inner->ParentBoard = &holder;
    inner->OwningMacro = this;
    // A holder without a root is itself the top board. At any depth of nesting the inner board
    // therefore gets the outermost board as its root.
    inner->RootBoard = holder.RootBoard ? holder.RootBoard : &holder;
    inner->CopyStream = holder.CopyStream;
    inner->Palette = holder.Palette;
    // Its owner answers its events as it answers the holder's: shown as a
    // page, it is edited as the holder is.
    inner->OnNeuesBauteil = holder.OnNeuesBauteil;
    inner->OnEntferneBauteil = holder.OnEntferneBauteil;
    inner->OnAktTools = holder.OnAktTools;
    inner->OnSelectionChange = holder.OnSelectionChange;
    TBoardEditor& editor = inner->Editor();
    const TBoardEditor& outer = holder.Editor();
    editor.OnChange = outer.OnChange;
    editor.OnPopupRequest = outer.OnPopupRequest;
    editor.OnModeChange = outer.OnModeChange;
    editor.OnShowHint = outer.OnShowHint;
    inner->SetMode(TBoardMode::Select);
    inner->Editor().PreviousMode = TBoardMode::Select;
    // Macro 1 on board "MAIN" names its inner board "MAIN_MCR1". A macro that has no number yet
    // leaves the name unset here.
    if (Number() > 0)
        inner->SetBoardName(holder.BoardName() + QLatin1Char('_') + TypePrefix() + QString::number(Number()));
    // The assignment below frees the previous inner board, so the owner must drop its references
    // to those pins first.
    if (m_inner && Owner)
        Owner->ForgetInnerPins(*m_inner);
    m_inner = std::move(inner);
    return *m_inner;
}

TDesign& TMakro::AdoptPanelDesign(std::unique_ptr<TDesign> design)
{
    // From here the macro owns the design. A design it owned before is freed by the assignment,
    // and PanelDesign is moved to the new one directly afterwards.
    m_ownedDesign = std::move(design);
    PanelDesign = m_ownedDesign.get();
    updateDesignCaption();
    return *PanelDesign;
}

// Gives the macro a design once; later calls return the same one, whatever holder they pass. With
// a design on the holder the new one is nested in it, otherwise the macro owns it.
TDesign& TMakro::EnsurePanelDesign(TPlatine* holder)
{
    if (PanelDesign)
        return *PanelDesign;
    TDesign* parent = holder ? holder->PanelDesign() : nullptr;
    std::unique_ptr<TDesign> design = CreateDesign();
    if (!parent) {
        ParentDesign = nullptr;
        design->SetOwnerDesign(nullptr);
        return AdoptPanelDesign(std::move(design));
    }
    // The plain pointer is taken before the move, since ownership passes to the parent design and
    // the unique pointer is then empty.
    TDesign* nested = design.get();
    parent->InsertElement(std::move(design));
    ParentDesign = parent;
    PanelDesign = nested;
    TElementBinder::NestDesign(*this, *nested);
    updateDesignCaption();
    return *nested;
}

// Moves ownership of a nested design from the parent design back to the macro. It does nothing
// when there is no parent or no design, or when the macro already owns one; clearing ParentDesign
// makes a second call harmless.
void TMakro::TakeBackPanelDesign()
{
    if (!ParentDesign || !PanelDesign || m_ownedDesign)
        return;
    TElementBinder::UnnestDesign(*this, *PanelDesign);
    std::unique_ptr<TFP_Element> taken = ParentDesign->TakeElement(PanelDesign);
    ParentDesign = nullptr;
    if (!taken)
        return;
    taken->SetOwnerDesign(nullptr);
    // PanelDesign is not changed: the object stays the same and only its owner differs.
    m_ownedDesign.reset(dynamic_cast<TDesign*>(taken.release()));
}

void TMakro::LoadInner(ByteStream& stream, StreamReader& reader, TPlatine& holder, TReadContext& context)
{
    TPlatine& inner = CreateInnerBoard(holder);
    TDesign& design = EnsurePanelDesign(&holder);
    {
        // The inner components' elements land in the macro's design.
        const TDesignScope entered(context, &design);
        // Objects and decorations are read one after the other from the same reader, so this order
        // is the order of the data.
        inner.ReadObjects(stream, reader, context);
        design.LoadDecorations(reader, context.FileVersion);
    }
    for (const auto& o : inner.Objects())
        o->SetSelected(false);
    inner.NormalizeAllWires();
    // Runs only after the objects are read, because the pin count and the labels come from the
    // macro pins among them.
    SyncPinsWithInnerBoard();
    design.RestoreZOrder();
    // A macro without panel elements shows no empty panel.
    if (design.ElementCount() == 0)
        design.SetisVisible(false);
}

// ----------------------------------------------------------------- stream

void TMakro::WriteToStream(StreamWriter& w)
{
    // The order is base fields, macro name, panel data; ReadFromStream takes them in the same
    // order, so both must change together.
    TIOBauteil::WriteToStream(w);
    w.writeString(m_macroName);
    if (OnWritePanel) {
        OnWritePanel(*this, w.stream(), w);
    } else {
        // With no handler installed, a temporary board does the writing; the macro itself is
        // passed in as the source.
        TPlatine scratch;
        scratch.WriteMakroPanel(*this, w.stream(), w);
    }
}

void TMakro::ReadFromStream(StreamReader& r, int fileVersion)
{
    TIOBauteil::ReadFromStream(r, fileVersion);
    SetMacroName(r.readString());
    // Reading has no such fallback: the inner board needs a holder, which only the handler can
    // supply. Without one the read ends with a BadValue error.
    if (!OnReadPanel)
        r.fail(StreamError::Kind::BadValue,
               Lang3("Makro außerhalb einer Schaltung gelesen", "macro read outside a board",
                     "macro lue hors d´un circuit"));
    OnReadPanel(*this, r.stream(), r);
}

// ---------------------------------------------------------------- drawing

bool TMakro::PinHigh(bool isInput, int index) const
{
    // An index past the end of the list counts as no driver, just like a null entry. An input then
    // reads high, as an unconnected input does elsewhere, and an output reads low.
    const std::vector<TBauteilPin*>& sources = isInput ? InputSources : OutputSources;
    const TBauteilPin* driver = index < int(sources.size()) ? sources[size_t(index)] : nullptr;
    if (!driver)
        return isInput;
    return driver->Value >= kThreshold;
}

void TMakro::Paint(QPainter& painter)
{
    painter.save();
    const bool selected = GetSelected();
    const TRect& body = Body();

    // Pins and labels.
    painter.setFont(BoardFont(kPinFontHeight, TFont::Italic));
    auto drawPins = [&](bool isInput) {
        const std::span<const TBauteilPin> pins = isInput ? std::span<const TBauteilPin>(Inputs())
                                                          : std::span<const TBauteilPin>(Outputs());
        for (const TBauteilPin& p : pins) {
            // Later choices win: the connection state picks the colours, selection turns them red,
            // and black-and-white drawing overrides both.
            TColor line = p.Connected ? clBlack : clSilver;
            TColor text = p.Connected ? clMaroon : clSilver;
            if (selected)
                line = text = clRed;
            if (BlackWhite)
                line = text = clBlack;
            const bool left = PinOnLeft(isInput);
            painter.setPen(BoardPen(line, 3));
            // The line runs from the connection point towards the body, so its direction depends
            // on the side the pins are on.
            painter.drawLine(QPoint(p.X, p.Y), QPoint(left ? p.X + p.PinLength : p.X - p.PinLength, p.Y));
            painter.setPen(toQColor(text));
            // Names on the left end 6 units before the body, which is why their width is
            // subtracted; names on the right start 6 units after it.
            const int x = left ? body.Left - 6 - TextWidth(painter, p.Name()) : body.Right + 6;
            DrawTextAt(painter, x, p.Y - kPinFontHeight, p.Name());
        }
    };
    drawPins(true);
    drawPins(false);
    // Painted over the pin lines just drawn, so the level colours replace the connection and
    // selection colours.
    if (ShowPinLevels)
        DrawPinLevels(painter);

    // Body: the rectangle with a notch in the middle of its top edge (bottom
    // edge when mirrored).
    const int cx = body.Left + body.Width() / 2;
    // The notch is 40 wide and 20 deep. For a body from 0 to 100 it spans 30 to 70.
    QPolygon outline;
    if (!Mirrored()) {
        outline << QPoint(body.Left, body.Top) << QPoint(cx - 20, body.Top) << QPoint(cx - 20, body.Top + 20)
                << QPoint(cx + 20, body.Top + 20) << QPoint(cx + 20, body.Top) << QPoint(body.Right, body.Top)
                << QPoint(body.Right, body.Bottom) << QPoint(body.Left, body.Bottom);
    } else {
        outline << QPoint(body.Left, body.Top) << QPoint(body.Right, body.Top) << QPoint(body.Right, body.Bottom)
                << QPoint(cx + 20, body.Bottom) << QPoint(cx + 20, body.Bottom - 20)
                << QPoint(cx - 20, body.Bottom - 20) << QPoint(cx - 20, body.Bottom)
                << QPoint(body.Left, body.Bottom);
    }
    QPen bodyPen = BoardPen(clBlack, 8);
    bodyPen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(bodyPen);
    painter.setBrush(toQColor(BlackWhite ? clWhite : clBlack));
    painter.drawPolygon(outline);
    painter.setBrush(Qt::NoBrush);

    // Name and label.
    DrawCaption(painter, m_macroName, BlackWhite ? clBlack : clWhite);
    const QString label = TypePrefix() + QString::number(Number());
    painter.setFont(BoardFont(kPinFontHeight, TFont::Italic));
    painter.setPen(toQColor(BlackWhite ? clBlack : clSilver));
    DrawTextAt(painter, cx - TextWidth(painter, label) / 2, body.Bottom - 30, label);

    // The markers straddle the body's edge, so they are drawn after the filled body, which would
    // otherwise cover their inner half.
    if (ShowStates)
        DrawPinStates(painter);
    painter.restore();
}

void TMakro::DrawPinLevels(QPainter& painter)
{
    auto draw = [&](bool isInput) {
        const int n = isInput ? InputCount() : OutputCount();
        for (int i = 0; i < n; ++i) {
            const TBauteilPin& p = isInput ? Input(i) : Output(i);
            const std::vector<TBauteilPin*>& sources = isInput ? InputSources : OutputSources;
            const TBauteilPin* driver = i < int(sources.size()) ? sources[size_t(i)] : nullptr;
            // A pin without a driver is drawn red, on either side.
            const bool red = !driver || driver->Value >= kThreshold;
            painter.setPen(BoardPen(red ? clRed : clBlack, 3));
            const int towardsBody = PinOnLeft(isInput) ? p.PinLength : -p.PinLength;
            painter.drawLine(QPoint(p.X, p.Y), QPoint(p.X + towardsBody, p.Y));
        }
    };
    draw(true);
    draw(false);
}

void TMakro::DrawPinStates(QPainter& painter)
{
    const TRect& body = Body();
    auto draw = [&](bool isInput) {
        const int n = isInput ? InputCount() : OutputCount();
        for (int i = 0; i < n; ++i) {
            const TBauteilPin& p = isInput ? Input(i) : Output(i);
            // Outside a run every marker is drawn unlit, whatever values the driving pins still
            // hold.
            const bool lit = SimulationRunning && PinHigh(isInput, i);
            painter.setPen(BoardPen(lit ? clGray : clBlack, 1));
            painter.setBrush(toQColor(lit ? clLime : clSilver));
            const bool left = PinOnLeft(isInput);
            const int x = left ? body.Left : body.Right;
            // Inputs point into the body, outputs out of it.
            const int d = (left == isInput) ? 7 : -7;
            painter.drawPolygon(QPolygon({QPoint(x - d, p.Y - 7), QPoint(x + d, p.Y), QPoint(x - d, p.Y + 7)}));
        }
    };
    draw(true);
    draw(false);
    painter.setBrush(Qt::NoBrush);
}

// =================================================================== TBTPin

TBTPin::TBTPin()
{
    SetTypePrefix(QStringLiteral("Pin"));
    HelpContext = 18520;
    HasDialog = true;
    // One input and no output is the fixed shape of this component, and ReadFromStream accepts no
    // other.
    SetInputCount(1);
    SetOutputCount(0);
}

void TBTPin::NameInputs()
{
    for (TBauteilPin& p : Inputs())
        p.SetName({});
}

void TBTPin::NameOutputs()
{
    for (TBauteilPin& p : Outputs())
        p.SetName({});
}

QString TBTPin::GetTypeName() const
{
    return Lang3("Pin (Makros)", "Macro pin", "Broche macro");
}

QString TBTPin::GetHint() const
{
    // The label is added as a further line, and only when there is one, so an unlabelled pin gets
    // no empty line.
    QString hint = TIOBauteil::GetHint();
    if (!m_label.isEmpty())
        hint += QLatin1Char('\r') + m_label;
    return hint;
}

void TBTPin::Paint(QPainter& painter)
{
    TGrundBT::Paint(painter);
    painter.save();
    const TRect& body = Body();
    painter.setFont(BoardFont(kPinFontHeight));
    painter.setPen(toQColor(GetSelected() ? clRed : SymbolColor));
    const int w = TextWidth(painter, m_label);
    // The text is centred across the body by its measured width, so the font has to be set before
    // the width is taken.
    DrawTextAt(painter, body.Left + (body.Width() - w) / 2, body.Top + body.Height() / 2 - 24, m_label);
    painter.restore();
}

// Deliberately empty: a macro pin draws no state markers of its own.
void TBTPin::DrawPinStates(QPainter&) {}

void TBTPin::WriteToStream(StreamWriter& w)
{
    TGrundBT::WriteToStream(w);
    w.writeString(m_label);
}

void TBTPin::ReadFromStream(StreamReader& r, int fileVersion)
{
    // Taken before anything is read, so that an error about the pin counts names the start of this
    // component's data.
    const qint64 at = r.stream().position();
    TGrundBT::ReadFromStream(r, fileVersion);
    // The base has made the pins from the stored counts by now; a record with other counts is
    // rejected before its label is read.
    RequireFixedPins(*this, 1, 0, at);
    SetLabel(r.readString());
}

// Throws a BadValue error unless both counts match exactly. The message gives the class name and
// the counts found, for example "2/1 pins".
void RequireFixedPins(const TIOBauteil& c, int inputs, int outputs, qint64 dataOffset)
{
    if (c.InputCount() != inputs || c.OutputCount() != outputs)
        throw StreamError(StreamError::Kind::BadValue, dataOffset,
                          Lang3("%1: %2/%3 Pins", "%1: %2/%3 pins", "%1: %2/%3 broches")
                              .arg(c.ClassName())
                              .arg(c.InputCount())
                              .arg(c.OutputCount()));
}

// Builds a macro in code instead of from a stream. The callback fills the inner board, and the
// finished macro is then handed over to the holder, which owns it from then on.
TMakro& AddMacro(TPlatine& holder, int x, int y, const std::function<void(TPlatine& inner)>& build)
{
    auto macro = std::make_unique<TMakro>();
    macro->X = x;
    macro->Y = y;
    TPlatine& inner = macro->CreateInnerBoard(holder);
    macro->EnsurePanelDesign(&holder);
    build(inner);
    // Must follow the callback, which places the macro pins that are counted here.
    macro->SyncPinsWithInnerBoard();
    // X and Y were assigned directly, which moves no pins. With two inner macro pins the counts
    // stay at the constructor's 1 and 1, so the sync recreates nothing and this call is what
    // brings body and pins to the position.
    macro->LayoutPins();
    return holder.Insert(std::move(macro));
}
