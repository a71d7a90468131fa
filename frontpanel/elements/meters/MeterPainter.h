#pragma once
// TMesswerk: the face and pointer of the pointer instrument, drawn with a
// QPainter onto any paint device. It knows angles, not values: an angle of
// 5π/4 is the minimum end of the scale and 3π/4 the maximum end (a larger
// value has a smaller angle). Eight layouts (MeterType):
//   0 round meter, pivot below the middle of the bottom edge
//   1 straight horizontal scale, a vertical pointer moving left to right
//   2, 3 straight vertical scale, a horizontal pointer from the left or
//        right edge, moving from the bottom upward
//   4..7 quarter circle with the pivot in a corner (bottom left, bottom
//        right, top left, top right)
// The face (background, arc, mirror band, ticks, texts) and the pointer are
// drawn separately, so a caller can keep the face in a cache and redraw
// only the pointer when it moves. With inertia the pointer approaches its
// target in steps (Step, one every 50 ms).

#include "core/Colors.h"

#include <QImage>
#include <QLine>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <array>
#include <numbers>
#include <vector>

class QPainter;

inline constexpr double kMeterMinAngle = 5 * std::numbers::pi / 4;  // minimum end
inline constexpr double kMeterMaxAngle = 3 * std::numbers::pi / 4;  // maximum end
inline constexpr int kMeterTypes = 8;
inline constexpr TColor kMeterRed = 0x0000FF;
inline constexpr TColor kMeterTeal = 0x808000;

class TMesswerk {
public:
    // One text item: its text, its font height (negative: character height
    // in pixels) and where it is drawn, with the size of the text in that
    // font (Arial, bold).
    struct TLabel {
        QString Text;
        int FontHeight = -11;
        int Left = 0;
        int Top = 0;
        int Width = 0;
        int Height = 0;
    };
    // One tick of the scale: its angle and whether it is a long one.
    struct TTick {
        double Angle;
        bool Long;
    };

    TMesswerk();

    // Scale divisions, index (from 1) of the first long tick (0: none),
    // ticks from one long tick to the next; inertia (0: the pointer jumps).
    int Skalenteile = 20;
    int GrossStart = 1;
    int GrossSchritt = 5;
    int Traegheit = 20;
    double TargetAngle = kMeterMinAngle;
    double CurrentAngle = kMeterMinAngle;
    TColor ScalePenColor = clBlack;
    TColor PointerColor = kMeterRed;
    TColor MirrorColor = clBtnFace;
    TColor BackColor = clWhite;
    // The background is not painted (the element is transparent or follows
    // the panel colour).
    bool SkipBackground = false;
    int MeterType = 0;  // 0..7
    int ScaleKind = 0;  // 0 linear, 1 logarithmic rising, 2 falling, 3 none
    TLabel UnitLabel, MinLabel, MaxLabel, CaptionLabel;

    // The drawing area; a new size lays out the texts again.
    QSize Size() const { return m_size; }
    void SetSize(QSize size);
    // Places the four texts for the size and layout.
    void LayoutLabels();

    QPoint Pivot() const;
    // The point of the scale at radius r and angle θ.
    QPoint ScalePoint(int r, double angle) const;
    // The pointer's tip at angle θ.
    QPoint PointerTip(double angle) const;
    // The two lines of a pointer whose tip is at `tip`.
    std::array<QLine, 2> PointerLines(QPoint tip) const;
    // Every pixel the pointer with that tip may touch.
    QRect PointerRect(QPoint tip) const;
    // The first tick at the minimum end, then ticks 0..Skalenteile.
    std::vector<TTick> Ticks() const;
    // The scale's radius (B + B div 8) and the lengths of long and short
    // ticks (B div 7, B div 12), B the height (width for types 2 and 3).
    int ScaleRadius() const;
    int LongTick() const;
    int ShortTick() const;

    // The angle the pointer shows: the current one with inertia, else the
    // target.
    double ShownAngle() const { return Traegheit != 0 ? CurrentAngle : TargetAngle; }
    // One inertia step toward the target (nothing without inertia). At the
    // target the pointer is put exactly on it and the step says false: the
    // pointer rests and no further step is needed.
    bool Step();
    // The pointer has yet to reach its target.
    bool Moving() const;

    // Background (unless skipped), scale and texts; no pointer.
    void PaintFace(QPainter& painter) const;
    // The pointer with its tip at `tip`.
    void PaintPointer(QPainter& painter, QPoint tip) const;
    // The face and the pointer at the shown angle.
    void Paint(QPainter& painter) const;

    // A small picture of each of the eight layouts, for the type row of the
    // instrument's dialog.
    static QList<QImage> MeterBitmaps(QSize size = QSize(48, 32));

private:
    void PaintScale(QPainter& painter) const;
    void PaintTexts(QPainter& painter) const;
    QSize m_size{160, 96};
};
