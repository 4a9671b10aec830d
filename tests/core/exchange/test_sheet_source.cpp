// The workbook readers of the import: workbooks made by a spreadsheet program, workbooks written here
// with exact serial numbers and number formats, hand-made packages for what writers rarely produce,
// separated text in its encodings and forms, and broken files that must give a message.
#include "exchange/biff_cells.h"
#include "exchange/excel_dates.h"
#include "exchange/sheet_source.h"
#include "exchange/text_sheet.h"
#include "settings/custom_labels.h"
#include "support/errors.h"

#include <xlsxwriter.h>
#include <zip.h>

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The folder of the sample spreadsheets, fixed at build time.
const QString SheetsDir = QStringLiteral(LANSHI_SHEETS_DIR);

using TParts = QList<std::pair<QByteArray, QByteArray>>;

// A zip package of the given parts, written with minizip; a password encrypts every part.
void WriteZip(const QString &path, const TParts &parts, const char *password = nullptr)
{
    // APPEND_STATUS_CREATE makes a new archive. A failed QVERIFY here only returns from this
    // helper, but the test is still marked failed.
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    QVERIFY(zip);
    for (const auto &[name, content] : parts) {
        // CRC of the plain content, which an encrypted entry needs up front.
        const unsigned long crc =
            crc32(0L, reinterpret_cast<const Bytef *>(content.constData()), uInt(content.size()));
        // Each part is written with raw deflate at the default level. The password, and the CRC of
        // the plain content that goes with it, are passed only when encrypting; otherwise both are
        // null and 0.
        QCOMPARE(zipOpenNewFileInZip3(zip, name.constData(), nullptr, nullptr, 0, nullptr, 0, nullptr,
                                      Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL,
                                      Z_DEFAULT_STRATEGY, password, password ? crc : 0),
                 ZIP_OK);
        QCOMPARE(zipWriteInFileInZip(zip, content.constData(), unsigned(content.size())), ZIP_OK);
        QCOMPARE(zipCloseFileInZip(zip), ZIP_OK);
    }
    // Closing writes the central directory with no archive comment.
    QCOMPARE(zipClose(zip, nullptr), ZIP_OK);
}

// Relationship types are built as RelsNs followed by a suffix such as "/worksheet".
const QByteArray RelsNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// The parts of a workbook: the sheets (name → sheet data XML) in workbook order, stored under part names
// numbered backwards so that only the relationships tell which is which.
TParts WorkbookParts(const QList<std::pair<QByteArray, QByteArray>> &sheets, const QByteArray &sharedStrings,
                     const QByteArray &styles, const QByteArray &workbookPr = {})
{
    TParts parts;
    auto add = [&parts](const QByteArray &name, const QByteArray &content) {
        parts.append(std::make_pair(name, content));
    };
    add("[Content_Types].xml", "<?xml version=\"1.0\"?><Types/>");
    add("_rels/.rels",
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"" +
            RelsNs +
            "/officeDocument\" Target=\"xl/workbook.xml\"/>"
            "</Relationships>");
    // workbookPr goes in before <sheets>, which is how date1904 turns on the 1904 date system.
    QByteArray workbook = "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                          "xmlns:r=\"" +
                          RelsNs + "\">" + workbookPr + "<sheets>";
    QByteArray rels =
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    for (qsizetype i = 0; i < sheets.size(); ++i) {
        // Sheet ids start at rId10, so they never clash with rId2 and rId3 (strings, styles) or
        // rId99 (chart sheet).
        const QByteArray id = "rId" + QByteArray::number(i + 10);
        // With two sheets, the first listed sheet is stored in worksheets/sheet2.xml and the
        // second in sheet1.xml.
        const QByteArray part = "worksheets/sheet" + QByteArray::number(sheets.size() - i) + ".xml";
        workbook += "<sheet name=\"" + sheets[i].first + "\" sheetId=\"" + QByteArray::number(i + 1) +
                    "\" r:id=\"" + id + "\"/>";
        rels += "<Relationship Id=\"" + id + "\" Type=\"" + RelsNs + "/worksheet\" Target=\"" + part + "\"/>";
        add("xl/" + part, "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                          "<sheetData>" +
                              sheets[i].second + "</sheetData></worksheet>");
    }
    // A chart sheet is listed by the workbook but holds no table.
    workbook += "<sheet name=\"图表\" sheetId=\"99\" r:id=\"rId99\"/></sheets></workbook>";
    // No part is added for the chart sheet's target. handMadePackage checks that SheetNames lists
    // only the two worksheets.
    rels +=
        "<Relationship Id=\"rId99\" Type=\"" + RelsNs + "/chartsheet\" Target=\"chartsheets/sheet1.xml\"/>";
    // A default-constructed QByteArray leaves out both the part and its relationship. Any literal
    // passed in adds them.
    if (!sharedStrings.isNull()) {
        rels += "<Relationship Id=\"rId2\" Type=\"" + RelsNs + "/sharedStrings\" Target=\"strings.xml\"/>";
        add("xl/strings.xml", "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">" +
                                  sharedStrings + "</sst>");
    }
    if (!styles.isNull()) {
        rels += "<Relationship Id=\"rId3\" Type=\"" + RelsNs + "/styles\" Target=\"styles.xml\"/>";
        add("xl/styles.xml",
            "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">" + styles +
                "</styleSheet>");
    }
    rels += "</Relationships>";
    // The workbook and its relationships are added last, once every sheet and optional part is
    // known.
    add("xl/workbook.xml", workbook);
    add("xl/_rels/workbook.xml.rels", rels);
    return parts;
}

QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The check on the byte count fails the test if only part of the content reaches the disk.
void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Returns the message of an Exception thrown by action, or an empty string if none was thrown.
// Other exception types pass through.
QString ErrorOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const Exception &e) {
        return e.Message();
    }
    return QString();
}

// The date and time come back without a time zone given, so the seconds default to 0.
QDateTime DateTime(int y, int mo, int d, int h, int mi, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}

} // namespace

class TestSheetSource : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // init runs before every test function. All of them share m_dir and give their files distinct
    // names in it.
    void init() { QVERIFY(m_dir.isValid()); }

    void serialToDate_data();
    void serialToDate();
    void dateFormatCode_data();
    void dateFormatCode();

    void spreadsheetProgramFiles_data();
    void spreadsheetProgramFiles();
    void spreadsheetProgramHeadings_data();
    void spreadsheetProgramHeadings();

    void sampleWorkbook();

    void writtenWorkbook_data();
    void writtenWorkbook();
    void largeSheetIsReadWhole();
    void writtenWorkbookSheets();
    void handMadePackage_data();
    void handMadePackage();
    void date1904();

    void textSheet_data();
    void textSheet();
    void formulaAndBooleanCells_data();
    void formulaAndBooleanCells();
    void biffRecordsOfFormulasAndBooleans();
    void textSheetNamedAfterFile();

    void brokenFile_data();
    void brokenFile();
    void brokenPackage_data();
    void brokenPackage();
    void missingFile();

