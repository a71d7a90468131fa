#pragma once
// TLeuchtbalken: a continuous light bar. A value fills it pixel by pixel in
// four colour zones (bar mode) or moves a three-pixel light point (dot
// mode), crossed by thin silver lines every four pixels. The level is a
// pixel position along the run; rise and fall follow the attack and decay
// timers. The length along the run is always 4k + 1 pixels, so the lines
// fit it. In dot mode the point stays inside the bar at both ends.

#include "frontpanel/elements/lights/FP_LevelBar.h"

class TLeuchtbalken : public TLevelBar {
    QX_CLASS(TLeuchtbalken)

public:
    explicit TLeuchtbalken(QWidget* parent = nullptr);

    // The pixel position of a percentage along the run (e the bevel
    // extent; W, H the size): up: e + Trunc((H - 2e - 2) (100 - p) / 100) + 1,
    // down: the same with p, right and left likewise with W.
    int Pos(int percent) const;

    // TargetPos := Pos(p); a move with its timer's interval 0 is shown at
    // once.
    void SetLEDProzent(int p) override;
    // A change of orientation writes the value again.
    void SetLEDOrientation(int orientation) override;
    void AttackTick() override;
    void DecayTick() override;

    int CurrentPos() const { return m_current; }
    int TargetPos() const { return m_target; }
    int LastDrawn() const { return m_lastDrawn; }

    // The size with its length along the run cut to the largest 4k + 1 not
    // above it. (Taking (length div 4) x 4 + 1 instead would grow a length
    // of 100 to 101; a bar resized to 100 becomes 97, and 97 stays.)
    QSize FittedSize(QSize size) const;
    // Takes the bounds with the fitted size and writes the value again.
    void SetElementBounds(const QRect& bounds) override;
    bool GetBisteHSkalierbar() const override { return true; }
    bool GetBisteVSkalierbar() const override { return true; }

    void WriteToStream(StreamWriter& writer) override;
    void ReadFromStream(StreamReader& reader, int fileVersion) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Shows position y (nothing when it is shown already).
    void drawAt(int y);
    // A filled span from u to v along the run (the larger end left out)
    // across the whole bar area.
    void span(QPainter& p, int u, int v, TColor colour) const;
    // The colour of the light point or the top zone for the percentage.
    TColor zoneColour(int percent) const;
    QRect barArea() const;

    int m_current = 1;
    int m_target = 1;
    int m_lastDrawn = 0;
};
