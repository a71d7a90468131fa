#pragma once
// TIOBauteil: a component, that is a board object with an ordered list of
// input pins and an ordered list of output pins.
//
// The GetInput and SetOutput operations are the simulation's hot path: every
// component calls them for its pins in every step. They are inline, make no
// virtual call, allocate nothing and touch no text except on text pins ("$").
//
// Pin lifetime: the pins of a side are recreated when its count changes.
// Other components (an input's Source, an output's Wired list), wire segments
// and macros may still point at the old pins until the board prepares the
// next run, so old pins are kept ("retired") until the board calls
// ReleaseRetiredPins() during that preparation. A count change during a run
// therefore never leaves a dangling pointer: the new pins start unconnected
// and join their nets at the next start.

#include "core/Bauteil.h"
#include "core/BauteilPin.h"
#include "core/Colors.h"
#include "core/Extended.h"
#include "core/Helpers.h"
#include "core/Simulation.h"

#include <QString>
#include <QStringList>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class TFP_Element;
class TRunContext;

// Pin counts a component may have; a stream holding another count is damaged.
inline constexpr int kMaxPinCount = 256;
inline constexpr int kMaxTypePrefixLength = 10;
inline constexpr int kMaxElementClassLength = 20;

class TIOBauteil : public TBauteil {
    QX_CLASS(TIOBauteil)
    friend class TRunPlan;

public:
    TIOBauteil();
    ~TIOBauteil() override;

    // ---- overrides of TBauteil

    // Also selects the pins' stub wires and reports each through
    // OnStubSelectionChanged.
    void SetSelected(bool selected) override;
    bool HitTest(QPoint pixel, const QTransform& boardToDevice) const override;
    void MoveBy(int dx, int dy) override;
    // The body, the pins and the pin names beside them (as TGrundBT and
    // TMakro draw them).
    TRect GetBounds() const override;
    bool PositionStorable() const override;
    // Data version, X, Y, input count, output count, mirrored; inverted flag
    // of each input then each output (file version 3 on); run-time flag and
    // name (file version 40 on). Subclasses append their own fields.
    void WriteToStream(StreamWriter& writer) override;
    // Pin counts outside 0..kMaxPinCount, or a pair of counts the class
    // does not allow (AllowsPinCounts), raise StreamError(BadValue) before
    // any pin is made; a settings copy is not asked.
    void ReadFromStream(StreamReader& reader, int fileVersion) override;
    // Prefix and number, the name when it differs from the type name, the
    // type name; joined by carriage returns.
    QString GetHint() const override;

    // ---- virtual operations added

    // Whether a record of the class may hold these pin counts. Asked of the
    // freshly created object a record is read into, before its pins are
    // made: a record with other counts is damaged. The base allows exactly
    // the counts the object was created with; a class whose counts follow a
    // setting allows every pair its settings give.
    virtual bool AllowsPinCounts(int inputs, int outputs) const;

