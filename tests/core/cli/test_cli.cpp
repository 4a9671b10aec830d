// The command-line tool: creating a database, lists and tables as CSV, the check of stored values, the
// login of commands that change data, reports written to files, the import of a sheet, and refusing bad
// command lines.
#include "cli_run.h"
#include "data/database.h"
#include "data/record_set.h"
#include "scripted_interaction.h"
#include "support/app_paths.h"
#include "test_database.h"
#include "users/operator.h"
#include "users/rights.h"

#include "app/db_configer.h"
#include "assets/asset_import.h"
#include "assets/asset_set.h"
#include "exchange/sheet_source.h"
#include "settings/custom_labels.h"
#include "support/errors.h"

#include <cstdio>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// There are no init or cleanup slots. Each test that connects the global database, sets a profile
// or logs in an operator resets that state itself before it returns or before its comparisons.
class TestCli : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initDb();
    void listsAndTables_data();
    void listsAndTables();
    void ledgers_data();
    void ledgers();
    void badCommandLines_data();
    void badCommandLines();
    void newProfileUsesBuiltInDatabase();
    void customCaptions();
    void textsAsStored_data();
    void textsAsStored();
    void oddDatabasePaths_data();
    void oddDatabasePaths();
    void check_data();
    void check();
    void messages_data();
    void messages();
    void login_data();
    void login();
    void commandNeedingFonts_data();
    void commandNeedingFonts();
    void reportList();
    void reportFiles_data();
    void reportFiles();
    void reportOfBrokenTemplate();
    void reportWithErrorsSaysSo_data();
    void reportWithErrorsSaysSo();
    void exportFiles_data();
    void exportFiles();
    void exportWritesEveryFieldByDefault();
    void pictures();
    void importFiles_data();
    void importFiles();
    void importRefused_data();
    void importRefused();
    void importInvalidRows_data();
    void importInvalidRows();
    void sampleWorkbookHasEveryImportCaption();
    void backupAndRestore();
};

void TestCli::initDb()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("new.mdb"));
    // A fresh file in an empty temporary folder is created with exit code 0.
    QCOMPARE(RunCli({QStringLiteral("init-db"), path}), 0);
    QCOMPARE(RunCli({QStringLiteral("init-db"), path}), 1); // an existing file is never overwritten

    // The scope catches any message the connection might show, so the test never stops at a
    // dialog.
    TScriptedScope scripted;
    QVERIFY(GlobalDatabase().Connect(
        QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1;Persist Security Info=True")
            .arg(path)));
    // A newly created file's options table gives 9 from Query, so init-db filled it and did not
    // merely create the file.
    QCOMPARE(GlobalRecordSet().Query(QStringLiteral("select * from options")), 9);
    // Disconnecting lets the temporary folder be removed and leaves the global database closed for
    // the next test.
    GlobalDatabase().SetConnected(false);
}

namespace {

// The exit code and standard output only; the error text is dropped.
QPair<int, QString> Run(const QStringList &arguments)
{
    const TRun run = RunFull(arguments);
    return {run.Code, run.Output};
}

// The asset list's header with the custom fields at their default captions.
const QString AssetHeader = QStringLiteral("Id,编码,类别,名称,规格型号,国标编号,详细配置,生产厂家,出厂日期,"
                                           "数量,单价,单位,增加方式,使用部门,使用情况,"
                                           "存放地点,保管人员,启用日期,原值,残值,残值率,折旧年限,折旧到期,"
                                           "备注,折旧法,减少日期,减少方式,减少经手人,"
                                           "减少批准人,减少备注,字符型1,字符型2,字符型3,字符型4,字符型5,"
                                           "字符型6,数字型1,数字型2,数字型3,日期型1,日期型2,日期型3");

// A new database file at path with the statements run on it; the session is closed again.
bool MakeDatabase(const QString &path, const QStringList &statements)
{
    // The tool's messages go to an unread temporary file. A file that cannot be created means no
    // database, so false is returned.
    if (RunCli({QStringLiteral("init-db"), path}, std::tmpfile()) != 0)
        return false;
    TScriptedScope scripted;
    // The same connection text the tool builds from a path, so the statements run on the file the
    // tool later opens.
    if (!GlobalDatabase().Connect(TDBConfiger::JetConnectionString(QString(), path)))
        return false;
    bool done = true;
    // The statements stop at the first one that fails. Its message is logged and the result
    // becomes false, which the callers check with QVERIFY.
    try {
        for (const QString &sql : statements)
            GlobalDatabase().Execute(sql);
    } catch (const Exception &error) {
        qWarning("%s", qUtf8Printable(error.Message()));
        done = false;
    }
    // Closed whether or not the statements worked, so that the command run afterwards opens the
    // file on its own.
    GlobalDatabase().SetConnected(false);
    return done;
}

} // namespace

// The rows run on a database with two assets. Asset 1 is in service, with a comma in its name.
// Asset 2 is reduced and dated earlier.
void TestCli::listsAndTables_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected"); // the output, lines joined by "|"
    const QString &header = AssetHeader;
    // --reduced 0 leaves out asset 2. The name holding a comma is quoted as a CSV cell.
    QTest::newRow("in service, name contains")
        << QStringList{u"assets"_s, u"--reduced"_s, u"0"_s, u"--AssetName"_s, u"电"_s}
        << header +
               QStringLiteral(
                   "|1,A-1,0301电脑,\"电脑, 笔记本\",,,,,,1,4500.5,,,财务部,,,,2004-01-15,12000.00,0.00,,5,"
                   "2009-01-15,,平均年限法,,,,,,,,,,,,,,,,,|");
    // The largest money value is accepted as a condition. No asset reaches it, so only the header
    // and an empty line are printed, while larger amounts are refused in badCommandLines.
    QTest::newRow("largest amount as a condition")
        << QStringList{u"assets"_s, u"--OriginValue1"_s, u"9999999999999.99"_s} << header + u"|"_s;
    // With --sql the tool prints the statement instead of running it. --AssetKind 03 becomes a
    // prefix match on Kind, and --Changed 1 becomes a subquery over modification.
    QTest::newRow("statement")
        << QStringList{u"assets"_s, u"--AssetKind"_s, u"03"_s, u"--Changed"_s, u"1"_s, u"--sql"_s}
        << QStringLiteral(
               "select * from assets  where Kind like '03%' and Id in (select AssetId from modification "
               "group by AssetId)  order by Kind, Name, PartNo|");
    // February 2004 for departments matching 财务. 12000 with no residue over 5 years gives 12000 /
    // 5 / 12 = 200 a month. One month has run, so 200 accumulated and 11800 net.
    QTest::newRow("monthly table")
        << QStringList{u"depreciation"_s, u"--year"_s, u"2004"_s, u"--month"_s, u"2"_s,
                       u"--dept"_s,       u"财务"_s}
        << QStringLiteral("ID,编码,名称,规格型号,类别,使用部门,启用日期,原值,残值,残值率,折旧年限,增加方式,"
                          "折旧法,本月增加,本月折旧,"
                          "累计折旧,净值|1,A-1,\"电脑, "
                          "笔记本\",,0301电脑,财务部,2004-01-15,12000.00,0.00,,5,,平均年限法,,"
                          "200.00,200.00,11800.00|");
    // Started on 2004-01-15 with 5 years, the asset ends its depreciation in January 2009. That
    // gives 200 for January and 0.00 for every later month of that year.
    QTest::newRow("yearly table")
        << QStringList{u"depreciation"_s, u"--year"_s, u"2009"_s, u"--kind"_s, u"0301"_s}
        << QStringLiteral(
               "ID,编码,名称,规格型号,类别,使用部门,启用日期,原值,残值,残值率,折旧年限,增加方式,折旧法,折旧|"
               "1月,折旧|2月,"
               "折旧|3月,折旧|4月,折旧|5月,折旧|6月,折旧|7月,折旧|8月,折旧|9月,折旧|10月,折旧|11月,折旧|12月,"
               "折旧|年度累计|"
               "1,A-1,\"电脑, "
               "笔记本\",,0301电脑,财务部,2004-01-15,12000.00,0.00,,5,,平均年限法,200.00,0.00,0.00,0.00,"
               "0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,|");
    // --by 3 groups by department as of 2004-02. The one department holds all value, so both
    // shares are 100 and the net value is 11800 as in the monthly table.
    QTest::newRow("composition by department")
        << QStringList{u"composition"_s, u"--by"_s, u"3"_s, u"--as-of"_s, u"2004-02"_s}
        << QStringLiteral("项目,数量,原值,残值,净值,原值占有率(%),净值占有率(%)|财务部,1,12000.00,0.00,11800."
                          "00,100,100|");
}

void TestCli::listsAndTables()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("register.mdb"));
    // The tool's own init-db makes the file, so the schema is the one it creates for users.
    QCOMPARE(RunCli({QStringLiteral("init-db"), path}, std::tmpfile()), 0);
    {
        TScriptedScope scripted;
        QVERIFY(GlobalDatabase().Connect(
            QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1;Persist Security Info=True")
                .arg(path)));
        GlobalDatabase().Execute(QStringLiteral(
            "insert into assets(Id, Code, Kind, Name, Qty, Price, UseDept, AccountDate, OriginValue, "
            "EndValue, UseYears, MethodId, Reduced) "
            "values (1, 'A-1', '0301电脑', '电脑, 笔记本', 1, 4500.5, '财务部', '2004-01-15 00:00:00', "
            "12000, 0, 5, 1, 0), "
            "(2, 'A-2', '0301电脑', '旧电脑', 1, 1, '财务部', '2001-01-15 00:00:00', 100, 0, 5, 1, 1)"));
        GlobalDatabase().SetConnected(false);
    }
    // The database option comes before the command's own arguments.
    const auto [code, output] = Run(QStringList{QStringLiteral("--db"), path} + arguments);
    QCOMPARE(code, 0);
    // \r\n is replaced first. Replacing \n first would turn each \r\n into "\r|" and the
    // comparison would fail.
    QCOMPARE(QString(output)
                 .replace(QStringLiteral("\r\n"), QStringLiteral("|"))
                 .replace(QLatin1Char('\n'), QLatin1Char('|')),
             expected);
}

namespace {

// The shown asset columns that lead each ledger row: code, name and department filled in.
QString LedgerAssetCells(const QString &code, const QString &name, const QString &dept)
{
    // Eighteen cells match the eighteen captions of LedgerAssetHeader. Index 0 is the code, 1 the
    // name and 9 the department (使用部门). The other columns stay empty, giving 17 commas.
    QStringList cells(18);
    cells[0] = code;
    cells[1] = name;
    cells[9] = dept;
    return cells.join(u',');
}

const QString LedgerAssetHeader =
    u"资产编码,资产名称,资产类别,型号规格,国标编码,详细配置,生产厂家,出厂日期,增加方式,"
    "使用部门,使用情况,存放地点,保管人,启用日期,原值,残值,折旧年限,折旧方法"_s;

} // namespace

