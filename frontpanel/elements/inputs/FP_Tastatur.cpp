/*
 * Wraps a plain text editor and listens in on its events to learn which character was typed last
 * and whether a key is down. The event filter records both and normally lets the event go on, so
 * the editor still does the typing itself. Font and colours are kept in the element and copied
 * into the editor's font and palette whenever they change. The stream carries size, font and
 * background, while the saved state carries the character code alone.
 */
#include "frontpanel/elements/inputs/FP_Tastatur.h"

#include "core/Cp1252.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/Stream.h"
#include "core/Translation.h"
#include "frontpanel/elements/adjustors/FP_Poti.h"

#include <QKeyEvent>
#include <QPlainTextEdit>

#include <cstdlib>

namespace {

// No font is taller than this on any screen.
constexpr int kMaxFontHeight = 1000;

} // namespace

TTastatur::TTastatur(QWidget* parent) : TPanelElement(parent)
{
    BevelInner = bvLowered;
    BevelWidth = 2;
    HintergrundFarbe = clWhite;
    SetHint(Lang3("ASCII-Eingabefeld", "ASCII input field", "Entr\u00e9e de saisie ASCII"));
    m_memo = new QPlainTextEdit(this);
    m_memo->setFrameShape(QFrame::NoFrame);
    // Keys arrive at the editor itself but mouse events at its viewport, so the filter has to sit
    // on both.
    m_memo->installEventFilter(this);
    m_memo->viewport()->installEventFilter(this);
    setFocusPolicy(Qt::StrongFocus);
    // Focus given to the element lands in the editor, where typing has its effect.
    setFocusProxy(m_memo);
    for (int i = 0; i < kHotkeys; ++i)
        AddHotkey();
    HotkeyActions = {QStringLiteral(" ---"), QStringLiteral("= CLR")};
    resize(128, 32);
    SetMemoFont(m_font);
    // The background was assigned directly above, and SetHintergrundFarbe would return early on
    // the same colour, so the palette is filled here.
    QPalette pal = m_memo->palette();
    pal.setColor(QPalette::Base, toQColor(HintergrundFarbe));
    m_memo->setPalette(pal);
    Layout();
}

TTastatur::~TTastatur() = default;

void TTastatur::SetMemoFont(const TFont& font)
{
    m_font = font;
    QFont f(font.Name);
    // The sign of the height is dropped: -13 and 13 both give 13 pixels. Qt takes no pixel size
    // below 1, hence the lower limit.
    f.setPixelSize(std::max(std::abs(font.Height), 1));
    f.setBold(font.Style & TFont::Bold);
    f.setItalic(font.Style & TFont::Italic);
    f.setUnderline(font.Style & TFont::Underline);
    f.setStrikeOut(font.Style & TFont::StrikeOut);
    m_memo->setFont(f);
    // Starts from the editor's present palette, so the background colour set there survives the
    // new text colour.
    QPalette pal = m_memo->palette();
    pal.setColor(QPalette::Text, toQColor(font.Color));
    m_memo->setPalette(pal);
}

void TTastatur::ClearText()
{
    m_memo->clear();
}

void TTastatur::SetHintergrundFarbe(TColor color)
{
    // Every paint hands the colour on: only a change reaches the field.
    if (color == HintergrundFarbe)
        return;
    QPalette pal = m_memo->palette();
    pal.setColor(QPalette::Base, toQColor(color));
    m_memo->setPalette(pal);
    TPanelElement::SetHintergrundFarbe(color);
}

bool TTastatur::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Only a key that types a character gives a code; Enter types 13.
        const QString text = key->text();
        // Shift, Ctrl and the like give no text and leave the last code and the held flag alone.
        if (!text.isEmpty()) {
            // Takes the first character only, but both halves of a surrogate pair, since half a
            // pair is no character that could be converted.
            const QByteArray bytes = toCp1252(text.left(text.at(0).isHighSurrogate() ? 2 : 1));
            m_code = bytes.isEmpty() ? std::uint8_t('?') : std::uint8_t(bytes.at(0));
            m_pressed = true;
        }
        break;
    }
    case QEvent::KeyRelease:
        // A held key sends releases marked as auto-repeat between its repeated presses; counting
        // them would make the flag flicker.
        if (!static_cast<QKeyEvent*>(event)->isAutoRepeat())
            m_pressed = false;
        break;
    case QEvent::MouseButtonDblClick:
        if (userEdit || LaufzeitEinstellbar) {
            EditProperties();
            update();
            // Ends the event here, so the editor does not also select the word under the pointer.
            return true;
        }
        break;
    default:
        break;
    }
    return TPanelElement::eventFilter(watched, event);
}

