// The board stream: object lists with element flags and print settings,
// the three layouts of the macro record, copying to the copy stream and the
// clipboard, pasting, and reading damaged streams.

#include "components/digital/BT_Inverter.h"
#include "components/digital/Bt_And.h"
#include "components/misc/DdeComponents.h"
#include "components/misc/DdeLink.h"
#include "core/BT_Jump.h"
#include "core/ElementBinder.h"
#include "core/Globals.h"
#include "core/ProgressSeam.h"
#include "core/ReadContext.h"
#include "core/SvgPicture.h"
#include "core/Text.h"
#include "tests/components/digital/DigitalTestSupport.h"
#include "tests/core/EngineTestSupport.h"
#include "tests/support/BoardTestSupport.h"
#include "tests/support/RecordingPainter.h"
#include "tests/support/TestComponents.h"
#include "tests/support/TestSupport.h"

#include <QBuffer>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <utility>

namespace {

// Builds boards, turns them into bytes and compares what comes back, byte for byte where the board
// can be written again. The fixture registers the engine's classes before a test reads anything,
// because a stream stores objects under their class names and a name that is not registered fails
// the read. Copy tests hang a stream on the board's CopyStream; picture tests set the SVG of a
// selection against the same objects painted by the free helper functions below. Hooks such as the
// progress sink and the stub callback live outside the board, so the tests that replace them put
// them back.
class BoardStream : public testing::Test {
protected:
    BoardStream()
    {
        registerEngineClasses();
        // The paste tests rely on this starting mode: a paste that brings objects switches to
        // Placing, and both an empty paste and a finished drop must leave the board in Select.
        board.SetMode(TBoardMode::Select);
    }

    // Gates and wires, a label, a jump, a macro holding a macro.
    void buildCircuit(TPlatine& b)
    {
        auto& gate = place<TBTAnd>(b, 100, 100);
        auto& inv = place<TBTInverter>(b, 600, 100);
        connect(b, gate.Output(0), inv.Input(0));
        inv.SetName(QStringLiteral("Not gate"));
        inv.RunTimeAdjustable = true;
        auto label = std::make_unique<TText>();
        label->X = 19000;
        label->SetText(QStringLiteral("Überschrift"));
        b.Insert(std::move(label));
        place<TBTJump>(b, 100, 800).SetName(QStringLiteral("A"));
        // The callback fills the macro's inner board. The pins placed there are what gives the
        // macro its own pins, so outer.Input(0) can be wired on the main board only after AddMacro
        // has returned.
        TMakro& outer = AddMacro(b, 1000, 100, [](TPlatine& one) {
            auto& p1 = place<TBTPin>(one, 100, 100);
            p1.SetLabel(QStringLiteral("IN"));
            place<TBTPin>(one, 100, 400).SetLabel(QStringLiteral("OUT"));
            one.PrintSettings.Headline = QStringLiteral("inner");
            TMakro& inner = AddMacro(one, 600, 100, [](TPlatine& two) {
                place<TBTPin>(two, 100, 100);
                place<TTestConst>(two, 100, 400).Value = 1.25L;
            });
            inner.SetMacroName(QStringLiteral("DEEP"));
            inner.PanelDesign->SetElementBounds(QRect(5, 6, 70, 80));
            // Apart from label and position, this wire is what sets the two pins of the board
            // apart. After reading, IN is expected as the macro's single input and OUT as its
            // output 0.
            connect(one, p1.Input(0), inner.Input(0));
        });
        outer.SetMacroName(QStringLiteral("FILTER"));
        outer.PanelDesign->SetElementBounds(QRect(10, 20, 300, 200));
        outer.PanelDesign->SetFrontplattenNR(2);
        outer.PanelDesign->SetBisteTransparent(true);
        connect(b, inv.Output(0), outer.Input(0));
        b.PrintSettings.OriginX = 40;
        // Scale, Centred and PrinterIndex are set away from their defaults of 0.5, true and -1, so
        // a read that skipped the print settings could not compare equal to this board.
        b.PrintSettings.Scale = 0.75L;
        b.PrintSettings.Headline = QStringLiteral("Schaltplan");
        b.PrintSettings.Centred = false;
        b.PrintSettings.PrinterIndex = 2;
        b.PrintSettings.Remarks = {QStringLiteral("eins"), QStringLiteral("zwei")};
    }

