// The export wizard's files and rules without a window: the separated-text, web-page and workbook files of
// chosen fields byte for byte, the field lists and their stored text, the file box's extension, and the
// confirmation's checks, questions and messages in their order.
#include "asset_table_fixture.h"
#include "exchange/data_export.h"
#include "exchange/data_exporter.h"
#include "exchange/export_field_choice.h"
#include "exchange/export_table.h"
#include "scripted_interaction.h"
#include "support/errors.h"
#include "zip_entry.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Field places in the fixture: Code 0, Name 1, Price 2, Qty 3, BuyDate 4, Note 5 (hidden), Config 6.
const QList<int> ChosenFields{1, 0, 2, 3, 4, 5};

// Four rows whose values hold what separated text cannot tell apart, and a character GBK lacks.
void FillAwkward(TAssetTableFixture &fixture)
{
    fixture.Add(u"0101"_s, u"电脑,台式"_s, 4500.5, 2, QDate(2008, 3, 5));
    fixture.Add(u"0102"_s, u"打印机 \"A4\""_s, 1200.25, QVariant());
    fixture.Add(u"0103"_s, u"扫描仪\r\n第二行"_s, 0, 1, QDate(2007, 1, 1));
    fixture.Add(u"0104"_s, u"电脑\U0001F600"_s, 1234567.891, 3);
    fixture.ds->SetRecNo(1);
    fixture.ds->Edit();
    fixture.ds->FieldByName(u"Note"_s)->SetAsString(u"备注\t有制表符"_s);
    fixture.ds->Post();
}

QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The bytes a reader of GB18030 turns back into the text: for every character GBK has, its GBK bytes.
QByteArray Gb18030(const QString &text)
{
    QStringEncoder encoder("GB18030");
    return encoder.encode(text);
}

// The width of column n (from 1) of a worksheet's XML; 0 when it has none.
double ColumnWidth(const QString &sheet, int n)
{
    const QRegularExpression col(u"<col min=\"%1\" max=\"%1\" width=\"([0-9.]+)\""_s.arg(n));
    const QRegularExpressionMatch match = col.match(sheet);
    return match.hasMatch() ? match.captured(1).toDouble() : 0;
}

TExportFieldChoice Chosen(const TDataSet *ds, const QString &selected)
{
    TExportFieldChoice choice(ds);
    choice.SetSelectedFields(selected);
    return choice;
}

} // namespace

