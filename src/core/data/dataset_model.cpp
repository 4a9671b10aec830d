/*
 * Adapts a TDataSet to Qt's table model. SetDataSet connects the data set's signals, and each one
 * becomes a matching reset, insert, remove or data-changed announcement. Before announcing, each
 * handler checks the cached counts against the data set and resets if they disagree. m_rows and
 * m_columns hold the counts last announced, and m_insertedRow and m_removedRow shift row reads
 * while an insert or removal is being announced. m_announcing is set for the length of each
 * announcement, so SetCurrentRow ignores views that move their own current row in response.
 */
#include "dataset_model.h"

#include "support/errors.h"
#include "support/messages.h"

#include <QScopedValueRollback>

TDataSetModel::TDataSetModel(QObject *parent) : QAbstractTableModel(parent) {}

TDataSetModel::~TDataSetModel() = default;

void TDataSetModel::SetDataSet(TDataSet *dataSet)
{
    // Reattaching the same data set returns at once, without a reset or signals.
    if (m_dataSet == dataSet)
        return;
    // Connections to the previous data set are dropped first, so its signals no longer reach this
    // model.
    for (const QMetaObject::Connection &connection : m_connections)
        disconnect(connection);
    m_connections.clear();
    m_dataSet = dataSet;
    Connect();
    // Reset takes the counts from the new data set, or zero without one; the two signals after it
    // let views rebind and follow the new cursor.
    Reset();
    Q_EMIT DataSetChanged();
    Q_EMIT CurrentRowChanged(CurrentRow());
}

void TDataSetModel::Connect()
{
    if (!m_dataSet)
        return;
    TDataSet *ds = m_dataSet;
    m_connections << connect(ds, &TDataSet::DataReset, this, &TDataSetModel::Reset)
                  << connect(ds, &TDataSet::RowInserted, this, &TDataSetModel::OnRowInserted)
                  << connect(ds, &TDataSet::RowRemoved, this, &TDataSetModel::OnRowRemoved)
                  << connect(ds, &TDataSet::RowChanged, this, &TDataSetModel::OnRowChanged)
                  << connect(ds, &TDataSet::RowsLoaded, this, &TDataSetModel::OnRowsLoaded)
                  << connect(ds, &TDataSet::LoadFinished, this, &TDataSetModel::LoadFinished)
                  << connect(ds, &TDataSet::CurrentChanged, this, &TDataSetModel::CurrentRowChanged)
                  << connect(ds, &QObject::destroyed, this, [this] {
                         // The connections end with the destroyed sender, so the list is only
                         // cleared; Reset then finds the QPointer cleared and shows an empty
                         // table.
                         m_connections.clear();
                         Reset();
                         Q_EMIT DataSetChanged();
                         Q_EMIT CurrentRowChanged(-1);
                     });
}

void TDataSetModel::Reset()
{
    // The rollback restores m_announcing when Reset returns, so a view moving its current row
    // during the reset leaves the data set's cursor alone.
    const QScopedValueRollback announcing(m_announcing, true);
    beginResetModel();
    const bool open = m_dataSet && m_dataSet->Active();
    // Only the rows loaded so far are counted, so a reset never reads the rest of a result read in
    // steps; later steps arrive through OnRowsLoaded.
    m_rows = open ? m_dataSet->LoadedRecordCount() : 0;
    m_columns = m_dataSet ? m_dataSet->FieldCount() : 0;
    endResetModel();
}

void TDataSetModel::OnRowInserted(int row)
{
    // The data set already holds the new row, so its loaded count must be exactly one more than
    // announced and row must lie in 0..m_rows; e.g. with m_rows 5, row 5 (an append) is accepted
    // and a count of 7 resets.
    if (!m_dataSet || m_dataSet->LoadedRecordCount() != m_rows + 1 || row < 0 || row > m_rows) {
        Reset(); // out of step with the data set: start over rather than guess
        return;
    }
    const QScopedValueRollback announcing(m_announcing, true);
    // Until the views have been told, rows read as they were before the data set changed.
    m_insertedRow = row;
    beginInsertRows(QModelIndex(), row, row);
    m_insertedRow = -1;
    ++m_rows;
    endInsertRows();
}

void TDataSetModel::OnRowRemoved(int row)
{
    if (!m_dataSet || m_dataSet->LoadedRecordCount() != m_rows - 1 || row < 0 || row >= m_rows) {
        Reset();
        return;
    }
    const QScopedValueRollback announcing(m_announcing, true);
    // During beginRemoveRows the views still have the row but the data set does not: data()
    // answers nothing for it and reads later rows one position earlier.
    m_removedRow = row;
    beginRemoveRows(QModelIndex(), row, row);
    m_removedRow = -1;
    --m_rows;
    endRemoveRows();
}

