/*
 * Builds an in-memory summary of the assets list. The constructor defines seven columns once.
 * Calculate works out each asset row's net value for a given month and adds the row into a group
 * keyed by the text of the chosen field, then reloads the table with one row per group and each
 * group's shares of the totals. SharePercent rounds those shares, and LabelledSlices picks which
 * slices of a pie chart get a label.
 */
#include "asset_sumset.h"

#include "assets/asset_set.h"
#include "data/column_store.h"
#include "data/money.h"
#include "depreciation/depreciation_calc.h"
#include "support/interaction.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace {

// Running totals of one group: Amount counts asset rows, and the values add up in TMoney, which is
// turned into a double only when a row is written.
struct TGroup
{
    int Amount = 0;
    TMoney OriginValue;
    TMoney EndValue;
    TMoney NetValue;
};

// The asset field whose text names the group of an asset.
const TField *GroupField(const TAssetsSet &assets, int sumKind)
{
    // The cases follow the order of SumKindNames: index 3, 使用部门, gives the using department; 0 and
    // any index outside 1 to 6 fall to the name.
    switch (sumKind) {
    case 1:
        return assets.KindFld();
    case 2:
        return assets.AddKindFld();
    case 3:
        return assets.UseDeptFld();
    case 4:
        return assets.UseStateFld();
    case 5:
        return assets.LayPlaceFld();
    case 6:
        return assets.DepositaryFld();
    default:
        return assets.NameFld();
    }
}

double Amount(TMoney money)
{
    return double(money.Raw()) / TMoney::Scale;
}

} // namespace

TCustomAssetSumset::TCustomAssetSumset(QObject *parent) : TQzClientDataSet(parent)
{
    struct TColumn
    {
        TFieldType Type;
        const char *Name;
        int Size;
        const char *Label;
        int Width;
        const char *Format;
    };
    // the amounts are money and the shares percentages: both shown with two decimals and written so by every
    // export
    static const TColumn columns[] = {
        {TFieldType::String, "ItemName", 50, "项目", 120, ""},
        {TFieldType::Integer, "Amount", 0, "数量", 50, ""},
        {TFieldType::Currency, "OriginValue", 0, "原值", 80, ",0.00"},
        {TFieldType::Currency, "EndValue", 0, "残值", 80, ",0.00"},
        {TFieldType::Currency, "NetValue", 0, "净值", 80, ",0.00"},
        {TFieldType::Float, "OriginValuePercent", 0, "原值占有率(%)", 80, "0.00"},
        {TFieldType::Float, "NetValuePercent", 0, "净值占有率(%)", 80, "0.00"},
    };
    // The columns' order is their field index: the Fld accessors and the LoadedColumn numbers in
    // Calculate rely on it, so a column moved here must move there too.
    for (const TColumn &column : columns) {
        TField *field = AddFieldDef(column.Type, QString::fromLatin1(column.Name), column.Size, true,
                                    QString::fromUtf8(column.Label));
        field->SetDisplayWidth(column.Width);
        field->SetDisplayFormat(QString::fromLatin1(column.Format));
    }
    CreateDataSet();
}

const QStringList &TCustomAssetSumset::SumKindNames()
{
    static const QStringList names{QStringLiteral("资产名称"), QStringLiteral("资产类别"),
                                   QStringLiteral("增加方式"), QStringLiteral("使用部门"),
                                   QStringLiteral("使用情况"), QStringLiteral("存放地点"),
                                   QStringLiteral("保管人")};
    return names;
}

void TCustomAssetSumset::Calculate(int sumKind)
{
    // One month for the whole table: an analysis run across midnight at a month's end still adds up.
    const QDate today = Interaction().Today();
    Calculate(sumKind, today.year(), today.month());
}

