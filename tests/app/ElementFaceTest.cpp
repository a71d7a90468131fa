// Every panel element's face fits at the element's default size, in edit
// mode and in a run, in each of the three languages. Each component class
// with a panel element is placed on the main window's board as the library
// places it (the element's own instrument window docked in it), each panel
// element class without a component on the panel itself; then every
// element is looked at in edit mode, and again in a run the main window
// starts by F9 and stops by Escape, in which each element that adds rows or
// points by a hotkey has added two. Its controls obey the dialogs' fit rules
// (each lies inside its parent, each caption, item and cell fits its
// width); every text the element or one of the program's own widgets in it
// paints lies wholly inside the widget and inside the clip it is drawn
// with.

#include "tests/app/DialogWalk.h"
#include "tests/support/RecordingPainter.h"
#include "tests/workbench/WorkbenchFixture.h"

#include "app/Families.h"
#include "core/ClassRegistry.h"
#include "core/FrontPanelSeam.h"
#include "core/Globals.h"
#include "core/Iobt.h"
#include "core/PanelWindow.h"
#include "core/Schaltung.h"
#include "core/Stream.h"
#include "frontpanel/elements/base/FP_Element.h"
#include "frontpanel/window/Frontplatte.h"
#include "recorders/FP_Tabelle.h"
#include "workbench/RunLoop.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QTest>

#include <gtest/gtest.h>

#include <iostream>
#include <set>