    // GoogleTest makes a new fixture object for each test, so this board starts empty and in
    // Select mode whatever ran before.
    TPlatine board;
};

// ------------------------------------------------------------ round trip

TEST_F(BoardStream, ABoardRoundTripsByteIdentically)
{
    buildCircuit(board);
    const QByteArray written = writeBoard(board);
    TPlatine copy;
    readBoard(copy, written);
    // Writing the copy again compares whatever the writer stores without listing it here. The
    // checks that follow add what equal bytes do not show, such as parent boards, nested designs
    // and captions.
    EXPECT_EQ(writeBoard(copy), written);
    EXPECT_EQ(copy.PrintSettings, board.PrintSettings);

    auto* outer = findComponent<TMakro>(copy);
    ASSERT_NE(outer, nullptr);
    EXPECT_EQ(outer->MacroName(), QStringLiteral("FILTER"));
    EXPECT_EQ(outer->InputCount(), 1);
    EXPECT_EQ(outer->Input(0).Name(), QStringLiteral("IN"));
    EXPECT_EQ(outer->Output(0).Name(), QStringLiteral("OUT"));
    EXPECT_EQ(outer->PanelDesign->ElementBounds(), QRect(10, 20, 300, 200));
    EXPECT_EQ(outer->PanelDesign->FrontplattenNR(), 2);
    EXPECT_TRUE(outer->PanelDesign->GetBisteTransparent());
    // The circuit sets only the name FILTER. The caption with the macro's number and the inner
    // board's name MAIN_MCR1 below have to be right on the copy as well.
    EXPECT_EQ(outer->PanelDesign->Caption(), QStringLiteral("Makro 1: FILTER"));
    TPlatine& one = *outer->InnerBoard();
    EXPECT_EQ(one.BoardName(), QStringLiteral("MAIN_MCR1"));
    EXPECT_EQ(one.ParentBoard, &copy);
    EXPECT_EQ(one.PrintSettings.Headline, QStringLiteral("inner"));
    auto* deep = findComponent<TMakro>(one);
    ASSERT_NE(deep, nullptr);
    // Panel designs nest as the macros do: the design of DEEP belongs to that of FILTER, not to
    // the main board's. Bytes alone would not reveal a wrong owner.
    EXPECT_EQ(deep->PanelDesign->OwnerDesign(), outer->PanelDesign);
    EXPECT_EQ(findComponent<TTestConst>(*deep->InnerBoard())->Value, 1.25L);
    // Every object read on the main board ends up selected.
    for (const auto& o : copy.Objects())
        EXPECT_TRUE(o->GetSelected());
}

// Writes one list with and without print settings and reads the bytes under different versions and
// stream kinds. The settings are expected only when the stream is a file stream and the version is
// 40 or higher.
TEST_F(BoardStream, PrintSettingsOnlyInFilesOfVersion40On)
{
    // Segments and labels store the same data in every version, so this
    // list reads as version 39 and as 41.
    board.AddWire(QPoint(0, 0), QPoint(100, 0));
    board.Insert(std::make_unique<TText>());
    board.PrintSettings.Headline = QStringLiteral("H");
    board.PrintSettings.BlackWhite = false;
    const QByteArray memory = writeBoard(board, false);
    const QByteArray file = writeBoard(board, true);
    EXPECT_GT(file.size(), memory.size());

    // The first row reads bytes without settings as a version 39 file, which must not look for
    // them. The two middle rows read them at 40 and 41. The last has a new enough version, but a
    // memory stream, so again nothing is expected after the objects.
    struct Case {
        QByteArray bytes;
        bool fileStream;
        int version;
        bool printSettingsRead;
    } cases[] = {{memory, true, 39, false}, {file, true, 40, true}, {file, true, 41, true}, {memory, false, 41, false}};
    for (const Case& c : cases) {
        TPlatine b;
        ByteStream stream(c.bytes, c.fileStream);
        StreamReader reader(stream);
        TReadContext context(c.version);
        b.ReadObjects(stream, reader, context);
        // Being at the end shows that the reader took exactly what was written: settings left
        // unread would leave bytes over, and the row that has none must not try to read them.
        EXPECT_TRUE(stream.atEnd()) << c.version;
        EXPECT_EQ(b.ObjectCount(), 2);
        EXPECT_EQ(b.PrintSettings == board.PrintSettings, c.printSettingsRead) << c.version;
        if (!c.printSettingsRead) {
            const TPrintSettings defaults;
            EXPECT_EQ(b.PrintSettings, defaults);
            EXPECT_EQ(defaults.ZoomPosition, 120);
            EXPECT_EQ(defaults.Scale, 0.5L);
            EXPECT_TRUE(defaults.BlackWhite && defaults.Centred);
            EXPECT_EQ(defaults.PrinterIndex, -1);
        }
    }
}

// Follows front panel elements through a whole life: bound to components, written, made again on
// reading, removed with their components, left out of a library stream, and refused where the
// board has no design to hold them.
TEST_F(BoardStream, PanelElementsAreMadeWrittenReadAndRemovedByTheBinder)
{
    registerTestPanelClasses();
    // Panel-bound components before and after a macro and one in it, each
    // with an element in its design, and an ordinary component.
    TDesignStandIn design;
    // Declared after the design, so it is destroyed first, while the design that its components'
    // elements sit in still exists.
    TPlatine source;
    source.SetPanelDesign(&design);
    bindTestElement(place<TPanelConst>(source, 100, 100), design, QStringLiteral("Regler"));
    place<TTestConst>(source, 100, 400);
    TMakro& macro = AddMacro(source, 600, 100, [](TPlatine& inner) { place<TPanelConst>(inner, 100, 100); });
    // This element goes into the macro's own design, not into the one of the main board, so
    // reading has to change designs on entering the macro.
    bindTestElement(*findComponent<TPanelConst>(*macro.InnerBoard()), *macro.PanelDesign, QStringLiteral("innen"));
    // Placed after the macro on purpose of order: its element lands in the right design only if
    // reading returns to the outer design once the macro is done.
    bindTestElement(place<TPanelConst>(source, 100, 700), design, QStringLiteral("hinten"));
    const QByteArray withElements = writeBoard(source, false);
    ByteStream library;
    StreamWriter w(library);
    // The last argument asks for a library stream. It is written while the elements are still
    // bound, so the size comparison further down also shows that bound elements leave no trace in
    // it.
    source.WriteObjects(library, w, false, true);

    // Each element is made in the design on top of the stack (the macro's
    // design while its inner board is read), named after its component,
    // set up and given its data.
    std::vector<TDesign*> setUp;
    // The set-up callback runs for each element made while reading and notes the design that owns
    // it, which gives the order checked below.
    const int key = ElementBinder().AddSetup([&](TIOBauteil&, TFP_Element& e) { setUp.push_back(e.OwnerDesign()); });
    TDesignStandIn readDesign;
    TPlatine b;
    b.SetPanelDesign(&readDesign);
    readBoard(b, withElements, kCurrentFileVersion, false);
    // The callback refers to the local vector setUp, so it has to be gone before the test ends.
    // Removing it here also keeps the later reads out of the recorded order.
    ElementBinder().RemoveSetup(key);
    // The two elements and, between them, the macro's nested design.
    ASSERT_EQ(readDesign.ElementCount(), 3);
    const auto& read = static_cast<const TTestElement&>(readDesign.Element(0));
    // The plain constant between them shares the prefix and took K2.
    EXPECT_EQ(static_cast<const TTestElement&>(readDesign.Element(2)).Name, QStringLiteral("K3"));
    EXPECT_EQ(read.Bounds, QRect(30, 40, 50, 60));
    EXPECT_EQ(read.Hint, QStringLiteral("Regler"));
    EXPECT_EQ(read.Name, QStringLiteral("K1"));
    EXPECT_EQ(findComponent<TPanelConst>(b)->FPElement(), &read);
    auto* readMacro = findComponent<TMakro>(b);
    ASSERT_NE(readMacro, nullptr);
    auto& macroDesign = static_cast<TDesignStandIn&>(*readMacro->PanelDesign);
    EXPECT_EQ(readDesign.IndexOfElement(&macroDesign), 1);
    ASSERT_EQ(macroDesign.ElementCount(), 1);
    EXPECT_EQ(static_cast<const TTestElement&>(macroDesign.Element(0)).Hint, QStringLiteral("innen"));
    EXPECT_TRUE(macroDesign.IsVisible());
    // In stream order: the first constant's element in the outer design, the one inside the macro
    // in the macro's design, then the last constant's in the outer design again.
    EXPECT_EQ(setUp, (std::vector<TDesign*>{&readDesign, &macroDesign, &readDesign}));
    EXPECT_EQ(writeBoard(b, false), withElements);

    // A component that leaves takes its element out of its design, a macro
    // its design.
    b.RemoveObject(findComponent<TPanelConst>(b));
    EXPECT_EQ(readDesign.ElementCount(), 2);
    b.RemoveObject(readMacro);
    // Of the three entries the first constant's element and the macro's design are gone. What is
    // left is the element of the constant placed last.
    EXPECT_EQ(readDesign.ElementCount(), 1);

    // A library stream has no flags at all, inside macros neither: five
    // Booleans fewer than the list without elements. Its components get no
    // elements.
    for (TPanelConst* c : {findComponent<TPanelConst>(source), findComponent<TPanelConst>(source, 2),
                           findComponent<TPanelConst>(*macro.InnerBoard())})
        c->SetFPElement(nullptr);
    // One flag for each component: the two panel constants, the plain constant and the macro on
    // the outer board make four, the constant inside the macro is the fifth. A Boolean takes one
    // byte, hence the 5.
    EXPECT_EQ(library.size(), writeBoard(source, false).size() - 5);
    TDesignStandIn libraryDesign;
    TPlatine lib;
    lib.SetPanelDesign(&libraryDesign);
    ByteStream stream(library.data(), false);
    StreamReader r(stream);
    TReadContext context(kCurrentFileVersion, true);
    // The test calls ReadObjects itself, so it also puts the design on the context's stack, where
    // the macro's design finds its owner.
    context.PushDesign(&libraryDesign);
    lib.ReadObjects(stream, r, context);
    EXPECT_TRUE(stream.atEnd());
    EXPECT_EQ(lib.ObjectCount(), source.ObjectCount());
    // Only the macro's design, empty.
    EXPECT_EQ(libraryDesign.ElementCount(), 1);
    EXPECT_EQ(findComponent<TMakro>(lib)->PanelDesign->ElementCount(), 0);

    // Without a design a component that comes with element data cannot be
    // read.
    TPlatine headless;
    // The very first component in these bytes carries element data, so the read fails there, and
    // the board has to stay empty.
    EXPECT_THROW(readBoard(headless, withElements, kCurrentFileVersion, false), StreamError);
    EXPECT_EQ(headless.ObjectCount(), 0);
}

// ---------------------------------------------------------- macro record

TEST_F(BoardStream, TheMacroRecordHasThreeLayouts)
{
    // The field `first` is the integer that follows the macro name and picks the layout. With -2
    // come z order, transparency, bounds and page; with -1 the same without a page; a value such
    // as 250 is no marker but the left edge itself, and z order, transparency and page fall back
    // to 0, false and 0.
    struct Case {
        int first;
        QRect bounds;
        int z;
        bool transparent;
        int page;
    } cases[] = {{-2, QRect(11, 12, 130, 140), 3, true, 4},
                 {-1, QRect(11, 12, 130, 140), 3, true, 0},
                 {250, QRect(250, 12, 130, 140), 0, false, 0}};
    for (const Case& c : cases) {
        TMakro model;
        model.SetMacroName(QStringLiteral("OLD"));
        ByteStream stream(true);
        StreamWriter w(stream);
        w.writeInteger(1);
        w.writeString(QStringLiteral("TMakro"));
        // The qualified call runs the base class's version although the model is a macro. Only the
        // common component part is written this way; the macro's own part is put together by hand
        // below.
        model.TIOBauteil::WriteToStream(w);
        w.writeString(model.MacroName());
        w.writeInteger(c.first);
        // A negative marker is followed by z order 3, transparency and left edge 11. Without a
        // marker the left edge has already been written as `first`, so the record goes on with the
        // top edge 12.
        if (c.first < 0) {
            w.writeInteger(3);
            w.writeBoolean(true);
            w.writeInteger(11);
        }
        w.writeInteger(12);
        w.writeInteger(130);
        w.writeInteger(140);
        if (c.first == -2)
            w.writeInteger(4);
        TPlatine empty;
        empty.WriteObjects(stream, w, false);  // the inner board, with its print settings
        // The order is fixed by the reader: inner board, decorations of the macro's design,
        // element flag. An integer or flag out of place here would shift everything after it.
        TDesignStandIn().SaveDecorations(w);
        w.writeBoolean(false);  // no element
        // Closes the outer list. The stream is a file stream, so the main board's settings follow
        // its one object, just as the inner board's followed its empty list.
        TPrintSettings().Write(w);

        TPlatine b;
        readBoard(b, stream.data(), kCurrentFileVersion, true);
        auto* macro = findComponent<TMakro>(b);
        ASSERT_NE(macro, nullptr) << c.first;
        EXPECT_EQ(macro->MacroName(), QStringLiteral("OLD"));
        EXPECT_EQ(macro->PanelDesign->ElementBounds(), c.bounds) << c.first;
        EXPECT_EQ(macro->PanelDesign->ZOrder(), c.z) << c.first;
        EXPECT_EQ(macro->PanelDesign->GetBisteTransparent(), c.transparent) << c.first;
        EXPECT_EQ(macro->PanelDesign->FrontplattenNR(), c.page) << c.first;
        EXPECT_EQ(macro->PinCount(), 0);  // no macro pin components inside
    }
}

// Compares the order in which macros are announced with their nesting, then writes the board again
// to show that the callback left nothing changed.
TEST_F(BoardStream, EveryComponentReadIsAnnouncedAfterItsInnerBoard)
{
    buildCircuit(board);
    const QByteArray bytes = writeBoard(board);
    TPlatine b;
    QStringList macros;
    b.OnNeuesBauteil = [&](TPlatine& holder, TIOBauteil& c) {
        if (auto* macro = dynamic_cast<TMakro*>(&c)) {
            EXPECT_GT(macro->InnerBoard()->ObjectCount(), 0);
            // The holder's depth tells where the macro sits: DEEP lies on the inner board of
            // FILTER at depth 1, FILTER on the main board at depth 0. DEEP comes first because an
            // inner board is complete before its macro is announced.
            macros << macro->MacroName() + QLatin1Char('@') + QString::number(holder.MacroDepth());
        }
    };
    readBoard(b, bytes);
    EXPECT_EQ(macros, QStringList({QStringLiteral("DEEP@1"), QStringLiteral("FILTER@0")}));
    EXPECT_EQ(writeBoard(b), bytes);
}

// Records what the board reports to the progress window.
class RecordingProgress : public TProgressSink {
public:
    RecordingProgress() { SetProgressSink(this); }
    // Clears the sink rather than restoring an earlier one, as the object is about to vanish.
    // Where two overlap, as at the end of the next test, the outer one hears nothing more once the
    // inner one is gone.
    ~RecordingProgress() override { SetProgressSink(nullptr); }
    void SetCaption(const QString& caption) override { Captions << caption; }
    void SetPosition(int percent) override { Positions.push_back(percent); }
    void ShowProgress() override { ++Shown; }
    void CloseProgress() override { ++Closed; }
    QStringList Captions;
    std::vector<int> Positions;
    int Shown = 0, Closed = 0;
};

// Reads the same circuit as a file and as a memory stream, then prepares a simulation, each time
// with a fresh recorder so that the counts start at 0.
TEST_F(BoardStream, ReadingAndPreparingReportProgress)
{
    buildCircuit(board);
    const QByteArray bytes = writeBoard(board);
    for (const bool file : {true, false}) {
        RecordingProgress progress;
        TPlatine b;
        readBoard(b, file ? bytes : writeBoard(board, false), kCurrentFileVersion, file);
        // One caption for each board as its reading begins. The main board adds no name, so its
        // caption ends in a blank, and the outer macro comes before the inner one, opposite to the
        // order in which macros are announced.
        EXPECT_EQ(progress.Captions, QStringList({QStringLiteral("Öffnen... "), QStringLiteral("Öffnen... FILTER"),
                                                  QStringLiteral("Öffnen... DEEP")}));
        // Only a file stream brings the window up, but the close call comes for both kinds, so a
        // sink has to accept a close without a show.
        EXPECT_EQ(progress.Shown, file ? 1 : 0);
        EXPECT_EQ(progress.Closed, 1);
        ASSERT_FALSE(progress.Positions.empty());
        EXPECT_EQ(progress.Positions.front(), 0);
        EXPECT_EQ(progress.Positions.back(), 100);
        // Positions may repeat but must not go back, even though nested boards are read in the
        // middle of the outer one.
        EXPECT_TRUE(std::is_sorted(progress.Positions.begin(), progress.Positions.end()));
    }
    RecordingProgress progress;
    board.PrepareSimulation();
    EXPECT_EQ(progress.Captions.front(), QStringLiteral("Start..."));
    EXPECT_TRUE(progress.Captions.contains(QStringLiteral("Schaltung vorbereiten... ")));
    EXPECT_TRUE(progress.Captions.contains(QStringLiteral("Schaltung vorbereiten... DEEP")));
    EXPECT_EQ(progress.Shown, 1);
    EXPECT_EQ(progress.Closed, 1);
    {
        // The language is looked up when the caption is made, so the same bytes now report with
        // the English prefix.
        ScopedLanguage english(1);
        RecordingProgress again;
        TPlatine b;
        readBoard(b, bytes);
        EXPECT_EQ(again.Captions.front(), QStringLiteral("Reading... "));
    }
}

// ------------------------------------------------------- copy and paste

TEST_F(BoardStream, AnEmptyCopyIsTwoBytesAndPastesNothing)
{
    ByteStream copy;
    board.CopyStream = &copy;
    place<TTestAnd>(board, 100, 100);
    board.SelectAll(false);
    // Nothing is selected, so the copy is an object list holding only its count of 0. The two
    // bytes expected below are that integer; no print settings follow in this stream.
    board.CopySelection();
    EXPECT_EQ(copy.size(), 2);
    // A copy of no objects still counts as something to paste, since the stream holds bytes. A
    // stream that was never written to does not, as the test with the second board shows.
    EXPECT_TRUE(board.CanPaste());
    const int before = board.ObjectCount();
    board.PasteFromStream(copy, kCurrentFileVersion);
    EXPECT_EQ(board.ObjectCount(), before);
    // With no object to attach to the mouse, the paste must not leave the board waiting in Placing
    // mode.
    EXPECT_EQ(board.Mode(), TBoardMode::Select);
}

// Pastes the same copy twice and drops it with the mouse at two places. Numbers, selection and
// positions afterwards tell the three pairs of gates apart.
TEST_F(BoardStream, PastingTwiceNumbersEachCopyAnew)
{
    TestBoardView view;
    board.SetView(&view);
    board.SetZoom(15.875);
    ByteStream copy;
    board.CopyStream = &copy;
    place<TTestAnd>(board, 100, 100);
    place<TTestAnd>(board, 100, 400);
    board.SelectAll(true);
    board.CopySelection();
    for (int round = 1; round <= 2; ++round) {
        board.PasteFromStream(copy, kCurrentFileVersion);
        EXPECT_EQ(board.Mode(), TBoardMode::Placing);
        // The paste leaves the stream rewound, which is what lets the second round read the same
        // bytes again.
        EXPECT_EQ(copy.position(), 0);
        // A paste only starts the placing. The move carries the objects to the target and
        // releasing the button drops them there, at x 2000 in the first round and 4000 in the
        // second.
        board.MouseMove({}, board.BoardToScreen(QPoint(2000 * round, 2000)));
        board.MouseUp(Qt::LeftButton, {}, board.BoardToScreen(QPoint(2000 * round, 2000)));
        EXPECT_EQ(board.Mode(), TBoardMode::Select);
    }
    std::vector<int> numbers;
    for (const auto& o : board.Objects())
        if (auto* gate = dynamic_cast<TTestAnd*>(o.get()))
            numbers.push_back(gate->Number());
    // The originals hold 1 and 2. Each paste brings two gates that must not repeat numbers in use,
    // so the first gets 3 and 4 and the second 5 and 6.
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    // Gate 4 came with the first paste and lost its selection to the second, whose first gate is
    // number 5.
    EXPECT_FALSE(findComponent<TTestAnd>(board, 4)->GetSelected());
    EXPECT_TRUE(findComponent<TTestAnd>(board, 5)->GetSelected());
    EXPECT_GT(findComponent<TTestAnd>(board, 5)->X, 1000);
    // The view is a local object and dies before the fixture's board, so the board has to let go
    // of it here.
    board.SetView(nullptr);
}

// Takes the bytes and the SVG of a one-gate copy, then hands the bytes to a second board with a
// copy stream of its own, as a paste from another instance would.
TEST_F(BoardStream, ACopyGivesItsBytesAndAPictureAndPastesElsewhere)
{
    ByteStream copy;
    board.CopyStream = &copy;
    auto& gate = place<TTestAnd>(board, 1000, 1000);
    board.SelectAll(true);
    board.CopySelection();
    EXPECT_EQ(board.CopiedBytes(), copy.data());
    const QString svg = QString::fromUtf8(board.SelectionAsSvg());
    const TRect u = gate.GetBounds();
    // 0.2 mm per board unit.
    EXPECT_TRUE(svg.contains(QStringLiteral("width=\"%1mm\"").arg(u.Width() * 0.2))) << svg.left(400).toStdString();
    EXPECT_TRUE(svg.contains(QStringLiteral("height=\"%1mm\"").arg(u.Height() * 0.2)));
    EXPECT_TRUE(gate.GetSelected());
    // Drawn unselected: no red in the picture.
    EXPECT_FALSE(svg.contains(QStringLiteral("#ff0000"), Qt::CaseInsensitive));
    board.SelectAll(false);
    EXPECT_TRUE(board.SelectionAsSvg().isEmpty());

    // Another instance's copy replaces the copy stream and is pasted.
    TPlatine other;
    ByteStream otherCopy;
    other.CopyStream = &otherCopy;
    other.SetMode(TBoardMode::Select);
    EXPECT_FALSE(other.CanPaste());
    EXPECT_FALSE(other.PasteBytes({}));
    // Empty bytes were refused just before and left nothing to paste. These are accepted, written
    // into the second board's own copy stream and pasted from there.
    EXPECT_TRUE(other.PasteBytes(copy.data()));
    EXPECT_EQ(otherCopy.data(), copy.data());
    EXPECT_TRUE(other.CanPaste());
    EXPECT_NE(findComponent<TTestAnd>(other), nullptr);
}

// Paints the board's selected objects onto a device, each while it and its
// stubs are unselected, through the objects' own selection calls, moved so
// that the selection's corner is the device's.
void paintObjectByObject(TPlatine& board, QPaintDevice& device)
{
    QPainter painter(&device);
    painter.setRenderHint(QPainter::Antialiasing);
    const TRect u = board.GetObjectsRect(true);
    // If the selection starts at (100, 200), that point is painted at (0, 0). The callers size
    // their device to the same rectangle, so nothing of it is cut off.
    painter.translate(-u.Left, -u.Top);
    for (const auto& o : board.Objects()) {
        if (!o->GetSelected())
            continue;
        // Only the object being painted is unselected, and it is selected again before the next
        // turn, so the loop's own test still sees the selection as it was. These calls may reach
        // the selection callbacks, so callers that count those have to finish counting first.
        o->SetSelected(false);
        o->Paint(painter);
        o->SetSelected(true);
    }
}

// The picture as the selected objects give it: what the copy's picture
// must equal, however it is made.
QByteArray pictureObjectByObject(TPlatine& board)
{
    const TRect u = board.GetObjectsRect(true);
    // 127 units to the inch make 25.4 / 127 = 0.2 mm for each unit. Size, resolution and the text
    // argument all have to agree with what the board uses, because the two documents are compared
    // byte for byte.
    SvgPicture svg(QSize(u.Width(), u.Height()), 127, QStringLiteral("Quendrix"));
    paintObjectByObject(board, svg);
    return svg.Data();
}

// The selection painted straight into an image, unselected, at the
// picture's 127 units to the inch, on white.
QImage selectionPainted(TPlatine& board)
{
    const TRect u = board.GetObjectsRect(true);
    QImage image(u.Width(), u.Height(), QImage::Format_ARGB32_Premultiplied);
    // 5000 dots to the metre are 127 to the inch (127 / 0.0254), the resolution of the SVG. Fonts
    // sized in points would otherwise come out at a different size here.
    image.setDotsPerMeterX(5000);
    image.setDotsPerMeterY(5000);
    image.fill(Qt::white);
    paintObjectByObject(board, image);
    return image;
}

// An SVG document drawn by Qt's own renderer at one pixel per unit, on white.
QImage rendered(const QByteArray& svg, QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QSvgRenderer renderer(svg);
    QPainter painter(&image);
    // The target rectangle stretches the document over the whole image, so its size in millimetres
    // does not matter and one unit falls on one pixel.
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

// The pixels of `a` that have no pixel of like colour within two pixels in
// `b`: where the pictures differ beyond the edges antialiasing and text
// placement shift by a pixel.
int unmatchedPixels(const QImage& a, const QImage& b)
{
    // Two pixels are alike when red, green and blue each differ by less than 80. Alpha is left
    // out, which is right for images painted on opaque white.
    const auto near = [](QRgb p, QRgb q) {
        return std::abs(qRed(p) - qRed(q)) < 80 && std::abs(qGreen(p) - qGreen(q)) < 80 &&
               std::abs(qBlue(p) - qBlue(q)) < 80;
    };
    int unmatched = 0;
    for (int y = 0; y < a.height(); ++y) {
        // The cast needs 32-bit pixels. The images passed in use Format_ARGB32_Premultiplied and
        // are opaque, so premultiplying has not altered the colour values.
        const auto* row = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        // Read at the same row and column as `a`, without a bounds check, so `b` must be at least
        // as wide and as high as `a`.
        const auto* same = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            bool found = near(row[x], same[x]);
            // Searches the 5 by 5 pixels around the position, cut off at the borders of `b`, and
            // stops at the first match. Most of a white background is settled by the direct
            // comparison before the loop.
            for (int v = std::max(0, y - 2); v <= std::min(b.height() - 1, y + 2) && !found; ++v) {
                const auto* other = reinterpret_cast<const QRgb*>(b.constScanLine(v));
                for (int w = std::max(0, x - 2); w <= std::min(b.width() - 1, x + 2) && !found; ++w)
                    found = near(row[x], other[w]);
            }
            // Counts only pixels of `a` that `b` lacks. A figure present in `b` alone may go
            // unnoticed, so callers compare in both directions.
            unmatched += !found;
        }
    }
    return unmatched;
}

// Pixels not white.
int inkedPixels(const QImage& image)
{
    int inked = 0;
    for (int y = 0; y < image.height(); ++y) {
        // The mask below drops alpha, so only pure white counts as empty; the faintest antialiased
        // edge counts as ink.
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            inked += (row[x] & 0xffffff) != 0xffffff;
    }
    return inked;
}

// Compares the board's picture with the one made object by object over twelve random boards, and
// checks that making it neither calls a selection callback nor alters the selection.
TEST_F(BoardStream, TheCopysPictureIsTheSelectionUnselectedAndTellsNoOne)
{
    int announced = 0;
    board.OnSelectionChange = [&](TPlatine&) { ++announced; };
    // The stub callback is global. The old one is kept and put back at the end, since the new one
    // refers to a local counter.
    const auto stubs = std::exchange(OnStubSelectionChanged, [&](TBauteil&) { ++announced; });
    // The generator's sequence for a given seed is laid down by the C++ standard, so each run
    // builds the same boards and a failing round can be repeated.
    std::mt19937 rng(104);
    for (int round = 0; round < 12; ++round) {
        TPlatine source;
        std::vector<TIOBauteil*> gates;
        const int count = 2 + int(rng() % 30);
        for (int i = 0; i < count; ++i) {
            const int x = 100 + int(rng() % 40) * 150;
            const int y = 100 + int(rng() % 40) * 150;
            if (rng() % 3 == 0)
                gates.push_back(&place<TBTInverter>(source, x, y));
            else
                gates.push_back(&place<TBTAnd>(source, x, y));
        }
        for (int i = 0; i < count; ++i) {
            // Both ends are drawn at random and may be the same gate, which is then skipped. The
            // test for inputs also keeps the remainder below from dividing by 0.
            TIOBauteil& from = *gates[rng() % gates.size()];
            TIOBauteil& to = *gates[rng() % gates.size()];
            if (&from != &to && to.Inputs().size() > 0)
                connect(source, from.Output(0), to.Input(int(rng() % to.Inputs().size())));
        }
        readBoard(board, writeBoard(source));
        // Reading leaves every object on a main board selected, so the selection is cleared before
        // about two thirds of the objects are picked.
        board.SelectAll(false);
        for (const auto& o : board.Objects())
            if (rng() % 3 != 0)
                board.SelectObject(o.get(), true);
        std::vector<bool> selected;
        for (const auto& o : board.Objects())
            selected.push_back(o->GetSelected());
        // Reading and selecting above may have called the callbacks already. From here to the
        // check only the making of the picture counts.
        announced = 0;
        const QByteArray picture = board.SelectionAsSvg();
        EXPECT_EQ(announced, 0) << "round " << round;
        std::vector<bool> after;
        for (const auto& o : board.Objects())
            after.push_back(o->GetSelected());
        EXPECT_EQ(after, selected) << "round " << round;
        // Comes after the checks on callbacks and selection because this helper switches the
        // selection of each object itself.
        EXPECT_EQ(picture, pictureObjectByObject(board)) << "round " << round;
        EXPECT_FALSE(picture.isEmpty()) << "round " << round;
    }
    OnStubSelectionChanged = stubs;
}

// The copy's picture costs what the selection paints: each primitive one
// element with its own attributes, in one group for the whole picture, text
// written once; no group per change of pen or brush.
TEST_F(BoardStream, TheCopysPictureWritesEachPrimitiveOnce)
{
    std::mt19937 rng(1616);
    std::vector<TIOBauteil*> gates;
    for (int i = 0; i < 40; ++i) {
        // Forty gates in eight columns and five rows, 400 apart: the last, i = 39, sits at x 2900
        // and y 1700, so the label at y 2200 lies below the grid.
        const int x = 100 + (i % 8) * 400;
        const int y = 100 + (i / 8) * 400;
        if (i % 3 == 0)
            gates.push_back(&place<TBTInverter>(board, x, y));
        else
            gates.push_back(&place<TBTAnd>(board, x, y));
    }
    for (int i = 0; i < 40; ++i) {
        TIOBauteil& from = *gates[rng() % gates.size()];
        TIOBauteil& to = *gates[rng() % gates.size()];
        if (&from != &to)
            connect(board, from.Output(0), to.Input(int(rng() % to.Inputs().size())));
    }
    auto label = std::make_unique<TText>();
    label->X = 100;
    label->Y = 2200;
    board.Insert(std::move(label));
    board.SelectAll(true);

    RecordingDevice painted;
    paintObjectByObject(board, painted);
    std::map<QString, int> primitives;
    for (const DrawOp& op : painted.ops()) {
        const bool stroked = op.pen.style() != Qt::NoPen;
        const bool filled = op.brush.style() != Qt::NoBrush;
        // Indexed by the recorded kind, so the names have to stay in the order of DrawOp's
        // enumerators.
        static const char* const names[] = {"line", "rect", "ellipse", "polygon", "polyline", "path", "text", "image"};
        // An operation is expected in the SVG only if it leaves a mark. Text, lines and polylines
        // need a pen; the closed shapes, paths and images need a pen or a brush.
        if (op.kind == DrawOp::Text || op.kind == DrawOp::Line || op.kind == DrawOp::Polyline ? stroked
                                                                                             : stroked || filled)
            ++primitives[QLatin1String(names[op.kind])];
    }
    // These lower bounds keep the comparison from passing on a drawing with hardly anything in it.
    ASSERT_GT(primitives[QStringLiteral("text")], 40);
    ASSERT_GT(primitives[QStringLiteral("line")], 100);

    const QByteArray svg = board.SelectionAsSvg();
    std::map<QString, int> elements;
    QXmlStreamReader xml(svg);
    // A circle in the SVG was an ellipse to the painter, so both are counted under one name.
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement)
            ++elements[xml.name() == QLatin1String("circle") ? QStringLiteral("ellipse") : xml.name().toString()];
    EXPECT_FALSE(xml.hasError());
    EXPECT_EQ(elements[QStringLiteral("g")], 1);
    // Goes by what was painted. Elements without a counterpart in the painting, such as the svg
    // root, are not compared.
    for (const auto& [kind, count] : primitives)
        EXPECT_EQ(elements[kind], count) << kind.toStdString();
}

