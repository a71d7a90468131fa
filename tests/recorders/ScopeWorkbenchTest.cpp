// The oscilloscope in a main window: a scope placed from the library,
// pasted or read from a project has its window docked in its element;
// deleting the scope frees the window; a library file gives no window.
// What a value table recorded stays after the run, for the designer's menu.
// Every recorder of the library through a run started and stopped by the
// main window's keys: what it shows stays until the next Start, and its own
// save, copy and print commands are offered after the run and work.

#include "core/ClassRegistry.h"
#include "core/ui/DefaultDlg.h"
#include "core/PropertyDlg.h"
#include "core/IniFile.h"
#include "core/ComponentFamily.h"
#include "core/Globals.h"
#include "core/PanelWindow.h"
#include "core/ui/PreviewDlg.h"
#include "core/FrontPanelSeam.h"
#include "core/ProjectFile.h"
#include "core/Schaltung.h"
#include "core/Stream.h"
#include "frontpanel/FrontPanel.h"
#include "frontpanel/design/Design.h"
#include "frontpanel/window/Frontplatte.h"
#include "recorders/Analyser.h"
#include "recorders/FP_Stiftplotter.h"
#include "recorders/FP_XY.h"
#include "recorders/Oscillograph.h"
#include "recorders/FP_Analyser.h"
#include "recorders/FP_Graf.h"
#include "recorders/FP_Scope.h"
#include "recorders/FP_Tabelle.h"
#include "recorders/Recorders.h"
#include "recorders/components/BT_Graf.h"
#include "recorders/components/BT_Scope.h"
#include "recorders/components/BT_Tabelle.h"
#include "recorders/components/RecorderComponents.h"
#include "tests/support/ScrollBars.h"
#include "tests/workbench/ProjectFixture.h"
#include "tests/workbench/WindowControl.h"
#include "workbench/RunLoop.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cmath>
#include <map>
#include <memory>

#include <gtest/gtest.h>

namespace {

class ScopeInMainWindow : public ProjectTest {
protected:
    void SetUp() override
    {
        registerFrontPanel();
        registerRecorders();
        ProjectTest::SetUp();
        RecorderFamily.Register(BoardObjectClasses());
    }
    std::vector<TBT_Scope*> scopes() const
    {
        std::vector<TBT_Scope*> found;
        for (const auto& o : root().Objects())
            if (auto* s = dynamic_cast<TBT_Scope*>(o.get()))
                found.push_back(s);
        return found;
    }
    // The window of a scope, docked and filling its element.
    static TOscillograph* dockedWindow(TBT_Scope& scope)
    {
        auto* element = dynamic_cast<TFP_Scope*>(scope.FPElement());
        if (!element || !element->Window())
            return nullptr;
        TOscillograph* w = element->Window();
        EXPECT_EQ(w->parentWidget(), element);
        EXPECT_EQ(w->geometry(), element->contentsRect());
        EXPECT_EQ(w->windowTitle(), QStringLiteral("2-Kanal-Scope [%1]").arg(scope.Number()));
        EXPECT_EQ(static_cast<IScopeWindow*>(w), scope.Window());
        return w;
    }
    // What the library hands over when a sample is chosen.
    template <class T = TBT_Scope>
    static void placeFromLibrary(TPlatine& board)
    {
        ByteStream stream;
        StreamWriter w(stream);
        TPlatine samples;
        auto sample = std::make_unique<T>();
        sample->LayoutPins();
        samples.Insert(std::move(sample));
        samples.WriteObjects(stream, w, false);
        stream.setPosition(0);
        board.PasteFromStream(stream, kCurrentFileVersion);
        dropAtTheMouse(board);
    }
    // Pasted objects hang at the mouse until a left release puts them down.
    static void dropAtTheMouse(TPlatine& board)
    {
        if (board.Mode() != TBoardMode::Placing)
            return;
        board.MouseDown(Qt::LeftButton, {}, QPoint(300, 300));
        board.MouseUp(Qt::LeftButton, {}, QPoint(300, 300));
    }
};

TEST_F(ScopeInMainWindow, PlacedPastedAndReadScopesHaveDockedWindowsThatGoWithThem)
{
    placeFromLibrary(root());
    ASSERT_EQ(scopes().size(), 1u);
    TOscillograph* placed = dockedWindow(*scopes()[0]);
    ASSERT_NE(placed, nullptr);
    // A library sample's settings: trigger index 5 runs and shows as "OFF".
    EXPECT_EQ(placed->TriggerIndex(), 0);
    EXPECT_EQ(placed->TriggerCombo->currentText(), QStringLiteral("OFF"));
    placed->SetFarbStil(fsYellow);

    root().SelectAll(true);
    form->UpdateTools();
    windowControl<QAction>(*form, "Kopieren1")->trigger();
    form->UpdateTools();
    windowControl<QAction>(*form, "Einfgen1")->trigger();
    dropAtTheMouse(root());
    ASSERT_EQ(scopes().size(), 2u);
    TOscillograph* pasted = dockedWindow(*scopes()[1]);
    ASSERT_NE(pasted, nullptr);
    EXPECT_NE(pasted, placed);
    EXPECT_EQ(pasted->FarbStil(), fsYellow);

    const QString file = exe.file(QStringLiteral("scope.prj"));
    ASSERT_TRUE(form->SaveProject(file));
    messages.queueAnswer(Msg::No);
    ASSERT_TRUE(form->LoadProject(file));
    ASSERT_EQ(scopes().size(), 2u);
    for (TBT_Scope* s : scopes()) {
        TOscillograph* w = dockedWindow(*s);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->FarbStil(), fsYellow);
    }

