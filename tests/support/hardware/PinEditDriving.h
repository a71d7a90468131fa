#pragma once
// The pin editor of a shown dialog driven as a user drives it: a click on a
// pin's description, the text typed, Return; and what the user sees of it
// then.

#include "hardware/framework/forms/PinPortDlg.h"
#include "tests/support/ScrollBars.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

// Clicks the description of the grid's row `row`, selects it by Ctrl+A,
// types `text` over it and presses Return.
inline void typeDescription(TPinEditView& view, int row, const QString& text)
{
    QTableWidget& grid = *view.Grid;
    const QRect cell = grid.visualRect(grid.model()->index(row, 1));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    auto* editor = grid.viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr) << "the click opened no editor";
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    // The view takes the text on the next turn of the event loop.
    QCoreApplication::processEvents();
}

// Right after the typing: the range box under the grid names the pin by
// the text typed; the grid shows it whole in its cell, there or once its
// sideways bar is scrolled fully right.
inline void expectDescriptionShown(TPinEditView& view, int row, const QString& text)
{
    QTableWidget& grid = *view.Grid;
    const QString shortName = grid.item(row, 0)->text();
    EXPECT_EQ(view.RangeBox->title(), text + QStringLiteral(" [") + shortName + QLatin1Char(']'));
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
