/*
 * Holds a table of rows in memory, stored by column in TValueColumn, and shows them through a
 * view: a filtered, sorted list of row ids over m_records, with a current position and an edit
 * buffer. Rows can arrive all at once (BeginLoad, AppendLoadedRow, EndLoad), in steps through a
 * pending-rows callback that LoadMore and LoadAll drain, or replaced in bulk by AdoptLoadedRows.
 * Calculated fields are filled by m_onCalcFields, which runs with the row as a temporary current
 * row. Lookup fields are found through cached plans and hash indexes, and these are refreshed when
 * m_generation changes. Signals go through Notify, which folds them into one reset while controls
 * are disabled.
 */
#include "dataset.h"

#include "column_store.h"
#include "support/errors.h"

#include <algorithm>
#include <memory>
#include <numeric>
#include <utility>

namespace {

// The values of some key fields as one text, for indexes of rows by their keys.
QString KeyText(const QVariantList &values)
{
    QString key;
    for (const QVariant &value : values) {
        // A marker stands for null so that a null key never equals an empty text. The 0x1F
        // character ends each value, so {1, "a"} becomes "1", separator, "a", separator, and
        // {"1a"} gives a different key.
        key += value.isValid() ? value.toString() : QStringLiteral("\x01null");
        key += QChar(0x1F);
    }
    return key;
}

} // namespace

// A parsed filter text, evaluated against the current row of its data set.
class TDataSet::TFilterExpr
{
public:
    enum class Kind
    {
        And,
        Or,
        Not,
        Compare,
        IsNull,
        NotNull
    };
    // A node is either And, Or or Not over Left and Right (Not uses only Left), or a test of the
    // field at FieldIndex against Literal using Op.
    Kind NodeKind = Kind::Compare;
    std::unique_ptr<TFilterExpr> Left, Right;
    int FieldIndex = -1;
    QString Op;
    QVariant Literal;

    bool Evaluate(const TDataSet &ds) const
    {
        switch (NodeKind) {
        case Kind::And:
            return Left->Evaluate(ds) && Right->Evaluate(ds);
        case Kind::Or:
            return Left->Evaluate(ds) || Right->Evaluate(ds);
        case Kind::Not:
            return !Left->Evaluate(ds);
        case Kind::IsNull:
            return !ds.CurrentValue(FieldIndex).isValid();
        case Kind::NotNull:
            return ds.CurrentValue(FieldIndex).isValid();
        case Kind::Compare:
            break;
        }
        const QVariant value = ds.CurrentValue(FieldIndex);
        if (!value.isValid() || !Literal.isValid())
            return false; // comparisons with null are never true
        QVariant literal = Literal;
        try {
            // The literal is converted to the field's type before comparing, so '5' compares as a
            // number against an integer field. A literal that cannot be converted makes the row
            // fail the test rather than stop the filter.
            literal = ds.Field(FieldIndex)->Coerce(Literal);
        } catch (const EConvertError &) {
            return false;
        }
        const int c = CompareStoredValues(value, literal);
        if (Op == QLatin1String("="))
            return c == 0;
        if (Op == QLatin1String("<>"))
            return c != 0;
        if (Op == QLatin1String("<"))
            return c < 0;
        if (Op == QLatin1String(">"))
            return c > 0;
        if (Op == QLatin1String("<="))
            return c <= 0;
        // The parser only stores one of six operators, so whatever is left here is ">=".
        return c >= 0;
    }
};

namespace {

// Recursive-descent parser of filter texts.
class TFilterParser
{
public:
    using Expr = std::unique_ptr<TDataSet::TFilterExpr>;
    // Parses with and binding tighter than or, and not tighter than both: "a = 1 or b = 2 and c =
    // 3" groups as a = 1 or (b = 2 and c = 3). Any syntax error throws EDatabaseError naming the
    // whole filter text.
    TFilterParser(const TDataSet &ds, const QString &text) : m_ds(ds), m_text(text) {}

    Expr Parse()
    {
        Expr expr = ParseOr();
        SkipSpace();
        // Text left over after a full expression, such as an unmatched ")", is an error, not
        // something quietly ignored.
        if (m_pos < m_text.size())
            Fail();
        return expr;
    }

private:
    using Node = TDataSet::TFilterExpr;