void TDataSetModel::OnRowsLoaded(int first, int last)
{
    // The loaded rows must continue exactly where the announced rows end; e.g. with m_rows 100,
    // first 100 and last 149 need a loaded count of 150.
    if (!m_dataSet || first != m_rows || m_dataSet->LoadedRecordCount() != last + 1) {
        Reset();
        return;
    }
    const QScopedValueRollback announcing(m_announcing, true);
    beginInsertRows(QModelIndex(), first, last);
    m_rows = last + 1;
    endInsertRows();
}

void TDataSetModel::OnRowChanged(int row)
{
    // Rows not announced yet are ignored; their values are read once they are inserted.
    if (row < 0 || row >= m_rows || m_columns == 0)
        return;
    Q_EMIT dataChanged(index(row, 0), index(row, m_columns - 1));
}

TField *TDataSetModel::FieldAt(int column) const
{
    if (!m_dataSet || column < 0 || column >= m_dataSet->FieldCount())
        return nullptr;
    return m_dataSet->Field(column);
}

int TDataSetModel::ColumnOf(const QString &fieldName) const
{
    if (!m_dataSet)
        return -1;
    const TField *field = m_dataSet->FindField(fieldName);
    return field ? field->Index() : -1;
}

int TDataSetModel::CurrentRow() const
{
    if (!m_dataSet || !m_dataSet->Active())
        return -1;
    // RecNo is 0 for an empty data set, which gives -1 here.
    return m_dataSet->RecNo() - 1;
}

void TDataSetModel::SetCurrentRow(int row)
{
    // Rows beyond those loaded are refused, so a view never moves the cursor onto rows it has not
    // been told of.
    if (m_announcing || !m_dataSet || !m_dataSet->Active() || row < 0 ||
        row >= m_dataSet->LoadedRecordCount())
        return;
    // The cursor moves only when the row differs, so a click on the current row does not call
    // SetRecNo, which may post a pending edit.
    if (row != CurrentRow())
        m_dataSet->SetRecNo(row + 1);
}

int TDataSetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int TDataSetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columns;
}

QVariant TDataSetModel::data(const QModelIndex &index, int role) const
{
    if (!m_dataSet || !index.isValid() || index.row() >= m_rows || index.column() >= m_columns)
        return {};
    int row = index.row();
    // The view's row maps to the data set's row. E.g. with row 2 being inserted and 5 rows
    // announced, view row 2 reads data set row 3 and view row 4 reads row 5.
    if (m_insertedRow >= 0 && row >= m_insertedRow)
        ++row;
    if (m_removedRow >= 0 && row >= m_removedRow) {
        if (row == m_removedRow)
            return {}; // gone from the data set already
        --row;
    }
    switch (role) {
    case Qt::DisplayRole:
        return m_dataSet->RowDisplayText(row, index.column());
    case Qt::EditRole: {
        // what the editor starts with: the value as the field reads it back, without display formatting
        const TField *field = m_dataSet->Field(index.column());
        const QVariant value = m_dataSet->RowValue(row, index.column());
        if (!value.isValid())
            return QString();
        // DateTime values start the editor as their display text (FormatDateTime's form) rather
        // than QVariant's own conversion of a QDateTime.
        if (field->DataType() == TFieldType::DateTime)
            return m_dataSet->RowDisplayText(row, index.column());
        return value.toString();
    }
    case Qt::TextAlignmentRole:
        return int(m_dataSet->Field(index.column())->Alignment());
    default:
        return {};
    }
}

Qt::ItemFlags TDataSetModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags result = QAbstractTableModel::flags(index);
    // Only Data fields can be edited, and only while m_editable is on.
    if (m_editable && m_dataSet && index.isValid() && index.column() < m_columns &&
        m_dataSet->Field(index.column())->FieldKind() == TFieldKind::Data)
        result |= Qt::ItemIsEditable;
    return result;
}

bool TDataSetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // flags() also fails without a data set, so m_dataSet is not null below.
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable) || index.row() >= m_rows)
        return false;
    TField *field = m_dataSet->Field(index.column());
    try {
        // Any of these steps may throw, including the post that moving the cursor may do; an
        // Exception cancels the edit so the row keeps its stored value, and its message is shown.
        SetCurrentRow(index.row());
        m_dataSet->Edit();
        field->SetAsString(value.toString());
        m_dataSet->Post();
    } catch (const Exception &error) {
        m_dataSet->Cancel();
        ShowInfo(error.Message());
        return false;
    }
    return true;
}

QVariant TDataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // Sections past the announced columns get no label, matching columnCount.
    const TField *field = section < m_columns ? FieldAt(section) : nullptr;
    return field ? QVariant(field->DisplayLabel()) : QVariant();
}
