// Board objects' dialogs as the user meets them on the main window's board:
// opened by a double click, filled through their own controls, closed by
// their buttons or Escape. A text label's untouched close leaves its stored
// bytes and a size keeps the height's sign; a serial block on the highest
// port keeps it; the I2C master's loop count is in view and repeats the
// loop body in a run.

#include "tests/workbench/WorkbenchFixture.h"

#include "components/analog/BT_Festwert.h"
#include "components/analog/BT_Random.h"
#include "components/digital/BT_I2C_Master.h"
#include "components/digital/Bt_ram.h"
#include "components/digital/forms/DigitalForms.h"
#include "components/digital/forms/HexEditor.h"
#include "components/digital/forms/I2CDlg.h"
#include "components/misc/BT_Recorder.h"
#include "core/Clock.h"
#include "core/Cp1252.h"
#include "core/Globals.h"
#include "core/ProjectHeader.h"
#include "core/Schaltung.h"
#include "core/Text.h"
#include "core/Translation.h"
#include "core/ui/DefaultDlg.h"
#include "core/ui/ObjektListe.h"
#include "core/ui/PlatineView.h"
#include "core/ui/PropEditors.h"
#include "core/ui/WindowSupport.h"
#include "hardware/framework/BT_Hardware.h"
#include "hardware/framework/Comm.h"
#include "hardware/framework/forms/ComDlg.h"
#include "hardware/framework/forms/HardwareForms.h"
#include "hardware/framework/links/ComInterface.h"
#include "tests/support/ComponentBench.h"
#include "tests/support/hardware/PinEditDriving.h"
#include "tests/workbench/WindowControl.h"
#include "workbench/MacroPages.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

enum class Close { Escape, Cancel, Ok };

struct Closing {
    Close how;
    const char* name;
};
const Closing kUntouched[] = {{Close::Escape, "Escape"}, {Close::Cancel, "Cancel"}, {Close::Ok, "OK untouched"}};

class BoardEditors : public MainWindowBoardTest {
protected:
    void SetUp() override
    {
        MainWindowBoardTest::SetUp();
        // The windows the program installs beside its main window.
        propertyWindow = std::make_unique<TDefault_DlgForm>(form.get());
        TDefault_Dlg::SetPresenter(propertyWindow.get());
        hardwareForms = std::make_unique<HardwareForms>(form.get());
    }
    void TearDown() override
    {
        hardwareForms.reset();
        propertyWindow.reset();
        MainWindowBoardTest::TearDown();
    }

    template <class T>
    T& place(std::unique_ptr<T> object)
    {
        object->X = 600;
        object->Y = 600;
        if (auto* component = dynamic_cast<TIOBauteil*>(object.get()))
            component->LayoutPins();
        T& placed = *object;
        board->InsertObject(std::move(object));
        return placed;
    }

    // A double click on the middle of an object; `act` works on the modal
    // window of class T that opens (and closes it).
    template <class T>
    void doubleClickOn(TBauteil& object, std::function<void(T&)> act)
    {
        bool acted = false;
        whenModalShows<T>([&](T& window) {
            act(window);
            acted = true;
        });
        const auto* component = dynamic_cast<TIOBauteil*>(&object);
        const TRect area = component ? component->Body() : object.GetBounds();
        board->SelectAll(false);
        doubleClickBoard(QPoint((area.Left + area.Right) / 2, (area.Top + area.Bottom) / 2));
        EXPECT_TRUE(acted) << T::staticMetaObject.className() << " did not open";
    }

    static void close(QDialog& window, Close how, QAbstractButton* ok, QAbstractButton* cancel)
    {
        switch (how) {
        case Close::Escape: QTest::keyClick(&window, Qt::Key_Escape); break;
        case Close::Cancel: QTest::mouseClick(cancel, Qt::LeftButton); break;
        case Close::Ok: QTest::mouseClick(ok, Qt::LeftButton); break;
        }
    }

    static void retype(QLineEdit* edit, const QString& text)
    {
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, text);
    }

    std::unique_ptr<TDefault_DlgForm> propertyWindow;
    std::unique_ptr<HardwareForms> hardwareForms;
};