private:
    QString Path(const QString &name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

// serial is a stored day number, date1904 picks the date system, and expected is a QDate, a
// QDateTime, or the unchanged double.
void TestSheetSource::serialToDate_data()
{
    QTest::addColumn<double>("serial");
    QTest::addColumn<bool>("date1904");
    QTest::addColumn<QVariant>("expected");

    QTest::newRow("first day") << 1.0 << false << QVariant(QDate(1900, 1, 1));
    QTest::newRow("before the phantom day") << 59.0 << false << QVariant(QDate(1900, 2, 28));
    // Serial 60 would be 29 February 1900, a day that does not exist; it reads as 28 February, and
    // 61 moves on to 1 March.
    QTest::newRow("phantom 29 February 1900") << 60.0 << false << QVariant(QDate(1900, 2, 28));
    QTest::newRow("after the phantom day") << 61.0 << false << QVariant(QDate(1900, 3, 1));
    QTest::newRow("ordinary day") << 39512.0 << false << QVariant(QDate(2008, 3, 5));
    // The fraction .604166666664 × 24 is 14.5 hours, so 14:30.
    QTest::newRow("day with time") << 39512.604166666664 << false << QVariant(DateTime(2008, 3, 5, 14, 30));
    // 0.99998842 × 86400 ≈ 86398.9995 seconds, which rounds to 86399, or 23:59:59.
    QTest::newRow("just before midnight rounds to its second")
        << 39512.99998842 << false << QVariant(DateTime(2008, 3, 5, 23, 59, 59));
    // 0.99999999 × 86400 rounds to a full 86400 seconds. The value moves to midnight of the next
    // day and comes back as a bare QDate.
    QTest::newRow("fraction that rounds to the next day")
        << 39512.99999999 << false << QVariant(QDate(2008, 3, 6));
    // Zero, negative serials and serials past the year 9999 are not dates; they keep the double
    // type.
    QTest::newRow("empty date stays a number") << 0.0 << false << QVariant(0.0);
    QTest::newRow("negative stays a number") << -5.0 << false << QVariant(-5.0);
    QTest::newRow("after 9999 stays a number") << 3e6 << false << QVariant(3e6);
    // In the 1904 system serial 0 is 1904-01-01, and 38050 is the day that serial 39512 names in
    // the 1900 system; the two differ by 1462.
    QTest::newRow("1904 first day") << 0.0 << true << QVariant(QDate(1904, 1, 1));
    QTest::newRow("1904 ordinary day") << 38050.0 << true << QVariant(QDate(2008, 3, 5));
}

void TestSheetSource::serialToDate()
{
    QFETCH(double, serial);
    QFETCH(bool, date1904);
    QFETCH(QVariant, expected);
    QCOMPARE(ExcelSerialToDate(serial, date1904), expected);
}

// Letters inside quotes, after a backslash, after an underscore, inside [$…] locale brackets, or
// in E+ exponents make no date. y/m/d/h/s letters in any case do, and so do elapsed brackets like
// [h] and [ss]. Only the first section counts.
void TestSheetSource::dateFormatCode_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("isDate");

    QTest::newRow("general") << QStringLiteral("General") << false;
    QTest::newRow("money") << QStringLiteral("#,##0.00") << false;
    QTest::newRow("money with red negatives") << QStringLiteral("#,##0.00;[Red]-#,##0.00") << false;
    QTest::newRow("yuan in quotes") << QStringLiteral("#,##0.00\"元\"") << false;
    QTest::newRow("quoted letters") << QStringLiteral("0\" days\"") << false;
    QTest::newRow("escaped letter") << QStringLiteral("0.0\\h") << false;
    QTest::newRow("locale in brackets") << QStringLiteral("[$-804]0.00") << false;
    QTest::newRow("padding after underscore") << QStringLiteral("0_s") << false;
    QTest::newRow("scientific") << QStringLiteral("0.00E+00") << false;
    QTest::newRow("text") << QStringLiteral("@") << false;
    QTest::newRow("iso date") << QStringLiteral("yyyy\\-mm\\-dd") << true;
    QTest::newRow("chinese date") << QStringLiteral("yyyy\"年\"m\"月\"d\"日\"") << true;
    QTest::newRow("upper case") << QStringLiteral("YYYY-MM-DD") << true;
    QTest::newRow("date after locale") << QStringLiteral("[$-F800]dddd, mmmm dd, yyyy") << true;
    QTest::newRow("time") << QStringLiteral("h:mm AM/PM") << true;
    QTest::newRow("elapsed hours") << QStringLiteral("[h]:mm") << true;
    QTest::newRow("elapsed seconds alone") << QStringLiteral("[ss]") << true;
    QTest::newRow("number first section, date second") << QStringLiteral("0.00;yyyy") << false;
}

void TestSheetSource::dateFormatCode()
{
    QFETCH(QString, code);
    QFETCH(bool, isDate);
    QCOMPARE(IsDateFormatCode(code), isDate);
}

// The same cases are checked in three files made from one sheet. The .xlsx and .xls files give
// typed values; the CSV gives the text as written. Booleans are added separately per file.
void TestSheetSource::spreadsheetProgramFiles_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("expected");

    struct TCase
    {
        const char *name;
        int row;
        const char16_t *column;
        QVariant xlsx; // the .xlsx and .xls workbooks
        QVariant text; // the CSV they were made from
    };
    const QList<TCase> cases = {
        {"code", 0, u"编码", QStringLiteral("ZC001"), QStringLiteral("ZC001")},
        {"chinese text", 0, u"名称", QStringLiteral("联想电脑"), QStringLiteral("联想电脑")},
        {"whole number", 0, u"数量", 2.0, QStringLiteral("2")},
        {"money", 0, u"原值", 5999.5, QStringLiteral("5999.50")},
        {"money with thousands", 1, u"原值", 1200.0, QStringLiteral("1,200.00")},
        {"date", 0, u"启用日期", QDate(2008, 3, 5), QStringLiteral("2008-03-05")},
        {"date 1999", 1, u"启用日期", QDate(1999, 12, 31), QStringLiteral("1999-12-31")},
        {"empty cell", 0, u"备注", QVariant(), QVariant()},
        {"quotes inside", 1, u"备注", QStringLiteral("说明\"加长\""), QStringLiteral("说明\"加长\"")},
        {"comma inside (rich text)", 1, u"名称", QStringLiteral("办公桌,实木"),
         QStringLiteral("办公桌,实木")},
        {"custom format date", 0, u"出厂日期", QDate(2007, 12, 1), QStringLiteral("2007年12月1日")},
        {"custom format date after 1900-02-28", 1, u"出厂日期", QDate(1900, 3, 1),
         QStringLiteral("1900年3月1日")},
        {"date with time", 0, u"登记时间", DateTime(2008, 3, 5, 14, 30),
         QStringLiteral("2008-03-05 14:30:00")},
        {"empty last cell", 1, u"登记时间", QVariant(), QVariant()},
    };
    for (const char *file : {"assets_sample.xlsx", "assets_sample.xls", "assets_sample.csv"}) {
        const bool text = QByteArray(file).endsWith(".csv");
        for (const TCase &c : cases) {
            // Rows are named "file: case" so a failure shows which file broke.
            QTest::addRow("%s: %s", file, c.name) << QString::fromLatin1(file) << c.row
                                                  << QString::fromUtf16(c.column) << (text ? c.text : c.xlsx);
        }
    }
    QTest::newRow("assets_sample.xlsx: boolean")
        << QStringLiteral("assets_sample.xlsx") << 0 << QStringLiteral("在用") << QVariant(true);
    QTest::newRow("assets_sample.xlsx: false")
        << QStringLiteral("assets_sample.xlsx") << 1 << QStringLiteral("在用") << QVariant(false);
    // Excel 97-2003 keeps these booleans as numbers in a TRUE/FALSE format: read as booleans.
    QTest::newRow("assets_sample.xls: boolean")
        << QStringLiteral("assets_sample.xls") << 0 << QStringLiteral("在用") << QVariant(true);
    QTest::newRow("assets_sample.xls: false")
        << QStringLiteral("assets_sample.xls") << 1 << QStringLiteral("在用") << QVariant(false);
    QTest::newRow("assets_sample.csv: boolean") << QStringLiteral("assets_sample.csv") << 0
                                                << QStringLiteral("在用") << QVariant(QStringLiteral("TRUE"));
}

