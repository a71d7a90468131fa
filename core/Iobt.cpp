/*
 * Holds the pins, geometry, name, selection and stream form of a component with inputs and
 * outputs. Other pins and wires refer to its pins by address, so a changed pin count puts the old
 * pins into m_retired instead of freeing them, and the methods that clear links go through those
 * too. Positions are derived: LayoutPins computes the body and pin places from X, Y, the pin
 * counts and m_mirrored, and has to run after any of them changes. ReadFromStream sets counts and
 * mirroring through the same setters as other callers, then fills in the flags of the resulting
 * pins.
 */
#include "core/Iobt.h"

#include "core/BoardPaint.h"
#include "core/ElementBinder.h"
#include "core/Globals.h"
#include "core/ReadContext.h"
#include "core/Segment.h"
#include "core/Stream.h"

#include <QPainter>

#include <algorithm>
#include <utility>

// Called by SetSelected for a stub wire once its new selection is set. It may be left empty.
std::function<void(TBauteil&)> OnStubSelectionChanged;

namespace {

// A pin count from a stream, refused beyond what a component can have.
int readPinCount(StreamReader& r, const QString& what)
{
    // Taken before the read, so the error names where the number starts, not where it ends.
    const qint64 at = r.stream().position();
    const std::int32_t n = r.readInteger();
    if (n < 0 || n > kMaxPinCount)
        throw StreamError(StreamError::Kind::BadValue, at, QStringLiteral("%1 %2").arg(what).arg(n));
    return n;
}

// GetHint separates its parts with a carriage return, so one inside a name would look like a
// further part.
QString withoutCarriageReturns(QString text)
{
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return text;
}

} // namespace

TIOBauteil::TIOBauteil()
{
    X = 300;
    Y = 300;
    HelpContext = 1000;
    LayoutPins();
}

TIOBauteil::~TIOBauteil()
{
    TElementBinder::ComponentGone(*this);
}

// ------------------------------------------------------------------- pins

void TIOBauteil::recreatePins(std::vector<TBauteilPin>& pins, int n, QChar letter)
{
    // Moving the vector hands over its storage, so the old pins keep their addresses and a Source
    // pointer to one of them stays valid.
    if (!pins.empty())
        m_retired.push_back(std::move(pins));
    pins = std::vector<TBauteilPin>(size_t(n));
    for (int i = 0; i < n; ++i)
        pins[size_t(i)].SetName(letter + QString::number(i));
}

// Replaces one side's pins as a whole when the count differs; links and inversion flags do not
// pass to the new pins. A count out of range is clamped here, while one from a stream is refused
// by readPinCount.
void TIOBauteil::setPinCount(std::vector<TBauteilPin>& pins, int n, bool inputs)
{
    if (OnBeforePinsChange)
        OnBeforePinsChange(*this);
    n = std::clamp(n, 0, kMaxPinCount);
    // With an unchanged count the pins stay as they are, with their wires and flags.
    if (n == int(pins.size()))
        return;
    recreatePins(pins, n, QLatin1Char(inputs ? 'E' : 'A'));
    NoteRunEdit();
    // Runs after recreatePins has given the plain names E0, E1 ... or A0, A1 ..., so names set
    // here replace those.
    if (inputs)
        NameInputs();
    else
        NameOutputs();
    LayoutPins();
    if (OnAfterPinsChange)
        OnAfterPinsChange(*this);
}

void TIOBauteil::SetInputCount(int n)
{
    setPinCount(m_in, n, true);
}

void TIOBauteil::SetOutputCount(int n)
{
    setPinCount(m_out, n, false);
}

// The address ranges of the pins, retired ones included, each as first and one past the last.
// Empty lists give no range. A later change of a pin count makes the result out of date.
std::vector<std::pair<const TBauteilPin*, const TBauteilPin*>> TIOBauteil::PinBlocks() const
{
    std::vector<std::pair<const TBauteilPin*, const TBauteilPin*>> blocks;
    auto add = [&blocks](const std::vector<TBauteilPin>& pins) {
        if (!pins.empty())
            blocks.emplace_back(pins.data(), pins.data() + pins.size());
    };
    add(m_in);
    add(m_out);
    for (const std::vector<TBauteilPin>& pins : m_retired)
        add(pins);
    return blocks;
}

