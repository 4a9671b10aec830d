#include "record_set.h"

#include "column_store.h"
#include "stored_values.h"

#include "support/errors.h"
#include "support/messages.h"

#include <QHash>
#include <QRegularExpression>
#include <QTimer>

#include <atomic>
#include <thread>

namespace {

const QString ClosedDataSetError = QStringLiteral("不能对已关闭的数据集进行操作");

// Where the data fields of a result's rows come from: the result column of the same name, or for fields
// made from the result its column at the same place; and the column that holds the row's key.
struct TBindings
{
    std::vector<std::pair<const TField *, int>> Fields;
    int IdColumn = -1;
};

TBindings BindFields(const TRowReader &rows, const TDataSet &dataSet, bool byName)
{
    QHash<QString, int> columns;
    for (int i = 0; i < rows.ColumnCount(); ++i)
        columns.insert(rows.ColumnName(i).toLower(), i);
    TBindings bindings;
    for (int i = 0; i < dataSet.FieldCount(); ++i) {
        const TField *field = dataSet.Field(i);
        if (field->FieldKind() != TFieldKind::Data)
            continue;
        const int column = byName ? columns.value(field->FieldName().toLower(), -1) : i;
        if (column < 0)
            throw EDatabaseError(QStringLiteral("找不到字段 '%1'").arg(field->FieldName()));
        bindings.Fields.emplace_back(field, column);
    }
    bindings.IdColumn = columns.value(QStringLiteral("id"), -1);
    return bindings;
}

// Stores the current row of the result into row of the columns.
void LoadRow(const TRowReader &rows, const TBindings &bindings,
             const std::function<TValueColumn &(int)> &column, int row)
{
    for (const auto &[field, from] : bindings.Fields)
        LoadStoredValue(rows, from, *field, bindings.IdColumn, column(field->Index()), row);
}

} // namespace

TRecordSet::TRecordSet(QObject *parent) : QObject(parent), m_dataSet(new TDataSet(this)) {}

TRecordSet::~TRecordSet()
{
    StopBackground();
    SetOpenRead(false);
}

void TRecordSet::SetOpenRead(bool open)
{
    // the session hears only of reads it has to finish, so a record set that never read in steps
    // never reaches it (the shared one may outlive it at exit)
    if (open == m_openRead)
        return;
    m_openRead = open;
    if (open)
        GlobalDatabase().AddOpenRead(this, [this] { m_dataSet->LoadAll(); });
    else
        GlobalDatabase().RemoveOpenRead(this);
}

TField *TRecordSet::AddField(TFieldType type, const QString &name, int size, bool visible,
                             const QString &label)
{
    std::unique_ptr<TField> field = type == TFieldType::Currency ? std::make_unique<TCurrencyField>(name)
                                                                 : std::make_unique<TField>(name, type);
    if (size >= 0)
        field->SetSize(size);
    field->SetVisible(visible);
    field->SetDisplayLabel(label);
    return AddField(std::move(field));
}

TField *TRecordSet::AddField(std::unique_ptr<TField> field)
{
    m_declared = true;
    return m_dataSet->AddField(std::move(field));
}

// A result being read into the data set: the reader and where each of its columns goes.
struct TRecordSet::TLoad
{
    std::unique_ptr<TRowReader> Rows;
    TBindings Bindings;
};

int TRecordSet::Query(const QString &sql, const TDBParameters &params)
{
    return Open(sql, params, -1);
}

// A whole result read in another thread on a connection of its own, into columns made for the fields.
struct TRecordSet::TBackground
{
    std::thread Thread;
    std::atomic<bool> Cancel{false};
    std::atomic<bool> Done{false};
    std::vector<TValueColumn> Columns;
    qsizetype Rows = 0;
    QString Unreadable; // the message of a stored value that cannot be read
    QString Error;      // the message of any other failure
};

