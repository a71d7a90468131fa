#pragma once
// TInstrumentWindow: what the oscilloscope and logic analyser windows share.
// A display (P_Display, drawn on PB_Display) with a tool column (Panel2)
// beside it: the tools, print and manual start buttons at the top, the
// trigger group with its lamp, slope button and source list, and the time
// base group. The window lives docked in its element as a child filling it;
// a drag on its tool column out of the element floats it as a window of its
// own, and closing the floated window (or Dock()) docks it again. The print
// button opens the preview of the page PlotPage draws.

#include "core/PrintSettings.h"
#include "recorders/components/InstrumentComponent.h"

#include <QWidget>

#include <functional>

class QComboBox;
class QFrame;
class QGroupBox;
class QPainter;
class QToolButton;
class TPreviewDlg;

class TInstrumentWindow : public QWidget, public virtual IInstrumentControls {
    Q_OBJECT

public:
    // What tells one instrument's window from the other's.
    struct TLook {
        // The title before the component names it.
        QString Title;
        // The document name of a printout.
        QString PrintTitle;
        QString TimebaseTitle;
        // The tool column's width with the groups shown.
        int ToolsWidth = 112;
        // The trigger list's index that shows the manual start button.
        int ManualIndex = 0;
        // Closing a docked window (or one without a site) closes it, unless
        // it never closes.
        bool NeverCloses = false;
    };

    ~TInstrumentWindow() override;

    // ---- IInstrumentControls
    void SetInstrumentCaption(const QString& caption) override { setWindowTitle(caption); }
    bool Aufnahme() const override { return m_aufnahme; }
    // The lamp: red while running, else grey.
    void SetAufnahme(bool running) override;
    bool ManualTrigger() const override { return m_manualTrigger; }
    void SetManualTrigger(bool pressed) override { m_manualTrigger = pressed; }
    int TriggerIndex() const override { return m_triggerIndex; }
    bool TriggerPositiv() const override { return m_triggerPositiv; }

    // ---- settings and handlers
    void SetTriggerPositiv(bool positive);
    // Selects the trigger list's entry (none outside the list) and shows the
    // manual start button for the manual entry only.
    void SetTriggerIndex(int index);
    bool ToolsVisible() const { return m_toolsVisible; }
    // The groups shown or hidden, the column narrowed to its buttons.
    void SetToolsVisible(bool visible);
    void TriggerBtnClick() { SetTriggerPositiv(!m_triggerPositiv); }
    void SB_StartClick() { m_manualTrigger = true; }
    void ToolBtnClick() { SetToolsVisible(!m_toolsVisible); }
    // The preview of the printout.
    void PrintBtnClick();
    // The printout without the preview; false when it could not be begun.
    bool PrintInstrument();
    // The page (or the preview's sheet) laid out at the print scale, then
    // drawn by PlotPage.
    void PlotTo(QPainter& p, QSize area, bool preview, TPrintSettings& settings) const;
    TPrintSettings PrintSettings;

    // ---- docking
    bool Docked() const { return parentWidget() != nullptr; }
    // A window of its own at a screen position.
    void Float(QPoint screenPos);
    // Back into the element, filling it.
    void Dock();
    QWidget* DockSite() const { return m_dockSite; }
    // The display's double-click (the element's properties dialog).
    std::function<void()> OnDisplayDoubleClick;
    // The preview the print button opens, for tests to answer.
    std::function<void(TPreviewDlg&)> OnPreviewShown;

    QWidget* Panel2 = nullptr;
    QToolButton* ToolBtn = nullptr;
    QToolButton* PrintBtn = nullptr;
    QToolButton* SB_Start = nullptr;
    QGroupBox* TriggerGroup = nullptr;
    QFrame* P_Color = nullptr;
    QToolButton* TriggerBtn = nullptr;
    QComboBox* TriggerCombo = nullptr;
    QGroupBox* TimebaseGroup = nullptr;
    QWidget* P_Display = nullptr;
    // Made by the instrument, inside P_Display.
    QWidget* PB_Display = nullptr;

protected:
    // Docked into `dockSite` (none: a window of its own). The instrument
    // makes its display and the rest of its tools, then calls Finish.
    TInstrumentWindow(QWidget* dockSite, const TLook& look);
    // The lamp off, the tools shown, the window at its first size.
    void Finish();
    // The tool column at least `width` wide with the groups shown (from
    // the next time they are shown: Finish shows them).
    void WidenTools(int width);
    // The trigger list's index taken as it stands (after the list was made
    // again).
    void KeepTriggerIndex();

    // The instrument's printout: the display's top-left corner at the
    // origin, the display `dw` x `dh` pixels large.
    virtual void PlotPage(QPainter& p, const TPrintSettings& settings, int dw, int dh) const = 0;
    // The tool groups in a tool column `width` wide.
    virtual void LayoutGroups(int width) = 0;
    // The display's content after the window or its tools changed size.
    virtual void LayoutContent() {}

    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layoutTools();

    TLook m_look;
    QWidget* m_dockSite = nullptr;
    bool m_aufnahme = false;
    bool m_manualTrigger = false;
    bool m_triggerPositiv = true;
    // The trigger list's index, kept for the step.
    int m_triggerIndex = 0;
    bool m_toolsVisible = true;
    // A drag on the tool column that may float the window.
    bool m_dragging = false;
    QPoint m_dragStart;
};
