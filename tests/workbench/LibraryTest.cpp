// The component library: the generated library files, the strip's layout,
// hit tests and hand-over, category stepping, damaged library files, the
// macro library and quick find.

#include "tests/workbench/LibraryFixture.h"

#include <QApplication>

#include "core/ClassRegistry.h"
#include "core/FrontPanelSeam.h"
#include "core/Globals.h"
#include "core/HardwareSeam.h"
#include "core/Helpers.h"
#include "core/Iobt.h"
#include "core/Makro.h"
#include "core/Schaltung.h"
#include "core/SystemErrors.h"
#include "core/ui/PlatineView.h"
#include "tests/components/common/KitTestSupport.h"
#include "tests/support/TestComponents.h"
#include "tests/support/hardware/TestInterface.h"
#include "tests/workbench/WindowControl.h"
#include "tools/make_library/LibraryContent.h"
#include "workbench/Bibo.h"
#include "core/ProjectFile.h"
#include "core/ProjectHeader.h"
#include "core/Stream.h"
#include "workbench/LibraryCategories.h"
#include "workbench/PartsList.h"
#include "workbench/QuickFind.h"
#include "workbench/LibraryPanel.h"
#include "workbench/MacroPages.h"
#include "workbench/MacroLibrary.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QSet>
#include <QListWidget>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <QToolButton>

#include <map>

namespace {

// The object's data as the stream holds it, written at position 0, 0.
QByteArray dataOf(TIOBauteil& c)
{
    // The strip's layout moves its samples, so a sample from a loaded file stands elsewhere than a
    // freshly made one. Writing both at 0, 0 leaves only the settings to compare. The old place is
    // put back afterwards, because the caller's object still belongs to a strip that has laid it
    // out.
    const int x = c.X, y = c.Y;
    c.X = c.Y = 0;
    ByteStream s;
    StreamWriter w(s);
    c.WriteToStream(w);
    c.X = x;
    c.Y = y;
    return s.data();
}

// A library file of the given samples.
bool writeLibrary(const QString& path, const QStringList& classes)
{
    // The board serves only as a container. Objects go in by the order of the list, and the tests
    // rely on finding sample i of the file at position i of the list.
    TPlatine board;
    for (const QString& c : classes)
        board.InsertObject(BoardObjectClasses().Create(c));
    return WriteLibraryFile(path, board);
}

// ---------------------------------------------------------------- generated library

TEST(LibraryContentTest, EveryClassOfTheTableCanBeCreated)
{
    // Samples are created by class name through the registry, so the program's classes have to be
    // registered before the first one is made.
    RegisterProgramClasses();
    for (const TLibrarySample& e : LibraryContent()) {
        SCOPED_TRACE((e.ClassName + QLatin1Char(' ') + e.InterfaceClass).toStdString());
        const std::unique_ptr<TIOBauteil> sample = CreateLibrarySample(e);
        // Fatal, because the next line dereferences the sample. The checks after it are not, so
        // one bad table entry doesn't hide others.
        ASSERT_NE(sample, nullptr);
        EXPECT_EQ(sample->ClassName(), e.ClassName);
        // The category is later turned into a file name by its number, so it has to lie in 0 to
        // kCategoryCount - 1.
        EXPECT_GE(int(e.Category), 0);
        EXPECT_LT(int(e.Category), kCategoryCount);
    }
}

// The reverse of the test above: it starts from the registered classes and looks for each in the
// table, so a newly registered component without a sample is noticed here.
TEST(LibraryContentTest, EveryComponentClassHasASample)
{
    RegisterProgramClasses();
    QSet<QString> inTable;
    for (const TLibrarySample& e : LibraryContent())
        inTable.insert(e.ClassName);
    // Bases, macros, which come from the macro library, and the hardware
    // component, which comes with the samples of its interfaces.
    const QSet<QString> notInLibrary = {QStringLiteral("TIOBauteil"), QStringLiteral("TGrundBT"),
                                        QStringLiteral("TMakro"), QStringLiteral("TBTHardware")};
    for (const QString& name : BoardObjectClasses().AvailableNames()) {
        // The registry also creates board objects that are no components. Only an actual instance
        // tells them apart, hence the object is made and cast rather than judged by its name.
        auto object = BoardObjectClasses().Create(name);
        if (dynamic_cast<TIOBauteil*>(object.get()) && !notInLibrary.contains(name)) {
            EXPECT_TRUE(inTable.contains(name)) << name.toStdString() << " has no sample in the library table";
        }
    }
}

// Writes the whole library to a temporary folder, reads each category's file back through a strip
// and compares it with the table: the classes in order, then the settings byte by byte against a
// fresh sample.
TEST(LibraryContentTest, TheGeneratedFilesLoadBackWithTheTablesSamplesAndSettings)
{
    RegisterProgramClasses();
    QTemporaryDir dir;
    QString error;
    ASSERT_TRUE(MakeLibrary(dir.path(), &error)) << error.toStdString();

    // What each file should hold, in order.
    const std::vector<TLibrarySample> content = LibraryContent();
    // Keyed by file and not by category, since two categories can share a file, as 17 and 27 do.
    // Such a file holds the samples of both, in table order. Lower case makes names that differ
    // only in case fall together.
    std::map<QString, std::vector<const TLibrarySample*>> expected;
    for (const TLibrarySample& e : content)
        expected[CategoryFile(e.Category).toLower()].push_back(&e);

    // One strip reads all the files in turn, so the counts below also show that a load replaces
    // the samples of the file before.
    TBibo bibo;
    bibo.resize(200, 100);
    for (int c = 0; c < kCategoryCount; ++c) {
        SCOPED_TRACE(CategoryFile(c).toStdString());
        const QString file = QDir(dir.path()).filePath(CategoryFile(c));
        ASSERT_TRUE(QFileInfo(file).isFile());
        ASSERT_TRUE(bibo.LoadBiboFile(file, &error)) << error.toStdString();
        EXPECT_EQ(bibo.LibraryVersion, kCurrentFileVersion);
        // For a file without table entries the lookup adds an empty list, so the expected count
        // becomes 0 and the inner loop does not run.
        const auto& want = expected[CategoryFile(c).toLower()];
        ASSERT_EQ(bibo.SampleCount(), int(want.size()));
        for (int i = 0; i < bibo.SampleCount(); ++i) {
            EXPECT_EQ(bibo.Sample(i).ClassName(), want[size_t(i)]->ClassName);
            // The comparison needs a sample that never went through a file. If a setting were lost
            // on writing or reading, its bytes would differ from those of the loaded sample.
            const std::unique_ptr<TIOBauteil> fresh = CreateLibrarySample(*want[size_t(i)]);
            ASSERT_NE(fresh, nullptr);
            EXPECT_EQ(dataOf(bibo.Sample(i)), dataOf(*fresh)) << "settings of sample " << i;
        }
    }
    // The categories without classes yet are files without samples.
    int empty = 0;
    // Looks for the first category whose file expects no samples. The range check stands first, so
    // CategoryFile is not asked for a number past the end, and the assertion below stops the test
    // if every file has samples.
    while (empty < kCategoryCount && !expected[CategoryFile(empty).toLower()].empty())
        ++empty;
    ASSERT_LT(empty, kCategoryCount);
    // A file without samples is a valid library: loading reports success and leaves the strip
    // empty.
    ASSERT_TRUE(bibo.LoadBiboFile(QDir(dir.path()).filePath(CategoryFile(empty))));
    EXPECT_EQ(bibo.SampleCount(), 0);
}

// ---------------------------------------------------------------- strip

class StripTest : public ::testing::Test {
protected:
    // Prepares a strip with three samples: 0 the AND, 1 the VCC, 2 the inverter. The width is set
    // before loading because the layout centres the samples in it. The tests below rely on these
    // positions in the list.
    void SetUp() override
    {
        RegisterProgramClasses();
        bibo.resize(250, 100);
        file = dir.filePath(QStringLiteral("test.bib"));
        ASSERT_TRUE(writeLibrary(file, {QStringLiteral("TBTAnd"), QStringLiteral("TBTVcc"), QStringLiteral("TBTInverter")}));
        ASSERT_TRUE(bibo.LoadBiboFile(file));
        ASSERT_EQ(bibo.SampleCount(), 3);
    }
    // A pixel inside the area of sample i, away from the boxes.
    QPoint inside(int i) const
    {
        // Boundaries are the lower ends of the sample areas in logical units, while mouse
        // positions are in pixels, hence ToDevice. Half the strip's width lies right of the boxes,
        // which take up the left 45 units, so the height of 60 units above the boundary does no
        // harm.
        return {TBibo::ToDevice(bibo.StripWidth() / 2), TBibo::ToDevice(bibo.Boundaries()[size_t(i)] - 60)};
    }

