// The recorders on a German desktop: the Y(t) and X/Y ranges and the
// scope's trigger threshold go into the state file at a stop and come back
// into fresh elements at the next start, and a recording the Y(t)
// recorder saved loads again - as on any other desktop.

#include "core/IniFile.h"
#include "recorders/FP_Graf.h"
#include "recorders/FP_Scope.h"
#include "recorders/FP_XY.h"
#include "recorders/Oscillograph.h"
#include "tests/support/DesktopScope.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Saving and loading must use the same section, or the fresh elements would not find their values.
const QString kSection = QStringLiteral("MainModul.Frontplatte");

TEST(RecordersOnACommaDesktop, KeepRangesTriggerAndRecordings)
{
    // Both locales write a decimal comma, so a number formatted by the desktop's rules would show
    // up in the file.
    for (const char* desktop : {"de_DE.UTF-8", "fr_FR.UTF-8"}) {
        SCOPED_TRACE(desktop);
        // The locale object is declared first in the loop body, so it outlives the elements and
        // covers both saving and loading.
        const DesktopScope locale(desktop);
        ASSERT_TRUE(locale.ok()) << locale.why();
        TempExeFolder folder;
        const QString stateFile = folder.file(QStringLiteral("Projekt_Default.set"));
        const QString recording = folder.file(QStringLiteral("YT1.GRF"));
        {
            // The saving elements live in a block of their own and are gone before loading starts,
            // so the values checked later can come only from the files.
            TFPGraf yt;
            yt.SetElementName(QStringLiteral("YT1"));
            yt.Model().yRangeLow = -2.5;
            yt.Model().yRangeHigh = 7.25;
            for (int i = 0; i < 10; ++i)
                yt.AddSample(0, i * 0.1, -5.59 * i);
            TFPXY xy;
            xy.SetElementName(QStringLiteral("XY1"));
            xy.xRangeLow = -0.125;
            xy.xRangeHigh = 1.5;
            // Unlike -2.5 or 1.25, the value 0.001 has no exact binary form. The exact comparison
            // after loading therefore also shows that enough digits were written.
            xy.yRangeLow = 0.001;
            xy.yRangeHigh = 2.75;
            TFP_Scope scope;
            scope.SetElementName(QStringLiteral("SCP1"));
            scope.Window()->SetTriggervoltage(1.25);

            IniFile ini(stateFile);
            yt.SaveState(ini, kSection);
            xy.SaveState(ini, kSection);
            scope.SaveState(ini, kSection);
            ASSERT_TRUE(ini.save());
            QString error;
            ASSERT_TRUE(yt.SaveGraph(recording, &error)) << error.toStdString();
        }
        const QByteArray written = readTestFile(stateFile);
        EXPECT_TRUE(written.contains("yRangeHigh=7.25")) << written.constData();
        EXPECT_TRUE(written.contains("Triggervoltage=1.25")) << written.constData();
        // The whole file is searched, so a comma in an entry not named above fails the test too.
        EXPECT_FALSE(written.contains(','));

        // The new elements share only their names, the section and the two files with those that
        // saved.
        TFPGraf yt;
        yt.SetElementName(QStringLiteral("YT1"));
        TFPXY xy;
        xy.SetElementName(QStringLiteral("XY1"));
        TFP_Scope scope;
        scope.SetElementName(QStringLiteral("SCP1"));
        IniFile ini(stateFile);
        EXPECT_TRUE(yt.LoadState(ini, kSection, false));
        EXPECT_TRUE(xy.LoadState(ini, kSection, false));
        EXPECT_TRUE(scope.LoadState(ini, kSection, false));
        EXPECT_EQ(yt.Model().yRangeLow, -2.5);
        EXPECT_EQ(yt.Model().yRangeHigh, 7.25);
        // Loading must also bring the visible view to the stored range, not just the range fields.
        EXPECT_EQ(yt.Model().View.YHigh, 7.25);
        EXPECT_EQ(xy.xRangeLow, -0.125);
        EXPECT_EQ(xy.xRangeHigh, 1.5);
        EXPECT_EQ(xy.yRangeLow, 0.001);
        EXPECT_EQ(xy.yRangeHigh, 2.75);
        EXPECT_EQ(scope.Window()->Triggervoltage(), 1.25);

        QString error;
        ASSERT_TRUE(yt.LoadGraph(recording, &error)) << error.toStdString();
        ASSERT_EQ(yt.SampleCount(0), 10u);
        // The last of the ten samples is compared with the same product that created it, -5.59 *
        // 9, so not even the last bit may differ.
        EXPECT_EQ(yt.SampleValue(0, 9), -5.59 * 9);
    }
}

} // namespace
