#pragma once
// The pin editor of a shown dialog driven as a user drives it: a click on a
// pin's description, the text typed, Return; and what the user sees of it
// then.

#include "hardware/framework/forms/PinPortDlg.h"
#include "tests/support/ScrollBars.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

// Clicks the description of the grid's row `row` where it shows, selects it
// by Ctrl+A, types `text` over it and presses Return.
inline void typeDescription(TPinEditView& view, int row, const QString& text)
{
    QTableWidget& grid = *view.Grid;
    // On the part of the cell in view.
    const QRect cell = grid.visualRect(grid.model()->index(row, 1)).intersected(grid.viewport()->rect());
    ASSERT_FALSE(cell.isEmpty()) << "the description is out of view";
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    // A click on the current cell opens its editor once no double click
    // can follow.
    QLineEdit* editor = nullptr;
    (void)QTest::qWaitFor([&] { return (editor = grid.viewport()->findChild<QLineEdit*>()) != nullptr; },
                          2 * QApplication::doubleClickInterval() + 500);
    ASSERT_NE(editor, nullptr) << "the click opened no editor";
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    // The view takes the text on the next turn of the event loop.
    QCoreApplication::processEvents();
}

// The range box's title lies within the box as the style draws it and
// names the pin by its short name in brackets, whole, after its
// description, which is shortened by "…" only where the box has no room for
// it; the box's tip gives the title whole then.
inline void expectRangeBoxNames(const TPinEditView& view, const QString& description, const QString& shortName)
{
    const QGroupBox& box = *view.RangeBox;
    const QString title = box.title();
    const QString pinName = QStringLiteral(" [") + shortName + QLatin1Char(']');
    const QString whole = description + pinName;
    EXPECT_TRUE(title.endsWith(pinName)) << title.toStdString();
    const QString shown = title.chopped(pinName.size());
    if (shown != description) {
        EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
        EXPECT_TRUE(description.startsWith(shown.chopped(1))) << shown.toStdString();
        EXPECT_EQ(box.toolTip(), whole);
    }
    QStyleOptionGroupBox option;
    option.initFrom(&box);
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    option.textAlignment = box.alignment();
    option.text = title;
    const QRect label = box.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &box);
    EXPECT_LE(label.right(), box.rect().right()) << "the title is cut: " << title.toStdString();
    EXPECT_LE(QFontMetrics(box.font()).horizontalAdvance(title), box.width()) << title.toStdString();
}

// The grid shows its left edge with the pin names, and the current row,
// which is `row`, within its height.
inline void expectGridAtItsLeftEdge(const TPinEditView& view, int row)
{
    const QTableWidget& grid = *view.Grid;
    EXPECT_EQ(grid.currentRow(), row);
    const QScrollBar& bar = *grid.horizontalScrollBar();
    EXPECT_EQ(bar.value(), bar.minimum()) << "the grid opens scrolled sideways";
    const QRect name = grid.visualRect(grid.model()->index(row, 0));
    EXPECT_TRUE(grid.viewport()->rect().contains(name)) << "the pin name is out of view";
}

// Right after the typing: the range box under the grid names the pin by
// the text typed; the grid shows it whole in its cell, there or once its
// sideways bar is scrolled fully right.
inline void expectDescriptionShown(TPinEditView& view, int row, const QString& text)
{
    QTableWidget& grid = *view.Grid;
    expectRangeBoxNames(view, text, grid.item(row, 0)->text());
    ASSERT_EQ(grid.item(row, 1)->text(), text);
    const QModelIndex index = grid.model()->index(row, 1);
    const int margin = 2 * (grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1);
    EXPECT_GE(grid.visualRect(index).width() - margin, QFontMetricsF(grid.font()).horizontalAdvance(text))
        << "the cell cuts the description";
    // The view sets its scroll bars' ranges on a timer after a column widened.
    QScrollBar& bar = *grid.horizontalScrollBar();
    (void)QTest::qWaitFor([&] { return bar.maximum() >= grid.horizontalHeader()->length() - grid.viewport()->width(); },
                          1000);
    if (bar.isVisible())
        clickScrollBarToItsEnd(bar);
    EXPECT_LE(grid.visualRect(index).right(), grid.viewport()->rect().right()) << "the description is out of reach";
}

// The dialog with its pin editor lies within the available area of its
// screen.
inline void expectOnTheScreen(const QDialog& dialog)
{
    const QRect screen = dialog.screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(dialog.frameGeometry()))
        << dialog.metaObject()->className() << " at " << dialog.frameGeometry().x() << "," << dialog.frameGeometry().y()
        << " " << dialog.frameGeometry().width() << " wide on a screen " << screen.width() << " wide";
}

// Descriptions a user types: one a little wider than the grid, one wider
// than any screen.
inline QStringList longDescriptions()
{
    return {QStringLiteral("Sendet bei fallender Flanke"), QStringLiteral("Beschreibung ").repeated(22).trimmed()};
}
