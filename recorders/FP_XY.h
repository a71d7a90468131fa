#pragma once
// The X/Y recorder ("TFPXY"): one red curve of (x, y) points on the recorder
// chart. The x range is cut into one slot per pixel column of the plot; a
// new point replaces whatever its column held, so the curve shows at most
// one y per column, drawn left to right through the filled columns. A
// yellow marker shows where the component's inputs point now. Points are
// never stored in files; they survive the end and the start of a run.

#include "frontpanel/elements/base/FP_Element.h"
#include "recorders/Schreiber_Graf.h"
#include "recorders/components/BT_XY.h"

#include <functional>
#include <optional>
#include <vector>

class QMenu;

// A small filled circle with a black rim, kept in front of its parent's
// other children (the recorders' position marker).
class TMarkerDot : public QWidget {
public:
    TMarkerDot(QWidget* parent, int diameter, TColor colour);
    void SetColour(TColor colour);
    TColor Colour() const { return m_colour; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TColor m_colour;
};

class TPropScrollbox;

// What the recorder elements' dialogs share: the hotkeys as the dialog
// edits them, their group of rows, and the edited keys taken back.
namespace recorderdlg {
std::vector<THotkey> HotkeyCopies(const TPanelElement& element);
// "Hotkeys" with one row per hotkey, "Hotkey 1" ...
void AddHotkeyRows(TPropScrollbox& rows, std::vector<THotkey>& hotkeys, const QStringList& actions);
void TakeHotkeys(TPanelElement& element, const std::vector<THotkey>& edited);
} // namespace recorderdlg

class TFPXY : public TPanelElement, public IXYElement {
    Q_OBJECT
    QX_CLASS(TFPXY)

public:
    explicit TFPXY(QWidget* parent = nullptr);
    ~TFPXY() override;

    // Hotkey actions.
    enum Action { None, Reset, Add, Copy, Print };

    double yRangeLow = -10;
    double yRangeHigh = 10;
    QString yRangeUnit = QStringLiteral("mA");  // at most 10 characters
    double xRangeLow = -10;
    double xRangeHigh = 10;
    QString xRangeUnit = QStringLiteral("mV");

    TGraf& Graf() const { return *m_graf; }
    TMarkerDot& Marker() const { return *m_marker; }
    QMenu* ContextMenu() const { return m_menu; }

    // IXYElement
    void AddPoint(double x, double y) override;
    // Rebuilds the slots for the plot's width with no column filled, frees
    // every comment, empties the curve and sets the view to the ranges.
    void Clear() override;
    // The marker's top-left corner to (px - 2, py - 2) of the plot pixel
    // (px, py) of the point.
    void MoveMarker(double x, double y) override;
    void SetOnAdd(std::function<void()> onAdd) override { m_onAdd = std::move(onAdd); }

    // The column of x: -1 outside xRangeLow .. xRangeHigh (and for an empty
    // or reversed range), else the nearest whole number (halves to even) to
    // (x - xRangeLow) / ((xRangeHigh - xRangeLow) / width). x = xRangeHigh
    // gives width, which holds no slot.
    int ColumnOf(double x) const;
    // The plot's width in pixels.
    int PlotWidth() const;
    // The slots: their number, whether a column holds a point, its record.
    int SlotCount() const { return int(m_points.size()); }
    bool Filled(int column) const { return m_filled.at(std::size_t(column)); }
    const TCurvePoint& Slot(int column) const { return m_points.at(std::size_t(column)); }

    // The font colour of both unit labels and the colour of both axes.
    TColor UnitColour() const { return m_unitColour; }
    void SetUnitColour(TColor colour);
    // The units into the labels, the view to the ranges, the plot and both
    // scales repainted (the points stay).
    void ShowRanges();

    void ResetDisplay() override { Clear(); }
    void SetHintergrundFarbe(TColor color) override;
    bool GetBisteHSkalierbar() const override { return true; }
    bool GetBisteVSkalierbar() const override { return true; }
    int EditProperties() override;
    void WriteToStream(StreamWriter& writer) override;
    void ReadFromStream(StreamReader& reader, int fileVersion) override;
    // "yRangeLow", "yRangeHigh", "yRangeUnit", "xRangeLow", "xRangeHigh",
    // "xRangeUnit" in "<section>.<ElementName>".
    void SaveState(IniFile& ini, const QString& section) override;
    bool LoadState(IniFile& ini, const QString& section, bool checkOnly) override;

protected:
    void HotkeyPressed(THotkey& hotkey) override;
    void HotkeyReleased(THotkey& hotkey) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void rebuildCurve();
    void placeMarker();

    TGraf* m_graf;
    TKurve* m_curve;
    TMarkerDot* m_marker;
    std::optional<QPointF> m_markerPoint;  // the value the marker shows
    QMenu* m_menu = nullptr;
    std::vector<TCurvePoint> m_points;
    std::vector<bool> m_filled;
    std::function<void()> m_onAdd;
    TColor m_unitColour = clGray;
};