// Cuts the links from this component's pins, retired ones included, to the pins for which gone
// returns true. Its own pins among these also leave their nets.
void TIOBauteil::ForgetPins(const std::function<bool(const TBauteilPin*)>& gone)
{
    auto forget = [&gone](std::vector<TBauteilPin>& pins) {
        for (TBauteilPin& p : pins) {
            if (p.Source && gone(p.Source))
                p.Source = nullptr;
            if (p.Wired) {
                // The net is looked through by its first output (or by any
                // when that one goes), not by each of its outputs.
                TWiredNet& net = *p.Wired;
                // With outputs A, B, C on a net and only B going, the scan is done at A's turn and
                // skipped at C's. If A itself goes, any pin of the net may do the scan, since A's
                // own turn may not come here.
                const bool lead =
                    !net.Outputs().empty() && (net.Outputs().front() == &p || gone(net.Outputs().front()));
                if (lead) {
                    const std::vector<TBauteilPin*> outputs = net.Outputs();  // Remove changes the list
                    for (const TBauteilPin* q : outputs)
                        if (q != &p && gone(q))
                            net.Remove(q);
                }
                if (gone(&p)) {
                    // The pin leaves the net before it lets go of it: net refers to what p.Wired
                    // points to and must not be used after the reset.
                    net.Remove(&p);
                    p.Wired.reset();
                }
            }
        }
    };
    forget(m_in);
    forget(m_out);
    for (std::vector<TBauteilPin>& pins : m_retired)
        forget(pins);
    NoteRunEdit();
}

// Retired pins are included because a stub moves along with its pin when the count changes.
std::vector<TSegment*> TIOBauteil::StubWires() const
{
    std::vector<TSegment*> stubs;
    auto collect = [&stubs](const std::vector<TBauteilPin>& pins) {
        for (const TBauteilPin& p : pins)
            if (p.Stub)
                stubs.push_back(p.Stub);
    };
    collect(m_in);
    collect(m_out);
    for (const std::vector<TBauteilPin>& pins : m_retired)
        collect(pins);
    return stubs;
}

// The stub is only compared, not looked into. SetSelected follows p.Stub, so a stub that goes away
// must be forgotten here first.
void TIOBauteil::ForgetStub(const TSegment* stub)
{
    auto forget = [stub](std::vector<TBauteilPin>& pins) {
        for (TBauteilPin& p : pins)
            if (p.Stub == stub)
                p.Stub = nullptr;
    };
    forget(m_in);
    forget(m_out);
    for (std::vector<TBauteilPin>& pins : m_retired)
        forget(pins);
}

// Accepts just the counts the component has now. ReadFromStream asks before changing them, so 3
// stored inputs are refused for a component that has 2.
bool TIOBauteil::AllowsPinCounts(int inputs, int outputs) const
{
    return inputs == InputCount() && outputs == OutputCount();
}

void TIOBauteil::NameInputs() {}
void TIOBauteil::NameOutputs() {}

// --------------------------------------------------------------- the run

void TIOBauteil::Calculate() {}
void TIOBauteil::SimStart() {}

void TIOBauteil::SimStop()
{
    // SimStart therefore has to suit both ends of a run.
    SimStart();
}

void TIOBauteil::PrepareRun(TRunContext&) {}

Extended TIOBauteil::TextSourceValue(const TBauteilPin& source)
{
    return TextToNumber(source.StringValue);
}

// An input without a source gives an empty text; a text source gives its text as it is, and any
// other source its number as text. The index is not checked, so it must be below InputCount().
QString TIOBauteil::GetInputString(int i) const
{
    const TBauteilPin& p = m_in[size_t(i)];
    if (!p.Source)
        return {};
    if (p.Source->IsText())
        return p.Source->StringValue;
    return NumberToText(p.Source->Value);
}

