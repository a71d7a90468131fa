/*
 * Keeps one digit, paints it above a minus and a plus button, and lets buttons, wheel, keys and
 * hotkeys move it. Changes of the digit go through SetStand, which brings the number into range,
 * sets the character shown with it and asks for a paint. The layout fixes the button height, and
 * paintEvent measures the digit area from it. Reading from a stream sets the range flag before the
 * digit, since SetStand depends on the range.
 */
#include "frontpanel/elements/inputs/FP_HexInput.h"

#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/Stream.h"
#include "core/Translation.h"
#include "frontpanel/elements/displays/FP_DisplaySupport.h"

#include <QKeyEvent>
#include <QPainter>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>

namespace {

// Limits a stored preset and SetStand whatever the range flag says, so a decimal selector can hold
// 12.
constexpr int kMaxDigit = 15;

QToolButton* MakeButton(QWidget* parent, const char* caption)
{
    auto* b = new QToolButton(parent);
    b->setText(QString::fromLatin1(caption));
    b->setFocusPolicy(Qt::NoFocus);
    QFont f = b->font();
    f.setBold(true);
    b->setFont(f);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

// Relies on v lying in 0 to 15, where base 16 gives exactly one character: 11 becomes "b" and then
// "B".
QChar DigitChar(int v)
{
    return QString::number(v, 16).toUpper().at(0);
}

} // namespace

THexInput::THexInput(QWidget* parent) : TPanelElement(parent)
{
    BevelOuter = bvLowered;
    BevelWidth = 1;
    HintergrundFarbe = clBlack;
    setFocusPolicy(Qt::StrongFocus);
    SetHint(Lang3("Einsteller (HEX)", "HEX selector", "S\u00e9lecteur HEX"));
    // Both buttons must exist before SetBisteTransparent and LayoutButtons run, which use them
    // without a null check.
    m_minus = MakeButton(this, "-");
    m_plus = MakeButton(this, "+");
    connect(m_minus, &QToolButton::clicked, this, [this] { StepDown(); });
    connect(m_plus, &QToolButton::clicked, this, [this] { StepUp(); });
    for (int i = 0; i < kHotkeys; ++i)
        AddHotkey();
    // The captions stand in the order of enum Action, from None to Dec.
    HotkeyActions = {QStringLiteral(" ---"), QStringLiteral("= MIN"), QStringLiteral("= MAX"),
                     QStringLiteral("= RST"), QStringLiteral("= INC"), QStringLiteral("= DEC")};
    resize(27, 41);
    SetBisteTransparent(false);
    // Qt holds back the resize event of a hidden widget until it is shown, so the buttons are
    // placed here directly.
    LayoutButtons();
}

THexInput::~THexInput() = default;

void THexInput::SetZeichenFarbe(TColor colour)
{
    m_zeichenFarbe = colour;
    ApplyButtonColours();
    update();
}

void THexInput::SetStand(int v)
{
    // In the decimal range the limit is 10: a step up from 9 gives 10 and wraps to 0, a step down
    // from 0 gives -1 and wraps to 9.
    const int limit = Top() + 1;
    if (v == -1)
        v = Top();
    else if (v == limit || v > kMaxDigit)
        v = 0;
    else if (v < -1)
        v = Top();
    m_stand = v;
    m_shownChar = DigitChar(v);
    update();
}

void THexInput::TakeFocus()
{
    if (isEnabled() && isVisible())
        setFocus(Qt::OtherFocusReason);
}

void THexInput::StepUp()
{
    TakeFocus();
    SetStand(m_stand + 1);
}

void THexInput::StepDown()
{
    TakeFocus();
    SetStand(m_stand - 1);
}

int THexInput::ButtonHeight() const
{
    return m_plus->height();
}

void THexInput::LayoutButtons()
{
    const int b = BevelExtent();
    // With a bevel extent of 1, a 27 x 41 element gives w = 25 / 2 - 1 = 11 and h = 11; minus then
    // starts at x = 2, plus at x = 14, both at y = 29. The outer limits of 0 keep a tiny element
    // from giving negative sizes.
    const int w = std::max((width() - 2 * b) / 2 - 1, 0);
    const int h = std::max(std::min(w, height() - 2 * b), 0);
    m_minus->setGeometry(b + 1, height() - b - h, w, h);
    m_plus->setGeometry(b + 1 + w + 1, height() - b - h, w, h);
    for (QToolButton* button : {m_minus, m_plus})
        button->setFont(display::BoldArialCell(h));
}

void THexInput::ApplyButtonColours()
{
    const QColor text = GetBisteTransparent() ? toQColor(m_zeichenFarbe) : QColor(Qt::black);
    for (QToolButton* button : {m_minus, m_plus}) {
        QPalette pal = button->palette();
        pal.setColor(QPalette::ButtonText, text);
        button->setPalette(pal);
    }
}

void THexInput::SetBisteTransparent(bool transparent)
{
    TPanelElement::SetBisteTransparent(transparent);
    // Flat buttons when transparent, raised otherwise.
    m_minus->setAutoRaise(transparent);
    m_plus->setAutoRaise(transparent);
    ApplyButtonColours();
}

void THexInput::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    PaintFrame(p);
    const int b = BevelExtent();
    const int h = ButtonHeight();
    const bool focused = hasFocus();
    const QColor area = focused ? palette().color(QPalette::Highlight) : toQColor(HintergrundFarbe);
    // The second point is the last pixel inside, not one past it: at 27 x 41 with extent 1 and h =
    // 11 the fill ends in row 27, leaving row 28 free above the buttons.
    const QRect digitArea(QPoint(b, b), QPoint(width() - b - 1, height() - h - b - 2));
    // The focus highlight is filled in even on a transparent element, which otherwise lets its
    // background show.
    if (focused || !GetBisteTransparent())
        p.fillRect(digitArea, area);
    QFont f(QStringLiteral("Arial"));
    f.setBold(true);
    f.setPixelSize(std::max(height() - 2 * b - h, 1));
    p.setFont(f);
    p.setPen(focused ? palette().color(QPalette::HighlightedText) : toQColor(m_zeichenFarbe));
    const QRect textArea(b, b, width() - 2 * b, std::max(height() - 2 * b - h, 1));
    p.drawText(textArea, Qt::AlignCenter, QString(m_shownChar));
}