// A board of every class there is, in random selections with wires and
// labels in random fonts: the copy's picture, drawn by an SVG renderer,
// looks as the selection painted straight into an image.
TEST_F(BoardStream, TheCopysPictureLooksAsTheSelectionPainted)
{
    QStringList classes;
    // Creates one object of each registered class just to learn whether it is a component. The
    // object is destroyed at the end of the condition.
    for (const QString& name : BoardObjectClasses().AvailableNames())
        if (dynamic_cast<TIOBauteil*>(BoardObjectClasses().Create(name).get()))
            classes << name;
    ASSERT_GT(classes.size(), 50);
    const QStringList families = {QStringLiteral("Arial"), QStringLiteral("Times New Roman"),
                                  QStringLiteral("Courier New")};
    std::mt19937 rng(16);
    constexpr int kPerRound = 12;
    for (qsizetype first = 0; first < classes.size(); first += kPerRound) {
        const std::string round = "from " + classes[first].toStdString();
        TPlatine source;
        std::vector<TIOBauteil*> parts;
        int x = 100;
        int y = 100;
        int rowHeight = 0;
        for (qsizetype i = first; i < std::min(classes.size(), first + kPerRound); ++i) {
            auto object = BoardObjectClasses().Create(classes[i]);
            auto* part = dynamic_cast<TIOBauteil*>(object.get());
            // Ownership passes from the base class pointer to a component pointer, which Insert
            // takes below. The cast cannot give null, because `classes` holds only names that
            // passed the same cast.
            object.release();
            part->X = x;
            part->Y = y;
            part->LayoutPins();
            source.Insert(std::unique_ptr<TIOBauteil>(part));
            const TRect b = part->GetBounds();
            // Moves the part so that the corner of its bounds, rather than its own X and Y, lies
            // at (x, y). With bounds starting at 90 and x at 100 the shift is 10. This keeps
            // neighbours from overlapping.
            part->MoveBy(x - b.Left, y - b.Top);
            rowHeight = std::max(rowHeight, b.Height());
            x += b.Width() + 100;
            // Past 2400 a new row begins, 100 below the tallest part of the row just filled.
            if (x > 2400) {
                x = 100;
                y += rowHeight + 100;
                rowHeight = 0;
            }
            parts.push_back(part);
        }
        for (int i = 0; i < 6; ++i) {
            TIOBauteil& from = *parts[rng() % parts.size()];
            TIOBauteil& to = *parts[rng() % parts.size()];
            // Some classes have no inputs or no outputs. Skipping them also keeps the remainder in
            // the next line from dividing by 0.
            if (&from != &to && !from.Outputs().empty() && !to.Inputs().empty())
                connect(source, from.Output(0), to.Input(int(rng() % to.Inputs().size())));
        }
        for (int i = 0; i < 2; ++i) {
            auto label = std::make_unique<TText>();
            label->X = 100 + int(rng() % 1500);
            label->Y = y + rowHeight + 100 + 150 * i;
            label->Font.Name = families[rng() % families.size()];
            // Heights run from -20 to -59, and the style below takes all sixteen combinations of
            // its four lowest bits.
            label->Font.Height = -(20 + int(rng() % 40));
            label->Font.Style = std::uint8_t(rng() % 16);
            label->Font.Color = TColor(rng() % 0xffffff);
            label->SetText(QStringLiteral("Messwert %1 µV").arg(rng() % 1000));
            source.Insert(std::move(label));
        }
        source.SetMode(TBoardMode::Select);
        for (const auto& o : source.Objects())
            if (rng() % 3 != 0)
                source.SelectObject(o.get(), true);
        // The random choice may pick nothing that has an extent, and an image needs one.
        if (source.GetObjectsRect(true).IsEmpty())
            continue;
        const QImage painted = selectionPainted(source);
        const QImage picture = rendered(source.SelectionAsSvg(), painted.size());
        // The tolerance is one pixel in a hundred inked ones: 5000 inked pixels allow 50 without a
        // match. Below 100 the division gives 0 and nothing is tolerated.
        const int inked = inkedPixels(painted);
        EXPECT_GT(inked, 0) << round;
        // A few pixels of text set with other hinting may stand alone.
        EXPECT_LE(unmatchedPixels(picture, painted), inked / 100) << round;
        // The first comparison finds ink the picture has too much; this one finds ink it lacks.
        EXPECT_LE(unmatchedPixels(painted, picture), inked / 100) << round;
    }
}