namespace {

QString rectText(const QRectF& r)
{
    return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The texts a widget paints itself (its children not), each as the pixels
// its glyphs cover: outside the widget, or outside the clip it is drawn
// with, a text is cut.
QStringList paintedTextMisfits(QWidget& widget, const QString& path)
{
    QStringList misfits;
    RecordingDevice device(std::max(widget.width(), 1), std::max(widget.height(), 1));
    widget.render(&device, QPoint(), QRegion(), QWidget::RenderFlags());
    const QRectF face(widget.rect());
    for (const DrawOp& op : device.texts()) {
        if (op.text.trimmed().isEmpty() || op.points.isEmpty())
            continue;
        const QRectF ink =
            op.transform.mapRect(QFontMetricsF(op.font, &device).tightBoundingRect(op.text).translated(op.points[0]));
        QRectF room = face;
        if (op.clipped)
            room &= QRectF(op.clip.boundingRect());
        // Half a pixel either way is rounding.
        if (!room.adjusted(-0.5, -0.5, 0.5, 0.5).contains(ink))
            misfits << QStringLiteral("%1: %2: painted \"%3\" covers %4, outside %5 %6")
                           .arg(path, widgetName(widget), op.text, rectText(ink),
                                op.clipped ? QStringLiteral("its clip") : QStringLiteral("the widget"), rectText(room));
    }
    return misfits;
}

// Everything that does not fit on an element's face.
QStringList faceMisfits(QWidget& element, const QString& path)
{
    QStringList misfits = widgetMisfits(element, path);
    // The element and the program's own widgets in it paint their texts
    // themselves; Qt's own are checked by the fit rules above.
    QList<QWidget*> painters{&element};
    for (QWidget* w : element.findChildren<QWidget*>())
        if (w->isVisibleTo(&element) && !w->isWindow() &&
            !QByteArray(w->metaObject()->className()).startsWith('Q'))
            painters << w;
    for (QWidget* w : painters)
        misfits << paintedTextMisfits(*w, path);
    return misfits;
}

class ElementFace : public WorkbenchTest {
protected:
    static void SetUpTestSuite() { RegisterProgramClasses(); }
};

// One component of each class that owns a panel element, side by side on
// a sample board, as the library hands them over: its element made as it
// is placed. The element classes they cover.
std::set<QString> componentsWithElements(TPlatine& samples)
{
    std::set<QString> covered;
    int column = 0;
    for (const QString& name : BoardObjectClasses().AvailableNames()) {
        std::unique_ptr<TBauteil> object = BoardObjectClasses().Create(name);
        auto* component = dynamic_cast<TIOBauteil*>(object.get());
        if (!component || component->FPElementClass().isEmpty() || component->IsMacro())
            continue;
        covered.insert(component->FPElementClass());
        component->X = 200 + 300 * (column % 20);
        component->Y = 200 + 400 * (column / 20);
        component->LayoutPins();
        samples.Insert(std::move(object));
        ++column;
    }
    return covered;
}

TEST_F(ElementFace, EveryElementsFaceFitsAtItsDefaultSizeInEditModeAndInARun)
{
    static const char* const kLanguages[] = {"de", "en", "fr"};
    QElapsedTimer clock;
    clock.start();
    QStringList findings;
    int faces = 0;
    std::set<QString> seen;
    for (int lang = 0; lang < 3; ++lang) {
        setLanguage(lang);
        TFrontplatte panel;
        std::unique_ptr<TForm1> form = start(QStringLiteral("quendrix40"), {}, [&panel](TForm1& main) {
            main.SetFrontPanel(&panel);
            SetFrontPanelWindow(&panel);
        });
        // The panel is unbound before it goes, however the pass ends.
        const std::shared_ptr<void> unbind(nullptr, [&](void*) {
            form->SetFrontPanel(nullptr);
            SetFrontPanelWindow(nullptr);
        });
        const auto activate = [&] {
            QApplication::setActiveWindow(form.get());
            return QTest::qWaitFor([&] { return form->isActiveWindow(); });
        };
        ASSERT_TRUE(activate());
        TPlatine& board = *form->RootBoard();
        TDesign& design = *form->RootDesign();

        // The components through the clipboard's way in, put down by a click.
        TPlatine samples;
        const std::set<QString> covered = componentsWithElements(samples);
        ByteStream stream;
        StreamWriter writer(stream);
        samples.WriteObjects(stream, writer, false);
        stream.setPosition(0);
        board.PasteFromStream(stream, kCurrentFileVersion);
        ASSERT_EQ(board.Mode(), TBoardMode::Placing);
        board.MouseDown(Qt::LeftButton, {}, QPoint(300, 300));
        board.MouseUp(Qt::LeftButton, {}, QPoint(300, 300));
        // The element classes no component owns, on the panel itself.
        for (const QString& name : PanelElementClasses().AvailableNames())
            if (!covered.count(name) && !dynamic_cast<TDesign*>(PanelElementClasses().Create(name).get()))
                design.AddElement(name);
        settle();

        const auto lookAtEvery = [&](const QString& mode) {
            TPanelElement::RefreshAll();
            settle();
            for (int i = 0; i < design.ElementCount(); ++i)
                if (auto* element = dynamic_cast<TPanelElement*>(&design.Element(i))) {
                    const QString path = QStringLiteral("[%1, %2] %3")
                                             .arg(QLatin1String(kLanguages[lang]), mode, element->ClassName());
                    findings << faceMisfits(*element, path);
                    seen.insert(element->ClassName());
                    ++faces;
                }
        };
        lookAtEvery(QStringLiteral("edit"));
        // Each element that adds a row or a point by its "= ADD" hotkey
        // adds two in the run, by the key A in the panel window.
        std::vector<TTabelle*> tables;
        for (int i = 0; i < design.ElementCount(); ++i)
            if (auto* element = dynamic_cast<TPanelElement*>(&design.Element(i))) {
                const int add = int(element->HotkeyActions.indexOf(QStringLiteral("= ADD")));
                if (add <= 0 || element->Hotkeys.empty())
                    continue;
                element->Hotkeys[0]->Key = 'A';
                element->Hotkeys[0]->Action = add;
                if (auto* table = dynamic_cast<TTabelle*>(element))
                    tables.push_back(table);
            }
        ASSERT_FALSE(tables.empty());
        ASSERT_TRUE(activate());
        QTest::keyClick(form.get(), Qt::Key_F9);
        EXPECT_TRUE(SimulationRunning) << messages.texts().join(QLatin1Char('\n')).toStdString();
        for (int i = 0; i < 5; ++i) {
            form->RunLoop().FastBatch();
            if (i % 2 == 1)
                QTest::keyClick(&panel, Qt::Key_A);
        }
        for (const TTabelle* table : tables)
            EXPECT_EQ(table->Model().RowCountWithHeader(), 3);
        lookAtEvery(QStringLiteral("run"));
        QTest::keyClick(form.get(), Qt::Key_Escape);
        EXPECT_FALSE(SimulationRunning);
        messages.clear();
        messages.queueAnswer(Msg::No);
        closeWindow(*form);
    }
    for (const QString& name : PanelElementClasses().AvailableNames())
        if (!seen.count(name) && !dynamic_cast<TDesign*>(PanelElementClasses().Create(name).get()))
            findings << name + QStringLiteral(": never looked at");
    findings.removeDuplicates();
    EXPECT_TRUE(findings.empty()) << findings.size() << " misfits:\n"
                                  << findings.join(QLatin1Char('\n')).toStdString();
    std::cout << faces << " element faces of " << seen.size() << " classes looked at in " << clock.elapsed() << " ms\n";
}

} // namespace
