/*
 * Defines the asset record set: its field layout, the calculated end-of-service date, the per-row
 * depreciation input, and the SQL used to insert, update and delete assets. TCustomAssetsSet
 * builds its fields from the AssetFields table and links the method-name lookup. It also listens
 * for asset-change notices from other writers and refreshes only the rows they name. TAssetsSet
 * adds the queries that open lists, plus a Save and a Delete that write to the database and then
 * announce the change. TAssetManager drives the editor dialog: it builds an editor, loops until a
 * save succeeds or the user cancels, and handles conflicts and assets deleted elsewhere.
 */
#include "asset_set.h"

#include "asset_changes.h"
#include "data/optimistic_write.h"
#include "depreciation/depreciation_calc.h"
#include "record_owner.h"
#include "settings/custom_labels.h"
#include "support/errors.h"
#include "support/gbk_codec.h"
#include "support/messages.h"
#include "users/operator.h"
#include "users/rights.h"

#include <limits>

namespace {

// One entry of the field table. The constructor turns each entry into a TField, with Size passed
// through as given.
struct TAssetField
{
    const char *Name;
    TFieldType Type;
    int Size;
    const char *Caption;
    TFieldKind Kind;
    bool Visible;
    int CustomLabel; // index of the custom caption, -1 for the fixed ones
};

// An entry's position is the index the constructor stores its field at in m_fields. Reordering the
// table therefore changes which field each index names.
const TAssetField AssetFields[TCustomAssetsSet::FieldTotal] = {
    {"Id", TFieldType::Integer, -1, "Id", TFieldKind::Data, true, -1},
    {"Code", TFieldType::String, 50, "编码", TFieldKind::Data, true, -1},
    {"Kind", TFieldType::String, 50, "类别", TFieldKind::Data, true, -1},
    {"Name", TFieldType::String, 50, "名称", TFieldKind::Data, true, -1},
    {"PartNo", TFieldType::String, 50, "规格型号", TFieldKind::Data, true, -1},
    {"GBCode", TFieldType::String, 50, "国标编号", TFieldKind::Data, true, -1},
    {"Config", TFieldType::String, 250, "详细配置", TFieldKind::Data, true, -1},
    {"Factory", TFieldType::String, 50, "生产厂家", TFieldKind::Data, true, -1},
    {"BuildDate", TFieldType::String, 20, "出厂日期", TFieldKind::Data, true, -1},
    {"Qty", TFieldType::Integer, -1, "数量", TFieldKind::Data, true, -1},
    {"Price", TFieldType::Float, -1, "单价", TFieldKind::Data, true, -1},
    {"Unit", TFieldType::String, 10, "单位", TFieldKind::Data, true, -1},
    {"AddKind", TFieldType::String, 50, "增加方式", TFieldKind::Data, true, -1},
    {"UseDept", TFieldType::String, 50, "使用部门", TFieldKind::Data, true, -1},
    {"UseState", TFieldType::String, 50, "使用情况", TFieldKind::Data, true, -1},
    {"LayPlace", TFieldType::String, 50, "存放地点", TFieldKind::Data, true, -1},
    {"Depositary", TFieldType::String, 50, "保管人员", TFieldKind::Data, true, -1},
    {"AccountDate", TFieldType::DateTime, -1, "启用日期", TFieldKind::Data, true, -1},
    {"OriginValue", TFieldType::Currency, -1, "原值", TFieldKind::Data, true, -1},
    {"EndValue", TFieldType::Currency, -1, "残值", TFieldKind::Data, true, -1},
    {"EndValueRate", TFieldType::Integer, -1, "残值率", TFieldKind::Data, true, -1},
    {"UseYears", TFieldType::Integer, -1, "折旧年限", TFieldKind::Data, true, -1},
    {"EndDateCalc", TFieldType::DateTime, -1, "折旧到期", TFieldKind::Calculated, true, -1},
    {"AssetNote", TFieldType::String, 250, "备注", TFieldKind::Data, true, -1},
    {"MethodId", TFieldType::Integer, -1, "折旧法代码", TFieldKind::Data, false, -1},
    {"MethodName", TFieldType::String, -1, "折旧法", TFieldKind::Lookup, true, -1},
    {"Reduced", TFieldType::Integer, -1, "Reduced", TFieldKind::Data, false, -1},
    {"ReduceDate", TFieldType::DateTime, -1, "减少日期", TFieldKind::Data, true, -1},
    {"ReduceWay", TFieldType::String, -1, "减少方式", TFieldKind::Data, true, -1},
    {"ReduceHandman", TFieldType::String, -1, "减少经手人", TFieldKind::Data, true, -1},
    {"ReduceCheckman", TFieldType::String, -1, "减少批准人", TFieldKind::Data, true, -1},
    {"ReduceNote", TFieldType::String, -1, "减少备注", TFieldKind::Data, true, -1},
    {"Str1", TFieldType::String, 50, "", TFieldKind::Data, true, 0},
    {"Str2", TFieldType::String, 50, "", TFieldKind::Data, true, 1},
    {"Str3", TFieldType::String, 50, "", TFieldKind::Data, true, 2},
    {"Str4", TFieldType::String, 50, "", TFieldKind::Data, true, 3},
    {"Str5", TFieldType::String, 50, "", TFieldKind::Data, true, 4},
    {"Str6", TFieldType::String, 50, "", TFieldKind::Data, true, 5},
    {"Float1", TFieldType::Float, -1, "", TFieldKind::Data, true, 6},
    {"Float2", TFieldType::Float, -1, "", TFieldKind::Data, true, 7},
    {"Float3", TFieldType::Float, -1, "", TFieldKind::Data, true, 8},
    {"Date1", TFieldType::DateTime, -1, "", TFieldKind::Data, true, 9},
    {"Date2", TFieldType::DateTime, -1, "", TFieldKind::Data, true, 10},
    {"Date3", TFieldType::DateTime, -1, "", TFieldKind::Data, true, 11}};

// An update or delete of an asset another session deleted meanwhile.
const QString AssetGoneMessage = QStringLiteral("该资产已不存在,可能已被其他用户删除.");

// Day zero of the date system, the service date of an asset that has none.
const QDate AssetSetDayZero(1899, 12, 30);

// Columns a caption takes on screen: a Chinese character counts two.
int DisplayColumns(const QString &text)
{
    return int(GbkLength(text));
}

// The parameter names match those Save binds: Id, Reduced and each name in SavedColumns.
const char *const InsertSql = "insert into assets(Id, Code, Kind, Name, PartNo, GBCode, Config, Factory, "
                              "BuildDate, Qty, Price, Unit, AddKind, "
                              "UseDept, UseState, LayPlace, Depositary, AccountDate, OriginValue, EndValue, "
                              "EndValueRate, UseYears, MethodId, "
                              "AssetNote, Reduced, Str1, Str2, Str3, Str4, Str5, Str6, Float1, Float2, "
                              "Float3, Date1, Date2, Date3)values(:Id, "
                              ":Code, :Kind, :Name, :PartNo, :GBCode, :Config, :Factory, :BuildDate, :Qty, "
                              ":Price, :Unit, :AddKind, :UseDept, "
                              ":UseState, :LayPlace, :Depositary, :AccountDate, :OriginValue, :EndValue, "
                              ":EndValueRate, :UseYears, :MethodId, "
                              ":AssetNote, :Reduced, :Str1, :Str2, :Str3, :Str4, :Str5, :Str6, :Float1, "
                              ":Float2, :Float3, :Date1, :Date2, :Date3)";

// The update of every column by key, for rows that hold what is to be stored rather than edits of rows read.
const char *const WholeRowUpdateSql =
    "update assets set Code=:Code, Kind=:Kind, Name=:Name, PartNo=:PartNo, GBCode=:GBCode, Config=:Config, "
    "Factory=:Factory, BuildDate=:BuildDate, Qty=:Qty, Price=:Price, Unit=:Unit, AddKind=:AddKind, "
    "UseDept=:UseDept, "
    "UseState=:UseState, LayPlace=:LayPlace, Depositary=:Depositary, Reduced=:Reduced, "
    "AccountDate=:AccountDate, "
    "OriginValue=:OriginValue, EndValue=:EndValue, EndValueRate=:EndValueRate, UseYears=:UseYears, "
    "MethodId=:MethodId, AssetNote=:AssetNote, Str1=:Str1, Str2=:Str2, Str3=:Str3, Str4=:Str4, Str5=:Str5, "
    "Str6=:Str6, Float1=:Float1, Float2=:Float2, Float3=:Float3, Date1=:Date1, Date2=:Date2, Date3=:Date3 "
    "where Id=:Id";

// The columns saved by name, besides Id and Reduced.
const char *const SavedColumns[] = {
    "Code",      "Kind",       "Name",        "PartNo",      "GBCode",   "Config",       "Factory",
    "BuildDate", "Qty",        "Price",       "Unit",        "AddKind",  "UseDept",      "UseState",
    "LayPlace",  "Depositary", "AccountDate", "OriginValue", "EndValue", "EndValueRate", "UseYears",
    "MethodId",  "AssetNote",  "Str1",        "Str2",        "Str3",     "Str4",         "Str5",
    "Str6",      "Float1",     "Float2",      "Float3",      "Date1",    "Date2",        "Date3"};

// The columns a person edits and an optimistic write or delete checks: Reduced and the saved ones.
QStringList EditedColumns()
{
    // Reduced comes first, followed by SavedColumns in their order.
    QStringList columns{QStringLiteral("Reduced")};
    for (const char *column : SavedColumns)
        columns.append(QString::fromLatin1(column));
    return columns;
}

// The fields of the brief text, in order.
const char *const BriefFields[] = {"Code",        "Name",     "Kind",      "PartNo",     "GBCode",
                                   "Config",      "Factory",  "BuildDate", "Unit",       "AddKind",
                                   "UseDept",     "UseState", "LayPlace",  "Depositary", "AccountDate",
                                   "OriginValue", "UseYears", "AssetNote"};

} // namespace

