// Project files: the header, whole projects read into fresh objects (the
// board, its elements in the new root design, the decorations and the
// window part), library mode, macro files, streams that stop inside each
// part, the fuzz corpus, the broken files, and stored projects that save
// to their own bytes.

#include "components/digital/Bt_And.h"
#include "core/FrontPanelSeam.h"
#include "core/Makro.h"
#include "core/ProjectFile.h"
#include "core/Stream.h"
#include "tests/core/EngineTestSupport.h"
#include "tests/support/TestComponents.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>

namespace {

// The stream of a project without its filler integers.
QByteArray withoutFillers(const QByteArray& bytes)
{
    ByteStream stream(bytes, true);
    StreamReader reader(stream);
    for (int i = 0; i < kCompiledFillerCount; ++i)
        reader.readInteger();
    return bytes.mid(stream.position());
}

// What was read, written again.
QByteArray written(const TProjectContents& read, TProjectFormat format = {})
{
    return WriteProjectStream({*read.Board, *read.Design, read.Window}, format);
}

// Where the header, the board part, the decorations and the window part of
// a project stream end, from what was read of it.
std::array<qint64, 4> partEnds(const TProjectContents& read)
{
    ByteStream parts(true);
    StreamWriter w(parts);
    read.Board->WriteObjects(parts, w, false);
    const qint64 board = kProjectHeaderSize + parts.size();
    read.Design->SaveDecorations(w);
    const qint64 decorations = kProjectHeaderSize + parts.size();
    read.Window.Write(w);
    return {kProjectHeaderSize, board, decorations, kProjectHeaderSize + parts.size()};
}

// A project with a bit of everything: a panel-bound component and a gate,
// a macro whose inner board holds a panel-bound component, the elements in
// the root design and the macro's design, a frame around the panel, print
// settings and a window record of two pages.
class ProjectFile : public testing::Test {
protected:
    ProjectFile()
    {
        registerEngineClasses();
        registerTestPanelClasses();
        board.SetPanelDesign(&design);
        auto& k = place<TPanelConst>(board, 100, 100);
        bindTestElement(k, design, QStringLiteral("Regler"));
        auto& gate = place<TBTAnd>(board, 600, 100);
        gate.SetName(QStringLiteral("Tor"));
        connect(board, k.Output(0), gate.Input(0));
        TMakro& macro = AddMacro(board, 1000, 100, [](TPlatine& inner) {
            place<TBTPin>(inner, 100, 100).SetLabel(QStringLiteral("IN"));
            place<TPanelConst>(inner, 400, 100);
        });
        macro.SetMacroName(QStringLiteral("FILTER"));
        bindTestElement(*findComponent<TPanelConst>(*macro.InnerBoard()), *macro.PanelDesign, QStringLiteral("innen"));
        design.BorderWidth = 3;
        board.PrintSettings.Headline = QStringLiteral("Plan");
        record.Titel = QStringLiteral("Anlage");
        record.Pages << PanelPageName(2);
    }

    QByteArray bytes(TProjectFormat format = {}) { return WriteProjectStream({board, design, record}, format); }