// Repair 1 falls in March 2008 at a cost of 100.5. Repair 2 falls in April, has no repair date or
// approver, and holds single quotes in its fault and applicant.
void TestCli::ledgers_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected"); // the output, lines joined by "|"
    const QString repairHeader =
        LedgerAssetHeader + u",送修日期,故障描述,维修日期,维修费用,申请人,批准人,备注"_s;
    const QString repair1 = LedgerAssetCells(u"A-1"_s, u"电脑"_s, u"财务部"_s) +
                            u",2008-03-01,屏幕坏,2008-03-05,100.5,张三,李四,已修好"_s;
    const QString repair2 = LedgerAssetCells(u"A-1"_s, u"电脑"_s, u"财务部"_s) +
                            u",2008-04-10,O'Neil的键盘,,200,O'Neil,,屏幕坏"_s;
    QTest::newRow("repairs, all") << QStringList{u"repairs"_s}
                                  << repairHeader + u"|"_s + repair1 + u"|"_s + repair2 + u"|"_s;
    // Only repair 2's note (屏幕坏) matches 坏; repair 1's note does not.
    QTest::newRow("repairs whose note ends with")
        << QStringList{u"repairs"_s, u"--Note"_s, u"坏"_s} << repairHeader + u"|"_s + repair2 + u"|"_s;
    // The end date may be given without leading zeros. The cost bound is inclusive from 100, so
    // repair 1 at 100.5 passes and April's repair 2 falls outside the dates.
    QTest::newRow("repairs sent in March, costs from 100")
        << QStringList{u"repairs"_s,   u"--SendDate1"_s, u"2008-03-01"_s, u"--SendDate2"_s,
                       u"2008-3-31"_s, u"--Fund1"_s,     u"100"_s}
        << repairHeader + u"|"_s + repair1 + u"|"_s;
    // A value holding a single quote still matches as given.
    QTest::newRow("repairs by an applicant with a quote")
        << QStringList{u"repairs"_s, u"--Handman"_s, u"O'Neil"_s} << repairHeader + u"|"_s + repair2 + u"|"_s;
    // The statement doubles the single quote inside the literal. The conditions come in the tool's
    // own order, Malfunction before Fund, not in the order given.
    QTest::newRow("repair statement")
        << QStringList{u"repairs"_s, u"--Fund1"_s, u"100"_s, u"--Malfunction"_s, u"O'Neil"_s, u"--sql"_s}
        << u"select * from repair  where Malfunction like '%O''Neil%' and Fund>=100 |"_s;
    // With no conditions the statement has no where clause, only a trailing space.
    QTest::newRow("repair statement without conditions")
        << QStringList{u"repairs"_s, u"--sql"_s} << u"select * from repair |"_s;
    const QString modificationHeader =
        LedgerAssetHeader + u",变更日期,变更原因,原使用部门,使用部门,原使用情况,使用情况,原保管人,保管人,"
                            "原存放地点,存放地点,变更前原值,原值,原数量,数量,其他变更,申请人,批准人,备注"_s;
    // The quantities 1 and 2 sit in the 原数量 and 数量 columns, with the cells between them empty
    // because only the department, reason, handler and remark are stored.
    QTest::newRow("modifications of one asset")
        << QStringList{u"modifications"_s, u"--AssetId"_s, u"1"_s}
        << modificationHeader + u"|"_s + LedgerAssetCells(u"A-1"_s, u"电脑"_s, u"财务部"_s) +
               u",2008-03-01,调拨,财务部,人事部,,,,,,,,,1,2,,张三,,外借|"_s;
    QTest::newRow("modifications of another asset")
        << QStringList{u"modifications"_s, u"--AssetId"_s, u"2"_s} << modificationHeader + u"|"_s;
    // The dates are written with # delimiters and come before Remark, although the options were
    // given in another order.
    QTest::newRow("modification statement")
        << QStringList{u"modifications"_s, u"--Remark"_s,      u"借"_s,         u"--ModifyDate2"_s,
                       u"2008-03-31"_s,    u"--ModifyDate1"_s, u"2008-03-01"_s, u"--sql"_s}
        << u"select * from modification  where ModifyDate>=#2008-03-01# and ModifyDate<=#2008-03-31# and "
           "Remark like '%借%' |"_s;
    // one asset's life: its modifications, repairs and accessories, a blank line between
    const QString repairsOfOne = u"送修日期,故障描述,维修日期,维修费用,申请人,批准人,备注"_s;
    const QString accessoriesOfOne = u"附件名称,型号规格,单位,数量,金额,备注"_s;
    // The history prints the asset's modifications with their asset columns, then its repairs and
    // accessories without them. A blank line (||) separates the parts, and the accessory part
    // number with a comma is quoted.
    QTest::newRow("history of an asset")
        << QStringList{u"history"_s, u"--asset"_s, u"1"_s}
        << modificationHeader + u"|"_s + LedgerAssetCells(u"A-1"_s, u"电脑"_s, u"财务部"_s) +
               u",2008-03-01,调拨,财务部,人事部,,,,,,,,,1,2,,张三,,外借||"_s + repairsOfOne +
               u"|2008-03-01,屏幕坏,2008-03-05,100.5,张三,李四,已修好|2008-04-10,O'Neil的键盘,,200,O'Neil,,"
               "屏幕坏||"_s +
               accessoriesOfOne + u"|键盘,\"K-1, 黑\",个,1,80,|"_s;
    // Asset 2 has no modifications or repairs, so those parts are only their headers, and the one
    // accessory's empty part number stays an empty cell.
    QTest::newRow("history of an asset with accessories only")
        << QStringList{u"history"_s, u"--asset"_s, u"2"_s}
        << modificationHeader + u"||"_s + repairsOfOne + u"||"_s + accessoriesOfOne + u"|墨盒,,个,4,200,|"_s;
}

// The ledgers through the same condition sets and statements as their windows.
void TestCli::ledgers()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"register.mdb"_s);
    // The null part number, repair date and approver show up as empty cells in the expected
    // output. '' doubles the single quote inside the SQL literals.
    QVERIFY(MakeDatabase(
        path,
        {u"insert into assets(Id, Code, Name, UseDept, Reduced) values (1, 'A-1', '电脑', '财务部', 0), "
         "(2, 'A-2', '打印机', '人事部', 0)"_s,
         u"insert into accessories(Id, AssetId, ProductName, PartNo, Unit, Qty, Fund) values "
         "(1, 1, '键盘', 'K-1, 黑', '个', 1, 80), (2, 2, '墨盒', NULL, '个', 4, 200)"_s,
         u"insert into repair(Id, AssetId, SendDate, Malfunction, RepairDate, Fund, Handman, Sanctionman, "
         "[Note]) values (1, 1, '2008-03-01 00:00:00', '屏幕坏', '2008-03-05 00:00:00', 100.5, '张三', "
         "'李四', '已修好'), (2, 1, '2008-04-10 00:00:00', 'O''Neil的键盘', null, 200, 'O''Neil', null, "
         "'屏幕坏')"_s,
         u"insert into modification(Id, AssetId, ModifyDate, ModifyReason, UseDept1, UseDept2, Qty1, Qty2, "
         "Handman, Remark) values (1, 1, '2008-03-01 00:00:00', '调拨', '财务部', '人事部', 1, 2, '张三', "
         "'外借')"_s}));
    const TRun run = RunFull(QStringList{u"--db"_s, path} + arguments);
    // A ledger run that succeeds writes nothing to the error stream.
    QCOMPARE(run.Errors, QString());
    QCOMPARE(run.Code, 0);
    QCOMPARE(QString(run.Output).replace(u"\r\n"_s, u"|"_s).replace(u'\n', u'|'), expected);
}

