/*
 * Feeds simulation inputs to the front panel's display elements and draws the matching symbols on
 * the board. The shared base class fixes the pins and supplies the drawing helpers, while the
 * subclasses turn their inputs into a value, text or bit pattern in Calculate and pass it to the
 * bound element. An element may be absent, so its pointer is tested before use. For symbols with
 * live values, DrawPinStates asks the element what it shows, remembers the answer and repaints the
 * face only after a change. SimStart sets the state that the first Calculate compares against.
 */
#include "frontpanel/components/BT_Displays.h"

#include "components/common/ComponentKit.h"
#include "core/BoardPaint.h"
#include "core/FrontPanelSeam.h"
#include "core/Globals.h"
#include "core/Stream.h"
#include "core/Translation.h"

#include <QPainter>

#include <cmath>

namespace {


// Values equal for the display: NaN equals NaN, so that a NaN input is
// handed over once and not in every step.
bool sameValue(double a, double b)
{
    // A NaN against a number still counts as a change; 0.0 and -0.0 compare equal, so a mere
    // change of zero's sign is not passed on.
    return a == b || (std::isnan(a) && std::isnan(b));
}

void nameFrom(std::span<TBauteilPin> pins, const QStringList& names)
{
    // Stops at the shorter of the two lists: surplus pins keep the names they have, surplus names
    // are ignored.
    for (std::size_t i = 0; i < pins.size() && i < std::size_t(names.size()); ++i)
        pins[i].SetName(names[qsizetype(i)]);
}

} // namespace

// ------------------------------------------------------------ TBTDisplayBase

TBTDisplayBase::TBTDisplayBase(const char* prefix, const char* elementClass, int helpContext, QStringList inputs,
                               QStringList outputs)
{
    SetTypePrefix(QString::fromUtf8(prefix));
    SetFPElementClass(QString::fromLatin1(elementClass));
    HelpContext = helpContext;
    SetPinNames(std::move(inputs), std::move(outputs));
}

// Runs inside the base constructor too, where virtual calls do not yet reach a subclass's
// override. The pin counts therefore come from the lists passed in, for example one output from
// the counter's single name "Z".
void TBTDisplayBase::SetPinNames(QStringList inputs, QStringList outputs)
{
    m_inputNames = std::move(inputs);
    m_outputNames = std::move(outputs);
    // The parameters have been moved from, so the sizes must be read from the members.
    SetInputCount(int(m_inputNames.size()));
    SetOutputCount(int(m_outputNames.size()));
    NameInputs();
    NameOutputs();
}

void TBTDisplayBase::NameInputs()
{
    nameFrom(Inputs(), m_inputNames);
}

void TBTDisplayBase::NameOutputs()
{
    nameFrom(Outputs(), m_outputNames);
}

void TBTDisplayBase::ReadFromStream(StreamReader& reader, int fileVersion)
{
    TBTFront::ReadFromStream(reader, fileVersion);
    // The stream may have left other pin counts than the class works with. Calculate addresses
    // inputs by fixed index, so the counts are forced back to the lengths of the name lists.
    if (InputCount() != int(m_inputNames.size()))
        SetInputCount(int(m_inputNames.size()));
    if (OutputCount() != int(m_outputNames.size()))
        SetOutputCount(int(m_outputNames.size()));
}

bool TBTDisplayBase::LiveSymbol() const
{
    return SimulationRunning && ShowStates;
}

void TBTDisplayBase::DrawWindow(QPainter& painter, const QRect& rect) const
{
    painter.save();
    // In black-and-white mode a selected symbol looks like an unselected one.
    const bool red = GetSelected() && !BlackWhite;
    painter.setPen(BoardPen(red ? clRed : SymbolColor, 2));
    painter.setBrush(toQColor(red ? clRed : clGray));
    painter.drawRect(rect);
    painter.restore();
}

