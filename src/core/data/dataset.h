#pragma once
// The one in-memory dataset engine: typed fields, rows, a cursor, browse/edit/insert states with an edit
// buffer, locate, filter, in-memory sort and change notifications for the grid's model adapter.

#include "field.h"

#include <deque>
#include <functional>
#include <memory>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <vector>

enum class TDataSetState
{
    Inactive,
    Browse,
    Edit,
    Insert,
    CalcFields
};

// One stored value of a row without a QVariant, for writers that format many values (the CSV output).
struct TCell
{
    enum class TKind
    {
        Null,
        Integer,  // Integer and Boolean fields: Integer
        Float,    // Float and Currency fields: Float
        DateTime, // Integer: milliseconds since 1970-01-01 of the calendar date-time (held as UTC)
        Text,     // String and Memo fields: Text, valid until the data set changes
        Other     // Blob and Variant fields: read RowValue
    };
    TKind Kind = TKind::Null;
    qint64 Integer = 0;
    double Float = 0;
    QStringView Text;
};

enum class TLocateOption
{
    None = 0,
    CaseInsensitive = 1,
    PartialKey = 2
};
Q_DECLARE_FLAGS(TLocateOptions, TLocateOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TLocateOptions)

class TValueColumn;

class TDataSet : public QObject
{
    Q_OBJECT
public:
    explicit TDataSet(QObject *parent = nullptr);
    ~TDataSet() override;

    // Fields. Fields are added while the data set is closed; the data set owns them.
    TField *AddField(std::unique_ptr<TField> field);
    TField *AddField(const QString &name, TFieldType type, int size = 0, TFieldKind kind = TFieldKind::Data);
    void RemoveAllFields();
    int FieldCount() const { return int(m_fields.size()); }
    TField *Field(int index) const { return m_fields.at(size_t(index)).get(); }
    TField *FindField(const QString &name) const;
    // Throws EDatabaseError when there is no such field.
    TField *FieldByName(const QString &name) const;
    QStringList FieldNames() const;

    // Opening and closing. Open gives an empty table; BeginLoad … EndLoad fills it.
    void Open();
    void Close();
    bool Active() const { return m_state != TDataSetState::Inactive; }
    TDataSetState State() const { return m_state; }
    // Bulk loading: BeginLoad drops every row; AppendLoadedRow adds a row of nulls and returns its number,
    // for the caller to fill with stored values; EndLoad calculates the calculated and lookup fields and
    // opens the data set on the first row.
    void BeginLoad(qsizetype expectedRows = 0);
    int AppendLoadedRow();
    // The column of a field, for the stores of a loading path (TValueColumn::SetValue takes a coerced value).
    TValueColumn &LoadedColumn(int fieldIndex);
    // Stores the value of visible row fromRow of another data set's field as this field takes it.
    void CopyLoadedValue(int row, int fieldIndex, const TDataSet &from, int fromRow, int fromField);
    void EndLoad();
    // Deletes every row.
    void EmptyDataSet();

    // Rows still to come from a result read in steps: more(n) appends up to n rows (every row when n < 0)
    // as a bulk load does and returns false once the result has no more. Until then the rows loaded so
    // far are shown; whatever needs every row (the count, the last row, edits, locate, filter, sort) reads
    // the rest first. With a filter or a sort in effect the rest is read at once.
    void SetPendingRows(std::function<bool(qsizetype)> more);
    bool Loading() const { return bool(m_pendingRows); }
    // Reads up to n more rows (the rest when n < 0) and shows them.
    void LoadMore(qsizetype n);
    // Inside a pending-rows call: takes every row of the result at once, read elsewhere into columns made for
    // this data set's fields (one per field, `count` rows each), the rows loaded so far being its first.
    void AdoptLoadedRows(std::vector<TValueColumn> columns, qsizetype count);
    void LoadAll() { LoadMore(-1); }

