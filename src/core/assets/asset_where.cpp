/*
 * Builds the select statement of the asset list from a one-row in-memory set of search conditions.
 * The constructor declares one field per entry of ConditionFields and appends the single row that
 * every condition lives in, and Clear empties that row again. SqlText reads the row and adds one "
 * and …" term per filled condition, so an empty field means no restriction and a row as Clear
 * leaves it selects every asset. The statement is always ordered by Kind, Name and PartNo.
 */
#include "asset_where.h"

#include "data/database.h"
#include "support/errors.h"

namespace {

// One condition column: its name, type, size (0 where the type takes none) and caption; most
// captions are empty.
struct TConditionField
{
    const char *Name;
    TFieldType Type;
    int Size;
    const char *Caption;
};

// The order of this table is the order of m_fields, and SqlText reaches fields through it: Str1 to
// Str6 follow each other, and each Float and Date column has its lower bound (…1) directly before
// its upper bound (…2).
const TConditionField ConditionFields[TAssetWhere::FieldTotal] = {
    {"IsDepr", TFieldType::Boolean, 0, ""},
    {"Reduced", TFieldType::Boolean, 0, ""},
    {"AddType", TFieldType::String, 50, ""},
    {"LayPlace", TFieldType::String, 50, ""},
    {"Depositary", TFieldType::String, 50, ""},
    {"AssetCode", TFieldType::String, 50, "资产编码"},
    {"AssetName", TFieldType::String, 50, "资产名称"},
    {"PartNo", TFieldType::String, 50, "型号规格"},
    {"GBCode", TFieldType::String, 50, "国际编号"},
    {"Factory", TFieldType::String, 50, ""},
    {"AssetKind", TFieldType::String, 50, ""},
    {"UseState", TFieldType::String, 50, ""},
    {"UseDept", TFieldType::String, 50, ""},
    {"AccountDate1", TFieldType::DateTime, 0, ""},
    {"AccountDate2", TFieldType::DateTime, 0, ""},
    {"OriginValue1", TFieldType::Float, 0, ""},
    {"OriginValue2", TFieldType::Float, 0, ""},
    {"EndValue1", TFieldType::Float, 0, ""},
    {"EndValue2", TFieldType::Float, 0, ""},
    {"UseYears1", TFieldType::Integer, 0, ""},
    {"UseYears2", TFieldType::Integer, 0, ""},
    {"YearR", TFieldType::Integer, 0, ""},
    {"MonthR", TFieldType::Integer, 0, ""},
    {"Str1", TFieldType::String, 50, ""},
    {"Str2", TFieldType::String, 50, ""},
    {"Str3", TFieldType::String, 50, ""},
    {"Str4", TFieldType::String, 50, ""},
    {"Str5", TFieldType::String, 50, ""},
    {"Str6", TFieldType::String, 50, ""},
    {"Float11", TFieldType::Float, 0, ""},
    {"Float12", TFieldType::Float, 0, ""},
    {"Float21", TFieldType::Float, 0, ""},
    {"Float22", TFieldType::Float, 0, ""},
    {"Float31", TFieldType::Float, 0, ""},
    {"Float32", TFieldType::Float, 0, ""},
    {"Date11", TFieldType::DateTime, 0, ""},
    {"Date12", TFieldType::DateTime, 0, ""},
    {"Date21", TFieldType::DateTime, 0, ""},
    {"Date22", TFieldType::DateTime, 0, ""},
    {"Date31", TFieldType::DateTime, 0, ""},
    {"Date32", TFieldType::DateTime, 0, ""},
    {"Changed", TFieldType::Boolean, 0, ""},
    {"Repaired", TFieldType::Boolean, 0, ""}};

// Texts are written into the statement between single quotes; a quote in the text is doubled so that it
// stays part of the text and cannot end the literal.
QString SqlText(const QString &text)
{
    QString quoted = text;
    return quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
}

// Numbers as C's %g writes them: at most 15 significant digits, no trailing zeros.
QString SqlNumber(double value)
{
    return QString::number(value, 'g', 15);
}

} // namespace

