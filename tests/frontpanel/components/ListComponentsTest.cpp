// The selection-list and set-list components: outputs in digital and
// analog mode, the fit of the bit outputs to the entries, the dialog, the
// set list's file list at a run start, identity and damaged files.

#include "core/Globals.h"
#include "frontpanel/elements/lists/FP_Auswahlliste.h"
#include "frontpanel/elements/lists/FP_Setliste.h"
#include "frontpanel/components/BT_Listen.h"
#include "tests/components/common/KitTestSupport.h"
#include "tests/support/ComponentBench.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QStringList Names(const TIOBauteil& c)
{
    QStringList names;
    for (int i = 0; i < c.OutputCount(); ++i)
        names << c.Output(i).Name();
    return names;
}

QStringList Entries(int n)
{
    // Each text carries its own index, E0 to E(n-1), so an output text tells which entry was
    // chosen.
    QStringList entries;
    for (int i = 0; i < n; ++i)
        entries << QStringLiteral("E%1").arg(i);
    return entries;
}

class SelectionBench : public ::testing::Test {
protected:
    // Runs after all members are built, so the element is attached to a component the bench
    // already holds.
    SelectionBench() { component.SetFPElement(&list); }
    // The bit outputs high, from the first bit output on.
    QString bits()
    {
        // Begins at 1 because output 0 is the text. The string reads like a binary number, highest
        // bit on the left.
        QString s;
        for (int i = 1; i < component.OutputCount(); ++i)
            s += bench.OutputHigh(i) ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    }
    void press(int action)
    {
        // Puts the wanted action on one key and sends a complete press, down and up, so the next
        // call starts with the key released.
        list.Hotkeys[0]->Key = 'K';
        list.Hotkeys[0]->Action = action;
        list.HandleKeyDown('K', 0);
        list.HandleKeyUp('K', 0);
    }
    TAuswahlliste list;
    TBTAuswahlliste component;
    ComponentBench bench{component};
};

TEST_F(SelectionBench, BitOutputsFitTheEntries)
{
    // The bits are the fewest that can number the entries, but at least two: 4 entries need 2, 5
    // need 3 for index 4, and 9 need 4 for index 8.
    struct Case {
        int entries;
        QStringList names;
    } cases[] = {
        {1, {"$", "D1", "D0"}},
        {4, {"$", "D1", "D0"}},
        {5, {"$", "D2", "D1", "D0"}},
        {9, {"$", "D3", "D2", "D1", "D0"}},
    };
    for (const Case& c : cases) {
        list.SetEntries(Entries(c.entries));
        component.FitOutputCount();
        EXPECT_EQ(Names(component), c.names) << c.entries;
    }
}

TEST_F(SelectionBench, DigitalModePutsOutTextAndBits)
{
    // Five entries give three bits, enough for index 4 as 100 and, with all three high, for the -1
    // of no entry.
    list.SetEntries(Entries(5));
    component.FitOutputCount();
    list.Choose(4);
    bench.Start();
    bench.Step();
    EXPECT_EQ(bench.OutputText(0), QStringLiteral("E4"));
    EXPECT_EQ(bits(), QStringLiteral("100")) << "index 4 sets D2 only";
    // INC past the end: no entry, all bits of -1.
    press(listen::Inc);
    bench.Step();
    EXPECT_EQ(bench.OutputText(0), QString());
    EXPECT_EQ(bits(), QStringLiteral("111"));
    // From no entry INC goes on to the first, so the way round is 4, -1, 0.
    press(listen::Inc);
    bench.Step();
    EXPECT_EQ(bench.OutputText(0), QStringLiteral("E0"));
    EXPECT_EQ(bits(), QStringLiteral("000"));
}

TEST_F(SelectionBench, AnalogModeAndOnlyChangesAreWritten)
{
    ScriptedPresenter presenter;
    // The pending 1 selects analog mode. The bits then give way to a single output Z that carries
    // the index as a number.
    presenter.edit = [](TDefault_Dlg& d) { d.PropScrollbox.FindRow(QStringLiteral("Ausgang"))->Pending = 1; };
    EXPECT_EQ(component.EditProperties(), mrOk);
    EXPECT_EQ(Names(component), (QStringList{"$", "Z"}));
    list.SetEntries(Entries(3));
    list.Choose(2);
    // The text is put out by the start, while the number is looked at only after the first step.
    bench.Start();
    EXPECT_EQ(bench.OutputText(0), QStringLiteral("E2")) << "the start puts out the text";
    bench.Step();
    EXPECT_EQ(bench.Output(1), 2.0L);
    component.Output(1).Value = 7;  // another driver on the net
    bench.Step();
    EXPECT_EQ(bench.Output(1), 7.0L) << "unchanged: not written";
    // Three entries end at index 2, so INC leads to no entry: -1 on Z and an empty text. Being a
    // change, it also replaces the 7 written by hand.
    press(listen::Inc);
    bench.Step();
    EXPECT_EQ(bench.Output(1), -1.0L) << "INC past the end";
    EXPECT_EQ(bench.OutputText(0), QString());
    press(listen::Inc);
    bench.Step();
    EXPECT_EQ(bench.Output(1), 0.0L);
    // DEC stops at index 0 and does not go on to no entry as INC does at the other end.
    press(listen::Dec);
    bench.Step();
    EXPECT_EQ(bench.Output(1), 0.0L) << "DEC on the first entry changes nothing";
    EXPECT_EQ(bench.OutputText(0), QStringLiteral("E0"));

    // Back to digital: at least two bits, more for more entries.
    presenter.edit = [](TDefault_Dlg& d) { d.PropScrollbox.FindRow(QStringLiteral("Ausgang"))->Pending = 0; };
    // The bit count comes from the entries again: three entries fit into two bits.
    component.EditProperties();
    EXPECT_EQ(Names(component), (QStringList{"$", "D1", "D0"}));
}