    // Declared first and so destroyed last: the folder with the library file is removed after the
    // strip is gone.
    QTemporaryDir dir;
    QString file;
    TBibo bibo;
};

// Works the layout out again with a running y. A sample 100 units high at y 20 has its boundary at
// 20 + 100 + 75 = 195, and the next one starts 45 further down, at 240.
TEST_F(StripTest, SamplesAreLaidOutOneUnderTheOther)
{
    const int w = bibo.StripWidth();
    EXPECT_EQ(w, TBibo::ToLogical(250));
    int y = 20;
    for (int i = 0; i < bibo.SampleCount(); ++i) {
        TIOBauteil& s = bibo.Sample(i);
        const TRect b = s.GetBounds();
        EXPECT_EQ(s.Y, y) << i;
        // A component with pins on both sides is moved another 30 units to the right; one with
        // only inputs or only outputs is not.
        const int shift = s.InputCount() > 0 && s.OutputCount() > 0 ? 30 : 0;
        // With a strip 400 units wide and a component 80 wide, X is 200 - 40 + 20 = 180, or 210
        // with the shift.
        EXPECT_EQ(s.X, w / 2 - b.Width() / 2 + 20 + shift) << i;
        EXPECT_EQ(bibo.Boundaries()[size_t(i)], y + b.Height() + 75) << i;
        for (const TBauteilPin& p : s.Inputs())
            EXPECT_TRUE(p.Connected);
        y = bibo.Boundaries()[size_t(i)] + 45;
    }
    // After the last sample the cursor stands 45 units below its boundary, just as if another one
    // followed. The widget's height is that cursor in pixels, so the strip is as long as its
    // content.
    EXPECT_EQ(bibo.LayoutCursor(), y);
    EXPECT_EQ(bibo.height(), TBibo::ToDevice(y));
    // The AND has inputs and outputs, VCC only an output.
    EXPECT_GT(bibo.Sample(0).InputCount(), 0);
    // The VCC takes the layout's branch without the shift and the AND the one with it. These two
    // checks make sure the loop above has seen both.
    EXPECT_EQ(bibo.Sample(1).InputCount(), 0);
}

// In text mode the component's own height no longer counts: the boundaries are at 99, 198 and 297,
// and the cursor ends on the last boundary without the gap of 45.
TEST_F(StripTest, TextOnlyModeGivesEverySample99UnitsFromTheTop)
{
    bibo.SetTextOnly(true);
    EXPECT_EQ(bibo.Sample(0).Y, 0);
    EXPECT_EQ(bibo.Boundaries(), (std::vector<int>{99, 198, 297}));
    EXPECT_EQ(bibo.LayoutCursor(), 297);
    // Painting places them the same way.
    QImage image(bibo.size(), QImage::Format_RGB32);
    // Painted into an image, so the strip needn't be on the screen. Afterwards the boundaries must
    // still be the ones of the text mode, or hit tests would no longer fit what is drawn.
    QPainter painter(&image);
    bibo.PaintStrip(painter);
    EXPECT_EQ(bibo.Boundaries(), (std::vector<int>{99, 198, 297}));
}

// The areas join without gaps from the top edge to the last boundary. The first pixel row already
// belongs to sample 0, although the component itself starts at 20, and a point below the last
// boundary gives -1.
TEST_F(StripTest, HitTestsFindTheSampleAndItsBoxes)
{
    const auto& b = bibo.Boundaries();
    EXPECT_EQ(bibo.ItemAt(QPoint(10, 0)), 0);
    EXPECT_EQ(bibo.ItemAt(inside(1)), 1);
    EXPECT_EQ(bibo.ItemAt(QPoint(10, TBibo::ToDevice(b[2]) + 5)), -1);
    // The help box: 45 units square at the left, ending at the boundary.
    EXPECT_EQ(bibo.HelpBoxHit(QPoint(TBibo::ToDevice(20), TBibo::ToDevice(b[1] - 20))), 1);
    // Same height as the hit above, but 60 units from the left and so outside the box of 45. The
    // next two lines move up instead: 60 units above the boundary is the info box, no longer the
    // help box.
    EXPECT_EQ(bibo.HelpBoxHit(QPoint(TBibo::ToDevice(60), TBibo::ToDevice(b[1] - 20))), -1);
    EXPECT_EQ(bibo.InfoBoxHit(QPoint(TBibo::ToDevice(20), TBibo::ToDevice(b[1] - 60))), 1);
    EXPECT_EQ(bibo.HelpBoxHit(QPoint(TBibo::ToDevice(20), TBibo::ToDevice(b[1] - 60))), -1);
}

// A press writes the sample to a stream and calls OnComponentChosen, which is how the main window
// gets its component. The test takes the place of that window, keeps the bytes and reads them as
// the receiver would.
TEST_F(StripTest, ALeftPressHandsOverAOneObjectStream)
{
    int chosen = 0;
    QByteArray handed;
    bibo.OnComponentChosen = [&](TBibo& b) {
        ++chosen;
        handed = b.HandOverStream().data();
        // The stream has to be rewound before the callback runs, since the receiver reads from the
        // current position.
        EXPECT_EQ(b.HandOverStream().position(), 0);
    };
    // Noted before the press, because the sample is written at 0, 0 and has to return to its place
    // in the strip afterwards.
    const int x = bibo.Sample(1).X;
    bibo.MouseDown(Qt::LeftButton, inside(1));
    ASSERT_EQ(chosen, 1);
    EXPECT_EQ(bibo.Sample(1).X, x);  // the position is back

    // The hand-over is read in full: a count of 1, the class name, the record, a closing false,
    // and nothing behind it. It has no file header, so the reader has to supply the version, here
    // the current one.
    ByteStream s(handed, false);
    StreamReader r(s);
    EXPECT_EQ(r.readInteger(), 1);
    EXPECT_EQ(r.readString(), QStringLiteral("TBTVcc"));
    auto copy = BoardObjectClasses().Create(QStringLiteral("TBTVcc"));
    copy->ReadFromStream(r, kCurrentFileVersion);
    // The component arrives without the strip's coordinates; where it goes is up to the board.
    EXPECT_EQ(copy->X, 0);
    EXPECT_EQ(copy->Y, 0);
    EXPECT_FALSE(r.readBoolean());
    EXPECT_TRUE(s.atEnd());

    // Other buttons and the help box hand nothing over; an "i" box of a
    // component that is no hardware is an ordinary press.
    bibo.MouseDown(Qt::RightButton, inside(1));
    // 20 units above the boundary is the help box, so the count of calls stays at 1. The press 60
    // units above it meets the info box of a VCC and counts as an ordinary one, which makes it 2.
    bibo.MouseDown(Qt::LeftButton, QPoint(TBibo::ToDevice(20), TBibo::ToDevice(bibo.Boundaries()[1] - 20)));
    EXPECT_EQ(chosen, 1);
    bibo.MouseDown(Qt::LeftButton, QPoint(TBibo::ToDevice(20), TBibo::ToDevice(bibo.Boundaries()[1] - 60)));
    EXPECT_EQ(chosen, 2);
}

TEST_F(StripTest, AnUnknownClassEndsReadingWithAClearErrorAndKeepsWhatWasRead)
{
    // A file whose second object is of a class nobody registered.
    QByteArray bytes = readTestFile(file);
    // A name is stored as its length followed by its letters. The replacement also has six
    // letters, so the length byte stays true and nothing behind it moves; the unknown class is the
    // only damage.
    const QByteArray vcc = QByteArrayLiteral("\x06TBTVcc");
    const qsizetype at = bytes.indexOf(vcc);
    ASSERT_GT(at, 0);
    bytes.replace(at, vcc.size(), QByteArrayLiteral("\x06TBTXyz"));
    const QString broken = dir.filePath(QStringLiteral("broken.bib"));
    ASSERT_TRUE(writeTestFile(broken, bytes));

    QString error;
    EXPECT_FALSE(bibo.LoadBiboFile(broken, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("TBTXyz"))) << error.toStdString();
    // The AND before the damaged entry was read and stays. The inverter behind it is lost, because
    // the size of an unknown record is not known and reading cannot go on past it.
    EXPECT_EQ(bibo.SampleCount(), 1);

    // A file that cannot be opened also fails, but here the strip is left empty: the AND from the
    // broken file must not remain as if it came from the missing one.
    EXPECT_FALSE(bibo.LoadBiboFile(dir.filePath(QStringLiteral("missing.bib")), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("missing.bib")));
    EXPECT_TRUE(error.contains(SystemErrorText(ENOENT))) << error.toStdString();  // and why
    EXPECT_EQ(bibo.SampleCount(), 0);

    // The strip is usable afterwards.
    EXPECT_TRUE(bibo.LoadBiboFile(file));
    EXPECT_EQ(bibo.SampleCount(), 3);
}

// Both lengths, 0 and 1, have to load successfully and give no samples, unlike a longer file with
// damage in it, which is reported as an error.
TEST(StripFileTest, AFileOfOneByteOrLessIsAnEmptyLibrary)
{
    QTemporaryDir dir;
    TBibo bibo;
    for (const QByteArray& bytes : {QByteArray(), QByteArray("Q")}) {
        const QString f = dir.filePath(QStringLiteral("tiny.bib"));
        ASSERT_TRUE(writeTestFile(f, bytes));
        EXPECT_TRUE(bibo.LoadBiboFile(f));
        EXPECT_EQ(bibo.SampleCount(), 0);
    }
}

// ---------------------------------------------------------------- categories

TEST(CategoryTest, SteppingFollowsTheMenuOrderAcrossGroups)
{
    struct Case {
        int from;
        bool forward;
        int to;
    };
    // The order is that of the menu, not of the numbers. 4 is followed by 13 and 45 by 15, both
    // ways; the ends join, so 49 steps on to 16 and 16 back to 49. The macro library is outside
    // this ring and enters it at 16 going forward or 49 going back.
    const Case cases[] = {
        {kMacroLibraryTag, true, 16}, {kMacroLibraryTag, false, 49}, {49, true, 16}, {45, true, 15},
        {4, true, 13},                {16, false, 49},               {15, false, 45}, {13, false, 4},
        {22, true, 14},               {11, true, 12},                {21, true, 28},  {16, true, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StepCategory(c.from, c.forward), c.to) << c.from << (c.forward ? " plus" : " minus");
    // Forward through every menu category comes back to the start.
    int category = kFirstCategory;
    // Counts the steps of one full round. The limit of 100 ends the loop if the order ever ran
    // into a circle that leaves out the first category; the count then fails the check instead of
    // hanging the test.
    int steps = 0;
    do {
        category = StepCategory(category, true);
        ++steps;
    } while (category != kFirstCategory && steps < 100);
    EXPECT_EQ(steps, kCategoryCount - 2);  // 17 and 27 have no menu item
}

// Language is a global that other tests read too, so it is set back to 0 at the end. The checks in
// between do not stop the test, so that line is reached even when a caption is wrong.
TEST(CategoryTest, CaptionsFollowTheLanguage)
{
    EXPECT_EQ(CategoryCaption(4), QStringLiteral("Zähler"));
    Language = 1;
    EXPECT_EQ(CategoryCaption(48), QStringLiteral("Vcc,Ground,Test"));
    EXPECT_EQ(CategoryCaption(39), QStringLiteral("Hotkeys"));
    Language = 2;
    EXPECT_EQ(CategoryCaption(26), QStringLiteral("Port d´accès"));
    Language = 0;
    // Two categories with one file: the reason the generated library is compared by file name
    // further up.
    EXPECT_EQ(CategoryFile(17), CategoryFile(27));
}

// ---------------------------------------------------------------- quick find

TEST(QuickFindTest, EveryWordMustBeFoundInAnyOrderAndCase)
{
    // The captions differ in hyphen, space and word order, so that each search below separates
    // matching by words from matching the text as a whole.
    const QStringList captions = {QStringLiteral("RS-Flipflop"), QStringLiteral("JK-Flip flop"),
                                  QStringLiteral("Flop flip"), QStringLiteral("AND-Gatter"),
                                  QStringLiteral("NAND-Gatter")};
    struct Case {
        const char* text;
        QStringList found;
    };
    // The search text is split at spaces, and each word has to occur somewhere in the caption. "p
    // f" finds the three flip-flops by single letters, while "flipflop" finds only the one written
    // without a gap. A space at the end is ignored, as it is typed before the next word, but one
    // at the start or a doubled one finds nothing.
    const Case cases[] = {
        {"", captions},
        {"flip flop", {QStringLiteral("RS-Flipflop"), QStringLiteral("JK-Flip flop"), QStringLiteral("Flop flip")}},
        {"FLOP JK", {QStringLiteral("JK-Flip flop")}},
        {"p f", {QStringLiteral("RS-Flipflop"), QStringLiteral("JK-Flip flop"), QStringLiteral("Flop flip")}},
        {"flipflop", {QStringLiteral("RS-Flipflop")}},
        {"and", {QStringLiteral("AND-Gatter"), QStringLiteral("NAND-Gatter")}},
        {"and ", {QStringLiteral("AND-Gatter"), QStringLiteral("NAND-Gatter")}},
        {" and", {}},
        {"and  gatter", {}},
        {"xyz", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QuickFindMatches(captions, QString::fromUtf8(c.text)), c.found) << '"' << c.text << '"';
}

// ---------------------------------------------------------------- in the main window

TEST_F(LibraryWindowTest, ACategoryShowsItsFileAndASampleIsPlacedOnTheBoard)
{
    // Follows a component from the strip to the board as the user would: show a category, press a
    // sample, carry it, let go. It then steps through the categories with the buttons.
    auto form = startWithLibrary();
    // Category 16 at start; the gates next.
    EXPECT_EQ(form->Library().CurrentCategory(), kFirstCategory);
    form->Library().ShowCategoryNumber(2);
    EXPECT_EQ(form->Library().CategoryButton()->text(), QStringLiteral("Gatter"));
    ASSERT_GT(form->Library().Strip().SampleCount(), 1);
    EXPECT_EQ(form->Library().Strip().Sample(1).ClassName(), QStringLiteral("TBTAnd"));

    TPlatine& board = *form->CurrentBoard();
    const int before = board.ObjectCount();
    // The middle of the area of sample 1, the AND, worked out as in StripTest::inside.
    const QPoint at(TBibo::ToDevice(form->Library().Strip().StripWidth() / 2), TBibo::ToDevice(form->Library().Strip().Boundaries()[1] - 60));
    form->Library().Strip().MouseDown(Qt::LeftButton, at);
    EXPECT_EQ(board.Mode(), TBoardMode::Placing);
    // The count is not compared with before + 1, because a component brings the stubs of its pins
    // with it as board objects of their own.
    ASSERT_GT(board.ObjectCount(), before);
    auto* placed = dynamic_cast<TIOBauteil*>(board.SelectedObject());
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->ClassName(), QStringLiteral("TBTAnd"));
    EXPECT_EQ(placed->InputCount(), 2);
    // The user carries it to its place and lets go.
    const QPoint target = board.Anchor() + QPoint(200, 150);
    // The component follows the move, and the release ends the placing. Both calls need the same
    // target, or it would be let go somewhere other than where it was carried.
    board.MouseMove({}, target);
    board.MouseUp(Qt::LeftButton, {}, target);
    EXPECT_EQ(board.Mode(), TBoardMode::Select);
    // The pointer was taken while the component was still being placed. It has to be the same
    // object that the board holds afterwards.
    EXPECT_GE(board.IndexOf(placed), 0);
    EXPECT_GT(placed->X, 0);
    EXPECT_GT(placed->Y, 0);

    // Stepping through the buttons.
    form->Library().NextButton()->click();
    // The order around here is 3, 2, 7: one step on from the gates gives 7, and two steps back
    // lead over 2 to 3.
    EXPECT_EQ(form->Library().CurrentCategory(), 7);
    form->Library().PreviousButton()->click();
    form->Library().PreviousButton()->click();
    EXPECT_EQ(form->Library().CurrentCategory(), 3);
    closeWithoutSaving(*form);
}

// A caption as the user reads it on a button: "&&" shows one '&', a single
// '&' marks the next letter and does not show.
QString shownCaption(const QString& text)
{
    // "Ram && Rom" gives "Ram & Rom" and "&Gates" gives "Gates". The index moves on only at an
    // '&', so the character after it is taken as it is, even if it is another '&'. One at the very
    // end has nothing to mark and ends the loop.
    QString shown;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && ++i >= text.size())
            break;
        shown += text[i];
    }
    return shown;
}

