// Broken project files read as the program reads them: whole projects with
// the front panel, the recorders and every component family registered,
// loaded into a project that shows a good project in the real front panel
// window.
//
// The files tests/data/broken/panel-*.prj come from the generator below: a
// good project (a switch with pictures of its own, a week timer, a label
// and a bevel on the panel, a titled panel window of two pages) written by
// the program's own writer, then cut or patched at one named place. To make
// them again, run
//   QX_WRITE_BROKEN_FILES=tests/data/broken build/tests/broken_project_tests
// from the source folder.

#include "app/Families.h"
#include "core/FrontPanelSeam.h"
#include "core/Globals.h"
#include "core/ProjectFile.h"
#include "core/Stream.h"
#include "frontpanel/design/Design.h"
#include "frontpanel/elements/decorations/FP_Deco.h"
#include "frontpanel/elements/switches/FP_Schalter.h"
#include "frontpanel/elements/clocks/FP_WochenSchaltuhr.h"
#include "frontpanel/window/Frontplatte.h"
#include "frontpanel/components/BT_Schalter.h"
#include "frontpanel/components/BT_Uhren.h"
#include "tests/core/EngineTestSupport.h"
#include "tests/support/TestSupport.h"
#include "workbench/Project.h"

#include <QDir>
#include <QFileInfo>
#include <QtEndian>

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <vector>