TCustomAssetsSet::TCustomAssetsSet(QObject *parent) : TRecordSet(parent), m_methodSet(new TMethodSet(this))
{
    for (int i = 0; i < FieldTotal; ++i) {
        const TAssetField &def = AssetFields[i];
        const QString name = QString::fromLatin1(def.Name);
        // A custom field takes the user-set caption when the set is built. Only the constructor
        // reads it, so a set built earlier keeps its old caption.
        const QString caption = def.CustomLabel >= 0 ? CustomFieldLabels().Label(def.CustomLabel)
                                                     : QString::fromUtf8(def.Caption);
        // Currency fields become TCurrencyField; every other type becomes a plain TField with the
        // table's size and kind.
        std::unique_ptr<TField> field = def.Type == TFieldType::Currency
                                            ? std::make_unique<TCurrencyField>(name, def.Kind)
                                            : std::make_unique<TField>(name, def.Type, def.Size, def.Kind);
        field->SetDisplayLabel(caption);
        field->SetVisible(def.Visible);
        // AddField takes ownership of the field, and m_fields keeps the returned pointer at the
        // table's index.
        m_fields[size_t(i)] = AddField(std::move(field));
    }
    // MethodName shows the Name of the method row whose Id equals this row's MethodId.
    MethodNameFld()->SetLookup(m_methodSet->DataSet(), QStringLiteral("MethodId"), QStringLiteral("Id"),
                               QStringLiteral("Name"));
    // The end date is recomputed each time the dataset calculates fields for a record.
    DataSet()->SetOnCalcFields([this](TDataSet &ds) { CalcEndDate(ds); });
    connect(&TAssetChanges::Instance(), &TAssetChanges::Changed, this,
            [this](const QList<int> &ids, const QObject *writer) {
                // A set ignores notices it raised itself, since it already holds the row it wrote.
                if (writer == this)
                    return;
                // the write that raised the notice is done and stays done: a list that cannot be read again
                // keeps what it showed (a failing statement has shown its message)
                try {
                    RefreshRows(ids);
                } catch (const Exception &) {
                }
            });
}

