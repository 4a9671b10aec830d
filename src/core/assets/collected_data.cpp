/*
 * Compares a stocktake with the asset list. LoadAssets must run first: it copies Id, code and
 * quantity of every listed asset into this set, with the counted and difference columns null, and
 * maps each non-empty code to its asset. ReadCollectorFile adds the counts of a collector file of
 * "code,count" lines to the counted column, sets the difference to counted less original quantity
 * and keeps codes that match no row in the unknown list per file. ApplyCounts writes the differing
 * counts back to the assets in one transaction, and the summary counts feed SummaryText.
 */
#include "collected_data.h"

#include "asset_changes.h"
#include "assets/asset_set.h"
#include "data/column_store.h"
#include "data/database.h"
#include "exchange/text_sheet.h"
#include "support/edit_rules.h"
#include "support/errors.h"
#include "support/messages.h"

#include <limits>
#include <optional>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

namespace {

constexpr int BarCodeSize = 50;

// A collector line quoted for a message; a very long line is cut.
QString QuotedLine(const QString &line)
{
    // Example: a line of 100 characters is shown as its first 80 followed by an ellipsis, between
    // double quotes.
    constexpr int Shown = 80;
    const QString text = line.size() > Shown ? line.left(Shown) + QStringLiteral("…") : line;
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// A barcode and its count take a few dozen characters.
constexpr qint64 MaxCollectorLine = 1024;

EConvertError LineError(int line, const QString &text, const QString &reason)
{
    // The message names the line number, the quoted line and the reason, as the reading of a file
    // reports its first bad line.
    return EConvertError(QStringLiteral("第 %1 行 %2: %3").arg(line).arg(QuotedLine(text), reason));
}

} // namespace

TUnknownBarcodes::TUnknownBarcodes(QObject *parent) : TQzClientDataSet(parent)
{
    AddFieldDef(TFieldType::String, QStringLiteral("BarCode"), BarCodeSize, true, QStringLiteral("条形码"));
    AddFieldDef(TFieldType::Integer, QStringLiteral("Count"), 0, true, QStringLiteral("数量"));
    AddFieldDef(TFieldType::Memo, QStringLiteral("Lines"), 0, true, QStringLiteral("行号"));
    AddFieldDef(TFieldType::String, QStringLiteral("FileName"), 255, true, QStringLiteral("文件"));
    CreateDataSet();
}

TCollectedData::TCollectedData(TAssetsSet *assets, QObject *parent)
    : TQzClientDataSet(parent), m_assets(assets), m_unknown(new TUnknownBarcodes(this))
{
    // Columns 0, 1 and 2 (AssetId, BarCode, Qty) are filled by LoadAssets; Regulate and
    // Discrepancy stay null until a file counts the asset.
    AddFieldDef(TFieldType::Integer, QStringLiteral("AssetId"), 0, false, QStringLiteral("AssetId"));
    AddFieldDef(TFieldType::String, QStringLiteral("BarCode"), BarCodeSize, true, QStringLiteral("条形码"));
    AddFieldDef(TFieldType::Integer, QStringLiteral("Qty"), 0, true, QStringLiteral("原来数量"));
    AddFieldDef(TFieldType::Integer, QStringLiteral("Regulate"), 0, true, QStringLiteral("盘点数量"));
    AddFieldDef(TFieldType::Integer, QStringLiteral("Discrepancy"), 0, true, QStringLiteral("相差"));
    CreateDataSet();
    // The filter shows only rows whose difference is not 0; ShowDifferencesOnly switches it on and
    // off.
    DataSet()->SetFilterText(QStringLiteral("%1 <> 0").arg(DiscrepancyFld()->FieldName()));
}

void TCollectedData::LoadAssets()
{
    TDataSet *ds = DataSet();
    // An edit still open is dropped and the filter is switched off; every map of the previous load
    // is emptied, so codes, duplicates and unknown codes start anew.
    ds->Cancel();
    ds->SetFiltered(false);
    m_assetByCode.clear();
    m_duplicateCodes.clear();
    m_unknownEntries.clear();
    m_unknownIndex.clear();

    TDataSet *list = m_assets->DataSet();
    // With the asset list closed nothing is loaded and the summary counts no asset.
    const int count = list->Active() ? list->RecordCount() : 0;
    const int idField = m_assets->IdFld()->Index();
    const int codeField = m_assets->CodeFld()->Index();
    const int qtyField = m_assets->QtyFld()->Index();
    ds->BeginLoad(count);
    for (int row = 0; row < count; ++row) {
        const int loaded = ds->AppendLoadedRow();
        ds->CopyLoadedValue(loaded, 0, *list, row, idField);
        ds->CopyLoadedValue(loaded, 1, *list, row, codeField);
        ds->CopyLoadedValue(loaded, 2, *list, row, qtyField);
        // an empty code is no barcode: a line with nothing before its comma matches no asset
        const QString code = list->RowValue(row, codeField).toString();
        if (code.isEmpty())
            continue;
        // A code held by more than one asset maps to the first row that has it; the code is
        // recorded once in m_duplicateCodes, however many rows share it.
        const auto found = m_assetByCode.constFind(code);
        if (found == m_assetByCode.cend())
            m_assetByCode.insert(code, list->RowValue(row, idField).toInt());
        else if (!m_duplicateCodes.contains(code))
            m_duplicateCodes.append(code);
    }
    ds->EndLoad();
    RebuildUnknownTable();
    m_summary = TStocktakeSummary{};
    // After a load every asset counts as uncounted and all other counts are zero.
    m_summary.Uncounted = count;
    m_summary.DuplicateCodes = m_duplicateCodes;
    Q_EMIT CountsChanged();
}

bool TCollectedData::ReadCollectorFile(const QString &fileName)
{
    const QFileInfo info(fileName);
    // A missing file or one with no content is reported with ShowInfo and gives false; a file that
    // cannot be opened or read raises an exception instead.
    if (!info.exists()) {
        ShowInfo(QStringLiteral("文件不存在,") + fileName);
        return false;
    }
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("无法读取文件 %1: %2").arg(fileName, file.errorString()));
    // Read line by line: a line longer than any barcode and count (a device, a file that is no collector's)
    // ends the reading there rather than fill the memory.
    QByteArray content;
    int longLine = 0;
    QByteArray longStart;
    for (int lineNo = 1;; ++lineNo) {
        const QByteArray piece = file.readLine(MaxCollectorLine + 3);
        if (file.error() != QFileDevice::NoError)
            throw Exception(QStringLiteral("无法读取文件 %1: %2").arg(fileName, file.errorString()));
        if (piece.isEmpty())
            break;
        // A piece that stops without its newline and is longer than MaxCollectorLine + 1 bytes was
        // cut by the read limit. Reading ends there, the lines before it are still counted, and
        // the error about that line is raised at the end.
        if (!piece.endsWith('\n') && piece.size() > MaxCollectorLine + 1) {
            longLine = lineNo;
            longStart = piece.left(120);
            break;
        }
        content += piece;
    }
    file.close();
    // A file whose first line is already too long is not empty: it goes on to report that line.
    if (content.isEmpty() && longLine == 0) {
        ShowInfo(QStringLiteral("文件无内容,") + fileName);
        return false;
    }
    const QString text = TTextSheet::DecodeText(content);

