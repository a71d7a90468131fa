// The plug-in component over test plug-ins built beside this test: export
// lookup, pins and names, the arrays in every call, stream, dialog.

#include "components/misc/BT_DLL.h"
#include "components/misc/DLLDlg.h"
#include "core/PropertyDlg.h"
#include "core/Schaltung.h"
#include "core/Stream.h"
#include "tests/components/common/KitTestSupport.h"
#include "tests/core/EngineTestSupport.h"
#include "tests/support/ComponentBench.h"
#include "tests/support/TestSupport.h"
#include "workbench/Project.h"
#include "workbench/RunController.h"
#include "workbench/RunLoop.h"
#include "workbench/Services.h"

#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {

// Loads three test plug-ins into TBTDLL and observes them through the pins and through the user
// values, an array the plug-in calls write to and the component keeps. LoadPluginDll sets the pins
// from the exports; Start, Step and Stop then lead to the plug-in's own calls. The later tests
// send the component through the stream, the dialog and a saved project, where the question is
// which library and which user values survive.
const QString kPlain = QStringLiteral(QX_PLUGIN_PLAIN_FILE);
const QString kC = QStringLiteral(QX_PLUGIN_C_FILE);
const QString kBoth = QStringLiteral(QX_PLUGIN_BOTH_FILE);

// Lists the pin names in index order, so one comparison checks both the names and the number of
// pins.
QStringList names(const TIOBauteil& c, bool inputs)
{
    QStringList l;
    for (int i = 0; i < (inputs ? c.InputCount() : c.OutputCount()); ++i)
        l << (inputs ? c.Input(i) : c.Output(i)).Name();
    return l;
}

TEST(Plugin, PlainExportsFoundWithAnUnderscoreDriveTheOutputsTopDown)
{
    TBTDLL dll;
    // Set before Start, because the plug-in is handed the number when the simulation starts.
    dll.SetNumber(7);
    dll.LoadPluginDll(kPlain);
    ASSERT_TRUE(dll.Library().Loaded());
    // GetInputName wins over InputName; names are cut to 10 characters;
    // channel 0 is the top output (the last index).
    EXPECT_EQ(names(dll, true), (QStringList{QStringLiteral("In0"), QStringLiteral("In1")}));
    EXPECT_EQ(names(dll, false), (QStringList{QStringLiteral("Output_lon"), QStringLiteral("Output_lon"),
                                              QStringLiteral("Output_lon")}));
    ComponentBench bench(dll);
    bench.SetInput(0, 1.25L);
    bench.Start();
    EXPECT_EQ(dll.UserValue(5), 7.0L);  // SimStart saw the number
    bench.Step();
    // Three outputs: channel 0 is output 2 and gives 1, channel 2 is output 0 and gives 3.
    EXPECT_EQ(bench.Output(2), 1.0L);
    EXPECT_EQ(bench.Output(0), 3.0L);
    EXPECT_EQ(dll.UserValue(1), 7.0L);
    // Only input 0 is driven, so the sum of both inputs is 1.25 + 5 = 6.25.
    EXPECT_EQ(dll.UserValue(2), 1.25L + 5.0L);  // an open input gives 5
    EXPECT_EQ(dll.DataFiles(), QStringList{kPlain});
    // The start and stop counters below are complete only after Stop.
    bench.Stop();
    EXPECT_EQ(dll.UserValue(7), 1.0L);  // one start, one stop
    EXPECT_EQ(dll.UserValue(8), 1.0L);
}

TEST(Plugin, CExportsGetDoublesAndCountsAreHeldTo101)
{
    TBTDLL dll;
    dll.SetNumber(3);
    dll.LoadPluginDll(kC);
    // 101 pins are the indices 0 to 100.
    EXPECT_EQ(dll.InputCount(), 101);
    EXPECT_EQ(dll.OutputCount(), 1);
    EXPECT_EQ(dll.Output(0).Name(), QStringLiteral("xxxxxxxxxx"));
    ComponentBench bench(dll);
    bench.SetInput(0, 0.5L);
    bench.Start();
    bench.Step();
    // Equals the input 0.5 plus the number 3; both are exact as doubles, so the trip through the
    // double arrays loses nothing.
    EXPECT_EQ(bench.Output(0), 3.5L);
    EXPECT_EQ(dll.UserValue(3), 3.0L);  // copied back from the double array
}

