#pragma once
// The composition of the assets in service: per value of one descriptive field (department, class, place, …)
// the number of asset records, their summed original, residual and net values, and each group's share of the
// original and the net total. Rows live only in memory.

#include "data/client_dataset.h"

#include <QStringList>

class TCustomAssetSumset : public TQzClientDataSet
{
    Q_OBJECT
public:
    explicit TCustomAssetSumset(QObject *parent = nullptr);

    // The groupings by index, as the window lists them: "资产名称", "资产类别", … "保管人".
    static const QStringList &SumKindNames();

    // Rebuilds every row grouped by sumKind (an index of SumKindNames; any other index groups by name), with
    // the net values of the current month.
    void Calculate(int sumKind);
    // The same with the net values at the end of the given month.
    void Calculate(int sumKind, int year, int month);

    TField *ItemNameFld() const { return DataSet()->Field(0); }
    TField *AmountFld() const { return DataSet()->Field(1); }
    TField *OriginValueFld() const { return DataSet()->Field(2); }
    TField *EndValueFld() const { return DataSet()->Field(3); }
    TField *NetValueFld() const { return DataSet()->Field(4); }
    TField *OriginValuePercentFld() const { return DataSet()->Field(5); }
    TField *NetValuePercentFld() const { return DataSet()->Field(6); }
};

// A group's share of a total in percent, rounded to two decimals with halves to the even neighbour; 0 when
// the total is 0 (no asset has a value yet), so no share is ever infinite or undefined.
double SharePercent(double value, double total);

// Which slices of a pie of these values carry a label beside them, so that labels never pile up: the largest
// ones, at most maxLabels, each at least minShare of the whole and with its middle at least minGap of a turn
// from the middle of every other labelled slice. Slices of no positive value draw nothing and get none. The
// chart's legend names every slice.
QList<bool> LabelledSlices(const QList<double> &values, int maxLabels = 12, double minShare = 0.025,
                           double minGap = 0.05);