// The single sheet is named after the file, and it is read through the table name SheetTableName
// makes from that sheet name. The type is compared first because a double 2.0 and a text "2" must
// not pass as equal.
void TestSheetSource::spreadsheetProgramFiles()
{
    QFETCH(QString, file);
    QFETCH(int, row);
    QFETCH(QString, column);
    QFETCH(QVariant, expected);

    const auto source = OpenSheetSource(SheetsDir + u'/' + file);
    QCOMPARE(source->SheetNames(), QStringList{QStringLiteral("assets_sample")});
    const TSheetData sheet = source->ReadSheet(SheetTableName(QStringLiteral("assets_sample")));
    QCOMPARE(sheet.Rows.size(), 2);
    const qsizetype c = sheet.Columns.indexOf(column);
    QVERIFY(c >= 0);
    QCOMPARE(sheet.Rows.at(row).size(), sheet.Columns.size());
    const QVariant value = sheet.Rows.at(row).at(c);
    QCOMPARE(value.metaType(), expected.metaType());
    QCOMPARE(value, expected);
}

void TestSheetSource::spreadsheetProgramHeadings_data()
{
    QTest::addColumn<QString>("file");
    for (const char *file : {"assets_sample.xlsx", "assets_sample.xls", "assets_sample.csv"})
        QTest::newRow(file) << QString::fromLatin1(file);
}

// Reading by index 0 gives the same sheet name and headings for all three files.
void TestSheetSource::spreadsheetProgramHeadings()
{
    QFETCH(QString, file);
    const TSheetData sheet = OpenSheetSource(SheetsDir + u'/' + file)->ReadSheet(0);
    QCOMPARE(sheet.Name, QStringLiteral("assets_sample"));
    QCOMPARE(sheet.Columns,
             QStringLiteral("编码,名称,数量,原值,启用日期,备注,出厂日期,在用,登记时间").split(u','));
}

void TestSheetSource::sampleWorkbook()
{
    // The sample shipped beside the program: the captions the import maps by itself, three assets.
    const auto source = OpenSheetSource(QStringLiteral(LANSHI_SAMPLE_WORKBOOK));
    const TSheetData sheet = source->ReadSheet(0);
    QStringList captions =
        QStringLiteral("编码,名称,类别,规格型号,国标编号,详细配置,生产厂家,出厂日期,数量,单价,单位,"
                       "增加方式,使用部门,使用情况,存放地点,保管人员,启用日期,原值,残值,残值率,"
                       "折旧年限,备注,折旧法代码")
            .split(u',');
    // The expected headings end with the default label of each custom field,
    // TCustomFieldLabels::Count of them.
    for (int i = 0; i < TCustomFieldLabels::Count; ++i)
        captions.append(TCustomFieldLabels::DefaultLabel(i));
    QCOMPARE(sheet.Columns, captions);
    QCOMPARE(sheet.Rows.size(), 3);
    const QVariantList &first = sheet.Rows.at(0);
    QCOMPARE(first.at(captions.indexOf(QStringLiteral("编码"))), QVariant(QStringLiteral("ZC0001")));
    QCOMPARE(first.at(captions.indexOf(QStringLiteral("原值"))), QVariant(5999.5));
    QCOMPARE(first.at(captions.indexOf(QStringLiteral("启用日期"))), QVariant(QDate(2008, 1, 15)));
    QCOMPARE(first.at(captions.indexOf(QStringLiteral("出厂日期"))), QVariant(QDate(2007, 12, 1)));
    // The third asset's comma stays inside its one cell.
    QCOMPARE(sheet.Rows.at(2).at(captions.indexOf(QStringLiteral("详细配置"))),
             QVariant(QStringLiteral("1.3L,七座")));
}

// column indexes the 13 headings written below, and expected is the value read from the single
// data row.
void TestSheetSource::writtenWorkbook_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QVariant>("expected");

    QTest::newRow("serial 1") << 0 << QVariant(QDate(1900, 1, 1));
    QTest::newRow("serial 59") << 1 << QVariant(QDate(1900, 2, 28));
    QTest::newRow("serial 60, the phantom day") << 2 << QVariant(QDate(1900, 2, 28));
    QTest::newRow("serial 61") << 3 << QVariant(QDate(1900, 3, 1));
    QTest::newRow("chinese custom date") << 4 << QVariant(QDate(2008, 3, 5));
    QTest::newRow("built-in date 14") << 5 << QVariant(QDate(2008, 3, 5));
    QTest::newRow("built-in date-time 22") << 6 << QVariant(DateTime(2008, 3, 5, 14, 30));
    QTest::newRow("money format stays a number") << 7 << QVariant(1234.5);
    QTest::newRow("quoted d stays a number") << 8 << QVariant(39512.0);
    // Nothing is written to column 9, so the reader must give a null value there, with the columns
    // after it in place.
    QTest::newRow("gap in the references") << 9 << QVariant();
    QTest::newRow("text") << 10 << QVariant(QStringLiteral("保管人 \"甲\""));
    QTest::newRow("boolean") << 11 << QVariant(true);
    QTest::newRow("general number") << 12 << QVariant(-0.125);
}