TEST(Plugin, BothFamiliesRunAndTheCValuesWin)
{
    TBTDLL dll;
    dll.LoadPluginDll(kBoth);
    ComponentBench bench(dll);
    // Channel 7 maps to index 0 only with eight outputs: 7 - 7 = 0.
    bench.SetInput(7, 2);
    bench.Start();
    bench.Step();
    EXPECT_EQ(bench.Output(0), 6.0L);  // channel 7 is the bottom output
}

TEST(Plugin, ALibraryThatCannotBeLoadedLeavesNoPinsAndNoMessage)
{
    RecordingMessages messages;
    TBTDLL dll;
    // A good library first, so there are pins that the failed load has to remove.
    dll.LoadPluginDll(kPlain);
    dll.LoadPluginDll(QStringLiteral("/nonexistent/plug.DLL"));
    EXPECT_EQ(dll.InputCount(), 0);
    EXPECT_EQ(dll.OutputCount(), 0);
    // The name is kept although nothing was loaded.
    EXPECT_EQ(dll.FileName(), QStringLiteral("/nonexistent/plug.DLL"));
    ComponentBench bench(dll);
    bench.Start();
    // Start and Step must also work with no exports to call.
    bench.Step();
    EXPECT_TRUE(messages.entries().empty());
}

TEST(Plugin, AStoredDllNameFindsTheSharedObject)
{
    TempExeFolder exe;
    ASSERT_TRUE(writeTestFile(exe.file(QStringLiteral("Data/plug.so")), {}));
    // QFile::copy refuses to overwrite, so the placeholder has to go; what remains of it is the
    // Data folder.
    QFile::remove(exe.file(QStringLiteral("Data/plug.so")));
    ASSERT_TRUE(QFile::copy(kPlain, exe.file(QStringLiteral("Data/plug.so"))));
    TBTDLL dll;
    dll.LoadPluginDll(exe.file(QStringLiteral("Data/plug.DLL")));
    EXPECT_EQ(dll.InputCount(), 2);
    // The component takes over the name of the file it found, not the one it was asked for.
    EXPECT_EQ(dll.FileName(), exe.file(QStringLiteral("Data/plug.so")));
    // Read from a project that names "C:\X\PLUG.DLL".
    TBTDLL named;
    named.LoadPluginDll(QStringLiteral("C:\\X\\PLUG.DLL"));
    TBTDLL back;
    ComponentBench::Read(back, ComponentBench::Write(named), 41);
    // Three outputs prove that the library was found in Data despite another folder, letter case
    // and extension.
    EXPECT_EQ(back.OutputCount(), 3);
}

TEST(Plugin, StreamKeepsTheUserArrayAndOlderDataHasNone)
{
    TBTDLL dll;
    dll.LoadPluginDll(kPlain);
    dll.SetUserValue(9, 2.5L);
    TBTDLL back;
    ComponentBench::Read(back, ComponentBench::Write(dll), 41);
    EXPECT_EQ(back.UserValue(9), 2.5L);
    // Reading the stream also loads the library again, which brings back the pins.
    EXPECT_EQ(back.InputCount(), 2);

    // Data version 4: the file name and no user block.
    dll.DataVersion = 4;
    ByteStream s;
    StreamWriter w(s);
    // The qualified call writes only the base part, so the file name can follow by hand and the
    // user block is left out.
    dll.MiscComponent::WriteToStream(w);
    w.writeString(kPlain);
    TBTDLL v4;
    EXPECT_EQ(ComponentBench::Read(v4, s.data(), 41), 0);
    EXPECT_EQ(v4.UserValue(9), 0.0L);
    EXPECT_EQ(v4.OutputCount(), 3);
    // Reading raises the version from 4 to 5, and the user values start at zero.
    EXPECT_EQ(v4.DataVersion, 5);
}