void TTastatur::Layout()
{
    const int e = BevelExtent();
    // At 128 x 32 with a bevel extent of 4 the editor gets 120 x 24 at (4, 4); an element smaller
    // than its bevel still gives it one pixel.
    m_memo->setGeometry(e, e, std::max(width() - 2 * e, 1), std::max(height() - 2 * e, 1));
}

void TTastatur::resizeEvent(QResizeEvent* event)
{
    Layout();
    TPanelElement::resizeEvent(event);
}

void TTastatur::HotkeyPressed(THotkey& hotkey)
{
    // Clearing empties the editor only; the last code and the held flag stay.
    if (hotkey.Action == Clear)
        ClearText();
}

void TTastatur::WriteToStream(StreamWriter& w)
{
    TPanelElement::WriteToStream(w);
    w.writeInteger(width());
    w.writeInteger(height());
    w.writeString(m_font.Name);
    // Narrowed to 16 bits; the reader's limit of 1000 in either direction lies well within that.
    w.writeInteger(std::int16_t(m_font.Height));
    w.writeRawByte(m_font.Style);
    w.writeRawInt32(std::int32_t(m_font.Color));
    w.writeRawInt32(std::int32_t(HintergrundFarbe));
}

void TTastatur::ReadFromStream(StreamReader& r, int fileVersion)
{
    TPanelElement::ReadFromStream(r, fileVersion);
    const int w = adjustor::ReadIntIn(r, 0, adjustor::kMaxSide, Lang3("Breite", "width", "largeur"));
    const int h = adjustor::ReadIntIn(r, 0, adjustor::kMaxSide, Lang3("Höhe", "height", "hauteur"));
    // Works on a copy, so a bad height further down leaves the present font untouched, and a
    // negative stored colour leaves the copy's colour in place.
    TFont font = m_font;
    font.Name = r.readString();
    const qint64 at = r.stream().position();
    const int height = r.readInteger();
    if (height == 0 || std::abs(height) > kMaxFontHeight)
        throw StreamError(StreamError::Kind::BadValue, at,
                          Lang3("Schrifthöhe %1", "font height %1", "hauteur de police %1").arg(height));
    font.Height = height;
    // Only the low four bits are kept; others in the stored byte are dropped.
    font.Style = r.readRawByte() & 15;
    const std::int32_t colour = r.readRawInt32();
    const std::int32_t background = r.readRawInt32();
    // Everything read: now the element takes it.
    if (colour >= 0)
        font.Color = TColor(colour);
    resize(w, h);
    SetMemoFont(font);
    if (background >= 0)
        SetHintergrundFarbe(TColor(background));
    // The element part may have set the colour already.
    QPalette pal = m_memo->palette();
    // In that case SetHintergrundFarbe saw no change and returned early, so the editor's palette
    // is set here regardless.
    pal.setColor(QPalette::Base, toQColor(HintergrundFarbe));
    m_memo->setPalette(pal);
    Layout();
    update();
}

void TTastatur::SaveState(IniFile& ini, const QString& section)
{
    ini.writeInteger(ElementSection(section, *this), QStringLiteral("Value"), m_code);
}

bool TTastatur::LoadState(IniFile& ini, const QString& section, bool checkOnly)
{
    if (checkOnly)
        return ini.valueExists(ElementSection(section, *this), QStringLiteral("Value"));
    // Keeps the low byte, so 321 is read as 65. A missing entry gives 0, and the held flag is not
    // touched.
    m_code = std::uint8_t(ini.readInteger(ElementSection(section, *this), QStringLiteral("Value"), 0) & 0xFF);
    return true;
}