int TRecordSet::QueryInSteps(const QString &sql, const TDBParameters &params, int firstRows)
{
    static const QRegularExpression limited(QStringLiteral("\\blimit\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    if (!m_declared || !GlobalDatabase().CanReadInBackground() || sql.contains(limited))
        return Open(sql, params, firstRows);
    // The embedded engine sorts a whole result before it gives the first row: the first rows come from the
    // same statement limited to them, the whole result from another thread.
    Open(sql + QStringLiteral(" limit %1").arg(firstRows), params, -1);
    m_sqlText = sql;
    if (m_dataSet->LoadedRecordCount() == firstRows)
        StartBackground(sql, params);
    return m_dataSet->LoadedRecordCount();
}

void TRecordSet::StartBackground(const QString &sql, const TDBParameters &params)
{
    auto background = std::make_shared<TBackground>();
    const TDatabase::TEngineQuery query = GlobalDatabase().PrepareQuery(sql, params);
    // The thread reads only the fields' definitions, which do not change while the data set is open, and
    // the dialect; it is stopped before either could go.
    background->Thread = std::thread([this, background, query] {
        TBackground &read = *background;
        try {
            GlobalDatabase().ReadOnOwnConnection(
                query,
                [&](TRowReader &rows) {
                    const TBindings bindings = BindFields(rows, *m_dataSet, true);
                    for (int i = 0; i < m_dataSet->FieldCount(); ++i)
                        read.Columns.emplace_back(m_dataSet->Field(i)->DataType());
                    while (!read.Cancel && rows.Next()) {
                        for (TValueColumn &column : read.Columns)
                            column.AppendRow();
                        LoadRow(
                            rows, bindings,
                            [&](int field) -> TValueColumn & { return read.Columns[size_t(field)]; },
                            int(read.Rows));
                        ++read.Rows;
                    }
                },
                read.Cancel);
        } catch (const EUnreadableStoredValue &error) {
            read.Unreadable = error.Message();
        } catch (const Exception &error) {
            if (!read.Cancel) // a stopped read says nothing
                read.Error = error.Message();
        } catch (const std::exception &error) {
            read.Error = QString::fromLocal8Bit(error.what());
        }
        read.Done = true;
        QMetaObject::invokeMethod(this, &TRecordSet::BackgroundDone, Qt::QueuedConnection);
    });
    m_background = std::move(background);
    m_dataSet->SetPendingRows([this](qsizetype n) { return TakeBackground(n); });
    if (m_dataSet->Loading())
        SetOpenRead(true);
}

bool TRecordSet::TakeBackground(qsizetype maxRows)
{
    if (!m_background)
        return false;
    if (maxRows >= 0 && !m_background->Done)
        return true; // still reading: nothing new yet
    m_background->Thread.join();
    const std::shared_ptr<TBackground> read = std::move(m_background);
    SetOpenRead(false);
    Guarded([&] {
        if (!read->Unreadable.isEmpty())
            throw EUnreadableStoredValue(read->Unreadable);
        if (!read->Error.isEmpty())
            throw EDatabaseError(read->Error);
        m_dataSet->AdoptLoadedRows(std::move(read->Columns), read->Rows);
    });
    return false;
}

void TRecordSet::BackgroundDone()
{
    if (!m_background || !m_background->Done)
        return;
    if (!m_dataSet->Loading()) {
        StopBackground(); // the data set was closed meanwhile
        return;
    }
    try {
        m_dataSet->LoadAll();
    } catch (const Exception &) {
        // shown, and the data set closed
    }
}

void TRecordSet::StopBackground()
{
    if (!m_background)
        return;
    m_background->Cancel = true;
    m_background->Thread.join();
    m_background.reset();
    SetOpenRead(false);
}

int TRecordSet::Open(const QString &sql, const TDBParameters &params, int firstRows)
{
    StopBackground();
    m_dataSet->Close();
    m_load.reset();
    SetOpenRead(false);
    m_sqlText = sql;
    m_params = params;
    bool more = false;
    Guarded([&] {
        auto load = std::make_unique<TLoad>();
        load->Rows = GlobalDatabase().OpenQuery(sql, params);
        TRowReader &rows = *load->Rows;
        if (!m_declared) {
            // A record set without declared fields reaches every column of its result.
            m_dataSet->RemoveAllFields();
            for (int i = 0; i < rows.ColumnCount(); ++i) {
                QString name = rows.ColumnName(i);
                if (name.isEmpty() || m_dataSet->FindField(name))
                    name = QStringLiteral("Column%1").arg(i);
                m_dataSet->AddField(name, rows.ColumnType(i), 255);
            }
        }
        load->Bindings = BindFields(rows, *m_dataSet, m_declared);
        m_dataSet->BeginLoad();
        more = ReadRows(*load, firstRows);
        m_dataSet->EndLoad();
        if (more)
            m_load = std::move(load);
    });
    if (more) {
        m_dataSet->SetPendingRows([this](qsizetype n) { return ReadMore(n); });
        if (m_dataSet->Loading()) {
            SetOpenRead(true);
            QTimer::singleShot(0, this, &TRecordSet::ReadStep);
        }
    }
    return m_dataSet->LoadedRecordCount();
}

bool TRecordSet::ReadRows(TLoad &load, qsizetype maxRows)
{
    for (qsizetype read = 0; maxRows < 0 || read < maxRows; ++read) {
        if (!load.Rows->Next())
            return false;
        LoadRow(
            *load.Rows, load.Bindings,
            [this](int field) -> TValueColumn & { return m_dataSet->LoadedColumn(field); },
            m_dataSet->AppendLoadedRow());
    }
    return true;
}

bool TRecordSet::ReadMore(qsizetype maxRows)
{
    bool more = false;
    Guarded([&] { more = m_load && ReadRows(*m_load, maxRows); });
    if (!more) {
        m_load.reset();
        SetOpenRead(false);
    }
    return more;
}

void TRecordSet::ReadStep()
{
    if (!m_dataSet->Loading())
        return;
    // a few thousand rows at a time keep the window answering between them
    constexpr qsizetype RowsPerStep = 4000;
    try {
        m_dataSet->LoadMore(RowsPerStep);
    } catch (const Exception &) {
        return; // shown, and the data set closed
    }
    if (m_dataSet->Loading())
        QTimer::singleShot(0, this, &TRecordSet::ReadStep);
}

void TRecordSet::Guarded(const std::function<void()> &read)
{
    try {
        read();
    } catch (const EUnreadableStoredValue &error) {
        // The statement is right; one stored value is not, and the message says where it is.
        Abandon();
        ShowInfo(QStringLiteral("数据库中有不能读取的数据:\r\n") + error.Message());
        throw EDatabaseError(ClosedDataSetError);
    } catch (const Exception &error) {
        Abandon();
        QString message = error.Message();
        // Statement errors carry the SQL after the driver's message; show the message part here.
        const QString suffix = QStringLiteral("\r\n") + m_sqlText;
        if (message.endsWith(suffix))
            message.chop(suffix.size());
        ShowInfo(QStringLiteral("SQL语句错误,原文如下:\r\n") + m_sqlText +
                 QStringLiteral("\r\n\r\n错误提示:\r\n") + message);
        throw EDatabaseError(ClosedDataSetError);
    }
}

void TRecordSet::Abandon()
{
    StopBackground();
    m_dataSet->Close();
    m_load.reset();
    SetOpenRead(false);
}

QString TRecordSet::JoinValues(TField *field, const QString &separator, const QString &result) const
{
    if (!m_dataSet->Active() || m_dataSet->IsEmpty())
        return result;
    QStringList values;
    for (m_dataSet->First(); !m_dataSet->Eof(); m_dataSet->Next())
        values.append(field->AsString());
    return values.join(separator);
}

void TRecordSet::Refresh()
{
    if (!m_dataSet->Active())
        return;
    m_dataSet->DisableControls();
    try {
        Query(m_sqlText, m_params);
    } catch (...) {
        m_dataSet->EnableControls();
        throw;
    }
    m_dataSet->EnableControls();
}

bool TRecordSet::CheckEmpty() const
{
    if (!m_dataSet->IsEmpty())
        return false;
    ShowInfo(QStringLiteral("数据集为空, 不能进行操作."));
    return true;
}

void TRecordSet::Delete()
{
    if (m_dataSet->Active() && !m_dataSet->IsEmpty())
        m_dataSet->Delete();
}

void TRecordSet::Clear()
{
    while (m_dataSet->Active() && !m_dataSet->IsEmpty())
        Delete();
}

TRecordSet &GlobalRecordSet()
{
    static TRecordSet recordSet;
    return recordSet;
}

int HighestKey(const QString &sql)
{
    TRecordSet &scratch = GlobalRecordSet();
    if (scratch.Query(sql) == 0)
        return 0;
    scratch.DataSet()->First();
    return scratch.DataSet()->Field(0)->AsInteger();
}
