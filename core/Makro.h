#pragma once
// Macros: a group of components used as one component.
//
// TMakro owns a hidden inner board (a TPlatine) and has a panel design of
// its own nested in the design of the board that holds it. On the outer
// board it looks and connects like one component: its pin k stands for the
// macro pin component (TBTPin) numbered k on its inner board, inputs first
// (pin components 1 .. n/2), then outputs (n/2 + 1 .. n). The run joins the
// net at the macro's pin k and the net at pin component k into one net.
//
// Reading: the board that reads a macro installs its ReadMakroPanel as the
// macro's panel reader. After the macro's name it reads the panel design's
// place, then calls LoadInner with the read context (core/ReadContext.h),
// which creates and reads the inner board and the design's decorations.
//
// The macro's dialog is in MakroDialogs.cpp.

#include "core/FrontPanelSeam.h"
#include "core/GrundBT.h"

#include <functional>
#include <memory>
#include <vector>

class ByteStream;
class StreamReader;
class StreamWriter;
class TReadContext;

inline constexpr int kMaxMacroNameLength = 10;
inline constexpr int kMaxMacroPinLabelLength = 5;
// "Makro: " and the macro's name, as the macro's panel design is named.
inline constexpr int kMaxMacroDesignNameLength = 17;

class TMakro : public TIOBauteil {
    QX_CLASS(TMakro)

public:
    // Prefix "MCR", help context 13010, one input and one output.
    TMakro();
    // Drops every reference the circuit holds to the pins of the inner
    // board's components before they go.
    ~TMakro() override;

    // ---- TBauteil / TIOBauteil

    // Pins with their labels, the notched black body, the macro name and the
    // prefix with the number; the level lines and state triangles of the
    // live display.
    void Paint(QPainter& painter) override;
    // The component fields, the macro name, then the panel record (through
    // OnWritePanel; a macro on no board writes an empty inner board).
    void WriteToStream(StreamWriter& writer) override;
    // The same order; the panel record through OnReadPanel.
    void ReadFromStream(StreamReader& reader, int fileVersion) override;
    // As many inputs as outputs (SetPinCount).
    bool AllowsPinCounts(int inputs, int outputs) const override { return inputs == outputs; }
    // One row: the macro name. The name takes the edited text after either
    // result (unchanged after Cancel); then OnRename.
    int EditProperties() override;
    // Type name, number, and the macro name on a line of its own.
    QString GetHint() const override;
    // Only the name is shared with another macro: its inner circuit stays.
    void CopySettingsTo(TBauteil& target) override;
    // The macro name, or "Makro" / "Macro".
    QString GetTypeName() const override;
    // The macro's pins are unnamed until the inner board names them.
    void NameInputs() override;
    void NameOutputs() override;
    // Also renames the panel design ("Makro 2: FILTER").
    void SetNumber(int n) override;
    void ForgetPins(const std::function<bool(const TBauteilPin*)>& gone) override;

    bool IsMacro() const override { return true; }
    TPlatine* InnerBoard() const override { return m_inner.get(); }
    TFP_Element* PanelSelectionElement() const override { return PanelDesign; }

    // ---- pins

    // n rounded up to even; half inputs, half outputs.
    void SetPinCount(int n);
    int PinCount() const { return InputCount() + OutputCount(); }
    // k counts from 1 over all pins; the label is cut to 10 characters.
    void SetPinName(int k, const QString& label);
    // Pin count from the inner board's macro pin components (rounded up to
    // even), each pin k named by pin component k (unnamed when none).
    void SyncPinsWithInnerBoard();

    // ---- name

    const QString& MacroName() const { return m_macroName; }
    // Cut to 10 characters; the panel design is named "Makro: " and the name.
    void SetMacroName(const QString& name);

    // ---- inner board and panel design