// The category picked from its menu shows its name on the button as the
// menu does, its '&' included, and marks no key.
TEST_F(LibraryWindowTest, TheCategoryButtonShowsAnAmpersandAsWritten)
{
    auto form = startWithLibrary();
    const struct {
        int language;
        const char* shown;
    } cases[] = {{0, "Ram & Rom"}, {1, "RAM & ROM"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        ScopedLanguage language(c.language);
        // Captions are made when the categories are built, so this has to come after the language
        // is set. The action is looked up afterwards in each round, so no pointer from before the
        // rebuild is used.
        form->Library().BuildCategories();
        auto* item = form->findChild<QAction*>(QStringLiteral("Category9"));
        ASSERT_NE(item, nullptr);
        item->trigger();
        QToolButton* button = form->Library().CategoryButton();
        EXPECT_EQ(shownCaption(button->text()), QString::fromUtf8(c.shown));
        EXPECT_EQ(shownCaption(item->text()), QString::fromUtf8(c.shown));
        // A single '&' left in the caption would make Qt take the next character as a shortcut
        // key. Doubled, it gives no key at all.
        EXPECT_TRUE(QKeySequence::mnemonic(button->text()).isEmpty());
    }
    closeWithoutSaving(*form);
}

TEST_F(LibraryWindowTest, ADamagedCategoryFileIsReportedAndTheStripStaysUsable)
{
    auto form = startWithLibrary();
    // The length is given because the data holds a zero byte, at which a plain C string would end.
    // The file is replaced while the window is open, which works because it is read only when its
    // category is shown.
    ASSERT_TRUE(writeTestFile(libraryFile(CategoryFile(3)), QByteArray("QXP\x29\x00\x02\x01\x06\x06TBTXyz", 15)));
    // Messages from the start are dropped, so that the one counted below can come only from the
    // damaged file.
    messages.clear();
    form->Library().ShowCategoryNumber(3);
    ASSERT_EQ(messages.entries().size(), 1u);
    EXPECT_TRUE(messages.texts().first().contains(QStringLiteral("TBTXyz")));
    form->Library().ShowCategoryNumber(2);
    EXPECT_GT(form->Library().Strip().SampleCount(), 0);
    closeWithoutSaving(*form);
}

// A library file of one object whose record holds other pin counts, with
// no inverted pin: the good file with the counts changed.
QByteArray libraryWithPinCounts(const QByteArray& file, int inputs, int outputs)
{
    // Reads the record up to its pin counts, writes new counts and flags, and puts them in place
    // of the old ones. It expects a file with exactly one component and steps over the fields in
    // the order the record stores them.
    ByteStream stream(file, true);
    StreamReader r(stream);
    const int version = ReadProjectHeader(r);
    r.readInteger();  // one object
    const std::unique_ptr<TBauteil> probe = BoardObjectClasses().Create(r.readString());
    // The qualified name calls the base class's version and not the virtual one. It reads just the
    // base part, so the stream then stands at X; the component's own version would read the whole
    // record past the counts.
    probe->TBauteil::ReadFromStream(r, version);
    r.readInteger();  // X
    r.readInteger();  // Y
    const qint64 countsAt = stream.position();
    // The two reads may run in either order, since only their sum is needed: the old record has
    // one flag per pin, and they have to be stepped over.
    const int pins = r.readInteger() + r.readInteger();
    const bool mirrored = r.readBoolean();
    for (int i = 0; i < pins; ++i)
        r.readBoolean();
    ByteStream counts(true);
    StreamWriter w(counts);
    w.writeInteger(inputs);
    w.writeInteger(outputs);
    w.writeBoolean(mirrored);
    // The number of flags has to fit the new counts. Going from 2 and 1 to 3 and 1 writes four
    // flags instead of three, so the counts themselves are the only thing wrong with the record.
    for (int i = 0; i < inputs + outputs; ++i)
        w.writeBoolean(false);
    // All before the old counts, the new part, and all after the old flags, where the stream now
    // stands. The rest of the record stays byte for byte the same.
    return file.left(countsAt) + counts.data() + file.mid(stream.position());
}

// Every class reads its own fresh record from a library file, and refuses
// one whose pin counts it cannot have (one input or output more or fewer)
// with the damaged-file error naming the class, before it makes a pin.
TEST(StripFileTest, EveryClassRefusesARecordWithPinCountsItCannotHave)
{
    RegisterProgramClasses();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("one.bib"));
    // Counts the refusals over all classes. Without the check at the end, the test would also pass
    // if every class accepted every count.
    int refused = 0;
    for (const QString& name : BoardObjectClasses().AvailableNames()) {
        SCOPED_TRACE(name.toStdString());
        std::unique_ptr<TBauteil> made = BoardObjectClasses().Create(name);
        const auto* fresh = dynamic_cast<TIOBauteil*>(made.get());
        // A hardware component without its interface has no record to
        // store; its pins are its interface's.
        if (!fresh || name == QLatin1String("TBTHardware"))
            continue;
        const int in = fresh->InputCount();
        const int out = fresh->OutputCount();
        TPlatine board;
        board.InsertObject(BoardObjectClasses().Create(name));
        ASSERT_TRUE(WriteLibraryFile(file, board));
        // The good bytes are kept in memory, because the same file is overwritten with each
        // damaged version and each of those starts from the good one.
        const QByteArray good = readTestFile(file);
        TBibo bibo;
        QString error;
        EXPECT_TRUE(bibo.LoadBiboFile(file, &error)) << error.toStdString();

        struct Counts {
            int inputs, outputs;
        };
        // For a component with 2 inputs and 1 output this tries 3/1, 2/2, 1/1 and 2/0. The lower
        // counts are added only where there is a pin to take away, so no negative count is
        // written.
        std::vector<Counts> damaged{{in + 1, out}, {in, out + 1}};
        if (in > 0)
            damaged.push_back({in - 1, out});
        if (out > 0)
            damaged.push_back({in, out - 1});
        for (const Counts& c : damaged) {
            SCOPED_TRACE(testing::Message() << c.inputs << " inputs, " << c.outputs << " outputs");
            ASSERT_TRUE(writeTestFile(file, libraryWithPinCounts(good, c.inputs, c.outputs)));
            // Loaded even if the counts turn out to be allowed. A gate, for one, can have more
            // inputs, so the class itself is asked and the result counts only where it says no.
            const bool read = bibo.LoadBiboFile(file, &error);
            if (fresh->AllowsPinCounts(c.inputs, c.outputs))
                continue;
            ++refused;
            EXPECT_FALSE(read);
            EXPECT_TRUE(error.contains(name)) << error.toStdString();
            // The strip held the sample of the last good load. It has to be gone, and no half-read
            // component may be left in its place.
            EXPECT_EQ(bibo.SampleCount(), 0);
        }
    }
    EXPECT_GT(refused, 0);
}