void TestSheetSource::writtenWorkbook()
{
    QFETCH(int, column);
    QFETCH(QVariant, expected);

    // Written by the spreadsheet library in both its modes: shared strings, and inline strings when
    // rows are written as they come.
    for (const bool inlineStrings : {false, true}) {
        const QString path =
            Path(inlineStrings ? QStringLiteral("inline.xlsx") : QStringLiteral("shared.xlsx"));
        // The options start zeroed. Only constant_memory differs between the two passes, and it is
        // what switches the library to inline strings.
        lxw_workbook_options options{};
        options.constant_memory = inlineStrings ? LXW_TRUE : LXW_FALSE;
        options.tmpdir = nullptr;
        lxw_workbook *wb = workbook_new_opt(QFile::encodeName(path).constData(), &options);
        QVERIFY(wb);
        lxw_worksheet *ws = workbook_add_worksheet(wb, "数据");
        lxw_format *iso = workbook_add_format(wb);
        format_set_num_format(iso, "yyyy\\-mm\\-dd");
        lxw_format *chinese = workbook_add_format(wb);
        format_set_num_format(chinese, "yyyy\"年\"m\"月\"d\"日\"");
        lxw_format *builtin14 = workbook_add_format(wb);
        // Formats 14 and 22 are set by index, not by format code, so the reader must know those
        // built-in ids are dates.
        format_set_num_format_index(builtin14, 14);
        lxw_format *builtin22 = workbook_add_format(wb);
        format_set_num_format_index(builtin22, 22);
        lxw_format *money = workbook_add_format(wb);
        format_set_num_format(money, "#,##0.00;[Red]-#,##0.00");
        lxw_format *quoted = workbook_add_format(wb);
        // The "d" in quotes is literal text, so 39512 stays a number.
        format_set_num_format(quoted, "0\"d\"");
        const char *headings[] = {"s1",    "s59",    "s60", "s61",  "cn",   "b14",   "b22",
                                  "money", "quoted", "gap", "text", "bool", "number"};
        // Row 0 holds all 13 headings, the gap column's included, which is why 13 columns come
        // back.
        for (int c = 0; c < 13; ++c)
            worksheet_write_string(ws, 0, lxw_col_t(c), headings[c], nullptr);
        worksheet_write_number(ws, 1, 0, 1, iso);
        worksheet_write_number(ws, 1, 1, 59, iso);
        worksheet_write_number(ws, 1, 2, 60, iso);
        worksheet_write_number(ws, 1, 3, 61, iso);
        worksheet_write_number(ws, 1, 4, 39512, chinese);
        worksheet_write_number(ws, 1, 5, 39512, builtin14);
        worksheet_write_number(ws, 1, 6, 39512.604166666664, builtin22);
        worksheet_write_number(ws, 1, 7, 1234.5, money);
        worksheet_write_number(ws, 1, 8, 39512, quoted);
        worksheet_write_string(ws, 1, 10, "保管人 \"甲\"", nullptr);
        worksheet_write_boolean(ws, 1, 11, 1, nullptr);
        worksheet_write_number(ws, 1, 12, -0.125, nullptr);
        QCOMPARE(workbook_close(wb), LXW_NO_ERROR);

        const TSheetData sheet = OpenSheetSource(path)->ReadSheet(0);
        QCOMPARE(sheet.Columns.size(), 13);
        QCOMPARE(sheet.Columns.at(column), QString::fromLatin1(headings[column]));
        QCOMPARE(sheet.Rows.size(), 1);
        const QVariant value = sheet.Rows.at(0).at(column);
        QCOMPARE(value.metaType(), expected.metaType());
        QCOMPARE(value, expected);
    }
}

// The rows are numbered 1 to 5000 in column 0, so the last row must read 5000.0, which proves none
// was lost.
void TestSheetSource::largeSheetIsReadWhole()
{
    // far more than the pieces the archive is read in, so the sheet arrives in many of them
    const QString path = Path(QStringLiteral("large.xlsx"));
    lxw_workbook *wb = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet *ws = workbook_add_worksheet(wb, "资产");
    worksheet_write_string(ws, 0, 0, "编码", nullptr);
    worksheet_write_string(ws, 0, 1, "备注", nullptr);
    constexpr int rows = 5000;
    for (int r = 1; r <= rows; ++r) {
        worksheet_write_number(ws, lxw_row_t(r), 0, r, nullptr);
        // the writer keeps the carriage return as _x000D_
        worksheet_write_string(ws, lxw_row_t(r), 1, "第一行\r\n第二行", nullptr);
    }
    QCOMPARE(workbook_close(wb), LXW_NO_ERROR);

    const TSheetData sheet = OpenSheetSource(path)->ReadSheet(0);
    QCOMPARE(sheet.Rows.size(), rows);
    QCOMPARE(sheet.Rows.last().at(0), QVariant(double(rows)));
    // The _x000D_ escape is turned back into a carriage return.
    QCOMPARE(sheet.Rows.last().at(1), QVariant(QStringLiteral("第一行\r\n第二行")));
}

void TestSheetSource::writtenWorkbookSheets()
{
    const QString path = Path(QStringLiteral("sheets.xlsx"));
    lxw_workbook *wb = workbook_new(QFile::encodeName(path).constData());
    const char *names[] = {"资产", "Sheet2", "汇总 2008"};
    for (const char *name : names) {
        lxw_worksheet *ws = workbook_add_worksheet(wb, name);
        // Each sheet's A1 holds its own name, so the single heading read back tells which part was
        // opened.
        worksheet_write_string(ws, 0, 0, name, nullptr);
    }
    QCOMPARE(workbook_close(wb), LXW_NO_ERROR);

    const auto source = OpenSheetSource(path);
    QCOMPARE(source->SheetNames(),
             (QStringList{QStringLiteral("资产"), QStringLiteral("Sheet2"), QStringLiteral("汇总 2008")}));
    // Each sheet is read from its own part, found by name as the wizard names it, letter case ignored.
    QCOMPARE(source->ReadSheet(QStringLiteral("[sheet2]")).Columns, QStringList{QStringLiteral("Sheet2")});
    QCOMPARE(source->ReadSheet(2).Columns, QStringList{QStringLiteral("汇总 2008")});
    // An unknown bracketed name raises an error whose message names the sheet without its
    // brackets.
    QVERIFY(ErrorOf([&] {
                source->ReadSheet(QStringLiteral("[没有]"));
            }).contains(QStringLiteral("没有名为没有的工作表")));
}

