/*
 * Shows a short text as a small framed box with a shadow. ShowText splits the text and sizes the
 * widget to it, and paintEvent draws the stored lines with the same font metrics, so the margins
 * in both must change together.
 */
#include "core/ui/HintBox.h"

#include <QFontMetrics>
#include <QPainter>

THintBox::THintBox(QWidget* parent) : QWidget(parent)
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(12);
    setFont(f);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setEnabled(false);
    hide();
}

QStringList THintBox::SplitLines(const QString& text)
{
    QString t = text;
    if (t.endsWith(QLatin1Char('\r')))
        t.chop(1);
    return t.split(QLatin1Char('\r'));
}

void THintBox::ShowText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    m_lines = SplitLines(text);
    const QFontMetrics fm(font());
    int widest = 0;
    for (const QString& line : std::as_const(m_lines))
        widest = std::max(widest, fm.horizontalAdvance(line));
    // Two lines, the wider 40 pixels, at a line height of 15 give 47 x 35.
    resize(widest + 7, 5 + fm.height() * int(m_lines.size()));
    update();
}

void THintBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int w = width();
    const int h = height();
    p.setPen(QPen(Qt::gray, 0));
    p.setBrush(palette().color(QPalette::ToolTipBase));
    p.drawRect(0, 0, w - 2, h - 2);  // the right and bottom edges belong to the shadow
    p.setPen(QPen(Qt::black, 0));
    p.drawLine(2, h - 1, w - 1, h - 1);
    p.drawLine(w - 1, h - 1, w - 1, 2);
    const QFontMetrics fm(font());
    // drawText takes the baseline, so the ascent is added to each line's top.
    for (int i = 0; i < m_lines.size(); ++i)
        p.drawText(3, 2 + i * fm.height() + fm.ascent(), m_lines[i]);
}
