// Simulation steps of a chain of string components, beside a hand-written
// floor doing the same QString work:
//   $CNST "Hello;World;lovely;" and a numeric source (3.25, read as text)
//   -> $ADD -> $C (P 1, N 24) -> $RPL ("l" by "L", all, case-sensitive)
//   -> $Part (";", four outputs) -> $LEN of the first part.
// Five components are stepped per step; per_component is the time of one
// component's step. Pins are wired directly, as the board's run preparation
// wires them. A second pair shows what writing an unchanged text costs
// against parsing it again every time.

#include "components/misc/StringComponents.h"
#include "core/BauteilPin.h"
#include "core/Helpers.h"

#include <benchmark/benchmark.h>

#include <array>

namespace {

constexpr int kComponents = 5;

void perComponent(benchmark::State& state)
{
    state.counters["per_component"] = benchmark::Counter(double(state.iterations()) * kComponents,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

struct StringChain {
    TBT_Str_Fest constant;
    TBTStrPlus add;
    TBTStrCopy copy;
    TBTStrReplace replace;
    TBTStrParts parts;
    TBTStrLength length;
    TBauteilPin number, p, n, oldText, newText;

    StringChain()
    {
        constant.SetConstant(QStringLiteral("Hello;World;lovely;"));
        constant.SimStart();
        number.Value = 3.25L;
        p.Value = 1.0L;
        n.Value = 24.0L;
        oldText.SetName(QStringLiteral("$"));
        oldText.SetString(QStringLiteral("l"));
        newText.SetName(QStringLiteral("$"));
        newText.SetString(QStringLiteral("L"));
        add.Input(0).Source = &constant.Output(0);
        add.Input(1).Source = &number;
        copy.Input(0).Source = &add.Output(0);
        copy.Input(1).Source = &p;
        copy.Input(2).Source = &n;
        replace.Input(0).Source = &copy.Output(0);
        replace.Input(1).Source = &oldText;
        replace.Input(2).Source = &newText;
        parts.Input(0).Source = &replace.Output(0);
        length.Input(0).Source = &parts.Output(parts.OutputCount() - 1);  // number 1
    }

    void Step()
    {
        add.Calculate();
        copy.Calculate();
        replace.Calculate();
        parts.Calculate();
        length.Calculate();
    }
};

void StringChainSteps(benchmark::State& state)
{
    StringChain c;
    for (auto _ : state) {
        c.Step();
        benchmark::DoNotOptimize(c.length.Output(0).Value.Slot());
    }
    perComponent(state);
}
BENCHMARK(StringChainSteps);

// The floor: the same texts made with plain QString operations.
void StringChainFloor(benchmark::State& state)
{
    const QString constant = QStringLiteral("Hello;World;lovely;");
    const Extended number = 3.25L;
    std::array<QString, 4> parts;
    Extended length = 0;
    for (auto _ : state) {
        const QString joined = constant + NumberToText(number);
        QString copied = joined.mid(0, 24);
        copied.replace(QStringLiteral("l"), QStringLiteral("L"));
        QStringView rest(copied);
        for (QString& part : parts) {
            const qsizetype at = rest.indexOf(QLatin1Char(';'));
            part = (at >= 0 ? rest.left(at) : rest).toString();
            rest = at >= 0 ? rest.mid(at + 1) : QStringView();
        }
        length = Extended(parts[0].size());
        benchmark::DoNotOptimize(length);
    }
    perComponent(state);
}
BENCHMARK(StringChainFloor);

// An output written with the text it already holds, as text components do
// in most steps.
void UnchangedTextWrite(benchmark::State& state)
{
    TBauteilPin pin;
    pin.SetName(QStringLiteral("$"));
    const QString text = QStringLiteral("Temperature 21,5 degrees");
    for (auto _ : state) {
        pin.SetString(QString(text.data(), text.size()));  // equal, not shared
        benchmark::DoNotOptimize(pin.Value.Slot());
    }
}
BENCHMARK(UnchangedTextWrite);

// The same write parsing the text every time.
void UnchangedTextParsedAgain(benchmark::State& state)
{
    TBauteilPin pin;
    pin.SetName(QStringLiteral("$"));
    const QString text = QStringLiteral("Temperature 21,5 degrees");
    for (auto _ : state) {
        pin.StringValue = QString(text.data(), text.size());
        pin.Value = TextToNumber(pin.StringValue);
        benchmark::DoNotOptimize(pin.Value.Slot());
    }
}
BENCHMARK(UnchangedTextParsedAgain);

} // namespace

BENCHMARK_MAIN();
