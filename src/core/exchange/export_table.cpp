/*
 * Reads a data set into an export table of column titles and per-row string values.
 * ReadExportTable takes titles and widths from the visible grid columns and looks up their fields
 * by name. ReadFieldTable takes fields by position and adds a kind for each column. Both collect
 * the fields first, then pass a row-building lambda to ForEachRow. ForEachRow walks the data set
 * from its first row under a TRowWalk guard, which suspends display updates and restores the
 * current row.
 */
#include "export_table.h"

#include "data/dataset.h"
#include "support/errors.h"

namespace {

// Restores the current row and the display when the walk ends, however it ends.
class TRowWalk
{
public:
    // Records the current row before the walk moves it; a position of 0 or less is not restored
    // afterwards.
    explicit TRowWalk(TDataSet *dataSet) : m_dataSet(dataSet), m_recNo(dataSet->RecNo())
    {
        m_dataSet->DisableControls();
    }
    ~TRowWalk()
    {
        // A failed restore is swallowed so that no second exception leaves the destructor while
        // the walk's own exception unwinds, which would end the program.
        try {
            if (m_dataSet->Active() && m_recNo > 0)
                m_dataSet->SetRecNo(m_recNo);
        } catch (...) {
            // the walk's own error is the one to report
        }
        // Runs in every case, pairing the constructor's DisableControls.
        m_dataSet->EnableControls();
    }
    TRowWalk(const TRowWalk &) = delete;
    TRowWalk &operator=(const TRowWalk &) = delete;

private:
    TDataSet *m_dataSet;
    int m_recNo;
};

// Maps a field's data type to a writer kind; any type not listed falls to Text.
TExportKind KindOf(const TField &field)
{
    switch (field.DataType()) {
    case TFieldType::Integer:
    case TFieldType::Float:
        return TExportKind::Number;
    case TFieldType::Currency:
        return TExportKind::Money;
    case TFieldType::DateTime:
        return TExportKind::DateTime;
    default:
        return TExportKind::Text;
    }
}

} // namespace

void ForEachRow(TDataSet *dataSet, const std::function<void()> &visit)
{
    if (!dataSet || !dataSet->Active())
        return;
    TRowWalk walk(dataSet);
    dataSet->First();
    while (!dataSet->Eof()) {
        visit();
        dataSet->Next();
    }
}

TExportTable ReadExportTable(TDataSet *dataSet, const TGridColumns &columns)
{
    TExportTable table;
    QList<const TField *> fields;
    for (const TGridColumn &column : columns) {
        if (!column.Visible)
            continue;
        table.Captions.append(column.Caption);
        table.Widths.append(column.Width);
        // A missing data set or an unknown field name keeps a null slot, so each row stays aligned
        // with its captions and that column's cells are empty strings.
        fields.append(dataSet ? dataSet->FindField(column.FieldName) : nullptr);
    }
    ForEachRow(dataSet, [&] {
        QStringList row;
        row.reserve(fields.size());
        for (const TField *field : fields)
            row.append(field ? field->AsString() : QString());
        table.Rows.append(row);
    });
    return table;
}

TExportTable ReadFieldTable(TDataSet &dataSet, const QList<int> &fields)
{
    TExportTable table;
    QList<const TField *> chosen;
    for (const int index : fields) {
        // Positions are checked before any row is read, so a bad one throws with nothing
        // collected; the message counts from 1, so index 4 is reported as field 5.
        if (index < 0 || index >= dataSet.FieldCount())
            throw Exception(QStringLiteral("数据集没有第 %1 个字段.").arg(index + 1));
        const TField *field = dataSet.Field(index);
        chosen.append(field);
        table.Captions.append(field->DisplayLabel());
        table.Kinds.append(KindOf(*field));
    }
    ForEachRow(&dataSet, [&] {
        QStringList row;
        row.reserve(chosen.size());
        for (const TField *field : chosen)
            row.append(field->AsString());
        table.Rows.append(row);
    });
    return table;
}