    // Deleting a scope frees its window, also a floated one.
    QPointer<TOscillograph> gone(dockedWindow(*scopes()[0]));
    gone->Float(QPoint(40, 40));
    root().SelectAll(false);
    root().SelectObject(scopes()[0], true);
    root().DeleteSelected();
    EXPECT_TRUE(gone.isNull());
    ASSERT_EQ(scopes().size(), 1u);
    EXPECT_NE(dockedWindow(*scopes()[0]), nullptr);
}

TEST_F(ScopeInMainWindow, ALibraryFileGivesNoWindow)
{
    TPlatine samples;
    auto sample = std::make_unique<TBT_Scope>();
    sample->LayoutPins();
    samples.Insert(std::move(sample));
    const QString library = exe.file(QStringLiteral("scope.bib"));
    ASSERT_TRUE(WriteLibraryFile(library, samples));
    ASSERT_TRUE(form->LoadLibraryAsCircuit(library));
    ASSERT_EQ(scopes().size(), 1u);
    EXPECT_EQ(scopes()[0]->FPElement(), nullptr);
    EXPECT_EQ(scopes()[0]->Window(), nullptr);
}

TEST_F(ScopeInMainWindow, APlacedAnalyserHasADockedWindowThatGoesWithIt)
{
    placeFromLibrary<TBT_Analyser>(root());
    TBT_Analyser* analyser = nullptr;
    for (const auto& o : root().Objects())
        if (auto* a = dynamic_cast<TBT_Analyser*>(o.get()))
            analyser = a;
    ASSERT_NE(analyser, nullptr);
    auto* element = dynamic_cast<TFP_Analyser*>(analyser->FPElement());
    ASSERT_NE(element, nullptr);
    QPointer<TMyAnalyser> w(element->Window());
    ASSERT_FALSE(w.isNull());
    EXPECT_EQ(w->parentWidget(), element);
    EXPECT_EQ(w->geometry(), element->contentsRect());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("8-Kanal-Analyser [1]"));
    root().SelectAll(false);
    root().SelectObject(analyser, true);
    root().DeleteSelected();
    EXPECT_TRUE(w.isNull());
}

using RecorderInMainWindow = ScopeInMainWindow;