// The pointer instrument without its input (one byte changed in a good
// file): opened as a project, and as a record of the first category's
// library file at start, it is reported as damage and the program goes on.
TEST_F(LibraryWindowTest, APointerInstrumentWithoutItsInputIsReportedAsDamage)
{
    QString firstCategory;
    {
        // The window lives in its own block, so it is gone before the library file is damaged and
        // the second window starts.
        auto form = startWithLibrary();
        firstCategory = form->Library().Strip().FileName();
        const int objects = form->RootBoard()->ObjectCount();
        const QString broken = exe.file(QStringLiteral("Temperatur.prj"));
        ASSERT_TRUE(writeTestFile(broken, readTestFile(testDataFile(QStringLiteral("broken/pointer-instrument-with-no-input.prj")))));
        messages.clear();
        // Stands in for the file dialog, so that the Open command gets the broken project without
        // waiting for a user.
        form->SetAskFileName([&broken](TForm1::TFileDialogKind, const QString&) { return broken; });
        windowControl<QAction>(*form, "ToolButton2")->trigger();  // "Öffnen"
        ASSERT_FALSE(messages.entries().empty());
        EXPECT_EQ(messages.entries().back().icon, Msg::Icon::Error);
        EXPECT_TRUE(messages.entries().back().text.contains(QStringLiteral("TBTZeiger"))) << messages.texts().join(QLatin1Char('\n')).toStdString();
        // The failed project must not have touched the board: it holds as many objects as before.
        EXPECT_EQ(form->RootBoard()->ObjectCount(), objects);
        closeWithoutSaving(*form);
    }
    ASSERT_FALSE(firstCategory.isEmpty());
    TPlatine board;
    // First a good file with a single instrument, then the same file with its counts set to 0 and
    // 0. It takes the place of the category shown at the start.
    board.InsertObject(BoardObjectClasses().Create(QStringLiteral("TBTZeiger")));
    ASSERT_TRUE(WriteLibraryFile(firstCategory, board));
    ASSERT_TRUE(writeTestFile(firstCategory, libraryWithPinCounts(readTestFile(firstCategory), 0, 0)));

    // Cleared before the window is made, since the message is expected during its start. The
    // library itself is written in SetUp and not by the start, so the damaged file is still there.
    messages.clear();
    auto form = startWithLibrary();
    ASSERT_EQ(messages.entries().size(), 1u) << messages.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(messages.entries()[0].icon, Msg::Icon::Error);
    // The user has to learn which file is damaged, and the path is expected with the platform's
    // separators.
    EXPECT_TRUE(messages.texts().first().contains(QDir::toNativeSeparators(firstCategory)));
    EXPECT_TRUE(messages.texts().first().contains(QStringLiteral("TBTZeiger")));
    EXPECT_EQ(form->Library().Strip().SampleCount(), 0);
    form->Library().ShowCategoryNumber(2);
    EXPECT_GT(form->Library().Strip().SampleCount(), 0);
    closeWithoutSaving(*form);
}

