/*
 * Builds two in-memory depreciation tables over the depreciated assets of one class and
 * department. One table holds a single month's depreciation, total and net value per asset; the
 * other holds the depreciation of each month of a year. Each constructor lays out thirteen asset
 * columns, then its own amount columns. Calculate hands Fill a callback that computes one row's
 * amounts. Fill bulk-loads one row per asset, copying the asset columns by position, and the
 * callback writes the rest by column index. The column order set in the constructors and the
 * indexes used in the callbacks must therefore agree.
 */
#include "depreciation_tables.h"

#include "assets/asset_set.h"
#include "data/column_store.h"
#include "support/errors.h"

#include <array>
#include <iterator>

namespace {

// One column definition. Size is the text length of a String column and 0 for the others, and
// Caption is held as UTF-8.
struct TColumn
{
    const char *Name;
    TFieldType Type;
    int Size;
    const char *Caption;
};

// The columns every table row starts with: the asset as the tables describe it.
const TColumn AssetColumns[] = {{"AssetId", TFieldType::Integer, 0, "ID"},
                                {"AssetCode", TFieldType::String, 50, "编码"},
                                {"AssetName", TFieldType::String, 50, "名称"},
                                {"AssetPartNo", TFieldType::String, 50, "规格型号"},
                                {"AssetKind", TFieldType::String, 50, "类别"},
                                {"AssetUsedept", TFieldType::String, 50, "使用部门"},
                                {"AccountDate", TFieldType::DateTime, 0, "启用日期"},
                                {"OriginValue", TFieldType::Currency, 0, "原值"},
                                {"EndValue", TFieldType::Currency, 0, "残值"},
                                {"EndValueRate", TFieldType::Float, 0, "残值率"},
                                {"UseYears", TFieldType::Float, 0, "折旧年限"},
                                {"AddKind", TFieldType::String, 50, "增加方式"},
                                {"DepreMethod", TFieldType::String, 50, "折旧法"}};

// These columns sit at positions 13 to 16, after the asset columns. Calculate writes positions 14
// to 16 by number, so inserting or reordering a column here shifts those writes.
const TColumn MonthlyColumns[] = {{"Additional", TFieldType::Float, 0, "本月增加"},
                                  {"Depreciated", TFieldType::Currency, 0, "本月折旧"},
                                  {"TotalDepreciation", TFieldType::Currency, 0, "累计折旧"},
                                  {"NetValue", TFieldType::Currency, 0, "净值"}};

void AddColumn(TQzClientDataSet &table, const TColumn &column)
{
    table.AddFieldDef(column.Type, QString::fromLatin1(column.Name), column.Size, true,
                      QString::fromUtf8(column.Caption));
}

// The assets the tables list: depreciated, in service, of the class and department asked for.
void OpenDepreciated(TAssetsSet &assets, const QString &kind, const QString &dept)
{
    // The filter values are edited into the where-record and posted before OpenWhere, so the set
    // opens with them in place.
    TAssetWhere *where = assets.Where();
    where->DataSet()->Edit();
    where->ReducedFld()->SetAsBoolean(false);
    where->IsDeprFld()->SetAsBoolean(true);
    where->AssetKindFld()->SetAsString(kind);
    where->UseDeptFld()->SetAsString(dept);
    where->DataSet()->Post();
    assets.DataSet()->SetOnCalcFields(nullptr); // the tables show no end date: nothing to calculate per asset
    assets.OpenWhere();
}

// The asset fields of the thirteen descriptive columns every table row starts with, in table order.
std::array<const TField *, std::size(AssetColumns)> AssetSources(const TAssetsSet &assets)
{
    // The order must match AssetColumns, because Fill copies source i into table column i. The
    // array's size comes from AssetColumns, so an extra field does not compile.
    return {assets.IdFld(),        assets.CodeFld(),         assets.NameFld(),        assets.PartNoFld(),
            assets.KindFld(),      assets.UseDeptFld(),      assets.AccountDateFld(), assets.OriginValueFld(),
            assets.EndValueFld(),  assets.EndValueRateFld(), assets.UseYearsFld(),    assets.AddKindFld(),
            assets.MethodNameFld()};
}

// Refills a table with one row per depreciated asset; fill stores the amounts of an asset's row from what
// its depreciation is computed from. The rows are loaded in bulk, read by position from the asset list.
void Fill(TDataSet &table, const QString &kind, const QString &dept,
          const std::function<void(const TDepreciationInput &, TDataSet &, int)> &fill)
{
    // EndLoad and then EnableControls run exactly once, in that order, whether the refill succeeds
    // or throws.
    table.DisableControls();
    try {
        table.BeginLoad();
        try {
            TAssetsSet assets;
            OpenDepreciated(assets, kind, dept);
            const TDataSet *rows = assets.DataSet();
            const int count = rows->RecordCount();
            const auto sources = AssetSources(assets);
            for (int asset = 0; asset < count; ++asset) {
                // Row r of the table holds asset r of the list. Its asset columns are copied
                // straight from the asset's record, and then fill writes the amounts into the same
                // row.
                const int row = table.AppendLoadedRow();
                for (int column = 0; column < int(sources.size()); ++column)
                    table.CopyLoadedValue(row, column, *rows, asset, sources[size_t(column)]->Index());
                // Only conversion errors are caught, and they are rethrown naming the asset's code
                // and id. Any other exception passes through unchanged.
                try {
                    fill(assets.DepreciationInput(asset), table, row);
                } catch (const EConvertError &error) {
                    // a stored amount or life the computation cannot take: say which asset holds it
                    throw EConvertError(QStringLiteral("资产 %1 (Id %2) 的折旧无法计算: %3")
                                            .arg(rows->RowDisplayText(asset, assets.CodeFld()->Index()),
                                                 rows->RowDisplayText(asset, assets.IdFld()->Index()),
                                                 error.Message()));
                }
            }
        } catch (...) {
            table.EndLoad(); // the rows made so far stay
            throw;
        }
        table.EndLoad();
    } catch (...) {
        table.EnableControls();
        throw;
    }
    table.EnableControls();
    // The current row moves to the first only after a successful refill.
    table.First();
}

// Money is held as an integer count of 1/Scale units, so a raw value of 2.5 × Scale gives 2.5.
double Amount(TMoney money)
{
    return double(money.Raw()) / TMoney::Scale;
}

} // namespace