    // Navigation over the visible rows (filter and sort applied). RecNo is 1-based, 0 when empty.
    // Reads any rows still to come first.
    int RecordCount() const;
    bool IsEmpty() const;
    // The visible rows loaded so far, without reading more: what views show while a result is read.
    int LoadedRecordCount() const { return int(m_view.size()); }
    int RecNo() const { return m_current + 1; }
    void SetRecNo(int recNo);
    bool Bof() const { return m_bof; }
    bool Eof() const { return m_eof; }
    void First();
    void Last();
    void Next();
    void Prior();

    // Editing: the row is changed in a buffer that Post writes and Cancel drops (Cancel does nothing when no
    // edit is pending). Moving the cursor posts.
    void Edit();
    void Append();
    void Insert();
    void Post();
    void Cancel();
    void Delete();
    // Posts a pending edit or insert.
    void CheckBrowseMode();

    // Finds the first visible row whose fields ("A;B") equal the values and makes it current.
    bool Locate(const QString &keyFields, const QVariantList &values, TLocateOptions options = {});
    // The value of resultField in the first row whose keyFields equal values; null when there is none.
    QVariant Lookup(const QString &keyFields, const QVariantList &values, const QString &resultField) const;

    // Filter: a text such as "Kind = '电脑' and Qty > 1" (=, <>, <, >, <=, >=, is null, and, or, not,
    // parentheses), and/or a predicate over the current row. Throws EDatabaseError on a malformed text.
    void SetFilterText(const QString &filter);
    const QString &FilterText() const { return m_filterText; }
    void SetFilterFunction(std::function<bool(const TDataSet &)> filter);
    void SetFiltered(bool filtered);
    bool Filtered() const { return m_filtered; }

    // In-memory sort by a text such as "Name DESC , Code" or "Name ASC,Code DESC"; empty restores load order.
    void SetSort(const QString &sortText);
    const QString &Sort() const { return m_sortText; }

    // Calculated fields: the handler sets them for the row being calculated (on load, post and recalc).
    void SetOnCalcFields(std::function<void(TDataSet &)> handler) { m_onCalcFields = std::move(handler); }
    // Recalculates calculated and lookup fields of every row (after a lookup table changed).
    void RefreshCalcFields();

    // Attached views stop following the data set until EnableControls balances every DisableControls.
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return m_disableCount > 0; }

    // Row access for views, by position among the visible rows (the edit buffer for the current row).
    QVariant RowValue(int row, int fieldIndex) const;
    QString RowDisplayText(int row, int fieldIndex) const;
    // The stored value of a visible row as its column keeps it; lookup and calculated fields too.
    TCell Cell(int row, int fieldIndex) const;

    // Value access for TField; internal to the engine and its fields.
    QVariant CurrentValue(int fieldIndex) const;
    // The value the current row held when the edit began (the stored row, not the edit buffer): null while
    // inserting, the current value in browse state.
    QVariant OldValue(int fieldIndex) const;
    void SetCurrentValue(int fieldIndex, const QVariant &value);

    // A parsed filter text (internal).
    class TFilterExpr;

Q_SIGNALS:
    // The set of rows, their order or the fields changed as a whole (open, close, load, sort, filter).
    void DataReset();
    void RowChanged(int row);
    void RowInserted(int row);
    void RowRemoved(int row);
    void CurrentChanged(int row);
    void StateChanged(TDataSetState state);
    // Rows first..last were appended to the visible rows by a result read in steps.
    void RowsLoaded(int first, int last);
    // The last rows of a result read in steps arrived; the count and totals are known now.
    void LoadFinished();