void TCustomAssetSumset::Calculate(int sumKind, int year, int month)
{
    TAssetsSet assets;
    assets.DataSet()->SetOnCalcFields(nullptr); // the end date is not needed here
    assets.OpenList(0);
    const TDataSet *rows = assets.DataSet();
    const int groupField = GroupField(assets, sumKind)->Index();

    // Groups in the order their value is first met in the list (class, name, model); names compare whole and
    // with letter case.
    QList<QString> names;
    QList<TGroup> groups;
    QHash<QString, qsizetype> groupOf;
    // Each asset row gets its net value from the depreciation total through the given month, then
    // joins the group named by the text of its grouping field.
    for (int asset = 0; asset < rows->RecordCount(); ++asset) {
        const TDepreciationInput input = assets.DepreciationInput(asset);
        const TMoney net = ::NetValue(input.OriginValue, ::CalcDepreciation(input, year, month).Total);
        const QString name = rows->RowValue(asset, groupField).toString();
        auto found = groupOf.constFind(name);
        // A new name is appended to names and groups together, so the index stored in groupOf
        // points into both lists.
        if (found == groupOf.constEnd()) {
            found = groupOf.insert(name, groups.size());
            names.append(name);
            groups.append(TGroup());
        }
        TGroup &group = groups[*found];
        ++group.Amount;
        group.OriginValue += TMoney::FromDouble(input.OriginValue);
        group.EndValue += TMoney::FromDouble(input.EndValue);
        group.NetValue += net;
    }

    // The totals come from the group sums, so the shares are of exactly the amounts shown in the
    // rows.
    TMoney originTotal;
    TMoney netTotal;
    for (const TGroup &group : std::as_const(groups)) {
        originTotal += group.OriginValue;
        netTotal += group.NetValue;
    }

    TDataSet *table = DataSet();
    table->DisableControls();
    // Controls stay detached for the whole load; the catch reattaches them before rethrowing.
    try {
        table->BeginLoad(groups.size());
        for (qsizetype i = 0; i < groups.size(); ++i) {
            const TGroup &group = groups.at(i);
            const int row = table->AppendLoadedRow();
            table->LoadedColumn(0).SetText(row, names.at(i));
            table->LoadedColumn(1).SetInteger(row, group.Amount);
            table->LoadedColumn(2).SetFloat(row, Amount(group.OriginValue));
            table->LoadedColumn(3).SetFloat(row, Amount(group.EndValue));
            table->LoadedColumn(4).SetFloat(row, Amount(group.NetValue));
            table->LoadedColumn(5).SetFloat(row,
                                            SharePercent(Amount(group.OriginValue), Amount(originTotal)));
            table->LoadedColumn(6).SetFloat(row, SharePercent(Amount(group.NetValue), Amount(netTotal)));
        }
        table->EndLoad();
    } catch (...) {
        table->EnableControls();
        throw;
    }
    table->EnableControls();
    table->First();
}

double SharePercent(double value, double total)
{
    if (total == 0)
        return 0;
    // divided by 0.01 rather than multiplied by 100, as the shares have always been rounded
    const double share = std::nearbyint(value / total * 100 / 0.01) * 0.01;
    // A NaN or infinite argument would carry through the division, so such a share becomes 0.
    return std::isfinite(share) ? share : 0;
}

QList<bool> LabelledSlices(const QList<double> &values, int maxLabels, double minShare, double minGap)
{
    QList<bool> labelled(values.size(), false);
    double whole = 0;
    QList<qsizetype> order;
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (values.at(i) > 0) {
            whole += values.at(i);
            order.append(i);
        }
    }
    if (whole <= 0)
        return labelled;
    // where each slice's middle lies around the circle, as a fraction of the whole turn
    QList<double> middles;
    double start = 0;
    // Every value gets a middle, a non-positive one with a part of 0, so middles stays indexed
    // like values; for values 3 and 1 the middles are 0.375 and 0.875.
    for (const double value : values) {
        const double part = std::max(value, 0.0) / whole;
        middles.append(start + part / 2);
        start += part;
    }
    // largest first; equal values keep the row order
    std::stable_sort(order.begin(), order.end(),
                     [&](qsizetype a, qsizetype b) { return values.at(a) > values.at(b); });
    QList<qsizetype> taken;
    for (const qsizetype slice : std::as_const(order)) {
        // Because order runs largest first, the first slice under minShare of the whole means
        // every later one is under it too.
        if (taken.size() >= maxLabels || values.at(slice) < whole * minShare)
            break;
        const bool clear = std::all_of(taken.cbegin(), taken.cend(), [&](qsizetype other) {
            const double apart = std::abs(middles.at(slice) - middles.at(other));
            // The gap is measured both ways round the circle: middles 0.02 and 0.98 lie 0.96 apart
            // one way and 0.04 the other, which is under the default gap of 0.05.
            return std::min(apart, 1 - apart) >= minGap;
        });
        if (clear) {
            taken.append(slice);
            labelled[slice] = true;
        }
    }
    return labelled;
}