    TDataSet *ds = DataSet();
    ds->CheckBrowseMode();
    // Every row takes its counts, also one the difference filter hides now; the filter is applied again
    // afterwards to the new differences.
    const bool filtered = ds->Filtered();
    ds->DisableControls();
    // Whatever way the method leaves, the filter is restored, the cursor goes to the first row,
    // the controls are enabled again and CountsChanged is emitted.
    const auto restore = qScopeGuard([&] {
        ds->SetFiltered(filtered);
        ds->First();
        ds->EnableControls();
        Q_EMIT CountsChanged();
    });
    ds->SetFiltered(false);
    // Maps asset Id to the 0-based row of this set; it is built after the filter is off so that it
    // covers every row.
    const QHash<int, int> rows = RowsByAssetId();
    const int regulateField = RegulateFld()->Index();

    // The new counted quantity per asset Id, started from what earlier files counted.
    QHash<int, qint64> totals;
    std::optional<EConvertError> failure;
    int lineNo = 0;
    for (QStringView line : QStringView(text).split(u'\n')) {
        ++lineNo;
        if (line.endsWith(u'\r'))
            line.chop(1);
        // A line without a comma (an empty one, a heading) is skipped. The code is everything
        // before the first comma, the count everything after it.
        const qsizetype comma = line.indexOf(u',');
        if (comma < 0)
            continue;
        const QString code = line.left(comma).toString();
        int count = 0;
        try {
            count = TextToInteger(line.mid(comma + 1).toString());
        } catch (const EConvertError &error) {
            // A count that is no integer ends the reading at that line; the counts of the lines
            // before it are still written below before the error is raised.
            failure = LineError(lineNo, line.toString(), error.Message());
            break;
        }
        const auto asset = m_assetByCode.constFind(code);
        // A code that matches no asset, or an asset with no row in this set, goes to the unknown
        // list with its count and line number.
        const auto row = asset == m_assetByCode.cend() ? rows.cend() : rows.constFind(asset.value());
        if (row == rows.cend()) {
            AddUnknown(code, count, lineNo, fileName);
            continue;
        }
        auto total = totals.find(asset.value());
        if (total == totals.end())
            total = totals.insert(asset.value(), ds->RowValue(row.value(), regulateField).toLongLong());
        const qint64 sum = total.value() + count;
        // The sum is kept in 64 bits so that passing the integer range is caught; that line then
        // ends the reading like a bad count.
        if (sum > std::numeric_limits<int>::max() || sum < std::numeric_limits<int>::min()) {
            failure = LineError(lineNo, line.toString(), QStringLiteral("盘点数量之和超出整数的范围."));
            break;
        }
        total.value() = sum;
    }

