/*
 * Gives board objects their default behaviour, mostly empty, so that a class overrides just what
 * it needs. Settings are copied through the stream methods, so a class that writes and reads its
 * data consistently gets CopySettingsTo without further code.
 */
#include "core/Bauteil.h"

#include "core/Schaltung.h"
#include "core/Stream.h"

#include <QScopeGuard>

#include <cmath>

TBauteil::TBauteil() = default;
TBauteil::~TBauteil() = default;

void TBauteil::Paint(QPainter&) {}

void TBauteil::SetSelected(bool selected)
{
    // The board hears of real changes only; a repeated call would otherwise upset its count.
    if (m_selected == selected)
        return;
    m_selected = selected;
    if (m_listedOn)
        m_listedOn->selectionChanged(*this);
}

bool TBauteil::HitTest(QPoint, const QTransform&) const
{
    return false;
}

std::optional<QPoint> TBauteil::HitWireEnd(QPoint) const
{
    return std::nullopt;
}

TBauteilPin* TBauteil::HitInvertMark(QPoint)
{
    return nullptr;
}

void TBauteil::MoveBy(int, int) {}

bool TBauteil::PositionStorable() const
{
    return true;
}

TRect TBauteil::GetBounds() const
{
    return {};
}

void TBauteil::WriteToStream(StreamWriter& writer)
{
    writer.writeInteger(DataVersion);
}

void TBauteil::ReadFromStream(StreamReader& reader, int)
{
    DataVersion = reader.readInteger();
}

void TBauteil::ClockTick() {}

int TBauteil::EditProperties()
{
    return 2;  // nothing to edit: as a cancelled dialog
}

QString TBauteil::GetHint() const
{
    return {};
}

void TBauteil::CopySettingsTo(TBauteil& target)
{
    ByteStream data;
    StreamWriter writer(data);
    // The copy carries the target's place: pins rebuilt while it is read
    // (another pin count) lie at the target, not on this object's pins.
    const int x = target.X;
    const int y = target.Y;
    {
        const int ownX = X;
        const int ownY = Y;
        X = x;
        Y = y;
        // Puts the source back even if writing throws. With the source at 100 and the target at
        // 300, the data is written as if at 300.
        const auto restore = qScopeGuard([this, ownX, ownY] {
            X = ownX;
            Y = ownY;
        });
        WriteToStream(writer);
    }
    // Writing left the position at the end; reading has to begin at the first byte.
    data.setPosition(0);
    StreamReader reader(data);
    target.ReadFromStream(reader, kSettingsCopyVersion);
    // Set again in case the class's reader changed the position.
    target.X = x;
    target.Y = y;
}

void TBauteil::SaveState(IniFile&, const QString&) {}
void TBauteil::LoadState(IniFile&, const QString&) {}

TRect MapToDevice(const TRect& r, const QTransform& t)
{
    const QPointF a = t.map(QPointF(r.Left, r.Top));
    const QPointF b = t.map(QPointF(r.Right, r.Bottom));
    const TRect m{int(std::lround(a.x())), int(std::lround(a.y())), int(std::lround(b.x())),
                  int(std::lround(b.y()))};
    // A mirroring mapping swaps the corners: at scale -1, Left 10 and Right 30 become -10 and -30.
    return m.Normalized();
}
