#pragma once
// The rows of a value table and the Qt model the table's view shows. The
// cells live in one block of their own (row by row, ColumnCount() cells
// each), so 30,000 rows of 18 columns cost no widget items.
//
// Views learn of appended rows once per turn of the event loop (or at
// ShowNewRows), not row by row: a run that adds a row in every step costs
// the views one update per turn.
//
// Column layout: the channel columns 0 .. Channels() - 1, then the time and
// the date column. Row 0 is the header; there is always at least one data
// row, and at most ITableElement::kMaxRows rows in all.

#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <QStringList>

#include <vector>

class TTableModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit TTableModel(QObject* parent = nullptr);

    int Channels() const { return m_channels; }
    int ColumnCount() const { return m_channels + 2; }
    // Rows including the header row (at least 2).
    int RowCountWithHeader() const { return int(m_cells.size()) / ColumnCount() + 1; }
    // Row 0 is the header; an empty text outside the table.
    QString Cell(int column, int row) const;
    void SetCell(int column, int row, const QString& text);

    // The time and date headers of the current layout are emptied, the
    // column count becomes channels + 2 and the two headers are written at
    // their new place. Channel headers and data cells keep their column;
    // cells beyond the new layout go. Channels are held into 1 .. 16.
    void SetChannels(int channels, const QString& timeHeader, const QString& dateHeader);
    // One empty data row.
    void Clear();
    // Fills the empty first data row (its first cell empty) or appends a
    // row; cells beyond the layout are dropped, missing ones stay empty.
    // False when the table already holds its maximum of rows.
    bool AppendRow(const QStringList& cells);

    // Tells the views of the rows appended since they last heard.
    void ShowNewRows();

    // The look the view takes from the element.
    void SetHeaderBackground(const QColor& colour);

    // QAbstractTableModel: the data rows the views were told of; the header
    // row is the view's horizontal header.
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    int m_channels = 1;
    QStringList m_header{QString(), QString(), QString()};
    std::vector<QString> m_cells;  // the data rows
    QColor m_headerBackground;
    int m_shownRows = 1;
    bool m_showPending = false;
};
