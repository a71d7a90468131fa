// The OPC client dialog's window over its data: the texts of the language,
// the lists from the server, the buttons following the selection, OK
// leaving the values in the edit, and the window the forms library
// installs for the clients' settings.

#include "tests/hardware/links/OPCFakeServer.h"

#include "hardware/framework/forms/HardwareForms.h"
#include "hardware/framework/forms/OPCclientDlg.h"
#include "hardware/framework/links/OPCclientEdit.h"

#include "core/Globals.h"
#include "core/PropertyDlg.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Runs the real dialog window against an in-process fake server, so the widgets, the edit they
// show and the browsing behind them are checked together. The fixture registers two local servers
// and fills the edit before each test body; Load then ties the window to that edit, and must come
// first because later clicks are checked in the edit as well as in the lists. The server is
// declared before the edit and the dialog, so it outlives both. Language is shared by the whole
// process: it is saved before the body of the constructor runs and put back by the destructor.
class OpcClientDlgTest : public ::testing::Test {
protected:
    OpcClientDlgTest()
    {
        server.AddServer(QString(), QStringLiteral("Local.A"), {"a.x", "a.y", "a.z"});
        server.AddServer(QString(), QStringLiteral("Local.B"), {"b.1"});
        edit.Server = QStringLiteral("Local.A");
        edit.UsedItems = {"a.y"};
        edit.UpdateRate = 750;
    }
    ~OpcClientDlgTest() override { Language = m_language; }

    std::uint8_t m_language = Language;
    TFakeOpcServer server;
    TOPCclientEdit edit;
    TOPCclientDlg dlg;
};

TEST_F(OpcClientDlgTest, ShowsTheEditInTheLanguageAndFollowsTheUser)
{
    // Set before Load, so the German texts are expected whatever language was in force when the
    // fixture built the dialog.
    Language = 0;
    dlg.Load(edit);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("OPC Data Access 2.0 Client"));
    EXPECT_EQ(dlg.HostGroup->title(), QStringLiteral("Verbinden mit Host (Name oder IP, leer für lokalen PC)"));
    EXPECT_EQ(dlg.AddBtn->text(), QStringLiteral("&Hinzufügen"));
    EXPECT_EQ(dlg.CancelBtn->text(), QStringLiteral("Abb&rechen"));
    EXPECT_EQ(dlg.HostEdit->placeholderText(), QStringLiteral("<Computer name or IP address>"));
    EXPECT_EQ(dlg.seUpdateRate->minimum(), 10);
    EXPECT_EQ(dlg.seUpdateRate->maximum(), 100000);
    EXPECT_EQ(dlg.seUpdateRate->singleStep(), 50);
    EXPECT_EQ(dlg.seUpdateRate->value(), 750);
    EXPECT_EQ(dlg.cbServers->count(), 2);
    EXPECT_EQ(dlg.cbServers->currentText(), QStringLiteral("Local.A"));
    EXPECT_EQ(dlg.lbItems->count(), 3);
    ASSERT_EQ(dlg.lbUsedItems->count(), 1);
    // Nothing is selected in either list yet, so Add and Delete are off. Clear needs no selection,
    // just a list that is not empty, and "a.y" is in it.
    EXPECT_FALSE(dlg.AddBtn->isEnabled());
    EXPECT_FALSE(dlg.DeleteBtn->isEnabled());
    EXPECT_TRUE(dlg.ClearBtn->isEnabled());

    // Picking an available item enables Add; a double click adds it too.
    dlg.lbItems->setCurrentRow(2);
    EXPECT_TRUE(dlg.AddBtn->isEnabled());
    dlg.AddBtn->click();
    // Emitting the signal does not move the current row, which stays on "a.z"; that "a.x" is added
    // shows the double click takes the item it is given and not the selected one.
    emit dlg.lbItems->itemDoubleClicked(dlg.lbItems->item(0));
    EXPECT_EQ(edit.UsedItems, (QStringList{"a.y", "a.z", "a.x"}));
    ASSERT_EQ(dlg.lbUsedItems->count(), 3);
    dlg.lbUsedItems->setCurrentRow(2);
    EXPECT_TRUE(dlg.UpBtn->isEnabled());
    EXPECT_FALSE(dlg.DownBtn->isEnabled());
    // Swaps "a.x" with the "a.z" above it, and the selection moves along from row 2 to row 1, so a
    // further click would move the same item.
    dlg.UpBtn->click();
    EXPECT_EQ(dlg.lbUsedItems->item(1)->text(), QStringLiteral("a.x"));
    EXPECT_EQ(dlg.lbUsedItems->currentRow(), 1);

    // Another server: its items, the used ones gone.
    dlg.ChooseServer(QStringLiteral("Local.B"));
    EXPECT_EQ(dlg.lbItems->count(), 1);
    EXPECT_EQ(dlg.lbUsedItems->count(), 0);
    EXPECT_FALSE(dlg.ClearBtn->isEnabled());

    // OK leaves what the window shows in the edit.
    dlg.HostEdit->setText(QStringLiteral("plant-7"));
    dlg.seUpdateRate->setValue(1000);
    dlg.done(QDialog::Accepted);
    EXPECT_EQ(edit.Host, QStringLiteral("plant-7"));
    EXPECT_EQ(edit.Server, QStringLiteral("Local.B"));
    EXPECT_EQ(edit.UpdateRate, 1000);
}