void TIOBauteil::SetOutputString(int i, const QString& text)
{
    m_out[size_t(i)].SetString(text);
}

// ----------------------------------------------------------------- layout

int TIOBauteil::BodyWidth() const
{
    // The side with more pins decides: 4 pins give 100, 5 to 8 give 140, 9 or more 160.
    const int m = std::max(InputCount(), OutputCount());
    if (m < 5)
        return 100;
    if (m <= 8)
        return 140;
    return 160;
}

void TIOBauteil::LayoutPins()
{
    // At least 1, so that a component without pins still gets a body 80 units high; 3 pins give 40
    // * 4 = 160.
    const int m = std::max({InputCount(), OutputCount(), 1});
    m_body = {X, Y, X + BodyWidth(), Y + 40 * (m + 1)};

    auto place = [&](std::vector<TBauteilPin>& pins, bool leftSide, bool topDown) {
        const int n = int(pins.size());
        if (n == 0)
            return;
        // This is the offset of the topmost pin only; the others follow 40 units apart. With m =
        // 3, a side of three pins starts at 2.0 * 4 / 4 = 2 pitches and a single pin at 2.0 * 4 /
        // 2 = 4.
        const int step = roundEven(2.0 * (m + 1) / (n + 1)) * PinPitch;
        const int x = leftSide ? m_body.Left - 40 : m_body.Right + 40;
        for (int i = 0; i < n; ++i) {
            // Counted from the bottom, pin 0 of 3 takes slot 2, the lowest.
            const int slot = topDown ? i : n - 1 - i;
            TBauteilPin& p = pins[size_t(i)];
            p.X = x;
            p.Y = Y + step + 40 * slot;
            p.PinLength = 40;
        }
    };
    // Unmirrored: inputs on the left from the top, outputs on the right from
    // the bottom (output 0 lowest). Mirrored: turned by 180 degrees.
    place(m_in, !m_mirrored, !m_mirrored);
    place(m_out, m_mirrored, m_mirrored);
}

void TIOBauteil::SetMirrored(bool mirrored)
{
    m_mirrored = mirrored;
    LayoutPins();
}

namespace {

// The pin names are drawn beside the body in italic letters of this
// height, 6 units off its edge; a name with "|" has its edge mark 12 units
// further out.
constexpr int kPinNameHeight = 26;

// How far a pin name's ink reaches from the body's edge (with a unit or
// two for the slant of the letters).
int pinNameReach(const QString& name)
{
    if (name.isEmpty())
        return 0;
    const QFont font = BoardFont(kPinNameHeight, TFont::Italic);
    return 6 + TextWidth(font, name) + (name.startsWith(QLatin1Char('|')) ? 12 : 0) + 2;
}

} // namespace

// The area that HitTest accepts: the body with a margin of 8, and 60 more on a side with pins,
// whose ends lie 40 out. A name reaching further than these 68 units widens it again.
TRect TIOBauteil::GetBounds() const
{
    TRect r = m_body.Inflated(8);
    const bool inputsLeft = !m_mirrored;
    if (InputCount() > 0) {
        if (inputsLeft)
            r.Left -= 60;
        else
            r.Right += 60;
    }
    if (OutputCount() > 0) {
        if (inputsLeft)
            r.Right += 60;
        else
            r.Left -= 60;
    }
    // Without pins the left side is widened all the same, mirrored or not.
    if (InputCount() == 0 && OutputCount() == 0)
        r.Left -= 60;
    // A long name reaches beyond its pin.
    const auto reach = [&](const std::vector<TBauteilPin>& pins, bool onLeft) {
        for (const TBauteilPin& p : pins) {
            const int n = pinNameReach(p.Name());
            if (onLeft)
                r.Left = std::min(r.Left, m_body.Left - n);
            else
                r.Right = std::max(r.Right, m_body.Right + n);
        }
    };
    reach(m_in, inputsLeft);
    reach(m_out, !inputsLeft);
    return r;
}

