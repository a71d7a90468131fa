#include "core/ui/ScrollBoxEx.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QScrollBar>

// A scroll bar that turns its actions into scroll codes for its box.
class TScrollBoxEx::Bar final : public QScrollBar {
public:
    Bar(Qt::Orientation orientation, TScrollBoxEx* box) : QScrollBar(orientation, box), m_box(box)
    {
        connect(this, &QAbstractSlider::actionTriggered, this, &Bar::onAction);
        connect(this, &QAbstractSlider::sliderMoved, this, [this] { report(SB_THUMBTRACK); });
        connect(this, &QAbstractSlider::sliderReleased, this, [this] { report(SB_THUMBPOSITION); });
    }

protected:
    bool event(QEvent* e) override
    {
        if (!m_box)
            return QScrollBar::event(e);
        m_box->enter();
        const bool wheel = e->type() == QEvent::Wheel;
        if (wheel)
            m_inWheel = true;
        const bool handled = QScrollBar::event(e);
        if (wheel)
            m_inWheel = false;
        if (e->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
            m_pressed = true;
        else if (e->type() == QEvent::MouseButtonRelease && m_pressed &&
                 static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
            m_pressed = false;
            report(SB_ENDSCROLL);
        }
        m_box->leave();
        return handled;
    }

private:
    friend class TScrollBoxEx;

    void report(int code)
    {
        if (m_box)
            m_box->report(code, orientation() == Qt::Horizontal);
    }

    void onAction(int action)
    {
        switch (action) {
        case SliderSingleStepAdd: report(SB_LINEDOWN); break;
        case SliderSingleStepSub: report(SB_LINEUP); break;
        case SliderPageStepAdd: report(SB_PAGEDOWN); break;
        case SliderPageStepSub: report(SB_PAGEUP); break;
        case SliderToMinimum: report(SB_TOP); break;
        case SliderToMaximum: report(SB_BOTTOM); break;
        case SliderMove:
            // A drag reports through sliderMoved/sliderReleased; the wheel
            // moves the bar by lines.
            if (m_inWheel && sliderPosition() != value())
                report(sliderPosition() > value() ? SB_LINEDOWN : SB_LINEUP);
            break;
        default: break;
        }
    }

    TScrollBoxEx* m_box;
    bool m_inWheel = false;
    bool m_pressed = false;
};

TScrollBoxEx::TScrollBoxEx(QWidget* parent) : QScrollArea(parent)
{
    setHorizontalScrollBar(new Bar(Qt::Horizontal, this));
    setVerticalScrollBar(new Bar(Qt::Vertical, this));
    setSmoothScrolling(true);
}

TScrollBoxEx::~TScrollBoxEx()
{
    // The bars outlive this part of the object; they must not report to it.
    for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()})
        if (auto* own = dynamic_cast<Bar*>(bar))
            own->m_box = nullptr;
}

void TScrollBoxEx::setSmoothScrolling(bool on)
{
    m_smooth = on;
    horizontalScrollBar()->setTracking(on);
    verticalScrollBar()->setTracking(on);
}

bool TScrollBoxEx::event(QEvent* e)
{
    // Keys reach the bars from here (QAbstractScrollArea::keyPressEvent).
    enter();
    const bool handled = QScrollArea::event(e);
    leave();
    return handled;
}

void TScrollBoxEx::report(int code, bool horizontal)
{
    m_pending.emplace_back(code, horizontal ? 1 : 0);
    if (m_depth == 0 && !m_flushQueued) {
        // An action triggered from code outside any event: the bar applies
        // the new value right after telling us, so report afterwards.
        m_flushQueued = true;
        QMetaObject::invokeMethod(this, &TScrollBoxEx::flush, Qt::QueuedConnection);
    }
}

void TScrollBoxEx::leave()
{
    if (--m_depth == 0)
        flush();
}

void TScrollBoxEx::flush()
{
    m_flushQueued = false;
    // A receiver may scroll again; take the list first.
    std::vector<std::pair<int, int>> codes;
    codes.swap(m_pending);
    for (const auto& [code, horizontal] : codes)
        emit OnScroll(code, horizontal);
}