// The rows a run added stay after it; the panel is in edit mode then, and
// its menu offers the selected table's own commands.
TEST_F(RecorderInMainWindow, TheRowsOfARunCanBeCopiedFromTheDesignerAfterIt)
{
    placeFromLibrary<TBTTabelle>(root());
    TBTTabelle* component = nullptr;
    for (const auto& o : root().Objects())
        if (!component)
            component = dynamic_cast<TBTTabelle*>(o.get());
    ASSERT_NE(component, nullptr);
    auto* table = dynamic_cast<TTabelle*>(component->FPElement());
    ASSERT_NE(table, nullptr);
    table->Hotkeys[0]->Key = 'A';
    table->Hotkeys[0]->Action = TTabelle::Add;
    form->StartByKey();
    for (int i = 0; i < 2; ++i) {
        table->HandleKeyDown('A', 0);
        table->HandleKeyUp('A', 0);
    }
    form->StopByKey();
    EXPECT_EQ(table->Model().RowCountWithHeader(), 3);

    auto& design = dynamic_cast<TPanelDesign&>(*form->RootDesign());
    for (int i = 0; i < design.ElementCount(); ++i)
        if (&design.Element(i) == table)
            design.SelectElement(i);
    ASSERT_EQ(design.SelectionCount(), 1);
    std::unique_ptr<QMenu> menu = design.CreatePopupMenu();
    for (QAction* own : table->PopupMenu().actions())
        EXPECT_TRUE(menu->actions().contains(own)) << own->text().toStdString();
    QApplication::clipboard()->clear();
    table->PopupMenu().actions().at(1)->trigger();  // "Kopieren"
    EXPECT_EQ(QApplication::clipboard()->text().count(QLatin1Char('\n')), 3);
    // Nothing selected, nothing of the table's.
    design.ClearSelection(-1);
    EXPECT_FALSE(design.CreatePopupMenu()->actions().contains(table->PopupMenu().actions().at(1)));

    // A Y(t) recorder offers what shows and hands on its samples, not what
    // records them.
    placeFromLibrary<TBTGraf>(root());
    TFPGraf* recorder = nullptr;
    for (const auto& o : root().Objects())
        if (auto* c = dynamic_cast<TBTGraf*>(o.get()))
            recorder = dynamic_cast<TFPGraf*>(c->FPElement());
    ASSERT_NE(recorder, nullptr);
    for (int i = 0; i < design.ElementCount(); ++i)
        if (&design.Element(i) == recorder)
            design.SelectElement(i);
    QStringList offered;
    for (QAction* a : design.CreatePopupMenu()->actions())
        if (recorder->PopupMenu().actions().contains(a))
            offered << a->text();
    EXPECT_EQ(offered, (QStringList{"Zoom alles", "Zoom reset", "Speichern...", "Drucken...", "Zwischenablage"}));
}

// ------------------------------------------------------- a run's record

// What a recorder is handed in a run (as its component hands it), what it
// shows, and its own commands for that.
struct RecorderCase {
    std::function<void(TFP_Element&)> fill;
    // What the element shows, as bytes to compare.
    std::function<QByteArray(TFP_Element&)> shown;
    // The texts of its save, copy and print commands; none: it has none.
    const char* save;
    const char* copy;
    const char* print;
    // The next Start empties it; the X/Y recorder's points and the
    // analyser's capture are kept through it.
    bool startClears;
};

template <class T>
QByteArray bytesOf(const T& value)
{
    return QByteArray(reinterpret_cast<const char*>(&value), sizeof value);
}

