/*
 * Forwards progress reports to the one installed sink and drops them while there is none.
 */
#include "core/ProgressSeam.h"

namespace {

TProgressSink* g_sink = nullptr;
int g_lastPosition = -1;

} // namespace

void SetProgressSink(TProgressSink* sink)
{
    g_sink = sink;
    g_lastPosition = -1;
}

TProgressSink* ProgressSink()
{
    return g_sink;
}

namespace progress {

void caption(const QString& text)
{
    if (g_sink)
        g_sink->SetCaption(text);
}

void position(int percent)
{
    if (!g_sink || percent == g_lastPosition)
        return;
    g_lastPosition = percent;
    g_sink->SetPosition(percent);
}

void show()
{
    if (g_sink)
        g_sink->ShowProgress();
}

void close()
{
    // Forgetting the position lets the next window receive its first one even when it equals the
    // last passed here.
    g_lastPosition = -1;
    if (g_sink)
        g_sink->CloseProgress();
}

} // namespace progress