void TBTDisplayBase::DrawTextWindow(QPainter& painter) const
{
    const int cx = CentreX(), cy = CentreY();
    // The offsets are from the body's centre, and both corners belong to the rectangle, which
    // makes it 71 by 33.
    DrawWindow(painter, QRect(QPoint(cx - 35, cy - 27), QPoint(cx + 35, cy + 5)));
    DrawBoldText(painter, QStringLiteral("TXT"), 32, cx - 25, cy - 27, clSilver);
}

void TBTDisplayBase::DrawBoldText(QPainter& painter, const QString& text, int height, int x, int y, TColor colour)
{
    // Saving and restoring keeps the font and pen set here from leaking into the caller's further
    // drawing.
    painter.save();
    painter.setFont(BoardFont(height, TFont::Bold));
    painter.setPen(toQColor(colour));
    DrawTextAt(painter, x, y, text);
    painter.restore();
}

// ------------------------------------------------------------ TBTNumDisplay

TBTNumDisplay::TBTNumDisplay() : TBTNumDisplay("ND", "TNumDisplay", 18030, {QString()}) {}

TBTNumDisplay::TBTNumDisplay(const char* prefix, const char* elementClass, int helpContext, QStringList inputs)
    : TElementBound(prefix, elementClass, helpContext, std::move(inputs))
{
}

QString TBTNumDisplay::GetTypeName() const
{
    return Lang3("Numerisches\rDisplay", "Numeric display", "Afficheur\rnum\u00e9rique");
}

void TBTNumDisplay::SimStart()
{
    if (m_element)
        m_element->SetDisplayValue(0);
}

// Requires a bound element: both callers test m_element first. The element's mode decides which
// reading of the pin is used, and the comparison is made against the element itself, so no copy of
// the last value is kept here.
void TBTNumDisplay::ShowInput(int i)
{
    if (m_element->ShowsText()) {
        const QString text = GetInputString(i);
        if (text != m_element->UserText())
            m_element->SetUserText(text);
        return;
    }
    const auto value = double(GetInputValue(i));
    if (!sameValue(value, m_element->DisplayValue()))
        m_element->SetDisplayValue(value);
}

void TBTNumDisplay::Calculate()
{
    if (m_element)
        ShowInput(0);
}

void TBTNumDisplay::drawFace(QPainter& painter) const
{
    const int cx = CentreX(), cy = CentreY();
    DrawWindow(painter, QRect(QPoint(cx - 35, cy - 32), QPoint(cx + 35, cy + 6)));
    const bool live = LiveSymbol();
    // Sample text for a symbol that is not live; during a live run it is replaced by what the
    // element shows.
    QString text = QStringLiteral("1,23");
    if (live) {
        text = m_symbolText;
        // Leading blanks must go before the cut to four characters, or they would use up the
        // space: "  12,345" becomes "12,3", not "  12".
        while (text.startsWith(QLatin1Char(' ')))
            text.remove(0, 1);
        text.truncate(4);
    }
    // Measured with the same font that DrawBoldText uses, so that half the width to the left of
    // the centre really centres the text.
    const int w = TextWidth(BoardFont(25, TFont::Bold), text);
    DrawBoldText(painter, text, 25, cx - w / 2, cy - 26, live ? clLime : clSilver);
}

void TBTNumDisplay::Paint(QPainter& painter)
{
    TBTDisplayBase::Paint(painter);
    drawFace(painter);
}

void TBTNumDisplay::DrawPinStates(QPainter& painter)
{
    // Without an element the text is empty, and a live window then stays blank.
    const QString shown = m_element ? m_element->ShownText() : QString();
    if (shown != m_symbolText) {
        // Stored before drawing because drawFace reads the member. The window it fills first
        // covers the old text, so no full repaint of the symbol is needed.
        m_symbolText = shown;
        drawFace(painter);
    }
    TBTDisplayBase::DrawPinStates(painter);
}

// ------------------------------------------------------------ TBTLEDDisplay

TBTLEDDisplay::TBTLEDDisplay()
    : TBTNumDisplay("LD", "TLEDDisplay", 18044,
                    {QStringLiteral("IN"), QStringLiteral("R"), QStringLiteral("G"), QStringLiteral("B"),
                     QStringLiteral("EN")})
{
}

