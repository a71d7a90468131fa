// Compiling a project copies the .smp file of a sampler that records to
// file, beside the compiled program.

#include "components/analog/BT_Sampler.h"
#include "core/Globals.h"
#include "core/Schaltung.h"
#include "tests/support/TestSupport.h"
#include "workbench/Project.h"
#include "workbench/ProjectCompiler.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Compiles a project with two samplers and checks which recording ends up beside the program. Both
// .smp files exist beforehand, so a missing copy can only come from the compiler's choice. The
// copy is compared by content, and the status lines must report it.
TEST(SamplerCompile, CopiesTheSmpFileWhenRecordingToFile)
{
    TempExeFolder exe;
    RecordingMessages messages;
    const QString program = exe.writeProgram();
    ASSERT_FALSE(program.isEmpty());
    ASSERT_TRUE(writeTestFile(exe.file(QStringLiteral("Data/SAMPLE.SMP")), "twelve bytes"));
    ASSERT_TRUE(writeTestFile(exe.file(QStringLiteral("Data/OTHER.SMP")), "not copied"));

    TProject project;
    auto& recording = project.RootBoard()->Insert(std::make_unique<TBTSampler>());
    recording.SetRecordToFile(true);  // the default name: DATA\SAMPLE.SMP beside the program
    auto& playing = project.RootBoard()->Insert(std::make_unique<TBTSampler>());
    // Recording to file is not switched on here, so naming an existing file is not enough to have
    // it copied.
    playing.SetFileName(exe.file(QStringLiteral("Data/OTHER.SMP")));

    // The closing slash is needed because file names are appended directly below.
    const QString target = exe.file(QStringLiteral("out/"));
    TProjectCompiler compiler(project, program);
    ASSERT_TRUE(compiler.Compile(target, QStringLiteral("probe")));
    EXPECT_EQ(readTestFile(target + QStringLiteral("SAMPLE.SMP")), QByteArray("twelve bytes"));
    EXPECT_FALSE(QFile::exists(target + QStringLiteral("OTHER.SMP")));
    EXPECT_TRUE(compiler.StatusLines().contains(QStringLiteral("sample.smp ... OK")));
}

} // namespace