    // One simulation step; nothing in the base.
    virtual void Calculate();
    // The logic Calculate computes when the run plan may step it by kind
    // instead (core/Simulation.h): exactly SetOutputBool(0, kind over
    // GetInputBool of every input) and nothing else. A class that says so
    // is final, so that no subclass inherits the kind with another
    // Calculate. None in the base: Calculate is called.
    virtual TStepKernel StepKernel() const { return TStepKernel::None; }
    // Reset run state and write the starting outputs; nothing in the base.
    virtual void SimStart();
    // Recreate the pins of one side (see the file comment). The
    // before-pins-change notification runs first, also when n is the current
    // count; then nothing more happens when n is unchanged. n is clamped to
    // 0..kMaxPinCount.
    virtual void SetInputCount(int n);
    virtual void SetOutputCount(int n);
    // Name the pins after every count change; nothing in the base (the pins
    // keep "E0", "E1" ... and "A0", "A1" ...).
    virtual void NameInputs();
    virtual void NameOutputs();
    // End of a run; the base calls SimStart.
    virtual void SimStop();
    // True while a run that goes on sets up again a component whose
    // settings changed during it (SimStop, then SimStart): the run is
    // resumed, not begun, so a component that records keeps what it
    // recorded and records on with its new settings.
    static bool SimResuming() { return s_simResuming; }
    // The SimStop and SimStart calls made while it lives resume the run.
    class ResumeScope {
    public:
        ResumeScope() { s_simResuming = true; }
        ~ResumeScope() { s_simResuming = false; }
        ResumeScope(const ResumeScope&) = delete;
        ResumeScope& operator=(const ResumeScope&) = delete;
    };
    // Called while the board builds its run lists, in list order, before
    // nets are numbered (a component may still change its pins here). The
    // run offers its idle step and the resources shared for the run;
    // nothing in the base.
    virtual void PrepareRun(TRunContext& run);
    // 100 for up to 4 pins on the longer side, 140 for 5 to 8, 160 beyond.
    // A class that overrides it calls LayoutPins at the end of its
    // constructor (the base constructor lays out with the base width).
    virtual int BodyWidth() const;
    virtual void SetNumber(int n);
    // The type name in the current language; empty in the base.
    virtual QString GetTypeName() const;
    // The user name; until one is set (or read), the type name with carriage
    // returns as blanks.
    virtual QString GetName() const;
    // Every carriage return becomes a blank.
    virtual void SetName(const QString& name);
    virtual void SetFPElement(TFP_Element* element);

    // ---- pins

    int InputCount() const { return int(m_in.size()); }
    int OutputCount() const { return int(m_out.size()); }
    TBauteilPin& Input(int i) { return m_in[size_t(i)]; }
    const TBauteilPin& Input(int i) const { return m_in[size_t(i)]; }
    TBauteilPin& Output(int i) { return m_out[size_t(i)]; }
    const TBauteilPin& Output(int i) const { return m_out[size_t(i)]; }
    std::span<TBauteilPin> Inputs() { return m_in; }
    std::span<const TBauteilPin> Inputs() const { return m_in; }
    std::span<TBauteilPin> Outputs() { return m_out; }
    std::span<const TBauteilPin> Outputs() const { return m_out; }

    // Frees the pins retired by count changes. The board calls it for every
    // component while it prepares a run, after which nothing refers to them.
    void ReleaseRetiredPins() { m_retired.clear(); }
    bool HasRetiredPins() const { return !m_retired.empty(); }
    // The address ranges [first, last) of the component's pin arrays,
    // current and retired.
    std::vector<std::pair<const TBauteilPin*, const TBauteilPin*>> PinBlocks() const;
    // Drops every reference the component's pins hold to a pin for which
    // `gone` is true (input sources, wired-list entries). The board calls it
    // for every component of the circuit before it frees another component.
    virtual void ForgetPins(const std::function<bool(const TBauteilPin*)>& gone);
    // Clears every pin's reference to the stub wire (retired pins included),
    // before the board frees the stub.
    void ForgetStub(const TSegment* stub);
    // The stub wires the pins refer to, current pins first, then retired ones.
    std::vector<TSegment*> StubWires() const;

    // ---- what the board asks of macros (the macro classes override these)

    // A macro component: it owns an inner board and draws its own pins, which
    // have no inversion spot.
    virtual bool IsMacro() const { return false; }
    // A macro pin component on a macro's inner board.
    virtual bool IsMacroPin() const { return false; }
    // The macro's inner board; none for every other component.
    virtual TPlatine* InnerBoard() const { return nullptr; }
    // The panel element selected and deselected together with the component:
    // its bound element (a macro: its own panel design).
    virtual TFP_Element* PanelSelectionElement() const { return m_fpElement; }

    // ---- what the board tells a component, besides the run (nothing in
    // the base; the board calls these at edits and preparation, never in
    // a step)