TEST_F(LibraryWindowTest, QuickFindListsEveryCaptionOnceAndPlacesTheChosenOne)
{
    // A second file with a gate already in gatter.bib: listed once.
    ASSERT_TRUE(writeLibrary(libraryFile(CategoryFile(11)), {QStringLiteral("TBTAnd")}));
    // Started after the extra file was written, so quick find meets the AND gate in two files.
    auto form = startWithLibrary();
    const QStringList captions = form->Library().QuickFind().Captions();
    // A set drops duplicates, so equal sizes mean that no caption occurs twice. With nothing typed
    // yet, the result list has to show them all.
    EXPECT_EQ(captions.size(), QSet<QString>(captions.begin(), captions.end()).size());
    EXPECT_EQ(form->Library().QuickFind().ResultList->count(), captions.size());
    EXPECT_EQ(QuickFindWords(QStringLiteral("and ")), QStringList{QStringLiteral("and")});

    form->Library().QuickFind().Edit->setText(QStringLiteral("and"));
    ASSERT_GT(form->Library().QuickFind().ResultList->count(), 0);
    form->Library().QuickFind().ResultList->setCurrentRow(0);
    const QString chosen = form->Library().QuickFind().ResultList->currentItem()->text();
    // Called directly instead of opening the popup. With a row chosen, the Add command has to be
    // available.
    form->Library().QuickFind().PopupShowing();
    EXPECT_TRUE(form->Library().QuickFind().Add->isEnabled());
    form->Library().QuickFind().AddChosenClass();
    TPlatine& board = *form->CurrentBoard();
    EXPECT_EQ(board.Mode(), TBoardMode::Placing);
    auto* placed = dynamic_cast<TIOBauteil*>(board.SelectedObject());
    ASSERT_NE(placed, nullptr);
    // The list shows type names on one line, so the placed component's name has to go through the
    // same conversion before the two can be compared.
    EXPECT_EQ(TextOnOneLine(placed->GetTypeName()), chosen);
    closeWithoutSaving(*form);
}

// A mouse event as the window system delivers it: to the widget that holds
// the mouse, else to `widget`; `at` in the pixels of `widget`.
void sendMouse(QWidget& widget, QEvent::Type type, Qt::MouseButton button, QPoint at)
{
    // While a widget holds the mouse, it gets the events wherever the pointer is. Sending them
    // straight to the given widget would pass by the hand-over from strip to board that these
    // tests are about.
    QWidget* to = QWidget::mouseGrabber() ? QWidget::mouseGrabber() : &widget;
    // The position goes through screen coordinates, because the receiver may be another widget
    // than the one `at` refers to and needs the point in its own pixels.
    const QPoint global = widget.mapToGlobal(at);
    // Qt reports the buttons held after the event: a press includes its own button, a release no
    // longer does.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease || type == QEvent::MouseMove ? Qt::NoButton : button;
    QMouseEvent e(type, QPointF(to->mapFromGlobal(global)), QPointF(global), button, held, Qt::NoModifier);
    QApplication::sendEvent(to, &e);
}

// The components on the board, in board order.
std::vector<TIOBauteil*> componentsOf(const TPlatine& board)
{
    // Leaves out the pin stubs and other objects. The pointers still belong to the board, so they
    // are good only until their component is removed.
    std::vector<TIOBauteil*> found;
    for (const auto& o : board.Objects())
        if (auto* c = dynamic_cast<TIOBauteil*>(o.get()))
            found.push_back(c);
    return found;
}

QPoint centre(const TRect& r)
{
    // Whole numbers: a rectangle from 10 with a width of 25 has its centre at 22. The comparisons
    // below allow for more than that.
    return {r.Left + r.Width() / 2, r.Top + r.Height() / 2};
}

// Quick find shown, the text typed into its edit: the result list.
QListWidget& searchFor(TForm1& form, const QString& text)
{
    // Toggle shows quick find only if it is hidden, so this is meant to be called once per window.
    // Setting the text filters the list at once.
    form.Library().QuickFind().Toggle();
    form.Library().QuickFind().Edit->setText(text);
    return *form.Library().QuickFind().ResultList;
}

void doubleClickRow(QListWidget& list, int row)
{
    // A list widget gets its mouse events at its viewport, and the rectangle of a row is given in
    // the viewport's coordinates too.
    QWidget& viewport = *list.viewport();
    const QPoint at = list.visualItemRect(list.item(row)).center();
    // The order Qt uses for a double click: the second press comes as the double click itself, and
    // a release follows it. That last release matters, since the component is handed over only
    // then.
    for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                           QEvent::MouseButtonRelease})
        sendMouse(viewport, t, Qt::LeftButton, at);
}

TEST_F(LibraryWindowTest, AHardwareSampleOpensItsSettingsWhenPlacedFromTheStripButNotFromQuickFind)
{
    // The interface has to be registered before a sample of it is written, and the library file
    // has to be in place before the window starts.
    HardwareInterfaceClasses().Register<TTestInterface>();
    writeHardwareLibrary(libraryFile(CategoryFile(LibraryCategory::Multimeters)), {QStringLiteral("TTestInterface")});
    auto form = startWithLibrary();
    ScriptedPresenter dialogs;
    dialogs.result = mrCancel;
    int opened = 0;
    // Counts the settings dialogs instead of showing them; each one is answered with Cancel.
    dialogs.edit = [&opened](TDefault_Dlg&) { ++opened; };
    TPlatine& board = *form->CurrentBoard();
    // The component just placed: the last component of the board.
    const auto placed = [&]() -> const THardwareHost* {
        // Searched from the end, because the stubs of a component's pins come after it in the
        // list. The first component met is the newest. If it is no hardware, the cast gives null
        // instead of an older one.
        for (auto o = board.Objects().rbegin(); o != board.Objects().rend(); ++o)
            if (auto* c = dynamic_cast<TIOBauteil*>(o->get()))
                return dynamic_cast<const THardwareHost*>(c);
        return nullptr;
    };
    // Carries the hanging component to a free place and lets go. A fatal check inside a lambda
    // leaves only the lambda, so the test itself goes on after it.
    const auto letGo = [&] {
        ASSERT_EQ(board.Mode(), TBoardMode::Placing);
        const QPoint target = board.Anchor() + QPoint(200, 150);
        board.MouseMove({}, target);
        board.MouseUp(Qt::LeftButton, {}, target);
        EXPECT_EQ(board.Mode(), TBoardMode::Select);
    };

    // From the strip: its pins' stubs follow it in the board's list, and
    // its settings open once it is placed.
    form->Library().ShowCategoryNumber(int(LibraryCategory::Multimeters));
    ASSERT_EQ(form->Library().Strip().SampleCount(), 1);
    form->Library().Strip().MouseDown(Qt::LeftButton, QPoint(TBibo::ToDevice(form->Library().Strip().StripWidth() / 2),
                                                 TBibo::ToDevice(form->Library().Strip().Boundaries()[0] - 60)));
    letGo();
    ASSERT_NE(placed(), nullptr);
    EXPECT_EQ(placed()->InterfaceClassName(), QStringLiteral("TTestInterface"));
    // Exactly one dialog so far. The count is compared again after quick find and must still be 1
    // there.
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(dialogs.caption, QStringLiteral("Test interface"));

    // Quick find keys it by its interface and places it without settings.
    const QString caption = QStringLiteral("Testgerät");
    EXPECT_TRUE(form->Library().QuickFind().Captions().contains(caption));
    form->Library().QuickFind().Edit->setText(caption);
    ASSERT_EQ(form->Library().QuickFind().ResultList->count(), 1);
    form->Library().QuickFind().ResultList->setCurrentRow(0);
    // Takes the same component by the other way: quick find creates it from its key and not from a
    // sample in the strip.
    form->Library().QuickFind().AddChosenClass();
    letGo();
    ASSERT_NE(placed(), nullptr);
    EXPECT_EQ(placed()->InterfaceClassName(), QStringLiteral("TTestInterface"));
    EXPECT_EQ(opened, 1);
    closeWithoutSaving(*form);
}