TAssetWhere::TAssetWhere(QObject *parent) : TQzClientDataSet(parent)
{
    for (int i = 0; i < FieldTotal; ++i) {
        const TConditionField &def = ConditionFields[i];
        m_fields[size_t(i)] = AddFieldDef(def.Type, QString::fromLatin1(def.Name), def.Size, true,
                                          QString::fromUtf8(def.Caption));
    }
    // The set holds exactly one row, which every condition field belongs to; Clear edits that row
    // instead of adding one.
    CreateDataSet();
    DataSet()->Append();
    DataSet()->Post();
    Clear();
}

void TAssetWhere::Clear()
{
    TDataSet *ds = DataSet();
    ds->First();
    ds->Edit();
    for (TField *field : m_fields)
        field->Clear();
    // Changed and Repaired are left false rather than null, since SqlText reads them with
    // AsBoolean and no null check, unlike the other flags.
    ChangedFld()->SetAsBoolean(false);
    RepairedFld()->SetAsBoolean(false);
    ds->Post();
}

QString TAssetWhere::SqlText(const TDatabase &db) const
{
    // An edit of the condition row still open is finished first, so the fields read below hold
    // what was entered.
    DataSet()->CheckBrowseMode();
    // p collects the terms, each starting with " and ". The two-argument arg fills %1 and %2 in
    // one pass, so a % inside p or the text is not taken for a marker. Example: Reduced false and
    // code AB give " and Reduced=0 and Code like '%AB%'".
    QString p;
    auto text = [&](TField *field, const QString &format) {
        if (!field->AsString().isEmpty())
            p = format.arg(p, ::SqlText(field->AsString()));
    };
    // Amounts and whole numbers restrict only when above zero: a bound of 0 or less is ignored,
    // the same as an empty one.
    auto number = [&](TField *field, const QString &format) {
        if (!field->IsNull() && field->AsFloat() > 0)
            p = format.arg(p, SqlNumber(field->AsFloat()));
    };
    auto whole = [&](TField *field, const QString &format) {
        if (!field->IsNull() && field->AsInteger() > 0)
            p = format.arg(p, QString::number(field->AsInteger()));
    };
    auto date = [&](TField *field, const QString &format) {
        if (!field->IsNull())
            p = format.arg(p, db.DateLiteral(field->AsDateTime().date()));
    };
    // A null flag means either state; true and false choose between the two terms.
    auto flag = [&](TField *field, const QString &yes, const QString &no) {
        if (!field->IsNull())
            p = (field->AsBoolean() ? yes : no).arg(p);
    };

    // True keeps assets with a depreciation method (MethodId above 0), false those without one.
    flag(IsDeprFld(), QStringLiteral("%1 and MethodId>0"), QStringLiteral("%1 and MethodId=0"));
    flag(ReducedFld(), QStringLiteral("%1 and Reduced=1"), QStringLiteral("%1 and Reduced=0"));
    text(AddTypeFld(), QStringLiteral("%1 and AddKind='%2'"));
    text(LayPlaceFld(), QStringLiteral("%1 and LayPlace='%2'"));
    text(DepositaryFld(), QStringLiteral("%1 and Depositary='%2'"));
    text(AssetCodeFld(), QStringLiteral("%1 and Code like '%%2%'"));
    text(AssetNameFld(), QStringLiteral("%1 and Name like '%%2%'"));
    text(PartNoFld(), QStringLiteral("%1 and PartNo like '%%2%'"));
    text(GBCodeFld(), QStringLiteral("%1 and GBCode like '%%2%'"));
    text(FactoryFld(), QStringLiteral("%1 and Factory like '%%2%'"));
    // The kind matches from its start only (no leading %), where the other like terms match
    // anywhere in the column.
    text(AssetKindFld(), QStringLiteral("%1 and Kind like '%2%'"));
    text(UseStateFld(), QStringLiteral("%1 and UseState like '%%2%'"));
    date(AccountDate1Fld(), QStringLiteral("%1 and AccountDate>=%2"));
    date(AccountDate2Fld(), QStringLiteral("%1 and AccountDate<=%2"));
    number(OriginValue1Fld(), QStringLiteral("%1 and OriginValue>=%2"));
    number(OriginValue2Fld(), QStringLiteral("%1 and OriginValue<=%2"));
    number(EndValue1Fld(), QStringLiteral("%1 and EndValue>=%2"));
    number(EndValue2Fld(), QStringLiteral("%1 and EndValue<=%2"));
    whole(UseYears1Fld(), QStringLiteral("%1 and UseYears>=%2"));
    whole(UseYears2Fld(), QStringLiteral("%1 and UseYears<=%2"));
    text(UseDeptFld(), QStringLiteral("%1 and UseDept like '%%2%'"));
    // Both year and month must be given. The term keeps assets for which more months lie between
    // AccountDate and the first day of that month than UseYears*12; year 2020 and month 3 compare
    // against 1 March 2020.
    if (!YearRFld()->IsNull() && !MonthRFld()->IsNull()) {
        const QDate first(YearRFld()->AsInteger(), MonthRFld()->AsInteger(), 1);
        // A month outside 1 to 12 or a year outside 1 to 9999 stops the build with a conversion
        // error naming both numbers.
        if (!first.isValid() || first.year() < 1 || first.year() > 9999)
            throw EConvertError(QStringLiteral("%1年%2月不是有效的日期.")
                                    .arg(YearRFld()->AsInteger())
                                    .arg(MonthRFld()->AsInteger()));
        p = QStringLiteral("%1 and DateDiff('m', AccountDate, %2) > UseYears*12")
                .arg(p, db.DateLiteral(first));
    }
    const QString custom[] = {QStringLiteral("Str1"), QStringLiteral("Str2"), QStringLiteral("Str3"),
                              QStringLiteral("Str4"), QStringLiteral("Str5"), QStringLiteral("Str6")};
    // Str1Fld()->Index() + i reaches Str1 to Str6 through the table order.
    for (int i = 0; i < 6; ++i)
        text(m_fields[size_t(Str1Fld()->Index() + i)],
             QStringLiteral("%1 and ") + custom[i] + QStringLiteral(" like '%%2%'"));
    for (int i = 0; i < 3; ++i) {
        const QString column = QStringLiteral("Float%1").arg(i + 1);
        // Index + 2i is the lower bound of column Float(i+1) and index + 2i + 1 its upper bound;
        // the dates below follow the same layout.
        number(m_fields[size_t(Float11Fld()->Index() + 2 * i)],
               QStringLiteral("%1 and ") + column + QStringLiteral(">=%2"));
        number(m_fields[size_t(Float11Fld()->Index() + 2 * i + 1)],
               QStringLiteral("%1 and ") + column + QStringLiteral("<=%2"));
    }
    for (int i = 0; i < 3; ++i) {
        const QString column = QStringLiteral("Date%1").arg(i + 1);
        date(m_fields[size_t(Date11Fld()->Index() + 2 * i)],
             QStringLiteral("%1 and ") + column + QStringLiteral(">=%2"));
        date(m_fields[size_t(Date11Fld()->Index() + 2 * i + 1)],
             QStringLiteral("%1 and ") + column + QStringLiteral("<=%2"));
    }
    // Keeps only assets with at least one row in modification, or below in repair.
    if (ChangedFld()->AsBoolean())
        p += QStringLiteral(" and Id in (select AssetId from modification group by AssetId)");
    if (RepairedFld()->AsBoolean())
        p += QStringLiteral(" and Id in (select AssetId from repair group by AssetId)");

    // mid(5) drops the " and " of the first term; with no term at all there is no where clause.
    const QString where = p.isEmpty() ? QString() : QStringLiteral(" where %1 ").arg(p.mid(5));
    return QStringLiteral("select * from assets ") + where + QStringLiteral(" order by Kind, Name, PartNo");
}