bool TIOBauteil::HitTest(QPoint pixel, const QTransform& boardToDevice) const
{
    return MapToDevice(GetBounds(), boardToDevice).Contains(pixel);
}

// WriteToStream does not check the position, but ReadFromStream refuses one outside the stored
// range, so this tells beforehand whether the component could be read back.
bool TIOBauteil::PositionStorable() const
{
    return IsStoredCoordinate(X) && IsStoredCoordinate(Y);
}

void TIOBauteil::MoveBy(int dx, int dy)
{
    X += dx;
    Y += dy;
    LayoutPins();
}

// --------------------------------------------------------------- identity

void TIOBauteil::SetNumber(int n)
{
    m_number = n;
}

QString TIOBauteil::GetTypeName() const
{
    return {};
}

// Until a name is set, the type name stands in and is asked for anew at each call.
QString TIOBauteil::GetName() const
{
    return m_name ? *m_name : withoutCarriageReturns(GetTypeName());
}

void TIOBauteil::SetName(const QString& name)
{
    m_name = withoutCarriageReturns(name);
}

void TIOBauteil::SetFPElement(TFP_Element* element)
{
    // The new element is already in place when the binder is called, which gets the former one as
    // an argument.
    TFP_Element* before = std::exchange(m_fpElement, element);
    TElementBinder::Bind(*this, before, element);
}

// Board "Main", prefix "K" and number 7 give "Main.K7"; another number means another section.
QString TIOBauteil::StateSection(const QString& boardName) const
{
    return boardName + QLatin1Char('.') + m_typePrefix + QString::number(m_number);
}

void TIOBauteil::SetSelected(bool selected)
{
    TBauteil::SetSelected(selected);
    auto stubs = [&](std::vector<TBauteilPin>& pins) {
        for (TBauteilPin& p : pins) {
            if (!p.Stub)
                continue;
            p.Stub->SetSelected(selected);
            if (OnStubSelectionChanged)
                OnStubSelectionChanged(*p.Stub);
        }
    };
    stubs(m_in);
    stubs(m_out);
}

// Prefix "K", number 7, name "Pump" and type "Relay" give the lines "K 7", "Pump" and "Relay". A
// name equal to the type name is not repeated.
QString TIOBauteil::GetHint() const
{
    QStringList parts;
    if (!m_typePrefix.isEmpty())
        parts << m_typePrefix + QLatin1Char(' ') + QString::number(m_number);
    const QString typeName = GetTypeName();
    const QString name = GetName();
    if (name != typeName)
        parts << name;
    parts << typeName;
    return parts.join(QLatin1Char('\r'));
}

// ----------------------------------------------------------------- stream

void TIOBauteil::WriteToStream(StreamWriter& w)
{
    // The order is the file format and must match ReadFromStream. The counts come before the
    // inversion flags because they tell the reader how many flags follow.
    TBauteil::WriteToStream(w);
    w.writeInteger(X);
    w.writeInteger(Y);
    w.writeInteger(InputCount());
    w.writeInteger(OutputCount());
    w.writeBoolean(m_mirrored);
    for (const TBauteilPin& p : m_in)
        w.writeBoolean(p.Inverted);
    for (const TBauteilPin& p : m_out)
        w.writeBoolean(p.Inverted);
    w.writeBoolean(RunTimeAdjustable);
    // A component without a name of its own stores its type name, which normally comes back
    // through SetName as a set name.
    w.writeString(m_name ? *m_name : withoutCarriageReturns(GetTypeName()));
}