void TBTLEDDisplay::SetFPElement(TFP_Element* element)
{
    TBTNumDisplay::SetFPElement(element);
    // A second interface of the same element, looked up beside the one the base class binds. The
    // cast gives null for no element or one without LED colours, so m_led never outlives a change
    // of element made through this method.
    m_led = dynamic_cast<ILedDisplayElement*>(element);
}

QString TBTLEDDisplay::GetTypeName() const
{
    return Lang3("LED-Display", "LED display", "Afficheur\rnum\u00e9rique LED");
}

std::uint8_t TBTLEDDisplay::ColourPart(Extended level)
{
    // The factor is 51 per unit of level: 1 gives 51, 5 gives 255, and 2.5 gives 127.5, which
    // rounds to 128. Levels outside 0 to 5 end at the limits, so the cast to a byte loses nothing.
    return std::uint8_t(kit::RoundToRange(level, 0, 255, 0, 255.0L / 5.0L));
}

void TBTLEDDisplay::Calculate()
{
    if (!m_element)
        return;
    if (m_led) {
        const std::uint8_t r = ColourPart(GetInputLevel(1)), g = ColourPart(GetInputLevel(2)),
                           b = ColourPart(GetInputLevel(3));
        // Compares the packed colour, so a change in one part sends all three.
        if (RGB(r, g, b) != m_led->LedActiveColour())
            m_led->SetLedRGB(r, g, b);
    }
    m_element->SetDisplayOn(GetInputBool(4));
    // Runs whatever the level of EN, so the element already holds the current value when it is
    // switched on again.
    ShowInput(0);
}

// ------------------------------------------------------------ TBTStrDisplay

TBTStrDisplay::TBTStrDisplay() : TElementBound("$DSP", "TTDisplay", 18042, {QStringLiteral("$")}) {}

QString TBTStrDisplay::GetTypeName() const
{
    return Lang3("$Display", "$Display", "$Afficheur");
}

void TBTStrDisplay::SimStart()
{
    // A placeholder that lasts until Calculate finds a different input text.
    if (m_element)
        m_element->SetUserText(QStringLiteral("$String"));
}

void TBTStrDisplay::Calculate()
{
    if (!m_element)
        return;
    const QString text = GetInputString(0);
    if (text != m_element->UserText())
        m_element->SetUserText(text);
}

void TBTStrDisplay::Paint(QPainter& painter)
{
    TBTDisplayBase::Paint(painter);
    const int cx = CentreX(), cy = CentreY();
    DrawWindow(painter, QRect(QPoint(cx - 35, cy - 32), QPoint(cx + 35, cy + 6)));
    DrawBoldText(painter, QStringLiteral("$STR"), 25, cx - 23, cy - 26, clSilver);
}

// ------------------------------------------------------------ TBTTextDisplay

TBTTextDisplay::TBTTextDisplay()
    : TElementBound("TD", "TTDisplay", 18035, kit::BitNames(QStringLiteral("E"), 4, kit::BitOrder::LowestFirst))
{
    HasDialog = true;
}

QString TBTTextDisplay::GetTypeName() const
{
    return Lang3("Text-Display", "Text display", "Afficheur texte");
}

void TBTTextDisplay::SimStart()
{
    if (m_element)
        m_element->SetUserText(Translate(QStringLiteral("Text")));
}

void TBTTextDisplay::Calculate()
{
    if (!m_element)
        return;
    // E0 to E3 weigh 1, 2, 4 and 8: E0 and E2 high give 5. The result is 0 to 15, which fits the
    // sixteen entries of Texts without a range check.
    const int index = int(GetInputBool(0)) + 2 * int(GetInputBool(1)) + 4 * int(GetInputBool(2)) +
                      8 * int(GetInputBool(3));
    const QString& text = Texts[std::size_t(index)];
    if (text != m_element->UserText())
        m_element->SetUserText(text);
}