void TCustomAssetsSet::CalcEndDate(TDataSet &)
{
    // A null service date counts from day zero, so the end date is then day zero plus the life.
    const QDate start = AccountDateFld()->IsNull() ? AssetSetDayZero : AccountDateFld()->AsDateTime().date();
    // adding months keeps the day and clips it to the end of the target month; a stored life too long for
    // any calendar has no end date
    const qint64 months = qint64(UseYearsFld()->AsInteger()) * 12;
    // Months are computed in 64 bits because a stored UseYears near the int limit would overflow
    // when multiplied by 12. For example, 10 years gives 120 months. A count outside the int range
    // gives an invalid date and therefore a null end.
    const QDate end = months >= std::numeric_limits<int>::min() && months <= std::numeric_limits<int>::max()
                          ? start.addMonths(int(months))
                          : QDate();
    EndDateCalcFld()->SetAsDateTime(end.isValid() ? CalendarDateTime(end) : QDateTime());
}

void TCustomAssetsSet::CalcDepreciation(int year, int month)
{
    // Both figures are reset first, so an empty set reports zero rather than a previous row's
    // result.
    m_monthDepreciation = TMoney();
    m_totalDepreciation = TMoney();
    if (DataSet()->IsEmpty())
        return;
    const TDepreciationResult result =
        ::CalcDepreciation(DepreciationInput(DataSet()->RecNo() - 1), year, month);
    m_monthDepreciation = result.Month;
    m_totalDepreciation = result.Total;
}

