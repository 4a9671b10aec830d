/*
 * Adapts two kinds of row store to the report data-source interface that the report engine reads.
 * TDataSetSource forwards each call to an application data set. It reports no rows while that set
 * is inactive, and it turns the set's one-based record number into a zero-based row.
 * TListDataSource keeps its rows in memory as variant lists and finds fields by name without
 * regard to case. It formats dates and doubles itself.
 */
#include "report_data.h"

#include "data/dataset.h"
#include "data/field.h"

int TDataSetSource::RowCount() const
{
    return m_dataSet->Active() ? m_dataSet->RecordCount() : 0;
}

QStringList TDataSetSource::FieldNames() const
{
    return m_dataSet->FieldNames();
}

QString TDataSetSource::FieldCaption(int field) const
{
    return m_dataSet->Field(field)->DisplayLabel();
}

int TDataSetSource::FieldIndex(const QString &name) const
{
    const TField *field = m_dataSet->FindField(name);
    return field ? field->Index() : -1;
}

QVariant TDataSetSource::Value(int row, int field) const
{
    return m_dataSet->RowValue(row, field);
}

QString TDataSetSource::DisplayText(int row, int field) const
{
    return m_dataSet->RowDisplayText(row, field);
}

int TDataSetSource::CurrentRow() const
{
    // RecNo counts from one, so the first record gives row 0. An inactive or empty set gives -1,
    // the same "no row" value the default implementation uses.
    return m_dataSet->Active() && !m_dataSet->IsEmpty() ? m_dataSet->RecNo() - 1 : -1;
}

TListDataSource::TListDataSource(QStringList fields, std::vector<QVariantList> rows, QStringList captions)
    : m_fields(std::move(fields)), m_captions(std::move(captions)), m_rows(std::move(rows))
{
}

QString TListDataSource::FieldCaption(int field) const
{
    // A caption that is missing because the list is shorter, or that is empty, falls back to the
    // field name. The field must still be a valid index into m_fields.
    return field < m_captions.size() && !m_captions.at(field).isEmpty() ? m_captions.at(field)
                                                                        : m_fields.at(field);
}

int TListDataSource::FieldIndex(const QString &name) const
{
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QVariant TListDataSource::Value(int row, int field) const
{
    const QVariantList &values = m_rows.at(size_t(row));
    // A row shorter than the field list reads as an invalid QVariant for its missing trailing
    // fields, which DisplayText turns into an empty string.
    return field < values.size() ? values.at(field) : QVariant();
}

QString TListDataSource::DisplayText(int row, int field) const
{
    const QVariant value = Value(row, field);
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date().toString(QStringLiteral("yyyy-MM-dd"));
    if (value.typeId() == QMetaType::Double)
        return QString::number(value.toDouble(), 'f', 2);
    return value.toString();
}