// sheetData is the first sheet's XML; columns and rows are what ReadSheet(0) must return.
void TestSheetSource::handMadePackage_data()
{
    QTest::addColumn<QByteArray>("sheetData");
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QList<QVariantList>>("rows");

    // Shared string 1 is two bold and plain runs joined, keeping the preserved trailing blank in
    // "名称 ". Shared string 2 drops its phonetic run. B2 has no type, so 7 is a number.
    QTest::newRow("shared strings with rich text runs and phonetic guides")
        << QByteArray("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c></row>"
                      "<row r=\"2\"><c r=\"A2\" t=\"s\"><v>2</v></c><c r=\"B2\"><v>7</v></c></row>")
        << QStringList{QStringLiteral("编码"), QStringLiteral("名称 ")} // the heading as written
        << QList<QVariantList>{{QStringLiteral("ミ"), 7.0}};
    // Inline rich-text runs are joined. A "str" formula cell gives its cached text. An "e" cell
    // gives its error text. A "d" cell gives an ISO date-time.
    QTest::newRow("inline strings, formula texts, errors, ISO dates")
        << QByteArray(
               "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>a</t></is></c>"
               "<c r=\"B1\" t=\"inlineStr\"><is><t>b</t></is></c><c r=\"C1\" "
               "t=\"inlineStr\"><is><t>c</t></is></c>"
               "<c r=\"D1\" t=\"inlineStr\"><is><t>d</t></is></c></row>"
               "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><r><t>富</t></r><r><t>文本</t></r></is></c>"
               "<c r=\"B2\" t=\"str\"><f>A2&amp;\"x\"</f><v>富文本x</v></c>"
               "<c r=\"C2\" t=\"e\"><f>1/0</f><v>#DIV/0!</v></c>"
               "<c r=\"D2\" t=\"d\"><v>2008-03-05T14:30:00</v></c></row>")
        << QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}
        << QList<QVariantList>{{QStringLiteral("富文本"), QStringLiteral("富文本x"),
                                QStringLiteral("#DIV/0!"), DateTime(2008, 3, 5, 14, 30)}};
    // B1 is missing, so heading 2 is named F2, and column D gets F4 when row 3 reaches it. The
    // missing row 2 becomes a row of nulls. Cells without r take the next column, and a row
    // without r follows the one before. Row 9 holds only a styled empty cell, so rows 5 to 9 are
    // dropped.
    QTest::newRow("gaps in rows and cells, cells without references")
        << QByteArray("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>a</t></is></c>"
                      "<c r=\"C1\" t=\"inlineStr\"><is><t>c</t></is></c></row>"
                      "<row r=\"3\"><c><v>1</v></c><c><v>2</v></c><c r=\"D3\"><v>4</v></c></row>"
                      "<row><c r=\"B4\" s=\"1\"/><c r=\"C4\"><v>5</v></c></row>"
                      "<row r=\"9\"><c r=\"A9\" s=\"1\"/></row>")
        << QStringList{QStringLiteral("a"), QStringLiteral("F2"), QStringLiteral("c"), QStringLiteral("F4")}
        << QList<QVariantList>{{QVariant(), QVariant(), QVariant(), QVariant()},
                               {1.0, 2.0, QVariant(), 4.0},
                               {QVariant(), QVariant(), 5.0, QVariant()}};
    // Style 2 points to custom format 170, a date, so 61.5 reads as 1 March 1900 at noon.
    QTest::newRow("booleans and a date style")
        << QByteArray(
               "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>b</t></is></c>"
               "<c r=\"B1\" t=\"inlineStr\"><is><t>d</t></is></c></row>"
               "<row r=\"2\"><c r=\"A2\" t=\"b\"><v>0</v></c><c r=\"B2\" s=\"2\"><v>61.5</v></c></row>")
        << QStringList{QStringLiteral("b"), QStringLiteral("d")}
        << QList<QVariantList>{{false, DateTime(1900, 3, 1, 12, 0)}};
}

void TestSheetSource::handMadePackage()
{
    QFETCH(QByteArray, sheetData);
    QFETCH(QStringList, columns);
    QFETCH(QList<QVariantList>, rows);

    const QByteArray strings =
        "<si><t>编码</t></si>"
        "<si><r><rPr><b/></rPr><t>名</t></r><r><t xml:space=\"preserve\">称 </t></r></si>"
        "<si><t>ミ</t><rPh sb=\"0\" eb=\"1\"><t>phonetic</t></rPh></si>";
    // Style 2 is a date through a custom format; the cell styles of the named styles do not count.
    const QByteArray styles =
        "<numFmts><numFmt numFmtId=\"170\" formatCode=\"yyyy/m/d h:mm\"/></numFmts>"
        "<cellStyleXfs><xf numFmtId=\"0\"/><xf numFmtId=\"0\"/><xf numFmtId=\"0\"/></cellStyleXfs>"
        "<cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"4\"/><xf numFmtId=\"170\"/></cellXfs>";
    const QString path = Path(QStringLiteral("hand.xlsx"));
    WriteZip(path,
             WorkbookParts({{"第一页", sheetData}, {"第二页", "<row r=\"1\"><c r=\"A1\"><v>2</v></c></row>"}},
                           strings, styles));
    const auto source = OpenSheetSource(path);
    QCOMPARE(source->SheetNames(), (QStringList{QStringLiteral("第一页"), QStringLiteral("第二页")}));
    const TSheetData sheet = source->ReadSheet(0);
    QCOMPARE(sheet.Columns, columns);
    QCOMPARE(sheet.Rows, rows);
    // The second sheet's only cell holds the number 2, and as a heading it becomes the text "2".
    QCOMPARE(source->ReadSheet(1).Columns, QStringList{QStringLiteral("2")});
}

// No shared strings part is written. With date1904 set, 38050 in built-in format 14 reads as
// 2008-03-05.
void TestSheetSource::date1904()
{
    const QString path = Path(QStringLiteral("mac.xlsx"));
    WriteZip(path, WorkbookParts(
                       {{"Sheet1", "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>日期</t></is></c></row>"
                                   "<row r=\"2\"><c r=\"A2\" s=\"1\"><v>38050</v></c></row>"}},
                       QByteArray(), "<cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/></cellXfs>",
                       "<workbookPr date1904=\"1\"/>"));
    const TSheetData sheet = OpenSheetSource(path)->ReadSheet(0);
    QCOMPARE(sheet.Rows, (QList<QVariantList>{{QDate(2008, 3, 5)}}));
}