TEST(QuickFindKeys, HardwareKeysCreateTheirInterfacesAndUnknownOnesSayWhichClass)
{
    RegisterProgramClasses();
    HardwareInterfaceClasses().Register<TTestInterface>();
    // Declared but not registered: the name is known, yet nothing can create it. This is what
    // separates an unavailable class from an unknown one below.
    HardwareInterfaceClasses().Declare(QStringLiteral("TDeclaredCard"));
    const std::unique_ptr<TIOBauteil> sample = CreateHardwareComponent(QStringLiteral("TTestInterface"));
    ASSERT_NE(sample, nullptr);
    // Hardware components share the class name TBTHardware, so that name alone would not tell
    // which interface is meant. The key is therefore "Hardware" followed by the interface's class,
    // while other components use their class name as it is.
    EXPECT_EQ(QuickFindKey(*sample), QStringLiteral("HardwareTTestInterface"));
    const auto made = CreateQuickFindComponent(QuickFindKey(*sample));
    const auto* host = dynamic_cast<const THardwareHost*>(made.get());
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->InterfaceClassName(), QStringLiteral("TTestInterface"));
    EXPECT_EQ(made->ClassName(), QStringLiteral("TBTHardware"));

    auto gate = CreateQuickFindComponent(QStringLiteral("TBTAnd"));
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(QuickFindKey(dynamic_cast<TIOBauteil&>(*gate)), QStringLiteral("TBTAnd"));

    struct Case {
        const char* key;
        StreamError::Kind kind;
        const char* named;
    };
    const Case cases[] = {{"HardwareTDeclaredCard", StreamError::Kind::UnavailableClass, "TDeclaredCard"},
                          {"HardwareTNoSuchCard", StreamError::Kind::UnknownClass, "TNoSuchCard"},
                          {"TBTNoSuchGate", StreamError::Kind::UnknownClass, "TBTNoSuchGate"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        try {
            CreateQuickFindComponent(QString::fromLatin1(c.key));
            // Reached only if nothing was thrown; a component created from one of these keys is a
            // failure.
            ADD_FAILURE() << "created";
        } catch (const StreamError& e) {
            EXPECT_EQ(e.kind(), c.kind);
            // The message names the interface's class without the "Hardware" in front, which
            // belongs only to the key.
            EXPECT_TRUE(e.message().contains(QLatin1String(c.named))) << e.message().toStdString();
        }
    }
}

TEST_F(LibraryWindowTest, QuickFindHangsTheComponentAtTheMouseUntilAClickPlacesIt)
{
    auto form = startWithLibrary();
    // The test works with real screen positions and the mouse grab, so the window has to be shown.
    form->show();
    QListWidget& list = searchFor(*form, QStringLiteral("JK"));
    ASSERT_GT(list.count(), 0);
    list.setCurrentRow(0);
    TPlatine& board = *form->CurrentBoard();
    TPlatineView& view = form->Pages().View();
    // Functions and not values, because the board's content changes with each step and has to be
    // collected anew.
    const auto parts = [&] { return componentsOf(board); };
    const auto components = [&] { return int(parts().size()); };

    // A double click hands it over when the button comes up; it hangs at
    // the mouse, in the middle of the view, until a click places it.
    doubleClickRow(list, 0);
    ASSERT_EQ(board.Mode(), TBoardMode::Placing);
    ASSERT_EQ(components(), 1);
    const QPoint middle = board.ScreenToBoard(view.VisibleArea().center());
    // While a component hangs, this rectangle is its place. It snaps to the grid, so its centre
    // may miss the mouse a little; two grid steps are allowed, counted over both directions
    // together.
    EXPECT_LE((centre(board.GetObjectsRect(true)) - middle).manhattanLength(), 2 * board.Grid);
    // Only one hangs at a time.
    form->Library().QuickFind().AddChosenClass();
    EXPECT_EQ(components(), 1);
    // The board holds the mouse, and so receives also a click on another
    // window of the program lying over it (a front panel): that click,
    // through the window system as the user's comes, places nothing.
    {
        QWidget panel;
        panel.setWindowTitle(QStringLiteral("Frontplatte"));
        // 200 by 120 pixels around the middle of the view, so the click at 100, 60 meets the
        // panel's centre and has the hanging component right below it.
        panel.setGeometry(QRect(view.mapToGlobal(view.VisibleArea().center()) - QPoint(100, 60), QSize(200, 120)));
        panel.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
        const TRect hanging = board.GetObjectsRect(true);
        // Sent to the window and not to a widget, so Qt itself decides who receives it. sendMouse
        // would skip that decision, which is what matters here.
        QTest::mouseClick(panel.windowHandle(), Qt::LeftButton, {}, QPoint(100, 60));
        QCoreApplication::processEvents();
        EXPECT_EQ(board.Mode(), TBoardMode::Placing);
        EXPECT_EQ(board.GetObjectsRect(true), hanging);
        // The board still has to hold the mouse, or the next click would not place the component.
        EXPECT_EQ(QWidget::mouseGrabber(), &view);
    }
    const QPoint first = view.VisibleArea().center() + QPoint(-150, -90);
    sendMouse(view, QEvent::MouseMove, Qt::NoButton, first);
    sendMouse(view, QEvent::MouseButtonPress, Qt::LeftButton, first);
    sendMouse(view, QEvent::MouseButtonRelease, Qt::LeftButton, first);
    EXPECT_EQ(board.Mode(), TBoardMode::Select);
    TIOBauteil* placed = parts()[0];
    EXPECT_LE((centre(placed->GetBounds()) - board.ScreenToBoard(first)).manhattanLength(), 2 * board.Grid);

    // The next one hangs at the mouse again, not on the first.
    doubleClickRow(list, 0);
    ASSERT_EQ(board.Mode(), TBoardMode::Placing);
    ASSERT_EQ(components(), 2);
    // 300 pixels right of the first place and 180 below it, far enough apart that the two
    // components cannot overlap if each lands at its click.
    const QPoint second = view.VisibleArea().center() + QPoint(150, 90);
    sendMouse(view, QEvent::MouseMove, Qt::NoButton, second);
    sendMouse(view, QEvent::MouseButtonPress, Qt::LeftButton, second);
    sendMouse(view, QEvent::MouseButtonRelease, Qt::LeftButton, second);
    ASSERT_EQ(components(), 2);
    EXPECT_LE((centre(parts()[1]->GetBounds()) - board.ScreenToBoard(second)).manhattanLength(),
              2 * board.Grid);
    EXPECT_FALSE(parts()[1]->GetBounds().Intersects(placed->GetBounds()));

    // A right click drops the one hanging.
    doubleClickRow(list, 0);
    // The hanging one already counts as a component of the board. The right click takes it off
    // again, which leaves the two placed before.
    ASSERT_EQ(components(), 3);
    sendMouse(view, QEvent::MouseButtonPress, Qt::RightButton, second);
    sendMouse(view, QEvent::MouseButtonRelease, Qt::RightButton, second);
    EXPECT_EQ(board.Mode(), TBoardMode::Select);
    EXPECT_EQ(components(), 2);
    // If the view kept the mouse after dropping, clicks elsewhere in the program would still go to
    // the board.
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    closeWithoutSaving(*form);
}

