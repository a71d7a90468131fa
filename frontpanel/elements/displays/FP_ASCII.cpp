/*
 * Writes single character codes into a read-only text widget as a small terminal would. WriteChar
 * handles the codes one by one, interpreting a few control codes and appending the rest at the end
 * of the text. The flag m_hasLine runs beside the widget's own text and tells a cleared display
 * from one that holds an empty line. Font and colours live in the element, and applyLook copies
 * them to the widget, so code that changes MemoFont must call applyLook afterwards.
 */
#include "frontpanel/elements/displays/FP_ASCII.h"

#include "core/Cp1252.h"
#include "core/Globals.h"
#include "core/Stream.h"
#include "frontpanel/elements/displays/FP_DisplaySupport.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

TASCII_Display::TASCII_Display(QWidget* parent) : TPanelElement(parent), m_memo(new QPlainTextEdit(this))
{
    BevelInner = bvLowered;
    BevelOuter = bvNone;
    BevelWidth = 3;
    MemoFont.Color = RGB(0, 128, 128);
    m_memo->setReadOnly(true);
    m_memo->setFrameShape(QFrame::NoFrame);
    m_memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_memo->setFocusPolicy(Qt::NoFocus);
    // Mouse events on the text go to the memo's viewport rather than to this element, so the
    // viewport is watched and eventFilter passes double clicks on.
    m_memo->viewport()->installEventFilter(this);
    SetHintergrundFarbe(RGB(183, 234, 9));
    resize(160, 64);
    SetHint(QStringLiteral("ASCII-Display"));
    // The Action values match the positions in this list: ActNone is 0 and ActClear is 1.
    HotkeyActions = {QStringLiteral(" ---"), QStringLiteral("= CLR")};
    for (int i = 0; i < 5; ++i)
        AddHotkey();
    applyLook();
}

bool TASCII_Display::eventFilter(QObject* watched, QEvent* event)
{
    // A double click on the text is one on the element.
    if (watched == m_memo->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        mouseDoubleClickEvent(static_cast<QMouseEvent*>(event));
        return true;
    }
    return TPanelElement::eventFilter(watched, event);
}

void TASCII_Display::resizeEvent(QResizeEvent* event)
{
    TPanelElement::resizeEvent(event);
    const int b = BevelExtent();
    m_memo->setGeometry(rect().adjusted(b, b, -b, -b));
}

void TASCII_Display::applyLook()
{
    const int b = BevelExtent();
    m_memo->setGeometry(rect().adjusted(b, b, -b, -b));
    m_memo->setFont(display::WidgetFont(MemoFont));
    QPalette palette = m_memo->palette();
    palette.setColor(QPalette::Base, toQColor(HintergrundFarbe));
    palette.setColor(QPalette::Text, toQColor(MemoFont.Color));
    m_memo->setPalette(palette);
}

void TASCII_Display::EditFrame()
{
    TPanelElement::EditFrame();
    applyLook();
}

void TASCII_Display::SetHintergrundFarbe(TColor color)
{
    TPanelElement::SetHintergrundFarbe(color);
    applyLook();
}

QStringList TASCII_Display::Lines() const
{
    // The widget's document keeps one block even when empty, so splitting its text would give one
    // empty line; the flag makes a cleared display return no lines.
    if (!m_hasLine)
        return {};
    return m_memo->toPlainText().split(QLatin1Char('\n'));
}

void TASCII_Display::ClearText()
{
    if (!m_hasLine)
        return;
    m_memo->clear();
    m_hasLine = false;
}

void TASCII_Display::WriteChar(std::uint8_t code)
{
    m_memo->setEnabled(true);
    // The memo starts with one empty line.
    m_hasLine = true;
    // This cursor is separate from the widget's own, so writing does not depend on where the
    // user's selection is, and it works although the memo is read-only.
    QTextCursor cursor(m_memo->document());
    cursor.movePosition(QTextCursor::End);
    switch (code) {
    case 7:
        QApplication::beep();
        return;
    case 8:
        // Backspace stops at the start of the current line; without the test it would delete the
        // line break and join the line to the one above.
        if (!cursor.block().text().isEmpty())
            cursor.deletePreviousChar();
        break;
    case 10:
        // A line feed adds nothing because the carriage return has already started the new line,
        // so the pair 13, 10 moves down one line.
        return;
    case 13:
        cursor.insertBlock();
        // The new block is counted first: with 500 lines the count becomes 501, and the selection
        // from the start to the next block removes the oldest line with its break.
        if (m_memo->blockCount() > kMaxLines) {
            QTextCursor first(m_memo->document());
            first.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
            first.removeSelectedText();
        }
        break;
    case 18:
        // m_hasLine was set above, so ClearText does not return early here and resets it to false.
        ClearText();
        return;
    default:
        cursor.insertText(QString(cp1252Char(code)));
        break;
    }
    m_memo->verticalScrollBar()->setValue(m_memo->verticalScrollBar()->maximum());
}

void TASCII_Display::HotkeyPressed(THotkey& hotkey)
{
    if (hotkey.Action == ActClear)
        ClearText();
}

void TASCII_Display::WriteToStream(StreamWriter& w)
{
    TPanelElement::WriteToStream(w);
    w.writeInteger(width());
    w.writeInteger(height());
    w.writeString(MemoFont.Name);
    w.writeInteger(MemoFont.Height);
    w.writeRawByte(display::StyleByte(MemoFont));
    w.writeRawInt32(std::int32_t(MemoFont.Color));
    w.writeRawInt32(std::int32_t(HintergrundFarbe));
}

void TASCII_Display::ReadFromStream(StreamReader& r, int fileVersion)
{
    TPanelElement::ReadFromStream(r, fileVersion);
    const QSize size = display::ReadIntSize(r);
    // The font is filled in a local copy, so a StreamError from a bad height or style leaves
    // MemoFont as it was.
    TFont font = MemoFont;
    font.Name = r.readString();
    font.Height = display::ReadIntIn(r, -32768, 32767, Lang3("Schrifthöhe", "font height", "hauteur de police"));
    font.Style = std::uint8_t(display::ReadByteIn(r, 0, 15, Lang3("Schriftstil", "font style", "style de police")));
    const auto colour = std::int32_t(r.readRawInt32());
    // By the order in WriteToStream this second value is the background colour, and the one before
    // it is the text colour. A negative value leaves the current colour in place.
    const auto memoColour = std::int32_t(r.readRawInt32());
    if (colour >= 0)
        font.Color = TColor(colour);
    MemoFont = font;
    resize(size);
    if (memoColour >= 0)
        SetHintergrundFarbe(TColor(memoColour));
    applyLook();
}
