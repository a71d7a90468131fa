#pragma once
// The base of every front-panel element: a widget on a design surface that
// lies on one panel page, draws a frame of bevels and border around its
// background (or, transparent, what lies beneath it on its design), owns its
// keyboard hotkeys, writes itself into the project stream and keeps its
// run-time value in state files.

#include "core/Bauteil.h"
#include "core/Colors.h"
#include "core/Extended.h"
#include "core/FrontPanelSeam.h"
#include "core/Hotkey.h"

#include <QAction>
#include <QPixmap>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

// No element is larger than this on any screen; a larger stored size is
// damage (the transparency snapshot would allocate by it).
inline constexpr int kMaxElementSide = 8192;

class IniFile;
class QAction;
class QPainter;

// The front panel's colour; elements that follow the panel paint with it.
extern TColor PanelColour;

// Where the next new element is placed. Both start below 32 and are raised
// to 32 on first use; each new element moves them on (32, 64 .. 160 across,
// then the next row, after (160, 160) back to (32, 32)).
extern int CascadeLeft;
extern int CascadeTop;
// Back to (32, 32): the design does this when a move of elements starts.
void ResetCascade();

// Bevel styles of the outer and inner bevel.
enum TBevelCut : int { bvNone = 0, bvLowered = 1, bvRaised = 2 };

// A frame's settings as the frame and background dialog edits them.
struct TFrameSettings {
    bool Transparent = false;
    int BevelInner = bvNone;
    int BevelOuter = bvNone;
    int BorderWidth = 0;
    int BevelWidth = 1;
    TColor Color = clBtnFace;             // frame colour
    TColor HintergrundFarbe = clBtnFace;  // background colour
    bool FrameFollowsPanel = true;
    bool BackgroundFollowsPanel = false;

    friend bool operator==(const TFrameSettings&, const TFrameSettings&) = default;
};

// The inset of a frame's inside: the border plus the width of each bevel
// that is not none.
int FrameExtent(int borderWidth, int bevelWidth, int bevelOuter, int bevelInner);

// Paints a panel's frame into rect: the outer bevel, the border in `color`,
// the inner bevel, the inside filled with `color`. Lowered bevels are dark
// at top and left, raised ones light. Bevel and border widths beyond what
// the rectangle holds are cut.
void PaintPanelFrame(QPainter& p, QRect rect, TColor color, int bevelOuter, int bevelInner, int bevelWidth,
                     int borderWidth);

// The element's client size as two raw 16-bit numbers, as several element
// classes store it after their own fields. Reading raises StreamError
// (BadValue) for a size below 0 or beyond any screen.
void WriteClientSize(StreamWriter& writer, QSize size);
QSize ReadClientSize(StreamReader& reader);

class TPanelElement : public QWidget, public virtual TFP_Element {
    Q_OBJECT

public:
    explicit TPanelElement(QWidget* parent = nullptr);
    ~TPanelElement() override;

    // Inherited panel properties the element streams.
    TColor Color = clBtnFace;  // the frame colour (border and bevels)
    int BevelInner = bvNone;
    int BevelOuter = bvNone;
    int BevelWidth = 1;
    int BorderWidth = 0;

    // The element's own fields.
    TColor HintergrundFarbe = clBtnFace;  // background inside the frame
    bool LaufzeitEinstellbar = false;     // the dialog opens at run time too
    bool userEdit = false;                // edit (design) mode
    bool FrameFollowsPanel = true;
    bool BackgroundFollowsPanel = false;
    // The hotkeys (the class fixes their number) and the names of the
    // hotkey actions (" ---" first; empty for an element without hotkeys).
    std::vector<std::unique_ptr<THotkey>> Hotkeys;
    QStringList HotkeyActions;

    // TFP_Element
    TDesign* OwnerDesign() const override { return m_ownerDesign; }
    void SetOwnerDesign(TDesign* design) override { m_ownerDesign = design; }
    QString HintText() const override { return m_hint; }
    QString ElementName() const override { return m_elementName; }
    void SetElementName(const QString& name) override { m_elementName = name; }
    int ZOrder() const override { return m_zOrder; }
    void SetZOrder(int z) override { m_zOrder = z; }
    bool GetBisteTransparent() const override { return m_transparent; }
    void SetBisteTransparent(bool transparent) override { m_transparent = transparent; }
    int FrontplattenNR() const override { return m_page; }
    void SetFrontplattenNR(int page) override { m_page = page; }
    QRect ElementBounds() const override { return geometry(); }
    void SetElementBounds(const QRect& bounds) override { setGeometry(bounds); }
    // Nothing here; an element with a value restores its configured default.
    void ResetToDefault() override {}
    // The element stream; a subclass writes and reads its own fields after
    // these. A reader given a damaged element raises StreamError.
    void WriteToStream(StreamWriter& writer) override;
    void ReadFromStream(StreamReader& reader, int fileVersion) override;

    void SetHint(const QString& hint);
    // The hint shows when the mouse rests on the element (decorations: no).
    void SetShowHint(bool show);

