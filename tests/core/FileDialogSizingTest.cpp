// File dialogs open large enough for their columns, and later ones at the
// size the user left one at.

#include "core/ui/FileDialogSizing.h"

#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QFileDialog>
#include <QHeaderView>
#include <QScreen>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

class FileDialogSizingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The long name and six-digit size give the columns real text to fit; it is the folder's
        // only file, hence the row count of 1 below.
        ASSERT_TRUE(writeTestFile(folder.file(QStringLiteral("Messwerte Heizung Januar.csv")), QByteArray(123456, 'x')));
    }

    // A file dialog on the folder, shown and its listing loaded.
    std::unique_ptr<QFileDialog> open()
    {
        auto dialog = std::make_unique<QFileDialog>(nullptr, QString(), folder.path());
        // The tree view looked up below is a child of Qt's own dialog; a native one has none.
        dialog->setOption(QFileDialog::DontUseNativeDialog);
        dialog->setViewMode(QFileDialog::Detail);
        dialog->show();
        // The listing loads in the background: wait at most 200 times 10 ms, about 2 s. A timeout
        // is not reported here, so a test that needs the row checks for it.
        for (int i = 0; i < 200 && treeView(*dialog)->model()->rowCount(treeView(*dialog)->rootIndex()) == 0; ++i)
            QTest::qWait(10);
        QApplication::processEvents();
        return dialog;
    }
    static QTreeView* treeView(QFileDialog& dialog) { return dialog.findChild<QTreeView*>(QStringLiteral("treeView")); }

    TempExeFolder folder;
    FileDialogSizing sizing;
};

TEST_F(FileDialogSizingTest, EveryColumnShowsItsTextsWhole)
{
    auto dialog = open();
    QTreeView* view = treeView(*dialog);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->model()->rowCount(view->rootIndex()), 1);
    const QHeaderView* header = view->header();
    // Size, type and date: as wide as their texts need.
    for (int column = 1; column < header->count(); ++column) {
        // Column 0, the name, is left out of this check; the row is the one file from SetUp.
        const QModelIndex index = view->model()->index(0, column, view->rootIndex());
        EXPECT_GE(header->sectionSize(column), view->sizeHintForIndex(index).width())
            << column << " " << index.data().toString().toStdString();
    }
    // Together the columns fit the viewport, so no sideways scrolling is needed.
    EXPECT_LE(header->length(), view->viewport()->width());
    EXPECT_TRUE(dialog->screen()->availableGeometry().contains(dialog->frameGeometry()));
}

TEST_F(FileDialogSizingTest, ALaterDialogOpensAtTheSizeTheUserLeft)
{
    auto first = open();
    // Larger than the opening size, so a second dialog at the default size would fail the
    // comparison.
    const QSize size = first->size() + QSize(40, 30);
    first->resize(size);
    first->hide();
    EXPECT_EQ(open()->size(), size);
}

TEST(FileDialogSizes, FollowTheScreen)
{
    // The expected sizes fit 55% of the width and 60% of the height, at least 800 x 500 and at
    // most 90% of the screen: here 770 is raised to 800, and 60% of 900 is 540.
    EXPECT_EQ(FileDialogSizing::DefaultSize(QRect(0, 0, 1400, 900)), QSize(800, 540));
    EXPECT_EQ(FileDialogSizing::DefaultSize(QRect(0, 0, 2560, 1400)), QSize(1408, 840));
    // 90% of 800 caps the width at 720; the height of 360 is raised to 500.
    EXPECT_EQ(FileDialogSizing::DefaultSize(QRect(0, 0, 800, 600)), QSize(720, 500));
}

} // namespace
