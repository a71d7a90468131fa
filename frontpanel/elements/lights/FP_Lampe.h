#pragma once
// The plastic lamp: a coloured plastic indicator whose brightness follows a
// voltage (its own colour at the nominal voltage, dimmer below, a fixed dark
// shade under half of it, brighter toward white up to twice of it).
//
// TLampFace draws the lamp body (six shapes, any rotation, lit or dark, a
// raised, sunken or no rim of a given depth, over a background picture); the
// plastic lamp and the switch's lamp look both use it.

#include "core/Extended.h"
#include "frontpanel/elements/base/FP_Element.h"
#include "frontpanel/components/BT_Lampe.h"

// Stored codes: the shapes 0..5 and the rim styles 0..2.
enum TLedClass : std::uint8_t { ialcRect, ialcRound, ialcRomb, ialcHalfCircle, ialcTriangle, ialcTrapezium };
enum TBorderStyle : std::uint8_t { iablsUp, iablsDown, iablsNone };

class TLampFace : public QWidget {
    Q_OBJECT

public:
    explicit TLampFace(QWidget* parent = nullptr);

    bool LedOn() const { return m_on; }
    TColor LedPlasticColor() const { return m_colour; }
    TLedClass LedClass() const { return m_class; }
    // Tenths of a degree, kept within -1799..1800 (2700 is kept as -900).
    int Angle() const { return m_angle; }
    TBorderStyle OuterBorderStyle() const { return m_border; }
    int OuterBorderDepth() const { return m_depth; }
    int LedPlasticDepth() const { return m_plasticDepth; }

    // Each repaints when the value changes.
    void SetLedOn(bool on);
    void SetLedPlasticColor(TColor colour);
    // A stored code outside 0..5 is taken as the rectangle.
    void SetLedClass(int shape);
    void SetAngle(int tenths);
    // A stored code outside 0..2 is taken as no rim.
    void SetOuterBorderStyle(int style);
    void SetOuterBorderDepth(int depth);
    void SetLedPlasticDepth(int depth);
    // Painted behind the lamp: the part of the element's transparency
    // snapshot under the face (none for a null snapshot). The same snapshot
    // and part again ask for no repaint.
    void SetBackground(const QPixmap& snapshot, const QRect& part);

    // The outline of the shape, turned by Angle, fitted into `area`.
    QPainterPath Outline(const QRectF& area) const;
    // The plastic's colour as drawn: the colour when lit, a dark shade of it
    // when not.
    QColor ShownColour() const;

    // The angle a stored or chosen value is kept as.
    static int NormalAngle(int tenths);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_background;
    qint64 m_backgroundKey = 0;
    QRect m_backgroundPart;
    TColor m_colour = clRed;
    TLedClass m_class = ialcRect;
    TBorderStyle m_border = iablsUp;
    int m_angle = 0;
    int m_depth = 2;
    int m_plasticDepth = 3;
    bool m_on = false;
};

class TPLampe : public TPanelElement, public ILampElement {
    Q_OBJECT
    QX_CLASS(TPLampe)

public:
    explicit TPLampe(QWidget* parent = nullptr);

    bool Eingeschaltet() const { return m_on; }
    void SetEingeschaltet(bool on);
    Extended NennSpannung() const { return m_nominal; }
    // Stores it and makes it the actual voltage too.
    void SetNennSpannung(Extended volts);
    Extended IstSpannung() const { return m_actual; }
    // ILampElement: the colour for the voltage.
    void SetIstSpannung(Extended volts) override;
    TColor ShownColour() const override { return m_face->LedPlasticColor(); }

    // The lamp's own colour, shown at the nominal voltage.
    TColor LampColor = clRed;
    TLampFace& Face() { return *m_face; }

    // The colour of `colour` at `volts` for a lamp of `nominal` volts.
    static TColor ColourAt(TColor colour, Extended volts, Extended nominal);

    void WriteToStream(StreamWriter& writer) override;
    void ReadFromStream(StreamReader& reader, int fileVersion) override;
    int EditProperties() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    TLampFace* m_face;
    Extended m_nominal = 5.0L;
    Extended m_actual = 5.0L;
    // The voltage the colour shown stands for: a new lamp shows its colour
    // at full, as at its nominal voltage, so that 0 V at the first step
    // darkens it.
    Extended m_lastApplied = 5.0L;
    bool m_on = false;
};