// Records whatever reaches the progress window.
class CountingProgress final : public TProgressSink {
public:
    void SetCaption(const QString&) override { ++calls; }
    void SetPosition(int) override { ++calls; }
    void ShowProgress() override { ++calls; }
    void CloseProgress() override { ++calls; }
    int calls = 0;
};

// Random selections of boards of every class, numbered beyond the first of
// their prefix, wired, with labels, a panel-bound component and its states
// shown in every other round: the picture made from the copy's bytes and
// the selection's look is byte for byte the one the selection gave, also
// after the selection was deleted. Making it tells no one: no progress,
// no stub repaint, no element set-up; the modified mark, the panel and
// what the components offer other programs stay.
TEST_F(BoardStream, TheCopysPictureIsMadeFromItsBytesAsTheSelectionLooked)
{
    registerTestPanelClasses();
    // Every component class whose copy reads back without its front panel.
    QStringList classes;
    for (const QString& name : BoardObjectClasses().AvailableNames()) {
        std::unique_ptr<TBauteil> object = BoardObjectClasses().Create(name);
        if (!dynamic_cast<TIOBauteil*>(object.get()))
            continue;
        // A lone object is written and read on boards without a panel design. A class that stores
        // panel data throws a StreamError here and is left out, since the rounds below write their
        // boards without counting on such classes.
        TPlatine alone;
        alone.Insert(std::move(object));
        try {
            TPlatine back;
            readBoard(back, writeBoard(alone));
            classes << name;
        } catch (const StreamError&) {
        }
    }
    ASSERT_GT(classes.size(), 50);
    CountingProgress progress;
    // Set only after the trial reads above, which would report progress too. The sink, the stub
    // callback and the set-up refer to local objects, so they are undone at the end.
    SetProgressSink(&progress);
    int told = 0;
    const auto stubs = std::exchange(OnStubSelectionChanged, [&](TBauteil&) { ++told; });
    const int setupKey = ElementBinder().AddSetup([&](TIOBauteil&, TFP_Element&) { ++told; });
    std::mt19937 rng(2024);
    constexpr int kPerRound = 12;
    for (qsizetype first = 0; first < classes.size(); first += kPerRound) {
        const std::string round = "from " + classes[first].toStdString();
        // Built, then read as a project is: the board the user has.
        TDesignStandIn sourcePanel;
        TPlatine source;
        source.SetPanelDesign(&sourcePanel);
        std::vector<TIOBauteil*> parts;
        int x = 100;
        for (qsizetype i = first; i < std::min(classes.size(), first + kPerRound); ++i) {
            // Twice each: the second carries the number 2.
            for (int twice = 0; twice < 2; ++twice) {
                auto object = BoardObjectClasses().Create(classes[i]);
                // The object has no owner between this release and the Insert below. The cast
                // succeeds because the class list was filtered by it.
                auto* part = dynamic_cast<TIOBauteil*>(object.release());
                part->X = x;
                part->Y = 100 + 1200 * twice;
                part->LayoutPins();
                source.Insert(std::unique_ptr<TIOBauteil>(part));
                const TRect b = part->GetBounds();
                part->MoveBy(x - b.Left, 100 + 1200 * twice - b.Top);
                // The first of the pair adds 0, so both stand in the same column at y 100 and
                // 1300. Only after the second does x move on by its width and 100.
                x += twice * (b.Width() + 100);
                parts.push_back(part);
            }
        }
        bindTestElement(place<TPanelConst>(source, 100, 2600), sourcePanel, QStringLiteral("Regler"));
        // Servers offering their inputs to other programs under their names.
        parts.push_back(&place<TBT_DDE_Server>(source, 600, 2600));
        parts.push_back(&place<TBT_DDE_Server>(source, 1100, 2600));
        for (int i = 0; i < 10; ++i) {
            TIOBauteil& from = *parts[rng() % parts.size()];
            TIOBauteil& to = *parts[rng() % parts.size()];
            if (&from != &to && !from.Outputs().empty() && !to.Inputs().empty())
                connect(source, from.Output(0), to.Input(int(rng() % to.Inputs().size())));
        }
        auto label = std::make_unique<TText>();
        label->X = 300;
        label->Y = 2800;
        label->SetText(QStringLiteral("Messwert µV"));
        source.Insert(std::move(label));
        TDesignStandIn livePanel;
        TPlatine live;
        ByteStream copy;
        live.CopyStream = &copy;
        live.SetPanelDesign(&livePanel);
        readBoard(live, writeBoard(source));
        live.SelectAll(false);
        live.NormalizeAllWires();
        live.SetMode(TBoardMode::Select);
        // States are off for the first twelve classes, on for the next twelve, and so on: first =
        // 12 gives 1 and shows them.
        live.ShowComponentStates(first / kPerRound % 2 == 1);
        for (const auto& o : live.Objects())
            if (rng() % 3 != 0)
                live.SelectObject(o.get(), true);
        if (!live.HasSelection())
            continue;
        live.CopySelection();
        const QByteArray looked = live.SelectionAsSvg();
        const QByteArray copied = live.CopiedBytes();
        // Bytes, picture and look are all taken before the deletion that follows. The picture made
        // later has only the bytes and the look to go by.
        const TPlatine::TLook look = live.SelectionLook();
        live.DeleteSelected();

        // Gives the panel a selected element that making the picture could disturb. It is added
        // after the deletion, so the count taken next holds for the rest of the round.
        TFP_Element& kept = livePanel.AddElement(TTestElement::StaticClassName());
        livePanel.SelectElement(livePanel.IndexOfElement(&kept));
        const int panelElements = livePanel.ElementCount();
        ProjectModified = false;
        progress.calls = 0;
        told = 0;
        // Taken after the deletion, so it lists what the remaining components offer. Servers
        // brought to life from the copied bytes must not add to it or take names away.
        const QStringList offered = misc::dde::Server::Instance().ItemNames();
        // A static function: it gets no board, only the bytes and the look, and must still give
        // the same document as the selection did before it was deleted.
        const QByteArray picture = TPlatine::CopyAsSvg(copied, look);
        EXPECT_FALSE(picture.isEmpty()) << round;
        EXPECT_EQ(picture, looked) << round;
        EXPECT_EQ(progress.calls, 0) << round;
        EXPECT_EQ(told, 0) << round;
        EXPECT_FALSE(ProjectModified) << round;
        EXPECT_EQ(livePanel.ElementCount(), panelElements) << round;
        EXPECT_TRUE(livePanel.IsSelected(&kept)) << round;
        // What the board's components offer other programs.
        EXPECT_EQ(misc::dde::Server::Instance().ItemNames(), offered) << round;
    }
    // All three refer to locals of this test and would be called by later tests if they stayed in
    // place.
    ElementBinder().RemoveSetup(setupKey);
    OnStubSelectionChanged = stubs;
    SetProgressSink(nullptr);
}

