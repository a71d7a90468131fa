#pragma once
// TMeter: the analogue pointer instrument of the front panel. It maps a
// value between a left and a right range end onto the pointer angle of its
// meter painter, linearly or logarithmically, in one of eight layouts. The
// face is drawn into a cache; a new value redraws only the pointer. With
// inertia a 50 ms timer moves the pointer toward its target and stops as
// soon as the pointer rests.

#include "frontpanel/elements/base/FP_Element.h"
#include "frontpanel/elements/meters/MeterPainter.h"
#include "frontpanel/components/BT_Zeiger.h"

#include <QPixmap>
#include <QTimer>

class TMeter final : public TPanelElement, public IMeterElement {
    Q_OBJECT
    QX_CLASS(TMeter)

public:
    enum TFarbStil : int { schwarz = 0, weiss = 1, gelb = 2 };

    explicit TMeter(QWidget* parent = nullptr);

    // ---- the published properties

    double MLinks() const { return m_links; }
    double MRechts() const { return m_rechts; }
    // Ignored when the value lies within 1e-16 of the other end (or is not
    // finite); else stored, the texts and the pointer follow.
    void SetMLinks(double value);
    void SetMRechts(double value);
    // Both ends at once (a reversed range too); ignored like the single
    // writes when they coincide.
    void SetRange(double links, double rechts);
    // IMeterElement: the value, clamped into the range, onto the pointer.
    void SetMWert(double value) override;
    double MWert() const override { return m_wert; }
    QString MEinheit() const { return m_einheit; }
    void SetMEinheit(const QString& unit);  // at most 255 characters
    QString Caption() const { return m_painter.CaptionLabel.Text; }
    void SetCaption(const QString& caption);
    TFarbStil FarbStil() const { return m_farbStil; }
    // The style's pointer, scale and background colours (the mirror colour
    // stays).
    void SetFarbStil(TFarbStil style);
    // Capped at 100 (divisions at least 1, the others at least 0).
    int MSkalenteile() const { return m_painter.Skalenteile; }
    void SetMSkalenteile(int value);
    int MGrossStart() const { return m_painter.GrossStart; }
    void SetMGrossStart(int value);
    int MGrossSchritt() const { return m_painter.GrossSchritt; }
    void SetMGrossSchritt(int value);
    int MTraegheit() const { return m_painter.Traegheit; }
    void SetMTraegheit(int value);
    // 0 linear, 1 logarithmic rising, 2 logarithmic falling.
    int Characteristic() const { return m_characteristic; }
    void SetCharacteristic(int value);
    int MeterType() const { return m_painter.MeterType; }
    void SetMeterType(int type);
    int ScaleKind() const { return m_painter.ScaleKind; }
    void SetScaleKind(int kind);
    // The colours the dialog edits.
    void SetScalePenColor(TColor c);
    void SetPointerColor(TColor c);
    void SetMirrorColor(TColor c);

    // The painter (read only: the element keeps the face cache in step).
    const TMesswerk& Painter() const { return m_painter; }
    // The tip of the pointer as it stands on the widget.
    QPoint DrawnTip() const { return m_drawnTip; }

    // ---- inertia: a step of the 50 ms timer; false once the pointer rests
    bool InertiaTick();
    bool InertiaRunning() const { return m_inertia.isActive(); }

    // ---- TPanelElement
    void WriteToStream(StreamWriter& writer) override;
    void ReadFromStream(StreamReader& reader, int fileVersion) override;
    int EditProperties() override;  // in FP_MeterDlg.cpp
    void SetBisteTransparent(bool transparent) override;
    // 5/3 for type 0, free for types 1 to 3, 1 for types 4 to 7.
    double AspectRatio() const override;
    void SetHintergrundFarbe(TColor color) override;

    // Paints of the face into the cache so far (a pointer move makes none).
    int FacePaints() const { return m_facePaints; }
    // The area a pointer move repaints last (widget pixels).
    QRect LastPointerUpdate() const { return m_lastPointerUpdate; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Range ends as texts, unit text.
    void UpdateLabels();
    // The face changed: the cache is drawn anew at the next paint.
    void FaceChanged();
    // The pointer is to stand at the shown angle: repaints the old and the
    // new pointer's pixels when they differ.
    void MovePointer();
    // The pointer's target from the value taken last.
    void AimPointer();
    void Refresh() override;
    // After a dialog or a read: the width follows the height when wider
    // than high, else the height follows the width.
    void KeepAspect();
    void UpdateSkipBackground();
    QRect PainterArea() const;
    // The painter takes the size of the area inside the frame.
    void SyncPainterSize();

    TMesswerk m_painter;
    QPixmap m_face;
    QTimer m_inertia;
    QPoint m_drawnTip;
    QRect m_lastPointerUpdate;
    QString m_einheit = QStringLiteral("mA");
    double m_links = 0;
    double m_rechts = 100;
    double m_wert = 0;
    bool m_valueDue = false;
    int m_characteristic = 0;
    int m_facePaints = 0;
    TFarbStil m_farbStil = weiss;
};