TEST_F(SelectionBench, ANinthEntryInTheElementDialogRaisesTheBits)
{
    // Eight entries, index 0 to 7, just fit into three bits, which with the text makes four
    // outputs. The ninth needs index 8 and a fourth bit.
    list.SetEntries(Entries(8));
    component.FitOutputCount();
    ASSERT_EQ(component.OutputCount(), 4);
    ScriptedPresenter presenter;
    presenter.edit = [](TDefault_Dlg& d) {
        // The entries are in the row after the one captioned "Text". The loop stops one row early
        // so that this next row exists.
        const auto& rows = d.PropScrollbox.Rows();
        for (size_t i = 0; i + 1 < rows.size(); ++i)
            if (rows[i]->Caption == QStringLiteral("Text"))
                rows[i + 1]->Pending = Entries(9);
    };
    ScopedLanguage german(0);
    // This is the element's dialog, not the component's, and FitOutputCount is not called here:
    // the component has to adjust its outputs by itself.
    list.EditProperties();
    EXPECT_EQ(component.OutputCount(), 5);
}

TEST(SelectionList, IdentityAndDamagedPinCounts)
{
    ScopedLanguage german(0);
    TBTAuswahlliste c;
    EXPECT_EQ(c.FPElementClass(), QStringLiteral("TAuswahlliste"));
    EXPECT_EQ(c.TypePrefix(), QStringLiteral("LI"));
    EXPECT_EQ(c.HelpContext, 18125);
    EXPECT_EQ(c.GetTypeName(), QStringLiteral("Auswahlliste\rhexadezimal"));
    // A new list has the outputs its entries (none yet) give.
    EXPECT_EQ(Names(c), (QStringList{"$", "D1", "D0"}));
    // Two outputs (analogue) up to kMaxOutputs (digital); no inputs.
    struct Case {
        int inputs, outputs;
        bool read;
    } cases[] = {{2, 0, false}, {0, 1, false}, {1, 3, false}, {0, 2, true}, {0, 7, true},
                 {0, TBTAuswahlliste::kMaxOutputs, true}, {0, TBTAuswahlliste::kMaxOutputs + 1, false}};
    // Without inputs, any tested count from 2 up to the maximum is read; one output, one too many
    // or any input is refused.
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.inputs << "/" << k.outputs);
        TBTAuswahlliste read;
        const QByteArray data = withPinCounts(read, k.inputs, k.outputs);
        if (!k.read) {
            EXPECT_THROW(ComponentBench::Read(read, data, 41), StreamError);
            continue;
        }
        EXPECT_EQ(ComponentBench::Read(read, data, 41), 0);
        EXPECT_EQ(read.InputCount(), 0);
        EXPECT_EQ(read.OutputCount(), k.outputs);
    }
    TBTAuswahlliste fresh;
    // Two outputs mean analog mode. The fresh list begins with three, so its names after the trip
    // show that the mode came along with the count.
    c.SetOutputCount(2);
    EXPECT_EQ(ComponentBench::RoundTrip(c, fresh, 41), ComponentBench::Write(c));
    EXPECT_EQ(Names(fresh), (QStringList{"$", "Z"}));
}

TEST(SetList, ARunStartListsTheFilesAndTheOutputsFollowTheChoice)
{
    ScopedLanguage english(1);
    QTemporaryDir dir;
    // The folder is a global, so its old value is kept and put back at the end; the tests after
    // this one would otherwise look into a deleted directory.
    const QString saved = ProjectFolder;
    ProjectFolder = dir.path() + QLatin1Char('/');
    TSetliste sets;
    TBTSetliste component;
    component.SetFPElement(&sets);
    EXPECT_EQ(component.GetTypeName(), QStringLiteral("Set list"));
    EXPECT_EQ(component.TypePrefix(), QStringLiteral("SL"));
    EXPECT_EQ(component.HelpContext, 18140);
    EXPECT_EQ(Names(component), (QStringList{"$", "i"}));
    ComponentBench bench(component);
    // The first run finds no files, so there is nothing to choose and the index output gives -1.
    bench.Start();
    bench.Step();
    EXPECT_EQ(bench.Output(1), -1.0L) << "an empty folder";
    EXPECT_EQ(bench.OutputText(0), QString());
    // The endings differ in letter case and both files have to be listed. Each is created empty
    // and closed when f goes out of scope.
    for (const char* name : {"eins.EST", "zwei.est"}) {
        QFile f(dir.filePath(QLatin1String(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The files are listed at a run start, so the new ones appear only after a stop and another
    // start.
    bench.Stop();
    bench.Start();
    // Index 1 is the second file; its text is put out without the ending.
    sets.SetListIndex(1);
    bench.Step();
    EXPECT_EQ(bench.Output(1), 1.0L);
    EXPECT_EQ(bench.OutputText(0), QStringLiteral("zwei"));
    ProjectFolder = saved;
}

} // namespace