// Each kind of primitive the painter knows, with the pens, brushes and
// transforms the board's objects use and more, written as SVG and drawn
// again, looks as painted straight into an image.
TEST(SvgPictureTest, EveryPrimitiveLooksAsPainted)
{
    struct Case {
        const char* name;
        std::function<void(QPainter&)> paint;
    };
    QImage dots(4, 4, QImage::Format_ARGB32);
    for (int i = 0; i < 16; ++i)
        dots.setPixel(i % 4, i / 4, (i % 3) ? qRgb(200, 30, 30) : qRgb(20, 20, 200));
    QPainterPath curve;
    curve.moveTo(20, 150);
    curve.cubicTo(60, 20, 140, 280, 180, 150);
    curve.quadTo(200, 60, 120, 40);
    curve.closeSubpath();
    // A second figure inside the path, added after the first was closed, so the path data needs
    // more than one subpath.
    curve.addEllipse(QRectF(70, 120, 40, 30));
    QLinearGradient across(QPointF(20, 20), QPointF(180, 20));
    across.setColorAt(0, Qt::yellow);
    across.setColorAt(1, QColor(0, 0, 160));
    QLinearGradient diagonal(QPointF(0, 0), QPointF(200, 200));
    diagonal.setColorAt(0, Qt::green);
    diagonal.setColorAt(0.5, QColor(255, 0, 0, 128));
    diagonal.setColorAt(1, Qt::black);
    // The focal point (70, 80) lies about 36 from the centre, well within the radius of 80, so the
    // gradient is visibly off centre.
    QRadialGradient round(QPointF(100, 100), 80, QPointF(70, 80));
    round.setColorAt(0, Qt::white);
    round.setColorAt(1, Qt::darkMagenta);
    const std::vector<Case> cases = {
        {"lines in pens of every width",
         [](QPainter& p) {
             // Width 0 is Qt's cosmetic pen, drawn one pixel wide under any transform; the others
             // grow from 1 to 5.
             for (int w = 0; w < 6; ++w) {
                 p.setPen(QPen(QColor(40 * w, 0, 200 - 30 * w), w));
                 p.drawLine(QLineF(20, 20 + 30 * w, 180, 40 + 25 * w));
             }
         }},
        {"dashes, caps and joins",
         [](QPainter& p) {
             p.setPen(QPen(Qt::black, 4, Qt::DashLine, Qt::FlatCap, Qt::MiterJoin));
             p.drawPolyline(QPolygonF({QPointF(20, 30), QPointF(180, 30), QPointF(100, 90)}));
             p.setPen(QPen(Qt::blue, 6, Qt::DotLine, Qt::RoundCap, Qt::RoundJoin));
             p.drawLine(20, 120, 180, 120);
             p.setPen(QPen(Qt::darkGreen, 0, Qt::DashDotLine));
             p.drawRect(20, 140, 160, 40);
         }},
        {"rectangles filled, outlined and both",
         [](QPainter& p) {
             p.fillRect(QRect(10, 10, 80, 60), QColor(255, 128, 0));
             p.setPen(QPen(Qt::black, 3));
             p.setBrush(QColor(0, 128, 255, 100));
             p.drawRect(QRect(60, 40, 100, 120));
             p.setBrush(Qt::NoBrush);
             p.drawRoundedRect(QRectF(20, 100, 70, 80), 12, 8);
         }},
        {"ellipses and circles",
         [](QPainter& p) {
             p.setPen(QPen(Qt::red, 2));
             p.drawEllipse(QRectF(20, 20, 160, 60));
             p.setBrush(Qt::cyan);
             p.drawEllipse(QPointF(100, 140), 40, 40);
             // Qt counts these angles in sixteenths of a degree: the arc starts at 30 degrees and
             // spans 200.
             p.drawArc(QRectF(10, 90, 60, 60), 30 * 16, 200 * 16);
             p.drawPie(QRectF(130, 90, 60, 60), 0, 120 * 16);
             p.drawChord(QRectF(120, 10, 70, 50), 45 * 16, 180 * 16);
         }},
        {"polygons by both fill rules",
         [](QPainter& p) {
             // The outline crosses itself. The odd-even rule leaves the middle of the star empty,
             // the winding rule fills it.
             const QPolygonF star({QPointF(50, 10), QPointF(80, 90), QPointF(10, 40), QPointF(90, 40),
                                   QPointF(20, 90)});
             p.setPen(Qt::black);
             p.setBrush(Qt::darkYellow);
             p.drawPolygon(star, Qt::OddEvenFill);
             p.drawPolygon(star.translated(100, 100), Qt::WindingFill);
             p.drawConvexPolygon(QPolygonF({QPointF(120, 10), QPointF(190, 20), QPointF(150, 80)}));
         }},
        {"paths with curves and closed figures",
         [&](QPainter& p) {
             p.setPen(QPen(Qt::darkBlue, 3));
             p.setBrush(QColor(255, 200, 200));
             p.drawPath(curve);
             // A copy, because each case paints twice, once on the SVG and once on the image, and
             // the shared curve has to keep its fill rule for the second time.
             QPainterPath winding = curve;
             winding.setFillRule(Qt::WindingFill);
             p.translate(5, 5);
             p.setBrush(Qt::NoBrush);
             p.strokePath(winding, QPen(Qt::gray, 1));
         }},
        {"gradients",
         [&](QPainter& p) {
             p.fillRect(QRectF(20, 20, 160, 40), across);
             // The gradient runs from x 20 to 180 in painter coordinates, not across each
             // rectangle. This one ends at 100, so it shows only the first half of the colours.
             p.fillRect(QRectF(20, 70, 80, 30), across);
             p.setPen(Qt::NoPen);
             p.setBrush(diagonal);
             p.drawEllipse(QRectF(20, 110, 80, 80));
             p.setBrush(round);
             p.drawRect(QRectF(110, 110, 80, 80));
         }},
        {"text in fonts, styles and colours",
         [](QPainter& p) {
             QFont f(QStringLiteral("Arial"));
             f.setPixelSize(18);
             p.setFont(f);
             p.setPen(Qt::black);
             p.drawText(QPointF(10, 30), QStringLiteral("Sollwert 12,5 V"));
             f.setBold(true);
             f.setFamily(QStringLiteral("Times New Roman"));
             p.setFont(f);
             p.setPen(QColor(0, 120, 0));
             p.drawText(QRectF(0, 40, 200, 30), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("rechts"));
             f.setBold(false);
             f.setItalic(true);
             f.setUnderline(true);
             f.setFamily(QStringLiteral("Courier New"));
             p.setFont(f);
             p.setPen(Qt::blue);
             p.drawText(QRectF(0, 80, 200, 60), Qt::AlignCenter, QStringLiteral("zwei\nZeilen"));
             // A size in points depends on the device: 8 points at 127 dots to the inch are about
             // 14 pixels. It looks alike only if both devices report the same resolution.
             QFont points(QStringLiteral("Arial"), 8);
             p.setFont(points);
             p.setPen(Qt::red);
             p.drawText(QPointF(10, 180), QStringLiteral("8 Punkte"));
         }},
        {"rotated, scaled and transparent",
         [](QPainter& p) {
             p.translate(100, 100);
             p.rotate(-30);
             p.setPen(QPen(Qt::black, 2));
             p.setBrush(Qt::yellow);
             p.drawRect(-60, -20, 120, 40);
             QFont f(QStringLiteral("Arial"));
             f.setPixelSize(16);
             p.setFont(f);
             p.drawText(QPointF(-50, 5), QStringLiteral("gedreht"));
             p.scale(1.5, 0.5);
             p.setPen(QPen(Qt::darkRed, 0));
             p.drawEllipse(QPointF(0, 120), 40, 40);
             p.resetTransform();
             p.setOpacity(0.5);
             p.fillRect(QRect(120, 120, 60, 60), Qt::blue);
         }},
        {"images",
         [&](QPainter& p) {
             // As an SVG renderer scales them.
             p.setRenderHint(QPainter::SmoothPixmapTransform);
             p.drawImage(QRectF(10, 10, 80, 80), dots);
             // Takes only the upper two rows of the four, so the source rectangle must be
             // honoured; each pixel becomes a 20 by 20 square.
             p.drawPixmap(QRectF(110, 110, 80, 40), QPixmap::fromImage(dots), QRectF(0, 0, 4, 2));
         }},
    };
    for (const Case& c : cases) {
        SvgPicture svg(QSize(200, 200), 127, QStringLiteral("Quendrix"));
        QPainter onSvg(&svg);
        onSvg.setRenderHint(QPainter::Antialiasing);
        // Offset as a board's selection is.
        onSvg.translate(-1000, -2000);
        // The two moves cancel out, so a case paints at the same coordinates as on the plain
        // image, also after a resetTransform of its own.
        onSvg.translate(1000, 2000);
        c.paint(onSvg);
        // Painting on the SVG has to be finished before its data is read below.
        onSvg.end();
        QImage painted(200, 200, QImage::Format_ARGB32_Premultiplied);
        painted.setDotsPerMeterX(5000);
        painted.setDotsPerMeterY(5000);
        painted.fill(Qt::white);
        QPainter direct(&painted);
        direct.setRenderHint(QPainter::Antialiasing);
        c.paint(direct);
        direct.end();
        const QImage picture = rendered(svg.Data(), painted.size());
        const int inked = inkedPixels(painted);
        // Besides ruling out an empty painting, this keeps the one per cent tolerance below at two
        // pixels or more.
        EXPECT_GT(inked, 200) << c.name;
        EXPECT_LE(unmatchedPixels(picture, painted), inked / 100) << c.name << "\n" << svg.Data().toStdString();
        EXPECT_LE(unmatchedPixels(painted, picture), inked / 100) << c.name << "\n" << svg.Data().toStdString();
    }
}