class TestDataExport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void separatedText_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("separator");
        QTest::newRow("txt") << int(TExportFormat::Text) << u"\t"_s;
        QTest::newRow("xls") << int(TExportFormat::Xls) << u"\t"_s;
        QTest::newRow("csv") << int(TExportFormat::Csv) << u","_s;
    }

    // Labels and plain values in chosen order, each followed by the separator; nothing quoted or escaped.
    void separatedText()
    {
        QFETCH(int, format);
        QFETCH(QString, separator);
        TAssetTableFixture fixture;
        FillAwkward(fixture);
        fixture.ds->SetRecNo(3);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"资产.out"_s);
        ExportDataSet(*fixture.ds, ChosenFields, TExportFormat(format), path);

        const QStringList lines{
            u"名称|编码|原值|数量|购置日期|备注|"_s,
            u"电脑,台式|0101|4500.5|2|2008-03-05|备注\t有制表符|"_s,
            u"打印机 \"A4\"|0102|1200.25||||"_s,
            u"扫描仪\r\n第二行|0103|0|1|2007-01-01||"_s,
            u"电脑\U0001F600|0104|1234567.891|3|||"_s,
        };
        const QByteArray bytes = ReadFile(path);
        QCOMPARE(bytes, Gb18030(lines.join(u"\r\n"_s).replace(u'|', separator) + u"\r\n"_s));
        // GBK characters in their GBK bytes, the one GBK lacks in its four GB18030 bytes, not lost
        QVERIFY(bytes.startsWith(QByteArray(QStringEncoder("GBK").encode(u"名称"_s))));
        QVERIFY(bytes.contains("\xb5\xe7\xc4\xd4\x94\x39\xfc\x36"));
        QStringDecoder gb18030("GB18030");
        QVERIFY(QString(gb18030.decode(bytes)).contains(u"电脑\U0001F600"_s));
        // the current row and the display as before
        QCOMPARE(fixture.ds->RecNo(), 3);
        QVERIFY(!fixture.ds->ControlsDisabled());
    }

    void xlsIsTheTextFormatByteForByte()
    {
        TAssetTableFixture fixture;
        FillAwkward(fixture);
        QTemporaryDir dir;
        ExportDataSet(*fixture.ds, ChosenFields, TExportFormat::Text, dir.filePath(u"a.txt"_s));
        ExportDataSet(*fixture.ds, ChosenFields, TExportFormat::Xls, dir.filePath(u"a.xls"_s));
        QCOMPARE(ReadFile(dir.filePath(u"a.xls"_s)), ReadFile(dir.filePath(u"a.txt"_s)));
    }

    void emptyDataSet_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QByteArray>("expected");
        const QByteArray header = Gb18030(u"编码\t名称\t"_s) + "\r\n";
        QTest::newRow("txt") << int(TExportFormat::Text) << header;
        QTest::newRow("xls") << int(TExportFormat::Xls) << header;
        QTest::newRow("csv") << int(TExportFormat::Csv) << Gb18030(u"编码,名称,"_s) + "\r\n";
        QTest::newRow("html")
            << int(TExportFormat::Html)
            << Gb18030(u"<html>\r\n<head>\r\n<title></title>\r\n</head>\r\n<body>\r\n<table>\r\n"
                       u"<tr>\r\n<td nowrap>编码&nbsp;</td>\r\n<td nowrap>名称&nbsp;</td>\r\n"
                       u"</tr>\r\n</table>\r\n</body>\r\n</html>\r\n"_s);
    }

    // An empty list gives the header alone.
    void emptyDataSet()
    {
        QFETCH(int, format);
        QFETCH(QByteArray, expected);
        TAssetTableFixture fixture;
        QTemporaryDir dir;
        const QString path = dir.filePath(u"empty"_s);
        ExportDataSet(*fixture.ds, {0, 1}, TExportFormat(format), path);
        QCOMPARE(ReadFile(path), expected);
    }

    // The grid's page: one line per cell, the chosen labels as titles, texts escaped so that the page shows
    // them, characters GBK lacks as character references.
    void webPage()
    {
        TAssetTableFixture fixture;
        FillAwkward(fixture);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"资产.html"_s);
        ExportDataSet(*fixture.ds, {1, 2}, TExportFormat::Html, path);
        QStringList expected{u"<html>"_s,
                             u"<head>"_s,
                             u"<title></title>"_s,
                             u"</head>"_s,
                             u"<body>"_s,
                             u"<table>"_s,
                             u"<tr>"_s,
                             u"<td nowrap>名称&nbsp;</td>"_s,
                             u"<td nowrap>原值&nbsp;</td>"_s,
                             u"</tr>"_s};
        const QStringList cells{u"电脑,台式"_s,     u"4500.5"_s,           u"打印机 &quot;A4&quot;"_s,
                                u"1200.25"_s,       u"扫描仪\r\n第二行"_s, u"0"_s,
                                u"电脑&#128512;"_s, u"1234567.891"_s};
        for (qsizetype i = 0; i < cells.size(); i += 2)
            expected << u"<tr>"_s << u"<td nowrap>%1&nbsp;</td>"_s.arg(cells.at(i))
                     << u"<td nowrap>%1&nbsp;</td>"_s.arg(cells.at(i + 1)) << u"</tr>"_s;
        expected << u"</table>"_s << u"</body>"_s << u"</html>"_s;
        QCOMPARE(ReadFile(path), Gb18030(expected.join(u"\r\n"_s) + u"\r\n"_s));
    }

    void workbook()
    {
        TAssetTableFixture fixture;
        FillAwkward(fixture);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"资产.xlsx"_s);
        ExportDataSet(*fixture.ds, ChosenFields, TExportFormat::Xlsx, path);
        QVERIFY(ReadFile(path).startsWith("PK"));
        // texts in the cells of the sheet, or in its table of texts
        const QString strings =
            ReadZipEntry(path, u"xl/worksheets/sheet1.xml"_s) + ReadZipEntry(path, u"xl/sharedStrings.xml"_s);
        for (const QString &text : {u"<t>名称</t>"_s, u"<t>电脑,台式</t>"_s, u"<t>0101</t>"_s,
                                    u"打印机 \"A4\""_s, u"扫描仪"_s, u"第二行"_s, u"电脑\U0001F600"_s})
            QVERIFY2(strings.contains(text), qPrintable(text + u" in "_s + strings));
        const QString sheet = ReadZipEntry(path, u"xl/worksheets/sheet1.xml"_s);
        // money and numbers as numbers, the date as its day number (2008-03-05 is day 39512)
        for (const QString &cell :
             {u"<c r=\"C2\" s=\"3\"><v>4500.5</v></c>"_s, u"<c r=\"D2\"><v>2</v></c>"_s,
              u"<c r=\"E2\" s=\"4\"><v>39512</v></c>"_s, u"<c r=\"C5\" s=\"3\"><v>1234567.891</v></c>"_s})
            QVERIFY2(sheet.contains(cell), qPrintable(cell + u" in "_s + sheet));
        // the title row frozen; columns sized to their content, the long money one wider than the count
        QVERIFY2(sheet.contains(
                     u"<pane ySplit=\"1\" topLeftCell=\"A2\" activePane=\"bottomLeft\" state=\"frozen\"/>"_s),
                 qPrintable(sheet));
        QVERIFY2(ColumnWidth(sheet, 3) > ColumnWidth(sheet, 4) + 5, qPrintable(sheet));
        QVERIFY2(ColumnWidth(sheet, 1) > ColumnWidth(sheet, 4), qPrintable(sheet)); // 扫描仪 / 第二行
        const QString styles = ReadZipEntry(path, u"xl/styles.xml"_s);
        QVERIFY2(styles.contains(u"formatCode=\"yyyy-mm-dd\""_s), qPrintable(styles));
        QVERIFY2(styles.contains(u"<b/>"_s), qPrintable(styles));
        QVERIFY2(styles.contains(u"formatCode=\"#,##0.00\""_s),
                 qPrintable(styles)); // the ",0.00" of the lists
    }

    // Day zero, the service date of an asset that has none, is before the workbook's first day: it stays
    // the text it is instead of a date the spreadsheet shows as a row of hashes.
    void workbookKeepsDaysBefore1900AsText()
    {
        TAssetTableFixture fixture;
        fixture.Add(u"0101"_s, u"电脑"_s, 1, 1, QDate(1899, 12, 30));
        fixture.Add(u"0102"_s, u"电脑"_s, 1, 1, QDate(1900, 1, 1));
        QTemporaryDir dir;
        const QString path = dir.filePath(u"a.xlsx"_s);
        ExportDataSet(*fixture.ds, {4}, TExportFormat::Xlsx, path);
        const QString sheet = ReadZipEntry(path, u"xl/worksheets/sheet1.xml"_s);
        QVERIFY2(
            sheet.contains(QRegularExpression(u"<c r=\"A2\"[^>]* t=\"inlineStr\"><is><t>1899-12-30</t>"_s)),
            qPrintable(sheet));
        QVERIFY2(sheet.contains(u"<v>1</v></c>"_s), qPrintable(sheet)); // 1900-01-01 is day 1
    }

    void unwritableFileIsAnErrorNamingIt_data()
    {
        QTest::addColumn<int>("format");
        for (const TExportFormatEntry &entry : ExportFormats())
            QTest::newRow(qPrintable(entry.Name)) << int(entry.Format);
    }

    void unwritableFileIsAnErrorNamingIt()
    {
        QFETCH(int, format);
        TAssetTableFixture fixture;
        fixture.Fill();
        fixture.ds->SetRecNo(2);
        const QString path = u"/nonexistent-folder/资产.out"_s;
        try {
            ExportDataSet(*fixture.ds, {0}, TExportFormat(format), path);
            QFAIL("no error");
        } catch (const Exception &error) {
            QVERIFY2(error.Message().contains(path), qPrintable(error.Message()));
        }
        QCOMPARE(fixture.ds->RecNo(), 2);
    }

    void fieldOutsideTheListIsAnError()
    {
        TAssetTableFixture fixture;
        fixture.Fill();
        QTemporaryDir dir;
        QVERIFY_THROWS_EXCEPTION(
            Exception, ExportDataSet(*fixture.ds, {0, 99}, TExportFormat::Csv, dir.filePath(u"a.csv"_s)));
        QVERIFY(!QFile::exists(dir.filePath(u"a.csv"_s)));
    }

    void selectedFields_data()
    {
        QTest::addColumn<QString>("before"); // chosen already
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("in the text's order") << QString() << u"名称\r\n编码\r\n"_s << u"名称\r\n编码\r\n"_s;
        QTest::newRow("a missing field restores the others")
            << QString() << u"已删字段\r\n名称\r\n原值\r\n"_s << u"名称\r\n原值\r\n"_s;
        QTest::newRow("letter case ignored") << QString() << u"TOTAL\r\n"_s << u"Total\r\n"_s;
        QTest::newRow("line feeds alone") << QString() << u"名称\n编码"_s << u"名称\r\n编码\r\n"_s;
        QTest::newRow("a field chosen once") << QString() << u"名称\r\n名称\r\n"_s << u"名称\r\n"_s;
        QTest::newRow("blanks count") << QString() << u" 名称\r\n名称 \r\n"_s << QString();
        QTest::newRow("hidden fields too") << QString() << u"备注\r\n"_s << u"备注\r\n"_s;
        QTest::newRow("empty text changes nothing") << u"编码\r\n"_s << QString() << u"编码\r\n"_s;
        QTest::newRow("added after the chosen")
            << u"编码\r\n"_s << u"名称\r\n编码\r\n"_s << u"编码\r\n名称\r\n"_s;
    }

    void selectedFields()
    {
        QFETCH(QString, before);
        QFETCH(QString, text);
        QFETCH(QString, chosen);
        TAssetTableFixture fixture;
        fixture.ds->FieldByName(u"Total"_s)->SetDisplayLabel(u"Total"_s);
        TExportFieldChoice choice = Chosen(fixture.ds, before);
        choice.SetSelectedFields(text);
        QCOMPARE(choice.SelectedFields(), chosen);
        // what is chosen is no longer available, and every field is in one list
        QCOMPARE(choice.Available().size() + choice.Chosen().size(), fixture.ds->FieldCount());
        for (const TExportFieldChoice::TEntry &entry : choice.Chosen())
            QCOMPARE(choice.AvailableRowOf(entry.Label), -1);
    }

    void storedChoiceComesBackInOrder()
    {
        TAssetTableFixture fixture;
        TExportFieldChoice first(fixture.ds);
        for (const int row : {3, 0, 5})
            first.Choose(row);
        const TExportFieldChoice second = Chosen(fixture.ds, first.SelectedFields());
        QCOMPARE(second.ChosenFields(), first.ChosenFields());
        QCOMPARE(second.ChosenFields(), QList<int>({3, 0, 7})); // 数量, 编码, 图片
    }

    // Moving an entry over leaves the entry at the same place selected, or the last one.
    void movingBetweenTheLists()
    {
        TAssetTableFixture fixture; // nine fields
        TExportFieldChoice choice(fixture.ds);
        QCOMPARE(choice.Choose(2), 2); // 数量 is now at 2
        QCOMPARE(choice.Available().at(2).Label, u"数量"_s);
        QCOMPARE(choice.Choose(7), 6);   // the last moved: the new last
        QCOMPARE(choice.Choose(-1), -1); // nothing selected: nothing moves
        QCOMPARE(choice.Choose(42), -1);
        QCOMPARE(choice.Chosen().size(), 2);
        QCOMPARE(choice.Unchoose(0), 0); // 原值 back at the end of the available list
        QCOMPARE(choice.Available().last().Label, u"原值"_s);
        QCOMPARE(choice.Unchoose(0), -1); // the chosen list is empty now
        while (!choice.Available().isEmpty())
            choice.Choose(0);
        QCOMPARE(choice.Chosen().size(), 9);
        QCOMPARE(choice.Choose(0), -1);
    }

    void movingUpAndDown()
    {
        TAssetTableFixture fixture;
        TExportFieldChoice choice = Chosen(fixture.ds, u"编码\r\n名称\r\n原值\r\n"_s);
        QCOMPARE(choice.MoveUp(0), 0); // nothing above the top
        QCOMPARE(choice.MoveDown(2), 2);
        QCOMPARE(choice.SelectedFields(), u"编码\r\n名称\r\n原值\r\n"_s);
        QCOMPARE(choice.MoveUp(2), 1);
        QCOMPARE(choice.SelectedFields(), u"编码\r\n原值\r\n名称\r\n"_s);
        QCOMPARE(choice.MoveDown(0), 1);
        QCOMPARE(choice.ChosenFields(), QList<int>({2, 0, 1}));
    }

    void changeFileExt_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("expected");
        QTest::newRow("txt to csv") << u"a.txt"_s << u"a.csv"_s;
        QTest::newRow("no extension") << u"/tmp/资产"_s << u"/tmp/资产.csv"_s;
        QTest::newRow("last extension only") << u"a.b.txt"_s << u"a.b.csv"_s;
        QTest::newRow("dot in a folder") << u"/tmp/v1.2/a"_s << u"/tmp/v1.2/a.csv"_s;
        QTest::newRow("dot in a Windows folder") << u"C:\\v1.2\\a"_s << u"C:\\v1.2\\a.csv"_s;
        QTest::newRow("empty stays empty") << QString() << QString();
    }

    void changeFileExt()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, expected);
        QCOMPARE(ChangeFileExt(fileName, u"csv"_s), expected);
    }

    void formatEntries()
    {
        // the place of an entry is its index in the choice group; the command line names them
        QCOMPARE(ExportFormats().size(), 5);
        for (int i = 0; i < ExportFormats().size(); ++i) {
            const TExportFormatEntry &entry = ExportFormats().at(i);
            QCOMPARE(int(entry.Format), i);
            QVERIFY(entry.Filter.endsWith(u"*."_s + entry.Extension));
            QCOMPARE(ExportFormatNamed(entry.Name.toUpper()), &entry);
        }
        QCOMPARE(ExportFormatNamed(u"pdf"_s), nullptr);
    }

    void confirmation_data()
    {
        QTest::addColumn<QList<int>>("fields");
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("file"); // "old" names a file that exists
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<int>("stop");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("opened");

        const QString overwrite = u"\r\n该文件已经存在,是否继续执行并覆盖文件?"_s;
        const QString success = u"\r\n数据导出成功,共 3条记录,是否现在就打开?    "_s;
        const int yes = int(TMsgButton::Yes), no = int(TMsgButton::No), ok = int(TMsgButton::Ok),
                  cancel = int(TMsgButton::Cancel);
        QTest::newRow("no field") << QList<int>() << -1 << QString() << QList<int>()
                                  << int(TExportStop::NoFields)
                                  << QStringList{u"没有选择任何要导出的列,请返回上一步并选择."_s} << false;
        QTest::newRow("no format") << QList<int>{0} << -1 << QString() << QList<int>()
                                   << int(TExportStop::NoFormat) << QStringList{u"必须指定要导出的格式."_s}
                                   << false;
        QTest::newRow("blank file") << QList<int>{0} << 0 << u"   "_s << QList<int>()
                                    << int(TExportStop::NoFile) << QStringList{u"必须指定要导出的文件位置."_s}
                                    << false;
        QTest::newRow("new file, opened") << QList<int>{0, 1} << 3 << u"new"_s << QList<int>{ok}
                                          << int(TExportStop::Done) << QStringList{success} << true;
        QTest::newRow("new file, not opened") << QList<int>{0, 1} << 0 << u"new"_s << QList<int>{cancel}
                                              << int(TExportStop::Done) << QStringList{success} << false;
        QTest::newRow("old file kept") << QList<int>{0, 1} << 3 << u"old"_s << QList<int>{no}
                                       << int(TExportStop::NotOverwritten) << QStringList{overwrite} << false;
        QTest::newRow("old file overwritten")
            << QList<int>{0, 1} << 3 << u"old"_s << QList<int>{yes, ok} << int(TExportStop::Done)
            << QStringList{overwrite, success} << true;
    }

    void confirmation()
    {
        QFETCH(QList<int>, fields);
        QFETCH(int, format);
        QFETCH(QString, file);
        QFETCH(QList<int>, answers);
        QFETCH(int, stop);
        QFETCH(QStringList, messages);
        QFETCH(bool, opened);

        TScriptedScope scripted;
        for (const int answer : answers)
            scripted->MessageAnswers.enqueue(TMsgButton(answer));
        TAssetTableFixture fixture;
        fixture.Fill();
        QTemporaryDir dir;
        QString path = file;
        if (file == u"old"_s || file == u"new"_s) {
            path = dir.filePath(u"资产.out"_s);
            if (file == u"old"_s) {
                QFile old(path);
                QVERIFY(old.open(QIODevice::WriteOnly));
                old.write("old");
            }
        }
        QCOMPARE(int(ConfirmExport(*fixture.ds, fields, format, path)), stop);
        QCOMPARE(scripted->MessageTexts(), messages);
        QCOMPARE(scripted->OpenedDocuments, opened ? QStringList{path} : QStringList());
        if (file == u"old"_s && stop != int(TExportStop::Done))
            QCOMPARE(ReadFile(path), QByteArray("old"));
        if (stop == int(TExportStop::Done))
            QVERIFY(ReadFile(path).contains(Gb18030(u"编码"_s)));
    }

    // The count in the question is the data set's, also for an empty list.
    void emptyListIsZeroRecords()
    {
        TScriptedScope scripted;
        TAssetTableFixture fixture;
        QTemporaryDir dir;
        QCOMPARE(ConfirmExport(*fixture.ds, {0}, 1, dir.filePath(u"a.xls"_s)), TExportStop::Done);
        QCOMPARE(scripted->MessageTexts(), QStringList{u"\r\n数据导出成功,共 0条记录,是否现在就打开?    "_s});
    }
};

QTEST_GUILESS_MAIN(TestDataExport)
#include "test_data_export.moc"