namespace {

// The program's language for as long as it lives.
class LanguageScope {
public:
    explicit LanguageScope(int language) : m_previous(Language) { Language = std::uint8_t(language); }
    ~LanguageScope() { Language = m_previous; }
    LanguageScope(const LanguageScope&) = delete;
    LanguageScope& operator=(const LanguageScope&) = delete;

private:
    std::uint8_t m_previous;
};

QByteArray streamOf(const std::function<void(StreamWriter&)>& write)
{
    ByteStream stream(true);
    StreamWriter writer(stream);
    write(writer);
    return stream.data();
}

TBitmap picture(QColor colour)
{
    QImage image(16, 12, QImage::Format_RGB32);
    image.fill(colour);
    image.setPixel(3, 4, qRgb(0, 0, 0));
    return {image, 24};
}

// ------------------------------------------------------------ the generator

// The week timer's entries in the good project.
constexpr int kSwitchingTimes = 3;

// A good project and the parts of its stream the damages aim at, each as
// the writer writes it on its own.
struct GoodProject {
    QByteArray Bytes;
    // The switch's element-in-board record and its stored on-picture.
    QByteArray SwitchRecord, SwitchPicture;
    // The week timer's element stream, which ends with its switching times.
    QByteArray TimerStream, TimerTimes;
    QByteArray Decorations, Window;
};

// Written through a project with the real front panel window, in German.
GoodProject writeGoodProject(const QString& file)
{
    LanguageScope german(0);
    TFrontplatte panel;
    TProject project;
    project.SetPanel(&panel);
    project.New();

    // The circuit goes into the project through the board stream, so each
    // component gets its element in the root design, as when it is placed.
    TPlatine draft;
    const std::unique_ptr<TDesign> draftDesign = CreateDesign();
    draft.SetPanelDesign(draftDesign.get());
    place<TBTSchalter>(draft, 100, 100);
    place<TBTWochenSchaltuhr>(draft, 100, 400);
    readBoard(*project.RootBoard(), writeBoard(draft, false), kCurrentFileVersion, false);

    auto& root = dynamic_cast<TPanelDesign&>(*project.RootDesign());
    auto& sw = dynamic_cast<TSchalter&>(*findComponent<TBTSchalter>(*project.RootBoard())->FPElement());
    sw.SetDarstellung(dsUser);
    sw.OnBitmap = picture(Qt::green);
    sw.OffBitmap = picture(Qt::red);
    sw.SetElementBounds(QRect(20, 20, 40, 40));
    auto& timer = dynamic_cast<TWochenSchaltuhr&>(*findComponent<TBTWochenSchaltuhr>(*project.RootBoard())->FPElement());
    timer.Schedule.Times = {{7, 30, 0, 2, true}, {18, 0, 0, 2, false}, {9, 0, 0, 7, true}};
    timer.SetElementBounds(QRect(80, 20, 160, 60));

    auto& label = dynamic_cast<TBeschriftung&>(root.AddElement(TBeschriftung::StaticClassName()));
    label.SetLabelText(QStringLiteral("Pumpe 1"));
    label.SetElementBounds(QRect(20, 90, 120, 20));
    root.AddElement(TRahmen::StaticClassName()).SetElementBounds(QRect(10, 10, 250, 110));

    TPanelWindowRecord record = panel.ProjectRecord();
    record.Left = 40;
    record.Top = 30;
    record.Width = 320;
    record.Height = 200;
    record.Titel = QStringLiteral("Pumpenstation");
    record.Pages = QStringList{PanelPageName(1), PanelPageName(2)};
    panel.ApplyProjectRecord(record);
    if (!project.Save(file))
        return {};

    GoodProject good;
    good.Bytes = readTestFile(file);
    good.SwitchRecord = streamOf([&](StreamWriter& w) { root.WriteElement(&sw, w); });
    good.SwitchPicture = BitmapFileImage(sw.OnBitmap);
    good.TimerStream = streamOf([&](StreamWriter& w) { timer.WriteToStream(w); });
    good.TimerTimes = streamOf([&](StreamWriter& w) { timer.Schedule.WriteList(w); });
    good.Decorations = streamOf([&](StreamWriter& w) { root.SaveDecorations(w); });
    good.Window = streamOf([&](StreamWriter& w) { project.CurrentRecord().Write(w); });
    project.SetPanel(nullptr);
    return good;
}

// A damaged copy of the good project and where its damage lies: the reader
// must stop there with the error named.
struct Damaged {
    QByteArray Bytes;
    qint64 From = 0, To = 0;
};

struct Damage {
    const char* File;
    StreamError::Kind Kind;
    std::function<Damaged(const GoodProject&)> Make;
};

// Where a part lies in the project; -1 when it is not there exactly once.
qint64 placeOf(const QByteArray& whole, const QByteArray& part)
{
    const qsizetype at = whole.indexOf(part);
    return at >= 0 && whole.indexOf(part, at + 1) < 0 ? at : -1;
}

Damaged cutInside(const QByteArray& whole, qint64 at, qint64 size)
{
    if (at < 0)
        return {};
    const qint64 cut = at + size / 2;
    return {whole.left(cut), at, cut};
}

// The week timer's count of switching times replaced by another.
Damaged timesCount(const GoodProject& good, std::int32_t count)
{
    const qint64 stream = placeOf(good.Bytes, good.TimerStream);
    if (stream < 0 || !good.TimerStream.endsWith(good.TimerTimes))
        return {};
    const QByteArray stored = streamOf([](StreamWriter& w) { w.writeInteger(kSwitchingTimes); });
    if (!good.TimerTimes.startsWith(stored))
        return {};
    const qint64 at = stream + good.TimerStream.size() - good.TimerTimes.size();
    const QByteArray other = streamOf([&](StreamWriter& w) { w.writeInteger(count); });
    return {QByteArray(good.Bytes).replace(at, stored.size(), other), at, at + other.size()};
}

const std::vector<Damage>& damages()
{
    static const std::vector<Damage> table{
        {"panel-truncated-element-record.prj", StreamError::Kind::Truncated,
         [](const GoodProject& good) {
             return cutInside(good.Bytes, placeOf(good.Bytes, good.SwitchRecord), good.SwitchRecord.size());
         }},
        {"panel-unknown-decoration-class.prj", StreamError::Kind::UnknownClass,
         [](const GoodProject& good) {
             const qint64 block = good.Bytes.size() - good.Window.size() - good.Decorations.size();
             const QByteArray name = TBeschriftung::StaticClassName().toLatin1();
             const qint64 at = good.Bytes.indexOf(name, block);
             if (block < 0 || at < 0)
                 return Damaged{};
             // As long as the stored name, so nothing else moves.
             return Damaged{QByteArray(good.Bytes).replace(at, name.size(), "TVerschwunden"), block, at};
         }},
        {"panel-negative-switching-time-count.prj", StreamError::Kind::BadValue,
         [](const GoodProject& good) { return timesCount(good, -1); }},
        {"panel-huge-switching-time-count.prj", StreamError::Kind::BadValue,
         [](const GoodProject& good) { return timesCount(good, INT_MAX); }},
        {"panel-truncated-window-part.prj", StreamError::Kind::Truncated,
         [](const GoodProject& good) {
             return cutInside(good.Bytes, good.Bytes.size() - good.Window.size(), good.Window.size());
         }},
        {"panel-switch-picture-beyond-the-end.prj", StreamError::Kind::Truncated,
         [](const GoodProject& good) {
             const qint64 record = placeOf(good.Bytes, good.SwitchRecord);
             const qint64 at = record < 0 ? -1 : good.Bytes.indexOf(good.SwitchPicture, record);
             if (at < 0)
                 return Damaged{};
             // The bitmap file header's length field claims a megabyte.
             QByteArray bytes = good.Bytes;
             qToLittleEndian<quint32>(1000000, bytes.data() + at + 2);
             return Damaged{bytes, at, at};
         }},
    };
    return table;
}

TEST(BrokenPanelFiles, EachIsAGoodProjectDamagedInOnePlace)
{
    RegisterProgramClasses();
    TempExeFolder exe;
    const GoodProject good = writeGoodProject(exe.file(QStringLiteral("good.prj")));
    ASSERT_FALSE(good.Bytes.isEmpty());
    ASSERT_TRUE(good.Bytes.endsWith(good.Decorations + good.Window));
    // The good project reads whole.
    const TProjectContents read = TProjectReader().Read(good.Bytes);
    EXPECT_EQ(read.Window.Titel, QStringLiteral("Pumpenstation"));

    const QString writeTo = qEnvironmentVariable("QX_WRITE_BROKEN_FILES");
    for (const Damage& damage : damages()) {
        SCOPED_TRACE(damage.File);
        const Damaged damaged = damage.Make(good);
        ASSERT_FALSE(damaged.Bytes.isEmpty()) << "the place of the damage is not in the project";
        try {
            TProjectReader().Read(damaged.Bytes);
            ADD_FAILURE() << "read";
        } catch (const StreamError& e) {
            EXPECT_EQ(e.kind(), damage.Kind) << e.message().toStdString();
            EXPECT_GE(e.offset(), damaged.From);
            EXPECT_LE(e.offset(), damaged.To);
        }
        const QString name = QString::fromLatin1(damage.File);
        if (!writeTo.isEmpty()) {
            EXPECT_TRUE(writeTestFile(QDir(writeTo).filePath(name), damaged.Bytes));
            continue;
        }
        EXPECT_EQ(readTestFile(testDataFile(QStringLiteral("broken/") + name)), damaged.Bytes)
            << "the stored file is not the generator's: make it again (see the top of this file)";
    }
}

// ------------------------------------------------------------ loading them

// A project showing a good project in the real front panel window.
class BrokenProjects : public ::testing::Test {
protected:
    // Before the project makes its first design.
    static void SetUpTestSuite() { RegisterProgramClasses(); }
    BrokenProjects()
    {
        project.SetPanel(&panel);
        good = writeGoodProject(exe.file(QStringLiteral("good.prj")));
    }
    ~BrokenProjects() override
    {
        project.SetPanel(nullptr);
        ProjectFileName.clear();
        ProjectFolder.clear();
    }