void TestSheetSource::textSheet_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QList<QVariantList>>("rows");

    // Encodes test text as GBK bytes, for the rows that must be detected as GBK.
    auto gbk = [](const QString &text) { return QByteArray(QStringEncoder("GBK").encode(text)); };
    // Quoted fields may hold commas, doubled quotes and line breaks. The final empty field reads
    // as null.
    QTest::newRow("csv quoting: separators, doubled quotes, line breaks")
        << QByteArray("编码,名称,备注\r\nA1,\"桌子,大\",\"他说\"\"好\"\"\"\r\nA2,\"两\r\n行\",\r\n")
        << QStringList{QStringLiteral("编码"), QStringLiteral("名称"), QStringLiteral("备注")}
        << QList<QVariantList>{
               {QStringLiteral("A1"), QStringLiteral("桌子,大"), QStringLiteral("他说\"好\"")},
               {QStringLiteral("A2"), QStringLiteral("两\r\n行"), QVariant()}};
    // The separator at the end of each line adds no empty column. Values stay text, so "5,999.50"
    // is not turned into a number.
    QTest::newRow("tab-separated export with its trailing separator, in GBK")
        << gbk(QStringLiteral("编码\t名称\t原值\t\r\nA1\t电脑\t5,999.50\t\r\nA2\t\t1\t\r\n"))
        << QStringList{QStringLiteral("编码"), QStringLiteral("名称"), QStringLiteral("原值")}
        << QList<QVariantList>{{QStringLiteral("A1"), QStringLiteral("电脑"), QStringLiteral("5,999.50")},
                               {QStringLiteral("A2"), QVariant(), QStringLiteral("1")}};
    QTest::newRow("comma-separated export with its trailing separator")
        << QByteArray("a,b,\r\n1,2,\r\n") << QStringList{QStringLiteral("a"), QStringLiteral("b")}
        << QList<QVariantList>{{QStringLiteral("1"), QStringLiteral("2")}};
    // The byte-order mark is stripped and does not enter the first heading.
    QTest::newRow("utf-8 with byte-order mark")
        << QByteArray("\xEF\xBB\xBF名称,数量\n电脑,1\n")
        << QStringList{QStringLiteral("名称"), QStringLiteral("数量")}
        << QList<QVariantList>{{QStringLiteral("电脑"), QStringLiteral("1")}};
    // A character outside GBK takes four bytes in GB18030, and the reader must decode it.
    QTest::newRow("gb18030 character outside gbk")
        << QByteArray(QStringEncoder("GB18030").encode(QStringLiteral("名称\n\U00020000石\n")))
        << QStringList{QStringLiteral("名称")} << QList<QVariantList>{{QStringLiteral("\U00020000石")}};
    // An empty line between data lines becomes a row of nulls, while the empty lines at the end
    // are dropped.
    QTest::newRow("empty line inside kept, trailing ones dropped, no final line break")
        << QByteArray("a,b\r\n1,2\r\n\r\n3,4\r\n\r\n\r\n")
        << QStringList{QStringLiteral("a"), QStringLiteral("b")}
        << QList<QVariantList>{{QStringLiteral("1"), QStringLiteral("2")},
                               {QVariant(), QVariant()},
                               {QStringLiteral("3"), QStringLiteral("4")}};
    // The empty second heading is named F2. Row 4's extra field adds column F4. Short rows are
    // padded with nulls.
    QTest::newRow("empty heading named by its column, ragged rows")
        << QByteArray("a,,c\n1\n1,2,3,4")
        << QStringList{QStringLiteral("a"), QStringLiteral("F2"), QStringLiteral("c"), QStringLiteral("F4")}
        << QList<QVariantList>{
               {QStringLiteral("1"), QVariant(), QVariant(), QVariant()},
               {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")}};
    QTest::newRow("text whose first heading begins with PK is no zip")
        << QByteArray("PKG,名称\r\n1,电脑\r\n") << QStringList{QStringLiteral("PKG"), QStringLiteral("名称")}
        << QList<QVariantList>{{QStringLiteral("1"), QStringLiteral("电脑")}};
    // The unclosed quote is taken literally and does not swallow the lines after it.
    QTest::newRow("a quote never closed is text")
        << QByteArray("a,b\r\n1,\"2\r\n3,4\r\n") << QStringList{QStringLiteral("a"), QStringLiteral("b")}
        << QList<QVariantList>{{QStringLiteral("1"), QStringLiteral("\"2")},
                               {QStringLiteral("3"), QStringLiteral("4")}};
    // Quotes that do not enclose the whole field are kept as written, doubled ones included.
    QTest::newRow("quotes that do not quote the whole field are text")
        << gbk(QStringLiteral("名称\t备注\t\r\n\"原装\"进口\t\"a\"b\"\t\r\n\"x\" \tc\"\"d\t\r\n"))
        << QStringList{QStringLiteral("名称"), QStringLiteral("备注")}
        << QList<QVariantList>{{QStringLiteral("\"原装\"进口"), QStringLiteral("\"a\"b\"")},
                               {QStringLiteral("\"x\" "), QStringLiteral("c\"\"d")}};
    QTest::newRow("well-formed quoting with doubled quotes and a separator")
        << QByteArray("a\tb\r\n\"\"\"原装\"\"进口\"\t\"x\ty\"\r\n")
        << QStringList{QStringLiteral("a"), QStringLiteral("b")}
        << QList<QVariantList>{{QStringLiteral("\"原装\"进口"), QStringLiteral("x\ty")}};
    QTest::newRow("utf-8 without byte-order mark")
        << QByteArray("编码,名称\n电脑,台式\n") << QStringList{QStringLiteral("编码"), QStringLiteral("名称")}
        << QList<QVariantList>{{QStringLiteral("电脑"), QStringLiteral("台式")}};
    // Content that decodes as both UTF-8 and GBK must still be read as GBK.
    QTest::newRow("gbk whose bytes happen to be valid utf-8 stays gbk")
        << gbk(QStringLiteral("a\n说说\n")) << QStringList{QStringLiteral("a")}
        << QList<QVariantList>{{QStringLiteral("说说")}};
    // Two different byte forms must both read as the euro sign.
    QTest::newRow("the euro sign in both of its forms")
        << QByteArray("a,b\n\x80,\xA2\xE3\n") << QStringList{QStringLiteral("a"), QStringLiteral("b")}
        << QList<QVariantList>{{QStringLiteral("€"), QStringLiteral("€")}};
    // Headings keep their blanks; a heading of blanks only counts as empty and is named F2.
    QTest::newRow("headings as written: blanks kept, a blank heading named")
        << QByteArray("名称 , ,x\n1,2,3\n")
        << QStringList{QStringLiteral("名称 "), QStringLiteral("F2"), QStringLiteral("x")}
        << QList<QVariantList>{{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}};
    QTest::newRow("tab in a quoted first field does not make tab-separated text")
        << QByteArray("\"a\tb\",c\n1,2\n") << QStringList{QStringLiteral("a\tb"), QStringLiteral("c")}
        << QList<QVariantList>{{QStringLiteral("1"), QStringLiteral("2")}};
}

// The file is written with a .txt name, so it is read as text.
void TestSheetSource::textSheet()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, columns);
    QFETCH(QList<QVariantList>, rows);

    const QString path = Path(QStringLiteral("text.txt"));
    WriteFile(path, content);
    const TSheetData sheet = OpenSheetSource(path)->ReadSheet(0);
    QCOMPARE(sheet.Columns, columns);
    QCOMPARE(sheet.Rows, rows);
}

void TestSheetSource::formulaAndBooleanCells_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("expected");

    // formulas.xls: formulas.fods saved as Excel 97-2003 by LibreOffice Calc
    QTest::newRow("product of two cells") << 0 << u"原值"_s << QVariant(5999.0);
    // The formula's result comes back as a date, in the date format of its cell.
    QTest::newRow("a date made by a formula") << 0 << u"启用日期"_s << QVariant(QDate(2024, 3, 7));
    QTest::newRow("a sum") << 1 << u"数量"_s << QVariant(3.0);
    QTest::newRow("formula false") << 1 << u"在用"_s << QVariant(false);
    QTest::newRow("formula true") << 1 << u"备注"_s << QVariant(true);
    // In this .xls an error result reads as null, while the .xlsx "e" cell in handMadePackage
    // gives its error text.
    QTest::newRow("an error is empty") << 2 << u"原值"_s << QVariant();
    QTest::newRow("an empty text is empty") << 2 << u"备注"_s << QVariant();
    QTest::newRow("a plain number stays") << 2 << u"单价"_s << QVariant(50.0);
}