// Reads raw row values by index rather than through the fields, so any row can be read without
// moving the cursor. A null service date gives an invalid QDateTime and so an invalid QDate.
TDepreciationInput TCustomAssetsSet::DepreciationInput(int row) const
{
    const TDataSet *ds = DataSet();
    const QDateTime accountDate = ds->RowValue(row, AccountDateFld()->Index()).toDateTime();
    TDepreciationInput asset;
    asset.MethodId = ds->RowValue(row, MethodIdFld()->Index()).toInt();
    asset.OriginValue = ds->RowValue(row, OriginValueFld()->Index()).toDouble();
    asset.EndValue = ds->RowValue(row, EndValueFld()->Index()).toDouble();
    asset.UseYears = ds->RowValue(row, UseYearsFld()->Index()).toInt();
    asset.AccountDate = accountDate.isValid() ? accountDate.date() : QDate();
    return asset;
}

TMoney TCustomAssetsSet::NetValue() const
{
    // Uses the total left by the last CalcDepreciation call, so that call must come first for the
    // current row.
    return ::NetValue(OriginValueFld()->AsFloat(), m_totalDepreciation);
}

QString TCustomAssetsSet::AsBrief() const
{
    if (!DataSet()->Active() || DataSet()->IsEmpty())
        return {};
    QString brief;
    for (const char *name : BriefFields) {
        const TField *field = DataSet()->FieldByName(QString::fromLatin1(name));
        const QString caption = field->DisplayLabel();
        // Captions are right-aligned in ten display columns. For example, a four-character Chinese
        // caption takes 8 columns and gets 2 spaces in front.
        const QString padded =
            RepeatChar(QLatin1Char(' '), 10 - DisplayColumns(caption)) + caption + QLatin1Char(':');
        // Each line is the padded caption, a space, the field's display text and CRLF.
        brief = QStringLiteral("%1%2 %3\r\n").arg(brief, padded, field->DisplayText());
    }
    return brief;
}