void TBTTextDisplay::Paint(QPainter& painter)
{
    TBTDisplayBase::Paint(painter);
    DrawTextWindow(painter);
}

void TBTTextDisplay::WriteToStream(StreamWriter& w)
{
    // The base data comes first, then the texts in index order. ReadFromStream must keep the same
    // order, count and length limit, or stored boards no longer load correctly.
    TBTDisplayBase::WriteToStream(w);
    for (const QString& text : Texts)
        w.writeShortString(text, kTextLength);
}

void TBTTextDisplay::ReadFromStream(StreamReader& r, int fileVersion)
{
    TBTDisplayBase::ReadFromStream(r, fileVersion);
    // Reads into a local array, so Texts is replaced only once the whole set has been read.
    std::array<QString, kTexts> texts;
    for (QString& text : texts)
        text = r.readShortString(kTextLength);
    Texts = texts;
}

// ------------------------------------------------------------ TBT7Segment

TBT7Segment::TBT7Segment()
    : TElementBound("7Seg", "T7Segment", 18045,
                     {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"),
                      QStringLiteral("e"), QStringLiteral("f"), QStringLiteral("g")})
{
}

QString TBT7Segment::GetTypeName() const
{
    return Lang3("7-Segment-\rAnzeige", "7-Segment \rDisplay", "Afficheur \r7 segments");
}

void TBT7Segment::SimStart()
{
    // The component's mask and the element's start at zero together. Calculate compares only with
    // m_mask, so a first step with all inputs low writes nothing.
    m_mask = 0;
    if (m_element)
        m_element->SetSegmentMask(0);
}

void TBT7Segment::Calculate()
{
    // Input a is bit 0 and g is bit 6: a, b and c high give 1 + 2 + 4 = 7.
    unsigned mask = 0;
    for (int i = 0; i < 7; ++i)
        if (GetInputBool(i))
            mask |= 1u << i;
    if (mask == m_mask)
        return;
    if (m_element)
        m_element->SetSegmentMask(mask);
    m_mask = mask;
}

void TBT7Segment::drawSegments(QPainter& painter) const
{
    struct Stroke {
        int X1, Y1, X2, Y2, Lx, Ly;
        char Letter;
    };
    // Line ends and letter positions as offsets from the body's centre. The order must stay a to
    // g, because the index is also the bit tested in m_mask.
    static constexpr Stroke strokes[7] = {
        {-25, -78, 25, -78, -6, -110, 'a'}, {31, -72, 31, -12, 39, -48, 'b'}, {31, 0, 31, 60, 39, 12, 'c'},
        {-25, 66, 25, 66, -6, 68, 'd'},     {-31, 0, -31, 60, -51, 12, 'e'},  {-31, -72, -31, -12, -51, -48, 'f'},
        {-25, -6, 25, -6, -6, -44, 'g'},
    };
    const int cx = CentreX(), cy = CentreY();
    const bool live = LiveSymbol();
    // Selection colours only the letters; the strokes keep showing lit or unlit.
    const TColor letters = GetSelected() && !BlackWhite ? clRed : clGray;
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setFont(BoardFont(30));
    for (int i = 0; i < 7; ++i) {
        const Stroke& s = strokes[i];
        const bool lit = live && (m_mask & (1u << i));
        // Unlit strokes are drawn as well, so a redraw turns a segment that went off back to grey
        // without clearing the background.
        painter.setPen(BoardPen(lit ? clLime : clGray, 6));
        painter.drawLine(cx + s.X1, cy + s.Y1, cx + s.X2, cy + s.Y2);
        painter.setPen(toQColor(letters));
        DrawTextAt(painter, cx + s.Lx, cy + s.Ly, QString(QLatin1Char(s.Letter)));
    }
    painter.restore();
}

void TBT7Segment::Paint(QPainter& painter)
{
    TBTDisplayBase::Paint(painter);
    drawSegments(painter);
}

