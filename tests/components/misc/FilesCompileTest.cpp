// Compiling a project copies the plug-in library and the byte reader's file
// beside the compiled program, but not the byte writer's file.

#include "components/misc/BT_DLL.h"
#include "components/misc/BT_FileBytes.h"
#include "core/Globals.h"
#include "core/Schaltung.h"
#include "tests/support/TestSupport.h"
#include "workbench/Project.h"
#include "workbench/ProjectCompiler.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Compiles a project holding a reader, a plug-in and a writer, then looks in the target folder.
// The files a component needs as input must arrive there with unchanged content, while a file it
// only produces must stay behind.
TEST(FilesCompile, CopiesThePluginAndTheReadersFile)
{
    TempExeFolder exe;
    RecordingMessages messages;
    const QString program = exe.writeProgram();
    ASSERT_FALSE(program.isEmpty());
    ASSERT_TRUE(writeTestFile(exe.file(QStringLiteral("Data/Bytes.txt")), "AB"));
    // The writer's file really exists, so its absence from the target is a choice and not a failed
    // copy.
    ASSERT_TRUE(writeTestFile(exe.file(QStringLiteral("Data/out.bin")), "written"));
    const QString plugin = QStringLiteral(QX_PLUGIN_PLAIN_FILE);

    TProject project;
    project.RootBoard()->Insert(std::make_unique<TBTFileRead>());  // Data/Bytes.txt beside the program
    // Insert hands back the component now owned by the board, so it can be set up in the same
    // statement.
    project.RootBoard()->Insert(std::make_unique<TBTDLL>()).LoadPluginDll(plugin);
    project.RootBoard()->Insert(std::make_unique<TBTFileWrite>()).FileName = exe.file(QStringLiteral("Data/out.bin"));

    const QString target = exe.file(QStringLiteral("out/"));
    TProjectCompiler compiler(project, program);
    ASSERT_TRUE(compiler.Compile(target, QStringLiteral("probe")));
    EXPECT_EQ(readTestFile(target + QStringLiteral("Bytes.txt")), QByteArray("AB"));
    EXPECT_EQ(readTestFile(target + QStringLiteral("qx_plugin_plain.so")), readTestFile(plugin));
    EXPECT_FALSE(QFile::exists(target + QStringLiteral("out.bin")));
}

} // namespace