// The expected codes follow one rule across the rows: 0 for help, 2 for a command line the tool
// refuses before doing anything, and 1 when the command is understood but fails, for example on a
// missing folder or file.
void TestCli::badCommandLines_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("help") << QStringList{QStringLiteral("--help")} << 0;
    QTest::newRow("nothing") << QStringList{} << 2;
    QTest::newRow("unknown command") << QStringList{QStringLiteral("frobnicate")} << 2;
    QTest::newRow("init-db without a file") << QStringList{QStringLiteral("init-db")} << 2;
    QTest::newRow("init-db into a missing folder")
        << QStringList{QStringLiteral("init-db"), QStringLiteral("/nonexistent-folder/x.mdb")} << 1;
    QTest::newRow("profile without a folder") << QStringList{QStringLiteral("--profile")} << 2;
    QTest::newRow("database that does not exist")
        << QStringList{QStringLiteral("--db"), QStringLiteral("/nonexistent-folder/x.mdb"),
                       QStringLiteral("assets")}
        << 1;
    QTest::newRow("unknown condition")
        << QStringList{QStringLiteral("assets"), QStringLiteral("--Colour"), QStringLiteral("red")} << 2;
    QTest::newRow("condition without a value")
        << QStringList{QStringLiteral("assets"), QStringLiteral("--AssetName")} << 2;
    QTest::newRow("year that is not a number")
        << QStringList{QStringLiteral("depreciation"), QStringLiteral("--year"), QStringLiteral("二〇〇八")}
        << 2;
    // amount conditions no asset can hold never reach the statement
    QTest::newRow("amount that is infinite") << QStringList{u"assets"_s, u"--OriginValue1"_s, u"inf"_s} << 2;
    QTest::newRow("amount that is not a number") << QStringList{u"assets"_s, u"--EndValue2"_s, u"nan"_s} << 2;
    QTest::newRow("amount beyond the money range")
        << QStringList{u"assets"_s, u"--OriginValue2"_s, u"1e300"_s} << 2;
    QTest::newRow("negative amount beyond the range")
        << QStringList{u"assets"_s, u"--EndValue1"_s, u"-10000000000000"_s} << 2;
    QTest::newRow("month out of range")
        << QStringList{QStringLiteral("depreciation"), QStringLiteral("--year"), QStringLiteral("2008"),
                       QStringLiteral("--month"), QStringLiteral("13")}
        << 2;
    // the yearly table comes without --month, never from a month of 0
    QTest::newRow("month 0") << QStringList{u"depreciation"_s, u"--year"_s, u"2008"_s, u"--month"_s, u"0"_s}
                             << 2;
    QTest::newRow("report without a file") << QStringList{u"report"_s, u"--template"_s, u"1"_s} << 2;
    QTest::newRow("report into a kind of file it cannot write")
        << QStringList{u"report"_s, u"--template"_s, u"1"_s, u"--out"_s, u"r.doc"_s} << 2;
    // .xls is refused for reports, though reportFiles writes .xlsx.
    QTest::newRow("report into a file named .xls")
        << QStringList{u"report"_s, u"--template"_s, u"1"_s, u"--out"_s, u"r.xls"_s} << 2;
    QTest::newRow("report template that is not a number")
        << QStringList{u"report"_s, u"--template"_s, u"一"_s, u"--out"_s, u"r.pdf"_s} << 2;
    QTest::newRow("report with an unknown condition")
        << QStringList{u"report"_s, u"--template"_s, u"1"_s, u"--out"_s, u"r.pdf"_s, u"--Colour"_s, u"red"_s}
        << 2;
    QTest::newRow("report list with a template")
        << QStringList{u"report"_s, u"--list"_s, u"--template"_s, u"1"_s} << 2;
    QTest::newRow("composition without a grouping") << QStringList{u"composition"_s} << 2;
    QTest::newRow("composition by an unknown grouping")
        << QStringList{u"composition"_s, u"--by"_s, u"7"_s} << 2;
    QTest::newRow("composition as of a month that is none")
        << QStringList{u"composition"_s, u"--by"_s, u"0"_s, u"--as-of"_s, u"2008-13"_s} << 2;
    QTest::newRow("composition as of a day")
        << QStringList{u"composition"_s, u"--by"_s, u"0"_s, u"--as-of"_s, u"2008-03-01"_s} << 2;
    QTest::newRow("repairs with an unknown condition")
        << QStringList{u"repairs"_s, u"--AssetCode"_s, u"A-1"_s} << 2;
    QTest::newRow("repairs sent on a day that does not exist")
        << QStringList{u"repairs"_s, u"--SendDate1"_s, u"2008-02-30"_s} << 2;
    QTest::newRow("repair cost that is not a number")
        << QStringList{u"repairs"_s, u"--Fund2"_s, u"多"_s} << 2;
    QTest::newRow("repair cost that is infinite") << QStringList{u"repairs"_s, u"--Fund1"_s, u"inf"_s} << 2;
    QTest::newRow("modifications of an asset that is not a number")
        << QStringList{u"modifications"_s, u"--AssetId"_s, u"A-1"_s} << 2;
    QTest::newRow("modifications with a repair condition")
        << QStringList{u"modifications"_s, u"--Note"_s, u"x"_s} << 2;
    QTest::newRow("history without an asset") << QStringList{u"history"_s} << 2;
    QTest::newRow("history of an asset that is not a number")
        << QStringList{u"history"_s, u"--asset"_s, u"A-1"_s} << 2;
    QTest::newRow("history of asset 0") << QStringList{u"history"_s, u"--asset"_s, u"0"_s} << 2;
    // An asset Id that does not exist counts as a bad command line (2), not as a run-time failure.
    QTest::newRow("history of an asset that does not exist")
        << QStringList{u"history"_s, u"--asset"_s, u"7"_s} << 2;
    QTest::newRow("history with an unknown option")
        << QStringList{u"history"_s, u"--asset"_s, u"1"_s, u"--reduced"_s, u"1"_s} << 2;
    QTest::newRow("export without a format") << QStringList{u"export"_s, u"--out"_s, u"a.txt"_s} << 2;
    QTest::newRow("export without a file") << QStringList{u"export"_s, u"--format"_s, u"csv"_s} << 2;
    QTest::newRow("export into an unknown format")
        << QStringList{u"export"_s, u"--format"_s, u"pdf"_s, u"--out"_s, u"a.pdf"_s} << 2;
    QTest::newRow("export of an unknown field")
        << QStringList{u"export"_s, u"--format"_s, u"csv"_s,      u"--out"_s,
                       u"a.csv"_s,  u"--fields"_s, u"编码,颜色"_s}
        << 2;
    QTest::newRow("export of a field twice")
        << QStringList{u"export"_s, u"--format"_s, u"csv"_s,      u"--out"_s,
                       u"a.csv"_s,  u"--fields"_s, u"编码,编码"_s}
        << 2;
    QTest::newRow("export with an unknown condition")
        << QStringList{u"export"_s, u"--format"_s, u"csv"_s, u"--out"_s, u"a.csv"_s, u"--Colour"_s, u"red"_s}
        << 2;
    // export takes conditions with values but no flag, so --sql is refused here.
    QTest::newRow("export with a flag")
        << QStringList{u"export"_s, u"--format"_s, u"csv"_s, u"--out"_s, u"a.csv"_s, u"--sql"_s} << 2;
    // The arguments are valid, so the missing folder is found only while writing: exit 1.
    QTest::newRow("export into a missing folder")
        << QStringList{u"export"_s, u"--format"_s, u"txt"_s, u"--out"_s, u"/nonexistent-folder/a.txt"_s} << 1;
}

void TestCli::badCommandLines()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    TScriptedScope scripted;
    TTestDatabase fixture; // commands that open a database find the profile's
    // on a server profile, init-db without a file means its database, which holds the register already
    if (TTestDatabase::OnServer() && arguments == QStringList{QStringLiteral("init-db")})
        exitCode = 1;
    QCOMPARE(Run(arguments).first, exitCode);
    // The fixture or the tool may have set a profile folder. Clearing it keeps it from leaking
    // into later tests.
    AppPaths::SetProfileDir(QString());
}

// A profile folder without cfg.ini reads the shipped settings, as the program does: the built-in database,
// made on first use.
void TestCli::newProfileUsesBuiltInDatabase()
{
    // An empty profile folder, so cfg.ini is absent.
    QTemporaryDir profile;
    TScriptedScope scripted;
    const auto [code, output] = Run({QStringLiteral("--profile"), profile.path(), QStringLiteral("assets")});
    // Disconnect and profile reset come before the comparisons, because a failing QCOMPARE returns
    // at once and would leave them set.
    GlobalDatabase().SetConnected(false);
    AppPaths::SetProfileDir(QString());
    QCOMPARE(code, 0);
    QVERIFY2(output.startsWith(QStringLiteral("Id,编码,类别,名称,")), qPrintable(output));
    QVERIFY(scripted->Messages.isEmpty());
    // The built-in database file was created inside the profile on first use.
    QVERIFY(QFileInfo::exists(QDir(profile.path()).filePath(QStringLiteral("lanshi.mdb"))));
}

void TestCli::customCaptions()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("register.mdb"));
    // Judging by the expected header, keyvalue keys 4, 10 and 15 hold the captions of 字符型1, 数字型1
    // and 日期型3. The asset row only makes sure a list is produced.
    QVERIFY(MakeDatabase(
        path, {QStringLiteral("insert into keyvalue(KeyId, [Value]) values (4, '产地'), (10, '数量X'), "
                              "(15, '')"),
               QStringLiteral("insert into assets(Id, Float1) values (1, 2.5)")}));
    const auto [code, output] = Run({QStringLiteral("--db"), path, QStringLiteral("assets")});
    QCOMPARE(code, 0);
    QString header = AssetHeader;
    // Key 15's empty caption makes the column show its field name Date3 instead of the default
    // caption.
    header.replace(QStringLiteral("字符型1"), QStringLiteral("产地"))
        .replace(QStringLiteral("数字型1"), QStringLiteral("数量X"))
        .replace(QStringLiteral("日期型3"), QStringLiteral("Date3")); // an empty caption shows the name
    // Only the header line is compared; rows are covered in textsAsStored.
    QCOMPARE(output.section(QStringLiteral("\r\n"), 0, 0), header);
}

void TestCli::textsAsStored_data()
{
    // The SQL expression goes unquoted into the insert, so `||` and char() build texts with NUL,
    // CR and LF in them.
    QTest::addColumn<QString>("name");     // the SQL expression stored as the asset's name
    QTest::addColumn<QString>("expected"); // its CSV cell
    QTest::newRow("plain") << QStringLiteral("'电脑'") << QStringLiteral("电脑");
    // The NUL stays inside the cell; the text is not cut at it.
    QTest::newRow("NUL inside") << QStringLiteral("'a' || char(0) || 'b'") << QString::fromUtf16(u"a\0b", 3);
    QTest::newRow("comma") << QStringLiteral("'a,b'") << QStringLiteral("\"a,b\"");
    // The cell is quoted and its inner quote doubled, as CSV requires.
    QTest::newRow("quote") << QStringLiteral("'12\" 显示器'") << QStringLiteral("\"12\"\" 显示器\"");
    // The CR LF stays inside the quoted cell instead of ending the row.
    QTest::newRow("line break") << QStringLiteral("'a' || char(13, 10) || 'b'")
                                << QStringLiteral("\"a\r\nb\"");
}

// Every stored text reaches the output whole, the rest of its row after it.
void TestCli::textsAsStored()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("register.mdb"));
    QVERIFY(MakeDatabase(
        path, {QStringLiteral("insert into assets(Id, Name, AssetNote) values (1, %1, '备注')").arg(name)}));
    const auto [code, output] = Run({QStringLiteral("--db"), path, QStringLiteral("assets")});
    QCOMPARE(code, 0);
    // The whole output is compared, so anything after the name cell (AssetNote 备注 among it) must
    // stay in place however the name was written.
    QCOMPARE(output, AssetHeader + QStringLiteral("\r\n1,,,") + expected +
                         QStringLiteral(",,,,,,,,,,,,,,,,,,,1899-12-30,备注,,,,,,,,,,,,,,,,,,\r\n"));
}

// Each folder name holds characters that have special meaning in a connection string, or a leading
// space that trimming would drop.
void TestCli::oddDatabasePaths_data()
{
    QTest::addColumn<QString>("folder");
    QTest::newRow("semicolon") << QStringLiteral("账套;2024");
    QTest::newRow("single quote") << QStringLiteral("it's");
    QTest::newRow("double quote") << QStringLiteral("say \"x\"");
    QTest::newRow("both quotes and a semicolon") << QStringLiteral("it's \"x\";y");
    QTest::newRow("leading space") << QStringLiteral(" data");
}

void TestCli::oddDatabasePaths()
{
    QFETCH(QString, folder);
    QTemporaryDir dir;
    // The odd name is the folder, and the file inside it has a plain name.
    QVERIFY(QDir(dir.path()).mkdir(folder));
    const QString path = QDir(dir.filePath(folder)).filePath(QStringLiteral("register.mdb"));
    QVERIFY(MakeDatabase(path, {QStringLiteral("insert into assets(Id, Code) values (1, 'A-1')")}));
    TScriptedScope scripted;
    const auto [code, output] = Run({QStringLiteral("--db"), path, QStringLiteral("assets")});
    // Any messages shown are printed if the tool fails to open the path.
    QVERIFY2(code == 0, qPrintable(scripted->MessageTexts().join(QLatin1Char('\n'))));
    QVERIFY2(output.contains(QStringLiteral("\r\n1,A-1,")), qPrintable(output));
}

