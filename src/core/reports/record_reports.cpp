/*
 * Builds the queries of the repair and modification ledgers. Each condition set holds one editable
 * row, and TConditionText turns each filled field of it, one at a time, into an " and …" clause;
 * Statement then drops the first " and " and appends the rest to a fixed select. The report sets
 * declare their listed columns with labels, grid widths and the money format, and OpenWhere runs
 * the statement built from a condition set. All field definitions of a condition set must be added
 * before AppendRow creates its dataset and single row, and ClearRow later empties that row in
 * place rather than replacing it.
 */
#include "record_reports.h"

#include "assets/asset_id_field.h"
#include "data/database.h"

namespace {

// A where clause built condition by condition: each format takes the text so far as %1 and the value as
// %2, in one pass, so a value holding "%1" stays as typed.
class TConditionText
{
public:
    // Holds the session only to ask it for date literals, so the database must outlive the
    // builder.
    explicit TConditionText(const TDatabase &db) : m_db(db) {}

    // Texts go between single quotes; a quote inside is doubled so that it stays part of the text.
    void Text(const TField *field, const QString &format)
    {
        // An empty string sets no condition. Example: O'Hara becomes O''Hara, and with the Handman
        // format the text grows by " and Handman='O''Hara'".
        if (!field->AsString().isEmpty())
            Add(format, QString(field->AsString()).replace(QLatin1Char('\''), QStringLiteral("''")));
    }
    void Date(const TField *field, const QString &format)
    {
        // Only the date part goes to the session's DateLiteral, so any time in the field is
        // dropped, and the literal is spelled the way that engine expects.
        if (!field->IsNull())
            Add(format, m_db.DateLiteral(field->AsDateTime().date()));
    }
    // In the general format: at most 15 significant digits, no trailing zeros.
    void Number(const TField *field, const QString &format)
    {
        // Example: 1500 becomes "1500" and 0.1 becomes "0.1", not a long binary expansion.
        if (!field->IsNull())
            Add(format, QString::number(field->AsFloat(), 'g', 15));
    }
    void PositiveWhole(const TField *field, const QString &format)
    {
        // Zero and negative numbers set no condition, the same as null.
        if (!field->IsNull() && field->AsInteger() > 0)
            Add(format, QString::number(field->AsInteger()));
    }

    // The select with the where clause, the leading " and " of the conditions dropped.
    QString Statement(const QString &select) const
    {
        // Every condition starts with " and ", five characters, which mid(5) removes. Example: "
        // and AssetId=7 and Fund>=100" gives "select * from repair  where AssetId=7 and Fund>=100
        // ". With no conditions the select comes back unchanged.
        return m_text.isEmpty() ? select : select + QStringLiteral(" where %1 ").arg(m_text.mid(5));
    }

private:
    // In formats such as '%%2%' only %2 is a marker; the percent signs around it stay as LIKE
    // wildcards in the text.
    void Add(const QString &format, const QString &value) { m_text = format.arg(m_text, value); }

    const TDatabase &m_db;
    // Empty until the first condition is added; after that it always begins with " and ".
    QString m_text;
};

// Every field of a condition row's data to null; the lookups follow by themselves.
void ClearRow(TDataSet *row)
{
    // Moves to the one row the condition set holds. Edit and Post then write the nulls into that
    // row.
    row->First();
    row->Edit();
    for (int i = 0; i < row->FieldCount(); ++i)
        if (row->Field(i)->FieldKind() == TFieldKind::Data)
            row->Field(i)->Clear();
    row->Post();
}

void AppendRow(TQzClientDataSet &conditions)
{
    // Must follow the last AddFieldDef. The dataset is built from the definitions added so far,
    // and the posted empty row is the one that is edited and that SqlText reads.
    conditions.CreateDataSet();
    conditions.DataSet()->Append();
    conditions.DataSet()->Post();
}

// width: characters shown in the grid (0: the type's default).
TField *Declare(TRecordSet &set, TFieldType type, const char *name, int size, const char *label,
                bool visible = true, int width = 0)
{
    // Callers pass -1 as size for non-string types. The label, taken as UTF-8, is the column's
    // caption.
    TField *field = set.AddField(type, QString::fromLatin1(name), size, visible, QString::fromUtf8(label));
    if (width > 0)
        field->SetDisplayWidth(width);
    return field;
}

// Costs and values are money to the clerk: shown with two decimals, summed the same way.
TField *DeclareAmount(TRecordSet &set, const char *name, const char *label, int width = 0)
{
    TField *field = Declare(set, TFieldType::Float, name, -1, label, true, width);
    // Example: 1234.5 shows as 1,234.50.
    field->SetDisplayFormat(QStringLiteral(",0.00"));
    return field;
}

} // namespace

