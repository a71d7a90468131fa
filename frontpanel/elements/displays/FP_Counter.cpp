/*
 * Shows a wrapping decimal count as a row of equal cells. Changes of the count pass through
 * SetCount, which wraps the value and lets UpdateDigits compare the new text with the last one, so
 * that just the changed cells are repainted by the TZiffern child. The height is the free
 * dimension: FitWidth derives the width from it, the digit count and the bevel. The digit count
 * therefore has to be set before the count and before the width is fitted.
 */
#include "frontpanel/elements/displays/FP_Counter.h"

#include "core/BoardPaint.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/Stream.h"
#include "frontpanel/elements/displays/FP_DisplaySupport.h"

#include <QPainter>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

// ------------------------------------------------------------ TZiffern

TZiffern::TZiffern(TCounter& counter) : QWidget(&counter), m_counter(counter)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

int TZiffern::CellX(int i) const
{
    // Each edge is rounded from the full width, so neighbouring cells share an edge and rounding
    // errors do not add up. With width 50 and 4 digits the edges are 0, 13, 25, 38 and 50.
    return int(std::lround(double(width()) / m_counter.m_digits * i));
}

void TZiffern::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setFont(display::BoldArialCell(height()));
    const QFontMetrics fm(p.font());
    const QString text = m_counter.DigitText();
    const QColor background = toQColor(m_counter.HintergrundFarbe);
    const QColor line = toQColor(m_counter.Color);
    for (int i = 0; i < m_counter.m_digits; ++i) {
        const int x0 = CellX(i), x1 = CellX(i + 1);
        if (!m_counter.ZiffernTransparent)
            p.fillRect(QRect(x0, 0, x1 - x0, height()), background);
        p.setPen(toQColor(m_counter.ZiffernFarbe));
        p.drawText(QPoint(x0 + 1, fm.ascent()), QString(text[i]));
        // The separator sits in the last pixel column of the previous cell, so it is drawn after
        // that cell's background has been filled. Cell 0 has no left neighbour and gets none.
        if (!m_counter.ZiffernTransparent && i > 0) {
            p.setPen(line);
            p.drawLine(x0 - 1, 0, x0 - 1, height());
        }
    }
}

// ------------------------------------------------------------ TCounter

TCounter::TCounter(QWidget* parent) : TPanelElement(parent), m_box(new TZiffern(*this))
{
    BevelOuter = bvLowered;
    BevelInner = bvLowered;
    HintergrundFarbe = clBlack;
    SetHint(Lang3("Z\u00e4hler", "Counter", "Compteur"));
    HotkeyActions = {QStringLiteral(" ---"), QStringLiteral("= NUL"), QStringLiteral("= RST"),
                     QStringLiteral("= INC"), QStringLiteral("= DEC")};
    for (int i = 0; i < 10; ++i)
        AddHotkey();
    resize(width(), 32);
    // Qt delays the resize event of a widget that is not shown yet, so the width is fitted
    // directly instead of waiting for resizeEvent.
    FitWidth();
    UpdateDigits();
}

int TCounter::MaxCount() const
{
    // With kMaxDigits of 8 the product reaches at most 100000000, which fits an int.
    int max = 1;
    for (int i = 0; i < m_digits; ++i)
        max *= 10;
    return max - 1;
}

QString TCounter::DigitText() const
{
    const QString all = QStringLiteral("%1").arg(m_count, m_digits, 10, QLatin1Char('0'));
    return all.right(m_digits);
}

void TCounter::SetCount(int value)
{
    if (value == m_count)
        return;
    // A value past either end is not reduced by modulo but set to the other end: with four digits
    // 10000 and 12000 both give 0, and -1 gives 9999.
    const int max = MaxCount();
    if (value > max)
        value = 0;
    else if (value < 0)
        value = max;
    m_count = value;
    UpdateDigits();
}

void TCounter::SetDigits(int digits)
{
    m_digits = std::clamp(digits, 1, kMaxDigits);
    // MaxCount depends on m_digits, so the new digit count must be stored first. UpdateDigits
    // comes last because its rectangles use the fitted width.
    m_count %= MaxCount() + 1;
    FitWidth();
    UpdateDigits();
}

void TCounter::FitWidth()
{
    // The resize below can call resizeEvent, which calls FitWidth again; the flag ends that
    // recursion.
    if (m_fitting)
        return;
    m_fitting = true;
    const QFontMetrics fm(display::BoldArialCell(height()));
    const int b = BevelExtent();
    // Each digit gets the advance of a '5' plus 2 pixels. With an advance of 10, four digits and a
    // bevel extent of 2 the width is 12 * 4 + 4 - 1 = 51, whatever width was set before.
    resize((fm.horizontalAdvance(QLatin1Char('5')) + 2) * m_digits + 2 * b - 1, height());
    m_box->setGeometry(rect());
    m_fitting = false;
}