// The check prints one line per finding under the header, with the table, Id, field, value and
// explanation. Exit code 1 means at least one finding.
void TestCli::check_data()
{
    QTest::addColumn<QStringList>("statements");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("expected"); // the output, lines joined by "|"
    const QString header = QStringLiteral("表,Id,字段,值,说明");
    // 2024-02-29 is a real day in a leap year, so the check finds nothing and exits 0.
    QTest::newRow("clean") << QStringList{QStringLiteral(
                                  "insert into assets(Id, AccountDate, OriginValue) values "
                                  "(1, '2024-02-29 00:00:00', 100)")}
                           << 0 << header + QLatin1Char('|');
    // Three findings for two rows. The invalid day in row 1, and for row 2 Price is listed before
    // OriginValue. Cells holding commas or quotes are CSV-quoted with quotes doubled.
    QTest::newRow("a date that does not exist and text in amounts")
        << QStringList{QStringLiteral("insert into assets(Id, AccountDate, OriginValue, Price) values "
                                      "(1, '2024-02-30', 100, 1), (2, '2024-02-29', '一千', '1,5')")}
        << 1
        << header + QStringLiteral("|assets,1,AccountDate,2024-02-30,\"\"\"2024-02-30\"\" 不是有效的日期.\"|"
                                   "assets,2,Price,\"1,5\",\"\"\"1,5\"\" 不是有效的数字.\"|"
                                   "assets,2,OriginValue,一千,\"\"\"一千\"\" 不是有效的数字.\"|");
    // Without keyvalue, the check still runs and reports the missing table instead of stopping.
    QTest::newRow("the settings table gone: the check needs none of it")
        << QStringList{QStringLiteral("drop table keyvalue")} << 1
        << header + QStringLiteral("|,,,,缺少数据表 keyvalue|");
    // Each object the program never creates is reported, with tables first, then triggers, then
    // views.
    QTest::newRow("a trigger, a view and a table the program does not create")
        << QStringList{u"create trigger wipe after insert on assets begin delete from assets; end"_s,
                       u"create view peek as select * from operator"_s, u"create table backdoor (x text)"_s}
        << 1
        << header + u"|,,,,多出了本系统不建立的数据表 backdoor|,,,,多出了本系统不建立的触发器 wipe|"
                    u",,,,多出了本系统不建立的视图 peek|"_s;
    // '12345678901' is 11 characters in a column of length 10. Row 1's '台' fits and is not
    // reported.
    QTest::newRow("a text longer than its column")
        << QStringList{u"insert into assets(Id, Code, Unit) values (1, 'A-1', '台'), (2, 'A-2', '12345678901')"_s}
        << 1 << header + u"|assets,2,Unit,12345678901,\"文本长 11 个字符, 超过字段长度 10.\"|"_s;
    // Only rows whose AssetId names no asset are reported: repair 2 with 7 and accessory 3 with 8,
    // not repair 1 with 1.
    QTest::newRow("records of an asset that does not exist")
        << QStringList{u"insert into assets(Id, Code) values (1, 'A-1')"_s,
                       u"insert into repair(Id, AssetId) values (1, 1), (2, 7)"_s,
                       u"insert into accessories(Id, AssetId) values (3, 8)"_s}
        << 1 << header + u"|repair,2,AssetId,7,资产 7 不存在.|accessories,3,AssetId,8,资产 8 不存在.|"_s;
    // writable_schema lets the stored definition of the index say Name while the index itself was
    // built on Code. The integrity check then finds row 1 missing from it, and its message is
    // printed as given.
    QTest::newRow("a damaged index")
        << QStringList{QStringLiteral("insert into assets(Id, Code, Name) values (1, 'A-1', '电脑')"),
                       QStringLiteral("create index IX_assets_Code on assets (Code)"),
                       QStringLiteral("pragma writable_schema=on"),
                       QStringLiteral(
                           "update sqlite_master set sql='CREATE INDEX IX_assets_Code ON assets (Name)' "
                           "where name='IX_assets_Code'")}
        << 1 << header + QStringLiteral("|,,,,row 1 missing from index IX_assets_Code|");
}

void TestCli::check()
{
    QFETCH(QStringList, statements);
    QFETCH(int, exitCode);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("register.mdb"));
    // A file holding the statements' results, created by the tool's own init-db.
    QVERIFY(MakeDatabase(path, statements));
    TScriptedScope scripted;
    const TRun run = RunFull({QStringLiteral("--db"), path, QStringLiteral("check")});
    QCOMPARE(run.Code, exitCode);
    // Only \r\n is mapped to "|" here, so a bare \n in the output would make the comparison fail.
    QCOMPARE(QString(run.Output).replace(QStringLiteral("\r\n"), QStringLiteral("|")), expected);
    // Findings go to standard output only, even when the exit code is 1.
    QCOMPARE(run.Errors, QString());
    QVERIFY(scripted->Messages.isEmpty());
}

void TestCli::messages_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("errors"); // what the tool says on its error stream
    // Each error text is compared exactly, with the tool's prefix and the trailing newline.
    QTest::newRow("depreciation has no statement")
        << QStringList{u"depreciation"_s, u"--year"_s, u"2008"_s, u"--sql"_s} << 2
        << u"lanshi-cli: depreciation 的表格由程序逐项计算, 没有可打印的SQL语句 (--sql 只用于 assets)\n"_s;
    QTest::newRow("operator missing")
        << QStringList{u"assets"_s, u"--user"_s} << 2 << u"lanshi-cli: --user 需要一个操作员\n"_s;
    QTest::newRow("check takes no arguments")
        << QStringList{u"check"_s, u"--all"_s} << 2 << u"lanshi-cli: check 没有参数: --all\n"_s;
    // An unknown operator does not stop a command that only reads: exit 0 and no message. Commands
    // that change data refuse such an operator in login.
    QTest::newRow("reading needs no login")
        << QStringList{u"--user"_s, u"nobody"_s, u"depreciation"_s, u"--year"_s, u"2008"_s} << 0 << QString();
    QTest::newRow("a clean database checks clean") << QStringList{u"check"_s} << 0 << QString();
    QTest::newRow("a ledger date that does not exist")
        << QStringList{u"modifications"_s, u"--ModifyDate2"_s, u"2008-13-01"_s} << 2
        << u"lanshi-cli: --ModifyDate2 2008-13-01: \"2008-13-01\" 不是有效的日期.\n"_s;
    // Trailing text after a valid date is refused, both for asset conditions and for ledger dates.
    // The ledger message also names the option and the value.
    QTest::newRow("a date with trailing text")
        << QStringList{u"assets"_s, u"--AccountDate1"_s, u"2024-01-01xyz"_s} << 2
        << u"lanshi-cli: \"2024-01-01xyz\" 不是有效的日期.\n"_s;
    QTest::newRow("a ledger date with trailing text")
        << QStringList{u"modifications"_s, u"--ModifyDate1"_s, u"2008-01-01 10:00:00 x"_s} << 2
        << u"lanshi-cli: --ModifyDate1 2008-01-01 10:00:00 x: \"2008-01-01 10:00:00 x\" 不是有效的日期.\n"_s;
    QTest::newRow("report without a template")
        << QStringList{u"report"_s, u"--out"_s, u"r.pdf"_s} << 2
        << u"lanshi-cli: report 需要 --template 模板Id 和 --out 文件名 (或 --list)\n"_s;
}

void TestCli::messages()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, errors);
    TScriptedScope scripted;
    TTestDatabase fixture;
    const TRun run = RunFull(QStringList{u"--db"_s, fixture.Path()} + arguments);
    AppPaths::SetProfileDir(QString());
    QCOMPARE(run.Code, exitCode);
    QCOMPARE(run.Errors, errors);
}

void TestCli::login_data()
{
    // Rows run CliLogin for one right. 0 means logged in with the right. 1 means a failed login or
    // a missing right. 2 means no operator given.
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password"); // LANSHI_PASSWORD; a null text leaves it unset
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("shown"); // the message shown by the right check
    // The message the right check shows through the scripted scope, not on the error stream.
    const QString refused = u"\r\n对不起,您没有该功能的操作权限,请与管理员联系(10).\t"_s;
    QTest::newRow("no operator") << QString() << QString() << Right::AssetAdd << 2 << QString();
    // sa logs in without LANSHI_PASSWORD, so its password is empty.
    QTest::newRow("sa with the empty password unset")
        << u"sa"_s << QString() << Right::AssetDelete << 0 << QString();
    QTest::newRow("sa with a wrong password") << u"sa"_s << u"x"_s << Right::AssetAdd << 1 << QString();
    QTest::newRow("unknown operator") << u"nobody"_s << QString() << Right::AssetAdd << 1 << QString();
    QTest::newRow("operator holding the right")
        << u"clerk"_s << u"pw;1"_s << Right::AssetAdd << 0 << QString();
    // The login id is matched without regard to letter case, while the password in the next row is
    // matched exactly.
    QTest::newRow("login id in other letter case")
        << u"CLERK"_s << u"pw;1"_s << Right::AssetAdd << 0 << QString();
    QTest::newRow("password of other letter case")
        << u"clerk"_s << u"PW;1"_s << Right::AssetAdd << 1 << QString();
    QTest::newRow("password unset") << u"clerk"_s << QString() << Right::AssetAdd << 1 << QString();
    // clerk logs in but lacks the right, so the right check shows the refusal message and the code
    // is 1.
    QTest::newRow("right not held") << u"clerk"_s << u"pw;1"_s << Right::AssetDelete << 1 << refused;
}

void TestCli::login()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(int, right);
    QFETCH(int, exitCode);
    QFETCH(QString, shown);
    TScriptedScope scripted;
    TTestDatabase fixture;
    // The clerk's password holds a semicolon, and its Rights text is the comma-separated list
    // `,9,,12,`.
    QVERIFY(fixture.Exec(
        u"insert into operator(LoginId, [Password], Name, Rights) values ('clerk', 'pw;1', '出纳', ',9,,12,')"_s));
    // A null text leaves the variable unset, which differs from an empty password in the
    // environment.
    if (password.isNull())
        qunsetenv("LANSHI_PASSWORD");
    else
        qputenv("LANSHI_PASSWORD", password.toUtf8());
    const int code = CliLogin(user, right);
    // Unset before any comparison so a failing row cannot leave a password for the tests that
    // follow.
    qunsetenv("LANSHI_PASSWORD");
    // Read before Clear, which resets the current operator.
    const QString loggedIn = CurrentOperator().LoginId;
    CurrentOperator().Clear();
    QCOMPARE(code, exitCode);
    QCOMPARE(scripted->MessageTexts(), shown.isEmpty() ? QStringList() : QStringList{shown});
    // Compared without letter case, because a login as CLERK may leave the stored form of the id
    // current.
    if (code == 0)
        QCOMPARE(loggedIn.toLower(), user.toLower());
}

void TestCli::commandNeedingFonts_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("needsFonts");
    QTest::newRow("report") << QStringList{u"report"_s, u"--list"_s} << true;
    QTest::newRow("report after the global options")
        << QStringList{u"--profile"_s, u"p"_s, u"--db"_s, u"x.mdb"_s, u"--user"_s, u"sa"_s, u"report"_s}
        << true;
    QTest::newRow("a database named report") << QStringList{u"--db"_s, u"report"_s, u"assets"_s} << false;
    QTest::newRow("assets") << QStringList{u"assets"_s, u"--AssetName"_s, u"report"_s} << false;
    QTest::newRow("nothing") << QStringList{} << false;
}

void TestCli::commandNeedingFonts()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, needsFonts);
    // CliNeedsGui looks only at the command word after the global options. `report` as a database
    // path or as a condition value doesn't count, and an empty command line needs no fonts.
    QCOMPARE(CliNeedsGui(arguments), needsFonts);
}