    // What the user sees of the project.
    struct Shown {
        TPlatine* Board;
        std::vector<TBauteil*> Objects;
        TDesign* Design;
        std::vector<TFP_Element*> Elements;
        TPanelWindowRecord Record, PanelRecord;
        QString Title, Name;

        bool operator==(const Shown&) const = default;
    };
    Shown shown()
    {
        Shown s{project.RootBoard(), {}, project.RootDesign(), {}, project.PanelRecord(), panel.ProjectRecord(),
                panel.windowTitle(), project.ProjectName()};
        for (const auto& o : project.RootBoard()->Objects())
            s.Objects.push_back(o.get());
        const auto& root = dynamic_cast<TPanelDesign&>(*project.RootDesign());
        for (int i = 0; i < root.ElementCount(); ++i)
            s.Elements.push_back(&root.Element(i));
        return s;
    }

    TempExeFolder exe;
    RecordingMessages messages;
    TFrontplatte panel;
    TProject project;
    GoodProject good;
};

// The reason the reader gives for a file, in the current language; empty
// (and a failure) when it reads or fails otherwise.
QString readerReason(const QByteArray& bytes, const std::string& file)
{
    try {
        TProjectReader().Read(bytes);
    } catch (const StreamError& e) {
        return e.message();
    } catch (const std::exception& e) {
        ADD_FAILURE() << file << ": not a stream error: " << e.what();
        return {};
    }
    ADD_FAILURE() << file << " reads";
    return {};
}

TEST_F(BrokenProjects, EveryOneIsReportedInTheUsersLanguageAndLeavesTheProjectShown)
{
    const QString goodFile = exe.file(QStringLiteral("good.prj"));
    ASSERT_FALSE(good.Bytes.isEmpty());
    ASSERT_TRUE(project.Load(goodFile));
    ASSERT_EQ(messages.entries().size(), 0u);
    const Shown before = shown();
    ASSERT_NE(findComponent<TBTSchalter>(*before.Board), nullptr);
    ASSERT_NE(findComponent<TBTWochenSchaltuhr>(*before.Board), nullptr);
    ASSERT_EQ(before.Elements.size(), 4u);
    ASSERT_EQ(before.Title, QStringLiteral("Pumpenstation"));
    int emitted = 0;
    QObject::connect(&project, &TProject::aboutToReplace, [&emitted] { ++emitted; });
    QObject::connect(&project, &TProject::loaded, [&emitted] { ++emitted; });
    QObject::connect(&project, &TProject::nameChanged, [&emitted] { ++emitted; });

    const QDir dir(testDataFile(QStringLiteral("broken")));
    const QStringList files = dir.entryList(QDir::Files);
    ASSERT_GE(files.size(), int(damages().size()));
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        const QString file = dir.filePath(name);
        const QByteArray bytes = readTestFile(file);
        QString reasons[2];
        for (int language : {0, 1}) {
            LanguageScope scope(language);
            reasons[language] = readerReason(bytes, name.toStdString());
            messages.clear();
            EXPECT_FALSE(project.Load(file));
            ASSERT_EQ(messages.entries().size(), 1u);
            const RecordingMessages::Entry& shownMessage = messages.entries().front();
            EXPECT_EQ(shownMessage.icon, Msg::Icon::Error);
            // The file, what is wrong with it, and that nothing was lost.
            const QString expected =
                language == 0
                    ? QStringLiteral("Das Projekt \"%1\" kann nicht geladen werden:\n%2\n\nDie bisherige Schaltung "
                                     "bleibt erhalten.")
                    : QStringLiteral("The project \"%1\" cannot be loaded:\n%2\n\nThe previous circuit is kept.");
            EXPECT_EQ(shownMessage.text, expected.arg(QDir::toNativeSeparators(file), reasons[language]));
            EXPECT_FALSE(reasons[language].isEmpty());
        }
        EXPECT_NE(reasons[0], reasons[1]);
        // What is wrong at that byte is named in the language too.
        const QString detail = reasons[0].section(QLatin1Char('\n'), 1);
        EXPECT_TRUE(detail.isEmpty() || detail != reasons[1].section(QLatin1Char('\n'), 1)) << detail.toStdString();
        EXPECT_TRUE(shown() == before);
    }
    EXPECT_EQ(emitted, 0);
    EXPECT_EQ(ProjectFileName, goodFile);

    // The project shown still saves to the good project's bytes.
    const QString again = exe.file(QStringLiteral("again.prj"));
    ASSERT_TRUE(project.Save(again));
    EXPECT_EQ(readTestFile(again), good.Bytes);
}

} // namespace
