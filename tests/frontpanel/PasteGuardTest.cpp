// Pasting clipboard data that has no format at all: every kind of editable
// field the program makes, and the panel's input elements in run mode, keep
// their text and the program goes on; real data is still pasted.

#include "core/ui/PasteGuard.h"
#include "frontpanel/FrontPanel.h"
#include "frontpanel/design/Design.h"
#include "frontpanel/elements/inputs/FP_Eingabe.h"
#include "frontpanel/elements/inputs/FP_Tastatur.h"
#include "frontpanel/window/Frontplatte.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Puts data without any format on the clipboard, pastes it by key or middle button and checks that
// the field keeps its text. The fixture holds a PasteGuard for the length of each test and clears
// the clipboard at the end. A table of make and read functions lets one loop treat different
// widgets alike, and the last test repeats the keys on elements of a running panel. The clipboard
// takes ownership of the data, so each call needs a new object.
void setClipboard(QMimeData* data)
{
    QGuiApplication::clipboard()->setMimeData(data);
}

// The caller owns the result until it hands it to the clipboard.
QMimeData* textData(const QString& text)
{
    auto* data = new QMimeData;
    data->setText(text);
    return data;
}

// Every way a key pastes.
void pasteKeys(QWidget& field)
{
    QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(&field, Qt::Key_Insert, Qt::ShiftModifier);
}

class EmptyPaste : public ::testing::Test {
protected:
    // Keeps a test's data from reaching whatever runs next in the same process.
    ~EmptyPaste() override { QGuiApplication::clipboard()->clear(); }
    // Works by existing: no test calls it, so it has to live as long as the fields are used.
    PasteGuard guard;
};

// One kind of field: made with a text, read back.
struct FieldKind {
    const char* Name;
    std::function<std::unique_ptr<QWidget>()> Make;
    // Casts without a check, so it may be given only a widget from the Make of the same entry.
    std::function<QString(QWidget&)> Text;
};

TEST_F(EmptyPaste, EveryKindOfFieldKeepsItsTextAndRealTextStillArrives)
{
    const FieldKind kinds[] = {
        {"line",
         [] { return std::make_unique<QLineEdit>(QStringLiteral("12")); },
         [](QWidget& w) { return static_cast<QLineEdit&>(w).text(); }},
        {"plain multi-line",
         [] { return std::make_unique<QPlainTextEdit>(QStringLiteral("12")); },
         [](QWidget& w) { return static_cast<QPlainTextEdit&>(w).toPlainText(); }},
        {"rich multi-line",
         [] { return std::make_unique<QTextEdit>(QStringLiteral("12")); },
         [](QWidget& w) { return static_cast<QTextEdit&>(w).toPlainText(); }},
        {"spin box",
         [] {
             auto box = std::make_unique<QSpinBox>();
             // The default maximum of a spin box is 99, which would refuse the third digit of 123.
             box->setRange(0, 999);
             box->setValue(12);
             return box;
         },
         [](QWidget& w) { return static_cast<QSpinBox&>(w).text(); }},
        {"editable list",
         [] {
             auto box = std::make_unique<QComboBox>();
             // Has to come before setEditText, which does nothing on a list without an edit line.
             box->setEditable(true);
             box->setEditText(QStringLiteral("12"));
             return box;
         },
         [](QWidget& w) { return static_cast<QComboBox&>(w).currentText(); }},
    };
    for (const FieldKind& kind : kinds) {
        SCOPED_TRACE(kind.Name);
        std::unique_ptr<QWidget> field = kind.Make();
        field->show();
        field->setFocus();
        setClipboard(new QMimeData);
        pasteKeys(*field);
        EXPECT_EQ(kind.Text(*field), QStringLiteral("12"));
        setClipboard(textData(QStringLiteral("3")));
        // Moves the cursor behind the 12, so that the 3 gives 123 and not 312.
        QTest::keyClick(field.get(), Qt::Key_End);
        // One key only: pasteKeys would paste twice and give 1233.
        QTest::keyClick(field.get(), Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(kind.Text(*field), QStringLiteral("123"));
    }
}

TEST_F(EmptyPaste, AReadOnlyFieldIsLeftToItself)
{
    QPlainTextEdit field(QStringLiteral("12"));
    field.setReadOnly(true);
    setClipboard(new QMimeData);
    pasteKeys(field);
    EXPECT_EQ(field.toPlainText(), QStringLiteral("12"));
}

TEST_F(EmptyPaste, TheMiddleButtonPastesNoEmptySelection)
{
    if (!QGuiApplication::clipboard()->supportsSelection())
        GTEST_SKIP() << "the platform has no selection";
    QPlainTextEdit field(QStringLiteral("12"));
    field.show();
    // The middle button pastes the selection, which is separate from the normal clipboard.
    QGuiApplication::clipboard()->setMimeData(new QMimeData, QClipboard::Selection);
    // In a scrolling text field the viewport receives the mouse events, not the field itself.
    QTest::mouseClick(field.viewport(), Qt::MiddleButton);
    EXPECT_EQ(field.toPlainText(), QStringLiteral("12"));
}

TEST_F(EmptyPaste, ThePanelsInputElementsInRunMode)
{
    // Comes first because AddElement below gets its element types only as class names.
    registerFrontPanel();
    TPanelDesign design;
    TFrontplatte panel;
    // The panel is declared after the design and so is destroyed before it, while its root still
    // exists.
    panel.SetRootDesign(&design);
    // A cast to a reference throws on the wrong type, so the test cannot go on with a wrong
    // element.
    auto& keyboard = dynamic_cast<TTastatur&>(design.AddElement(QStringLiteral("TTastatur")));
    auto& text = dynamic_cast<TFP_Str_Edit&>(design.AddElement(QStringLiteral("TFP_Str_Edit")));
    auto& number = dynamic_cast<TNumEingabe&>(design.AddElement(QStringLiteral("TNumEingabe")));
    panel.SetRunMode(true);
    panel.show();
    setClipboard(new QMimeData);
    // Read once run mode is on, so the comparison covers the paste alone and not the change of
    // mode.
    const QString typedText = text.Feld()->text();
    pasteKeys(*keyboard.Memo());
    pasteKeys(*text.Feld());
    pasteKeys(*number.Feld());
    EXPECT_TRUE(keyboard.Memo()->toPlainText().isEmpty());
    EXPECT_EQ(text.Feld()->text(), typedText);
    // A key starts a new number in the number field (its own rule); the
    // paste adds nothing to it.
    EXPECT_TRUE(number.Feld()->text().isEmpty());
    panel.SetRunMode(false);
}

} // namespace