// ---- repairs ----

TRepairWhere::TRepairWhere(QObject *parent) : TQzClientDataSet(parent)
{
    auto add = [this](TFieldType type, const char *name, int size) {
        return AddFieldDef(type, QString::fromLatin1(name), size, true);
    };
    // Fields ending in 1 and 2 are the low and high ends of a range. SqlText compares them with >=
    // and <=, so both ends are inclusive, and either end may stay empty to leave the range open.
    m_sendDate1 = add(TFieldType::DateTime, "SendDate1", 0);
    m_sendDate2 = add(TFieldType::DateTime, "SendDate2", 0);
    m_repairDate1 = add(TFieldType::DateTime, "RepairDate1", 0);
    m_repairDate2 = add(TFieldType::DateTime, "RepairDate2", 0);
    // The asset id comes from TAssetIdFld rather than from add, unlike the modification
    // conditions' plain Integer AssetId.
    m_assetId = TAssetIdFld::AddTo(*this);
    m_malfunction = add(TFieldType::String, "Malfunction", 50);
    m_repairDetails = add(TFieldType::String, "RepairDetails", 50);
    m_fund1 = add(TFieldType::Float, "Fund1", 0);
    m_fund2 = add(TFieldType::Float, "Fund2", 0);
    m_handman = add(TFieldType::String, "Handman", 50);
    m_sanctionman = add(TFieldType::String, "Sanctionman", 50);
    m_note = add(TFieldType::String, "Note", 50);
    // Called last, after every definition, so the created row has all the fields.
    AppendRow(*this);
}

void TRepairWhere::ClearConditions()
{
    ClearRow(DataSet());
}

QString TRepairWhere::SqlText(const TDatabase &db) const
{
    DataSet()->CheckBrowseMode();
    TConditionText p(db);
    // Conditions appear in the where clause in this call order, and each is skipped when its field
    // is empty.
    p.PositiveWhole(m_assetId, QStringLiteral("%1 and AssetId=%2"));
    p.Date(m_sendDate1, QStringLiteral("%1 and SendDate>=%2"));
    p.Date(m_sendDate2, QStringLiteral("%1 and SendDate<=%2"));
    // Malfunction and RepairDetails match anywhere in the column; Handman and Sanctionman match
    // only when equal.
    p.Text(m_malfunction, QStringLiteral("%1 and Malfunction like '%%2%'"));
    p.Date(m_repairDate1, QStringLiteral("%1 and RepairDate>=%2"));
    p.Date(m_repairDate2, QStringLiteral("%1 and RepairDate<=%2"));
    p.Text(m_repairDetails, QStringLiteral("%1 and RepairDetails like '%%2%'"));
    p.Number(m_fund1, QStringLiteral("%1 and Fund>=%2"));
    p.Number(m_fund2, QStringLiteral("%1 and Fund<=%2"));
    p.Text(m_handman, QStringLiteral("%1 and Handman='%2'"));
    p.Text(m_sanctionman, QStringLiteral("%1 and Sanctionman='%2'"));
    // the note must end with the text: no wildcard after it
    p.Text(m_note, QStringLiteral("%1 and [Note] like '%%2'"));
    // The select's trailing space keeps the table name apart from the " where" that Statement
    // appends.
    return p.Statement(QStringLiteral("select * from repair "));
}

TRepairReportSet::TRepairReportSet(QObject *parent) : TRecordSet(parent)
{
    m_assetId = TAssetIdFld::AddTo(*this);
    // Id is hidden in the grid; RepairDetails is also hidden, being a memo.
    m_id = Declare(*this, TFieldType::Integer, "Id", -1, "Id", false);
    m_sendDate = Declare(*this, TFieldType::DateTime, "SendDate", -1, "送修日期", true, 10);
    m_malfunction = Declare(*this, TFieldType::String, "Malfunction", 50, "故障描述", true, 28);
    m_repairDate = Declare(*this, TFieldType::DateTime, "RepairDate", -1, "维修日期", true, 10);
    m_repairDetails = Declare(*this, TFieldType::Memo, "RepairDetails", -1, "维修描述", false);
    // The only money column here, with a grid width of 12 characters.
    m_fund = DeclareAmount(*this, "Fund", "维修费用", 12);
    m_handman = Declare(*this, TFieldType::String, "Handman", 30, "申请人");
    m_sanctionman = Declare(*this, TFieldType::String, "Sanctionman", 30, "批准人");
    m_note = Declare(*this, TFieldType::String, "Note", 150, "备注");
}

