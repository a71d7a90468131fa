/*
 * Keeps a value table as one row-by-row block of strings with a separate header list, and presents
 * it to Qt views. Table rows count the header as row 0, while the views count data rows from 0, so
 * the two differ by one. Appended rows are in the block at once but stay out of rowCount until a
 * queued ShowNewRows announces them. A new layout or a clear goes through a model reset.
 */
#include "recorders/TableModel.h"

#include "recorders/components/BT_Tabelle.h"

#include <algorithm>

TTableModel::TTableModel(QObject* parent) : QAbstractTableModel(parent)
{
    m_header = QStringList(ColumnCount(), QString());
    m_cells.assign(size_t(ColumnCount()), QString());
}

QString TTableModel::Cell(int column, int row) const
{
    if (column < 0 || column >= ColumnCount() || row < 0 || row >= RowCountWithHeader())
        return {};
    if (row == 0)
        return m_header[column];
    // The header is not in the block, so table row 2, column 1 of a three-column table is cell (2
    // - 1) * 3 + 1 = 4.
    return m_cells[size_t(row - 1) * size_t(ColumnCount()) + size_t(column)];
}

void TTableModel::SetCell(int column, int row, const QString& text)
{
    if (column < 0 || column >= ColumnCount() || row < 0 || row >= RowCountWithHeader())
        return;
    if (row == 0) {
        m_header[column] = text;
        emit headerDataChanged(Qt::Horizontal, column, column);
        return;
    }
    m_cells[size_t(row - 1) * size_t(ColumnCount()) + size_t(column)] = text;
    const QModelIndex at = index(row - 1, column);
    emit dataChanged(at, at);
}

void TTableModel::SetChannels(int channels, const QString& timeHeader, const QString& dateHeader)
{
    channels = std::clamp(channels, 1, int(ITableElement::kMaxChannels));
    beginResetModel();
    // The old time and date headers go first: when the table widens from 1 to 4 channels, columns
    // 1 and 2 become channel columns and would otherwise keep those texts.
    m_header[m_channels].clear();
    m_header[m_channels + 1].clear();
    // Taken before m_channels changes, because ColumnCount() follows it and the old block can only
    // be addressed with the old width.
    const int oldColumns = ColumnCount();
    const int newColumns = channels + 2;
    const size_t rows = m_cells.size() / size_t(oldColumns);
    std::vector<QString> cells(rows * size_t(newColumns));
    const int kept = std::min(oldColumns, newColumns);
    for (size_t r = 0; r < rows; ++r)
        for (int c = 0; c < kept; ++c)
            cells[r * size_t(newColumns) + size_t(c)] = std::move(m_cells[r * size_t(oldColumns) + size_t(c)]);
    m_cells = std::move(cells);
    // The reset shows the views all stored rows, so a ShowNewRows call still queued finds nothing
    // left to insert.
    m_shownRows = int(rows);
    m_header.resize(newColumns);
    m_channels = channels;
    m_header[channels] = timeHeader;
    m_header[channels + 1] = dateHeader;
    endResetModel();
}

void TTableModel::Clear()
{
    beginResetModel();
    m_cells.assign(size_t(ColumnCount()), QString());
    m_shownRows = 1;
    endResetModel();
}

bool TTableModel::AppendRow(const QStringList& cells)
{
    const int columns = ColumnCount();
    if (RowCountWithHeader() >= ITableElement::kMaxRows)
        return false;
    const int n = std::min(int(cells.size()), columns);
    if (m_cells.front().isEmpty() && m_cells.size() == size_t(columns)) {
        // The empty row a clear leaves is filled instead of a second one.
        std::fill(m_cells.begin(), m_cells.end(), QString());
        std::copy_n(cells.begin(), n, m_cells.begin());
        emit dataChanged(index(0, 0), index(0, columns - 1));
        return true;
    }
    const size_t start = m_cells.size();
    m_cells.resize(start + size_t(columns));
    std::copy_n(cells.begin(), n, m_cells.begin() + qsizetype(start));
    if (!m_showPending) {
        // Further appends before that call runs find the flag set and share it.
        m_showPending = true;
        QMetaObject::invokeMethod(this, &TTableModel::ShowNewRows, Qt::QueuedConnection);
    }
    return true;
}

void TTableModel::ShowNewRows()
{
    m_showPending = false;
    const int rows = RowCountWithHeader() - 1;
    if (rows <= m_shownRows)
        return;
    // The range is inclusive and counts data rows: with 1 row shown and 4 stored it is 1 .. 3. The
    // row count changes between the begin and end calls, as Qt requires.
    beginInsertRows({}, m_shownRows, rows - 1);
    m_shownRows = rows;
    endInsertRows();
}

void TTableModel::SetHeaderBackground(const QColor& colour)
{
    m_headerBackground = colour;
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount() - 1);
}

int TTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_shownRows;
}

int TTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount();
}

QVariant TTableModel::data(const QModelIndex& at, int role) const
{
    if (role != Qt::DisplayRole || !at.isValid())
        return {};
    return Cell(at.column(), at.row() + 1);
}

QVariant TTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount())
        return {};
    if (role == Qt::DisplayRole)
        return m_header[section];
    if (role == Qt::BackgroundRole && m_headerBackground.isValid())
        return m_headerBackground;
    return {};
}