void TIOBauteil::ReadFromStream(StreamReader& r, int fileVersion)
{
    TBauteil::ReadFromStream(r, fileVersion);
    const qint64 at = r.stream().position();
    X = r.readInteger();
    Y = r.readInteger();
    if (!IsStoredCoordinate(X) || !IsStoredCoordinate(Y))
        throw StreamError(StreamError::Kind::BadValue, at,
                          Lang3("Position %1, %2", "position %1, %2", "position %1, %2").arg(X).arg(Y));
    const qint64 countsAt = r.stream().position();
    const int inputs = readPinCount(r, Lang3("Eingangsanzahl", "input count", "nombre d´entrées"));
    const int outputs = readPinCount(r, Lang3("Ausgangsanzahl", "output count", "nombre de sorties"));
    // Both counts are checked before either is applied, so a refusal here leaves the pins as they
    // were. Copies made with kSettingsCopyVersion skip this check, but not the range check in
    // readPinCount.
    if (fileVersion != kSettingsCopyVersion && !AllowsPinCounts(inputs, outputs))
        throw StreamError(StreamError::Kind::BadValue, countsAt,
                          Lang3("%1 mit %2 Eingängen und %3 Ausgängen", "%1 with %2 inputs and %3 outputs",
                                "%1 avec %2 entrées et %3 sorties")
                              .arg(ClassName())
                              .arg(inputs)
                              .arg(outputs));
    // The counts have to be applied before the flags are read, as the loops below take one flag
    // for each pin present.
    SetInputCount(inputs);
    SetOutputCount(outputs);
    SetMirrored(r.readBoolean());
    if (fileVersion >= 3) {
        for (TBauteilPin& p : m_in)
            p.Inverted = r.readBoolean();
        for (TBauteilPin& p : m_out)
            p.Inverted = r.readBoolean();
    } else {
        // Older streams hold no flags. Pins kept because the count did not change may still be
        // inverted, so they are cleared.
        for (TBauteilPin& p : m_in)
            p.Inverted = false;
        for (TBauteilPin& p : m_out)
            p.Inverted = false;
    }
    if (fileVersion >= 40) {
        RunTimeAdjustable = r.readBoolean();
        // Read even when it is not used, since the stream has to move past it.
        const QString name = r.readString();
        // A library sample keeps the type name.
        const TReadContext* context = r.context();
        if (!context || !context->LibraryMode)
            SetName(name);
    } else {
        RunTimeAdjustable = false;
        m_name.reset();
    }
    LayoutPins();
    // The inversion flags may have changed.
    NoteRunEdit();
}

// ------------------------------------------------------------ drawing aids

void TIOBauteil::DrawRotatedText(QPainter& painter, int x, const QString& text, int angle, int y) const
{
    const QFont previous = painter.font();
    QFont f(previous);
    f.setFamily(QStringLiteral("Arial"));
    f.setBold(false);
    f.setItalic(false);
    f.setUnderline(false);
    f.setStrikeOut(false);
    painter.setFont(f);
    painter.save();
    painter.translate(x, y);
    painter.rotate(-angle);
    DrawTextAt(painter, 0, 0, text);
    painter.restore();
    // The font was changed before save(), so restore() alone would leave Arial set.
    painter.setFont(previous);
}

// Writes the caption upwards along the body, in the largest size from 32 down to 4 whose length
// fits. If even 4 is too long, nothing is drawn.
void TIOBauteil::DrawCaption(QPainter& painter, const QString& text, TColor colour) const
{
    const int cx = m_body.Left + m_body.Width() / 2;
    const int cy = m_body.Top + m_body.Height() / 2 - 10;
    // The text's length runs along the body's height: a body 160 high leaves 85 for it.
    const int available = m_body.Height() - 75;

    int height = 32;
    QFont font = BoardFont(height);
    int width = TextWidth(font, text);
    while (width > available) {
        --height;
        font = BoardFont(std::max(height, 1));
        width = TextWidth(font, text);
        if (height < 5)
            break;
    }
    if (width > available)
        return;

    painter.save();
    painter.setFont(font);
    painter.setPen(toQColor(GetSelected() ? clRed : colour));
    painter.setBrush(Qt::NoBrush);
    // The text starts half its length below cy and runs upwards, so its middle falls on cy, 10
    // units above the middle of the body.
    DrawRotatedText(painter, cx - TextHeight(font) / 2, text, 90, cy + width / 2);
    painter.restore();
}