int TRepairReportSet::OpenWhere(const TRepairWhere &where)
{
    // The statement is built with the global session's date literals.
    return Query(where.SqlText(GlobalDatabase()));
}

// ---- modifications ----

TModificationWhere::TModificationWhere(QObject *parent) : TQzClientDataSet(parent)
{
    auto add = [this](TFieldType type, const char *name, int size) {
        return AddFieldDef(type, QString::fromLatin1(name), size, true);
    };
    // A plain Integer, not a TAssetIdFld; PositiveWhole still ignores zero and negatives.
    m_assetId = add(TFieldType::Integer, "AssetId", 0);
    m_modifyDate1 = add(TFieldType::DateTime, "ModifyDate1", 0);
    m_modifyDate2 = add(TFieldType::DateTime, "ModifyDate2", 0);
    m_modifyReason = add(TFieldType::String, "ModifyReason", 50);
    m_handman = add(TFieldType::String, "Handman", 20);
    m_sanctionman = add(TFieldType::String, "Sanctionman", 20);
    m_remark = add(TFieldType::String, "Remark", 250);
    AppendRow(*this);
}

void TModificationWhere::ClearConditions()
{
    ClearRow(DataSet());
}

QString TModificationWhere::SqlText(const TDatabase &db) const
{
    DataSet()->CheckBrowseMode();
    TConditionText p(db);
    // Same scheme as the repair conditions: reason and remark match anywhere, the two people match
    // only when equal, and both date bounds are inclusive.
    p.PositiveWhole(m_assetId, QStringLiteral("%1 and AssetId=%2"));
    p.Date(m_modifyDate1, QStringLiteral("%1 and ModifyDate>=%2"));
    p.Date(m_modifyDate2, QStringLiteral("%1 and ModifyDate<=%2"));
    p.Text(m_modifyReason, QStringLiteral("%1 and ModifyReason like '%%2%'"));
    p.Text(m_handman, QStringLiteral("%1 and Handman='%2'"));
    p.Text(m_sanctionman, QStringLiteral("%1 and Sanctionman='%2'"));
    p.Text(m_remark, QStringLiteral("%1 and Remark like '%%2%'"));
    return p.Statement(QStringLiteral("select * from modification "));
}

TModificationReportSet::TModificationReportSet(QObject *parent) : TRecordSet(parent)
{
    m_id = Declare(*this, TFieldType::Integer, "Id", -1, "Id", false);
    m_assetId = TAssetIdFld::AddTo(*this);
    m_modifyDate = Declare(*this, TFieldType::DateTime, "ModifyDate", -1, "变更日期", true, 10);
    m_modifyReason = Declare(*this, TFieldType::String, "ModifyReason", 50, "变更原因");
    // Fields ending in 1 carry the former-value labels (原…), and those ending in 2 carry the
    // current ones, so one row shows a change's before and after.
    m_useDept1 = Declare(*this, TFieldType::String, "UseDept1", 50, "原使用部门");
    m_useDept2 = Declare(*this, TFieldType::String, "UseDept2", 50, "使用部门");
    m_useState1 = Declare(*this, TFieldType::String, "UseState1", 50, "原使用情况");
    m_useState2 = Declare(*this, TFieldType::String, "UseState2", 50, "使用情况");
    m_depositary1 = Declare(*this, TFieldType::String, "Depositary1", 50, "原保管人");
    m_depositary2 = Declare(*this, TFieldType::String, "Depositary2", 50, "保管人");
    m_layplace1 = Declare(*this, TFieldType::String, "Layplace1", 50, "原存放地点");
    m_layplace2 = Declare(*this, TFieldType::String, "Layplace2", 50, "存放地点");
    m_originalValue1 = DeclareAmount(*this, "OriginalValue1", "变更前原值");
    m_originalValue2 = DeclareAmount(*this, "OriginalValue2", "原值");
    // Quantities are plain floats without the money format that the two values get.
    m_qty1 = Declare(*this, TFieldType::Float, "Qty1", -1, "原数量");
    m_qty2 = Declare(*this, TFieldType::Float, "Qty2", -1, "数量");
    m_description = Declare(*this, TFieldType::Memo, "Description", -1, "其他变更");
    m_handman = Declare(*this, TFieldType::String, "Handman", 20, "申请人");
    m_sanctionman = Declare(*this, TFieldType::String, "Sanctionman", 20, "批准人");
    m_remark = Declare(*this, TFieldType::String, "Remark", 250, "备注");
}

int TModificationReportSet::OpenWhere(const TModificationWhere &where)
{
    return Query(where.SqlText(GlobalDatabase()));
}