TEST(Plugin, DialogListsExportsAndCancelKeepsLibraryButNotConfigure)
{
    // The dialog texts compared below are the English ones.
    ScopedLanguage english{1};
    TBTDLL dll;
    dll.SetNumber(7);
    dll.LoadPluginDll(kPlain);
    // Must be set up before EditProperties, which does not return until the dialog closes.
    whenModalShows<TDLLDlg>([&](TDLLDlg& d) {
        EXPECT_EQ(d.FileLabel->text(), kPlain);
        EXPECT_EQ(d.Functions->toPlainText(),
                  QStringLiteral("NumInputs = 2\nNumOutputs = 3\nInputName\nGetInputName\nOutputName\n"
                                 "SimStart\nSimStop\nCalculate\nConfigure"));
        ASSERT_TRUE(d.ConfigureButton->isEnabled());
        d.ConfigureButton->click();
        d.SetFileName(kC);
        d.ConfigureButton->click();  // CConfigure: taken only on OK
        d.CancelButton->click();
    });
    EXPECT_EQ(dll.EditProperties(), mrCancel);
    EXPECT_EQ(dll.FileName(), kPlain);
    EXPECT_EQ(dll.InputCount(), 2);
    // The plain Configure leaves its mark in the user values even on Cancel, while the value from
    // CConfigure is dropped, so entry 4 is still 0.
    EXPECT_EQ(dll.UserValue(0), 1.0L);
    EXPECT_EQ(dll.UserValue(6), 7.0L);  // entry 100 held the number
    EXPECT_EQ(dll.UserValue(4), 0.0L);

    whenModalShows<TDLLDlg>([&](TDLLDlg& d) {
        d.SetFileName(kC);
        d.ConfigureButton->click();
        d.OkButton->click();
    });
    EXPECT_EQ(dll.EditProperties(), mrOk);
    EXPECT_EQ(dll.InputCount(), 101);
    // The same click as before, but closed with OK, so the value now reaches the component.
    EXPECT_EQ(dll.UserValue(4), 42.0L);

    whenModalShows<TDLLDlg>([&](TDLLDlg& d) {
        // An empty name unloads the library within the dialog: the list is empty and there is
        // nothing to configure.
        d.SetFileName({});
        EXPECT_EQ(d.FileLabel->text(), QStringLiteral("No DLL file loaded."));
        EXPECT_EQ(d.Functions->toPlainText(), QStringLiteral("No functions imported."));
        EXPECT_FALSE(d.ConfigureButton->isEnabled());
        d.CancelButton->click();
    });
    dll.EditProperties();
}

// The same project opened again without "Neu": the new circuit is read
// before the old one goes, and the plug-in both use stays loaded; so it does
// when the dialog, which loads the file for its list, closes.
TEST(Plugin, TheLibraryStaysLoadedWhileAComponentUsesIt)
{
    TempExeFolder exe;
    RecordingMessages messages;
    registerEngineClasses();
    const QString file = exe.file(QStringLiteral("Plug.prj"));
    {
        // Lives in its own block, so that this component's use of the library ends before the
        // loads below and cannot hide an early unload.
        TProject saved;
        saved.RootBoard()->Insert(std::make_unique<TBTDLL>()).LoadPluginDll(kPlain);
        ASSERT_TRUE(saved.Save(file));
    }
    TProject project;
    ASSERT_TRUE(project.Load(file));
    ASSERT_TRUE(project.Load(file));
    TBTDLL* dll = nullptr;
    // Searched only after the second Load, since that replaces the circuit and its objects.
    for (const auto& o : project.RootBoard()->Objects())
        if (auto* found = dynamic_cast<TBTDLL*>(o.get()))
            dll = found;
    ASSERT_NE(dll, nullptr);
    whenModalShows<TDLLDlg>([](TDLLDlg& d) { d.CancelButton->click(); });
    dll->EditProperties();

    // Still mapped: a call would not crash.
    Dl_info mapped{};
    // dladdr gives 0 for an address outside every loaded object, so an unloaded library fails here
    // before the run calls into it.
    ASSERT_NE(dladdr(reinterpret_cast<void*>(dll->Library().Exports().Calculate), &mapped), 0);
    TServiceList services;
    TRunController run([&] { return project.RootBoard(); }, services);
    ASSERT_TRUE(run.Start(true));
    run.Loop().FastBatch();
    // Output 0 is channel 2, which gives 3 as in the first test.
    EXPECT_EQ(dll->Output(0).Value, 3.0L);
    run.Stop();
}

} // namespace
