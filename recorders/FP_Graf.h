#pragma once
// The Y(t) recorder element ("TFPGraf"): a recorder chart with four
// channels of (t, y) samples, a button bar (record, stop, play, zoom,
// pages, load, save, print, clipboard, properties) with a read-out and a
// selector of 20 time bases from 1 ms to 30 min, a context menu and ten
// hotkeys. The element keeps and shows the samples; its component
// (TBTGraf) paces recordings and playbacks and is told of the user's
// requests through four events.

#include "frontpanel/elements/base/FP_Element.h"
#include "recorders/GrafModel.h"
#include "recorders/Schreiber_Graf.h"
#include "recorders/components/BT_Graf.h"

#include <QFrame>

#include <functional>
#include <vector>

class QComboBox;
class QLabel;
class QMenu;
class QToolButton;

// The recorder's button bar (317 x 45): two rows of buttons, each passing
// its command number (tag) to OnCommand, the time-base box and three
// labels (status, x and y read-out).
class TYT_Control : public QFrame {
public:
    explicit TYT_Control(QWidget* parent);

    // The button of a command; none for another tag.
    QToolButton* Button(int tag) const;
    QLabel* StatusLabel;
    QLabel* xPosLabel;
    QLabel* yPosLabel;
    QComboBox* TB_Combo;
    std::function<void(int tag)> OnCommand;
    // The user picked a time base.
    std::function<void()> OnTimebase;

    // The buttons' hints in the current language.
    void SetLanguageHints();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::vector<std::pair<int, QToolButton*>> m_buttons;
};

class TFPGraf : public TPanelElement, public IYtRecorderElement {
    QX_CLASS(TFPGraf)

public:
    explicit TFPGraf(QWidget* parent = nullptr);
    ~TFPGraf() override;

    // Hotkey actions.
    enum Action { None, Rec, Stp, Ply, Cpy, Prt, ZoomIn, ZoomOut, ZoomAll, ZoomRst, PageNext, PagePrev, TbUp, TbDown };
    static constexpr int kHotkeys = 10;
    // The size the button bar needs below a chart.
    static constexpr int kMinWidth = 317;
    static constexpr int kMinHeight = 90;

    TGraf* Graf;
    TYT_Control* ButtonBar;
    QToolButton* ToggleButton;
    recorder::TGrafModel& Model() { return m_model; }
    const recorder::TGrafModel& Model() const { return m_model; }

    QString FilePrefixText;
    QString ImportFileName;
    bool Overwrite = false;

    bool BedienteilSichtbar() const { return m_bedienteil; }
    void SetBedienteilSichtbar(bool visible);

    // The command of a button or menu item (its tag); other tags do nothing.
    void Command(int tag);
    // The time-base box changed: the index is taken, the period applies at
    // the next start.
    void TimebaseSelected();
    // Frees all samples and comments; the view ends at t = 0.
    void Clear();
    // The curve colours, grid, zero-line and text colours, pen widths.
    TColor TextColour() const;
    void SetTextColour(TColor colour);
    void SetAutoZoom(bool on);

    // The context menu as the next pop-up shows it.
    QMenu& PopupMenu();
    void PreparePopup();
    // "Zoom alles", "Zoom reset", "Speichern...", "Drucken...",
    // "Zwischenablage".
    QList<QAction*> RecordingActions() override;

    // Save and load with a message in the user's language on failure.
    bool SaveGraph(const QString& fileName, QString* error = nullptr);
    bool LoadGraph(const QString& fileName, QString* error = nullptr);

    // TPanelElement
    void WriteToStream(StreamWriter& writer) override;
    void ReadFromStream(StreamReader& reader, int fileVersion) override;
    int EditProperties() override;
    void SaveState(IniFile& ini, const QString& section) override;
    bool LoadState(IniFile& ini, const QString& section, bool checkOnly) override;
    void SetHintergrundFarbe(TColor color) override;
    bool GetBisteHSkalierbar() const override { return true; }
    bool GetBisteVSkalierbar() const override { return true; }
    QStringList DataFiles() const override;

    // IYtRecorderElement
    void SetRecorderEvents(std::function<void()> rateChanged, std::function<void()> record,
                           std::function<void()> play, std::function<void()> stop) override;
    double SamplePeriod() const override { return m_model.SamplePeriod; }
    void SetSamplePeriodQuietly(double period) override { m_model.SamplePeriod = period; }
    void ApplyTimebase() override;
    void ClearRecording() override { Clear(); }
    void AddSample(int channel, double t, double y) override { m_model.AddPoint(channel, t, y); }
    std::size_t SampleCount(int channel) const override;
    double SampleTime(int channel, std::size_t i) const override;
    double SampleValue(int channel, std::size_t i) const override;
    long long FirstVisibleSample() const override { return m_model.FirstVisibleSample(); }
    long long LastVisibleSample() const override { return m_model.LastVisibleSample(); }
    void FollowRecording(int n) override { m_model.FollowRecording(n); }
    void SetRunning(bool running) override;
    void SetPlayback(bool playback) override { m_model.Playback = playback; }
    void SetStatus(const QString& text, TColor colour) override;
    void PlaceCursor(double t) override;
    void ShowPlayControls(bool visible) override;
    void SetStartTime(const QDateTime& start) override;
    QString FilePrefix() const override { return FilePrefixText; }
    bool OverwriteFile() const override { return Overwrite; }
    QString ImportFile() const override { return ImportFileName; }
    bool ImportLoaded() const override { return m_importLoaded; }
    void SetImportLoaded(bool loaded) override { m_importLoaded = loaded; }
    QByteArray RecordingBytes() override;
    bool LoadRecording(const QString& fileName, QString* error) override { return LoadGraph(fileName, error); }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void HotkeyPressed(THotkey& hotkey) override;
    void HotkeyReleased(THotkey& hotkey) override;

private:
    void layoutParts();
    // The model's view onto the chart, and the chart's (a rubber band, an
    // axis drag) into the model; both give the curves their lists.
    void pushView();
    void chartZoomed();
    void pushLists();
    void repaintParts(unsigned parts);
    void showReadout();
    // The y unit label's text.
    void showUnit(const QString& unit);
    // What the chart shows (units, labels, comments, curves) into the
    // model before a save, and back after a load.
    void modelFromChart();
    void chartFromModel();
    // The configured y range over the time window (or the current x range).
    void applyRange();
    void stopEvent();

    recorder::TGrafModel m_model;
    QMenu* m_menu = nullptr;
    bool m_bedienteil = true;
    bool m_importLoaded = false;
    bool m_syncing = false;
};