TEST_F(LibraryWindowTest, ASampleDraggedOntoTheBoardIsPlacedWhereItIsLetGo)
{
    auto form = startWithLibrary();
    form->show();
    form->Library().ShowCategoryNumber(2);
    ASSERT_GT(form->Library().Strip().SampleCount(), 1);
    TBibo& strip = form->Library().Strip();
    TPlatine& board = *form->CurrentBoard();
    TPlatineView& view = form->Pages().View();
    const QPoint sample(TBibo::ToDevice(strip.StripWidth() / 2), TBibo::ToDevice(strip.Boundaries()[1] - 60));
    const auto parts = [&] { return componentsOf(board); };
    // Pressed on the sample, carried over the board and let go there; the
    // strip holds the mouse from the press to the release.
    const auto drag = [&](QPoint global) {
        // The press makes the component and the strip keeps the mouse, so the move and the release
        // also go to the strip, with positions far outside it. The strip has to pass them on to
        // the board.
        sendMouse(strip, QEvent::MouseButtonPress, Qt::LeftButton, sample);
        sendMouse(strip, QEvent::MouseMove, Qt::LeftButton, strip.mapFromGlobal(global));
        sendMouse(strip, QEvent::MouseButtonRelease, Qt::LeftButton, strip.mapFromGlobal(global));
    };
    const auto near = [&](const TIOBauteil* c, QPoint pixel) {
        // Compared in board units, since the view may be scrolled, with the same tolerance of two
        // grid steps for the snapping.
        return (centre(c->GetBounds()) - board.ScreenToBoard(pixel)).manhattanLength() <= 2 * board.Grid;
    };

    const QPoint first = view.VisibleArea().center() + QPoint(-150, -90);
    drag(view.mapToGlobal(first));
    EXPECT_EQ(board.Mode(), TBoardMode::Select);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    ASSERT_EQ(parts().size(), 1u);
    EXPECT_EQ(parts()[0]->ClassName(), QStringLiteral("TBTAnd"));
    EXPECT_TRUE(near(parts()[0], first));

    // The next drag brings a new one and leaves the first where it is.
    const TRect firstPlace = parts()[0]->GetBounds();
    const QPoint second = view.VisibleArea().center() + QPoint(150, 90);
    drag(view.mapToGlobal(second));
    EXPECT_EQ(board.Mode(), TBoardMode::Select);
    ASSERT_EQ(parts().size(), 2u);
    // A drag must move only its own component; the first one has to keep its exact place, not just
    // one nearby.
    EXPECT_EQ(parts()[0]->GetBounds(), firstPlace);
    EXPECT_TRUE(near(parts()[1], second));

    // Let go beyond the board: nothing is placed.
    drag(form->mapToGlobal(QPoint(2, 2)));
    EXPECT_EQ(board.Mode(), TBoardMode::Select);
    EXPECT_EQ(parts().size(), 2u);

    // A click still hangs it at the mouse until a click on the board.
    sendMouse(strip, QEvent::MouseButtonPress, Qt::LeftButton, sample);
    // Press and release at the same point are a click and not a drag: the component stays hanging,
    // and the events after this go to the view.
    sendMouse(strip, QEvent::MouseButtonRelease, Qt::LeftButton, sample);
    ASSERT_EQ(board.Mode(), TBoardMode::Placing);
    ASSERT_EQ(parts().size(), 3u);
    sendMouse(view, QEvent::MouseMove, Qt::NoButton, first + QPoint(0, 120));
    sendMouse(view, QEvent::MouseButtonPress, Qt::LeftButton, first + QPoint(0, 120));
    sendMouse(view, QEvent::MouseButtonRelease, Qt::LeftButton, first + QPoint(0, 120));
    EXPECT_EQ(board.Mode(), TBoardMode::Select);
    EXPECT_TRUE(near(parts()[2], first + QPoint(0, 120)));
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    closeWithoutSaving(*form);
}

