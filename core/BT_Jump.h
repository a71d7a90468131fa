#pragma once
// Jumps: a named connection without a wire on one board. A jump target
// outputs, as text, what the jump source with the same name (the user
// name, compared case-sensitively) received in its last step. Jumps never
// connect across boards: a macro's inner board is a board of its own.
// The dialogs are in MakroDialogs.cpp.

#include "core/GrundBT.h"

// What source and target share: help context 18532 and the bounds.
class TJumpBase : public TGrundBT {
public:
    // The component rectangle less 20 units at the top and at the bottom.
    TRect GetBounds() const override;

protected:
    // A source has one input, a target one output; the class makes them.
    explicit TJumpBase(const QString& prefix);
};

// The jump source: one unnamed input whose text it keeps.
class TBTJump : public TJumpBase {
    QX_CLASS(TBTJump)

public:
    // Prefix "JMP", help context 18532.
    TBTJump();

    // Keeps the text of its input (empty while the input is open).
    void Calculate() override;
    // The pin, the arrow and the name.
    void Paint(QPainter& painter) override;
    // One row: the name (at most 6 characters).
    int EditProperties() override;
    QString GetTypeName() const override;
    void NameInputs() override;

    // What the input carried in the last step; kept between runs.
    const QString& Text() const { return m_text; }

private:
    QString m_text;
};

// The jump target: one text output ("$").
class TBTJumpTarget : public TJumpBase {
    QX_CLASS(TBTJumpTarget)

public:
    // Prefix "JMPT", help context 18532, named "?".
    TBTJumpTarget();

    // Finds the source: the last jump source of the board, in list order,
    // whose name equals this target's name.
    void SimStart() override;
    // The source's text as the output's string (its value is the number
    // the text reads as); without a source the output keeps its value.
    void Calculate() override;
    void Paint(QPainter& painter) override;
    // One row: a list of the names of the board's jump sources; OK takes the
    // chosen name, or "?" when none is chosen.
    int EditProperties() override;
    QString GetTypeName() const override;
    void NameOutputs() override;

    // The source found at the last start; none when no source has the name.
    TBTJump* Source() const { return m_source; }

private:
    TBTJump* m_source = nullptr;
};

// The arrow pentagon, pointing right (left when mirrored), and the name,
// shared by both jump classes.
void DrawJumpArrow(QPainter& painter, const TIOBauteil& component, bool connected, const QString& name);
