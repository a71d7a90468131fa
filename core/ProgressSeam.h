#pragma once
// What the circuit core uses of the progress window (a window of the
// workbench): a caption, a bar from 0 to 100, showing and closing. The board
// reports the reading of a stream and the preparation of a run through it.
//
// The workbench implements TProgressSink and installs it at start-up. Until
// then (and in headless tools and tests) no sink is installed and the
// reports go nowhere.

#include <QString>

class TProgressSink {
public:
    virtual ~TProgressSink() = default;
    virtual void SetCaption(const QString& caption) = 0;
    // 0 .. 100.
    virtual void SetPosition(int percent) = 0;
    // Shows the window and paints it at once.
    virtual void ShowProgress() = 0;
    virtual void CloseProgress() = 0;
};

// The installed sink (none uninstalls).
void SetProgressSink(TProgressSink* sink);
TProgressSink* ProgressSink();

// Convenience calls that do nothing while no sink is installed.
namespace progress {
void caption(const QString& text);
// Passes a position only when it differs from the last one passed.
void position(int percent);
void show();
void close();

// The window shown for one piece of work: shown on construction, closed
// however the work ends (an exception included).
class Shown {
public:
    Shown() { show(); }
    ~Shown() { close(); }
    Shown(const Shown&) = delete;
    Shown& operator=(const Shown&) = delete;
};
} // namespace progress
