/*
 * Produces five waveforms from a single position in time, so they stay in phase with each other.
 * SimStart sets the time base, and each Calculate adds the time passed since then to m_t, brings
 * it back by a period when it has run over, and derives the outputs from the fraction of the
 * period reached. The Wave values index the computed array, the output pins and the painted glyphs
 * alike.
 */
#include "components/analog/BT_Funktionsgenerator.h"

#include "core/BoardPaint.h"
#include "core/Clock.h"
#include "core/Globals.h"

#include <QPainter>
#include <QPolygon>

#include <array>
#include <cmath>
#include <numbers>

TBTFktGenerator::TBTFktGenerator()
{
    // The output names must stand in the order of the enum Wave, because Calculate and Paint
    // address the pins by its values.
    SetPins({QStringLiteral("f"), QStringLiteral("A")},
            {QStringLiteral("DWN"), QStringLiteral("RUP"), QStringLiteral("TRI"), QStringLiteral("REC"),
             QStringLiteral("SIN")});
    SetTypePrefix(Lang3("SG", "SG", "GS"));
    HelpContext = 18445;
}

void TBTFktGenerator::SimStart()
{
    SetOutputValue(DWN, 0.0L);
    // Without a fresh base the first step would add all the time since the last run, or since
    // counter value 0.
    m_timeBase = Clock::instance().performanceCounter();
    m_t = 0;
}

void TBTFktGenerator::Calculate()
{
    const Clock& clock = Clock::instance();
    const std::int64_t now = clock.performanceCounter();
    // The counter values are subtracted as integers, so a large counter costs no precision in the
    // short difference.
    m_t += double(Extended(now - m_timeBase) / Extended(clock.performanceFrequency()));
    m_timeBase = now;

    double fr = double(GetInputValue(0));
    // The negated test also catches NaN, for which each comparison is false. It keeps out 0 as
    // well, so the period is at most 1000 seconds.
    if (!(fr >= kMinFrequency))
        fr = kMinFrequency;
    const Extended a = GetInputValue(1);
    const double period = 1 / fr;
    if (m_t > period)
        m_t -= period;

    const std::array<Extended, 5> out = guardedFloat([&] {
        // Example with a = 2 and ph = 0.25: q is 0.5 and the sine 2, so REC is 2, TRI 4 * 0.5 - 2
        // = 0, RUP -1 and DWN 1.
        const Extended ph = Extended(m_t) / Extended(period);
        const Extended q = a * ph;
        // Beyond 2^63 the sine of the argument has no meaning: 0.
        const Extended angle = 2 * std::numbers::pi_v<Extended> * ph;
        const Extended sine = std::fabs(angle) < 0x1p63L ? a * std::sin(angle) : Extended(0);
        std::array<Extended, 5> o{};
        o[SIN] = sine;
        o[REC] = sine >= 0 ? a : -a;
        // The sign of the sine picks the rising or falling half; at ph = 0.5 both formulas give a,
        // so the peak has no jump.
        o[TRI] = sine >= 0 ? 4 * q - a : 4 * (a - q) - a;
        o[RUP] = 2 * q - a;
        o[DWN] = a - 2 * q;
        return o;
    });
    for (int i = 0; i < 5; ++i)
        SetOutputValue(i, out[size_t(i)]);
}

void TBTFktGenerator::Paint(QPainter& painter)
{
    TGrundBT::Paint(painter);
    // Glyph cells 28 wide, 16 high, centred on each output's height.
    const int inner = Mirrored() ? Body().Left + 30 : Body().Right - 30;
    // x0 is the left edge of the glyph cell: mirrored, the cell starts at inner, otherwise it ends
    // there.
    const int x0 = Mirrored() ? inner : inner - 28;
    for (int i = 0; i < OutputCount(); ++i) {
        const int y = Output(i).Y;
        const int top = y - 8;
        const int bottom = y + 8;
        switch (i) {
        case SIN: {
            QPolygon wave;
            // Fifteen points 2 units apart span one full sine. The offset is subtracted because y
            // grows downwards: k = 3 gives 8 units above the centre.
            for (int k = 0; k <= 14; ++k)
                wave << QPoint(x0 + 2 * k, y - int(std::lround(8 * std::sin(k * std::numbers::pi / 7))));
            painter.save();
            painter.setPen(BoardPen(InkColor(clBlack), 2));
            painter.setBrush(Qt::NoBrush);
            painter.drawPolyline(wave);
            painter.restore();
            break;
        }
        case REC:
            DrawGlyphLines(painter,
                           {QPoint(x0, bottom), QPoint(x0, top), QPoint(x0 + 14, top), QPoint(x0 + 14, bottom),
                            QPoint(x0 + 28, bottom), QPoint(x0 + 28, top)},
                           clBlack);
            break;
        case TRI:
            DrawGlyphLines(painter, {QPoint(x0, bottom), QPoint(x0 + 14, top), QPoint(x0 + 28, bottom)}, clBlack);
            break;
        case RUP:
            DrawGlyphLines(painter, {QPoint(x0, bottom), QPoint(x0 + 28, top), QPoint(x0 + 28, bottom)}, clBlack);
            break;
        // Takes DWN, the one Wave value without a case of its own.
        default:
            DrawGlyphLines(painter, {QPoint(x0, bottom), QPoint(x0, top), QPoint(x0 + 28, bottom)}, clBlack);
            break;
        }
    }
}

QString TBTFktGenerator::GetTypeName() const
{
    return Lang3("Signalgenerator", "Signal generator", "Générateur\rde signal");
}