    // A new, empty inner board (replacing one there was) linked to the board
    // that holds the macro: parent, owning macro, root, copy stream, palette
    // and every event of the holder and its editor; named after the holder
    // once the macro has a number.
    TPlatine& CreateInnerBoard(TPlatine& holder);
    // Creates the inner board and a panel design (when the macro has none);
    // with the design pushed on the context's design stack reads the inner
    // board's object list and the design's decorations; then normalises the
    // inner wires, takes the pins from the inner board and puts the design's
    // elements back into their stored order. A design without elements is
    // hidden. Raises StreamError on a damaged stream.
    void LoadInner(ByteStream& stream, StreamReader& reader, TPlatine& holder, TReadContext& context);
    // The macro's own panel design and the design it is nested in; none
    // until the macro is loaded (or the front panel gives them).
    TDesign* PanelDesign = nullptr;
    TDesign* ParentDesign = nullptr;
    // Takes a design the macro owns and makes it the panel design.
    TDesign& AdoptPanelDesign(std::unique_ptr<TDesign> design);
    // The panel design; when there is none, a new one is made and nested in
    // the holder board's panel design, which owns it (a board without a
    // design, such as the library strip's, leaves it to the macro).
    TDesign& EnsurePanelDesign(TPlatine* holder);
    // The macro leaves its board: its design leaves the design it is nested
    // in and goes with the macro, after the inner board's elements.
    void TakeBackPanelDesign();

    // ---- run

    // Per pin the output that drives the pin's net (none when undriven);
    // filled by the run preparation, used by the live display only.
    std::vector<TBauteilPin*> InputSources;
    std::vector<TBauteilPin*> OutputSources;
    // Red for a pin whose net is high (or undriven), else black.
    void DrawPinLevels(QPainter& painter);
    // A triangle per pin at the body edge, lime while a run is in progress
    // and the pin counts as high.
    void DrawPinStates(QPainter& painter);
    // An input is high when its net's driver is at 2.5 or more, or when it
    // has none; an output only when its driver is high.
    bool PinHigh(bool isInput, int index) const;

    // ---- notifications

    // Raised after the dialog (the main window renames page and panel).
    std::function<void(TMakro&)> OnRename;
    // Shows the inner board as a page (set by the main window); a double
    // click on the macro calls it.
    std::function<void(TMakro&)> OnShowBoard;
    // The rest of the macro record after the name, installed by the board.
    std::function<void(TMakro&, ByteStream&, StreamReader&)> OnReadPanel;
    std::function<void(TMakro&, ByteStream&, StreamWriter&)> OnWritePanel;

private:
    bool PinOnLeft(bool isInput) const { return isInput != Mirrored(); }
    void updateDesignCaption();

    QString m_macroName;
    // Declared before the inner board: the board's macros refer to it as
    // their parent design while they go.
    std::unique_ptr<TDesign> m_ownedDesign;
    std::unique_ptr<TPlatine> m_inner;
};

// A macro pin component: the inner end of one pin of the macro whose inner
// board it lies on. Its instance number is the pin's number.
class TBTPin : public TGrundBT {
    QX_CLASS(TBTPin)

public:
    // Prefix "Pin", help context 18520, one unnamed input, no output.
    TBTPin();

    // The symbol and the label above the body's centre.
    void Paint(QPainter& painter) override;
    // No state arrows: the component only connects nets.
    void DrawPinStates(QPainter& painter) override;
    // The component fields, then the label.
    void WriteToStream(StreamWriter& writer) override;
    void ReadFromStream(StreamReader& reader, int fileVersion) override;
    // One row: the label (at most 5 characters). The label takes the edited
    // text after either result; then OnLabelChanged.
    int EditProperties() override;
    // The component's hint and, when there is one, the label.
    QString GetHint() const override;
    QString GetTypeName() const override;
    void NameInputs() override;
    void NameOutputs() override;
    bool IsMacroPin() const override { return true; }

    const QString& Label() const { return m_label; }
    // Cut to 5 characters.
    void SetLabel(const QString& label) { m_label = label.left(kMaxMacroPinLabelLength); }

    // Set by the board that holds the component: redraws it and renames the
    // macro's pin.
    std::function<void(TBTPin&)> OnLabelChanged;

private:
    QString m_label;
};

// A new macro at (x, y) on the holder, its panel design nested in the
// holder's: `build` fills its inner board, then the macro takes its pins
// from the macro pin components placed there. How the example projects and
// the tests build macros.
TMakro& AddMacro(TPlatine& holder, int x, int y, const std::function<void(TPlatine& inner)>& build);