private:
    // A row is a number into the columns; deleted rows are reused by the next append.
    using TRow = quint32;
    static constexpr TRow NoRow = 0xFFFFFFFFu;
    struct TSortKey
    {
        int FieldIndex;
        bool Descending;
    };
    // How a lookup field finds its value: its key fields here and in the lookup data set, parsed once.
    struct TLookupPlan
    {
        QList<int> Keys;
        QList<int> TargetKeys;
        int Result = -1;
        bool Stored = false;          // the column holds every row's value
        quint64 TargetGeneration = 0; // the lookup data set's generation the stored values were made from
        const TDataSet *Target = nullptr;
    };
    // Rows of this data set by the values of some fields, for lookups.
    struct TIndex
    {
        QHash<QString, TRow> ByText;
        QHash<qint64, TRow> ByInteger; // a single integer key
        bool Integer = false;
    };
    void CheckActive() const;
    void CheckFieldsClosed() const;
    void SetState(TDataSetState state);
    void RebuildView();
    void ApplySort();
    bool Accepts(TRow row) const;
    // Stores the row's lookup fields (unless told not to) and runs the calculation handler on it.
    void Calculate(TRow row, bool lookups = true);
    void InvalidateIndexes() const;
    TRow CurrentRow() const;
    // The stored value of a row, lookup fields brought up to date first.
    QVariant StoredValue(TRow row, int fieldIndex) const;
    // The value a lookup field shows for the row whose values valueOf gives by field index.
    QVariant LookupValue(const TField &field, const std::function<QVariant(int)> &valueOf) const;
    TLookupPlan &LookupPlan(const TField &field) const;
    // Stores the lookup fields of every row again where their lookup data set changed since.
    void RefreshLookups() const;
    QVariant RowLookupValue(const TField &field, TRow row) const;
    void StoreLookups(TRow row) const;
    const TIndex &IndexOf(const QList<int> &keys) const;
    TRow FindRow(const QList<int> &keys, const QVariantList &values) const;
    TRow NewRecord();
    void FreeRecord(TRow row);
    void ReleaseAllRecords();
    void CreateColumns();
    QVariantList Copy(TRow row) const;
    void MoveTo(int row);
    void Notify(const std::function<void()> &signal);
    QString KeyText(TRow row, const QList<int> &fields) const;
    QList<int> FieldIndexes(const QString &names) const;
    bool HasLookupFields() const;

    std::vector<std::unique_ptr<TField>> m_fields;
    mutable std::vector<TValueColumn> m_columns; // one per field, in field order
    std::vector<qint64> m_order;                 // load order of every row, restored by an empty sort
    std::vector<TRow> m_freeRecords;             // deleted rows, reused by the next append
    std::vector<TRow> m_records;                 // every live row, in load order
    std::vector<TRow> m_view;                    // visible rows in shown order
    int m_current = -1;
    bool m_bof = true;
    bool m_eof = true;
    TDataSetState m_state = TDataSetState::Inactive;
    QVariantList m_buffer;   // edit buffer in Edit and Insert
    TRow m_calcRow = NoRow;  // the row being calculated
    TRow m_inserted = NoRow; // the provisional row of Append/Insert
    qint64 m_nextOrder = 0;
    QString m_filterText;
    std::unique_ptr<TFilterExpr> m_filterExpr;
    std::function<bool(const TDataSet &)> m_filterFunction;
    bool m_filtered = false;
    QString m_sortText;
    std::vector<TSortKey> m_sortKeys;
    std::function<void(TDataSet &)> m_onCalcFields;
    std::function<bool(qsizetype)> m_pendingRows;
    bool m_rowsAdopted = false;   // the pending-rows call replaced the rows, calculated already
    bool m_adoptedDiffer = false; // and the rows shown before are not the first of them
    int m_disableCount = 0;
    bool m_changedWhileDisabled = false;
    // Counts changes of the rows' values; lookups into this data set compare it with what they saw.
    mutable quint64 m_generation = 1;
    // Lookups into this data set keep an index per key-field list; any change drops them.
    mutable QHash<QList<int>, TIndex> m_indexes;
    mutable QHash<int, TLookupPlan> m_lookupPlans;
};
