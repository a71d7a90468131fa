#pragma once
// The pen plotter ("TStiftplotter"): a virtual pen draws coloured lines on
// a 32-bit picture that can fade toward the background on every 50 ms tick
// of a run, under a frame, a Cartesian or polar grid and the range labels.
// The picture can be copied, saved as JPEG or BMP (by hand or automatically
// into the program's Data folder) and printed. It is never stored in files.

#include "core/PrintSettings.h"
#include "frontpanel/elements/base/FP_Element.h"
#include "recorders/components/BT_Stiftplotter.h"

#include <QImage>

#include <array>

class QMenu;
class TMarkerDot;

class TStiftplotter : public TPanelElement, public IPlotterElement {
    Q_OBJECT
    QX_CLASS(TStiftplotter)

public:
    explicit TStiftplotter(QWidget* parent = nullptr);
    ~TStiftplotter() override;

    // Hotkey actions.
    enum Action { None, Reset, Save, Print, Copy };
    enum GridKind { NoGrid, Cartesian, Polar };
    enum ExportFormat { ExportJpeg, ExportBmp };

    bool GridInFront = false;
    bool CentreLineX = true;  // the horizontal centre line (the x axis)
    bool CentreLineY = true;  // the vertical one
    TColor TextColour = clBlack;
    TColor GridColour = clSilver;
    int Grid = Cartesian;
    bool ShowTop = true;
    bool ShowBottom = true;
    bool ShowRight = true;
    bool ShowLeft = true;
    int Format = ExportJpeg;
    QString XUnit = QStringLiteral("V");
    QString YUnit = QStringLiteral("V");
    // The range labels of the pen's range: x minimum, x maximum, y minimum,
    // y maximum, each with its unit. A run shows these.
    QString LabelLeft, LabelRight, LabelBottom, LabelTop;
    // The labels the project stores and the designer shows (left, right,
    // bottom, top): the element's own range, or what was read; a run does
    // not change them.
    const std::array<QString, 4>& StoredLabels() const { return m_storedLabels; }
    // The labels drawn now: the stored ones in edit mode, else the pen's.
    std::array<QString, 4> ShownLabels() const;
    // Scale 0.5 at size position 120, centred, in colour.
    TPrintSettings PrintSettings;

    // IPlotterElement
    TPenState Pen() const override { return m_pen; }
    void MovePen(const TPenState& pen) override;
    void Clear() override;
    void Fade() override;

    // The drawing, as large as the drawing area.
    const QImage& Bitmap() const { return m_bitmap; }
    // The pixel the pen stands on, and whether the last position lay in
    // the range (a line starts only there).
    QPoint LastPixel() const { return m_last; }
    bool LastPointValid() const { return m_lastValid; }
    TMarkerDot& Marker() const { return *m_marker; }
    QMenu* ContextMenu() const { return m_menu; }

    // The background the drawing fades to and the frame is filled with.
    TColor Background() const;
    // Frame, grid and labels on the picture.
    void DrawFrame();
    void DrawGrid();
    void DrawLabels();

    // The picture as JPEG or BMP by the export format, written whole or not
    // at all; false when it cannot be written, with the cause in `reason`.
    bool SaveImage(const QString& file, QString* reason = nullptr) const;
    // The hint, the date and the time, cleaned for a file name, with ".JPG"
    // or ".BMP", in ExeFolder/Data/ or the user's copy of it (DataWritePlace);
    // a failure is
    // reported. Returns the file, empty when nothing was written.
    QString AutoSave();
    // The file name AutoSave uses at `when`.
    QString AutoSaveName(const QDateTime& when) const;
    // The save dialog, then SaveImage (a failure is reported).
    void SaveAs();
    void CopyToClipboard();
    // The print preview; its "Drucken" prints.
    void ShowPrintPreview();
    bool PrintPlot();
    // The printout: the headline over the drawing, the remark lines under
    // it, at the scale and place the target and the settings give.
    void PlotTo(QPainter& p, QSize area, bool preview, TPrintSettings& settings) const;

    bool GetBisteHSkalierbar() const override { return true; }
    bool GetBisteVSkalierbar() const override { return true; }
    int EditProperties() override;
    void WriteToStream(StreamWriter& writer) override;
    void ReadFromStream(StreamReader& reader, int fileVersion) override;

protected:
    void HotkeyPressed(THotkey& hotkey) override;
    void HotkeyReleased(THotkey& hotkey) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    class TPlotBox;
    void updateLabels();
    // The drawing area inside the frame, and a new blank picture when its
    // size changed.
    void fitBitmap();

    TPlotBox* m_box;
    TMarkerDot* m_marker;
    QMenu* m_menu = nullptr;
    QImage m_bitmap;
    TPenState m_pen;
    QPoint m_last{-1, -1};
    bool m_lastValid = false;
    // What the labels were last made from.
    std::array<double, 4> m_labelRange{};
    std::array<QString, 2> m_labelUnits;
    std::array<QString, 4> m_storedLabels;
    // The labels on the picture.
    std::array<QString, 4> m_drawnLabels;
};