void TBT7Segment::DrawPinStates(QPainter& painter)
{
    const unsigned shown = m_element ? m_element->SegmentMask() : 0;
    // m_symbolMask only decides whether to redraw; the lit strokes are taken from m_mask.
    if (shown != m_symbolMask) {
        m_symbolMask = shown;
        drawSegments(painter);
    }
    TBTDisplayBase::DrawPinStates(painter);
}

// ------------------------------------------------------------ TBTHexDisplay

TBTHexDisplay::TBTHexDisplay()
    : TElementBound("HD", "THexDisplay", 18040, kit::BitNames(QStringLiteral("E"), 4, kit::BitOrder::LowestFirst))
{
}

QString TBTHexDisplay::GetTypeName() const
{
    return Lang3("HEX-Display", "HEX display", "Afficheur HEX");
}

void TBTHexDisplay::SimStart()
{
    if (m_element)
        m_element->SetStand(0);
}

void TBTHexDisplay::Calculate()
{
    if (!m_element)
        return;
    // The same weights as in the text display: E1 and E3 high give 2 + 8 = 10, and the range is 0
    // to 15.
    const int v =
        int(GetInputBool(0)) + 2 * int(GetInputBool(1)) + 4 * int(GetInputBool(2)) + 8 * int(GetInputBool(3));
    if (v != m_element->Stand())
        m_element->SetStand(v);
}

void TBTHexDisplay::drawFace(QPainter& painter) const
{
    const int cx = CentreX(), cy = CentreY();
    DrawWindow(painter, QRect(QPoint(cx - 26, cy - 62), QPoint(cx + 26, cy)));
    const bool live = LiveSymbol();
    DrawBoldText(painter, live ? QString(m_symbolChar) : QStringLiteral("F"), 64, cx - 15, cy - 62,
                 live ? clLime : clSilver);
}

void TBTHexDisplay::Paint(QPainter& painter)
{
    TBTDisplayBase::Paint(painter);
    drawFace(painter);
    // Lies below the window, so DrawPinStates can redraw the face alone without wiping this label.
    DrawBoldText(painter, QStringLiteral("HEX"), 32, CentreX() - 28, CentreY() + 5, clGray);
}

void TBTHexDisplay::DrawPinStates(QPainter& painter)
{
    const QChar shown = m_element ? m_element->ShownChar() : QChar();
    if (shown != m_symbolChar) {
        m_symbolChar = shown;
        drawFace(painter);
    }
    TBTDisplayBase::DrawPinStates(painter);
}

// ------------------------------------------------------------ TBTCounter

TBTCounter::TBTCounter()
    : TElementBound("CO", "TCounter", 18050, {QStringLiteral("|UP"), QStringLiteral("|DN"), QStringLiteral("/RST")},
                     {QStringLiteral("Z")})
{
}

void TBTCounter::SetOutputCount(int)
{
    // The requested count is ignored, since the counter writes its result to output 0 and has no
    // other.
    TBTDisplayBase::SetOutputCount(1);
}

QString TBTCounter::GetTypeName() const
{
    return Lang3("Z\u00e4hler", "Counter", "Compteur");
}

void TBTCounter::SimStart()
{
    // Both levels start low, so an input that is low from the start gives no falling edge. One
    // that is high in the first step counts when it first drops.
    m_lastUp = false;
    m_lastDown = false;
    // The element's count is taken over, not cleared, at the start of a run.
    SetOutputValue(0, m_element ? m_element->Count() : 0);
    m_firstStep = true;
}

void TBTCounter::Calculate()
{
    if (!m_element)
        return;
    const bool up = GetInputBool(0), down = GetInputBool(1), run = GetInputBool(2);
    if (m_firstStep) {
        SetOutputValue(0, m_element->Count());
        m_firstStep = false;
    }
    if (run) {
        // Falling edges count.
        if (m_lastUp && !up)
            m_element->Increment();
        // Independent of the test above: if both inputs fall in the same step, the element is
        // counted up and then down.
        if (m_lastDown && !down)
            m_element->Decrement();
    } else {
        // As long as the reset input is low the preset is loaded in each step, and edges are not
        // counted.
        m_element->SetCount(m_element->Preset());
    }
    SetOutputValue(0, m_element->Count());
    // Stored during a reset as well, so an edge that falls while the input is held low is not
    // counted after its release.
    m_lastUp = up;
    m_lastDown = down;
}

