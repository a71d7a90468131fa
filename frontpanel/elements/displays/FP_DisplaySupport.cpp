/*
 * Reads size and number fields with range checks and converts between font heights and point
 * sizes. The readers note the stream position before they read, so a StreamError names the start
 * of the bad field rather than its end. The two size readers differ in the stored format alone and
 * share checkedSize.
 */
#include "frontpanel/elements/displays/FP_DisplaySupport.h"

#include "core/BoardPaint.h"
#include "core/Globals.h"
#include "core/Stream.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace display {

namespace {

QSize checkedSize(StreamReader& r, qint64 at, int w, int h)
{
    if (w < 0 || h < 0 || w > kMaxSide || h > kMaxSide)
        throw StreamError(StreamError::Kind::BadValue, at,
                          Lang3("Größe %1 x %2", "size %1 x %2", "taille %1 x %2").arg(w).arg(h));
    return {w, h};
}

} // namespace

QSize ReadRawSize(StreamReader& r)
{
    const qint64 at = r.stream().position();
    const int w = r.readRawInt16();
    const int h = r.readRawInt16();
    return checkedSize(r, at, w, h);
}

QSize ReadIntSize(StreamReader& r)
{
    const qint64 at = r.stream().position();
    const int w = r.readInteger();
    const int h = r.readInteger();
    return checkedSize(r, at, w, h);
}

int ReadIntIn(StreamReader& r, int lo, int hi, const QString& what)
{
    const qint64 at = r.stream().position();
    const int v = r.readInteger();
    if (v < lo || v > hi)
        throw StreamError(StreamError::Kind::BadValue, at, QStringLiteral("%1 %2").arg(what).arg(v));
    return v;
}

int ReadByteIn(StreamReader& r, int lo, int hi, const QString& what)
{
    const qint64 at = r.stream().position();
    const int v = r.readRawByte();
    if (v < lo || v > hi)
        throw StreamError(StreamError::Kind::BadValue, at, QStringLiteral("%1 %2").arg(what).arg(v));
    return v;
}

int PointSize(const TFont& font)
{
    const int px = std::abs(font.Height);
    // A height of -20 gives 20 * 72 / 96 = 15 points. The sign is dropped, and a height of 0 gives
    // 1 point.
    return std::max(1, int(std::lround(px * 72.0 / 96.0)));
}

void TakePointSize(TFont& font)
{
    // Rounding loses detail: a height of -22 shows as 17 points, which would convert back to -23.
    // The height is therefore replaced only when the size really differs.
    if (font.Size != PointSize(font))
        font.Height = -int(std::lround(font.Size * 96.0 / 72.0));
}

QFont WidgetFont(const TFont& font)
{
    QFont f = BoardFont(font);
    f.setHintingPreference(QFont::PreferDefaultHinting);
    return f;
}

QFont BoldArialCell(int height)
{
    return WidgetFont(TFont{QStringLiteral("Arial"), std::max(height, 1), 8, TFont::Bold, clBlack});
}

} // namespace display
