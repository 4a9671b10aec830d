#pragma once
// The stocktaking table: the assets of the main window's list with their recorded quantity, the quantity a
// barcode collector counted and the difference, the collector's codes that match no asset, and the
// writing of the counted quantities into the register.

#include "data/client_dataset.h"

#include <QHash>
#include <QStringList>

class TAssetsSet;

// What the stocktaking table holds at a glance.
struct TStocktakeSummary
{
    int Counted = 0;            // rows with a count
    int Uncounted = 0;          // rows without one
    int Surplus = 0;            // counted rows with more than recorded
    int Deficit = 0;            // counted rows with less than recorded
    int Unknown = 0;            // barcodes of the files read that match no asset
    QStringList DuplicateCodes; // codes the register holds on more than one asset (counted on the first)
};

// The barcodes of the files read that match no asset: code, summed count, the lines they stood on and the
// file. A table of its own so a grid can show and export it.
class TUnknownBarcodes : public TQzClientDataSet
{
    Q_OBJECT
public:
    explicit TUnknownBarcodes(QObject *parent = nullptr);

    TField *BarCodeFld() const { return DataSet()->Field(0); }
    TField *CountFld() const { return DataSet()->Field(1); }
    TField *LinesFld() const { return DataSet()->Field(2); }
    TField *FileNameFld() const { return DataSet()->Field(3); }
};

class TCollectedData : public TQzClientDataSet
{
    Q_OBJECT
public:
    // assets is the main window's asset list; it must outlive this table.
    explicit TCollectedData(TAssetsSet *assets, QObject *parent = nullptr);

    TField *AssetIdFld() const { return DataSet()->Field(0); }
    TField *BarCodeFld() const { return DataSet()->Field(1); }
    TField *QtyFld() const { return DataSet()->Field(2); }
    TField *RegulateFld() const { return DataSet()->Field(3); }
    TField *DiscrepancyFld() const { return DataSet()->Field(4); }
    TUnknownBarcodes *UnknownBarcodes() const { return m_unknown; }

    // Rebuilds the table from the asset list as it is now (its rows as selected and filtered), every count
    // empty, the filter off, on the first row.
    void LoadAssets();
    // Adds the counts of a collector file: lines "barcode,count", the barcode compared exactly with the
    // asset code. GBK/GB18030, or UTF-8 after a byte-order mark or when the bytes are valid UTF-8; lines end
    // with CR LF or LF. A missing or empty file gives its message, changes nothing and returns false. A file
    // that cannot be read raises Exception. A count that is not an integer (or a sum beyond the integer
    // range) ends the reading with EConvertError naming the line number and its text; the lines before it
    // stay counted.
    bool ReadCollectorFile(const QString &fileName);
    // The filter "Discrepancy <> 0" on or off.
    void ShowDifferencesOnly(bool flag);
    // Writes the counted quantity of every shown row that has one and differs into the assets of the asset
    // list, in one transaction. On a failure everything is rolled back, the asset list read again and the
    // error passed on. The table itself keeps its old quantities.
    void ApplyCounts();

    // Counted over every row, whatever the filter shows.
    const TStocktakeSummary &Summary() const { return m_summary; }
    // "已盘 n 项 / 未盘 m 项 / 盘盈 a / 盘亏 b / 未识别条码 k 个", and the duplicate codes when there are
    // any.
    static QString SummaryText(const TStocktakeSummary &summary);

Q_SIGNALS:
    // The counts or the rows changed as a whole (a file read, a reset, an apply).
    void CountsChanged();

private:
    // Row of each asset Id among the table's shown rows with the filter off.
    QHash<int, int> RowsByAssetId() const;
    void AddUnknown(const QString &barCode, qint64 count, int line, const QString &fileName);
    void RebuildUnknownTable();
    // The summary of the rows shown now (called with the filter off).
    void CountSummary();

    struct TUnknownEntry
    {
        QString BarCode;
        qint64 Count = 0;
        QList<int> Lines;
        QString FileName;
    };

    TAssetsSet *m_assets;
    TUnknownBarcodes *m_unknown;
    // The asset Id a code is counted on: the first asset of the list with that code.
    QHash<QString, int> m_assetByCode;
    QStringList m_duplicateCodes;
    QList<TUnknownEntry> m_unknownEntries;
    // Entry per file and code.
    QHash<QPair<QString, QString>, int> m_unknownIndex;
    TStocktakeSummary m_summary;
};
