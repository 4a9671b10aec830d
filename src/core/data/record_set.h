#pragma once
// Base of every table wrapper: one data set filled from a query, with fields declared in code. Reads go
// through record sets; writes are explicit statements, mirrored in the cached rows by the caller.

#include "database.h"
#include "dataset.h"

#include <QObject>

#include <functional>
#include <memory>

class TRecordSet : public QObject
{
    Q_OBJECT
public:
    // Owned by parent when given (the form that creates it), otherwise by its creator.
    explicit TRecordSet(QObject *parent = nullptr);
    ~TRecordSet() override;

    TDataSet *DataSet() const { return m_dataSet; }
    const QString &SqlText() const { return m_sqlText; }
    // The parameter values of the statement last opened.
    const TDBParameters &Params() const { return m_params; }

    // Opens the data set with the statement and returns its record count. A failing statement shows
    // "SQL语句错误,原文如下:…" and then raises the closed-data-set error.
    int Query(const QString &sql, const TDBParameters &params = {});
    // The same for a long list: reads the first rows now and returns their count; the others follow in
    // steps from the event loop while the data set shows what has arrived (TDataSet::Loading), and are read
    // at once when anything needs them all or a statement is about to change the database.
    int QueryInSteps(const QString &sql, const TDBParameters &params = {}, int firstRows = 500);
    // Declares a field; size -1 keeps the type's default width.
    TField *AddField(TFieldType type, const QString &name, int size = -1, bool visible = true,
                     const QString &label = QString());
    // Declares a field made by the caller (a lookup field, a field with its own behaviour).
    TField *AddField(std::unique_ptr<TField> field);
    // The values of field joined by separator, from the first row on (the cursor ends after the last row);
    // `result` unchanged when the data set is closed or empty.
    QString JoinValues(TField *field, const QString &separator, const QString &result = QString()) const;
    // Reopens with the same statement and parameter values.
    void Refresh();
    // Shows "数据集为空, 不能进行操作." and returns true when there are no rows.
    bool CheckEmpty() const;

    // Deletes the current cached row; table wrappers that own rows first delete them in the database.
    virtual void Delete();
    // Deletes every cached row, one by one.
    void Clear();

private:
    struct TLoad;
    struct TBackground;
    int Open(const QString &sql, const TDBParameters &params, int firstRows);
    // Starts reading the whole result in another thread; its rows replace the first ones when complete.
    void StartBackground(const QString &sql, const TDBParameters &params);
    // The pending-rows call of a background read: waits for it when every row is needed.
    bool TakeBackground(qsizetype maxRows);
    void BackgroundDone();
    void StopBackground();
    // Tells the session whether a read of this record set is still open.
    void SetOpenRead(bool open);
    // Reads up to maxRows rows of the result (all when negative) into the data set; false at its end.
    bool ReadRows(TLoad &load, qsizetype maxRows);
    bool ReadMore(qsizetype maxRows);
    void ReadStep();
    // Runs a part of reading; a failure closes the data set, shows what failed and raises the
    // closed-data-set error.
    void Guarded(const std::function<void()> &read);
    void Abandon();

    TDataSet *m_dataSet;
    std::unique_ptr<TLoad> m_load;
    std::shared_ptr<TBackground> m_background;
    bool m_openRead = false;
    QString m_sqlText;
    TDBParameters m_params;
    bool m_declared = false; // fields declared in code; otherwise made from each result
};

// The shared scratch record set for one-off queries; each query replaces the previous result.
TRecordSet &GlobalRecordSet();
// The first value of a query on the shared record set as a whole number, 0 when there is none: the highest
// key of a table, read as the record sets read it (a failing query shows its statement).
int HighestKey(const QString &sql);
