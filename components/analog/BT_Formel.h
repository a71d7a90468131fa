#pragma once
// The formula component: its output "A" is the value of a formula typed by
// the user, in which "E0" .. "E15" stand for its inputs (1 to 16, 1 at
// creation). Each step the input values are put into the formula as number
// texts (a negative value in brackets, so E0^2 squares it) and the text is
// evaluated (FormulaEvaluator.h); an error gives 0. The formula is prepared
// when it or the input count changes, and a step evaluates the prepared
// form with the result of the text (PreparedFormula). A step whose
// substituted text equals that of the step before changes nothing; with
// the same input values as before the step does no work at all. An
// overflow in the evaluation ends the step with FloatFault. The stream
// holds the formula as one tagged string after the TIOBauteil part;
// nothing goes to the state file.

#include "components/analog/AnalogBase.h"
#include "components/analog/FormulaEvaluator.h"

#include <array>

class TBTFormel : public AnalogComponent {
    QX_CLASS(TBTFormel)

public:
    static constexpr int kMinInputs = 1;
    static constexpr int kMaxInputs = 16;

    TBTFormel();
    void Calculate() override;
    void SimStart() override;
    // The letter "F" in Arial: 52 units high at (-18, -38) from the body
    // centre with one input, else 80 units high at (-20, -50).
    void Paint(QPainter& painter) override;
    QString GetHint() const override;
    QString GetTypeName() const override;
    void WriteToStream(StreamWriter& writer) override;
    void ReadFromStream(StreamReader& reader, int fileVersion) override;
    // Spin row "Eingänge" (outside a run and compiled programs), edit row
    // "Formel", the standard rows; after OK the formula is taken back in
    // upper case with "," as "." and the input count applied.
    int EditProperties() override;  // FormulaDlg.cpp
    void SetInputCount(int n) override;

    const QString& Formula() const { return m_formula; }
    void SetFormula(const QString& formula);

    // Evaluations since the component was created (each step that did not
    // keep the output as it was).
    long Evaluations() const { return m_evaluations; }

private:
    // The next step substitutes and compares texts again.
    void forgetInputs() { m_inputsKnown = false; }
    QString m_formula;
    formula::PreparedFormula m_prepared;

    // Run-time fields.
    std::array<Extended, kMaxInputs> m_inputs{};
    bool m_inputsKnown = false;
    long m_evaluations = 0;
};