// By the component class.
const std::map<QString, RecorderCase>& recorderCases()
{
    static const std::map<QString, RecorderCase> cases{
        {"TBTGraf",
         {[](TFP_Element& e) {
              auto& r = dynamic_cast<IYtRecorderElement&>(e);
              for (int i = 0; i < 40; ++i)
                  r.AddSample(0, i * 0.1, std::sin(i * 0.3));
              r.FollowRecording(40);
          },
          [](TFP_Element& e) {
              auto& r = dynamic_cast<IYtRecorderElement&>(e);
              QByteArray b;
              for (std::size_t i = 0; i < r.SampleCount(0); ++i)
                  b += bytesOf(r.SampleTime(0, i)) + bytesOf(r.SampleValue(0, i));
              return b;
          },
          "Speichern...", "Zwischenablage", "Drucken...", true}},
        {"TBTXY",
         {[](TFP_Element& e) {
              for (int i = -8; i <= 8; ++i)
                  dynamic_cast<IXYElement&>(e).AddPoint(i, i * i / 8.0);
          },
          [](TFP_Element& e) {
              auto& xy = dynamic_cast<TFPXY&>(e);
              QByteArray b;
              for (int c = 0; c < xy.SlotCount(); ++c)
                  if (xy.Filled(c))
                      b += bytesOf(c) + bytesOf(xy.Slot(c).y);
              return b;
          },
          nullptr, "Zwischenablage", "Drucken...", false}},
        {"TBTTabelle",
         {[](TFP_Element& e) {
              auto& t = dynamic_cast<ITableElement&>(e);
              for (int row = 1; row <= 3; ++row) {
                  QStringList cells;
                  for (int c = 0; c < t.TableChannels(); ++c)
                      cells << QString::number(row * 10 + c);
                  t.AppendTableRow(cells);
              }
          },
          [](TFP_Element& e) {
              const TTableModel& m = dynamic_cast<TTabelle&>(e).Model();
              QByteArray b;
              for (int row = 1; row < m.RowCountWithHeader(); ++row)
                  for (int c = 0; c < m.ColumnCount(); ++c)
                      b += m.Cell(c, row).toUtf8() + '\t';
              return b;
          },
          "Exportieren", "Kopieren", nullptr, true}},
        {"TBT_Scope",
         {[](TFP_Element& e) {
              TOscillograph& w = *dynamic_cast<TFP_Scope&>(e).Window();
              for (int i = 0; i < TOscillograph::kSamples; ++i)
                  for (int ch = 0; ch < 2; ++ch)
                      w.PlotSample(i, ch, true, std::sin(i * 0.2 + ch));
          },
          [](TFP_Element& e) {
              TOscillograph& w = *dynamic_cast<TFP_Scope&>(e).Window();
              QByteArray b;
              for (int ch = 0; ch < 2; ++ch)
                  for (int i = 0; i < TOscillograph::kSamples; ++i)
                      b += bytesOf(w.Sample(ch, i));
              return b;
          },
          nullptr, nullptr, "Drucken...", true}},
        {"TBT_Analyser",
         {[](TFP_Element& e) {
              TMyAnalyser& w = *dynamic_cast<TFP_Analyser&>(e).Window();
              for (int k = 0; k < 100; ++k)
                  w.StoreSample(k, k * 37 % 256);
              w.RefreshTraces();
          },
          [](TFP_Element& e) {
              TMyAnalyser& w = *dynamic_cast<TFP_Analyser&>(e).Window();
              QByteArray b;
              for (const TKanalDisplay* c : w.Channels)
                  for (const auto level : c->Levels)
                      b += char(level);
              return b;
          },
          nullptr, nullptr, "Drucken...", false}},
        {"TBTStiftplotter",
         {[](TFP_Element& e) {
              auto& plotter = dynamic_cast<IPlotterElement&>(e);
              TPenState pen = plotter.Pen();
              pen.Red = 255;
              pen.Width = 3;
              for (int i = 0; i <= 20; ++i) {
                  pen.Down = i > 0;
                  pen.X = -4 + 0.4 * i;
                  pen.Y = 4 * std::sin(i * 0.5);
                  plotter.MovePen(pen);
              }
          },
          [](TFP_Element& e) {
              const QImage& picture = dynamic_cast<TStiftplotter&>(e).Bitmap();
              return QByteArray(reinterpret_cast<const char*>(picture.constBits()), int(picture.sizeInBytes()));
          },
          "Speichern als...", "Kopieren", "Drucken...", true}},
    };
    return cases;
}

class RecorderRun : public ScopeInMainWindow {
protected:
    void SetUp() override
    {
        ScopeInMainWindow::SetUp();
        m_panel = std::make_unique<TFrontplatte>();
        form->SetFrontPanel(m_panel.get());
        SetFrontPanelWindow(m_panel.get());
        SetPdfOutputFile(exe.file(QStringLiteral("print.pdf")));
    }
    void TearDown() override
    {
        if (SimulationRunning)
            form->SB_StopClick();
        messages.queueAnswer(Msg::No);
        closeWindow(*form);
        SetPdfOutputFile(QString());
        SetFrontPanelWindow(nullptr);
        form->SetFrontPanel(nullptr);
        m_panel.reset();
        form.reset();
    }

    // Every recorder sample of the library, as the library hands it over,
    // side by side; by component class.
    std::map<QString, TIOBauteil*> placeEveryRecorder()
    {
        TPlatine samples;
        int x = 200;
        for (const TLibrarySample& sample : RecorderFamily.Samples()) {
            std::unique_ptr<TIOBauteil> c = CreateLibrarySample(sample);
            c->X = x;
            c->Y = 200;
            x += 400;
            c->LayoutPins();
            samples.Insert(std::move(c));
        }
        ByteStream stream;
        StreamWriter w(stream);
        samples.WriteObjects(stream, w, false);
        stream.setPosition(0);
        root().PasteFromStream(stream, kCurrentFileVersion);
        dropAtTheMouse(root());
        // Their elements side by side on the panel.
        std::map<QString, TIOBauteil*> placed;
        int k = 0;
        for (const auto& o : root().Objects())
            if (auto* c = dynamic_cast<TIOBauteil*>(o.get()); c && c->FPElement()) {
                placed[c->ClassName()] = c;
                dynamic_cast<QWidget&>(*c->FPElement()).move(20 + k % 3 * 360, 20 + k / 3 * 240);
                ++k;
            }
        return placed;
    }