    TDesignStandIn design;
    TPlatine board;
    TPanelWindowRecord record = TPanelWindowRecord::ForNewProject();
};

TEST_F(ProjectFile, TheHeaderIsQxpTheVersionAndAZero)
{
    EXPECT_EQ(ProjectHeaderBytes(), QByteArray("QXP\x29\x00", 5));
    EXPECT_EQ(bytes().left(kProjectHeaderSize), ProjectHeaderBytes());
    // comp.mod: the project behind the fillers.
    const QByteArray compiled = bytes({.Compiled = true});
    EXPECT_EQ(withoutFillers(compiled), bytes());
    TProjectReader reader;
    reader.Format.Compiled = true;
    EXPECT_EQ(withoutFillers(written(reader.Read(compiled), {.Compiled = true})), bytes());
    // The version is byte 3, whatever the other bytes hold.
    QByteArray other = bytes();
    other.replace(0, 3, "abc");
    EXPECT_EQ(TProjectReader().Read(other).Version, kCurrentFileVersion);
}

TEST_F(ProjectFile, AProjectIsReadIntoFreshObjectsAndWritesItsOwnBytes)
{
    const QByteArray stored = bytes();
    QStringList announced;
    TProjectReader reader;
    reader.NewBoard = [&announced] {
        auto b = std::make_unique<TPlatine>();
        b->OnNeuesBauteil = [&announced](TPlatine&, TIOBauteil& c) { announced << c.ClassName(); };
        return b;
    };
    const TProjectContents read = reader.Read(stored);
    EXPECT_EQ(read.Version, kCurrentFileVersion);
    EXPECT_EQ(read.Board->RootBoard, read.Board.get());
    EXPECT_EQ(read.Board->PanelDesign(), read.Design.get());
    EXPECT_EQ(read.Window, record);
    // The inner board's components are announced before their macro.
    EXPECT_EQ(announced, QStringList({QStringLiteral("TPanelConst"), QStringLiteral("TBTAnd"), QStringLiteral("TBTPin"),
                                      QStringLiteral("TPanelConst"), QStringLiteral("TMakro")}));

    auto& root = dynamic_cast<TDesignStandIn&>(*read.Design);
    EXPECT_EQ(root.BorderWidth, 3);
    // The bound element and the macro's design nested in the root design.
    ASSERT_EQ(root.ElementCount(), 2);
    EXPECT_EQ(static_cast<const TTestElement&>(root.Element(0)).Hint, QStringLiteral("Regler"));
    auto* macro = findComponent<TMakro>(*read.Board);
    ASSERT_NE(macro, nullptr);
    EXPECT_EQ(macro->ParentDesign, read.Design.get());
    EXPECT_EQ(root.IndexOfElement(macro->PanelDesign), 1);
    EXPECT_EQ(macro->InnerBoard()->RootBoard, read.Board.get());
    ASSERT_EQ(macro->PanelDesign->ElementCount(), 1);
    EXPECT_EQ(findComponent<TPanelConst>(*macro->InnerBoard())->FPElement()->OwnerDesign(), macro->PanelDesign);
    EXPECT_EQ(findComponent<TBTAnd>(*read.Board)->GetName(), QStringLiteral("Tor"));

    EXPECT_EQ(written(read), stored);
    // The project it came from has not been touched.
    EXPECT_EQ(design.ElementCount(), 2);
    EXPECT_EQ(bytes(), stored);
}

TEST_F(ProjectFile, LibraryModeReadsAndWritesTheObjectsOnly)
{
    // Written in library mode: no element flags, the rest as ever.
    TProjectReader library;
    library.Format.LibraryMode = true;
    const TProjectContents read = library.Read(bytes({.LibraryMode = true}));
    // Only the macro's design, empty.
    ASSERT_EQ(read.Design->ElementCount(), 1);
    EXPECT_EQ(findComponent<TMakro>(*read.Board)->PanelDesign->ElementCount(), 0);
    EXPECT_EQ(dynamic_cast<TDesignStandIn&>(*read.Design).BorderWidth, 0);
    EXPECT_EQ(read.Window, TPanelWindowRecord());
    EXPECT_EQ(findComponent<TPanelConst>(*read.Board)->FPElement(), nullptr);
    // Samples keep their type names.
    EXPECT_EQ(findComponent<TBTAnd>(*read.Board)->GetName(), TBTAnd().GetName());

    // A library file of these samples holds the header and the list; it
    // reads the same way and writes to the same bytes again.
    TempExeFolder folder;
    const QString file = folder.file(QStringLiteral("samples.bib"));
    ASSERT_TRUE(WriteLibraryFile(file, *read.Board));
    const QByteArray stored = readTestFile(file);
    TProjectContents samples;
    QString error;
    ASSERT_TRUE(library.ReadFile(file, samples, &error)) << error.toStdString();
    EXPECT_EQ(samples.Board->ObjectCount(), board.ObjectCount());
    ASSERT_TRUE(WriteLibraryFile(file, *samples.Board));
    EXPECT_EQ(readTestFile(file), stored);
}

TEST_F(ProjectFile, AMacroFileBecomesANewMacroOnTheBoard)
{
    // The macro's inner board and design, saved as a macro file.
    TMakro& source = *findComponent<TMakro>(board);
    const QByteArray file = WriteProjectStream({*source.InnerBoard(), *source.PanelDesign, record});
    TDesignStandIn into;
    TPlatine target;
    target.SetPanelDesign(&into);
    int announced = 0;
    target.OnNeuesBauteil = [&announced](TPlatine&, TIOBauteil& c) { announced += c.IsMacro() ? 1 : 0; };
    TMakro& macro = TProjectReader::ReadMacro(file, QStringLiteral("/somewhere/Tiefpassfilter.mak"), target);
    ASSERT_GT(target.ObjectCount(), 0);
    EXPECT_EQ(target.Object(0), &macro);
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(macro.MacroName(), QStringLiteral("Tiefpassfi"));
    EXPECT_EQ(macro.PinCount(), 2);
    EXPECT_EQ(macro.Input(0).Name(), QStringLiteral("IN"));
    // Its design holds the element and is as large as it, with a margin.
    ASSERT_EQ(macro.PanelDesign->ElementCount(), 1);
    EXPECT_EQ(macro.PanelDesign->ElementBounds().size(), QSize(50 + 12, 60 + 12));
    // It is nested in the board's design.
    EXPECT_EQ(into.ElementCount(), 1);
    EXPECT_EQ(into.IndexOfElement(macro.PanelDesign), 0);

    // A damaged file leaves the board and its design as they were.
    const int objects = target.ObjectCount();
    EXPECT_THROW(TProjectReader::ReadMacro(file.left(file.size() / 2), QStringLiteral("x.mak"), target), StreamError);
    EXPECT_EQ(target.ObjectCount(), objects);
    EXPECT_EQ(into.ElementCount(), 1);
}

TEST_F(ProjectFile, AStreamThatStopsInsideAnyPartRaisesAStreamErrorInThatPart)
{
    const QByteArray whole = bytes();
    const std::array<qint64, 4> ends = partEnds(TProjectReader().Read(whole));
    ASSERT_EQ(ends.back(), whole.size());
    for (qsizetype cut = 0; cut < whole.size(); ++cut) {
        size_t part = 0;
        while (ends[part] <= cut)
            ++part;
        const qint64 start = part == 0 ? 0 : ends[part - 1];
        try {
            TProjectReader().Read(whole.left(cut));
            ADD_FAILURE() << "read a project cut at " << cut;
        } catch (const StreamError& e) {
            ASSERT_GE(e.offset(), start) << "cut at " << cut;
            ASSERT_LE(e.offset(), cut) << "cut at " << cut;
        }
    }
}

TEST(ProjectFiles, TheFuzzCorpusStopsInsideEachPart)
{
    registerEngineClasses();
    const QDir corpus(QStringLiteral(QX_FUZZ_CORPUS_DIR));
    const QByteArray whole = readTestFile(corpus.filePath(QStringLiteral("project.prj")));
    const TProjectContents read = TProjectReader().Read(whole);
    const std::array<qint64, 4> ends = partEnds(read);
    ASSERT_EQ(ends.back(), whole.size());
    const char* parts[] = {"header", "board", "decorations", "window"};
    for (size_t part = 0; part < ends.size(); ++part) {
        SCOPED_TRACE(parts[part]);
        const QByteArray cut =
            readTestFile(corpus.filePath(QStringLiteral("project-stops-in-%1.prj").arg(QLatin1String(parts[part]))));
        EXPECT_TRUE(whole.startsWith(cut));
        EXPECT_GT(cut.size(), part == 0 ? 0 : ends[part - 1]);
        EXPECT_LT(cut.size(), ends[part]);
        EXPECT_THROW(TProjectReader().Read(cut), StreamError);
    }
}

// Every file in tests/data/broken read as a board without the front panel.
// The panel-*.prj files hold panel elements and fail here at their first
// element; tests/frontpanel/BrokenProjectsTest.cpp makes them and reads
// every file whole, with the front panel.
TEST(ProjectFiles, EveryBrokenFileRaisesAStreamError)
{
    registerEngineClasses();
    const QDir dir(testDataFile(QStringLiteral("broken")));
    const QStringList files = dir.entryList(QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    for (const QString& name : files)
        EXPECT_THROW(TProjectReader().Read(readTestFile(dir.filePath(name))), StreamError) << name.toStdString();
}

// Every stored project saves to its own bytes: those in tests/data/projects
// (written before the reader moved into core) and, with QX_ROUND_TRIP_FOLDER
// set, every project file below that folder (for instance those the tests
// kept, see TempExeFolder and tools/project-roundtrip). Files there that do
// not read (damaged on purpose by a test, or naming a class only one test
// registers) are listed, not failed.
TEST(ProjectFiles, StoredProjectsSaveToTheirOwnBytes)
{
    registerEngineClasses();
    registerTestPanelClasses();
    const QString stored = testDataFile(QStringLiteral("projects"));
    QStringList folders{stored};
    if (const QString more = qEnvironmentVariable("QX_ROUND_TRIP_FOLDER"); !more.isEmpty())
        folders << more;
    int checked = 0;
    for (const QString& folder : folders) {
        QDirIterator it(folder, {QStringLiteral("*.prj"), QStringLiteral("*.mak"), QStringLiteral("*.mod"),
                                 QStringLiteral("*.bib")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            SCOPED_TRACE(file.toStdString());
            const QString suffix = QFileInfo(file).suffix().toLower();
            const QByteArray bytes = readTestFile(file);
            TProjectReader reader;
            reader.Format = {.Compiled = suffix == QLatin1String("mod"), .LibraryMode = suffix == QLatin1String("bib")};
            // The strip takes a library file of one byte or less as empty.
            if (reader.Format.LibraryMode && bytes.size() <= 1)
                continue;
            TProjectContents read;
            try {
                read = reader.Read(bytes);
            } catch (const StreamError& e) {
                if (folder == stored)
                    ADD_FAILURE() << e.message().toStdString();
                else
                    std::printf("not read: %s: %s\n", qPrintable(file), qPrintable(e.message()));
                continue;
            }
            if (reader.Format.Compiled) {
                EXPECT_EQ(withoutFillers(written(read, reader.Format)), withoutFillers(bytes));
            } else if (reader.Format.LibraryMode) {
                // Whatever follows the list is not read.
                ByteStream again(true);
                StreamWriter w(again);
                WriteProjectHeader(w);
                read.Board->WriteObjects(again, w, false, true);
                EXPECT_EQ(bytes.left(again.size()), again.data());
            } else {
                EXPECT_EQ(written(read), bytes);
            }
            ++checked;
        }
    }
    EXPECT_GT(checked, 0);
}

} // namespace
