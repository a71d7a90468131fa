#pragma once
// The rotary knob ("TPoti") and the digital knob ("TDPoti"): a knob picture
// with a small round position mark on a circle and an optional scale of
// ticks around it. The user turns it by dragging (every pixel right or up
// is one step), the wheel, Page Up/Down, Home/End and hotkeys. The value
// follows the position in steps through a linear or one of two logarithmic
// characteristics. Moving the knob repaints only the mark's squares; the
// rest comes from a picture of the knob without the mark.
//
// Also what the knob and the slider (FP_Slider.h) share: the pictures, the
// hotkey actions, the scale's long ticks, the value in state files and the
// closing rows of their dialogs.

#include "frontpanel/elements/base/FP_Element.h"
#include "frontpanel/components/BT_Poti.h"

#include <QRegion>

class TPropScrollbox;

namespace adjustor {

// The shared picture of that name ("POTI0" .. "POTI9", "VSLIDER",
// "HSLIDER"), drawn once in its own size (in logical pixels) at the device
// pixel ratio `ratio`; a null pixmap for other names.
const QPixmap& Picture(const QString& name, qreal ratio = 1);
// Two words, each translated, joined by a blank ("Logarithmisch Auf").
QString TwoWords(const char* first, const char* second);
// The names of the ten knob pictures in the current language.
QStringList KnobNames();
// " ---", "= MIN", "= MAX", "= CTR", "= RST", "= INC", "= DEC".
QStringList HotkeyActionNames();
enum Action { None, Min, Max, Centre, Reset, Inc, Dec };
constexpr int kHotkeys = 10;
// Tick k (0-based) of a scale is long when k + 1 is the start, or when it
// lies `distance` ticks after the previous long one; a start of 0 or less
// makes every tick short.
bool LongTick(int k, int start, int distance);
// The value in a state file: key "Value" in section "<section>.<name>".
void SaveValue(IniFile& ini, const QString& section, const QString& name, double value);
// Whether it is there (checkOnly), or the value read (`fallback` when absent).
bool LoadValue(IniFile& ini, const QString& section, const QString& name, bool checkOnly, double fallback,
               double& value);
// An Int of the stream in lo..hi; else StreamError(BadValue) naming `what`.
int ReadIntIn(StreamReader& reader, int lo, int hi, const QString& what);
// No element is larger than this on any screen.
constexpr int kMaxSide = 8192;
// More ticks than any scale can show are damage.
constexpr int kMaxTicks = 10000;
// The group "Skale": "Farbe", "Teilungen", "Abstand", "Start" (1..100) and
// "Charakteristik" ("Keine", "Linear", "Logarithmisch Auf", "... Ab").
void AddScaleRows(TPropScrollbox& rows, TColor& colour, int& divisions, int& distance, int& start,
                  int& characteristic);
// What the dialog's last groups edit, copied from the element so that a
// refused dialog changes nothing.
struct TElementOptions {
    explicit TElementOptions(const TPanelElement& element);
    // "Hotkeys" with a row per hotkey, "Optionen" with "Hintergrund" (when
    // the background neither follows the panel nor is transparent),
    // "Hinweistext" and, in edit mode, "Zur Laufzeit einstellbar".
    void AddRows(TPropScrollbox& rows, const TPanelElement& element);
    void ApplyTo(TPanelElement& element) const;

    std::vector<THotkey> Hotkeys;
    TColor Hintergrund;
    QString Hint;
    bool Laufzeit;
};

} // namespace adjustor

class TPoti : public TPanelElement, public IAdjustorElement {
    QX_CLASS(TPoti)

public:
    explicit TPoti(QWidget* parent = nullptr);
    ~TPoti() override;

    // The limits of Aufloesung.
    static constexpr int kMinSteps = 10;
    static constexpr int kMaxSteps = 1000;

    // ---- settings
    int Stellung() const { return m_stellung; }
    int Aufloesung() const { return m_aufloesung; }
    double Wert() const { return m_wert; }
    double MinWert() const { return m_minWert; }
    double MaxWert() const { return m_maxWert; }
    int Charakteristik() const { return m_charakteristik; }
    bool BisteDigital() const { return m_digital; }
    int Knopf() const { return m_knopf; }