    TPanelDesign& design() const { return dynamic_cast<TPanelDesign&>(*form->RootDesign()); }

    // A right click on the element in the designer, then the popup's entry
    // with that text chosen by the keys; false when the popup has no such
    // entry, or it is greyed.
    bool choose(TFP_Element& element, const QString& text)
    {
        // The popup runs its own loop; a popup that never shows leaves the
        // answer to no one.
        auto chosen = std::make_shared<bool>(false);
        QTimer::singleShot(0, [chosen, text] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            for (QAction* a : menu->actions())
                if (a->text() == text && a->isEnabled()) {
                    *chosen = true;
                    menu->setActiveAction(a);
                }
            if (*chosen)
                QTest::keyClick(menu, Qt::Key_Return);
            else
                menu->close();
        });
        auto& widget = dynamic_cast<QWidget&>(element);
        const QPoint at = widget.mapTo(&design(), widget.rect().center());
        QContextMenuEvent click(QContextMenuEvent::Mouse, at, design().mapToGlobal(at));
        QApplication::sendEvent(&design(), &click);
        return *chosen;
    }

    std::unique_ptr<TFrontplatte> m_panel;
};

TEST_F(RecorderRun, WhatARecorderShowsStaysTillTheNextStartAndCanBeSavedCopiedAndPrinted)
{
    const std::map<QString, TIOBauteil*> placed = placeEveryRecorder();
    ASSERT_FALSE(placed.empty());
    for (const auto& [name, component] : placed)
        ASSERT_TRUE(recorderCases().count(name)) << name.toStdString() << " has no case";
    QWidget* panel = form->FrontPanel()->Window();
    panel->resize(1400, 900);
    panel->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
    // The keys go to the main window.
    QApplication::setActiveWindow(form.get());

    std::map<QString, QByteArray> fresh, filled;
    QApplication::setActiveWindow(form.get());
    QTest::keyClick(form.get(), Qt::Key_F9);
    ASSERT_TRUE(SimulationRunning) << messages.texts().join(QLatin1Char('\n')).toStdString();
    for (const auto& [name, component] : placed) {
        const RecorderCase& c = recorderCases().at(name);
        TFP_Element& element = *component->FPElement();
        fresh[name] = c.shown(element);
        c.fill(element);
        filled[name] = c.shown(element);
        EXPECT_NE(filled[name], fresh[name]) << name.toStdString();
    }
    QTest::keyClick(form.get(), Qt::Key_Escape);
    ASSERT_FALSE(SimulationRunning);
    QCoreApplication::processEvents();

    for (const auto& [name, component] : placed) {
        SCOPED_TRACE(name.toStdString());
        const RecorderCase& c = recorderCases().at(name);
        TFP_Element& element = *component->FPElement();
        EXPECT_EQ(c.shown(element), filled[name]) << "kept after the run";
        if (c.copy) {
            QApplication::clipboard()->clear();
            EXPECT_TRUE(choose(element, QString::fromUtf8(c.copy)));
            EXPECT_TRUE(!QApplication::clipboard()->image().isNull() ||
                        !QApplication::clipboard()->text().isEmpty());
        }
        if (c.save) {
            const QString file = exe.file(name + QStringLiteral(".out"));
            whenModalShows<QFileDialog>([&file](QFileDialog& d) {
                d.selectFile(file);
                static_cast<QDialog&>(d).accept();
            });
            EXPECT_TRUE(choose(element, QString::fromUtf8(c.save)));
            const QStringList written =
                QDir(exe.file(QString())).entryList({name + QStringLiteral(".out*")}, QDir::Files);
            EXPECT_EQ(written.size(), 1);
            for (const QString& f : written)
                EXPECT_GT(QFileInfo(exe.file(f)).size(), 0);
        }
        if (c.print) {
            QFile::remove(PdfOutputFile());
            whenModalShows<TPreviewDlg>([](TPreviewDlg& d) { d.OK->click(); });
            EXPECT_TRUE(choose(element, QString::fromUtf8(c.print)));
            EXPECT_TRUE(readTestFile(PdfOutputFile()).startsWith("%PDF"));
        }
        EXPECT_EQ(c.shown(element), filled[name]) << "kept by its commands";
    }

    QApplication::setActiveWindow(form.get());
    QTest::keyClick(form.get(), Qt::Key_F9);
    ASSERT_TRUE(SimulationRunning);
    for (const auto& [name, component] : placed) {
        const RecorderCase& c = recorderCases().at(name);
        EXPECT_EQ(c.shown(*component->FPElement()), c.startClears ? fresh[name] : filled[name]) << name.toStdString();
    }
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_TRUE(messages.entries().empty());
}

