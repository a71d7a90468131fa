/*
 * Evaluates a user's formula over the inputs, doing as little per step as possible. Setting the
 * formula or the input count prepares the text once; Calculate then passes two filters, first
 * equal input bits, then equal substituted text, before it evaluates. Any change to the formula,
 * the count or the run state must call forgetInputs, or the first filter would hold back the new
 * result.
 */
#include "components/analog/BT_Formel.h"

#include "components/analog/FormulaEvaluator.h"
#include "core/Globals.h"
#include "core/Stream.h"

#include <cstring>

namespace {

// The bytes of an extended real that hold its value (the rest is padding).
constexpr std::size_t kExtendedBytes = 10;

// Compares bits, not numbers: 0 and -0 count as different, and an unchanged NaN counts as equal,
// which == would deny. The padding is left out because its content is not defined.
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
    m_prepared.Prepare(formula.toLatin1().toStdString(), InputCount());
    forgetInputs();
}

void TBTFormel::SetInputCount(int n)
{
    // The base class sets the count first; the formula is then prepared for InputCount(), the
    // count in force, and not for n.
    AnalogComponent::SetInputCount(n);
    m_prepared.Prepare(m_formula.toLatin1().toStdString(), InputCount());
    forgetInputs();
}

void TBTFormel::SimStart()
{
    SetOutputValue(0, 0.0L);
    m_prepared.Forget();
    // Otherwise unchanged inputs would end the next step early and leave the output at the 0 just
    // written.
    forgetInputs();
}

void TBTFormel::Calculate()
{
    const int inputs = InputCount();
    std::array<Extended, kMaxInputs> values{};
    bool same = m_inputsKnown;
    for (int i = 0; i < inputs; ++i) {
        // Each value is fetched even after a difference is found, because the whole array is
        // stored below.
        values[std::size_t(i)] = GetInputValue(i);
        same = same && sameBits(values[std::size_t(i)], m_inputs[std::size_t(i)]);
    }
    // Equal values give the same substituted text.
    if (same)
        return;
    // Stored before the text test, so the next step compares with the latest inputs even when this
    // one evaluates nothing.
    m_inputs = values;
    m_inputsKnown = true;

    if (m_prepared.Empty() || !m_prepared.TextChanged(values.data()))
        return;
    ++m_evaluations;
    GuardedOutput(0, [this] { return m_prepared.LastTextValue(); });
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
    // Uses SetFormula, since assigning the member alone would leave the prepared form stale; the
    // base part has to be read first, as it was written first.
    SetFormula(reader.readString());
}