TEST_F(BoardEditors, ALabelClosedUntouchedKeepsItsBytesAndASizeKeepsTheHeightsSign)
{
    TText& label = place(std::make_unique<TText>());
    ASSERT_LT(label.Font.Height, 0);  // every new label, as every label of the examples
    const QByteArray stored = ComponentBench::Write(label);
    for (const Closing& c : kUntouched) {
        doubleClickOn<TDefault_DlgForm>(label, [&](TDefault_DlgForm& w) {
            close(w, c.how, w.OKBtn, w.CancelBtn);
        });
        EXPECT_EQ(ComponentBench::Write(label), stored) << c.name;
        EXPECT_EQ(label.Font.Height, -27) << c.name;
    }

    doubleClickOn<TDefault_DlgForm>(label, [&](TDefault_DlgForm& w) {
        auto* font = dynamic_cast<TFontNamePropEditor*>(w.PropScrollbox->Editor(Translate(QStringLiteral("Name"))));
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->SizeCombo->currentText(), QStringLiteral("27"));
        retype(font->SizeCombo->lineEdit(), QStringLiteral("40"));
        QTest::mouseClick(w.OKBtn, Qt::LeftButton);
    });
    EXPECT_EQ(label.Font.Height, -40);

    // A label stored with a positive height keeps that sign as well.
    label.Font.Height = 30;
    doubleClickOn<TDefault_DlgForm>(label, [&](TDefault_DlgForm& w) {
        auto* font = dynamic_cast<TFontNamePropEditor*>(w.PropScrollbox->Editor(Translate(QStringLiteral("Name"))));
        ASSERT_NE(font, nullptr);
        retype(font->SizeCombo->lineEdit(), QStringLiteral("24"));
        QTest::mouseClick(w.OKBtn, Qt::LeftButton);
    });
    EXPECT_EQ(label.Font.Height, 24);
}

// What a dialog changed on a symbol shows as soon as the dialog closed with
// OK, opened from the board and from the component list: the symbol's
// place is painted again.
TEST_F(BoardEditors, ASymbolShowsWhatItsDialogChangedAtOnce)
{
    auto& fixed = place(std::make_unique<TBTFest>());
    TPlatineView& view = form->Pages().View();
    const auto setValue = [&](TDefault_DlgForm& w, const char* value, qint64& paintedBefore) {
        auto* row = dynamic_cast<TEditPropEditor*>(w.PropScrollbox->Editor(Translate(QStringLiteral("Wert"))));
        ASSERT_NE(row, nullptr);
        retype(row->LineEdit, QString::fromLatin1(value));
        QApplication::processEvents();
        paintedBefore = view.PaintedAreaPixels();
        QTest::mouseClick(w.OKBtn, Qt::LeftButton);
    };
    const QRect pixels = board->BoardToScreen(fixed.GetBounds());
    const qint64 symbolArea = qint64(pixels.width()) * pixels.height() / 2;

    qint64 before = 0;
    doubleClickOn<TDefault_DlgForm>(fixed, [&](TDefault_DlgForm& w) { setValue(w, "7", before); });
    QApplication::processEvents();
    EXPECT_TRUE(fixed.GetHint().endsWith(QStringLiteral("7")));
    EXPECT_GE(view.PaintedAreaPixels() - before, symbolArea) << "board";

    windowControl<QAction>(*form, "Anwendung1")->trigger();
    TObjektliste* list = form->ObjektListe();
    ASSERT_NE(list, nullptr);
    QTreeWidgetItem* node = nullptr;
    for (QTreeWidgetItemIterator it(list->VTree); *it; ++it)
        if (TObjektliste::ComponentOf(*it) == &fixed)
            node = *it;
    ASSERT_NE(node, nullptr);
    whenModalShows<TDefault_DlgForm>([&](TDefault_DlgForm& w) { setValue(w, "9", before); });
    const QPoint row = list->VTree->visualItemRect(node).center();
    QTest::mouseClick(list->VTree->viewport(), Qt::LeftButton, {}, row);
    QTest::mouseDClick(list->VTree->viewport(), Qt::LeftButton, {}, row);
    QApplication::processEvents();
    EXPECT_TRUE(fixed.GetHint().endsWith(QStringLiteral("9")));
    EXPECT_GE(view.PaintedAreaPixels() - before, symbolArea) << "component list";
}

TEST_F(BoardEditors, ASerialBlockOnTheHighestPortShowsItAndKeepsIt)
{
    auto& block = place(std::make_unique<TBTHardware>(std::make_unique<TComByteSenden>()));
    auto& serial = static_cast<TComInterface&>(*block.Interface());
    serial.SetCom(kMaxComPort);
    ASSERT_EQ(serial.COM, kMaxComPort);
    const QByteArray stored = ComponentBench::Write(block);
    const QString highest = QStringLiteral("COM%1").arg(kMaxComPort);
    for (const Closing& c : kUntouched) {
        doubleClickOn<TComDlg>(block, [&](TComDlg& w) {
            EXPECT_EQ(w.PortCombo->itemText(w.PortCombo->count() - 1), highest) << c.name;
            EXPECT_EQ(w.PortCombo->currentText(), highest) << c.name;
            close(w, c.how, w.OKBtn, w.CancelBtn);
        });
        EXPECT_EQ(serial.COM, kMaxComPort) << c.name;
        EXPECT_EQ(ComponentBench::Write(block), stored) << c.name;
    }
}