    // The properties dialog; the modal result (1 OK). Nothing here.
    virtual int EditProperties() { return 0; }
    // The frame and background dialog for this element; unchanged when it
    // is cancelled.
    virtual void EditFrame();
    // The frame settings as they stand, and all of them taken back.
    TFrameSettings FrameSettings() const;
    void ApplyFrameSettings(const TFrameSettings& settings);
    // Fills the transparency snapshot with what lies beneath the element on
    // its design: the parent's own painting and the siblings below it.
    virtual void GrabBackground();
    const QPixmap& TransparentSnapshot() const { return m_snapshot; }
    // Clears or reopens a display; nothing here.
    virtual void ResetDisplay() {}
    // The commands of the element's own menu for what a run left in it
    // (save, copy, print, export), which the designer's menu offers for the
    // one selected element: the element itself takes no mouse there. Those
    // the element named by OfferAfterRun that still exist, in that order.
    virtual QList<QAction*> RecordingActions();
    // The width and height may be changed in the designer; a class with a
    // rule of its own (a fixed height, a picture's size) says no here, one
    // with a fixed shape keeps it through AspectRatio.
    virtual bool GetBisteHSkalierbar() const { return true; }
    virtual bool GetBisteVSkalierbar() const { return true; }
    // Run-time state under "<section>.<ElementName>". LoadState with
    // checkOnly changes nothing and tells whether the state is there.
    virtual void SaveState(IniFile& ini, const QString& section) {}
    virtual bool LoadState(IniFile& ini, const QString& section, bool checkOnly) { return true; }
    // section + "." + ElementName is name (letter case counts).
    virtual bool NameMatches(const QString& section, const QString& name) const;
    // Width : height of the drawing area, 0 when free.
    virtual double AspectRatio() const { return 0; }
    // Stores the colour and repaints when it differs.
    virtual void SetHintergrundFarbe(TColor color);
    // Hands a key press or release to every hotkey in list order.
    virtual void HandleKeyDown(std::uint16_t key, std::uint8_t shiftMask);
    virtual void HandleKeyUp(std::uint16_t key, std::uint8_t shiftMask);

    // BorderWidth, plus BevelWidth for each bevel that is not none: the
    // inset of the drawing area.
    int BevelExtent() const;
    // Width := round((Height - 2 e) * ratio) + 2 e (halves to even), e the
    // bevel extent, when the ratio is above 0; then a repaint.
    void ApplyAspectRatio();
    // The width that rule gives for a height (the height kept).
    int AspectWidth(int height) const;
    // The small red triangle focused operating elements draw top left.
    static void DrawFocusMark(QPainter& p);

    // Numbers in the element dialogs: 8 significant digits, a point as the
    // decimal separator. Read as a number row checks it (DialogDecimal, a
    // comma counting as the point); a text that is no number a double
    // holds (nan and inf included) reads as 0.
    static QString FloatToText(double value);
    static double TextToFloat(const QString& text);
    // What a dialog row gives back that showed a stored value with
    // FloatToText: the stored value itself, whole, while the row still
    // holds the text it showed (an OK that did not touch the row loses
    // none of the digits the eight shown leave out); otherwise the text's
    // value as a number row reads it (DialogDecimal), held as a double;
    // none for a text that is no number a double holds.
    static std::optional<double> RowValue(const QString& text, double stored);
    static std::optional<Extended> RowValue(const QString& text, Extended stored);

    // Values reach an element in the simulation step, thousands of times a
    // second; the screen shows a few dozen a second. An element therefore
    // only takes a value in the step (a store and a flag) and shows it at
    // the display rate: every kRefreshMs the elements that took one since
    // are refreshed (each once, however many values came) and repaint what
    // changed.
    static constexpr int kRefreshMs = 20;
    // Refreshes every element that is due now (tests, and before anything
    // reads what an element shows).
    static void RefreshAll();
    // Refreshes this element now when it is due.
    void RefreshNow();

protected:
    // The element took a new value: Refresh comes at the display rate.
    // In the step, an element already due costs two tests.
    void RefreshLater()
    {
        if (!m_refreshDue && !m_refreshing)
            BecomeDue();
    }
    // The rectangle (the whole element without one) is repainted at the
    // display rate, with whatever else is due by then.
    void UpdateLater(const QRect& rect);
    void UpdateLater();
    // Shows what the element took since the last refresh (formatting,
    // working out what changed and calling UpdateLater for it). Nothing
    // here.
    virtual void Refresh() {}

    // A new hotkey at the end of Hotkeys, its press bound to HotkeyPressed
    // and its release to HotkeyReleased.
    THotkey& AddHotkey();
    // Names commands of the element's own (save, copy, print) that show or
    // hand on what a run left in it: they stay offered after the run.
    void OfferAfterRun(std::initializer_list<QAction*> actions);
    virtual void HotkeyPressed(THotkey& hotkey) {}
    virtual void HotkeyReleased(THotkey& hotkey) {}

    // Frame and background, or the snapshot when transparent. A subclass
    // calls it first and draws its content inside the bevel extent.
    void paintEvent(QPaintEvent* event) override;
    void PaintFrame(QPainter& p);
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    TDesign* m_ownerDesign = nullptr;
    QString m_hint;
    QString m_elementName;
    QPixmap m_snapshot;
    std::vector<QPointer<QAction>> m_afterRun;
    int m_zOrder = 0;
    int m_page = 0;
    bool m_transparent = false;
    bool m_showHint = true;
    static std::vector<TPanelElement*>& dueElements();
    static void StartRefreshTick();
    void BecomeDue();
    // The refresh pass that was running when the element became due.
    unsigned m_duePass = 0;
    bool m_refreshDue = false;
    bool m_refreshing = false;
    QRect m_dueRect;
    bool m_dueWhole = false;
};

// The key of an element's entry in `section` of a settings file:
// "section.ElementName".
QString ElementSection(const QString& section, const TPanelElement& e);