    // Set in the constructor of a component that wants BoardNamed and
    // BoardComponentsChanged; the board calls them on no other component.
    bool WantsBoardName = false;
    // The board the component lies on has its name ("MAIN", the composed
    // name "MAIN_MCR1" inside a macro); the board tells it again after
    // every addition and removal of a component.
    virtual void BoardNamed(const QString& boardName) {}
    // A component was added to, removed from or read into the board, or
    // into a named macro board inside it (after BoardNamed).
    virtual void BoardComponentsChanged() {}
    // The board gave the component a new instance number (after SetNumber,
    // also when the number was given again on purpose).
    virtual void Renumbered() {}
    // Another component's settings are about to be copied into this one
    // (properties applied to the whole selection): what the component
    // holds outside its stream data (a device interface) is let go first.
    virtual void ReleaseBeforeSettingsCopy() {}
    // Its properties open as soon as it has been placed from the library.
    virtual bool EditAfterPlacing() const { return false; }
    // Its new panel element has been named and bound, before the element's
    // stored data is read: a component that needs more than the element's
    // defaults sets it up here (a push button's switch, a digital knob, the
    // events of a recorder or a stopwatch).
    virtual void SetUpElement(TFP_Element& element) {}

    // ---- what the compiler asks of a component

    // The files the component reads at run time (a sound, a DLL, a ROM's
    // contents, a Linux shared library a device needs ...), as the component
    // stores their names. A compiled program gets a copy of each beside it.
    // Windows-only driver files are not named. None by default.
    virtual QStringList DataFiles() const { return {}; }

    // ---- signal access during a run (index 0-based, below the pin count)

    // No source: true (false when inverted); else source >= 2.5, negated when inverted.
    bool GetInputBool(int i) const;
    // No source: 0.0; else the source's value; negated when inverted.
    Extended GetInputValue(int i) const;
    // GetInputValue clamped to 0..65535 (NaN gives 0), rounded half to even.
    std::int64_t GetInputWord(int i) const;
    // No source: 5.0 (0.0 when inverted). Else the source's value, or for an
    // inverted input 0.0 above 2.5 and 5.0 otherwise.
    Extended GetInputLevel(int i) const;
    // No source: empty; a text source's string; else NumberToText of the value.
    QString GetInputString(int i) const;
    // 5.0 or 0.0 (swapped when inverted); on a wired net the OR of the drives.
    void SetOutputBool(int i, bool high);
    // The value (negated when inverted); on a wired net the sum of the drives.
    void SetOutputValue(int i, Extended value);
    // Inverted: 5.0 -> 0.0, 0.0 -> 5.0, anything else negated; then as SetOutputValue.
    void SetOutputLevel(int i, Extended value);
    // Text and its numeric value; inversion and wiring play no part.
    void SetOutputString(int i, const QString& text);

    // ---- layout

    // Body and pin connection points from position, counts, body width and
    // the mirror flag. Runs after every change of those.
    void LayoutPins();
    bool Mirrored() const { return m_mirrored; }
    void SetMirrored(bool mirrored);
    const TRect& Body() const { return m_body; }

    // ---- identity

    // At most 10 characters; the label prefix ("AND"); empty draws no label.
    const QString& TypePrefix() const { return m_typePrefix; }
    void SetTypePrefix(const QString& prefix) { m_typePrefix = prefix.left(kMaxTypePrefixLength); }
    // Instance number, given by the board's renumbering.
    int Number() const { return m_number; }
    // At most 20 characters: class of the front-panel element the component owns.
    const QString& FPElementClass() const { return m_fpElementClass; }
    void SetFPElementClass(const QString& name) { m_fpElementClass = name.left(kMaxElementClassLength); }
    // The bound front-panel element, not owned.
    TFP_Element* FPElement() const { return m_fpElement; }
    // The section of the component's run-time state: board name, ".", prefix
    // and number ("MAIN.AND3").
    QString StateSection(const QString& boardName) const;

    // ---- drawing helpers for symbols

    // Text turned by angle degrees (counter-clockwise) in Arial of the
    // painter's font height, anchored at the top-left of the unturned cell.
    void DrawRotatedText(QPainter& painter, int x, const QString& text, int angle, int y) const;
    // Text reading upwards, centred in the body, shrunk from height 32 until
    // it fits the body's height less 75; red while selected, else `colour`;
    // nothing when even the smallest size does not fit.
    void DrawCaption(QPainter& painter, const QString& text, TColor colour) const;

    // ---- fields