// A long pin description typed into the serial block's unfolded pin grid
// and kept by OK: opened again, the grid shows its left edge with the pin
// names and the row of the pin shown, and the range box's title fits the
// box with the pin's short name whole.
TEST_F(BoardEditors, ASerialBlocksPinGridOpensAtItsLeftEdgeWithALongDescription)
{
    auto& block = place(std::make_unique<TBTHardware>(std::make_unique<TComByteSenden>()));
    const QString text = longDescriptions().back();
    ASSERT_GE(text.size(), 100);
    QString shortName;
    const auto unfold = [](TComDlg& w) -> TPinEditView& {
        QTest::mouseClick(w.FoldBtn, Qt::LeftButton);
        QTest::qWait(20);
        EXPECT_TRUE(w.PinEdit1->Grid->isVisible());
        return *w.PinEdit1;
    };
    doubleClickOn<TComDlg>(block, [&](TComDlg& w) {
        TPinEditView& view = unfold(w);
        ASSERT_GT(view.Grid->rowCount(), 0);
        shortName = view.Grid->item(0, 0)->text();
        typeDescription(view, 0, text);
        expectRangeBoxNames(view, text, shortName);
        QTest::mouseClick(w.OKBtn, Qt::LeftButton);
    });
    for (int again = 0; again < 2; ++again)
        doubleClickOn<TComDlg>(block, [&](TComDlg& w) {
            SCOPED_TRACE(again ? "opened a third time" : "opened again");
            TPinEditView& view = unfold(w);
            ASSERT_EQ(view.Grid->item(0, 1)->text(), text);
            const QScrollBar& bar = *view.Grid->horizontalScrollBar();
            EXPECT_GT(bar.maximum(), bar.minimum()) << "the description fits the grid";
            expectGridAtItsLeftEdge(view, 0);
            expectRangeBoxNames(view, text, shortName);
            // Clicking a description still edits it, shown whole.
            typeDescription(view, 0, text + QStringLiteral(" 2"));
            expectDescriptionShown(view, 0, text + QStringLiteral(" 2"));
            QTest::mouseClick(w.CancelBtn, Qt::LeftButton);
        });
}

TEST_F(BoardEditors, TheI2CMastersLoopCountIsSetInViewAndRepeatsTheLoopBody)
{
    using M = TBT_I2C_Master;
    const DigitalForms digitalForms;
    auto fresh = std::make_unique<M>();
    fresh->Program = {M::LoopStart, M::ReceiveDataByte, M::LoopEnd};
    M& master = place(std::move(fresh));
    doubleClickOn<TI2C_Dlg>(master, [&](TI2C_Dlg& w) {
        // Every row of the editor lies wholly inside its group box, and the
        // group box inside the window.
        EXPECT_TRUE(w.rect().contains(w.GroupBox1->geometry()));
        const QRect inside = w.GroupBox1->contentsRect();
        for (QWidget* row : w.GroupBox1->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (row->isHidden())
                continue;
            EXPECT_TRUE(inside.contains(row->geometry()))
                << row->metaObject()->className() << " " << row->objectName().toStdString();
        }
        ASSERT_TRUE(w.SE_Loops->isVisible());
        EXPECT_FALSE(w.SE_Loops->visibleRegion().isEmpty());
        retype(w.SE_Loops->findChild<QLineEdit*>(), QStringLiteral("3"));
        QTest::mouseClick(w.OKBtn, Qt::LeftButton);
    });
    EXPECT_EQ(master.LoopCount, 3);

    // The master as the project stores it, run: the body is received three
    // times, each byte 255 with SDA high.
    ManualClock clock;
    clock.setTickBase(50000);
    ScopedClock scoped(clock);
    M loaded;
    ASSERT_EQ(ComponentBench::Read(loaded, ComponentBench::Write(master), kCurrentFileVersion), 0);
    ComponentBench bench(loaded);
    bench.SetInputBool(M::InSDA, true);
    bench.Start();
    bench.SetInputBool(M::InNOW, true);
    bench.Step();
    bench.SetInputBool(M::InNOW, false);
    bench.Step();
    for (int n = 0; loaded.PendingMicroSteps() > 0 && n < 10000; ++n)
        bench.Step();
    bench.Step();
    EXPECT_EQ(bench.OutputText(M::OutRD), QString(3, cp1252Char(255)));
    bench.Stop();
}