// A label's text and font name with the markup's characters, characters
// beyond ASCII and ones XML cannot hold come out as a well-formed document
// that gives the text back, less what XML cannot hold.
TEST_F(BoardStream, TheCopysPictureEscapesWhatALabelSays)
{
    const std::vector<std::pair<QString, QString>> texts = {
        {QStringLiteral("a & b < c > \"d\" 'e'"), QStringLiteral("a & b < c > \"d\" 'e'")},
        {QStringLiteral("Größe µ ≤ 5 € 漢字 😀"), QStringLiteral("Größe µ ≤ 5 € 漢字 😀")},
        {QStringLiteral("&amp; <!-- ]]> </text>"), QStringLiteral("&amp; <!-- ]]> </text>")},
        {QStringLiteral("x") + QChar(1) + QChar('y') + QChar(8) + QChar('z') + QChar(0xFFFF) + QChar(0xD800) + QChar('!'),
         QStringLiteral("xyz!")},
        {QStringLiteral("  zwei  Lücken  "), QStringLiteral("  zwei  Lücken  ")},
    };
    for (const auto& [text, shown] : texts) {
        TPlatine board;
        auto label = std::make_unique<TText>();
        label->X = 500;
        label->Y = 500;
        label->SetText(text);
        label->Font.Name = QStringLiteral("Arial & \"Sans\" <x>");
        // Insert takes the label over and returns a reference to it, which stays usable here. The
        // local board hides the fixture's, so each text gets a picture of its own.
        board.SelectObject(&board.Insert(std::move(label)), true);
        const QByteArray svg = board.SelectionAsSvg();
        QXmlStreamReader xml(svg);
        QString read;
        QString family;
        while (!xml.atEnd()) {
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("text")) {
                // Each run of one script is a text element of its own.
                family = xml.attributes().value(QLatin1String("font-family")).toString();
                read += xml.readElementText();
            }
        }
        EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString() << "\n" << svg.toStdString();
        EXPECT_EQ(read, shown);
        EXPECT_EQ(family, QStringLiteral("Arial & \"Sans\" <x>"));
        // Well-formed XML is not yet a picture, so Qt's SVG parser has to accept the document as
        // well.
        EXPECT_TRUE(QSvgRenderer(svg).isValid());
    }
}