    double Vorgabe = 0;
    TColor ZeigerFarbe = clSilver;
    TColor SkalenFarbe = clGray;
    int SkalenCharakteristik = 1;  // 0 none, 1 linear, 2 log up, 3 log down
    int Teilungen = 10;
    int SkalenStart = 1;
    int Abstand = 1;
    bool Einrasten = false;

    // Moves the knob to the step whose value is the largest not above x (x
    // limited to the range); nothing when the two limits are (nearly) equal
    // or x is NaN.
    void SetWert(double x);
    // Moves the knob to step p (limited to 0 .. Aufloesung).
    void SetStellung(int p);
    // Digital: 0 to 255 in 255 steps.
    void SetDigital(bool digital);
    // 10 .. 1000 steps; the knob keeps its step as far as it can.
    void SetAufloesung(int steps);
    // 0 linear, 1 logarithmic "right", 2 logarithmic "left".
    void SetCharakteristik(int c);
    // Ignored when x is (nearly) the other limit.
    void SetMinWert(double x);
    void SetMaxWert(double x);
    // Both limits at once, so a range may move past its old one; ignored
    // when they are (nearly) equal or not finite.
    void SetBereich(double low, double high);
    // 0 .. 9, the picture "POTI<n>".
    void SetKnopf(int n);
    // The value of step p.
    double ValueAt(int p) const;

    // ---- drawing, as the tests and the bench see it
    // The centre of the mark for step p, and the mark's radius.
    QPoint MarkCentre(int p) const;
    int MarkRadius() const;
    // The square the mark covers at its centre.
    QRect MarkSquare(QPoint centre) const;
    // Times the picture without the mark was drawn.
    int BaseDraws() const { return m_baseDraws; }

    // ---- TPanelElement
    void WriteToStream(StreamWriter& writer) override;
    // Limits that are not finite, a knob outside 0..9, scale settings out of
    // their ranges and sizes beyond any screen raise StreamError.
    void ReadFromStream(StreamReader& reader, int fileVersion) override;
    int EditProperties() override;
    void ResetToDefault() override { SetWert(Vorgabe); }
    void SaveState(IniFile& ini, const QString& section) override;
    bool LoadState(IniFile& ini, const QString& section, bool checkOnly) override;
    double AspectRatio() const override { return 1; }

    // ---- IAdjustorElement
    double AdjustorValue() const override { return m_wert; }
    void SetAdjustorDigital(bool digital) override { SetDigital(digital); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void HotkeyPressed(THotkey& hotkey) override;

private:
    void Berechne();
    // After every change of the step: the value, and a repaint of the old
    // and the new mark square only.
    void Aktualisiere();
    // The whole element is drawn again.
    void Redraw();
    void DrawBase(QPainter& p);
    void DrawScale(QPainter& p, QPoint centre, int ring);
    void DrawMark(QPainter& p, QPoint centre) const;
    int Ringbreite() const;
    void EndDrag();

    int m_stellung = 0;
    int m_aufloesung = 200;
    double m_wert = 0;
    double m_minWert = 0;
    double m_maxWert = 100;
    int m_charakteristik = 0;
    bool m_digital = false;
    int m_knopf = 0;

    // The element without the mark, and whether it must be drawn again.
    QPixmap m_base;
    QSize m_baseSize;  // in logical pixels
    bool m_baseValid = false;
    int m_baseDraws = 0;
    // The mark as last drawn, and the squares waiting for their repaint.
    QPoint m_markDrawn;
    QRegion m_markPending;

    // Dragging.
    bool m_dragging = false;
    QPoint m_lastMouse;
    QPoint m_dragStartScreen;
    int m_rastzaehler = 0;
    bool m_klickIgnorieren = false;
};

class TDPoti final : public TPoti {
    QX_CLASS(TDPoti)

public:
    explicit TDPoti(QWidget* parent = nullptr);
};