void TCounter::resizeEvent(QResizeEvent* event)
{
    TPanelElement::resizeEvent(event);
    FitWidth();
}

void TCounter::UpdateDigits()
{
    const QString text = DigitText();
    const auto invalidate = [this](const QRect& r) {
        m_box->update(r);
        if (m_log)
            m_log->push_back(r);
    };
    // At the first call, or after digits were added, there is no earlier character for some cells,
    // so the whole box is invalidated. Otherwise a step from 0199 to 0200 invalidates the last
    // three cells and leaves the first alone.
    if (m_lastDigits.size() < m_digits) {
        invalidate(m_box->rect());
    } else {
        for (int i = 0; i < m_digits; ++i)
            if (text[i] != m_lastDigits[i])
                invalidate(QRect(QPoint(m_box->CellX(i), 0), QPoint(m_box->CellX(i + 1) - 1, m_box->height() - 1)));
    }
    m_lastDigits = text;
}

void TCounter::EditFrame()
{
    TPanelElement::EditFrame();
    FitWidth();
}

void TCounter::SetBisteTransparent(bool transparent)
{
    TPanelElement::SetBisteTransparent(transparent);
    ZiffernTransparent = transparent;
}

void TCounter::HotkeyPressed(THotkey& hotkey)
{
    switch (hotkey.Action) {
    case ActZero: SetCount(0); break;
    case ActPreset: SetCount(Vorgabe); break;
    case ActUp: Increment(); break;
    case ActDown: Decrement(); break;
    default: break;
    }
}

void TCounter::SaveState(IniFile& ini, const QString& section)
{
    ini.writeInteger(section + QLatin1Char('.') + ElementName(), QStringLiteral("Count"), m_count);
}

bool TCounter::LoadState(IniFile& ini, const QString& section, bool checkOnly)
{
    const QString s = section + QLatin1Char('.') + ElementName();
    bool result = true;
    // With checkOnly the count stays untouched and the result tells whether the entry exists. A
    // real load returns true even without an entry, and the count then becomes the preset.
    if (checkOnly)
        result = ini.valueExists(s, QStringLiteral("Count"));
    else
        SetCount(ini.readInteger(s, QStringLiteral("Count"), Vorgabe));
    update();
    return result;
}

void TCounter::WriteToStream(StreamWriter& w)
{
    TPanelElement::WriteToStream(w);
    w.writeRawInt16(std::int16_t(m_digits));
    w.writeRawInt32(Vorgabe);
    // The sides are stored in 16 bits, so they are limited to what a signed 16-bit number can
    // hold.
    w.writeRawInt16(std::int16_t(std::clamp(height(), 0, 32767)));
    w.writeRawInt16(std::int16_t(std::clamp(width(), 0, 32767)));
    w.writeInteger(std::int32_t(ZiffernFarbe));
}

void TCounter::ReadFromStream(StreamReader& r, int fileVersion)
{
    TPanelElement::ReadFromStream(r, fileVersion);
    const qint64 at = r.stream().position();
    const int digits = r.readRawInt16();
    // The digit count is checked before use because CellX divides by it and MaxCount multiplies up
    // to it.
    if (digits < 1 || digits > kMaxDigits)
        throw StreamError(StreamError::Kind::BadValue, at, Lang3("Stellen %1", "digits %1", "chiffres %1").arg(digits));
    const int preset = r.readRawInt32();
    const int h = r.readRawInt16();
    const int w = r.readRawInt16();
    if (h < 0 || w < 0 || h > display::kMaxSide || w > display::kMaxSide)
        throw StreamError(StreamError::Kind::BadValue, at,
                          Lang3("Größe %1 x %2", "size %1 x %2", "taille %1 x %2").arg(w).arg(h));
    // Files before version 40 hold no digit colour, so nothing may be read for it there. It is the
    // last read; the counter's own fields change only below, after the checks.
    const TColor colour = fileVersion >= 40 ? TColor(r.readInteger()) : clWhite;
    // The digits come before the count, since SetCount wraps at the limit they give; a preset
    // above that limit starts the count at 0.
    SetDigits(digits);
    Vorgabe = preset;
    SetCount(preset);
    resize(w, h);
    // The stored width gives way to the one computed from the stored height.
    FitWidth();
    ZiffernFarbe = colour;
    update();
}
