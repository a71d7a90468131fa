/*
 * Formats and paints an elapsed time from two counter values that its owner supplies. The owner
 * calls SetCounts and then UpdateText, which formats the difference and asks for a repaint if the
 * text differs. Menu entries and hotkeys do not change the watch themselves: they run the
 * callbacks from SetEvents, and the owner answers through SetRunning and SetCounts. Painting uses
 * the text last made by UpdateText, not the counts.
 */
#include "frontpanel/elements/clocks/FP_StopUhr.h"

#include "core/Clock.h"
#include "core/Globals.h"
#include "core/Hotkey.h"
#include "core/PropertyDlg.h"
#include "core/Translation.h"

#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QMenu>
#include <QPainter>

TStopUhr::TStopUhr(QWidget* parent) : TClockFaceElement(parent)
{
    resize(128, 32);
    SetHint(Lang3("Stoppuhr", "Stop watch", "Chronomètre"));
    for (int i = 0; i < 10; ++i)
        AddHotkey();
    // The position of a text is the Action number that HotkeyPressed switches on: 1 start, 2 stop,
    // 3 reset.
    HotkeyActions = {QStringLiteral(" ---"), QStringLiteral("= RUN"), QStringLiteral("= STP"),
                     QStringLiteral("= RST")};
    m_menu = new QMenu(this);
    // The lambda looks at the member when the entry is chosen, so SetEvents may come after
    // construction, and an unset callback does nothing.
    m_menu->addAction(QStringLiteral("Start"), this, [this] { call(m_onStart); });
    m_menu->addAction(QStringLiteral("Stop"), this, [this] { call(m_onStop); });
    m_menu->addSeparator();
    m_menu->addAction(QStringLiteral("Reset"), this, [this] { call(m_onReset); });
}

void TStopUhr::call(const std::function<void()>& event)
{
    if (event)
        event();
}

void TStopUhr::SetCounts(std::int64_t start, std::int64_t current)
{
    m_startCount = start;
    m_currentCount = current;
}

void TStopUhr::SetEvents(std::function<void()> start, std::function<void()> stop, std::function<void()> reset)
{
    m_onStart = std::move(start);
    m_onStop = std::move(stop);
    m_onReset = std::move(reset);
}

QString TStopUhr::FormatElapsed()
{
    const std::int64_t units = m_currentCount - m_startCount;
    const std::int64_t frequency = Clock::instance().performanceFrequency();
    // Whole seconds and the remainder are scaled apart, so the full count is never multiplied by
    // 1000 and cannot overflow that way. At 10000000 units a second, 25000000 units give 2 * 1000
    // + 5000000 * 1000 / 10000000 = 2500 ms.
    const std::int64_t ms = units / frequency * 1000 + units % frequency * 1000 / frequency;
    // True from 356400000 ms on. The callback runs before m_running is read below, so a stop made
    // in it already shows in this text.
    if (ms / 3600000 > 98)
        call(m_onStop);  // the watch stops itself at 99 hours
    return uhren::StopwatchText(ms, m_running);
}

void TStopUhr::UpdateText()
{
    m_timeText = FormatElapsed();
    // The text is compared with the last one sent for painting, so frequent calls with an
    // unchanged time cost no repaint.
    if (m_timeText != m_shownText) {
        update(InnerRect());
        m_shownText = m_timeText;
    }
}

void TStopUhr::HotkeyPressed(THotkey& hotkey)
{
    switch (hotkey.Action) {
    case 1:
        call(m_onStart);
        break;
    case 2:
        call(m_onStop);
        break;
    case 3:
        call(m_onReset);
        break;
    default:
        break;
    }
}

void TStopUhr::contextMenuEvent(QContextMenuEvent* event)
{
    m_menu->popup(event->globalPos());
}

void TStopUhr::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    PaintFace(p);
    const int e = BevelExtent();
    const int height = this->height() - 2 * e - 4;
    const QFont large = FaceFont(height);
    const int x0 = e + this->height() / 12 + 2;
    // The first 8 characters are drawn large and the next 4 smaller: "00:00:00:000" splits into
    // "00:00:00" and ":000".
    const QString head = m_timeText.left(8);
    p.setFont(large);
    const QFontMetrics lm(large);
    p.drawText(QRect(x0, e + 2, width(), height + 4), Qt::AlignLeft | Qt::AlignTop, head);
    // The small part starts after the measured width of the large one plus the width of an "l" as
    // a gap.
    const int x1 = x0 + lm.horizontalAdvance(head) + lm.horizontalAdvance(QStringLiteral("l"));
    // Three quarters of the large size: 24 pixels give 18.
    p.setFont(FaceFont(int(std::lround(height * 3.0 / 4.0))));
    p.drawText(QRect(x1, e + 2, width(), height + 4), Qt::AlignLeft | Qt::AlignTop, m_timeText.mid(8, 4));
}

// Only the face is stored; the counts and the running flag are not part of the stream.
void TStopUhr::WriteToStream(StreamWriter& w)
{
    WriteFace(w);
}

void TStopUhr::ReadFromStream(StreamReader& r, int fileVersion)
{
    ReadFace(r, fileVersion);
}

int TStopUhr::EditProperties()
{
    TPropScrollbox& rows = the_Default_Dlg().PropScrollbox;
    TColor text = TextColour;
    TColor back = HintergrundFarbe;
    QString hint = HintText();
    bool runTime = LaufzeitEinstellbar;
    rows.AddColorRow(Translate(QStringLiteral("Farbe")), text);
    AddBackgroundRow(rows, back);
    AddClosingRows(rows, hint, runTime);
    const int result = ShowElementDialog(18200, hint, runTime);
    if (result == mrOk) {
        TextColour = text;
        SetHintergrundFarbe(back);
    }
    return result;
}