// -------------------------------------------------------- damaged input

TEST_F(BoardStream, AFailedReadLeavesTheBoardAsItWas)
{
    TPlatine source;
    buildCircuit(source);
    const QByteArray bytes = writeBoard(source);
    place<TTestAnd>(board, 5000, 5000);
    board.PrintSettings.Headline = QStringLiteral("kept");
    const QByteArray before = writeBoard(board);
    int removed = 0;
    board.OnEntferneBauteil = [&](TPlatine&, TIOBauteil&) { ++removed; };
    int failures = 0;
    // Cuts the stream at each length from 2 to one byte short of the whole and reads it into a
    // board that already has content. Each cut has to throw, which makes size - 2 failures.
    for (qsizetype cut = 2; cut < bytes.size(); ++cut) {
        try {
            readBoard(board, bytes.left(cut));
        } catch (const StreamError&) {
            ++failures;
        }
        ASSERT_EQ(writeBoard(board), before) << "cut at " << cut;
        // The gate and the three objects that came with it when it was placed.
        ASSERT_EQ(board.ObjectCount(), 1 + 3);
    }
    EXPECT_EQ(failures, bytes.size() - 2);
    // At least some cuts failed late enough for components to be on the board already. Those are
    // taken out again, and the removal callback hears of it.
    EXPECT_GT(removed, 0);
}