    // Set by the board: before a pin count is set, after the pins were recreated.
    std::function<void(TIOBauteil&)> OnBeforePinsChange;
    std::function<void(TIOBauteil&)> OnAfterPinsChange;
    // Colour of the inscriptions subclasses draw (red while selected).
    TColor SymbolColor = clBlack;
    // The settings may be edited while a run is in progress.
    bool RunTimeAdjustable = false;

protected:
    // A source pin's numeric value: text sources convert their string.
    static Extended SourceValue(const TBauteilPin& source);
    // The text path, kept out of line.
    [[gnu::cold, gnu::noinline]] static Extended TextSourceValue(const TBauteilPin& source);
    // Writes a value (after inversion) as the output alone or as its share
    // of a wired net.
    static void WriteValue(TBauteilPin& pin, Extended value);

private:
    inline static bool s_simResuming = false;
    void recreatePins(std::vector<TBauteilPin>& pins, int n, QChar letter);
    void setPinCount(std::vector<TBauteilPin>& pins, int n, bool inputs);

    std::vector<TBauteilPin> m_in;
    std::vector<TBauteilPin> m_out;
    std::vector<std::vector<TBauteilPin>> m_retired;
    // The run plan's value block the outputs' values live in (kept as long
    // as the pins point into it).
    std::shared_ptr<Extended[]> m_valueBlock;
    TRect m_body;
    std::optional<QString> m_name;
    QString m_typePrefix;
    QString m_fpElementClass;
    TFP_Element* m_fpElement = nullptr;
    int m_number = 0;
    bool m_mirrored = false;
};

// Called with a stub wire whose selection a component has just changed; the
// main window installs it to redraw the stub.
extern std::function<void(TBauteil& stub)> OnStubSelectionChanged;

// ---------------------------------------------------------------- hot path

inline Extended TIOBauteil::SourceValue(const TBauteilPin& s)
{
    if (s.IsText()) [[unlikely]]
        return TextSourceValue(s);
    return s.Value;
}

inline bool TIOBauteil::GetInputBool(int i) const
{
    const TBauteilPin& p = m_in[size_t(i)];
    if (!p.Source)
        return !p.Inverted;
    return (SourceValue(*p.Source) >= kThreshold) != p.Inverted;
}

inline Extended TIOBauteil::GetInputValue(int i) const
{
    const TBauteilPin& p = m_in[size_t(i)];
    const Extended v = p.Source ? SourceValue(*p.Source) : 0.0L;
    return p.Inverted ? -v : v;
}

inline std::int64_t TIOBauteil::GetInputWord(int i) const
{
    const Extended v = GetInputValue(i);
    if (v > 65535.0L)
        return 65535;
    if (!(v >= 0.0L))
        return 0;
    return std::llrint(v);  // to nearest, halves to even
}

inline Extended TIOBauteil::GetInputLevel(int i) const
{
    const TBauteilPin& p = m_in[size_t(i)];
    if (!p.Source)
        return p.Inverted ? kLow : kHigh;
    const Extended v = SourceValue(*p.Source);
    if (p.Inverted)
        return v > kThreshold ? kLow : kHigh;
    return v;
}

inline void TIOBauteil::WriteValue(TBauteilPin& p, Extended v)
{
    if (!p.Wired) {
        p.Value = v;
        return;
    }
    p.Wired->Publish(p.Wired->WriteSum(p, v));
}

inline void TIOBauteil::SetOutputBool(int i, bool high)
{
    TBauteilPin& p = m_out[size_t(i)];
    const Extended v = (high != p.Inverted) ? kHigh : kLow;
    if (!p.Wired) {
        p.Value = v;
        return;
    }
    p.Wired->Publish(p.Wired->WriteAny(p, v));
}

inline void TIOBauteil::SetOutputValue(int i, Extended value)
{
    TBauteilPin& p = m_out[size_t(i)];
    WriteValue(p, p.Inverted ? -value : value);
}

inline void TIOBauteil::SetOutputLevel(int i, Extended value)
{
    TBauteilPin& p = m_out[size_t(i)];
    if (p.Inverted) {
        if (value == kHigh)
            value = kLow;
        else if (value == kLow)
            value = kHigh;
        else
            value = -value;
    }
    WriteValue(p, value);
}