void TestCli::reportList()
{
    TScriptedScope scripted;
    TTestDatabase fixture;
    // A template with a comma in its title, so its line must be quoted.
    QVERIFY(fixture.Exec(u"insert into report(Id, GrpId, Title) values (100, 2, '折旧表, 按部门')"_s));
    const TRun run = RunFull({u"--db"_s, fixture.Path(), u"report"_s, u"--list"_s});
    AppPaths::SetProfileDir(QString());
    QCOMPARE(run.Code, 0);
    // Splitting after the final \r\n leaves an empty last element. The line before it, size() - 2,
    // is the last template, Id 100.
    const QStringList lines = run.Output.split(u"\r\n"_s);
    QCOMPARE(lines.first(), u"Id,报表组,标题"_s);
    // The first template comes right after the header. Template 5 only has to appear somewhere in
    // the list.
    QCOMPARE(lines.at(1), u"1,1,资产清单"_s);
    QVERIFY2(lines.contains(u"5,0,资产盘点表"_s), qPrintable(run.Output));
    QCOMPARE(lines.at(lines.size() - 2), u"100,2,\"折旧表, 按部门\""_s);
}

namespace {

// The text of a PDF file as pdftotext reads it.
QString PdfText(const QString &path)
{
    // pdftotext prints the text to standard output ("-") as UTF-8. The call waits at most 60000
    // ms, and if the program cannot run the text is empty.
    QProcess pdftotext;
    pdftotext.start(u"pdftotext"_s, {u"-enc"_s, u"UTF-8"_s, path, u"-"_s});
    pdftotext.waitForFinished(60000);
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

} // namespace

// Templates 1 and 2 are the ones checked by their content. The rows with empty `shown` and
// `notShown` lists check only that a file with content was written.
void TestCli::reportFiles_data()
{
    QTest::addColumn<QStringList>("arguments"); // after "report"
    QTest::addColumn<QString>("file");          // written into a temporary folder
    QTest::addColumn<QStringList>("shown");     // texts of the PDF
    QTest::addColumn<QStringList>("notShown");
    // --user logs in sa, whose login appears as the maker of the table. The company name comes
    // from the Company row, and UseDept leaves out A-3 of another department.
    QTest::newRow("the list of one department with the operator")
        << QStringList{u"--template"_s, u"1"_s, u"--UseDept"_s, u"财务部"_s, u"--user"_s, u"sa"_s}
        << u"list.pdf"_s << QStringList{u"澜石测试单位"_s, u"A-1"_s, u"制表人: sa"_s, u"12,000.00"_s}
        << QStringList{u"A-3"_s};
    QTest::newRow("reduced assets") << QStringList{u"--template"_s, u"1"_s, u"--reduced"_s, u"1"_s}
                                    << u"reduced.pdf"_s << QStringList{u"A-2"_s}
                                    << QStringList{u"A-1"_s, u"A-3"_s};
    QTest::newRow("labels") << QStringList{u"--template"_s, u"2"_s} << u"labels.pdf"_s
                            << QStringList{u"名称: 电脑"_s, u"部门: 人事部"_s} << QStringList{};
    // An Id without a template still writes a file with content, only without any asset in it.
    QTest::newRow("an Id without a template: an empty report")
        << QStringList{u"--template"_s, u"999"_s} << u"empty.pdf"_s << QStringList{} << QStringList{u"A-1"_s};
    QTest::newRow("spreadsheet") << QStringList{u"--template"_s, u"1"_s} << u"list.xlsx"_s << QStringList{}
                                 << QStringList{};
    // The file kind is taken from the extension regardless of letter case.
    QTest::newRow("RTF in capitals") << QStringList{u"--template"_s, u"1"_s} << u"LIST.RTF"_s << QStringList{}
                                     << QStringList{};
}

void TestCli::reportFiles()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, file);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, notShown);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"register.mdb"_s);
    // Asset 2 is reduced and asset 3 is in another department, so the conditions of each row can
    // be seen in the PDF.
    QVERIFY(
        MakeDatabase(path, {u"insert into Company(Id, CompanyName) values (0, '澜石测试单位')"_s,
                            u"insert into assets(Id, Code, Name, UseDept, OriginValue, Reduced) values "
                            "(1, 'A-1', '电脑', '财务部', 12000, 0), (2, 'A-2', '旧电脑', '财务部', 100, 1), "
                            "(3, 'A-3', '打印机', '人事部', 3000, 0)"_s}));
    const QString out = dir.filePath(file);
    TScriptedScope scripted;
    const TRun run = RunFull(QStringList{u"--db"_s, path, u"report"_s, u"--out"_s, out} + arguments);
    // --user logged in sa in this process, so the operator is cleared for the next row.
    CurrentOperator().Clear();
    QVERIFY2(run.Code == 0, qPrintable(run.Errors));
    QVERIFY(scripted->Messages.isEmpty());
    QVERIFY(QFileInfo(out).size() > 0);
    // Only PDFs are read back as text, so non-PDF files return here before pdftotext is run.
    if (shown.isEmpty() && notShown.isEmpty())
        return;
    const QString text = PdfText(out);
    for (const QString &expected : shown)
        QVERIFY2(text.contains(expected), qPrintable(expected + u" not in:\n"_s + text));
    for (const QString &unexpected : notShown)
        QVERIFY2(!text.contains(unexpected), qPrintable(unexpected + u" in:\n"_s + text));
}

// A template whose bytes are no template stops the command with the loader's message; no file is written.
void TestCli::reportOfBrokenTemplate()
{
    TScriptedScope scripted;
    TTestDatabase fixture;
    QVERIFY(fixture.Exec(u"update report set Fr3File=X'3c4c616e736869' where Id=1"_s)); // "<Lanshi"
    QTemporaryDir dir;
    const QString out = dir.filePath(u"list.pdf"_s);
    const TRun run =
        RunFull({u"--db"_s, fixture.Path(), u"report"_s, u"--template"_s, u"1"_s, u"--out"_s, out});
    AppPaths::SetProfileDir(QString());
    QCOMPARE(run.Code, 1);
    // The message starts with the tool's prefix and has more than 20 characters, so it carries the
    // loader's own text after the prefix.
    QVERIFY2(run.Errors.startsWith(u"lanshi-cli: "_s) && run.Errors.size() > 20, qPrintable(run.Errors));
    // The command failed before writing anything, so no output file exists.
    QVERIFY(!QFileInfo::exists(out));
}

void TestCli::reportWithErrorsSaysSo_data()
{
    // The band is placed in an otherwise empty template. The expression column is the part of the
    // error text that must appear.
    QTest::addColumn<QString>("band");       // the template's one band (XML)
    QTest::addColumn<QString>("expression"); // named on stderr
    QTest::newRow("unknown field")
        << u"<Band type=\"MasterData\" name=\"Rows\" height=\"6\" dataSet=\"d\">"
           "<Text x=\"0\" y=\"0\" width=\"50\" height=\"6\">[d.Colour]</Text></Band>"_s
        << u"数据区 Rows 的 [d.Colour]"_s;
    // The data set is unknown, so only the band can be named, not the expression.
    QTest::newRow("missing data set")
        << u"<Band type=\"MasterData\" name=\"Rows\" height=\"6\" dataSet=\"d9\">"
           "<Text x=\"0\" y=\"0\" width=\"50\" height=\"6\">[d9.Code]</Text></Band>"_s
        << u"数据区 Rows"_s;
    QTest::newRow("bad expression")
        << u"<Band type=\"ReportTitle\" name=\"Title\" height=\"6\">"
           "<Text x=\"0\" y=\"0\" width=\"50\" height=\"6\">[SUM(d.Code]</Text></Band>"_s
        << u"数据区 Title 的 [SUM(d.Code]"_s;
}

// The file is written as the preview shows it, with its error marks, but the exit code and stderr say which
// band and expression are wrong.
void TestCli::reportWithErrorsSaysSo()
{
    QFETCH(QString, band);
    QFETCH(QString, expression);
    TScriptedScope scripted;
    TTestDatabase fixture;
    // The band is wrapped in a template document with version and title attributes and encoded as
    // UTF-8.
    const QByteArray xml =
        (u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><LanshiReport version=\"1\" title=\"x\">"_s + band +
         u"</LanshiReport>"_s)
            .toUtf8();
    // The template is stored as a hex blob literal X'…' in template 1, the one the command asks
    // for.
    QVERIFY(
        fixture.Exec(u"update report set Fr3File=X'%1' where Id=1"_s.arg(QString::fromLatin1(xml.toHex()))));
    // One asset, so the data band has a row to print.
    QVERIFY(fixture.Exec(u"insert into assets(Id, Code, Name, Reduced) values (1, 'A-1', '电脑', 0)"_s));
    QTemporaryDir dir;
    const QString out = dir.filePath(u"list.pdf"_s);
    const TRun run =
        RunFull({u"--db"_s, fixture.Path(), u"report"_s, u"--template"_s, u"1"_s, u"--out"_s, out});
    AppPaths::SetProfileDir(QString());
    // The file is still written (checked next), yet the exit code is 1 and the error text names
    // the band.
    QCOMPARE(run.Code, 1);
    QVERIFY2(run.Errors.contains(expression), qPrintable(run.Errors));
    QVERIFY(QFileInfo(out).size() > 0);
}