void TCustomAssetsSet::WriteEdited(const QStringList &columns)
{
    // The write is keyed on the current row's Id. The message is used when no stored row matches.
    TOptimisticWrite write(QStringLiteral("assets"), QStringLiteral("Id"), QStringLiteral("Id"),
                           IdFld()->AsInteger());
    for (const QString &column : columns)
        write.Field(*DataSet()->FieldByName(column));
    write.Update(GlobalDatabase(), AssetGoneMessage);
}

void TCustomAssetsSet::SaveReduce()
{
    // Only the reduce columns are written, so the rest of the stored row is left untouched.
    WriteEdited({QStringLiteral("Reduced"), QStringLiteral("ReduceDate"), QStringLiteral("ReduceWay"),
                 QStringLiteral("ReduceHandman"), QStringLiteral("ReduceCheckman"),
                 QStringLiteral("ReduceNote")});
}

void TCustomAssetsSet::SetQty(int qty)
{
    TDataSet *ds = DataSet();
    if (!ds->Active() || ds->IsEmpty())
        return;
    ds->Edit();
    // A failed write cancels the edit, so the list keeps the old quantity.
    try {
        QtyFld()->SetAsInteger(qty);
        WriteEdited({QStringLiteral("Qty")});
    } catch (...) {
        ds->Cancel();
        throw;
    }
    // The record is posted only after the database write has succeeded.
    ds->Post();
    // No notice is sent while a transaction is open, since its writes may still be rolled back.
    if (!GlobalDatabase().InTransaction())
        NotifyAssetsChanged({IdFld()->AsInteger()}, this);
}

// Copies a database row into the current record by column name. Columns with no matching field,
// and calculated or lookup fields, are skipped. The caller has already put the dataset into edit
// or append state, and a failing value cancels that state before the error is passed on.
void TCustomAssetsSet::PostRow(const TRowReader &row)
{
    TDataSet *ds = DataSet();
    try {
        for (int column = 0; column < row.ColumnCount(); ++column) {
            TField *field = ds->FindField(row.ColumnName(column));
            if (field && field->FieldKind() == TFieldKind::Data)
                field->SetValue(row.Value(column));
        }
    } catch (...) {
        ds->Cancel();
        throw;
    }
    ds->Post();
}

void TCustomAssetsSet::RefreshRows(const QList<int> &ids)
{
    TDataSet *ds = DataSet();
    // Only an open, browsing list built from SQL is read again; a list with a record being edited
    // is left alone.
    if (!ds->Active() || ds->State() != TDataSetState::Browse || SqlText().isEmpty())
        return;
    // The current row's Id is remembered so that the cursor can return to it after rows are
    // replaced or removed.
    const QVariant current = ds->IsEmpty() ? QVariant() : IdFld()->Value();
    // many rows are read faster as the whole list; a row a filter hides here cannot be found to replace
    constexpr int MaxRowsOneByOne = 20;
    // An empty id list means any row may have changed, so the whole list is read again.
    if (ids.isEmpty() || ids.size() > MaxRowsOneByOne || ds->Filtered()) {
        Refresh();
        if (current.isValid())
            ds->Locate(QStringLiteral("Id"), {current});
        return;
    }
    // the list's own statement narrowed to one row; its order does not matter for one row
    QString sql = SqlText();
    // A trailing order by is cut off unless a quote follows it, where the match could sit inside a
    // string literal. For example, "select * from assets where Reduced=0 order by Kind, Name,
    // PartNo" becomes "select * from (select * from assets where Reduced=0) q where
    // Id=:RefreshId".
    const qsizetype order = sql.lastIndexOf(QStringLiteral(" order by "), -1, Qt::CaseInsensitive);
    if (order > 0 && !sql.mid(order).contains(QLatin1Char('\'')))
        sql.truncate(order);
    // Wrapping the list's own statement keeps its where clause. A changed row that no longer
    // matches the list therefore reads as not stored and is removed.
    sql = QStringLiteral("select * from (%1) q where Id=:RefreshId").arg(sql);
    for (const int id : ids) {
        // Each query takes the list's own parameters plus RefreshId.
        TDBParameters params = Params();
        params.append(DBParam(QStringLiteral("RefreshId"), id));
        const std::unique_ptr<TRowReader> row = GlobalDatabase().OpenQuery(sql, params);
        const bool stored = row->Next();
        const bool listed = ds->Locate(QStringLiteral("Id"), {id});
        // A listed row that is not stored was deleted or no longer matches, so it leaves the list.
        // A stored row that is listed is replaced in place, and a stored row that is not listed is
        // appended at the end. A row that is neither is ignored.
        if (listed && !stored) {
            ds->Delete();
        } else if (stored) {
            if (listed)
                ds->Edit();
            else
                ds->Append();
            PostRow(*row);
        }
    }
    // If the remembered row is gone, the cursor moves to the first row.
    if (current.isValid() && !ds->Locate(QStringLiteral("Id"), {current}))
        ds->First();
}

