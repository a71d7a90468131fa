#include "components/analog/BT_Formel.h"

#include "components/analog/FormulaEvaluator.h"
#include "core/Globals.h"
#include "core/Stream.h"

#include <cstdio>
#include <cstring>

namespace {

// The bytes of an extended real that hold its value (the rest is padding).
constexpr std::size_t kExtendedBytes = 10;

bool sameBits(Extended a, Extended b)
{
    return std::memcmp(&a, &b, kExtendedBytes) == 0;
}

} // namespace

TBTFormel::TBTFormel()
{
    SetInputRange(kMinInputs, kMaxInputs);
    SetPins(analog::IndexedNames(QStringLiteral("E"), kMaxInputs), {QStringLiteral("A")});
    SetInputCount(kMinInputs);
    SetTypePrefix(QStringLiteral("FRM"));
    HasDialog = true;
    HelpContext = 18500;
}

void TBTFormel::SetFormula(const QString& formula)
{
    m_formula = formula;
    m_formulaText = formula.toLatin1().toStdString();
    forgetInputs();
}

void TBTFormel::SetInputCount(int n)
{
    AnalogComponent::SetInputCount(n);
    forgetInputs();
}

void TBTFormel::SimStart()
{
    SetOutputValue(0, 0.0L);
    m_lastText.clear();
    forgetInputs();
}

void TBTFormel::substitute(int inputs, const std::array<Extended, kMaxInputs>& values)
{
    m_text = m_formulaText;
    char number[formula::kNumberTextLength + 2];
    // From the highest index down, so "E1" never matches inside "E10".
    for (int i = inputs - 1; i >= 0; --i) {
        char name[4] = {'E'};
        const std::size_t nameLength = 1 + std::size_t(std::snprintf(name + 1, 3, "%d", i));
        std::size_t p = m_text.find(name, 0, nameLength);
        if (p == std::string::npos)
            continue;
        // A negative value goes in brackets, so a power or a sign before the
        // name takes the whole value.
        const bool negative = values[std::size_t(i)] < 0;
        std::size_t length = formula::WriteNumberText(values[std::size_t(i)], number + (negative ? 1 : 0));
        if (negative) {
            number[0] = '(';
            number[length + 1] = ')';
            length += 2;
        }
        for (; p != std::string::npos; p = m_text.find(name, p + length, nameLength))
            m_text.replace(p, nameLength, number, length);
    }
}

void TBTFormel::Calculate()
{
    const int inputs = InputCount();
    std::array<Extended, kMaxInputs> values{};
    bool same = m_inputsKnown;
    for (int i = 0; i < inputs; ++i) {
        values[std::size_t(i)] = GetInputValue(i);
        same = same && sameBits(values[std::size_t(i)], m_inputs[std::size_t(i)]);
    }
    // Equal values give the same substituted text.
    if (same)
        return;
    m_inputs = values;
    m_inputsKnown = true;

    substitute(inputs, values);
    if (m_text.empty() || m_text == m_lastText)
        return;
    m_lastText = m_text;
    ++m_evaluations;
    GuardedOutput(0, [this] { return Extended(formula::FormulaValue(m_text)); });
}

void TBTFormel::Paint(QPainter& painter)
{
    TGrundBT::Paint(painter);
    if (InputCount() == 1)
        DrawGlyphText(painter, QStringLiteral("F"), 52, CentreX() - 18, CentreY() - 38, SymbolColor);
    else
        DrawGlyphText(painter, QStringLiteral("F"), 80, CentreX() - 20, CentreY() - 50, SymbolColor);
}

QString TBTFormel::GetHint() const
{
    const QString hint = AnalogComponent::GetHint();
    return m_formula.isEmpty() ? hint : hint + QLatin1Char('\r') + m_formula;
}

QString TBTFormel::GetTypeName() const
{
    return Lang3("Formel\runiversell", "Formula", "Formule");
}

void TBTFormel::WriteToStream(StreamWriter& writer)
{
    AnalogComponent::WriteToStream(writer);
    writer.writeString(m_formula);
}

void TBTFormel::ReadFromStream(StreamReader& reader, int fileVersion)
{
    AnalogComponent::ReadFromStream(reader, fileVersion);
    SetFormula(reader.readString());
}