namespace {

// Three assets: two in service, one with a comma, a quote and a line break in its name and a character
// outside GBK in its note.
bool MakeExportDatabase(const QString &path)
{
    // The note of A-1 holds CR LF. The note of A-3 holds U+1F600, which GBK cannot encode, so the
    // files are compared as GB18030.
    return MakeDatabase(path,
                        {u"insert into assets(Id, Code, Name, AccountDate, OriginValue, AssetNote, Reduced) "
                         "values (1, 'A-1', '电脑, \"笔记本\"', '2004-01-15 00:00:00', 12000.5, '一行'||"
                         "char(13)||char(10)||'二行', 0), (2, 'A-2', '旧电脑', null, 100, null, 1), "
                         "(3, 'A-3', '打印机', '2008-03-05 00:00:00', 1234567.25, '"_s +
                         u"\U0001F600"_s + u"', 0)"_s});
}

QByteArray Gb18030(const QString &text)
{
    // GB18030 covers all of Unicode, so the expected text, emoji included, encodes without loss.
    QStringEncoder encoder("GB18030");
    return encoder.encode(text);
}

QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    // An unreadable or missing file gives an empty array, which fails every comparison.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

void TestCli::exportFiles_data()
{
    // Each expected line ends with its separator (a trailing comma or tab). The rows come in the
    // list's order, not by Id.
    QTest::addColumn<QStringList>("arguments"); // after "export --out FILE"
    QTest::addColumn<QString>("expected");      // the file's text, lines joined by "|"; empty: not text
    QTest::addColumn<QString>("count");
    const QString emoji = u"\U0001F600"_s;
    // The field names may carry blanks after the commas. --reduced 0 drops A-2, so the count is 2,
    // and the CR LF inside the note is kept inside its row.
    QTest::newRow("csv of chosen fields in service")
        << QStringList{u"--format"_s, u"csv"_s,      u"--reduced"_s,
                       u"0"_s,        u"--fields"_s, u"名称, 编码,原值,启用日期,备注"_s}
        << u"名称,编码,原值,启用日期,备注,|打印机,A-3,1234567.25,2008-03-05,%1,|"
           "电脑, \"笔记本\",A-1,12000.5,2004-01-15,一行\r\n二行,|"_s.arg(emoji)
        << u"2"_s;
    // The format name is matched without letter case (TXT), and fields are separated by tabs.
    QTest::newRow("tab-separated text, one asset")
        << QStringList{u"--format"_s, u"TXT"_s, u"--AssetCode"_s, u"A-2"_s, u"--fields"_s, u"编码,名称"_s}
        << u"编码\t名称\t|A-2\t旧电脑\t|"_s << u"1"_s;
    QTest::newRow("xls is the same text")
        << QStringList{u"--format"_s, u"xls"_s, u"--AssetCode"_s, u"A-2"_s, u"--fields"_s, u"编码,名称"_s}
        << u"编码\t名称\t|A-2\t旧电脑\t|"_s << u"1"_s;
    QTest::newRow("nothing chosen by the conditions: the header alone")
        << QStringList{u"--format"_s, u"csv"_s, u"--AssetCode"_s, u"B"_s, u"--fields"_s, u"编码"_s}
        << u"编码,|"_s << u"0"_s;
    // The web page is one element per line, with each cell ending in &nbsp;.
    QTest::newRow("web page")
        << QStringList{u"--format"_s, u"html"_s, u"--AssetCode"_s, u"A-2"_s, u"--fields"_s, u"名称"_s}
        << u"<html>|<head>|<title></title>|</head>|<body>|<table>|<tr>|<td nowrap>名称&nbsp;</td>|</tr>|<tr>|"
           "<td nowrap>旧电脑&nbsp;</td>|</tr>|</table>|</body>|</html>|"_s
        << u"1"_s;
    // No --fields and no conditions: all three assets. Only the workbook's opening bytes are
    // checked.
    QTest::newRow("workbook") << QStringList{u"--format"_s, u"xlsx"_s} << QString() << u"3"_s;
}

void TestCli::exportFiles()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);
    QFETCH(QString, count);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"register.mdb"_s);
    QVERIFY(MakeExportDatabase(path));
    // The name has a space, non-ASCII letters and an unrelated extension, so the format comes from
    // --format alone.
    const QString out = dir.filePath(u"资产 导出.out"_s);
    TScriptedScope scripted;
    const TRun run = RunFull(QStringList{u"--db"_s, path, u"export"_s, u"--out"_s, out} + arguments);
    QVERIFY2(run.Code == 0, qPrintable(run.Errors));
    // Standard output is only the number of assets written and a newline.
    QCOMPARE(run.Output, count + u"\n"_s);
    QVERIFY(scripted->Messages.isEmpty());
    if (expected.isEmpty())
        QVERIFY(FileBytes(out).startsWith("PK"));
    else
        QCOMPARE(FileBytes(out), Gb18030(QString(expected).replace(u'|', u"\r\n"_s)));
}

void TestCli::exportWritesEveryFieldByDefault()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"register.mdb"_s);
    QVERIFY(MakeExportDatabase(path));
    const QString out = dir.filePath(u"all.txt"_s);
    TScriptedScope scripted;
    const TRun run = RunFull({u"--db"_s, path, u"export"_s, u"--format"_s, u"txt"_s, u"--out"_s, out});
    QVERIFY2(run.Code == 0, qPrintable(run.Errors));
    // every field in the list's order, the hidden ones too
    QString header = AssetHeader;
    // Without --fields, 折旧法代码 and Reduced are also written around 折旧法. Tabs separate the fields
    // and each line ends with one more tab.
    header.replace(u",折旧法,"_s, u",折旧法代码,折旧法,Reduced,"_s).replace(u',', u'\t');
    const QByteArray bytes = FileBytes(out);
    QCOMPARE(bytes.left(bytes.indexOf("\r\n")), Gb18030(header + u'\t'));
    // Five line breaks: the header, three assets with the reduced one included, and the CR LF
    // inside A-1's note.
    QCOMPARE(bytes.count("\r\n"), 5); // the header, three rows and the line break inside a note
}

// Reports need the fonts of a GUI application, as lanshi-cli makes one for them.
// The pictures of an asset through the command line: adding with right 23, a damaged file or an asset that
// does not exist refused with nothing stored, the list with a stored picture that cannot be shown, export as
// stored (also of that one), clear and delete.
void TestCli::pictures()
{
    QTemporaryDir dir;
    const QString path = dir.path() + u"/pictures.db"_s;
    // clerk holds right 24 only. Picture 7 is stored as .tif with a single zero byte, which cannot
    // be shown as a picture.
    QVERIFY(MakeDatabase(
        path,
        {u"insert into operator(LoginId, [Password], Name, Rights) values ('clerk', '', '出纳', ',24,')"_s,
         u"insert into assets(Id, Code, Name, Reduced) values (3, 'A-03', '相机', 0)"_s,
         u"insert into assetimages(Id, AssetId, Subject, Ext, Photo) values (7, 3, '扫描件', '.tif', x'00')"_s}));
    // A real 30×20 picture, so its width and height can be checked in the list.
    QImage image(30, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString png = dir.path() + u"/front.PNG"_s;
    QVERIFY(image.save(png, "PNG"));
    // A .jpg file whose bytes are plain text.
    QFile broken(dir.path() + u"/broken.jpg"_s);
    QVERIFY(broken.open(QIODevice::WriteOnly) && broken.write("not a picture") > 0);
    broken.close();
    const QStringList db{u"--db"_s, path};
    // `--user` is added only when a login is given. The operator is cleared after each run so
    // every call starts logged out.
    auto run = [&](const QString &user, const QStringList &arguments) {
        const TRun result =
            RunFull(db + (user.isEmpty() ? QStringList() : QStringList{u"--user"_s, user}) + arguments);
        CurrentOperator().Clear();
        return result;
    };

    TScriptedScope scripted;
    const QStringList add{u"picture-add"_s, u"--asset"_s, u"3"_s, u"--file"_s, png, u"--title"_s, u"正面"_s};
    // No --user is a bad command line (2). clerk lacks the right to add (1). sa stores the picture
    // and prints its new Id 8, the next after 7.
    QCOMPARE(run(QString(), add).Code, 2);
    QCOMPARE(run(u"clerk"_s, add).Code, 1);
    TRun result = run(u"sa"_s, add);
    QCOMPARE(result.Code, 0);
    QCOMPARE(result.Output, u"8\n"_s);
    // The broken file is refused with 已损坏 in the message.
    result = run(u"sa"_s, {u"picture-add"_s, u"--asset"_s, u"3"_s, u"--file"_s, broken.fileName(),
                           u"--title"_s, u"坏"_s});
    QCOMPARE(result.Code, 1);
    QVERIFY2(result.Errors.contains(u"已损坏"_s), qPrintable(result.Errors));
    // a picture of an asset that does not exist is refused and not stored
    result =
        run(u"sa"_s, {u"picture-add"_s, u"--asset"_s, u"999"_s, u"--file"_s, png, u"--title"_s, u"无"_s});
    QCOMPARE(result.Code, 1);
    QVERIFY2(result.Errors.contains(u"Id 为 999 的资产不存在"_s), qPrintable(result.Errors));
    QCOMPARE(result.Output, QString());

    // The file's bytes, for the byte count in the list and the exported copy.
    QFile stored(png);
    QVERIFY(stored.open(QIODevice::ReadOnly));
    const QByteArray bytes = stored.readAll();
    result = run(QString(), {u"pictures"_s, u"--asset"_s, u"3"_s});
    QCOMPARE(result.Code, 0);
    // Picture 7 has no size and a byte count of 1, and its explanation says the format is unknown.
    // Picture 8 shows 30 by 20 and the PNG's byte count, with its extension in lower case.
    QCOMPARE(
        result.Output,
        u"Id,名称,格式,宽,高,字节,说明\r\n7,扫描件,.tif,,,1,未知的图片格式!\r\n8,正面,.png,30,20,%1,\r\n"_s
            .arg(bytes.size()));

    const QString out = dir.path() + u"/out.bin"_s;
    // The export writes the stored bytes as they are, so they equal the PNG file.
    QCOMPARE(run(QString(), {u"picture-export"_s, u"--id"_s, u"8"_s, u"--out"_s, out}).Code, 0);
    QFile exported(out);
    QVERIFY(exported.open(QIODevice::ReadOnly));
    QCOMPARE(exported.readAll(), bytes);
    exported.close();
    // a stored picture the program cannot show is written as it is stored
    QCOMPARE(run(QString(), {u"picture-export"_s, u"--id"_s, u"7"_s, u"--out"_s, out}).Code, 0);
    QVERIFY(exported.open(QIODevice::ReadOnly));
    // The zero byte stored for picture 7 comes out unchanged.
    QCOMPARE(exported.readAll(), QByteArray(1, '\0'));

    // With right 24, clerk may clear a picture and rename it, but deleting needs a right it lacks:
    // exit 1.
    QCOMPARE(run(u"clerk"_s, {u"picture-set"_s, u"--id"_s, u"8"_s, u"--clear"_s}).Code, 0);
    QCOMPARE(run(u"clerk"_s, {u"picture-delete"_s, u"--id"_s, u"8"_s}).Code, 1);
    QCOMPARE(run(u"clerk"_s, {u"picture-rename"_s, u"--id"_s, u"8"_s, u"--title"_s, u"背面"_s}).Code, 0);
    result = run(QString(), {u"pictures"_s, u"--asset"_s, u"3"_s});
    // After the clear, the width, height and byte count of picture 8 are empty, and its title is
    // the new one.
    QVERIFY2(result.Output.endsWith(u"8,背面,.png,,,,\r\n"_s), qPrintable(result.Output));
    QCOMPARE(run(u"sa"_s, {u"picture-delete"_s, u"--id"_s, u"8"_s}).Code, 0);
    // Deleting a picture that is already gone fails with 1.
    QCOMPARE(run(u"sa"_s, {u"picture-delete"_s, u"--id"_s, u"8"_s}).Code, 1);
    result = run(QString(), {u"pictures"_s, u"--asset"_s, u"3"_s});
    // Two line breaks: the header and picture 7.
    QCOMPARE(result.Output.count(u"\r\n"_s), 2);
}

namespace {

// The sheet the import tests read: a column named as no field is (资产名称) beside the captions, one under a
// custom caption (品牌) where the fixture sets it, a quoted comma, a short date and an empty quantity.
const char *const ImportSheet = "编码,资产名称,名称,品牌,原值,启用日期,数量\r\n"
                                "A-1,台式计算机,电脑,联想,4500.5,2008-03-05,2\r\n"
                                "A-2,\"打印机,激光\",打印机,,1200,2009-1-2,\r\n";

// The stored assets the import tests compare, in Id order.
QStringList ImportedAssets()
{
    // The columns the import fills and the order the expected texts use, with spaces between
    // values and empty text for null.
    return TTestDatabase::Rows(u"select Id, Code, Name, GBCode, Str1, OriginValue, AccountDate, Qty, Reduced "
                               "from assets order by Id"_s);
}

// The path of a file the import tests name: SAMPLE is the sample workbook shipped beside the program, any
// other name a file in dir.
QString ImportFile(const QString &name, const QString &dir)
{
    // SAMPLE stands for the build's path to the sample workbook; anything else is a file in the
    // given folder.
    if (name == u"SAMPLE"_s)
        return QStringLiteral(LANSHI_SAMPLE_WORKBOOK);
    return dir + u'/' + name;
}

} // namespace

void TestCli::importFiles_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QStringList>("arguments"); // after "import"; import.csv and SAMPLE stand for their paths
    QTest::addColumn<QString>("output");
    QTest::addColumn<QStringList>("added"); // the stored assets after the fixture's own
    QTest::addColumn<QString>("leftOut");   // the columns no field takes, named on standard error

    // Ids 6 and 7 follow the fixture's asset 5. 品牌 fills Str1 and GBCode stays empty. 2009-1-2 is
    // stored as 2009-01-02, and A-2's empty quantity stays empty.
    const QStringList both{u"6 A-1 电脑  联想 4500.5 2008-03-05 2 0"_s,
                           u"7 A-2 打印机   1200 2009-01-02  0"_s};
    QTest::newRow("headings that are captions")
        << u"sa"_s << QStringList{u"import.csv"_s} << u"2\n"_s << both << u"资产名称"_s;
    QTest::newRow("an operator holding right 9")
        << u"clerk"_s << QStringList{u"import.csv"_s} << u"2\n"_s << both << u"资产名称"_s;
    // The options may come before the file, and [IMPORT] is taken as the name of the CSV's one
    // sheet.
    QTest::newRow("the file after the options, its sheet named")
        << u"sa"_s << QStringList{u"--sheet"_s, u"[IMPORT]"_s, u"import.csv"_s} << u"2\n"_s << both
        << u"资产名称"_s;
    // A dry run still prints the count of 2, but nothing is stored.
    QTest::newRow("a dry run stores nothing") << u"sa"_s << QStringList{u"import.csv"_s, u"--dry-run"_s}
                                              << u"2\n"_s << QStringList{} << u"资产名称"_s;
    // 名称 now takes the 资产名称 column, so the sheet's own 名称 column is the one no field takes.
    QTest::newRow("a field filled from another column")
        << u"sa"_s << QStringList{u"import.csv"_s, u"--map"_s, u"名称=资产名称"_s} << u"2\n"_s
        << QStringList{u"6 A-1 台式计算机  联想 4500.5 2008-03-05 2 0"_s,
                       u"7 A-2 打印机,激光   1200 2009-01-02  0"_s}
        << u"名称"_s;
    QTest::newRow("a field under its custom caption filled from another column")
        << u"sa"_s << QStringList{u"import.csv"_s, u"--map"_s, u"品牌=资产名称"_s} << u"2\n"_s
        << QStringList{u"6 A-1 电脑  台式计算机 4500.5 2008-03-05 2 0"_s,
                       u"7 A-2 打印机  打印机,激光 1200 2009-01-02  0"_s}
        << u"品牌"_s;
    // 编码= and " 原值 = " leave those fields empty once the blanks are trimmed. 国标编号 takes 资产名称. The
    // sheet's 编码 and 原值 columns are then reported as unused.
    QTest::newRow("fields left empty, blanks around the names ignored")
        << u"sa"_s
        << QStringList{u"import.csv"_s,       u"--map"_s, u"编码="_s, u"--map"_s, u" 原值 = "_s, u"--map"_s,
                       u"国标编号=资产名称"_s}
        << u"2\n"_s
        << QStringList{u"6  电脑 台式计算机 联想  2008-03-05 2 0"_s,
                       u"7  打印机 打印机,激光   2009-01-02  0"_s}
        << u"编码, 原值"_s;
    QTest::newRow("the last --map of a field holds")
        << u"sa"_s << QStringList{u"import.csv"_s, u"--map"_s, u"编码=名称"_s, u"--map"_s, u"编码=资产名称"_s}
        << u"2\n"_s
        << QStringList{u"6 台式计算机 电脑  联想 4500.5 2008-03-05 2 0"_s,
                       u"7 打印机,激光 打印机   1200 2009-01-02  0"_s}
        << u"编码"_s;
    // The sample's 字符型1 column matches no caption here, because the fixture changed that caption.
    QTest::newRow("the sample workbook beside the program")
        << u"sa"_s << QStringList{u"SAMPLE"_s} << u"3\n"_s
        << QStringList{u"6 ZC0001 台式计算机   5999.5 2008-01-15 1 0"_s,
                       u"7 ZC0002 办公桌   4800 2008-01-15 4 0"_s,
                       u"8 ZC0003 小型客车   52800 2008-02-01 1 0"_s}
        << u"字符型1"_s; // the fixture captions the first custom field 品牌
}