// During a run a recorder keeps what it recorded through what the user
// does with its settings: the panel's settings file loaded again (F3) with
// the time base running, and an untouched OK in the X/Y recorder's dialog.
// Only a Y(t) recorder's new time base clears its trace, as its dialog
// does; its own "L" (Laden) is greyed as the popup's "Laden..." is.
TEST_F(RecorderRun, ARunsRecordStaysThroughTheSettingsFileAndAnUntouchedDialog)
{
    const std::map<QString, TIOBauteil*> placed = placeEveryRecorder();
    ASSERT_TRUE(placed.count(QStringLiteral("TBTGraf")) && placed.count(QStringLiteral("TBTXY")));
    auto& graf = dynamic_cast<TFPGraf&>(*placed.at(QStringLiteral("TBTGraf"))->FPElement());
    auto& xy = dynamic_cast<TFPXY&>(*placed.at(QStringLiteral("TBTXY"))->FPElement());
    m_panel->Options().OpenBtn = m_panel->Options().SaveBtn = true;
    const QString settings = exe.file(QStringLiteral("Einstellung.ini"));
    m_panel->AskSettingsFile = [&settings](bool, const QString&) { return settings; };
    QWidget* panel = m_panel->Window();
    panel->resize(1400, 900);
    panel->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
    QApplication::setActiveWindow(form.get());
    QTest::keyClick(form.get(), Qt::Key_F9);
    ASSERT_TRUE(SimulationRunning) << messages.texts().join(QLatin1Char('\n')).toStdString();
    // The Y(t) recorder records, started by its own button.
    EXPECT_TRUE(graf.ButtonBar->Button(8)->isEnabledTo(&graf)) << "\"L\" before the recording";
    QTest::mouseClick(graf.ButtonBar->Button(1), Qt::LeftButton);
    ASSERT_TRUE(graf.Model().Running());
    EXPECT_FALSE(graf.ButtonBar->Button(8)->isEnabledTo(&graf)) << "\"L\" while it records";
    std::map<QString, QByteArray> filled;
    for (const auto& [name, component] : placed) {
        const RecorderCase& c = recorderCases().at(name);
        c.fill(*component->FPElement());
    }
    // What is drawn at the display rate is drawn.
    QTest::qWait(50);
    for (const auto& [name, component] : placed)
        filled[name] = recorderCases().at(name).shown(*component->FPElement());
    // What was shown stays; a recording goes on adding to it.
    const auto kept = [&](const QString& when) {
        for (const auto& [name, component] : placed) {
            const QByteArray now = recorderCases().at(name).shown(*component->FPElement());
            EXPECT_TRUE(!filled[name].isEmpty() && now.startsWith(filled[name]))
                << name.toStdString() << ", " << when.toStdString();
        }
    };
    QTest::keyClick(panel, Qt::Key_F2);
    ASSERT_TRUE(QFileInfo::exists(settings));
    QTest::keyClick(panel, Qt::Key_F3);
    kept(QStringLiteral("settings loaded"));

    // Its dialog opened from its popup during the run, OK untouched.
    TDefault_DlgForm dialogs;
    TDefault_Dlg::SetPresenter(&dialogs);
    bool shown = false;
    whenModalShows<TDefault_DlgForm>([&shown](TDefault_DlgForm& f) {
        shown = true;
        QTest::mouseClick(f.OKBtn, Qt::LeftButton);
    });
    QTimer::singleShot(0, [] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* a : menu->actions())
                if (a->text().startsWith(QStringLiteral("Eigenschaften")))
                    menu->setActiveAction(a);
            QTest::keyClick(menu, Qt::Key_Return);
        }
    });
    QContextMenuEvent click(QContextMenuEvent::Mouse, xy.rect().center(), xy.mapToGlobal(xy.rect().center()));
    QApplication::sendEvent(&xy, &click);
    QTest::qWaitFor([&shown] { return shown; }, 2000);
    TDefault_Dlg::SetPresenter(nullptr);
    EXPECT_TRUE(shown);
    kept(QStringLiteral("its dialog closed by an untouched OK"));

    // Another time base in the settings file: the Y(t) trace starts anew.
    {
        IniFile ini(settings);
        for (const QString& section : ini.readSections())
            if (ini.valueExists(section, QStringLiteral("TimebaseIndex")))
                ini.writeInteger(section, QStringLiteral("TimebaseIndex"),
                                 graf.Model().TimebaseIndex == 3 ? 4 : 3);
        ASSERT_TRUE(ini.save());
    }
    const std::size_t recorded = graf.SampleCount(0);
    QTest::keyClick(panel, Qt::Key_F3);
    EXPECT_LT(graf.SampleCount(0), recorded);
    EXPECT_TRUE(graf.Model().Running());
    QApplication::setActiveWindow(form.get());
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_FALSE(SimulationRunning);
    // (The designer disables the whole element.)
    EXPECT_TRUE(graf.ButtonBar->Button(8)->isEnabledTo(&graf)) << "\"L\" after the run";
    EXPECT_TRUE(messages.entries().empty()) << messages.texts().join(QLatin1Char('\n')).toStdString();
}