// A sample let go near the board's top or left edge lands at the mouse as
// far as it can while it lies on the board whole (a tall one centred at the
// mouse would reach beyond the edge): not where the strip held it.
TEST_F(LibraryWindowTest, ASampleLetGoNearTheBoardsEdgeLandsAtTheMouse)
{
    auto form = startWithLibrary();
    form->show();
    form->Library().ShowCategoryNumber(2);
    TBibo& strip = form->Library().Strip();
    ASSERT_GT(strip.SampleCount(), 1);
    TPlatine& board = *form->CurrentBoard();
    TPlatineView& view = form->Pages().View();
    const QRect area = view.VisibleArea();
    // The view must not be scrolled, so that its top left pixel is the board's corner and the edge
    // of the view is also the edge of the board.
    ASSERT_EQ(board.ScreenToBoard(area.topLeft()), QPoint(0, 0));
    const QPoint sample(TBibo::ToDevice(strip.StripWidth() / 2), TBibo::ToDevice(strip.Boundaries()[1] - 60));
    const struct {
        const char* name;
        QPoint pixel;
        bool top;
    } cases[] = {
        {"top", QPoint(area.center().x(), area.top() + 1), true},
        {"left", QPoint(area.left() + 1, area.center().y()), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The second round starts with the component of the first still on the board, so the count
        // is taken anew each time.
        const size_t before = componentsOf(board).size();
        const QPoint global = view.mapToGlobal(c.pixel);
        sendMouse(strip, QEvent::MouseButtonPress, Qt::LeftButton, sample);
        sendMouse(strip, QEvent::MouseMove, Qt::LeftButton, strip.mapFromGlobal(global));
        sendMouse(strip, QEvent::MouseButtonRelease, Qt::LeftButton, strip.mapFromGlobal(global));
        EXPECT_EQ(board.Mode(), TBoardMode::Select);
        ASSERT_EQ(componentsOf(board).size(), before + 1);
        const TRect placed = componentsOf(board).back()->GetBounds();
        const QPoint mouse = board.ScreenToBoard(c.pixel);
        EXPECT_GE(placed.Left, 0);
        EXPECT_GE(placed.Top, 0);
        // Along the edge the component is centred at the mouse as usual. Across it, it cannot be,
        // so it has to lie less than one grid step from the edge without passing it.
        if (c.top) {
            EXPECT_LE(std::abs(centre(placed).x() - mouse.x()), 2 * board.Grid);
            EXPECT_LT(placed.Top, board.Grid);
        } else {
            EXPECT_LE(std::abs(centre(placed).y() - mouse.y()), 2 * board.Grid);
            EXPECT_LT(placed.Left, board.Grid);
        }
    }
    closeWithoutSaving(*form);
}

TEST_F(LibraryWindowTest, TheMacroLibraryShowsOneSamplePerMacroFile)
{
    // Temporary files of the program go to a folder of the test's own.
    QTemporaryDir tmp;
    // Qt takes the folder for temporary files from TMPDIR on Unix systems. The old value is kept
    // and put back at the end, as the environment is shared by all tests of the process.
    const QByteArray oldTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", tmp.path().toLocal8Bit());

    const QString folder = exe.file(QStringLiteral("mymacros/"));
    // Two macros of different size and name length: one of two pins with a short name, one of four
    // pins whose name is longer than the strip shows.
    writeMacroFile(folder + QStringLiteral("a.mak"), {QStringLiteral("IN"), QStringLiteral("OUT")});
    writeMacroFile(folder + QStringLiteral("verylongname12.mak"), {QStringLiteral("X"), QStringLiteral("Y"),
                                                                    QStringLiteral("Z"), QStringLiteral("W")});
    auto form = startWithLibrary();
    form->Library().MacroFolderEdit()->show();
    form->Library().MacroFolderEdit()->setText(QDir::toNativeSeparators(folder));  // rebuilds the library
    messages.clear();
    form->MacroLibrary().Show();
    EXPECT_TRUE(messages.entries().empty()) << messages.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(form->Library().CurrentCategory(), kMacroLibraryTag);
    EXPECT_EQ(form->Library().CategoryButton()->text(), QStringLiteral("Makros"));
    ASSERT_EQ(form->Library().Strip().SampleCount(), 2);
    EXPECT_EQ(form->Library().Strip().Sample(0).GetTypeName(), QStringLiteral("a"));
    // Names are cut to ten letters: "verylongname12" becomes "verylongna". The file keeps its full
    // name, which the deletion below has to find.
    EXPECT_EQ(form->Library().Strip().Sample(1).GetTypeName(), QStringLiteral("verylongna"));
    // Of the four pins, two become inputs.
    EXPECT_EQ(form->Library().Strip().Sample(1).InputCount(), 2);
    EXPECT_EQ(form->Library().Strip().Sample(0).Input(0).Name(), QStringLiteral("IN"));
    // The macro library is passed to the strip through a temporary file. The folder was empty at
    // the start, so anything in it now was left behind by the program.
    EXPECT_TRUE(QDir(tmp.path()).isEmpty()) << "the temporary library file is gone";

    // A press on a macro sample places its macro.
    TPlatine& board = *form->CurrentBoard();
    const QPoint second(TBibo::ToDevice(form->Library().Strip().StripWidth() / 2),
                        TBibo::ToDevice(form->Library().Strip().Boundaries()[1] - 60));
    form->Library().Strip().MouseDown(Qt::LeftButton, second);
    EXPECT_EQ(board.Mode(), TBoardMode::Placing);
    auto* macro = dynamic_cast<TMakro*>(board.SelectedObject());
    ASSERT_NE(macro, nullptr);
    EXPECT_EQ(macro->MacroName(), QStringLiteral("verylongna"));
    // The right button drops the hanging macro, so the board is back in its normal mode before the
    // menu is tried.
    board.MouseUp(Qt::RightButton, {}, board.Anchor());  // thrown away again

    // Deleting: the menu offers the macro pressed last; Cancel keeps it.
    form->Library().Strip().MouseDown(Qt::RightButton, second);
    // Called directly, as opening the menu would do. The press before it has told the macro
    // library which sample is meant.
    form->MacroLibrary().MenuOpening();
    EXPECT_TRUE(form->MacroLibrary().DeleteItem()->isVisible());
    EXPECT_TRUE(form->MacroLibrary().DeleteItem()->text().endsWith(QStringLiteral("verylongna")));
    messages.clear();
    // The answer has to be queued before the question is asked. After Cancel the file must still
    // exist; the second round answers Ok, and only that macro's file may go.
    messages.queueAnswer(Msg::Cancel);
    form->MacroLibrary().DeleteOffered();
    ASSERT_EQ(messages.entries().size(), 1u);
    EXPECT_EQ(messages.entries()[0].text, QStringLiteral("Möchten Sie das Makro \"verylongna\" wirklich löschen?"));
    EXPECT_EQ(messages.entries()[0].caption, QStringLiteral("Makro löschen"));
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("verylongname12.mak")));
    messages.queueAnswer(Msg::Ok);
    form->MacroLibrary().DeleteOffered();
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("verylongname12.mak")));
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("a.mak")));
    // The strip has to be read anew after the deletion, or it would go on offering a macro without
    // a file.
    EXPECT_EQ(form->Library().Strip().SampleCount(), 1);

    // A press on an ordinary sample hides the item again.
    form->Library().ShowCategoryNumber(2);
    form->Library().Strip().MouseDown(Qt::RightButton, QPoint(20, 20));
    form->MacroLibrary().MenuOpening();
    EXPECT_FALSE(form->MacroLibrary().DeleteItem()->isVisible());

    // Plus and Minus from the macro library.
    form->MacroLibrary().Show();
    form->Library().NextButton()->click();
    EXPECT_EQ(form->Library().CurrentCategory(), 16);
    form->MacroLibrary().Show();
    form->Library().PreviousButton()->click();
    EXPECT_EQ(form->Library().CurrentCategory(), 49);
    closeWithoutSaving(*form);
    qputenv("TMPDIR", oldTmp);
}

TEST_F(LibraryWindowTest, SavingAMacroShowsTheMacroLibraryOfItsFolder)
{
    auto form = startWithLibrary();
    TPlatine& board = *form->CurrentBoard();
    board.InsertObject(BoardObjectClasses().Create(QStringLiteral("TBTPin")));
    // Two pins and a gate make the smallest macro used here: one pin becomes an input, as checked
    // below.
    board.InsertObject(BoardObjectClasses().Create(QStringLiteral("TBTPin")));
    board.InsertObject(BoardObjectClasses().Create(QStringLiteral("TBTAnd")));
    const QString folder = exe.file(QStringLiteral("saved/"));
    QDir().mkpath(folder);
    ASSERT_TRUE(form->SaveProject(folder + QStringLiteral("adder.mak")));
    // Saving a macro makes its folder the macro folder, and the strip switches to the macro
    // library, so the new macro can be used at once.
    EXPECT_EQ(form->Settings().MacroFolder(), folder);
    EXPECT_EQ(form->Library().CurrentCategory(), kMacroLibraryTag);
    ASSERT_EQ(form->Library().Strip().SampleCount(), 1);
    EXPECT_EQ(form->Library().Strip().Sample(0).GetTypeName(), QStringLiteral("adder"));
    EXPECT_EQ(form->Library().Strip().Sample(0).InputCount(), 1);
    closeWithoutSaving(*form);
}

TEST_F(LibraryWindowTest, AnEmptyMacroFolderGivesAnEmptyStripAndTheFolderEdit)
{
    QDir().mkpath(exe.file(QStringLiteral("empty")));
    auto form = startWithLibrary();
    form->Library().MacroFolderEdit()->show();
    // Setting the text is enough to switch to that folder; no further command is needed. The
    // setting below gets a slash at the end, although none was typed.
    form->Library().MacroFolderEdit()->setText(exe.file(QStringLiteral("empty")));
    EXPECT_EQ(form->Library().Strip().SampleCount(), 0);
    EXPECT_TRUE(form->Library().MacroFolderEdit()->isVisible());
    EXPECT_EQ(form->Settings().MacroFolder(), exe.file(QStringLiteral("empty/")));
    form->Library().ShowCategoryNumber(2);
    // The edit belongs to the macro library only and is hidden as soon as an ordinary category is
    // shown.
    EXPECT_FALSE(form->Library().MacroFolderEdit()->isVisible());
    closeWithoutSaving(*form);
}

TEST_F(LibraryWindowTest, TheHiddenCommandsWriteTheBoardAsALibraryAndReadItBack)
{
    auto form = startWithLibrary();
    TPlatine& board = *form->CurrentBoard();
    auto& gate = dynamic_cast<TIOBauteil&>(board.InsertObject(BoardObjectClasses().Create(QStringLiteral("TBTOr"))));
    // Five inputs instead of the number a new gate has, so the check after reading shows that
    // settings are stored and not just class names.
    gate.SetInputCount(5);
    board.InsertObject(BoardObjectClasses().Create(QStringLiteral("TBTVcc")));
    const QString file = exe.file(QStringLiteral("mine.bib"));
    ASSERT_TRUE(form->SaveBoardAsLibrary(file));

    // Read by a strip of its own, apart from the window, so the file proves itself before the
    // window loads it as a circuit.
    TBibo bibo;
    ASSERT_TRUE(bibo.LoadBiboFile(file));
    ASSERT_EQ(bibo.SampleCount(), 2);
    EXPECT_EQ(bibo.Sample(0).InputCount(), 5);

    // Loading replaces the circuit, and the program asks first whether to save it. The answer has
    // to be waiting before the call.
    messages.queueAnswer(Msg::No);  // the circuit on the board need not be saved
    ASSERT_TRUE(form->LoadLibraryAsCircuit(file));
    std::vector<QString> classes;
    // The stubs of the pins are board objects as well and are left out, so the list holds just the
    // two components in the order they were written.
    for (const auto& o : form->RootBoard()->Objects())
        if (dynamic_cast<TIOBauteil*>(o.get()))
            classes.push_back(o->ClassName());
    EXPECT_EQ(classes, (std::vector<QString>{QStringLiteral("TBTOr"), QStringLiteral("TBTVcc")}));
    closeWithoutSaving(*form);
}

} // namespace