TEST_F(OpcClientDlgTest, ReturnInTheServerBoxChoosesTheServerAndKeepsTheDialogOpen)
{
    dlg.Load(edit);
    dlg.show();
    // Focus takes effect only in an active window, so without this wait the setFocus calls below
    // would prove nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    QLineEdit& typed = *dlg.cbServers->lineEdit();
    typed.setFocus();
    typed.setText(QStringLiteral("Local.B"));
    // Return in a dialog normally presses its default button; here the box has to use the key up
    // itself.
    QTest::keyClick(&typed, Qt::Key_Return);
    EXPECT_EQ(edit.Server, QStringLiteral("Local.B"));
    EXPECT_EQ(dlg.lbItems->count(), 1);
    EXPECT_TRUE(dlg.isVisible());
    // Elsewhere Return is the dialog's OK.
    dlg.HostEdit->setFocus();
    QTest::keyClick(dlg.HostEdit, Qt::Key_Return);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

TEST_F(OpcClientDlgTest, AServerThatCannotBeReachedIsReported)
{
    RecordingMessages messages;
    dlg.Load(edit);
    dlg.ChooseServer(QStringLiteral("Nowhere.1"));
    ASSERT_EQ(messages.entries().size(), 1u);
    EXPECT_EQ(messages.entries()[0].icon, Msg::Icon::Error);
    EXPECT_EQ(dlg.lbItems->count(), 0);
}

TEST_F(OpcClientDlgTest, TheFormsLibraryShowsTheWindowForTheClientsSettings)
{
    // No forms object exists yet, so there is no window to show and the answer is Cancel.
    EXPECT_EQ(ShowOPCclientDialog(edit), mrCancel);
    {
        HardwareForms forms;
        // The call below blocks in the modal dialog's own event loop, so the user's part has to be
        // queued beforehand; it runs once that loop turns.
        QTimer::singleShot(0, [] {
            if (auto* window = qobject_cast<TOPCclientDlg*>(QApplication::activeModalWidget())) {
                window->seUpdateRate->setValue(2000);
                window->OKBtn->click();
            }
        });
        EXPECT_EQ(ShowOPCclientDialog(edit), mrOk);
        EXPECT_EQ(edit.UpdateRate, 2000);
    }
    // The window is available just as long as the forms object lives; after its scope the answer
    // is Cancel again.
    EXPECT_EQ(ShowOPCclientDialog(edit), mrCancel);
}

} // namespace