// Replaces the current record with the row as stored, so a later optimistic write compares against
// stored values. If no stored row is found, the record is left as it was.
void TCustomAssetsSet::ReadBackCurrent()
{
    TDataSet *ds = DataSet();
    const std::unique_ptr<TRowReader> row =
        GlobalDatabase().OpenQuery(QStringLiteral("select * from assets where Id=:Id"),
                                   {DBParam(QStringLiteral("Id"), IdFld()->AsInteger())});
    if (!row->Next())
        return;
    ds->Edit();
    PostRow(*row);
}

bool TCustomAssetsSet::ReloadCurrent()
{
    TDataSet *ds = DataSet();
    if (!ds->Active() || ds->IsEmpty())
        return false;
    const int id = IdFld()->AsInteger();
    RefreshRows({id});
    // True only when the same asset is still current after the refresh, meaning it was neither
    // removed nor lost by the cursor.
    return ds->Active() && !ds->IsEmpty() && IdFld()->AsInteger() == id;
}

TAssetsSet::TAssetsSet(QObject *parent) : TCustomAssetsSet(parent), m_where(new TAssetWhere(this)) {}

void TAssetsSet::OpenById(int id)
{
    // The parameter is named Code but carries the Id.
    Query(QStringLiteral("select * from assets where Id=:Code"), {DBParam(QStringLiteral("Code"), id)});
}

void TAssetsSet::OpenList(int reducedFilter)
{
    // A filter of 0 or 1 selects rows whose Reduced equals it; any other value lists all assets.
    const QString where = (reducedFilter == 0 || reducedFilter == 1)
                              ? QStringLiteral("where Reduced=%1").arg(reducedFilter)
                              : QString();
    Query(QStringLiteral("select * from assets %1 order by Kind, Name, PartNo").arg(where));
}

void TAssetsSet::OpenWhere()
{
    Query(m_where->SqlText(GlobalDatabase()));
}

void TAssetsSet::OpenWhereInSteps()
{
    QueryInSteps(m_where->SqlText(GlobalDatabase()));
}