void THexInput::resizeEvent(QResizeEvent* event)
{
    LayoutButtons();
    TPanelElement::resizeEvent(event);
}

void THexInput::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_PageUp:
        StepUp();
        break;
    case Qt::Key_PageDown:
        StepDown();
        break;
    case Qt::Key_End:
        SetStand(Top());
        break;
    case Qt::Key_Home:
        SetStand(0);
        break;
    default:
        break;
    }
    TPanelElement::keyPressEvent(event);
}

void THexInput::wheelEvent(QWheelEvent* event)
{
    // One event moves one step however large the angle is. A purely sideways turn steps nothing
    // but is accepted too.
    const int dy = event->angleDelta().y();
    if (dy > 0)
        StepUp();
    else if (dy < 0)
        StepDown();
    event->accept();
}

// Goes to SetStand directly instead of StepUp and StepDown, so a hotkey leaves the keyboard focus
// where it is.
void THexInput::HotkeyPressed(THotkey& hotkey)
{
    switch (hotkey.Action) {
    case Min:
        SetStand(0);
        break;
    case Max:
        SetStand(Top());
        break;
    case Reset:
        SetStand(Vorgabe);
        break;
    case Inc:
        SetStand(m_stand + 1);
        break;
    case Dec:
        SetStand(m_stand - 1);
        break;
    default:
        break;
    }
}

void THexInput::WriteToStream(StreamWriter& w)
{
    TPanelElement::WriteToStream(w);
    w.writeRawInt32(std::int32_t(m_zeichenFarbe));
    w.writeRawInt32(std::int32_t(HintergrundFarbe));
    w.writeInteger(Vorgabe);
    w.writeBoolean(Dezimal);
}

void THexInput::ReadFromStream(StreamReader& r, int fileVersion)
{
    TPanelElement::ReadFromStream(r, fileVersion);
    const TColor digit = TColor(r.readRawInt32());
    const TColor background = TColor(r.readRawInt32());
    // Taken before the read, so that the error points at the start of the bad value.
    const qint64 at = r.stream().position();
    const int preset = r.readInteger();
    if (preset < 0 || preset > kMaxDigit)
        throw StreamError(StreamError::Kind::BadValue, at,
                          Lang3("Vorgabe %1", "preset %1", "valeur par défaut %1").arg(preset));
    const bool decimal = fileVersion >= 3 ? r.readBoolean() : Dezimal;
    // Everything read: now the element takes it.
    HintergrundFarbe = background;
    Vorgabe = preset;
    // Must come before SetStand: a preset of 10 stays 10 in the hex range but equals the limit of
    // the decimal one and becomes 0.
    Dezimal = decimal;
    SetZeichenFarbe(digit);
    SetStand(Vorgabe);
    LayoutButtons();
    update();
}

void THexInput::SaveState(IniFile& ini, const QString& section)
{
    ini.writeInteger(section + QLatin1Char('.') + ElementName(), QStringLiteral("Value"), m_stand);
}

bool THexInput::LoadState(IniFile& ini, const QString& section, bool checkOnly)
{
    const QString s = section + QLatin1Char('.') + ElementName();
    if (checkOnly)
        return ini.valueExists(s, QStringLiteral("Value"));
    // A missing entry falls back to the preset, and a stored number out of range is folded by
    // SetStand: 20 gives 0.
    SetStand(ini.readInteger(s, QStringLiteral("Value"), Vorgabe));
    return true;
}