// The value table at its default size scrolls sideways until its last
// column shows whole: before its rows need the vertical bar, after the
// bar came while the view stood at its right end, and after a reset took
// the bar away. Rows come by the table's "= ADD" key in a run, the reset
// by its "= RST" key.
TEST_F(RecorderRun, TheValueTablesSidewaysBarEndsWithItsLastColumnWhole)
{
    placeFromLibrary<TBTTabelle>(root());
    TTabelle* table = nullptr;
    for (const auto& o : root().Objects())
        if (auto* c = dynamic_cast<TBTTabelle*>(o.get()))
            table = dynamic_cast<TTabelle*>(c->FPElement());
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->size(), QSize(160, 192));
    table->Hotkeys[0]->Key = 'A';
    table->Hotkeys[0]->Action = TTabelle::Add;
    table->Hotkeys[1]->Key = 'R';
    table->Hotkeys[1]->Action = TTabelle::Reset;
    QWidget* panel = form->FrontPanel()->Window();
    panel->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
    QApplication::setActiveWindow(form.get());
    QTest::keyClick(form.get(), Qt::Key_F9);
    ASSERT_TRUE(SimulationRunning) << messages.texts().join(QLatin1Char('\n')).toStdString();

    QTableView& grid = table->Grid();
    const auto type = [&](Qt::Key key, int times) {
        for (int i = 0; i < times; ++i) {
            QTest::keyClick(panel, key);
            form->RunLoop().FastBatch();
        }
        QCoreApplication::processEvents();
    };
    const auto lastColumnWholeAtTheEnd = [&](const char* when, bool verticalBar) {
        SCOPED_TRACE(when);
        // The view lays itself out again on a timer after a reset.
        EXPECT_TRUE(QTest::qWaitFor([&] { return grid.verticalScrollBar()->isVisible() == verticalBar; }));
        ASSERT_TRUE(grid.horizontalScrollBar()->isVisible());
        clickScrollBarToItsEnd(*grid.horizontalScrollBar());
        const int last = grid.model()->columnCount() - 1;
        const QRect cell = grid.visualRect(grid.model()->index(grid.model()->rowCount() - 1, last));
        EXPECT_GE(cell.left(), 0);
        EXPECT_LE(cell.right(), grid.viewport()->rect().right())
            << "the last column ends at " << cell.right() << " in a view " << grid.viewport()->width() << " wide";
    };
    type(Qt::Key_A, 1);
    lastColumnWholeAtTheEnd("one row", false);
    type(Qt::Key_A, 11);
    ASSERT_EQ(table->Model().RowCountWithHeader(), 13);
    lastColumnWholeAtTheEnd("rows under the vertical bar", true);
    type(Qt::Key_R, 1);
    ASSERT_EQ(table->Model().RowCountWithHeader(), 2);
    lastColumnWholeAtTheEnd("after the reset", false);
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_FALSE(SimulationRunning);
}

} // namespace