    [[noreturn]] void Fail() const { throw EDatabaseError(QStringLiteral("过滤条件错误: %1").arg(m_text)); }
    void SkipSpace()
    {
        while (m_pos < m_text.size() && m_text.at(m_pos).isSpace())
            ++m_pos;
    }
    bool Keyword(const char *word)
    {
        SkipSpace();
        const QString w = QString::fromLatin1(word);
        if (m_text.mid(m_pos, w.size()).compare(w, Qt::CaseInsensitive) != 0)
            return false;
        const int end = m_pos + int(w.size());
        // A keyword must end at a non-word character, so the "or" at the start of a field named
        // "orders" is not read as the operator.
        if (end < m_text.size() && (m_text.at(end).isLetterOrNumber() || m_text.at(end) == QLatin1Char('_')))
            return false;
        m_pos = end;
        return true;
    }
    Expr Binary(Node::Kind kind, Expr left, Expr right)
    {
        auto node = std::make_unique<Node>();
        node->NodeKind = kind;
        node->Left = std::move(left);
        node->Right = std::move(right);
        return node;
    }
    Expr ParseOr()
    {
        Expr left = ParseAnd();
        while (Keyword("or"))
            left = Binary(Node::Kind::Or, std::move(left), ParseAnd());
        return left;
    }
    Expr ParseAnd()
    {
        Expr left = ParseUnary();
        while (Keyword("and"))
            left = Binary(Node::Kind::And, std::move(left), ParseUnary());
        return left;
    }
    Expr ParseUnary()
    {
        if (Keyword("not"))
            return Binary(Node::Kind::Not, ParseUnary(), nullptr);
        SkipSpace();
        if (m_pos < m_text.size() && m_text.at(m_pos) == QLatin1Char('(')) {
            ++m_pos;
            Expr inner = ParseOr();
            SkipSpace();
            if (m_pos >= m_text.size() || m_text.at(m_pos) != QLatin1Char(')'))
                Fail();
            ++m_pos;
            return inner;
        }
        return ParseComparison();
    }
    Expr ParseComparison()
    {
        SkipSpace();
        QString name;
        // A bracketed name runs to the first "]" and may hold spaces; a bare name is letters,
        // digits and underscores.
        if (m_pos < m_text.size() && m_text.at(m_pos) == QLatin1Char('[')) {
            const int close = m_text.indexOf(QLatin1Char(']'), m_pos);
            if (close < 0)
                Fail();
            name = m_text.mid(m_pos + 1, close - m_pos - 1);
            m_pos = close + 1;
        } else {
            while (m_pos < m_text.size() &&
                   (m_text.at(m_pos).isLetterOrNumber() || m_text.at(m_pos) == QLatin1Char('_')))
                name += m_text.at(m_pos++);
        }
        const TField *field = m_ds.FindField(name);
        if (!field)
            Fail();
        auto node = std::make_unique<Node>();
        node->FieldIndex = field->Index();
        if (Keyword("is")) {
            // After "is", an optional "not" chooses between the two null tests, and "null" must
            // follow.
            node->NodeKind = Keyword("not") ? Node::Kind::NotNull : Node::Kind::IsNull;
            if (!Keyword("null"))
                Fail();
            return node;
        }
        SkipSpace();
        // Two-character operators are tried first, so "<=" is not read as "<" followed by a stray
        // "=".
        static const char *const ops[] = {"<>", "<=", ">=", "=", "<", ">"};
        for (const char *op : ops) {
            const QString o = QString::fromLatin1(op);
            if (m_text.mid(m_pos, o.size()) == o) {
                node->Op = o;
                m_pos += int(o.size());
                break;
            }
        }
        if (node->Op.isEmpty())
            Fail();
        node->Literal = ParseLiteral();
        return node;
    }
    QVariant ParseLiteral()
    {
        SkipSpace();
        if (m_pos >= m_text.size())
            Fail();
        if (m_text.at(m_pos) == QLatin1Char('\'')) {
            QString value;
            ++m_pos;
            while (true) {
                if (m_pos >= m_text.size())
                    Fail();
                const QChar c = m_text.at(m_pos++);
                if (c == QLatin1Char('\'')) {
                    // A doubled quote inside a quoted literal stands for one quote: 'it''s' gives
                    // it's.
                    if (m_pos < m_text.size() && m_text.at(m_pos) == QLatin1Char('\'')) {
                        value += c;
                        ++m_pos;
                        continue;
                    }
                    return value;
                }
                value += c;
            }
        }
        if (Keyword("null"))
            return {};
        if (Keyword("true"))
            return true;
        if (Keyword("false"))
            return false;
        const int start = m_pos;
        while (m_pos < m_text.size() && (m_text.at(m_pos).isDigit() || m_text.at(m_pos) == QLatin1Char('.') ||
                                         m_text.at(m_pos) == QLatin1Char('-')))
            ++m_pos;
        bool ok = false;
        const double number = m_text.mid(start, m_pos - start).toDouble(&ok);
        if (!ok)
            Fail();
        return number;
    }

    const TDataSet &m_ds;
    QString m_text;
    int m_pos = 0;
};

} // namespace

TDataSet::TDataSet(QObject *parent) : QObject(parent) {}

TDataSet::~TDataSet() = default;

// ---- fields ----

void TDataSet::CheckFieldsClosed() const
{
    if (Active())
        throw EDatabaseError(QStringLiteral("数据集已打开, 不能改变字段"));
}

TField *TDataSet::AddField(std::unique_ptr<TField> field)
{
    CheckFieldsClosed();
    // Names are compared ignoring case, the same way FindField looks them up, so "Id" and "ID"
    // count as duplicates.
    if (FindField(field->FieldName()))
        throw EDatabaseError(QStringLiteral("字段 %1 重复").arg(field->FieldName()));
    field->m_dataSet = this;
    // The field's index is its position in m_fields, and that is also the index of its column.
    field->m_index = int(m_fields.size());
    m_fields.push_back(std::move(field));
    return m_fields.back().get();
}

TField *TDataSet::AddField(const QString &name, TFieldType type, int size, TFieldKind kind)
{
    if (type == TFieldType::Currency)
        return AddField(std::make_unique<TCurrencyField>(name, kind));
    return AddField(std::make_unique<TField>(name, type, size, kind));
}

void TDataSet::RemoveAllFields()
{
    CheckFieldsClosed();
    m_fields.clear();
}

TField *TDataSet::FindField(const QString &name) const
{
    for (const auto &field : m_fields) {
        if (field->FieldName().compare(name, Qt::CaseInsensitive) == 0)
            return field.get();
    }
    return nullptr;
}

TField *TDataSet::FieldByName(const QString &name) const
{
    if (TField *field = FindField(name))
        return field;
    throw EDatabaseError(QStringLiteral("找不到字段 '%1'").arg(name));
}

QStringList TDataSet::FieldNames() const
{
    QStringList names;
    for (const auto &field : m_fields)
        names.append(field->FieldName());
    return names;
}