void TestSheetSource::formulaAndBooleanCells()
{
    QFETCH(int, row);
    QFETCH(QString, column);
    QFETCH(QVariant, expected);
    const TSheetData sheet = OpenSheetSource(SheetsDir + u"/formulas.xls"_s)->ReadSheet(0);
    QCOMPARE(sheet.Rows.size(), 3);
    const qsizetype c = sheet.Columns.indexOf(column);
    QVERIFY(c >= 0);
    const QVariant value = sheet.Rows.at(row).at(c);
    QCOMPARE(value.metaType(), expected.metaType());
    QCOMPARE(value, expected);
}

// What Excel writes and the spreadsheet above does not: a formula's text result in the STRING record after
// it, and boolean cells; the records are laid out by hand.
void TestSheetSource::biffRecordsOfFormulasAndBooleans()
{
    // Appends the low byte first, then the high byte.
    auto u16 = [](QByteArray &out, quint16 v) {
        out.append(char(v & 0xFF));
        out.append(char(v >> 8));
    };
    // Each record is its type, then its data length, then the data.
    auto record = [&](QByteArray &out, quint16 type, const QByteArray &data) {
        u16(out, type);
        u16(out, quint16(data.size()));
        out += data;
    };
    // The cell header shared by the records below: row, column, then format, each two bytes.
    auto cell = [&](quint16 row, quint16 column) {
        QByteArray d;
        u16(d, row);
        u16(d, column);
        u16(d, 15); // the cell format
        return d;
    };
    // A formula record is the cell header, eight bytes of result, then the eight bytes the next
    // comment lists.
    auto formula = [&](quint16 row, quint16 column, QByteArray result) {
        QByteArray d = cell(row, column) + result;
        d += QByteArray(8, '\0'); // flags, cache, an empty expression
        return d;
    };
    const QByteArray bof = QByteArray("\x00\x06\x10\x00", 4) + QByteArray(12, '\0');
    QByteArray sheet;
    record(sheet, 0x0809, bof);
    // This formula's result is not in the record itself. The record after it carries the text, so
    // cell (1,0) must read "原装进口".
    record(sheet, 0x0006, formula(1, 0, QByteArray("\x00\x00\x00\x00\x00\x00\xFF\xFF", 8)));
    QByteArray text;
    // The text record holds a count of 4 characters, then a flag byte, then the four 16-bit
    // characters.
    u16(text, 4);
    text.append('\x01');
    for (const QChar c : u"原装进口"_s)
        u16(text, c.unicode());
    record(sheet, 0x0207, text);
    // Each of these records is the cell header plus a value byte and a flag byte. The checks below
    // read (1,1) as true, (1,2) as false, and (1,3) as a cell that is present but null.
    record(sheet, 0x0205, cell(1, 1) + QByteArray("\x01\x00", 2));
    record(sheet, 0x0205, cell(1, 2) + QByteArray("\x00\x00", 2));
    record(sheet, 0x0205, cell(1, 3) + QByteArray("\x07\x01", 2)); // #DIV/0!
    record(sheet, 0x0006, formula(2, 0, QByteArray("\x01\x00\x01\x00\x00\x00\xFF\xFF", 8)));
    record(sheet, 0x0006, formula(2, 1, QByteArray("\x00\x00\x00\x00\x00\x00\x24\x40", 8))); // 10
    record(sheet, 0x000A, {});

    QByteArray globals;
    record(globals, 0x0809, bof);
    // The first four bytes of this record's data are a placeholder for the sheet stream's offset,
    // patched below.
    QByteArray boundSheet(4, '\0');
    boundSheet += QByteArray("\x00\x00\x01\x00A", 5);
    // offsetAt skips the four-byte record header and lands on that placeholder.
    const qsizetype offsetAt = globals.size() + 4;
    record(globals, 0x0085, boundSheet);
    record(globals, 0x000A, {});
    // The globals stream is complete at this point, so its size is where the sheet stream begins
    // in globals + sheet.
    const quint32 offset = quint32(globals.size());
    // The offset is written little-endian, one byte at a time.
    for (int i = 0; i < 4; ++i)
        globals[offsetAt + i] = char((offset >> (8 * i)) & 0xFF);

    // One hash per sheet, keyed by BiffCellKey(row, column).
    const QList<QHash<quint64, QVariant>> sheets = BiffExtraCells(globals + sheet);
    QCOMPARE(sheets.size(), 1);
    const QHash<quint64, QVariant> &cells = sheets.first();
    QCOMPARE(cells.value(BiffCellKey(1, 0)), QVariant(u"原装进口"_s));
    QCOMPARE(cells.value(BiffCellKey(1, 1)), QVariant(true));
    QCOMPARE(cells.value(BiffCellKey(1, 2)), QVariant(false));
    QVERIFY(cells.contains(BiffCellKey(1, 3)));
    QVERIFY(cells.value(BiffCellKey(1, 3)).isNull());
    QCOMPARE(cells.value(BiffCellKey(2, 0)), QVariant(true));
    QCOMPARE(cells.value(BiffCellKey(2, 1)), QVariant(10.0));
    // Only the formula and boolean cells are collected: (1,0) to (1,3), (2,0) and (2,1), six in
    // all.
    QCOMPARE(cells.size(), 6);
}

void TestSheetSource::textSheetNamedAfterFile()
{
    // The program's own "xls" export is tab-separated text under a workbook's name: read by content.
    const QString path = Path(QStringLiteral("资产导出.2008.xls"));
    WriteFile(path, QStringEncoder("GBK").encode(QStringLiteral("编码\t名称\t\r\nA1\t电脑\t\r\n")));
    const auto source = OpenSheetSource(path);
    // The sheet is named after the file with only its last extension removed.
    QCOMPARE(source->SheetNames(), QStringList{QStringLiteral("资产导出.2008")});
    QCOMPARE(source->ReadSheet(0).Rows,
             (QList<QVariantList>{{QStringLiteral("A1"), QStringLiteral("电脑")}}));
}

