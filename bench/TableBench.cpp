// The value table filling up: 30,000 rows of 16 channels appended through
// the component's AddRow into its element (the last one dropped at the
// cap), the time per row and for the whole table, and the memory the rows
// hold. Beside it the floor: the same values formatted by the same column
// formats into a plain vector of strings.

#include "core/Clock.h"
#include "core/Format.h"
#include "recorders/FP_Tabelle.h"
#include "recorders/components/BT_Tabelle.h"
#include "tests/support/ComponentBench.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kChannels = 16;
constexpr int kRows = 30000;

void ensureApplication()
{
    static int argc = 1;
    static char name[] = "bench_table";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QApplication(argc, argv);
    }
}

double valueOf(int row, int channel)
{
    return row * 0.37 + channel * 1.25;
}

// The bytes the table's cells hold: the string data and one QString each.
double bytesHeld(const TTableModel& m)
{
    double bytes = 0;
    for (int r = 0; r < m.RowCountWithHeader(); ++r)
        for (int c = 0; c < m.ColumnCount(); ++c)
            bytes += double(sizeof(QString)) + double(m.Cell(c, r).capacity()) * 2;
    return bytes;
}

void BM_TableAddRow(benchmark::State& state)
{
    ensureApplication();
    ManualClock clock(QDateTime(QDate(2026, 12, 12), QTime(18, 3, 5)));
    ScopedClock scoped(clock);
    TTabelle element;
    element.SetKanal(kChannels);
    TBTTabelle table;
    table.SetInputCount(kChannels + 2);
    table.SetFPElement(&element);
    ComponentBench bench(table);
    for (int c = 0; c < kChannels; ++c)
        bench.SetInput(c, 0);
    bench.Start();
    for (auto _ : state) {
        element.Clear();
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kChannels; ++c)
                bench.SourceOf(c).Value = valueOf(r, c);
            table.AddRow();
            // The run loop lets the event queue run every 17 steps; the
            // view hears of the new rows then.
            if (r % 17 == 16)
                QCoreApplication::processEvents();
        }
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(element.Model().RowCountWithHeader());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
    state.counters["rows"] = element.Model().RowCountWithHeader() - 1;
    state.counters["MB_held"] = bytesHeld(element.Model()) / 1e6;
    bench.Stop();
    table.SetFPElement(nullptr);
}
BENCHMARK(BM_TableAddRow)->Unit(benchmark::kMillisecond);

// The rows alone, already formatted, into a model without a view: what the
// table itself costs beside formatting and the view.
void BM_TableModelAppend(benchmark::State& state)
{
    QStringList cells;
    for (int c = 0; c < kChannels + 2; ++c)
        cells << QStringLiteral("0012,34");
    for (auto _ : state) {
        TTableModel model;
        model.SetChannels(kChannels, QStringLiteral("Zeit"), QStringLiteral("Datum"));
        for (int r = 0; r < kRows; ++r)
            model.AppendRow(cells);
        benchmark::DoNotOptimize(model.RowCountWithHeader());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_TableModelAppend)->Unit(benchmark::kMillisecond);

void BM_TableFormatFloor(benchmark::State& state)
{
    TFormat format;
    format.Flags = TFormatOptions::Fixed;
    format.Digits = 4;
    format.Decimals = 2;
    const QDateTime now(QDate(2026, 12, 12), QTime(18, 3, 5));
    std::vector<QString> cells;
    for (auto _ : state) {
        cells.clear();
        cells.reserve(size_t(kRows) * (kChannels + 2));
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kChannels; ++c)
                cells.push_back(format.FormatValue(valueOf(r, c)));
            cells.push_back(now.toString(QStringLiteral("hh:mm:ss")));
            cells.push_back(now.toString(QStringLiteral("dd.MM.yyyy")));
        }
        benchmark::DoNotOptimize(cells.data());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_TableFormatFloor)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
