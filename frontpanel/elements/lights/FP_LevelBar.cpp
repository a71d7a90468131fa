/*
 * Converts a value into a percentage from 0 to 100, runs the attack and decay timers and handles
 * the stream fields that level bars share. SetWert hands the percentage to SetLEDProzent, and the
 * timers call AttackTick and DecayTick; subclasses supply these three. Reading the zones takes two
 * steps: ReadZones only fills a copy, which TakeZones applies later.
 */
#include "frontpanel/elements/lights/FP_LevelBar.h"

#include "core/Stream.h"

#include <QtEndian>

#include <cmath>
#include <cstring>

int LevelPercent(Extended x, double von, double bis)
{
    const Extended q = (x - Extended(von)) / std::fabs(Extended(bis) - Extended(von)) * 100.0L;
    // Both tests come before the rounding, since llrint has no defined result for NaN or infinity.
    // In between, 40.5 becomes 40 and 41.5 becomes 42.
    if (std::isnan(q) || q <= 0)
        return 0;
    if (q >= 100)
        return 100;
    return int(std::llrint(q));  // halves to even
}

TLevelBar::TLevelBar(QWidget* parent) : TPanelElement(parent)
{
    connect(&m_attackTimer, &QTimer::timeout, this, [this] { AttackTick(); });
    connect(&m_decayTimer, &QTimer::timeout, this, [this] { DecayTick(); });
}

void TLevelBar::SetWert(Extended value)
{
    m_wert = value;
    SetLEDProzent(LevelPercent(value, Von, Bis));
}

namespace {

// A timer with interval 0 never fires.
void setInterval(QTimer& timer, int milliseconds)
{
    // A QTimer set to 0 would fire on each pass of the event loop, so 0 stops it instead.
    if (milliseconds <= 0) {
        timer.stop();
        return;
    }
    timer.setInterval(milliseconds);
    if (!timer.isActive())
        timer.start();
}

} // namespace

void TLevelBar::SetLEDAttack(int milliseconds)
{
    m_attack = std::max(milliseconds, 0);
    setInterval(m_attackTimer, m_attack);
}

void TLevelBar::SetLEDDecay(int milliseconds)
{
    m_decay = std::max(milliseconds, 0);
    setInterval(m_decayTimer, m_decay);
}

void TLevelBar::SetLEDModus(int modus)
{
    m_modus = modus == Punkt ? Punkt : Balken;
    SetLEDProzent(m_percent);
    ShowAgain();
}

void TLevelBar::WriteRawDouble(StreamWriter& w, double value)
{
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    bits = qToLittleEndian(bits);
    w.writeRaw(&bits, sizeof bits);
}

double TLevelBar::ReadRawDouble(StreamReader& r)
{
    std::uint64_t bits;
    r.readRaw(&bits, sizeof bits);
    bits = qFromLittleEndian(bits);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

int TLevelBar::ReadRawChoice(StreamReader& r, int max, const QString& what)
{
    // Noted before the byte is read, so that the error points at it.
    const qint64 at = r.stream().position();
    const int value = r.readRawByte();
    if (value > max)
        throw StreamError(StreamError::Kind::BadValue, at, QStringLiteral("%1 %2").arg(what).arg(value));
    return value;
}

void TLevelBar::WriteZones(StreamWriter& w) const
{
    for (TColor c : {ZoneColor2, ZoneColor3, ZoneColor4, ZoneColor1})
        w.writeRawInt32(std::int32_t(c));
    for (int limit : {Limit1, Limit2, Limit3})
        w.writeRawInt16(std::int16_t(limit));
}

TLevelBar::TZones TLevelBar::ReadZones(StreamReader& r)
{
    TZones z;
    for (TColor& c : z.Colours)
        c = TColor(r.readRawInt32());
    for (int& limit : z.Limits)
        limit = r.readRawInt16();
    return z;
}

void TLevelBar::TakeZones(const TZones& z)
{
    // Index 0 holds zone 2 and index 3 holds zone 1, the order WriteZones puts out; the two must
    // change together.
    ZoneColor2 = z.Colours[0];
    ZoneColor3 = z.Colours[1];
    ZoneColor4 = z.Colours[2];
    ZoneColor1 = z.Colours[3];
    Limit1 = z.Limits[0];
    Limit2 = z.Limits[1];
    Limit3 = z.Limits[2];
}
