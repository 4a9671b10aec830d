#pragma once
// The rows a report reads: a named data set seen as rows by number and fields by name.

#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

class TDataSet;

class TReportDataSource
{
public:
    virtual ~TReportDataSource() = default;
    // Every row, reading any still to come.
    virtual int RowCount() const = 0;
    virtual QStringList FieldNames() const = 0;
    // The caption a clerk knows the field by (the grid's column title).
    virtual QString FieldCaption(int field) const = 0;
    // -1 when there is no such field (names compare without regard to case).
    virtual int FieldIndex(const QString &name) const = 0;
    virtual QVariant Value(int row, int field) const = 0;
    // The value as the application shows it (money with two decimals, dates as yyyy-mm-dd, lookups).
    virtual QString DisplayText(int row, int field) const = 0;
    // The row a text outside the data bands reads (the asset a voucher is for); -1 when there is none.
    virtual int CurrentRow() const { return RowCount() > 0 ? 0 : -1; }
};

// An application data set, in the order and with the filter it shows. Not owned; it must outlive the adapter.
class TDataSetSource : public TReportDataSource
{
public:
    explicit TDataSetSource(TDataSet *dataSet) : m_dataSet(dataSet) {}
    TDataSet *DataSet() const { return m_dataSet; }

    int RowCount() const override;
    QStringList FieldNames() const override;
    QString FieldCaption(int field) const override;
    int FieldIndex(const QString &name) const override;
    QVariant Value(int row, int field) const override;
    QString DisplayText(int row, int field) const override;
    // The data set's cursor: the row the window stands on.
    int CurrentRow() const override;

private:
    TDataSet *m_dataSet;
};

// Rows kept in memory, for reports over computed lists and for tests.
class TListDataSource : public TReportDataSource
{
public:
    TListDataSource(QStringList fields, std::vector<QVariantList> rows = {}, QStringList captions = {});
    void AppendRow(QVariantList row) { m_rows.push_back(std::move(row)); }

    int RowCount() const override { return int(m_rows.size()); }
    QStringList FieldNames() const override { return m_fields; }
    QString FieldCaption(int field) const override;
    int FieldIndex(const QString &name) const override;
    QVariant Value(int row, int field) const override;
    QString DisplayText(int row, int field) const override;

private:
    QStringList m_fields;
    QStringList m_captions;
    std::vector<QVariantList> m_rows;
};