void TBTCounter::drawFace(QPainter& painter) const
{
    const int cx = CentreX(), cy = CentreY();
    DrawWindow(painter, QRect(QPoint(cx - 40, cy - 31), QPoint(cx + 40, cy + 1)));
    const bool live = LiveSymbol();
    QString text = QStringLiteral("0001");
    // Yields exactly four characters, which the loop below relies on: "12345" becomes "2345", "7"
    // becomes "0007" and an empty text "0000".
    if (live)
        text = m_symbolText.right(4).rightJustified(4, QLatin1Char('0'));
    // Cells are 20 wide and start at cx - 40; the digits sit 3 inside, and the separators drawn
    // afterwards fall on the cell borders.
    for (int i = 0; i < 4; ++i)
        DrawBoldText(painter, QString(text[i]), 30, cx - 37 + 20 * i, cy - 30, live ? clLime : clWhite);
    painter.save();
    painter.setPen(BoardPen(clSilver, 1));
    for (int x : {cx - 20, cx, cx + 20})
        painter.drawLine(x, cy - 31, x, cy + 1);
    painter.restore();
}

void TBTCounter::Paint(QPainter& painter)
{
    TBTDisplayBase::Paint(painter);
    drawFace(painter);
}

void TBTCounter::DrawPinStates(QPainter& painter)
{
    const QString shown = m_element ? m_element->LastDigits() : QString();
    if (shown != m_symbolText) {
        m_symbolText = shown;
        drawFace(painter);
    }
    TBTDisplayBase::DrawPinStates(painter);
}

// ------------------------------------------------------------ TBTASCII_Display

TBTASCII_Display::TBTASCII_Display()
    : TElementBound("ASCII", "TASCII_Display", 18090,
                     kit::BitNames(QStringLiteral("D"), 8, kit::BitOrder::LowestFirst)
                         << QStringLiteral("CLK") << QStringLiteral("/CLR"))
{
}

QString TBTASCII_Display::GetTypeName() const
{
    return Lang3("ASCII-Display", "ASCII display", "Afficheur ASCII");
}

void TBTASCII_Display::SimStart()
{
    // A run resumed after a change of settings keeps the text written and
    // the clock's last level.
    if (SimResuming())
        return;
    if (m_element)
        m_element->ClearText();
    // The clock counts as low before the first step, so a clock that is already high then latches
    // a code at once.
    m_lastClock = false;
    m_code = 0;
}

void TBTASCII_Display::Calculate()
{
    const bool clk = GetInputBool(8);
    // Clear is active low and overrides the clock. Taking over the clock level here prevents a
    // false edge on release, and the zeroed code keeps a following falling edge from writing an
    // old character.
    if (!GetInputBool(9)) {
        if (m_element)
            m_element->ClearText();
        m_code = 0;
        m_lastClock = clk;
        return;
    }
    // Data inputs are looked at only on an edge; changes between edges have no effect.
    if (clk == m_lastClock)
        return;
    m_lastClock = clk;
    // A character takes a full pulse: the rising edge latches D0 to D7, the falling edge writes.
    // D0 and D6 high give 1 + 64 = 65, so "A" appears when the clock drops. Code 0 writes nothing.
    if (clk) {
        unsigned code = 0;
        for (int i = 0; i < 8; ++i)
            if (GetInputBool(i))
                code |= 1u << i;
        m_code = std::uint8_t(code);
    } else if (m_code != 0 && m_element) {
        m_element->WriteChar(m_code);
    }
}

void TBTASCII_Display::Paint(QPainter& painter)
{
    TBTDisplayBase::Paint(painter);
    DrawTextWindow(painter);
}