    if (!failure && longLine > 0)
        failure = LineError(longLine, TTextSheet::DecodeText(longStart),
                            QStringLiteral("这一行超过 %1 个字符, 不是条码和数量.").arg(MaxCollectorLine));

    for (auto total = totals.cbegin(); total != totals.cend(); ++total) {
        // SetRecNo is 1-based, hence the row index plus one.
        ds->SetRecNo(rows.value(total.key()) + 1);
        ds->Edit();
        RegulateFld()->SetAsInteger(int(total.value()));
        DiscrepancyFld()->SetAsInteger(int(total.value() - QtyFld()->AsInteger()));
        ds->Post();
    }
    RebuildUnknownTable();
    CountSummary();
    // The counts gathered up to a bad line have been written and the summary updated before the
    // error is raised.
    if (failure)
        throw *failure;
    return true;
}

void TCollectedData::ShowDifferencesOnly(bool flag)
{
    DataSet()->SetFiltered(flag);
}

void TCollectedData::ApplyCounts()
{
    TDataSet *ds = DataSet();
    ds->CheckBrowseMode();
    const int regulateField = RegulateFld()->Index();
    const int discrepancyField = DiscrepancyFld()->Index();
    // Taken from rows that were counted and differ from the original quantity; a counted row with
    // difference 0 writes nothing.
    QList<QPair<int, int>> changes; // asset Id, counted quantity
    for (int row = 0; row < ds->RecordCount(); ++row) {
        const QVariant regulate = ds->RowValue(row, regulateField);
        if (!regulate.isValid() || ds->RowValue(row, discrepancyField).toInt() == 0)
            continue;
        changes.append({ds->RowValue(row, 0).toInt(), regulate.toInt()});
    }

    TDataSet *list = m_assets->DataSet();
    // With the asset list closed nothing is written.
    if (!list->Active())
        return;
    list->CheckBrowseMode();
    QHash<int, int> listRows;
    const int idField = m_assets->IdFld()->Index();
    for (int row = 0; row < list->RecordCount(); ++row)
        listRows.insert(list->RowValue(row, idField).toInt(), row);

    list->DisableControls();
    QList<int> written;
    try {
        TTransaction transaction(GlobalDatabase());
        for (const auto &[assetId, qty] : std::as_const(changes)) {
            const auto row = listRows.constFind(assetId);
            if (row == listRows.cend())
                continue; // no longer in the list
            list->SetRecNo(row.value() + 1);
            // where the stored quantity is still the one the count was compared with
            m_assets->SetQty(qty);
            written.append(assetId);
        }
        transaction.Commit();
    } catch (...) {
        list->EnableControls();
        // the rows already changed in the list show quantities that were rolled back
        m_assets->Refresh();
        throw;
    }
    list->EnableControls();
    // The other asset lists hear of the written assets only after the commit.
    if (!written.isEmpty())
        NotifyAssetsChanged(written);
}