TDepreciation::TDepreciation(QObject *parent) : TQzClientDataSet(parent)
{
    for (const TColumn &column : AssetColumns)
        AddColumn(*this, column);
    for (const TColumn &column : MonthlyColumns)
        AddColumn(*this, column);
    CreateDataSet();
}

void TDepreciation::Calculate(int year, int month, const QString &kind, const QString &dept)
{
    // The callback runs within Fill, so capturing year and month by reference is bounded by this
    // call. One CalcDepreciation per row gives the month, the total and, from the origin value,
    // the net value.
    Fill(*DataSet(), kind, dept, [&](const TDepreciationInput &asset, TDataSet &table, int row) {
        const TDepreciationResult result = ::CalcDepreciation(asset, year, month);
        table.LoadedColumn(14).SetFloat(row, Amount(result.Month));
        table.LoadedColumn(15).SetFloat(row, Amount(result.Total));
        table.LoadedColumn(16).SetFloat(row, Amount(::NetValue(asset.OriginValue, result.Total)));
    });
}

TDepreciationByYear::TDepreciationByYear(QObject *parent) : TQzClientDataSet(parent)
{
    for (const TColumn &column : AssetColumns)
        AddColumn(*this, column);
    // Month m goes to Depre<m> at position 12 + m, so January is at 13, December at 24, and
    // DepreYear at 25.
    for (int month = 1; month <= 12; ++month) {
        AddFieldDef(TFieldType::Currency, QStringLiteral("Depre%1").arg(month), 0, true,
                    QStringLiteral("折旧|%1月").arg(month));
    }
    AddFieldDef(TFieldType::Currency, QStringLiteral("DepreYear"), 0, true, QStringLiteral("折旧|年度累计"));
    CreateDataSet();
}

void TDepreciationByYear::Calculate(int year, const QString &kind, const QString &dept)
{
    Fill(*DataSet(), kind, dept, [&](const TDepreciationInput &asset, TDataSet &table, int row) {
        // Each month gets its own CalcDepreciation call, and only its Month amount is kept; month
        // 3, for example, writes column 15.
        for (int month = 1; month <= 12; ++month)
            table.LoadedColumn(12 + month)
                .SetFloat(row, Amount(::CalcDepreciation(asset, year, month).Month));
    });
}