void TAssetsSet::Save()
{
    TDataSet *ds = DataSet();
    int id = IdFld()->AsInteger();
    try {
        // Id 0 marks a new row. It is inserted under the key InsertWithNewKey picks, with the
        // current highest Id given as a callback.
        const bool insert = id == 0;
        TDBParameters params{DBParam(QStringLiteral("Id"), id),
                             DBParam(QStringLiteral("Reduced"), ReducedFld()->AsInteger())};
        // Every column is bound, whichever statement runs below.
        for (const char *column : SavedColumns) {
            const QString name = QString::fromLatin1(column);
            params.append(DBParam(name, ds->FieldByName(name)->Value()));
        }
        if (insert) {
            id = GlobalDatabase().InsertWithNewKey(
                [&] { return HighestKey(QStringLiteral("select max(Id) from assets")); },
                QString::fromLatin1(InsertSql), params);
        } else if (m_wholeRows) {
            // Whole-row mode writes every column by key without comparing old values, as
            // ImportAssetRows needs for rows that were not read from the database.
            GlobalDatabase().ExecOneRow(QString::fromLatin1(WholeRowUpdateSql), params, AssetGoneMessage);
        } else {
            // Otherwise only the edited columns are written, with an optimistic check against the
            // values read.
            WriteEdited(EditedColumns());
        }
        // The assigned Id is put into the row before Post, so the list holds the stored key.
        IdFld()->SetAsInteger(id);
        ds->Post();
    } catch (...) {
        // the new row disappears, an edited row gets its old values back; a written row stays written
        ds->Cancel();
        throw;
    }
    // this set keeps the row it wrote (an added asset stays at the end of the list it was added to), in the
    // form it is stored in, so that a later write or delete checks against what is stored; the other lists
    // read the row again
    if (!GlobalDatabase().InTransaction()) {
        ReadBackCurrent();
        NotifyAssetsChanged({id}, this);
    }
}

void TAssetsSet::Delete()
{
    TDataSet *ds = DataSet();
    if (!ds->Active() || ds->IsEmpty())
        return;
    const int assetId = IdFld()->AsInteger();
    try {
        // The dependent rows and the asset row are deleted in one transaction.
        TTransaction transaction(GlobalDatabase());
        HoldAssetForDelete(assetId);
        const TDBParameters params{DBParam(QStringLiteral("AssetId"), assetId)};
        // Dependent tables are cleared first, by AssetId.
        for (const char *table :
             {"modification", "accessories", "assetimages", "reduce", "repair", "depreciation"})
            GlobalDatabase().Execute(
                QStringLiteral("delete from %1 where AssetId=:AssetId").arg(QString::fromLatin1(table)),
                params);
        // an asset changed since it was read is not deleted unseen
        TOptimisticWrite write(QStringLiteral("assets"), QStringLiteral("Id"), QStringLiteral("Code"),
                               assetId);
        for (const QString &column : EditedColumns()) {
            const TField *field = ds->FieldByName(column);
            // Each edited column is checked against its read value, so the delete fails if another
            // session changed the asset meanwhile.
            write.Check(column, field->Value(), field->DataType());
        }
        write.Delete(GlobalDatabase(), AssetGoneMessage);
        // the list loses the row only once the database has: a commit refused (another session reading the
        // file) leaves both as they were
        transaction.Commit();
    } catch (const EConflict &error) {
        // A conflict offers to reload the current row, and nothing is deleted in either case.
        if (AskReloadAfterConflict(error.Message()))
            ReloadCurrent();
        return;
    } catch (const Exception &error) {
        // Any other error is shown to the user, and the row stays in the list.
        ShowInfo(error.Message());
        return;
    }
    TRecordSet::Delete();
    NotifyAssetsChanged({assetId}, this);
}

std::unique_ptr<TAssetEditor> TAssetManager::NewEditor(const QString &title) const
{
    // Without a factory there is no window to show, so an Exception is thrown.
    if (!m_editorFactory)
        throw Exception(QStringLiteral("没有可用的资产编辑窗口."));
    std::unique_ptr<TAssetEditor> editor = m_editorFactory();
    // The method names in Id order: a position in the list is the method's Id.
    const TDataSet *methods = MethodSet()->DataSet();
    QStringList names;
    for (int row = 0; row < methods->RecordCount(); ++row)
        names.append(methods->RowValue(row, MethodSet()->NameFld()->Index()).toString());
    editor->SetMethodItems(names);
    editor->SetTitle(title);
    // the text boxes take no more than their columns hold
    for (const TAssetEditorProperty &property : AssetEditorProperties()) {
        const TField *field = DataSet()->FieldByName(property.Column);
        // Only string columns limit their box's width, to the field size; for example, 50 for
        // Code.
        if (field->DataType() == TFieldType::String)
            editor->SetBoxWidth(property.Name, field->Size());
    }
    return editor;
}

