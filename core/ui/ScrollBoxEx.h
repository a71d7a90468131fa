#pragma once
// The scroll box under the board, the library strip, the front panel and the
// property dialog: a scroll area that tells its owner about every scroll the
// user makes, with the scroll codes the rest of the program knows.

#include <QScrollArea>

#include <utility>
#include <vector>

class TScrollBoxEx : public QScrollArea {
    Q_OBJECT
    Q_PROPERTY(bool SmoothScrolling READ smoothScrolling WRITE setSmoothScrolling)
public:
    // The scroll codes (for a horizontal bar LINEUP/LINEDOWN mean left/right).
    enum ScrollCode {
        SB_LINEUP = 0,
        SB_LINEDOWN = 1,
        SB_PAGEUP = 2,
        SB_PAGEDOWN = 3,
        SB_THUMBPOSITION = 4,
        SB_THUMBTRACK = 5,
        SB_TOP = 6,
        SB_BOTTOM = 7,
        SB_ENDSCROLL = 8,
    };

    explicit TScrollBoxEx(QWidget* parent = nullptr);
    ~TScrollBoxEx() override;

    // While a thumb is dragged the content follows it at once (true, the
    // default) or only when the thumb is released.
    bool smoothScrolling() const { return m_smooth; }
    void setSmoothScrolling(bool on);

signals:
    // After the scroll has been carried out: the scroll code and 1 for the
    // horizontal, 0 for the vertical bar. A drag gives SB_THUMBTRACK for each
    // move, then SB_THUMBPOSITION and SB_ENDSCROLL; a click on an arrow or
    // the groove gives its code and SB_ENDSCROLL when the button goes up;
    // the mouse wheel gives SB_LINEUP/SB_LINEDOWN. Setting a bar's value in
    // code raises nothing.
    void OnScroll(int scrollCode, int horizontal);

protected:
    bool event(QEvent* e) override;

private:
    class Bar;
    friend class Bar;

    // Codes met while an event is handled are raised once it is done, so
    // that receivers see the new position.
    void report(int code, bool horizontal);
    void enter() { ++m_depth; }
    void leave();
    void flush();

    bool m_smooth = true;
    int m_depth = 0;
    bool m_flushQueued = false;
    std::vector<std::pair<int, int>> m_pending;
};