// name picks the file's extension, content is written as is, and message is a part of the error
// text that must appear.
void TestSheetSource::brokenFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");

    const QByteArray xlsx = ReadFile(SheetsDir + QStringLiteral("/assets_sample.xlsx"));
    const QByteArray xls = ReadFile(SheetsDir + QStringLiteral("/assets_sample.xls"));
    // A fixed seed gives the same 4096 bytes on every run; each byte comes from the state's bits
    // 16 to 23.
    QByteArray random;
    quint32 seed = 12345;
    for (int i = 0; i < 4096; ++i) {
        seed = seed * 1103515245u + 12345u;
        random.append(char(seed >> 16));
    }
    QTest::newRow("empty file") << QStringLiteral("empty.xls") << QByteArray() << QStringLiteral("是空的");
    QTest::newRow("only line breaks")
        << QStringLiteral("blank.csv") << QByteArray("\r\n\r\n") << QStringLiteral("是空的");
    QTest::newRow("random bytes named .xls")
        << QStringLiteral("random.xls") << random << QStringLiteral("既不是 Excel 工作簿也不是文本文件");
    QTest::newRow("truncated xlsx") << QStringLiteral("cut.xlsx") << xlsx.left(xlsx.size() / 2)
                                    << QStringLiteral("不是完整的 Excel 工作簿");
    // Cutting the last 30 bytes removes the end of the zip file.
    QTest::newRow("xlsx without its end") << QStringLiteral("cut2.xlsx") << xlsx.left(xlsx.size() - 30)
                                          << QStringLiteral("不是完整的 Excel 工作簿");
    QTest::newRow("truncated xls") << QStringLiteral("cut.xls") << xls.left(1000)
                                   << QStringLiteral("不是完整的 Excel 97-2003 工作簿");
    // The row name calls these 8 bytes the compound-file header; random bytes follow them.
    QTest::newRow("compound-file header and random bytes")
        << QStringLiteral("fake.xls") << QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + random
        << QStringLiteral("不是完整的 Excel 97-2003 工作簿");
    // A workbook saved with a password to open is a compound file holding the encrypted package: the
    // sample's directory entry renamed stands for one.
    QByteArray encrypted = xls;
    const QByteArray workbookName("W\0o\0r\0k\0b\0o\0o\0k\0", 16);
    // The directory entry's name is stored in UTF-16, so it is searched for as its 16 bytes.
    const qsizetype entry = encrypted.indexOf(workbookName);
    QVERIFY(entry > 0);
    const QString package = QStringLiteral("EncryptedPackage");
    // The 32 bytes from the old name on are overwritten with the 16-character new name.
    encrypted.replace(entry, qsizetype(package.size() * 2),
                      QByteArray(reinterpret_cast<const char *>(package.utf16()), package.size() * 2));
    // The byte at entry + 64 becomes the name's length in bytes with its terminating zero: (16 +
    // 1) × 2 = 34.
    encrypted[entry + 64] = char((package.size() + 1) * 2);
    QTest::newRow("compound file holding an encrypted package")
        << QStringLiteral("locked.xlsx") << encrypted << QStringLiteral("设有密码保护");
    // The 0xFF byte is valid in neither encoding, so detection fails with a message.
    QTest::newRow("utf-8 text with one stray byte")
        << QStringLiteral("stray.csv") << QByteArray("编码,名称\r\nA1,台\xFF式\r\n")
        << QStringLiteral("既不是 UTF-8 也不是 GBK");
    // Corrupting a byte inside a compressed part is found by its checksum or by the decompressor.
    QByteArray flipped = xlsx;
    // The first occurrence of the part's name lies in its local header. 200 bytes on falls in its
    // compressed data, and XOR with 0x5A changes that byte.
    const qsizetype sheetStart = flipped.indexOf("xl/worksheets/sheet1.xml");
    QVERIFY(sheetStart > 0);
    flipped[sheetStart + 200] = char(flipped[sheetStart + 200] ^ 0x5A);
    QTest::newRow("xlsx with a damaged sheet")
        << QStringLiteral("damaged.xlsx") << flipped << QStringLiteral("不是完整的 Excel 工作簿");
}

// Opening alone is not enough: every sheet is read, so errors found only while reading a sheet
// reach the check too.
void TestSheetSource::brokenFile()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, message);

    const QString path = Path(name);
    WriteFile(path, content);
    const QString error = ErrorOf([&] {
        const auto source = OpenSheetSource(path);
        for (int i = 0; i < source->SheetNames().size(); ++i)
            source->ReadSheet(i);
    });
    QVERIFY2(error.contains(message), qPrintable(error));
}

void TestSheetSource::brokenPackage_data()
{
    QTest::addColumn<TParts>("parts");
    QTest::addColumn<bool>("encrypted");
    QTest::addColumn<QString>("message");

    const QByteArray header = "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>a</t></is></c></row>";
    // A minimal valid workbook with one sheet, used as the base for the broken variants.
    const TParts good = WorkbookParts({{"Sheet1", header}}, QByteArray(), QByteArray());
    QTest::newRow("zip that is no workbook")
        << TParts{{"readme.txt", "hello"}} << false << QStringLiteral("是压缩文件,但不是 Excel 工作簿");
    QTest::newRow("parts encrypted with a password") << good << true << QStringLiteral("设有密码保护");
    TParts withoutSheet = good;
    // With the only worksheet part gone, the message must name xl/worksheets/sheet1.xml.
    withoutSheet.removeIf([](const auto &part) { return part.first.startsWith("xl/worksheets/"); });
    QTest::newRow("sheet part missing")
        << withoutSheet << false << QStringLiteral("缺少xl/worksheets/sheet1.xml");
    QTest::newRow("sheet that is no XML")
        << WorkbookParts({{"Sheet1", header + "<row><c><v>1</row>"}}, QByteArray(), QByteArray()) << false
        << QStringLiteral("不是完整的 Excel 工作簿");
    // Shared string 5 is asked for, but only one string exists.
    QTest::newRow("shared string that is not there")
        << WorkbookParts({{"Sheet1", "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>5</v></c></row>"}},
                         "<si><t>x</t></si>", QByteArray())
        << false << QStringLiteral("共享文本5不存在");
    // The chart sheet is the only sheet listed, so the workbook has no worksheet to import.
    QTest::newRow("workbook without worksheets")
        << WorkbookParts({}, QByteArray(), QByteArray()) << false << QStringLiteral("中没有工作表");
    // a few hundred kB that expand to more text than an import takes in
    const QByteArray longText = QByteArray(32000, 'A');
    QTest::newRow("shared strings beyond what an import takes")
        << WorkbookParts({{"Sheet1", "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>"}},
                         ("<si><t>" + longText + "</t></si>").repeated(2100), QByteArray())
        << false << QStringLiteral("中的文本字符超过 67108864 个, 超出了本系统一次能导入的数量");
    QTest::newRow("texts of cells beyond what an import takes")
        << WorkbookParts(
               {{"Sheet1", "<row r=\"1\">" +
                               ("<c t=\"inlineStr\"><is><t>" + longText + "</t></is></c>").repeated(2100) +
                               "</row>"}},
               QByteArray(), QByteArray())
        << false << QStringLiteral("中的文本字符超过 67108864 个, 超出了本系统一次能导入的数量");
}

void TestSheetSource::brokenPackage()
{
    QFETCH(TParts, parts);
    QFETCH(bool, encrypted);
    QFETCH(QString, message);

    const QString path = Path(QStringLiteral("package.xlsx"));
    // Removes the package of an earlier data row, so each row writes a new archive.
    QFile::remove(path);
    WriteZip(path, parts, encrypted ? "secret" : nullptr);
    const QString error = ErrorOf([&] {
        const auto source = OpenSheetSource(path);
        for (int i = 0; i < source->SheetNames().size(); ++i)
            source->ReadSheet(i);
    });
    QVERIFY2(error.contains(message), qPrintable(error));
}

// The whole message is compared, with the missing path filled in.
void TestSheetSource::missingFile()
{
    const QString path = Path(QStringLiteral("nowhere.xls"));
    QCOMPARE(ErrorOf([&] { OpenSheetSource(path); }), QStringLiteral("源文件%1不存在,请检查.").arg(path));
}

QTEST_GUILESS_MAIN(TestSheetSource)
#include "test_sheet_source.moc"