bool TAssetManager::EditAndSave(TAssetEditor &editor, bool append)
{
    TDataSet *ds = DataSet();
    // Each pass shows the editor. A false return from Execute ends the loop and the call with
    // false.
    while (editor.Execute()) {
        try {
            // Append or edit state is entered fresh on each attempt, because every failed attempt
            // cancels it.
            if (append)
                ds->Append();
            else
                ds->Edit();
            CopyAssetEditorToRow(editor, *this);
            Save();
            return true;
        } catch (const EAbort &) {
            // An abort cancels the row and passes the exception on to the caller.
            ds->Cancel();
            throw;
        } catch (const ERowGone &error) {
            // no input can bring a deleted asset back: the editor closes, the row keeps what it showed
            ds->Cancel();
            ShowInfo(error.Message());
            return false;
        } catch (const EConflict &error) {
            // nothing was written; the editor comes back with what was typed, or with what is stored now
            ds->Cancel();
            if (AskReloadAfterConflict(error.Message())) {
                // If the asset is gone after the reload, the editor closes with a message instead
                // of showing stale values.
                if (!ReloadCurrent()) {
                    ShowInfo(AssetGoneMessage);
                    return false;
                }
                FillAssetEditor(editor, *this);
            }
        } catch (const Exception &error) {
            // nothing half-done stays in the list; the editor comes back with what was typed
            ds->Cancel();
            ShowInfo(error.Message());
        } catch (...) {
            ds->Cancel();
            throw;
        }
    }
    return false;
}

void TAssetManager::AddClick()
{
    CurrentOperator().CheckRight(Right::AssetAdd, true);
    const std::unique_ptr<TAssetEditor> editor = NewEditor(QStringLiteral("资产增加"));
    editor->Reset();
    // After each successful save, the editor's after-OK choice decides what happens next: a new
    // blank form, the same values with the code cleared, or closing the editor.
    while (EditAndSave(*editor, true)) {
        switch (editor->AfterOk()) {
        case AfterOkNew:
            editor->Reset();
            break;
        case AfterOkCopy:
            // Only the code is cleared, so it has to be entered again for the copy.
            editor->SetBoxText(QStringLiteral("Code"), QString());
            break;
        default:
            return;
        }
    }
}

// With no current row there is nothing to copy, change or delete: the empty check ends these three actions
// instead of inserting an asset or failing in the delete.
void TAssetManager::CopyAddClick()
{
    CurrentOperator().CheckRight(Right::AssetAdd, true);
    if (CheckEmpty())
        return;
    const std::unique_ptr<TAssetEditor> editor = NewEditor(QStringLiteral("复制增加"));
    // EditAndSave runs once here and the action ends after one save, so the after-OK choice is
    // hidden.
    editor->SetAfterOkVisible(false);
    FillAssetEditor(*editor, *this);
    EditAndSave(*editor, true);
}

void TAssetManager::ModifyClick()
{
    CurrentOperator().CheckRight(Right::AssetModify, true);
    if (CheckEmpty())
        return;
    const std::unique_ptr<TAssetEditor> editor = NewEditor(QStringLiteral("修改"));
    editor->SetAfterOkVisible(false);
    FillAssetEditor(*editor, *this);
    // Passing false edits the current row instead of appending a new one.
    EditAndSave(*editor, false);
}

void TAssetManager::DeleteClick()
{
    CurrentOperator().CheckRight(Right::AssetDelete, true);
    if (CheckEmpty())
        return;
    // Nothing is deleted unless the user confirms.
    if (!ConfirmDelete(QStringLiteral("该资产的档案资料")))
        return;
    Delete();
}