// In the memory editor a change of size or view refills the grid, but the
// keys stay where the user had them: typed on after the size list (opened
// and closed again by Escape), after a view's shortcut or a click on a
// view, no key reaches a cell, and OK stores the memory as it was, with
// the size the keys chose in the list.
TEST_F(BoardEditors, ChangingTheMemorysSizeOrViewLeavesTheKeysWhereTheUserHadThem)
{
    const DigitalForms digitalForms;
    struct Case {
        const char* name;
        std::function<QWidget*(THexEditor&)> act;  // the widget that has the keys afterwards
        int addressBits;
    };
    const Case cases[] = {
        {"size list",
         [](THexEditor& w) -> QWidget* {
             QTest::mouseClick(w.cb_Groesse, Qt::LeftButton);
             EXPECT_TRUE(QTest::qWaitFor([&] { return w.cb_Groesse->view()->isVisible(); }, 2000));
             QTest::keyClick(w.cb_Groesse->view(), Qt::Key_Escape);
             EXPECT_TRUE(QTest::qWaitFor([&] { return !w.cb_Groesse->view()->isVisible(); }, 2000));
             return w.cb_Groesse;
         },
         14},
        {"view by its shortcut",
         [](THexEditor& w) -> QWidget* {
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_D, Qt::AltModifier);
             // The shortcut's click comes a moment later.
             EXPECT_TRUE(QTest::qWaitFor([&] { return w.RB_Dez->isChecked(); }, 2000));
             return w.RB_Dez;
         },
         8},
        {"view by a click",
         [](THexEditor& w) -> QWidget* {
             QTest::mouseClick(w.RB_Bin, Qt::LeftButton);
             EXPECT_TRUE(w.RB_Bin->isChecked());
             return w.RB_Bin;
         },
         8},
    };
    for (const Case& c : cases) {
        auto& ram = place(std::make_unique<TBTRAM>());
        ASSERT_EQ(ram.AddressBits(), 8);
        std::fill_n(ram.Data(), ram.Size(), std::uint8_t(200));
        const QByteArray stored = ComponentBench::Write(ram);
        doubleClickOn<THexEditor>(ram, [&](THexEditor& w) {
            // Active, as the desktop makes a window that opens.
            QApplication::setActiveWindow(&w);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
            QWidget* keys = c.act(w);
            // "1" and "6" typed where the keys are.
            for (const Qt::Key key : {Qt::Key_1, Qt::Key_6})
                QTest::keyClick(QApplication::focusWidget(), key);
            EXPECT_EQ(QApplication::focusWidget(), keys) << c.name;
            QTest::mouseClick(w.Button1, Qt::LeftButton);
        });
        EXPECT_EQ(ram.At(0), 200) << c.name;
        TBTRAM expected;
        ASSERT_EQ(ComponentBench::Read(expected, stored, kCurrentFileVersion), 0);
        expected.SetAddressBits(c.addressBits);
        EXPECT_EQ(ComponentBench::Write(ram), ComponentBench::Write(expected)) << c.name;
        board->RemoveObject(&ram);
    }
}

// A type name the library shows on two lines titles its dialog on one line
// and whole: a word broken after its hyphen is one word again, another
// break a blank, and the window is wide enough for the title.
TEST_F(BoardEditors, ATwoLineTypeNameTitlesItsDialogOnOneLineAndWhole)
{
    const struct {
        std::function<std::unique_ptr<TIOBauteil>()> make;
        std::uint8_t language;
        const char* title;
    } cases[] = {
        {[] { return std::make_unique<TBTRandom>(); }, 0, "Random Zufallswert"},
        {[] { return std::make_unique<TBTMesswertRecorder>(); }, 0, "Messwert-Rekorder"},
        {[] { return std::make_unique<TBTMesswertRecorder>(); }, 2, "Enregistreur de données"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        Language = c.language;
        TIOBauteil& component = place(c.make());
        doubleClickOn<TDefault_DlgForm>(component, [&](TDefault_DlgForm& w) {
            EXPECT_EQ(w.windowTitle(), QString::fromUtf8(c.title));
            EXPECT_GE(w.width(), TitleWidth(w));
            close(w, Close::Cancel, w.OKBtn, w.CancelBtn);
        });
        board->SelectAll(true);
        board->DeleteSelected();
    }
    Language = 0;
}

} // namespace
