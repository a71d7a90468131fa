#pragma once
// The slider ("TSlider") and the digital slider ("TDSlider"): a knob the
// user drags along a vertical or horizontal groove, with a scale of ticks
// across it. The slider keeps no value of its own: the value comes from
// the knob's pixel position along the groove (Stellung, counted upwards on
// a vertical slider), between the 16-bit limits MinWert and MaxWert, by
// default in whole numbers. A range whose limits are equal reports MinWert
// with the knob at the start.

#include "core/Geometry.h"
#include "frontpanel/elements/base/FP_Element.h"
#include "frontpanel/components/BT_Poti.h"

class TSliderKnob;

class TSlider : public TPanelElement, public IAdjustorElement {
    QX_CLASS(TSlider)

public:
    explicit TSlider(QWidget* parent = nullptr);
    ~TSlider() override;

    // ---- settings
    int MinWert() const { return m_minWert; }
    int MaxWert() const { return m_maxWert; }
    bool Senkrecht() const { return m_senkrecht; }
    bool BisteDigital() const { return m_digital; }
    bool GanzWert = true;
    int Vorgabe = 0;
    int Teilungen = 20;
    int SkalenStart = 1;
    int Abstand = 2;
    int SkalenCharakteristik = 1;  // 0 none, 1 linear, 2 log up, 3 log down
    int Charakteristik = 0;        // 0 linear, 1 log up, 2 log down
    bool Einrasten = false;
    TColor SkalenFarbe = clGray;

    void SetMinWert(int value);
    void SetMaxWert(int value);
    void SetSkalenFarbe(TColor colour);
    // Exchanges width and height and turns the knob; the value stays.
    void SetSenkrecht(bool vertical);
    // Digital: 0 to 255 in whole numbers.
    void SetBisteDigital(bool digital);

    // The value: from the knob's position; setting it moves the knob.
    double Wert() const { return StellungZuWert(m_stellung); }
    void SetWert(double value) { SetStellung(WertZuStellung(value)); }
    // The knob's centre in pixels along the groove, limited to
    // BahnAnfang .. BahnEnde.
    int Stellung() const { return m_stellung; }
    void SetStellung(int p);
    double StellungZuWert(int p) const;
    int WertZuStellung(double x) const;

    // ---- layout
    const TRect& Bahn() const { return m_bahn; }
    int BahnAnfang() const { return m_bahnAnfang; }
    int BahnEnde() const { return m_bahnEnde; }
    // The groove for the size; the value kept (through single precision).
    void Relayout();
    // The knob picture's place in the element.
    QRect KnobGeometry() const;
    // One step up (+1) or down (-1): a whole value where the groove has more
    // pixels than values, else one pixel.
    void Step(int direction);

    // ---- TPanelElement
    void WriteToStream(StreamWriter& writer) override;
    // Flags other than 0 and 1, settings out of their ranges, a default
    // beyond 16 bits and sizes beyond any screen raise StreamError.
    void ReadFromStream(StreamReader& reader, int fileVersion) override;
    int EditProperties() override;
    void ResetToDefault() override { SetWert(Vorgabe); }
    bool GetBisteHSkalierbar() const override { return true; }
    bool GetBisteVSkalierbar() const override { return true; }
    void SaveState(IniFile& ini, const QString& section) override;
    bool LoadState(IniFile& ini, const QString& section, bool checkOnly) override;

    // ---- IAdjustorElement
    double AdjustorValue() const override { return Wert(); }
    void SetAdjustorDigital(bool digital) override { SetBisteDigital(digital); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void HotkeyPressed(THotkey& hotkey) override;

private:
    friend class TSliderKnob;
    void KnobPressed(QMouseEvent* event);
    void KnobMoved(QMouseEvent* event);
    void KnobReleased(QMouseEvent* event);
    void PlaceKnob();
    void LoadKnobPicture();
    void DrawScale(QPainter& p);

    TSliderKnob* m_knob;
    bool m_dragging = false;
    TRect m_bahn;
    int m_bahnAnfang = 0;
    int m_bahnEnde = 0;
    bool m_digital = false;
    int m_rastzaehler = 0;
    int m_maxWert = 255;
    int m_minWert = 0;
    bool m_senkrecht = true;
    int m_stellung = 0;
};

class TDSlider final : public TSlider {
    QX_CLASS(TDSlider)

public:
    explicit TDSlider(QWidget* parent = nullptr);
};