void TestCli::importFiles()
{
    QFETCH(QString, user);
    QFETCH(QStringList, arguments);
    QFETCH(QString, output);
    QFETCH(QStringList, added);
    QFETCH(QString, leftOut);
    TScriptedScope scripted;
    TTestDatabase fixture;
    // Asset 5 makes the imported assets start at Id 6.
    QVERIFY(
        fixture.Exec(u"insert into assets(Id, Code, Name, Qty, Reduced) values (5, 'Z-9', '旧', 1, 0)"_s));
    // clerk holds right 9, so the import runs for clerk as for sa.
    QVERIFY(fixture.Exec(
        u"insert into operator(LoginId, [Password], Name, Rights) values ('clerk', '', '出纳', ',9,')"_s));
    QVERIFY(
        fixture.Exec(u"insert into keyvalue(KeyId, [Value]) values (4, '品牌')"_s)); // the caption of Str1
    // The sheet is written into the fixture's folder as bytes, its CSV text coming straight from
    // ImportSheet.
    QFile sheet(fixture.Dir() + u"/import.csv"_s);
    QVERIFY(sheet.open(QIODevice::WriteOnly) && sheet.write(ImportSheet) > 0);
    sheet.close();
    // The names in the data rows are replaced by full paths before the run.
    for (QString &argument : arguments)
        if (argument == u"import.csv"_s || argument == u"SAMPLE"_s)
            argument = ImportFile(argument, fixture.Dir());
    const QStringList before = ImportedAssets();

    const TRun run =
        RunFull(QStringList{u"--db"_s, fixture.Path(), u"--user"_s, user, u"import"_s} + arguments);
    CurrentOperator().Clear();
    AppPaths::SetProfileDir(QString());
    // The unused columns are named in one warning on the error stream. Without any, the error
    // stream stays empty.
    QCOMPARE(run.Errors, leftOut.isEmpty()
                             ? QString()
                             : u"lanshi-cli: 警告: 以下列没有对应的字段, 不会导入: %1\n"_s.arg(leftOut));
    QCOMPARE(run.Code, 0);
    QCOMPARE(run.Output, output);
    QVERIFY(scripted->Messages.isEmpty());
    // The fixture's asset is unchanged and the new assets follow it.
    QCOMPARE(ImportedAssets(), before + added);
}

void TestCli::importRefused_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QStringList>("arguments"); // after "import"; a name stands for its path in the folder
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("error"); // part of the message on standard error; empty: no message there
    QTest::addColumn<QString>("shown"); // the message shown by the right check

    // Row 2 is the first data row, under the header. A name cannot be a date, so the whole import
    // is refused before anything is stored.
    QTest::newRow("a value a field cannot take")
        << u"sa"_s << QStringList{u"import.csv"_s, u"--map"_s, u"启用日期=资产名称"_s} << 1
        << u"第 2 行, 列“资产名称”, 值“台式计算机”: \"台式计算机\" 不是有效的日期"_s << QString();
    // The trigger below refuses only the second data row. Row A-1 was already written, but the
    // stored assets are compared unchanged, so that row does not stay.
    QTest::newRow("a statement the database refuses after a row was written")
        << u"sa"_s << QStringList{u"import.csv"_s, u"--map"_s, u"国标编号=资产名称"_s} << 1 << u"拒绝"_s
        << QString();
    QTest::newRow("an operator without right 9")
        << u"viewer"_s << QStringList{u"import.csv"_s} << 1 << QString()
        << u"\r\n对不起,您没有该功能的操作权限,请与管理员联系(9).\t"_s;
    // Without the right, the missing file is never looked at: the right message is shown, not the
    // file error.
    QTest::newRow("without right 9 the file is not read")
        << u"viewer"_s << QStringList{u"none.xlsx"_s} << 1 << QString()
        << u"\r\n对不起,您没有该功能的操作权限,请与管理员联系(9).\t"_s;
    QTest::newRow("without right 9 a dry run too")
        << u"viewer"_s << QStringList{u"import.csv"_s, u"--dry-run"_s} << 1 << QString()
        << u"\r\n对不起,您没有该功能的操作权限,请与管理员联系(9).\t"_s;
    QTest::newRow("an operator who is none")
        << u"nobody"_s << QStringList{u"import.csv"_s} << 1 << u"登录失败"_s << QString();
    // With no --user the command line is refused (2) and the message names --user.
    QTest::newRow("no operator") << QString() << QStringList{u"import.csv"_s} << 2 << u"--user"_s
                                 << QString();
    QTest::newRow("a file that is not there")
        << u"sa"_s << QStringList{u"none.xlsx"_s} << 1 << u"none.xlsx不存在"_s << QString();
    QTest::newRow("a broken workbook")
        << u"sa"_s << QStringList{u"broken.xlsx"_s} << 1 << u"broken.xlsx"_s << QString();
    QTest::newRow("a sheet the file has not")
        << u"sa"_s << QStringList{u"import.csv"_s, u"--sheet"_s, u"资产"_s} << 1 << u"没有名为资产的工作表"_s
        << QString();
    // A --map whose field caption or sheet heading does not exist, or that lacks its "=" or a
    // value, is a bad command line (2).
    QTest::newRow("a caption no field has")
        << u"sa"_s << QStringList{u"import.csv"_s, u"--map"_s, u"颜色=名称"_s} << 2 << u"“颜色”"_s
        << QString();
    QTest::newRow("a heading the sheet has not")
        << u"sa"_s << QStringList{u"import.csv"_s, u"--map"_s, u"名称=品名"_s} << 2 << u"“品名”"_s
        << QString();
    QTest::newRow("a map without its heading")
        << u"sa"_s << QStringList{u"import.csv"_s, u"--map"_s, u"名称"_s} << 2 << u"--map"_s << QString();
    QTest::newRow("a map without a value")
        << u"sa"_s << QStringList{u"import.csv"_s, u"--map"_s} << 2 << u"--map"_s << QString();
    QTest::newRow("no file") << u"sa"_s << QStringList{u"--dry-run"_s} << 2 << u"文件"_s << QString();
    QTest::newRow("two files") << u"sa"_s << QStringList{u"import.csv"_s, u"none.xlsx"_s} << 2
                               << u"一个文件"_s << QString();
    QTest::newRow("an option import has not")
        << u"sa"_s << QStringList{u"import.csv"_s, u"--fields"_s, u"编码"_s} << 2 << u"--fields"_s
        << QString();
    QTest::newRow("two sheets") << u"sa"_s
                                << QStringList{u"import.csv"_s, u"--sheet"_s, u"a"_s, u"--sheet"_s, u"b"_s}
                                << 2 << u"--sheet"_s << QString();
}

