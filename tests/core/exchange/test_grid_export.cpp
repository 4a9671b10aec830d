// What the grid exports: the plain values of the visible columns read from the first row to the last
// with the current row kept, the web page text, the GBK file behind it, the .xlsx workbook, and the
// footer sums.
#include "asset_table_fixture.h"
#include "exchange/export_table.h"
#include "exchange/gbk_text_file.h"
#include "exchange/grid_footer.h"
#include "exchange/html_export.h"
#include "exchange/xlsx_export.h"
#include "support/errors.h"
#include "zip_entry.h"

#include <QFile>
#include <QSignalSpy>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Five columns in grid order. The third value is visibility: Note is hidden and so absent from the
// export. Gone names no field of the data set. The Name caption carries angle brackets for the
// escaping checks.
TGridColumns ExportColumns()
{
    return {{QStringLiteral("Code"), QStringLiteral("编码"), true, 80, true},
            {QStringLiteral("Note"), QStringLiteral("备注"), false, 80, true},
            {QStringLiteral("Name"), QStringLiteral("名称<全称>"), true, 120, true},
            {QStringLiteral("Price"), QStringLiteral("原值"), true, 90, true},
            {QStringLiteral("Gone"), QStringLiteral("已删字段"), true, 50, true}};
}

// An unreadable file gives an empty array, so a missing file fails the content checks instead of
// stopping the test.
QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestGridExport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Record 2 is current before the read. The spy counts CurrentChanged from that point, so the
    // one signal expected is the one sent when the read is over.
    void readsPlainValuesAndKeepsTheCurrentRow()
    {
        TAssetTableFixture fixture;
        fixture.Fill();
        fixture.ds->SetRecNo(2);
        QSignalSpy moves(fixture.ds, &TDataSet::CurrentChanged);
        // The hidden Note column is left out, so the captions and widths come back four each, in
        // column order.
        const TExportTable table = ReadExportTable(fixture.ds, ExportColumns());
        QCOMPARE(table.Captions, QStringList({QStringLiteral("编码"), QStringLiteral("名称<全称>"),
                                              QStringLiteral("原值"), QStringLiteral("已删字段")}));
        QCOMPARE(table.Widths, QList<int>({80, 120, 90, 50}));
        QCOMPARE(table.Rows.size(), 3);
        // plain value, not the ",0.00" display text; an unknown field gives blank cells
        QCOMPARE(table.Rows.at(0), QStringList({QStringLiteral("0101"), QStringLiteral("电脑"),
                                                QStringLiteral("4500.5"), QString()}));
        // After walking every row, the data set is back on record 2 and its controls are enabled
        // again.
        QCOMPARE(fixture.ds->RecNo(), 2);
        QVERIFY(!fixture.ds->ControlsDisabled());
        // the views saw one reset at the end, not every row
        QCOMPARE(moves.size(), 1);
    }

    // A closed data set still gives the four visible captions, with no rows. A null data set gives
    // no rows either.
    void closedDataSetGivesTitlesOnly()
    {
        TAssetTableFixture fixture;
        fixture.ds->Close();
        const TExportTable table = ReadExportTable(fixture.ds, ExportColumns());
        QCOMPARE(table.Captions.size(), 4);
        QVERIFY(table.Rows.isEmpty());
        QVERIFY(ReadExportTable(nullptr, ExportColumns()).Rows.isEmpty());
    }

    // HtmlExportLines gives one string per output line. The captions form the first table row.
    // Each cell is HTML-escaped, wrapped in a nowrap td and followed by &nbsp;. The title element
    // stays empty.
    void htmlLinesEscapeCellTexts()
    {
        TExportTable table;
        table.Captions = {QStringLiteral("名称<全称>"), QStringLiteral("原值")};
        table.Rows = {{QStringLiteral("打印机 <A4> & \"B\""), QStringLiteral("1200.25")}};
        const QStringList expected = {
            QStringLiteral("<html>"),
            QStringLiteral("<head>"),
            QStringLiteral("<title></title>"),
            QStringLiteral("</head>"),
            QStringLiteral("<body>"),
            QStringLiteral("<table>"),
            QStringLiteral("<tr>"),
            QStringLiteral("<td nowrap>名称&lt;全称&gt;&nbsp;</td>"),
            QStringLiteral("<td nowrap>原值&nbsp;</td>"),
            QStringLiteral("</tr>"),
            QStringLiteral("<tr>"),
            QStringLiteral("<td nowrap>打印机 &lt;A4&gt; &amp; &quot;B&quot;&nbsp;</td>"),
            QStringLiteral("<td nowrap>1200.25&nbsp;</td>"),
            QStringLiteral("</tr>"),
            QStringLiteral("</table>"),
            QStringLiteral("</body>"),
            QStringLiteral("</html>"),
        };
        QCOMPARE(HtmlExportLines(table), expected);
    }

    // WriteHtmlExport encodes the lines as GBK and ends each with CRLF. A character GBK cannot
    // hold becomes a numeric reference: U+1F600 is 128512, so it is written as &#128512;.
    void htmlFileIsGbkWithCrLf()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("资产.html"));
        TExportTable table;
        table.Captions = {QStringLiteral("名称")};
        table.Rows = {{QStringLiteral("电脑\U0001F600")}}; // an emoji has no GBK code
        WriteHtmlExport(path, table);
        const QByteArray bytes = ReadFile(path);
        QVERIFY2(bytes.startsWith("<html>\r\n<head>\r\n"), bytes.constData());
        QVERIFY2(bytes.endsWith("</html>\r\n"), bytes.constData());
        QStringDecoder gbk("GBK");
        const QString text = gbk.decode(bytes);
        QVERIFY2(text.contains(QStringLiteral("<td nowrap>电脑&#128512;&nbsp;</td>\r\n")), qPrintable(text));
        // No "\n\n" anywhere shows that no line gets an extra bare LF next to its CRLF.
        QVERIFY2(!bytes.contains("\n\n"), bytes.constData());
    }

    // Both writers throw Exception for a folder that does not exist. The HTML writer's message
    // also names the path.
    void unwritableFileRaisesClearError()
    {
        TExportTable table;
        table.Captions = {QStringLiteral("名称")};
        const QString path = QStringLiteral("/nonexistent-folder/a.html");
        try {
            WriteHtmlExport(path, table);
            QFAIL("no error");
        } catch (const Exception &error) {
            QVERIFY2(error.Message().contains(path), qPrintable(error.Message()));
        }
        QVERIFY_THROWS_EXCEPTION(Exception,
                                 WriteXlsxExport(QStringLiteral("/nonexistent-folder/a.xlsx"), table));
    }

    // The workbook is a zip package, so it begins with "PK". Every value, the captions included,
    // is written as a shared-string text cell. So "0101" keeps its leading zero, 4500.5 appears as
    // text, and no cell carries a number value or t="n". Cell A2 is the first data row, under the
    // caption row.
    void xlsxWorkbook()
    {
        TAssetTableFixture fixture;
        fixture.Fill();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("资产.xlsx"));
        WriteXlsxExport(path, ReadExportTable(fixture.ds, ExportColumns()));
        const QByteArray bytes = ReadFile(path);
        QVERIFY(bytes.size() > 100);
        QVERIFY(bytes.startsWith("PK"));
        const QString strings = ReadZipEntry(path, QStringLiteral("xl/sharedStrings.xml"));
        QVERIFY2(strings.contains(QStringLiteral("<t>编码</t>")), qPrintable(strings));
        QVERIFY2(strings.contains(QStringLiteral("<t>名称&lt;全称&gt;</t>")), qPrintable(strings));
        QVERIFY2(strings.contains(QStringLiteral("<t>0101</t>")),
                 qPrintable(strings)); // leading zero kept: a text cell
        QVERIFY2(strings.contains(QStringLiteral("<t>4500.5</t>")), qPrintable(strings));
        const QString sheet = ReadZipEntry(path, QStringLiteral("xl/worksheets/sheet1.xml"));
        QVERIFY2(sheet.contains(QStringLiteral("<c r=\"A2\"")), qPrintable(sheet));
        QVERIFY2(!sheet.contains(QStringLiteral("<v>4500.5</v>")), qPrintable(sheet)); // no number cells
        QVERIFY2(!sheet.contains(QStringLiteral("t=\"n\"")), qPrintable(sheet));
    }

    // field is summed over the rows, after the filter when one is given. An empty expected sum
    // means the footer shows nothing for that field.
    void footerSums_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("sum");
        QTest::newRow("money with grouping")
            << QStringLiteral("Price") << QString() << QStringLiteral("11,700.75");
        QTest::newRow("integer skips nulls") << QStringLiteral("Qty") << QString() << QStringLiteral("3");
        QTest::newRow("calculated money")
            << QStringLiteral("Total") << QString() << QStringLiteral("15,001.00");
        // Only rows with Qty = 1 are summed: 6,000.00 instead of the full 11,700.75.
        QTest::newRow("only the filtered rows")
            << QStringLiteral("Price") << QStringLiteral("Qty = 1") << QStringLiteral("6,000.00");
        QTest::newRow("text field has no sum") << QStringLiteral("Name") << QString() << QString();
        QTest::newRow("unknown field") << QStringLiteral("Nope") << QString() << QString();
    }

    // The filter text is set before Filtered is switched on, so the filter is in force when the
    // footer sums.
    void footerSums()
    {
        QFETCH(QString, field);
        QFETCH(QString, filter);
        QFETCH(QString, sum);
        TAssetTableFixture fixture;
        fixture.Fill();
        if (!filter.isEmpty()) {
            fixture.ds->SetFilterText(filter);
            fixture.ds->SetFiltered(true);
        }
        QCOMPARE(FooterSumText(fixture.ds, field), sum);
    }

    // Each row is one price in an otherwise empty fixture. The expected texts mark the range. 4e14
    // + 4e14 = 8e14 prints in full. A total of 1e15, a single stored 1e15, or -5e14 + 1 - 5e14 =
    // -999,999,999,999,999 gives the out-of-range text instead.
    void footerSumOfLargeAmounts_data()
    {
        QTest::addColumn<QList<double>>("prices");
        QTest::addColumn<QString>("sum");
        // 2.675 cannot be held exactly as a double, yet the footer must show 2.68.
        QTest::newRow("half a cent to even") << QList<double>{2.675} << QStringLiteral("2.68");
        QTest::newRow("large sum that fits")
            << QList<double>{4e14, 4e14} << QStringLiteral("800,000,000,000,000.00");
        QTest::newRow("two rows beyond the count")
            << QList<double>{5e14, 5e14} << QStringLiteral("合计超出范围");
        QTest::newRow("below the count") << QList<double>{-5e14, 1, -5e14} << QStringLiteral("合计超出范围");
        QTest::newRow("one stored amount beyond the count")
            << QList<double>{1, 1e15} << QStringLiteral("合计超出范围");
    }

    void footerSumOfLargeAmounts()
    {
        QFETCH(QList<double>, prices);
        QFETCH(QString, sum);
        TAssetTableFixture fixture;
        for (const double price : prices)
            fixture.Add(QStringLiteral("1"), QStringLiteral("椅子"), price, 1);
        QCOMPARE(FooterSumText(fixture.ds, QStringLiteral("Price")), sum);
    }

    // Adding 0.1 a thousand times in doubles does not land on exactly 100, yet the footer must
    // read 100.00. Once the data set is closed the footer text is empty.
    void footerSumOfManyCentsIsExact()
    {
        TAssetTableFixture fixture;
        for (int i = 0; i < 1000; ++i)
            fixture.Add(QString::number(i), QStringLiteral("椅子"), 0.1, 1);
        QCOMPARE(FooterSumText(fixture.ds, QStringLiteral("Price")), QStringLiteral("100.00"));
        fixture.ds->Close();
        QCOMPARE(FooterSumText(fixture.ds, QStringLiteral("Price")), QString());
    }
};

QTEST_GUILESS_MAIN(TestGridExport)
#include "test_grid_export.moc"