QHash<int, int> TCollectedData::RowsByAssetId() const
{
    const TDataSet *ds = DataSet();
    QHash<int, int> rows;
    const int count = ds->RecordCount();
    rows.reserve(count);
    for (int row = 0; row < count; ++row)
        rows.insert(ds->RowValue(row, 0).toInt(), row);
    return rows;
}

void TCollectedData::AddUnknown(const QString &barCode, qint64 count, int line, const QString &fileName)
{
    // Unknown codes are kept per file and code: the same code in two files gives two entries, the
    // same code twice in one file one entry with both line numbers and the counts added up.
    const QPair<QString, QString> key{fileName, barCode};
    auto index = m_unknownIndex.constFind(key);
    if (index == m_unknownIndex.cend()) {
        index = m_unknownIndex.insert(key, int(m_unknownEntries.size()));
        m_unknownEntries.append({barCode, 0, {}, fileName});
    }
    TUnknownEntry &entry = m_unknownEntries[index.value()];
    entry.Count += count;
    entry.Lines.append(line);
}

void TCollectedData::RebuildUnknownTable()
{
    TDataSet *ds = m_unknown->DataSet();
    ds->Cancel();
    ds->BeginLoad(m_unknownEntries.size());
    for (const TUnknownEntry &entry : std::as_const(m_unknownEntries)) {
        const int row = ds->AppendLoadedRow();
        // The code is cut to the width of the BarCode column.
        ds->LoadedColumn(0).SetText(row, QStringView(entry.BarCode).left(BarCodeSize));
        // a sum beyond the integer range is no count; the lines are listed all the same
        if (entry.Count >= std::numeric_limits<int>::min() && entry.Count <= std::numeric_limits<int>::max())
            ds->LoadedColumn(1).SetInteger(row, entry.Count);
        QStringList lines;
        lines.reserve(entry.Lines.size());
        for (const int line : entry.Lines)
            lines.append(QString::number(line));
        ds->LoadedColumn(2).SetText(row, lines.join(QStringLiteral(", ")));
        ds->LoadedColumn(3).SetText(row, entry.FileName);
    }
    ds->EndLoad();
}

void TCollectedData::CountSummary()
{
    const TDataSet *ds = DataSet();
    TStocktakeSummary summary;
    const int regulateField = RegulateFld()->Index();
    const int discrepancyField = DiscrepancyFld()->Index();
    for (int row = 0; row < ds->RecordCount(); ++row) {
        if (!ds->RowValue(row, regulateField).isValid()) {
            ++summary.Uncounted;
            continue;
        }
        ++summary.Counted;
        const int difference = ds->RowValue(row, discrepancyField).toInt();
        if (difference > 0)
            ++summary.Surplus;
        else if (difference < 0)
            ++summary.Deficit;
    }
    // Unknown counts distinct codes, so one code in several files counts once.
    QSet<QString> unknownCodes;
    for (const TUnknownEntry &entry : std::as_const(m_unknownEntries))
        unknownCodes.insert(entry.BarCode);
    summary.Unknown = int(unknownCodes.size());
    summary.DuplicateCodes = m_duplicateCodes;
    m_summary = summary;
}

QString TCollectedData::SummaryText(const TStocktakeSummary &summary)
{
    QString text = QStringLiteral("已盘 %1 项 / 未盘 %2 项 / 盘盈 %3 / 盘亏 %4 / 未识别条码 %5 个")
                       .arg(summary.Counted)
                       .arg(summary.Uncounted)
                       .arg(summary.Surplus)
                       .arg(summary.Deficit)
                       .arg(summary.Unknown);
    // Duplicate codes are listed only when there are any, with the note that their counts go to
    // the first asset.
    if (!summary.DuplicateCodes.isEmpty())
        text += QStringLiteral(" / 重复条码 %1 (计入第一项)")
                    .arg(summary.DuplicateCodes.join(QStringLiteral(", ")));
    return text;
}