TEST_F(BoardStream, AnUnknownClassIsNamed)
{
    // A damaged name is quoted printable and cut to a readable length.
    const struct {
        // In the second case the quote covers 50 stored characters: three letters, three control
        // characters written as escapes, and 44 of the 300 letters Q, followed by an ellipsis.
        QString stored;
        QString quoted;
    } cases[] = {
        {QStringLiteral("TBTWarpDrive"), QStringLiteral("\"TBTWarpDrive\"")},
        {QStringLiteral("TBT\x01\r\n") + QString(300, u'Q'),
         QStringLiteral("\"TBT\\x01\\x0D\\x0A") + QString(44, u'Q') + QStringLiteral("…\"")},
    };
    for (const auto& c : cases) {
        ByteStream stream(true);
        StreamWriter w(stream);
        w.writeInteger(1);
        w.writeString(c.stored);
        w.writeInteger(0);
        try {
            readBoard(board, stream.data());
            ADD_FAILURE() << "no error";
        } catch (const StreamError& e) {
            EXPECT_EQ(e.kind(), StreamError::Kind::UnknownClass);
            // The detail keeps the name exactly as stored; only the message shows it shortened and
            // escaped.
            EXPECT_EQ(e.detail(), c.stored);
            EXPECT_TRUE(e.message().contains(c.quoted)) << e.message().toStdString();
        }
    }
}

// A macro nested `levels` deep.
QByteArray nestedMacros(int levels)
{
    TPlatine b;
    // A std::function because the lambda has to call itself by name. With two levels it adds a
    // macro to `b`, another inside that one, and stops with the innermost board empty.
    std::function<void(TPlatine&, int)> nest = [&](TPlatine& holder, int left) {
        if (left > 0)
            AddMacro(holder, 100, 100, [&](TPlatine& inner) { nest(inner, left - 1); });
    };
    nest(b, levels);
    return writeBoard(b);
}

// Reads a chain of macros at the limit and one level beyond it. Walking down the first chain shows
// that no level was dropped.
TEST_F(BoardStream, MacroNestingIsBounded)
{
    TPlatine fine;
    readBoard(fine, nestedMacros(kMaxMacroDepth));
    const TPlatine* deepest = &fine;
    int depth = 0;
    while (auto* m = findComponent<TMakro>(*deepest)) {
        deepest = m->InnerBoard();
        ++depth;
    }
    EXPECT_EQ(depth, kMaxMacroDepth);
    EXPECT_EQ(deepest->MacroDepth(), kMaxMacroDepth);

    try {
        // Building and writing such a chain works; it is the reading that refuses it, and nothing
        // of the outer macros stays on the board.
        readBoard(board, nestedMacros(kMaxMacroDepth + 1));
        FAIL();
    } catch (const StreamError& e) {
        EXPECT_EQ(e.kind(), StreamError::Kind::BadValue);
        // The number is written out here, so a new limit in kMaxMacroDepth means changing this
        // line too.
        EXPECT_TRUE(e.message().contains(QStringLiteral("32")));
    }
    EXPECT_EQ(board.ObjectCount(), 0);
}

// A macro whose inner board is the board that holds it.
class TLoopMacro : public TMakro {
    QX_CLASS(TLoopMacro)

public:
    // The owner is the board that holds the macro, so reading the inner board would read into the
    // board that is being read.
    TPlatine* InnerBoard() const override { return Owner; }
};

TEST_F(BoardStream, AMacroThatContainsItselfIsRefused)
{
    BoardObjectClasses().Register<TLoopMacro>();
    TPlatine source;
    AddMacro(source, 100, 100, [](TPlatine&) {});
    QByteArray bytes = writeBoard(source);
    // A class name is stored behind its length. The new name has 10 characters instead of 6, so
    // the length byte changes from 06 to 0A along with it; the rest of the record stays as a macro
    // wrote it.
    bytes.replace(QByteArray("\x06TMakro"), QByteArray("\x0ATLoopMacro"));
    EXPECT_THROW(readBoard(board, bytes), StreamError);
    EXPECT_EQ(board.ObjectCount(), 0);
}

} // namespace