// Whatever refuses an import, the stored assets stay as they were.
void TestCli::importRefused()
{
    QFETCH(QString, user);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, error);
    QFETCH(QString, shown);
    TScriptedScope scripted;
    TTestDatabase fixture;
    QVERIFY(
        fixture.Exec(u"insert into assets(Id, Code, Name, Qty, Reduced) values (5, 'Z-9', '旧', 1, 0)"_s));
    // viewer holds right 12 only, not the right 9 that import needs.
    QVERIFY(fixture.Exec(
        u"insert into operator(LoginId, [Password], Name, Rights) values ('viewer', '', '查看', ',12,')"_s));
    // the database refuses the second row of a sheet only where 国标编号 takes 资产名称
    QVERIFY(fixture.Exec(u"create trigger refuse before insert on assets when new.GBCode = '打印机,激光' "
                         "begin select raise(abort, '拒绝'); end"_s));
    QFile sheet(fixture.Dir() + u"/import.csv"_s);
    QVERIFY(sheet.open(QIODevice::WriteOnly) && sheet.write(ImportSheet) > 0);
    sheet.close();
    QFile broken(fixture.Dir() + u"/broken.xlsx"_s);
    // The file begins with the bytes a workbook begins with but holds no workbook, so it is read
    // as a damaged one and not refused by its name.
    QVERIFY(broken.open(QIODevice::WriteOnly) && broken.write("PK\x03\x04 and nothing of a workbook") > 0);
    broken.close();
    // Every argument with a dot is a file name (import.csv, none.xlsx, broken.xlsx); options and
    // maps have none.
    for (QString &argument : arguments)
        if (argument.contains(u'.'))
            argument = ImportFile(argument, fixture.Dir());
    const QStringList before = ImportedAssets();

    // An empty user leaves out --user entirely.
    const QStringList login = user.isEmpty() ? QStringList() : QStringList{u"--user"_s, user};
    const TRun run =
        RunFull(QStringList{u"--db"_s, fixture.Path()} + login + QStringList{u"import"_s} + arguments);
    CurrentOperator().Clear();
    AppPaths::SetProfileDir(QString());
    QCOMPARE(run.Code, exitCode);
    if (error.isEmpty())
        QCOMPARE(run.Errors, QString());
    else
        QVERIFY2(run.Errors.contains(error), qPrintable(run.Errors));
    // No refused import prints a count.
    QCOMPARE(run.Output, QString());
    QCOMPARE(scripted->MessageTexts(), shown.isEmpty() ? QStringList() : QStringList{shown});
    // Whatever refused the import, the stored assets are compared unchanged.
    QCOMPARE(ImportedAssets(), before);
}

void TestCli::importInvalidRows_data()
{
    QTest::addColumn<QStringList>("flags");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QStringList>("errors"); // each on standard error
    QTest::addColumn<QStringList>("added");

    // Sheet rows count from the header as row 1. Rows 3 and 4 are refused; row 5 is blank and
    // skipped. Rows 2 and 6 pass, their amounts written as "1,234.50" and ￥50 and their dates as
    // 2024/3/7 and 20240307.
    const QStringList problems{u"第 3 行, 列“名称”, 值“”: 资产名称必须填写."_s,
                               u"第 4 行, 列“原值”, 值“12元”: \"12元\" 不是有效的数字."_s,
                               u"第 4 行, 列“启用日期”, 值“2024-02-30”: \"2024-02-30\" 不是有效的日期"_s,
                               u"跳过了 1 个空行."_s};
    // Without --skip-invalid, the two refused rows stop everything: exit 1 and nothing stored.
    QTest::newRow("refused rows stop the import")
        << QStringList{} << 1 << QString()
        << problems + QStringList{u"2 行的数据不能导入, 没有导入任何数据"_s} << QStringList{};
    // With --skip-invalid, rows 2 and 6 are stored as Ids 6 and 7, 1234.5 and 50 on 2024-03-07.
    QTest::newRow("the other rows stored when told")
        << QStringList{u"--skip-invalid"_s} << 0 << u"2\n"_s
        << problems + QStringList{u"2 行的数据不能导入, 已跳过"_s}
        << QStringList{u"6 电脑 1234.5 2024-03-07"_s, u"7 椅子 50 2024-03-07"_s};
    // A dry run lists the same problems and prints the count it would store, but it writes nothing
    // and omits the closing line.
    QTest::newRow("a trial run skipping them")
        << QStringList{u"--skip-invalid"_s, u"--dry-run"_s} << 0 << u"2\n"_s << problems << QStringList{};
}

// Every row is checked before anything is stored; rows that fail are listed with row, column, value and
// reason.
void TestCli::importInvalidRows()
{
    QFETCH(QStringList, flags);
    QFETCH(int, exitCode);
    QFETCH(QString, output);
    QFETCH(QStringList, errors);
    QFETCH(QStringList, added);
    TScriptedScope scripted;
    TTestDatabase fixture;
    // Asset 5 exists so the query below can tell the imported rows by Id > 5.
    QVERIFY(fixture.Exec(u"insert into assets(Id, Name, Reduced) values (5, '旧', 0)"_s));
    QFile sheet(fixture.Dir() + u"/rows.csv"_s);
    QVERIFY(sheet.open(QIODevice::WriteOnly) && sheet.write("名称,原值,启用日期,备注\r\n"
                                                            "电脑,\"1,234.50\",2024/3/7,\r\n"
                                                            ",5,2024-1-1,无名\r\n"
                                                            "桌子,12元,2024-02-30,\r\n"
                                                            ",,,\r\n"
                                                            "椅子,￥50,20240307,好\r\n") > 0);
    sheet.close();
    const QString rows = u"select Id, Name, OriginValue, AccountDate from assets where Id > 5 order by Id"_s;

    const TRun run = RunFull(QStringList{u"--db"_s, fixture.Path(), u"--user"_s, u"sa"_s, u"import"_s,
                                         fixture.Dir() + u"/rows.csv"_s} +
                             flags);
    CurrentOperator().Clear();
    AppPaths::SetProfileDir(QString());
    QCOMPARE(run.Code, exitCode);
    QCOMPARE(run.Output, output);
    // Each expected line must appear somewhere on the error stream; their order is not checked.
    for (const QString &error : std::as_const(errors))
        QVERIFY2(run.Errors.contains(error), qPrintable(run.Errors));
    QCOMPARE(TTestDatabase::Rows(rows), added);
}

// The sample workbook beside the program is the model of a source file: its first row has the caption of
// every field the import fills, in the import's order, so that each maps by itself.
void TestCli::sampleWorkbookHasEveryImportCaption()
{
    TScriptedScope scripted;
    TTestDatabase fixture;
    LoadCustomFieldLabels(); // the default captions of a new database
    TAssetsSet target;
    QStringList captions;
    // The captions in the order the import fills the fields.
    for (const TImportMapping &row : AssetImportMapping(target))
        captions.append(row.Label);
    const TSheetData sheet = OpenSheetSource(QStringLiteral(LANSHI_SAMPLE_WORKBOOK))->ReadSheet(0);
    // The sample's first row must equal that list. Its three data rows are the ones importFiles
    // stores from it.
    QCOMPARE(sheet.Columns, captions);
    QCOMPARE(sheet.Rows.size(), 3);
}

void TestCli::backupAndRestore()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"a.mdb"_s);
    QVERIFY(MakeDatabase(path, {u"insert into assets (Id, Code, Name) values (1, 'ZC1', '电脑')"_s,
                                u"insert into operator(LoginId, [Password], Name, Rights) "
                                u"values ('clerk', '', '出纳', ',9,')"_s}));
    const QString backup = dir.filePath(u"saved.bak"_s);
    const QStringList db{u"--db"_s, path};
    // The asset codes, taken from the second CSV column after the header line. A trailing \r stays
    // only on the last column.
    auto names = [&] {
        const QStringList lines = Run(db + QStringList{u"assets"_s}).second.split(u'\n', Qt::SkipEmptyParts);
        QStringList codes;
        for (const QString &line : lines.mid(1))
            codes.append(line.section(u',', 1, 1));
        codes.sort(); // the list is in the order of the names
        return codes;
    };

    // right 17 is needed, as for the window
    const TRun refusedUser = RunFull(db + QStringList{u"--user"_s, u"clerk"_s, u"backup"_s, backup});
    // clerk holds right 9 but not 17, so the backup is refused and no file appears.
    QCOMPARE(refusedUser.Code, 1);
    QVERIFY(!QFileInfo::exists(backup));
    QCOMPARE(RunFull(db + QStringList{u"backup"_s, backup}).Code, 2); // no --user

    const TRun saved = RunFull(db + QStringList{u"--user"_s, u"sa"_s, u"backup"_s, backup});
    QCOMPARE(saved.Code, 0);
    // On success the tool prints the backup's path with native separators.
    QCOMPARE(saved.Output, QDir::toNativeSeparators(backup) + u"\n"_s);
    {
        // Asset 2 is added after the backup, so a restore must remove it again.
        TScriptedScope scripted;
        QVERIFY(GlobalDatabase().Connect(TDBConfiger::JetConnectionString(QString(), path)));
        GlobalDatabase().Execute(u"insert into assets (Id, Code, Name) values (2, 'ZC2', '打印机')"_s);
        GlobalDatabase().SetConnected(false);
    }
    QCOMPARE(names(), (QStringList{u"ZC1"_s, u"ZC2"_s}));

    // a file that is no backup is refused and nothing changes
    const QString text = dir.filePath(u"list.csv"_s);
    // A CSV file, not a database, to try as a backup.
    QFile file(text);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("Code,Name\r\nZC1,x\r\n");
    file.close();
    const TRun refused = RunFull(db + QStringList{u"--user"_s, u"sa"_s, u"restore"_s, text});
    QCOMPARE(refused.Code, 1);
    QVERIFY2(refused.Errors.contains(u"不是本系统的数据库文件"_s), qPrintable(refused.Errors));
    QCOMPARE(names(), (QStringList{u"ZC1"_s, u"ZC2"_s}));

    // The restore brings the file back to the state of the backup: only ZC1.
    const TRun restored = RunFull(db + QStringList{u"--user"_s, u"sa"_s, u"restore"_s, backup});
    QCOMPARE(restored.Code, 0);
    // The printed path names a file that exists after the restore.
    QVERIFY(QFileInfo::exists(restored.Output.trimmed()));
    QCOMPARE(names(), QStringList{u"ZC1"_s});
}

// The full test main creates a GUI-capable application object, which the report and picture tests
// here use.
QTEST_MAIN(TestCli)
#include "test_cli.moc"