QList<int> TDataSet::FieldIndexes(const QString &names) const
{
    QList<int> indexes;
    for (const QString &name : names.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        indexes.append(FieldByName(name.trimmed())->Index());
    return indexes;
}

// ---- state ----

void TDataSet::CheckActive() const
{
    if (!Active())
        throw EDatabaseError(QStringLiteral("不能对已关闭的数据集进行操作"));
}

void TDataSet::SetState(TDataSetState state)
{
    if (m_state == state)
        return;
    m_state = state;
    // Every state change goes through Notify, so it is held back while controls are disabled.
    Notify([&] { Q_EMIT StateChanged(state); });
}

void TDataSet::Notify(const std::function<void()> &signal)
{
    if (m_disableCount > 0) {
        // Signals missed while disabled are not replayed one by one; EnableControls sends a single
        // DataReset and CurrentChanged instead.
        m_changedWhileDisabled = true;
        return;
    }
    signal();
}

void TDataSet::DisableControls()
{
    ++m_disableCount;
}

void TDataSet::EnableControls()
{
    // An EnableControls without a matching DisableControls is ignored, so the count never goes
    // below zero.
    if (m_disableCount == 0)
        return;
    if (--m_disableCount == 0 && m_changedWhileDisabled) {
        m_changedWhileDisabled = false;
        Q_EMIT DataReset();
        Q_EMIT CurrentChanged(m_current);
    }
}

int TDataSet::RecordCount() const
{
    // A count needs every row, so any rows still pending are read first.
    if (m_pendingRows)
        const_cast<TDataSet *>(this)->LoadAll();
    return int(m_view.size());
}

bool TDataSet::IsEmpty() const
{
    // Only an empty view forces the load; one loaded row is enough to answer.
    if (m_view.empty() && m_pendingRows)
        const_cast<TDataSet *>(this)->LoadAll();
    return m_view.empty();
}

void TDataSet::SetPendingRows(std::function<bool(qsizetype)> more)
{
    m_pendingRows = std::move(more);
    // A filter or a sort needs every row before it can show any of them in the right place, so
    // rows given with one active are read at once.
    if (m_pendingRows && ((m_filtered && (m_filterExpr || m_filterFunction)) || !m_sortKeys.empty()))
        LoadAll();
}

void TDataSet::LoadMore(qsizetype n)
{
    if (!m_pendingRows)
        return;
    const size_t firstRecord = m_records.size();
    // while rows are read, nothing reading this data set asks for them again
    std::function<bool(qsizetype)> pending = std::exchange(m_pendingRows, nullptr);
    const bool more = pending(n);
    if (more)
        m_pendingRows = std::move(pending);
    const bool adopted = std::exchange(m_rowsAdopted, false);
    // When AdoptLoadedRows replaced the columns with different values, the rows already shown are
    // out of date, so the whole view is rebuilt instead of extended.
    if (adopted && std::exchange(m_adoptedDiffer, false)) {
        // the list changed between its first rows and the rest: show it anew
        RebuildView();
        Notify([&] { Q_EMIT LoadFinished(); });
        return;
    }
    const int first = int(m_view.size());
    for (size_t i = firstRecord; i < m_records.size(); ++i) {
        // Adopted rows were already calculated in AdoptLoadedRows.
        if (!adopted)
            Calculate(m_records[i]);
        m_view.push_back(m_records[i]);
    }
    InvalidateIndexes();
    const int last = int(m_view.size()) - 1;
    // The first rows to arrive make row 0 current, but only when no row was current before.
    if (first == 0 && last >= 0 && m_current < 0)
        m_current = 0;
    // End of data stays set only while nothing is loaded; any arrival clears it.
    m_eof = m_eof && m_view.empty();
    if (last >= first)
        Notify([&] { Q_EMIT RowsLoaded(first, last); });
    if (!more)
        Notify([&] { Q_EMIT LoadFinished(); });
}

void TDataSet::AdoptLoadedRows(std::vector<TValueColumn> columns, qsizetype count)
{
    const size_t shown = m_records.size();
    // The new columns count as the same list when they have at least as many rows and every data
    // field matches, value by value, on the rows already shown. Calculated and lookup fields are
    // skipped because they are recomputed below.
    bool same = size_t(count) >= shown && columns.size() == m_fields.size();
    for (size_t field = 0; same && field < m_fields.size(); ++field) {
        if (m_fields[field]->FieldKind() != TFieldKind::Data)
            continue;
        for (size_t row = 0; same && row < shown; ++row)
            same = m_columns[field].Value(qsizetype(m_records[row])) == columns[field].Value(qsizetype(row));
    }
    m_columns = std::move(columns);
    for (TValueColumn &column : m_columns)
        column.Squeeze();
    m_freeRecords.clear();
    m_order.resize(size_t(count));
    m_records.resize(size_t(count));
    // After adoption, row id, load order and position in m_records are all equal: row 5 is the
    // sixth row loaded.
    for (qsizetype row = 0; row < count; ++row) {
        m_order[size_t(row)] = row;
        m_records[size_t(row)] = TRow(row);
    }
    m_nextOrder = count;
    // When the values matched, the view and current position stay as they are, so the user's place
    // in the list is kept.
    if (!same) {
        m_view.clear();
        m_current = count > 0 ? 0 : -1;
    }
    m_lookupPlans.clear();
    InvalidateIndexes();
    RefreshLookups();
    if (m_onCalcFields && std::any_of(m_fields.begin(), m_fields.end(), [](const auto &field) {
            return field->FieldKind() == TFieldKind::Calculated;
        })) {
        // RefreshLookups has just filled the lookup columns, so Calculate is told not to look them
        // up again.
        for (TRow row : m_records)
            Calculate(row, false);
    }
    // These flags tell the LoadMore call now in progress how the rows changed.
    m_rowsAdopted = true;
    m_adoptedDiffer = !same;
}

void TDataSet::Open()
{
    if (Active())
        return;
    // Opening starts an active data set with no rows, which can then be filled by Append or
    // Insert.
    ReleaseAllRecords();
    m_view.clear();
    m_current = -1;
    m_bof = m_eof = true;
    InvalidateIndexes();
    SetState(TDataSetState::Browse);
    Notify([&] { Q_EMIT DataReset(); });
}

void TDataSet::Close()
{
    m_pendingRows = nullptr;
    if (!Active()) {
        // Rows from BeginLoad and AppendLoadedRow exist before the data set is active, so they are
        // freed here as well.
        ReleaseAllRecords(); // rows of an interrupted load
        return;
    }
    ReleaseAllRecords();
    m_view.clear();
    m_buffer.clear();
    m_current = -1;
    m_bof = m_eof = true;
    InvalidateIndexes();
    SetState(TDataSetState::Inactive);
    Notify([&] { Q_EMIT DataReset(); });
}

void TDataSet::CreateColumns()
{
    m_columns.clear();
    m_columns.reserve(m_fields.size());
    for (const auto &field : m_fields)
        m_columns.emplace_back(field->DataType());
}

TDataSet::TRow TDataSet::NewRecord()
{
    TRow row;
    if (!m_freeRecords.empty()) {
        row = m_freeRecords.back();
        m_freeRecords.pop_back();
    } else {
        if (m_columns.size() != m_fields.size())
            CreateColumns();
        // A new slot's id is the current number of slots, and every column grows by one row so all
        // columns keep the same length.
        row = TRow(m_order.size());
        m_order.push_back(0);
        for (TValueColumn &column : m_columns)
            column.AppendRow();
    }
    // Even a reused slot takes the next load-order number, so it sorts after every row already
    // present. For example, if slot 1 is freed from slots 0 to 2 and then reused, it comes after
    // slot 2.
    m_order[row] = m_nextOrder++;
    return row;
}

void TDataSet::FreeRecord(TRow row)
{
    // Cells are cleared so a reused slot does not bring back an old row's values.
    for (TValueColumn &column : m_columns)
        column.SetNull(row);
    m_freeRecords.push_back(row);
}

void TDataSet::ReleaseAllRecords()
{
    m_records.clear();
    m_freeRecords.clear();
    m_order.clear();
    // Fresh, empty columns match the fields as they are now, so fields added since the last load
    // get a column.
    CreateColumns();
    m_inserted = NoRow;
    m_calcRow = NoRow;
    m_lookupPlans.clear();
}

QVariantList TDataSet::Copy(TRow row) const
{
    QVariantList values;
    values.reserve(FieldCount());
    for (const TValueColumn &column : m_columns)
        values.append(column.Value(row));
    return values;
}

void TDataSet::BeginLoad(qsizetype expectedRows)
{
    m_pendingRows = nullptr;
    if (Active())
        Close();
    ReleaseAllRecords();
    // Reserving space is only a size hint; rows are still added one at a time by AppendLoadedRow.
    m_records.reserve(size_t(expectedRows));
    m_order.reserve(size_t(expectedRows));
}

int TDataSet::AppendLoadedRow()
{
    const TRow row = NewRecord();
    m_records.push_back(row);
    // The returned id is a slot in the columns, the row number that LoadedColumn and
    // CopyLoadedValue take.
    return int(row);
}

TValueColumn &TDataSet::LoadedColumn(int fieldIndex)
{
    return m_columns[size_t(fieldIndex)];
}

// row is a slot id in this data set, while fromRow is a view position in from, because Cell and
// RowValue both read through from's view.
void TDataSet::CopyLoadedValue(int row, int fieldIndex, const TDataSet &from, int fromRow, int fromField)
{
    TValueColumn &column = m_columns[size_t(fieldIndex)];
    const TField &field = *m_fields[size_t(fieldIndex)];
    const TCell cell = from.Cell(fromRow, fromField);
    const TFieldType type = field.DataType();
    const bool number = type == TFieldType::Float || type == TFieldType::Currency;
    // values that need no conversion go column to column
    switch (cell.Kind) {
    case TCell::TKind::Null:
        column.SetNull(row);
        return;
    case TCell::TKind::Integer:
        // An integer goes straight into a float or currency column only when the source field is
        // itself an integer field.
        if (number && from.Field(fromField)->DataType() == TFieldType::Integer) {
            column.SetFloat(row, double(cell.Integer));
            return;
        }
        if (type == TFieldType::Integer && from.Field(fromField)->DataType() == TFieldType::Integer) {
            column.SetInteger(row, cell.Integer);
            return;
        }
        break;
    case TCell::TKind::Float:
        if (number) {
            column.SetFloat(row, cell.Float);
            return;
        }
        break;
    case TCell::TKind::DateTime:
        if (type == TFieldType::DateTime) {
            column.SetDateTime(row, cell.Integer);
            return;
        }
        break;
    case TCell::TKind::Text:
        if (type == TFieldType::String || type == TFieldType::Memo) {
            column.SetText(row, cell.Text);
            return;
        }
        break;
    case TCell::TKind::Other:
        break;
    }
    // Any other pairing converts through the target field's Coerce, starting from the source's
    // value as it would be shown.
    column.SetValue(row, field.Coerce(from.RowValue(fromRow, fromField)));
}

void TDataSet::EndLoad()
{
    for (TValueColumn &column : m_columns)
        column.Squeeze();
    m_records.shrink_to_fit();
    m_order.shrink_to_fit();
    InvalidateIndexes();
    m_lookupPlans.clear();
    bool calculated = false;
    for (const auto &field : m_fields)
        calculated = calculated || field->FieldKind() == TFieldKind::Calculated;
    // The state is set without SetState, so StateChanged is sent only once, after the view is
    // built.
    m_state = TDataSetState::Browse; // lookups read the rows as the browsing data set
    RefreshLookups();
    if (calculated && m_onCalcFields) {
        // Lookups were just filled by RefreshLookups, so only m_onCalcFields runs for each row.
        for (TRow row : m_records)
            Calculate(row, false);
    }
    RebuildView();
    Notify([&] { Q_EMIT StateChanged(m_state); });
}

void TDataSet::EmptyDataSet()
{
    CheckActive();
    m_pendingRows = nullptr;
    // A pending edit or insert is cancelled first, because its buffer and inserted slot would
    // refer to rows that are about to be released.
    if (m_state == TDataSetState::Edit || m_state == TDataSetState::Insert)
        Cancel();
    ReleaseAllRecords();
    RebuildView();
}

// ---- calculated and lookup fields ----

bool TDataSet::HasLookupFields() const
{
    return std::any_of(m_fields.begin(), m_fields.end(),
                       [](const auto &field) { return field->FieldKind() == TFieldKind::Lookup; });
}

void TDataSet::Calculate(TRow row, bool lookups)
{
    if (lookups)
        StoreLookups(row);
    if (!m_onCalcFields)
        return;
    // The previous calculation row and state are saved and restored, so a calculation that runs
    // another calculation, or a filter test, returns to where it was.
    const TRow saved = m_calcRow;
    const TDataSetState savedState = m_state;
    m_calcRow = row;
    // While in CalcFields, CurrentValue reads this row and SetCurrentValue writes only calculated
    // fields of it.
    m_state = TDataSetState::CalcFields;
    try {
        for (const auto &field : m_fields) {
            if (field->FieldKind() == TFieldKind::Calculated)
                m_columns[size_t(field->Index())].SetNull(row);
        }
        m_onCalcFields(*this);
    } catch (...) {
        m_calcRow = saved;
        m_state = savedState;
        throw;
    }
    m_calcRow = saved;
    m_state = savedState;
}

void TDataSet::RefreshCalcFields()
{
    LoadAll();
    // Dropping the plans makes lookup targets and key fields be resolved again, for example after
    // a lookup data set was set up.
    m_lookupPlans.clear();
    for (TRow row : m_records)
        Calculate(row);
    InvalidateIndexes();
    Notify([&] { Q_EMIT DataReset(); });
}

TDataSet::TLookupPlan &TDataSet::LookupPlan(const TField &field) const
{
    auto it = m_lookupPlans.find(field.Index());
    if (it == m_lookupPlans.end()) {
        // A plan is built once per field and kept until m_lookupPlans is cleared. Without a lookup
        // data set, Target stays null and every lookup of that field gives null.
        TLookupPlan plan;
        plan.Keys = FieldIndexes(field.KeyFields());
        if (const TDataSet *target = field.LookupDataSet()) {
            plan.Target = target;
            plan.TargetKeys = target->FieldIndexes(field.LookupKeyFields());
            plan.Result = target->FieldByName(field.LookupResultField())->Index();
        }
        it = m_lookupPlans.insert(field.Index(), plan);
    }
    return *it;
}

QVariant TDataSet::RowLookupValue(const TField &field, TRow row) const
{
    return LookupValue(field, [&](int index) { return m_columns[size_t(index)].Value(row); });
}

void TDataSet::StoreLookups(TRow row) const
{
    for (const auto &field : m_fields) {
        if (field->FieldKind() == TFieldKind::Lookup)
            m_columns[size_t(field->Index())].SetValue(row, RowLookupValue(*field, row));
    }
}

void TDataSet::RefreshLookups() const
{
    // Before the columns are built there is nowhere to store lookup values.
    if (m_columns.size() != m_fields.size())
        return;
    for (const auto &field : m_fields) {
        if (field->FieldKind() != TFieldKind::Lookup)
            continue;
        TLookupPlan &plan = LookupPlan(*field);
        const quint64 generation = plan.Target ? plan.Target->m_generation : 0;
        // A lookup column is filled again only when its target data set's generation has moved,
        // meaning its rows or values changed since the last fill.
        if (plan.Stored && plan.TargetGeneration == generation)
            continue;
        plan.Stored = true; // first: a lookup into this data set itself must not start over
        plan.TargetGeneration = generation;
        TValueColumn &column = m_columns[size_t(field->Index())];
        // With one key field, each distinct key is looked up once and reused. For example, 10,000
        // rows that name 50 customers cost 50 FindRow calls.
        if (plan.Keys.size() == 1) {
            // one key: every distinct key value is looked up once
            const TValueColumn &keys = m_columns[size_t(plan.Keys[0])];
            QHash<qint64, QVariant> byInteger;
            QHash<QString, QVariant> byText;
            for (TRow row : m_records) {
                const TCell cell = keys.Cell(row);
                if (cell.Kind == TCell::TKind::Integer) {
                    auto it = byInteger.find(cell.Integer);
                    if (it == byInteger.end()) {
                        const QVariant key = keys.Value(row);
                        // Integer keys go in their own hash with no text conversion; every other
                        // key, null included, goes through KeyText.
                        it = byInteger.insert(cell.Integer, LookupValue(*field, [&](int) { return key; }));
                    }
                    column.SetValue(row, *it);
                    continue;
                }
                const QVariant key = keys.Value(row);
                const QString text = ::KeyText({key});
                auto it = byText.find(text);
                if (it == byText.end())
                    it = byText.insert(text, LookupValue(*field, [&](int) { return key; }));
                column.SetValue(row, *it);
            }
        } else {
            for (TRow row : m_records)
                column.SetValue(row, RowLookupValue(*field, row));
        }
        // The generation is read again because FindRow on the target can load its pending rows,
        // and that moves its generation during the fill.
        plan.TargetGeneration = plan.Target ? plan.Target->m_generation : 0;
    }
}

QString TDataSet::KeyText(TRow row, const QList<int> &fields) const
{
    QVariantList values;
    for (int index : fields)
        values.append(m_columns[size_t(index)].Value(row));
    return ::KeyText(values);
}

void TDataSet::InvalidateIndexes() const
{
    m_indexes.clear();
    // Raising the generation tells every data set that looks up into this one to refill its lookup
    // columns on its next read.
    ++m_generation;
}

const TDataSet::TIndex &TDataSet::IndexOf(const QList<int> &keys) const
{
    auto it = m_indexes.find(keys);
    if (it != m_indexes.end())
        return *it;
    TIndex index;
    // An index uses integers only for a single key field of Integer type; every other key list is
    // indexed by KeyText.
    index.Integer = keys.size() == 1 && m_fields[size_t(keys[0])]->DataType() == TFieldType::Integer;
    if (index.Integer) {
        const TValueColumn &column = m_columns[size_t(keys[0])];
        index.ByInteger.reserve(qsizetype(m_records.size()));
        for (TRow row : m_records) {
            const TCell cell = column.Cell(row);
            // Null cells are left out of the integer index, and for duplicate keys the row first
            // in m_records order wins.
            if (cell.Kind == TCell::TKind::Integer && !index.ByInteger.contains(cell.Integer))
                index.ByInteger.insert(cell.Integer, row);
        }
    } else {
        index.ByText.reserve(qsizetype(m_records.size()));
        for (TRow row : m_records) {
            const QString key = KeyText(row, keys);
            if (!index.ByText.contains(key))
                index.ByText.insert(key, row);
        }
    }
    return *m_indexes.insert(keys, std::move(index));
}

TDataSet::TRow TDataSet::FindRow(const QList<int> &keys, const QVariantList &values) const
{
    // The search needs every row, so pending rows are read first.
    if (m_pendingRows)
        const_cast<TDataSet *>(this)->LoadAll();
    if (!Active() || m_columns.size() != m_fields.size())
        return NoRow;
    QVariantList wanted;
    for (int i = 0; i < keys.size(); ++i) {
        // Missing values count as null. A value that cannot be converted to its key field's type
        // cannot match anything, so the result is NoRow.
        const QVariant value = i < values.size() ? values.at(i) : QVariant();
        try {
            wanted.append(m_fields[size_t(keys[i])]->Coerce(value));
        } catch (const EConvertError &) {
            return NoRow;
        }
    }
    // The index covers all of m_records, not only the view, so a filter does not hide rows from
    // lookups.
    const TIndex &index = IndexOf(keys);
    if (index.Integer) {
        if (!wanted.at(0).isValid())
            return NoRow;
        return index.ByInteger.value(wanted.at(0).toLongLong(), NoRow);
    }
    return index.ByText.value(::KeyText(wanted), NoRow);
}

QVariant TDataSet::Lookup(const QString &keyFields, const QVariantList &values,
                          const QString &resultField) const
{
    if (!Active())
        return {};
    // Unknown field names throw through FieldIndexes and FieldByName; a key that is not found
    // gives null.
    const QList<int> keys = FieldIndexes(keyFields);
    const int result = FieldByName(resultField)->Index();
    const TRow row = FindRow(keys, values);
    return row == NoRow ? QVariant() : StoredValue(row, result);
}

// valueOf gives the value of one of this data set's key fields by index. This lets the caller take
// keys from a stored row, from the edit buffer, or from one fixed value.
QVariant TDataSet::LookupValue(const TField &field, const std::function<QVariant(int)> &valueOf) const
{
    const TLookupPlan &plan = LookupPlan(field);
    if (!plan.Target)
        return {};
    QVariantList keys;
    for (int index : plan.Keys)
        keys.append(valueOf(index));
    const TRow row = plan.Target->FindRow(plan.TargetKeys, keys);
    if (row == NoRow)
        return {};
    try {
        // a date looked up into a text field shows as a date
        return field.Coerce(plan.Target->StoredValue(row, plan.Result));
    } catch (const EConvertError &) {
        return {};
    }
}

// ---- value access ----

TDataSet::TRow TDataSet::CurrentRow() const
{
    if (m_current < 0 || m_current >= int(m_view.size()))
        return NoRow;
    return m_view[size_t(m_current)];
}

QVariant TDataSet::StoredValue(TRow row, int fieldIndex) const
{
    // Reading a lookup field first brings its column up to date with the target's current rows.
    if (m_fields[size_t(fieldIndex)]->FieldKind() == TFieldKind::Lookup)
        RefreshLookups();
    return m_columns[size_t(fieldIndex)].Value(row);
}

QVariant TDataSet::CurrentValue(int fieldIndex) const
{
    const TField *field = m_fields.at(size_t(fieldIndex)).get();
    // The order of checks decides the value: the row being calculated or filtered, then the edit
    // buffer, then the current row of the view.
    if (m_state == TDataSetState::CalcFields && m_calcRow != NoRow)
        return StoredValue(m_calcRow, fieldIndex);
    if (m_state == TDataSetState::Edit || m_state == TDataSetState::Insert) {
        if (field->FieldKind() == TFieldKind::Lookup) // follows the keys being edited
            return LookupValue(*field, [&](int index) { return m_buffer.at(index); });
        return m_buffer.at(fieldIndex);
    }
    const TRow row = CurrentRow();
    return row != NoRow ? StoredValue(row, fieldIndex) : QVariant();
}

QVariant TDataSet::OldValue(int fieldIndex) const
{
    // An inserted row had no values before this edit.
    if (m_state == TDataSetState::Insert)
        return {};
    if (m_state != TDataSetState::Edit)
        return CurrentValue(fieldIndex);
    const TRow row = CurrentRow();
    return row != NoRow ? StoredValue(row, fieldIndex) : QVariant();
}

void TDataSet::SetCurrentValue(int fieldIndex, const QVariant &value)
{
    const TField *field = m_fields.at(size_t(fieldIndex)).get();
    if (m_state == TDataSetState::CalcFields) {
        if (field->FieldKind() != TFieldKind::Calculated)
            throw EDatabaseError(QStringLiteral("字段 %1 不能在计算时修改").arg(field->FieldName()));
        m_columns[size_t(fieldIndex)].SetValue(m_calcRow, value);
        return;
    }
    if (m_state != TDataSetState::Edit && m_state != TDataSetState::Insert)
        throw EDatabaseError(QStringLiteral("数据集不在编辑或插入状态"));
    if (field->FieldKind() == TFieldKind::Lookup)
        throw EDatabaseError(QStringLiteral("字段 %1 不能修改").arg(field->FieldName()));
    // Edits go only to the buffer; the columns change only when Post runs.
    m_buffer[fieldIndex] = value;
    const int row = m_current;
    Notify([&] { Q_EMIT RowChanged(row); });
}

QVariant TDataSet::RowValue(int row, int fieldIndex) const
{
    if (row < 0 || row >= int(m_view.size()))
        return {};
    // row is a view position, and the current row is read through CurrentValue so unposted edits
    // show in lists.
    if (row == m_current)
        return CurrentValue(fieldIndex);
    return StoredValue(m_view[size_t(row)], fieldIndex);
}

QString TDataSet::RowDisplayText(int row, int fieldIndex) const
{
    return m_fields.at(size_t(fieldIndex))->FormatValue(RowValue(row, fieldIndex));
}

TCell TDataSet::Cell(int row, int fieldIndex) const
{
    if (row < 0 || row >= int(m_view.size()))
        return {};
    // The buffer holds QVariants rather than column cells, so for the row being edited the cell
    // carries no value. It only has the kind Other when the buffer holds one.
    if (row == m_current && (m_state == TDataSetState::Edit || m_state == TDataSetState::Insert)) {
        TCell cell;
        if (CurrentValue(fieldIndex).isValid())
            cell.Kind = TCell::TKind::Other; // the edit buffer keeps QVariants
        return cell;
    }
    if (m_fields[size_t(fieldIndex)]->FieldKind() == TFieldKind::Lookup)
        RefreshLookups();
    return m_columns[size_t(fieldIndex)].Cell(m_view[size_t(row)]);
}

// ---- navigation ----

void TDataSet::MoveTo(int row)
{
    CheckActive();
    // Moving posts any pending edit or insert first.
    CheckBrowseMode();
    const int count = int(m_view.size());
    // The target is clamped into the view: with 5 rows, MoveTo(9) goes to row 4, and with no rows
    // it goes to -1.
    const int target = count == 0 ? -1 : std::clamp(row, 0, count - 1);
    if (target == m_current)
        return;
    m_current = target;
    Notify([&] { Q_EMIT CurrentChanged(m_current); });
}

void TDataSet::SetRecNo(int recNo)
{
    // recNo starts at 1. All rows are loaded only when the number lies past the rows loaded so
    // far.
    if (recNo > int(m_view.size()))
        LoadAll();
    MoveTo(recNo - 1);
    m_bof = m_current <= 0;
    m_eof = m_view.empty();
}

void TDataSet::First()
{
    MoveTo(0);
    m_bof = true;
    m_eof = m_view.empty();
}

void TDataSet::Last()
{
    LoadAll();
    MoveTo(int(m_view.size()) - 1);
    m_eof = true;
    m_bof = m_view.empty();
}

void TDataSet::Next()
{
    CheckActive();
    // At the last loaded row, the remaining rows are read before deciding whether there is a next
    // one.
    if (m_current + 1 >= int(m_view.size()))
        LoadAll();
    if (m_current + 1 < int(m_view.size())) {
        MoveTo(m_current + 1);
        m_bof = false;
        m_eof = false;
    } else {
        // Stepping past the end still posts a pending edit, just as a move would.
        CheckBrowseMode();
        m_eof = true;
    }
}

void TDataSet::Prior()
{
    CheckActive();
    if (m_current > 0) {
        MoveTo(m_current - 1);
        m_bof = false;
        m_eof = false;
    } else {
        CheckBrowseMode();
        m_bof = true;
    }
}

// ---- editing ----

void TDataSet::Edit()
{
    CheckActive();
    // Rows are loaded before any edit, so later loads never append under a row being edited.
    LoadAll();
    if (m_state == TDataSetState::Edit || m_state == TDataSetState::Insert)
        return;
    if (m_view.empty()) {
        // Editing an empty data set starts a new row instead.
        Append();
        return;
    }
    m_buffer = Copy(CurrentRow());
    SetState(TDataSetState::Edit);
}

void TDataSet::Append()
{
    CheckActive();
    LoadAll();
    CheckBrowseMode();
    m_inserted = NewRecord();
    m_records.push_back(m_inserted);
    m_view.push_back(m_inserted);
    m_current = int(m_view.size()) - 1;
    // The buffer starts as a copy of the new, empty slot, so every field begins null.
    m_buffer = Copy(m_inserted);
    m_bof = m_eof = false;
    const int row = m_current;
    Notify([&] { Q_EMIT RowInserted(row); });
    // RowInserted goes out before the state becomes Insert, and CurrentChanged after it.
    SetState(TDataSetState::Insert);
    Notify([&] { Q_EMIT CurrentChanged(row); });
}

void TDataSet::Insert()
{
    CheckActive();
    LoadAll();
    CheckBrowseMode();
    if (m_view.empty()) {
        Append();
        return;
    }
    // The new row goes last in m_records, as the newest loaded row, but in the view it goes at the
    // current position, pushing the current row down.
    m_inserted = NewRecord();
    m_records.push_back(m_inserted);
    const int row = std::max(m_current, 0);
    m_view.insert(m_view.begin() + row, m_inserted);
    m_current = row;
    m_buffer = Copy(m_inserted);
    m_bof = m_eof = false;
    Notify([&] { Q_EMIT RowInserted(row); });
    SetState(TDataSetState::Insert);
    Notify([&] { Q_EMIT CurrentChanged(row); });
}

void TDataSet::Post()
{
    CheckActive();
    if (m_state != TDataSetState::Edit && m_state != TDataSetState::Insert)
        return;
    const TRow record = CurrentRow();
    for (int i = 0; i < m_buffer.size(); ++i)
        m_columns[size_t(i)].SetValue(record, m_buffer.at(i));
    // Calculated and lookup fields are refilled from the posted values.
    Calculate(record);
    m_buffer.clear();
    m_inserted = NoRow;
    // The values changed, so indexes are dropped and data sets that look up into this one will
    // refill. The view is not rebuilt, so a posted row stays where it is even if a filter or sort
    // would move it.
    InvalidateIndexes();
    SetState(TDataSetState::Browse);
    const int row = m_current;
    Notify([&] { Q_EMIT RowChanged(row); });
}

void TDataSet::Cancel()
{
    if (m_state == TDataSetState::Insert && m_inserted != NoRow) {
        const TRow inserted = m_inserted;
        m_inserted = NoRow;
        m_buffer.clear();
        const auto viewIt = std::find(m_view.begin(), m_view.end(), inserted);
        const int row = int(viewIt - m_view.begin());
        m_view.erase(viewIt);
        m_records.erase(std::find(m_records.begin(), m_records.end(), inserted));
        FreeRecord(inserted);
        // The current position stays where the row was, clamped to the view. For example, if a new
        // row at position 2 of 3 is cancelled, position 1 becomes current.
        m_current = m_view.empty() ? -1 : std::min(row, int(m_view.size()) - 1);
        m_eof = m_bof = m_view.empty();
        SetState(TDataSetState::Browse);
        Notify([&] { Q_EMIT RowRemoved(row); });
        Notify([&] { Q_EMIT CurrentChanged(m_current); });
        return;
    }
    if (m_state == TDataSetState::Edit) {
        m_buffer.clear();
        SetState(TDataSetState::Browse);
        const int row = m_current;
        Notify([&] { Q_EMIT RowChanged(row); });
    }
}

void TDataSet::CheckBrowseMode()
{
    if (m_state == TDataSetState::Edit || m_state == TDataSetState::Insert)
        Post();
}

void TDataSet::Delete()
{
    CheckActive();
    LoadAll();
    // Deleting a row that is being inserted only discards it; an edited row loses its edits and is
    // then deleted.
    if (m_state == TDataSetState::Insert) {
        Cancel();
        return;
    }
    if (m_state == TDataSetState::Edit)
        Cancel();
    const TRow record = CurrentRow();
    if (record == NoRow)
        throw EDatabaseError(QStringLiteral("数据集为空, 不能删除"));
    const int row = m_current;
    m_view.erase(m_view.begin() + row);
    m_records.erase(std::find(m_records.begin(), m_records.end(), record));
    FreeRecord(record);
    InvalidateIndexes();
    m_current = m_view.empty() ? -1 : std::min(row, int(m_view.size()) - 1);
    m_bof = m_current <= 0;
    m_eof = m_view.empty();
    Notify([&] { Q_EMIT RowRemoved(row); });
    Notify([&] { Q_EMIT CurrentChanged(m_current); });
}

// ---- locate ----

bool TDataSet::Locate(const QString &keyFields, const QVariantList &values, TLocateOptions options)
{
    CheckActive();
    LoadAll();
    CheckBrowseMode();
    const QList<int> keys = FieldIndexes(keyFields);
    QVariantList wanted;
    for (int i = 0; i < keys.size(); ++i) {
        const QVariant value = i < values.size() ? values.at(i) : QVariant();
        try {
            // With no options, values are converted to the key fields' types and compared as
            // stored values. With any option, they are compared as the field's display text.
            wanted.append(options ? value : m_fields[size_t(keys[i])]->Coerce(value));
        } catch (const EConvertError &) {
            return false;
        }
    }
    const Qt::CaseSensitivity cs =
        options.testFlag(TLocateOption::CaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    // The search goes through the view in order, so filtered-out rows are never found, and the
    // first match wins.
    for (int row = 0; row < int(m_view.size()); ++row) {
        const TRow record = m_view[size_t(row)];
        bool match = true;
        for (int i = 0; i < keys.size() && match; ++i) {
            const QVariant value = StoredValue(record, keys[i]);
            const QVariant &target = wanted.at(i);
            if (!value.isValid() || !target.isValid()) {
                // A null matches only a null.
                match = value.isValid() == target.isValid();
            } else if (options) {
                const QString text = m_fields[size_t(keys[i])]->FormatValue(value);
                const QString targetText = target.toString();
                // With PartialKey and CaseInsensitive, "zh" finds a row showing "Zhang".
                match = options.testFlag(TLocateOption::PartialKey) ? text.startsWith(targetText, cs)
                                                                    : text.compare(targetText, cs) == 0;
            } else {
                match = CompareStoredValues(value, target) == 0;
            }
        }
        if (match) {
            MoveTo(row);
            m_bof = m_eof = false;
            return true;
        }
    }
    return false;
}

// ---- filter and sort ----

void TDataSet::SetFilterText(const QString &filter)
{
    std::unique_ptr<TFilterExpr> expr;
    if (!filter.trimmed().isEmpty())
        expr = TFilterParser(*this, filter).Parse();
    m_filterText = filter;
    m_filterExpr = std::move(expr);
    if (m_filtered && Active())
        RebuildView();
}

void TDataSet::SetFilterFunction(std::function<bool(const TDataSet &)> filter)
{
    m_filterFunction = std::move(filter);
    if (m_filtered && Active())
        RebuildView();
}

void TDataSet::SetFiltered(bool filtered)
{
    if (m_filtered == filtered)
        return;
    m_filtered = filtered;
    if (Active())
        RebuildView();
}

bool TDataSet::Accepts(TRow record) const
{
    if (!m_filtered || (!m_filterExpr && !m_filterFunction))
        return true;
    auto *self = const_cast<TDataSet *>(this);
    const TRow saved = self->m_calcRow;
    const TDataSetState savedState = self->m_state;
    self->m_calcRow = record;
    // The record under test becomes the calculation row, so the expression and the function read
    // its values through CurrentValue. The previous row and state are restored even if one of them
    // throws.
    self->m_state = TDataSetState::CalcFields;
    bool accepted = true;
    try {
        accepted = (!m_filterExpr || m_filterExpr->Evaluate(*this)) &&
                   (!m_filterFunction || m_filterFunction(*this));
    } catch (...) {
        self->m_calcRow = saved;
        self->m_state = savedState;
        throw;
    }
    self->m_calcRow = saved;
    self->m_state = savedState;
    return accepted;
}

void TDataSet::SetSort(const QString &sortText)
{
    std::vector<TSortKey> keys;
    for (const QString &part : sortText.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // Each comma-separated part is a field name with an optional ASC or DESC: "Name DESC, Id"
        // sorts by Name descending, then by Id ascending.
        const QStringList words = part.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.isEmpty())
            continue;
        bool descending = false;
        if (words.size() > 1) {
            const QString direction = words.at(1).toUpper();
            if (direction == QLatin1String("DESC"))
                descending = true;
            else if (direction != QLatin1String("ASC"))
                throw EDatabaseError(QStringLiteral("排序条件错误: %1").arg(sortText));
        }
        // Every part is checked before anything is stored, so an unknown field or direction throws
        // and the old sort stays.
        keys.push_back({FieldByName(words.at(0))->Index(), descending});
    }
    m_sortText = sortText;
    m_sortKeys = std::move(keys);
    if (Active()) {
        CheckBrowseMode();
        RebuildView();
    }
}

void TDataSet::ApplySort()
{
    // Load order breaks every tie, so rows with equal keys keep the order they arrived in.
    const auto byLoadOrder = [this](TRow a, TRow b) { return m_order[a] < m_order[b]; };
    if (m_sortKeys.empty()) {
        // Without sort keys, the view goes back to load order; a view already in that order is
        // left untouched.
        if (!std::is_sorted(m_view.begin(), m_view.end(), byLoadOrder))
            std::stable_sort(m_view.begin(), m_view.end(), byLoadOrder);
        return;
    }
    // Rows compare by their columns: texts by ranks of the columns' dictionaries in the Chinese collation,
    // computed once per distinct text.
    if (std::any_of(m_sortKeys.begin(), m_sortKeys.end(), [this](const TSortKey &key) {
            return m_fields[size_t(key.FieldIndex)]->FieldKind() == TFieldKind::Lookup;
        }))
        RefreshLookups();
    for (const TSortKey &key : m_sortKeys)
        m_columns[size_t(key.FieldIndex)].PrepareCompare();
    const auto before = [this, &byLoadOrder](TRow a, TRow b) {
        for (const TSortKey &key : m_sortKeys) {
            const int c = m_columns[size_t(key.FieldIndex)].Compare(a, b);
            if (c != 0)
                return key.Descending ? c > 0 : c < 0;
        }
        return byLoadOrder(a, b);
    };
    // rows that arrive in the order asked for (the statement sorted them already) stay as they are
    if (std::is_sorted(m_view.begin(), m_view.end(), before))
        return;
    const bool allText = std::all_of(m_sortKeys.begin(), m_sortKeys.end(), [this](const TSortKey &key) {
        return m_columns[size_t(key.FieldIndex)].IsText();
    });
    if (!allText) {
        std::sort(m_view.begin(), m_view.end(), before);
        return;
    }
    // Texts only (a title sort): the rows' ranks side by side, so the sort reads one array.
    const size_t n = m_view.size(), k = m_sortKeys.size();
    // Ranks are stored row by row with k entries each, so comparing two rows reads two short runs
    // of one array.
    std::vector<quint32> ranks(n * k);
    for (size_t key = 0; key < k; ++key) {
        const TValueColumn &column = m_columns[size_t(m_sortKeys[key].FieldIndex)];
        const bool descending = m_sortKeys[key].Descending;
        for (size_t i = 0; i < n; ++i) {
            const quint32 rank = column.TextRank(m_view[i]);
            // Inverting the bits of a rank reverses its order, so a plain ascending comparison
            // still sorts descending keys correctly.
            ranks[i * k + key] = descending ? ~rank : rank;
        }
    }
    std::vector<quint32> positions(n);
    std::iota(positions.begin(), positions.end(), 0u);
    std::sort(positions.begin(), positions.end(), [&](quint32 a, quint32 b) {
        const quint32 *x = &ranks[size_t(a) * k];
        const quint32 *y = &ranks[size_t(b) * k];
        for (size_t key = 0; key < k; ++key) {
            if (x[key] != y[key])
                return x[key] < y[key];
        }
        // Equal ranks fall back to load order, as in the general comparison.
        return m_order[m_view[a]] < m_order[m_view[b]];
    });
    std::vector<TRow> sorted(n);
    for (size_t i = 0; i < n; ++i)
        sorted[i] = m_view[positions[i]];
    // The sorted positions are turned back into row ids in one pass.
    m_view = std::move(sorted);
}

void TDataSet::RebuildView()
{
    LoadAll();
    // The current row is kept if it is still in the new view; otherwise the first row becomes
    // current.
    const TRow current = CurrentRow();
    m_view.clear();
    m_view.reserve(m_records.size());
    // Rows are collected in m_records order, which is load order, before sorting.
    for (TRow record : m_records) {
        if (Accepts(record))
            m_view.push_back(record);
    }
    const int savedCurrent = m_current;
    m_current = -1; // RowValue must not read an edit buffer while sorting
    ApplySort();
    m_current = savedCurrent;
    const auto it = std::find(m_view.begin(), m_view.end(), current);
    m_current = m_view.empty() ? -1 : (it != m_view.end() ? int(it - m_view.begin()) : 0);
    m_bof = m_current <= 0;
    m_eof = m_view.empty();
    InvalidateIndexes();
    Notify([&] { Q_EMIT DataReset(); });
    Notify([&] { Q_EMIT CurrentChanged(m_current); });
}
