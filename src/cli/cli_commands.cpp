/*
 * Implements a command-line front end that reuses the desktop program's database session, data
 * sets, checks and rights. RunCli points the output streams and clears the operator, then hands
 * the arguments to RunCommand. RunCommand applies --profile, takes --db, --server and --user from
 * anywhere in the line, and passes the first remaining word to one command function. Most commands
 * check their options before connecting, connect through ConnectSession or ConnectDatabase, and
 * log in through CliLogin or TryLogin when they change data. They write UTF-8 CSV through the
 * shared CsvLine buffer and return 2 for a bad command line and 1 for a failed connection, login
 * or database step, with check also returning 1 for what it finds.
 */
#include "cli_commands.h"

#include "app/db_configer.h"
#include "app/globals.h"
#include "assets/asset_import.h"
#include "assets/asset_set.h"
#include "assets/collected_data.h"
#include "data/database_errors.h"
#include "data/schema.h"
#include "data/stored_values.h"
#include "depreciation/depreciation_tables.h"
#include "exchange/csv_line.h"
#include "exchange/data_export.h"
#include "exchange/export_field_choice.h"
#include "exchange/sheet_source.h"
#include "maintenance/backup.h"
#include "maintenance/register_check.h"
#include "records/accessories_set.h"
#include "records/asset_image_set.h"
#include "records/image_strip.h"
#include "records/repair_set.h"
#include "reports/asset_sumset.h"
#include "reports/record_reports.h"
#include "reports/rep.h"
#include "reports/report_export.h"
#include "settings/company.h"
#include "settings/custom_labels.h"
#include "support/about_info.h"
#include "support/app_paths.h"
#include "support/bug_report.h"
#include "support/edit_rules.h"
#include "support/errors.h"
#include "support/interaction.h"
#include "support/link.h"
#include "support/link_set.h"
#include "users/login.h"
#include "users/operator.h"
#include "users/rights.h"

#include <algorithm>
#include <cstdio>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>

namespace {

// Printed whole in two cases: to the output with exit 0 for --help or -h as the first word, and to
// the error stream with exit 2 when no command is given. The text is not built from the parsers
// below, so an option added to a command needs its line here as well.
const char *const Usage = R"(lanshi-cli - command-line tool of 澜石固定资产管理系统

Usage:
  lanshi-cli init-db FILE      create a new database file with every table and the rows a
                               new database needs (the file must not exist yet)
  lanshi-cli init-db           the same in the empty PostgreSQL database named by --server or
                               by the profile's cfg.ini
  lanshi-cli assets [--reduced 0|1] [--FIELD VALUE ...] [--sql]
                               the asset list as CSV; FIELD is any condition of the finder:
                               AssetCode, AssetName, PartNo, GBCode, Factory, AssetKind (begins
                               with), UseState, UseDept, AddType, LayPlace, Depositary,
                               AccountDate1/2 (yyyy-mm-dd), OriginValue1/2, EndValue1/2,
                               UseYears1/2, YearR with MonthR (depreciation ended), Str1..Str6,
                               Float11..Float32, Date11..Date32, IsDepr, Changed, Repaired (0|1);
                               --sql prints the statement instead of the rows
  lanshi-cli depreciation --year Y [--month M] [--kind K] [--dept D]
                               the monthly depreciation table as CSV, or with no month the
                               yearly table month by month; K is a class prefix, D part of a
                               department name; the tables are computed, so there is no --sql
  lanshi-cli repairs [--SendDate1 D] [--SendDate2 D] [--RepairDate1 D] [--RepairDate2 D]
                   [--Malfunction T] [--RepairDetails T] [--Fund1 N] [--Fund2 N] [--Handman T]
                   [--Sanctionman T] [--Note T] [--sql]
                               the repair ledger of all assets as CSV: dates (yyyy-mm-dd) and
                               costs from/to, the fault and the repair containing T, applicant
                               and approver equal to T, the note ending with T
  lanshi-cli modifications [--AssetId N] [--ModifyDate1 D] [--ModifyDate2 D] [--ModifyReason T]
                   [--Handman T] [--Sanctionman T] [--Remark T] [--sql]
                               the modification ledger of all assets as CSV: one asset's Id,
                               dates from/to, the reason and the remark containing T, applicant
                               and approver equal to T; --sql prints the statement instead
  lanshi-cli history --asset ID
                               the life of asset ID as three CSV sections, each with its own
                               header and a blank line between them: its modifications, its
                               repairs and its accessories; an Id that is no asset is a bad
                               command line
  lanshi-cli check             what the program did not put in the database, as CSV with the
                               columns 表,Id,字段,值,说明 (table, the row's Id or key, column,
                               the value as stored, why): triggers, views and tables it does
                               not create, tables and columns missing or of another type,
                               values it cannot read, texts longer than their column and
                               records of assets that do not exist, then what SQLite's
                               integrity check reports (in 说明 alone); the exit code is 1 when
                               anything is found and 0 when the database is clean
  lanshi-cli report --template ID --out FILE [--reduced 0|1] [--FIELD VALUE ...]
                               prints report template ID over the asset list chosen as for
                               assets (the same conditions) into FILE: PDF, JPEG (one picture
                               per page: list.jpg becomes list_1.jpg, list_2.jpg, ... when there
                               are several), RTF or a spreadsheet, by its extension (.pdf,
                               .jpg, .jpeg, .rtf, .xlsx); the asset list is the
                               template's data set d, the company's data and the operator of
                               --user its variables (u_Company, u_Operator, ...). An Id
                               without a template prints an empty report
  lanshi-cli report --list     the report templates as CSV: Id, group (报表组), title
  lanshi-cli export --format txt|xls|html|csv|xlsx --out FILE [--fields "编码,名称,..."]
                   [--reduced 0|1] [--FIELD VALUE ...]
                               writes the asset list chosen as for assets (the same conditions)
                               into FILE as the export window writes it: tab-separated text
                               (txt, and xls, the same text), a web page, comma-separated text
                               (GBK, CR LF, each value followed by the separator, nothing
                               quoted) or an Excel workbook; --fields names the columns by
                               their captions in the order wanted (default: every field in the
                               list's order); prints the number of assets written
  lanshi-cli import FILE --user ID [--sheet NAME] [--map CAPTION=HEADING ...] [--dry-run]
                 [--skip-invalid]
                               stores every row of a sheet of FILE (.xls, .xlsx, CSV or
                               tab-separated text) as a new asset, as the import window does:
                               the first sheet unless --sheet names one; each field takes the
                               column whose heading is its caption or the editor's label
                               (编码 or 资产编码, 名称 or 资产名称, ...; letter case ignored),
                               --map 名称=品名 fills a field from another column and
                               --map 备注= leaves it empty (repeatable); columns no field
                               takes are named on stderr; rows with every mapped cell empty
                               are skipped; a row with a value its field cannot take or that
                               the asset editor would refuse is listed on stderr (row,
                               column, value, reason) and nothing is stored (exit 1), unless
                               --skip-invalid stores the other rows; all rows are stored or
                               none; --dry-run converts them and stores nothing; prints the
                               number of assets stored (or that would be)
  lanshi-cli composition --by INDEX [--as-of YYYY-MM]
                               the composition of the assets in service as CSV: per value of
                               the grouping INDEX (0 资产名称, 1 资产类别, 2 增加方式, 3 使用部门,
                               4 使用情况, 5 存放地点, 6 保管人) the count, the original,
                               residual and net values and the shares of the totals; net
                               values at the end of the month --as-of (default: this month)
  lanshi-cli pictures --asset N
                               the pictures of asset N as CSV: Id, title, format, width and
                               height in pixels, bytes, and why a stored picture cannot be shown
  lanshi-cli picture-add --asset N --file F --title T
                               adds the picture file F (JPEG, BMP, ICO, EMF, WMF, PNG, GIF; up to
                               20 MB and 10000 pixels a side) to asset N; prints the new Id
  lanshi-cli picture-rename --id N --title T
  lanshi-cli picture-set --id N (--file F | --clear)
                               replaces picture N by the file F, or clears it (the format stays)
  lanshi-cli picture-delete --id N
  lanshi-cli picture-export --id N --out F
                               writes picture N to F as it is stored (its own format), also
                               one the program cannot show
  lanshi-cli stocktake FILE [--apply] [--differences] [--reduced 0|1] [--FIELD VALUE ...]
                               stocktaking of the asset list chosen as for assets against the
                               collector file FILE (lines "barcode,count"; GBK or UTF-8): the
                               table as CSV (条形码, 原来数量, 盘点数量, 相差), an empty line, then
                               the barcodes that match no asset with their summed counts, line
                               numbers and file; --differences shows only the rows that differ;
                               --apply (with --user) writes the counted quantities in one
                               transaction, as "更新" in the stocktaking window does
  lanshi-cli backup FILE --user ID
                               copies the whole database to FILE (replacing it), as 备份 of
                               自动备份与恢复 does; prints the file written
  lanshi-cli restore FILE --user ID
                               replaces the whole database by the backup FILE without asking;
                               a file that is not a sound backup of a register is refused and
                               nothing changes; the current database is kept beside it as a
                               safety copy first, whose name is printed
  lanshi-cli about             the product, its version and code, the support addresses (from
                               section [support] of cfg.ini) and the libraries it ships with
                               and their licences, as CSV (项目, 内容)
  lanshi-cli feedback --note TEXT [--email ADDRESS] [--show]
                               sends the note as the feedback form does, with the company's
                               name, address, postal code, manager and telephone as contact;
                               --show prints the text instead of sending it; the exit code is
                               1 when the send fails (the reason on stderr)
  lanshi-cli links [--add --title T (--url URL | --file F) [--note N] | --delete ID]
                               the links of the tools menu as CSV: Id, title (标题), file (文件),
                               parameters (参数) and description (说明); --add stores a web
                               link to URL or a link to the document or program F (which must
                               exist) at the end of the menu, --delete ID removes one
  lanshi-cli --help            show this text

Output is UTF-8 CSV with a header of column captions: amounts with two decimals, dates as
yyyy-mm-dd, empty for no value; custom fields carry the captions set in the program. The exit
code is 0 on success, 1 on a database error and 2 on a bad command line.

Options for commands that open a database:
  --db FILE                    the SQLite database file to work on
  --server CONNECTION          the database server to work on, as a connection string:
                               "Provider=PostgreSQL;Data Source=HOST;Port=5432;
                               Initial Catalog=DATABASE;User ID=NAME;Password=SECRET"
  --profile DIR                the folder of cfg.ini and the default database
  --user ID                    the operator a command that changes data works as; the password
                               is read from the environment variable LANSHI_PASSWORD (empty when
                               it is unset), and the operator needs the same right as the window
                               that does the job. assets, depreciation, repairs, modifications,
                               history, composition, export, check and the list of links only
                               read and need no login; init-db makes a new file and needs none
                               either.
                               report logs in only when --user is given, with the print right.
                               import needs right 9 (also with --dry-run); picture-add,
                               picture-set and picture-delete need rights 23, 24 and 25;
                               picture-rename and stocktake --apply need a login only; backup and restore
                               need right 17; links --add and --delete need right 10007.
)";

// Where the results and the messages go (standard output and error unless a test asks otherwise).
FILE *Out = stdout;
// RunCli points these two streams elsewhere for the length of one command and then restores them.
// Every writer in this file goes through Out or Err, not through stdout or stderr directly.
FILE *Err = stderr;
// The operator of --user: a command that changes data passes it to CliLogin with the right of the window
// that does the same job before it changes anything.
QString UserId;

// Every message starts with the tool's name and ends with a newline. A database trouble message is
// split into its sentence and one line of detail.
void PrintError(const QString &message)
{
    // A database's trouble is its sentence; the driver's text and the statement follow on one line.
    if (StartsWithTroubleSentence(message)) {
        // The sentence ends at the first CR LF. What follows may span several lines, and
        // simplified() folds it into one. Example: "sentence\r\ndriver text\n select …" prints
        // "lanshi-cli: sentence" and then "driver text select …".
        const qsizetype end = message.indexOf(QStringLiteral("\r\n"));
        std::fprintf(Err, "lanshi-cli: %s\n%s\n", qUtf8Printable(message.left(end)),
                     qUtf8Printable(message.mid(end + 2).simplified()));
        return;
    }
    std::fprintf(Err, "lanshi-cli: %s\n", qUtf8Printable(message));
}

// A command that changes data needs --user; false, with the message, when it was not given.
bool RequireUser()
{
    // Only checks that --user was given. The password and the right are checked after the
    // connection, by CliLogin or TryLogin. Callers turn false into exit code 2.
    if (!UserId.isEmpty())
        return true;
    PrintError(QStringLiteral("修改数据的命令需要 --user 操作员"));
    return false;
}

// Writes text to the output whole: a NUL inside a stored text is written like any other character.
void Write(const QString &text)
{
    // toUtf8 keeps embedded NUL characters in the byte array, and fwrite with an explicit length
    // writes them, where fputs would stop at the first one.
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), Out);
}

// "--name value" pairs of a command line, and the flags among flagNames (options without a value); false
// with a message when an option has no value.
bool ParseOptions(const QStringList &arguments, QList<QPair<QString, QString>> &options, QStringList &flags,
                  const QStringList &flagNames = {QStringLiteral("sql")})
{
    // Every argument must start with --. A flag takes only itself. Any other option takes the next
    // argument as its value, even when that argument starts with -- too: "--AssetName --sql" gives
    // AssetName the value "--sql". Repeated options and flags are all kept, in order.
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (!argument.startsWith(QLatin1String("--"))) {
            PrintError(QStringLiteral("多余的参数: %1").arg(argument));
            return false;
        }
        // A lone "--" gives an empty name, which is then handled as an option that needs a value.
        const QString name = argument.mid(2);
        if (flagNames.contains(name)) {
            flags.append(name);
            continue;
        }
        if (i + 1 >= arguments.size()) {
            PrintError(QStringLiteral("%1 需要一个值").arg(argument));
            return false;
        }
        options.append({name, arguments.at(++i)});
    }
    return true;
}

// The conditions of the asset list that compare amounts.
bool IsAmountCondition(const QString &fieldName)
{
    // Only the bounds of the original and end values. Other numeric conditions, such as Float11,
    // are not passed through CheckedAmount.
    static const QStringList names{QStringLiteral("OriginValue1"), QStringLiteral("OriginValue2"),
                                   QStringLiteral("EndValue1"), QStringLiteral("EndValue2")};
    return names.contains(fieldName);
}

// The connection string of --server.
QString ServerConnection;

// Connects the session to --db FILE, to --server, or to what the profile's cfg.ini names.
bool ConnectSession(const QString &file)
{
    // --db comes before --server, and --server before cfg.ini. The file is made absolute before it
    // goes into the connection string, so a relative --db is resolved against the current
    // directory when the command runs.
    const QString connection =
        !file.isEmpty() ? TDBConfiger::JetConnectionString(QString(), QFileInfo(file).absoluteFilePath())
        : !ServerConnection.isEmpty() ? ServerConnection
                                      : TDBConfiger().GetConnectionString();
    return GlobalDatabase().Connect(connection);
}

// Connects the session and loads the custom field captions, as the program does once connected.
bool ConnectDatabase(const QString &file)
{
    // Commands that need only the connection (check, backup, restore, feedback, links and init-db
    // on a server) call ConnectSession directly and skip the captions. An exception while loading
    // them becomes a message and a false result, which callers turn into exit code 1.
    if (!ConnectSession(file))
        return false;
    try {
        LoadCustomFieldLabels();
    } catch (const Exception &error) {
        PrintError(error.Message());
        return false;
    }
    return true;
}

// The line being written, its buffer kept for the next.
TCsvLine CsvLine;

// End closes the line held in CsvLine. Its bytes are then written raw with their length, so a NUL
// inside a value does not cut the line.
void WriteCsvLine()
{
    CsvLine.End();
    std::fwrite(CsvLine.Bytes().data(), 1, CsvLine.Bytes().size(), Out);
}

// One CSV line of the texts, each quoted where it needs to be.
void WriteCsvRow(const QStringList &texts)
{
    // Clear empties what the previous line left in the shared buffer. History passes an empty list
    // to get the blank line between its sections.
    CsvLine.Clear();
    for (const QString &text : texts)
        CsvLine.AddText(text);
    WriteCsvLine();
}

// Writes the shown fields of every row.
void WriteCsv(TDataSet &ds)
{
    // Hidden fields are left out of both the header and the rows. The indexes of the shown fields
    // are collected once, so every row writes the same columns in the header's order. Rows are
    // read by number rather than by moving the data set's cursor.
    QList<int> shown;
    QStringList header;
    for (int i = 0; i < ds.FieldCount(); ++i) {
        if (ds.Field(i)->Visible()) {
            shown.append(i);
            header.append(ds.Field(i)->DisplayLabel());
        }
    }
    WriteCsvRow(header);
    for (int row = 0; row < ds.RecordCount(); ++row) {
        CsvLine.Clear();
        for (const int field : shown)
            CsvLine.AddValue(ds, row, field);
        WriteCsvLine();
    }
}

// Sets a condition field to the text of an option. A date is the whole value: "2024-01-01xyz" is no date,
// not the first of January. Throws EConvertError.
void SetOptionValue(TField &field, const QString &value)
{
    // Accepts yyyy-m-d, optionally followed by hh:mm:ss after a space or a T, with blanks around.
    // Example: "2024-1-5" and "2024-01-05 08:00:00" pass, while "5/1/2024" and "2024-01-05 8:00"
    // are refused here.
    static const QRegularExpression wholeDate(
        QStringLiteral("^\\s*\\d{4}-\\d{1,2}-\\d{1,2}(?:[ T]\\d{2}:\\d{2}:\\d{2})?\\s*$"));
    // A blank value skips the pattern and goes straight to SetValue. Fields other than dates are
    // converted by SetValue alone.
    if (field.DataType() == TFieldType::DateTime && !value.trimmed().isEmpty() &&
        !wholeDate.match(value).hasMatch())
        throw EConvertError(QStringLiteral("\"%1\" 不是有效的日期.").arg(value));
    field.SetValue(value);
}

// Takes the conditions of the asset list (--reduced and the finder's fields) into conditions, checked before
// any database is opened; 0 when they are good, otherwise the exit code after the message.
int ReadAssetConditions(const QList<QPair<QString, QString>> &options, TAssetWhere &conditions)
{
    // The conditions live in a TAssetWhere of their own, not in an asset set, so they can be
    // filled and checked before any connection exists. SetAssetConditions later copies them into
    // the set.
    try {
        conditions.DataSet()->Edit();
        for (const auto &[name, value] : options) {
            // --reduced is the only option whose name differs from its field. Every other option
            // name must be a field of the condition row.
            TField *field = conditions.DataSet()->FindField(
                name == QLatin1String("reduced") ? QStringLiteral("Reduced") : name);
            if (!field) {
                PrintError(QStringLiteral("未知的条件: --%1").arg(name));
                // An unknown name ends the command with 2 before any database is opened.
                return 2;
            }
            SetOptionValue(*field, value);
            // amount conditions take what an amount box takes: no value of a size no asset can hold
            if (IsAmountCondition(field->FieldName()))
                CheckedAmount(field->AsFloat(), QStringLiteral("--%1 %2").arg(name, value));
        }
        // The row is posted only after every option has converted. The first failing option stops
        // the loop with exit 2.
        conditions.DataSet()->Post();
    } catch (const EConvertError &error) {
        PrintError(error.Message());
        return 2;
    }
    return 0;
}

// Gives the asset set the conditions read from the command line.
void SetAssetConditions(TAssetsSet &assets, const TAssetWhere &conditions)
{
    // Copies by field index, so the asset set's condition row must have the same fields in the
    // same order as a separate TAssetWhere. The values are copied as they are stored, so the text
    // conversions done while reading are not repeated.
    TDataSet *where = assets.Where()->DataSet();
    where->Edit();
    for (int i = 0; i < where->FieldCount(); ++i)
        where->Field(i)->SetValue(conditions.DataSet()->Field(i)->Value());
    where->Post();
}

// The steps run in this order: the options are parsed and the conditions checked without a
// database, then the connection is made, then the set is opened. A bad condition therefore exits
// with 2 even where no database could be opened.
int Assets(const QStringList &arguments, const QString &dbFile)
{
    QList<QPair<QString, QString>> options;
    QStringList flags;
    if (!ParseOptions(arguments, options, flags))
        return 2;
    TAssetWhere conditions;
    if (const int code = ReadAssetConditions(options, conditions))
        return code;
    if (!ConnectDatabase(dbFile))
        return 1;
    try {
        TAssetsSet assets;
        SetAssetConditions(assets, conditions);
        // The statement is built against the connected session, so --sql still needs the
        // connection, but the set is never opened and no rows are read.
        if (flags.contains(QStringLiteral("sql"))) {
            Write(assets.Where()->SqlText(GlobalDatabase()) + QLatin1Char('\n'));
            return 0;
        }
        assets.OpenWhere();
        WriteCsv(*assets.DataSet());
    } catch (const EConvertError &error) {
        PrintError(error.Message()); // conditions that name no month
        return 2;
    } catch (const Exception &error) {
        PrintError(error.Message());
        return 1;
    }
    return 0;
}

// Takes "--name value" out of the options; false when it is not there.
bool TakeOption(QList<QPair<QString, QString>> &options, const QString &name, QString &value)
{
    // Only the first occurrence is removed. A repeated option stays in the list, and the callers
    // that check what is left over (report, export, history, feedback) then refuse it as unknown.
    for (qsizetype i = 0; i < options.size(); ++i) {
        if (options.at(i).first == name) {
            value = options.takeAt(i).second;
            return true;
        }
    }
    return false;
}

// The extensions ExportReport writes.
bool IsReportFile(const QString &path)
{
    // The suffix is lowered and given a leading dot to match the list, so "OUT.PDF" is accepted
    // like "out.pdf".
    return ReportExportExtensions().contains(QLatin1Char('.') + QFileInfo(path).suffix().toLower());
}

// Every template: Id, group and title.
int ReportList(const QString &dbFile)
{
    // The three fields are declared before the query so the CSV header carries the captions given
    // here. The rows come ordered by Id.
    if (!ConnectDatabase(dbFile))
        return 1;
    try {
        TRecordSet reports;
        reports.AddField(TFieldType::Integer, QStringLiteral("Id"), -1, true, QStringLiteral("Id"));
        reports.AddField(TFieldType::Integer, QStringLiteral("GrpId"), -1, true, QStringLiteral("报表组"));
        reports.AddField(TFieldType::String, QStringLiteral("Title"), 255, true, QStringLiteral("标题"));
        reports.Query(QStringLiteral("select Id,GrpId,Title from report order by Id"));
        WriteCsv(*reports.DataSet());
    } catch (const Exception &error) {
        PrintError(error.Message());
        return 1;
    }
    return 0;
}

int Report(const QStringList &arguments, const QString &dbFile)
{
    QList<QPair<QString, QString>> options;
    QStringList flags;
    // Here --list is the only flag, so --sql counts as an option that needs a value. It is then
    // refused as an unknown condition, or as an option with no value when it comes last.
    if (!ParseOptions(arguments, options, flags, {QStringLiteral("list")}))
        return 2;
    if (flags.contains(QStringLiteral("list"))) {
        if (!options.isEmpty()) {
            PrintError(QStringLiteral("report --list 没有其他参数"));
            return 2;
        }
        return ReportList(dbFile);
    }
    // A missing --template leaves idText empty, and toInt then sets isNumber to false, so a
    // missing Id and a text that is no number get the same message.
    QString idText, out;
    const bool hasId = TakeOption(options, QStringLiteral("template"), idText);
    const bool hasOut = TakeOption(options, QStringLiteral("out"), out);
    bool isNumber = false;
    const int id = idText.toInt(&isNumber);
    if (!hasId || !hasOut || !isNumber) {
        PrintError(QStringLiteral("report 需要 --template 模板Id 和 --out 文件名 (或 --list)"));
        return 2;
    }
    // The file type is checked before the conditions and before the connection, so a wrong
    // extension costs no database access.
    if (!IsReportFile(out)) {
        PrintError(QStringLiteral("不能输出这种文件: %1 (可以是 %2)")
                       .arg(out, ReportExportExtensions().join(QStringLiteral(", "))));
        return 2;
    }
    TAssetWhere conditions;
    if (const int code = ReadAssetConditions(options, conditions))
        return code;
    // Text is measured and drawn with the fonts of a GUI application (main() makes one for this command).
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        // Returns 1 rather than 2: the command line is correct, but the process was started
        // without the GUI application that CliNeedsGui asks for.
        PrintError(QStringLiteral("report 需要图形界面的字体 (QGuiApplication)"));
        return 1;
    }
    if (!ConnectDatabase(dbFile))
        return 1;
    // The operator of --user signs the report as u_Operator after logging in with the print right.
    if (!UserId.isEmpty()) {
        if (const int code = CliLogin(UserId, Right::Print))
            return code;
    }
    try {
        // The company is loaded before the report is prepared. The asset set stays alive in this
        // scope through Prepare and ExportReport, because the report is given only a pointer to
        // its data set as d.
        GlobalCompany().LoadCompany();
        TAssetsSet assets;
        SetAssetConditions(assets, conditions);
        assets.OpenWhere();
        TProjRep rep;
        rep.AddDataSet(QStringLiteral("d"), assets.DataSet());
        rep.LoadTemplate(id);
        // The file is written even when the template has problems. The problems are listed
        // afterwards and turn the exit code into 1.
        const TPreparedReport prepared = rep.Prepare();
        ExportReport(prepared, QFileInfo(out).absoluteFilePath());
        // The file shows the errors marked as the preview does; a script learns of them from the exit code.
        if (!prepared.Problems.isEmpty()) {
            PrintError(QStringLiteral("报表模板 %1 有错误, 文件 %2 中已标出:").arg(id).arg(out));
            for (const QString &problem : prepared.Problems)
                std::fprintf(Err, "  %s\n", qUtf8Printable(problem));
            return 1;
        }
    } catch (const EConvertError &error) {
        PrintError(error.Message()); // conditions that name no month
        return 2;
    } catch (const Exception &error) {
        PrintError(error.Message());
        return 1;
    }
    return 0;
}

// The fields of --fields ("编码,名称,…") by their labels as the export wizard matches them, or every field in
// the data set's order without it; false with the message for a label that names no field left to choose.
bool ExportFields(const TDataSet &ds, const QString *labels, QList<int> &fields)
{
    // Without --fields, row 0 of the available fields is chosen again and again until none is
    // left, which keeps the data set's order. With --fields, each label is looked up among the
    // fields not yet chosen, so "编码,名称,编码" chooses two fields and then fails on the third. A
    // trailing comma gives an empty label, which is looked up like any other.
    TExportFieldChoice choice(&ds);
    if (!labels) {
        while (!choice.Available().isEmpty())
            choice.Choose(0);
    } else {
        for (const QString &part : labels->split(QLatin1Char(','))) {
            const QString label = part.trimmed();
            const int row = choice.AvailableRowOf(label);
            if (row < 0) {
                PrintError(QStringLiteral("--fields: 没有这个字段, 或者它已经列出: %1").arg(label));
                return false;
            }
            choice.Choose(row);
        }
    }
    fields = choice.ChosenFields();
    return true;
}

int Export(const QStringList &arguments, const QString &dbFile)
{
    QList<QPair<QString, QString>> options;
    QStringList flags;
    // This command has no flags, so any option, --sql included, needs a value.
    if (!ParseOptions(arguments, options, flags, {}))
        return 2;
    QString formatName, out, labels;
    const bool hasFormat = TakeOption(options, QStringLiteral("format"), formatName);
    const bool hasOut = TakeOption(options, QStringLiteral("out"), out);
    const bool hasFields = TakeOption(options, QStringLiteral("fields"), labels);
    const TExportFormatEntry *format = ExportFormatNamed(formatName);
    // An unknown format name gives a null entry and the same message as a missing --format. An
    // --out made only of blanks is refused too.
    if (!hasFormat || !hasOut || !format || out.trimmed().isEmpty()) {
        PrintError(QStringLiteral("export 需要 --format txt|xls|html|csv|xlsx 和 --out 文件名"));
        return 2;
    }
    TAssetWhere conditions;
    if (const int code = ReadAssetConditions(options, conditions))
        return code;
    if (!ConnectDatabase(dbFile))
        return 1;
    try {
        TAssetsSet assets;
        SetAssetConditions(assets, conditions);
        assets.OpenWhere();
        QList<int> fields;
        // The columns are matched after the set is open, because the choice is made among its
        // fields and their loaded captions. A bad label therefore exits with 2 after the database
        // was opened, and no file is written.
        if (!ExportFields(*assets.DataSet(), hasFields ? &labels : nullptr, fields))
            return 2;
        ExportDataSet(*assets.DataSet(), fields, format->Format, out);
        // The number printed is the row count of the opened set.
        Write(QString::number(assets.DataSet()->RecordCount()) + QLatin1Char('\n'));
    } catch (const EConvertError &error) {
        PrintError(error.Message()); // conditions that name no month
        return 2;
    } catch (const Exception &error) {
        PrintError(error.Message());
        return 1;
    }
    return 0;
}

// The file of a command such as "import FILE": the one argument that is neither an option nor an option's
// value, taken out of arguments; false with the message `missing`, or `tooMany` with the files named, when
// there is none or more than one.
bool TakeFileArgument(QStringList &arguments, const QStringList &flagNames, const QString &missing,
                      const QString &tooMany, QString &file)
{
    // Walks the arguments the way ParseOptions will: an option that is not a flag takes the next
    // argument with it. So the value in "--sheet data.csv" is not mistaken for the file. Example:
    // "a.xls --sheet S --dry-run" gives the file "a.xls" and leaves "--sheet S --dry-run", while
    // "a.xls b.xls" fails with tooMany naming both. A last option with no value stays in rest, and
    // ParseOptions reports it.
    QStringList rest;
    QStringList files;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (!argument.startsWith(QLatin1String("--"))) {
            files.append(argument);
            continue;
        }
        rest.append(argument);
        if (!flagNames.contains(argument.mid(2)) && i + 1 < arguments.size())
            rest.append(arguments.at(++i));
    }
    if (files.size() != 1) {
        PrintError(files.isEmpty() ? missing : tooMany.arg(files.join(u' ')));
        return false;
    }
    file = files.first();
    arguments = rest;
    return true;
}

// Gives the mapping what each --map CAPTION=HEADING says: the field captioned CAPTION takes the sheet's
// column HEADING, or stays empty when HEADING is. Letter case is ignored in both, as the preset ignores
// it; false with the message for a caption no field has or a heading the sheet has not.
bool ApplyImportMaps(const QStringList &maps, const TSheetData &sheet, TImportMappings &mapping)
{
    // Callers pass only entries that contain "=", so every entry has a caption on its left. The
    // mapping was preset from the sheet's headings beforehand, so a map overrides the preset. When
    // a caption appears twice, the later map wins.
    for (const QString &map : maps) {
        const qsizetype equals = map.indexOf(u'=');
        const QString caption = map.left(equals).trimmed();
        const QString heading = map.mid(equals + 1).trimmed();
        const auto row = std::find_if(mapping.begin(), mapping.end(), [&](const TImportMapping &row) {
            return row.Label.compare(caption, Qt::CaseInsensitive) == 0;
        });
        if (row == mapping.end()) {
            PrintError(QStringLiteral("--map %1: 没有标题为“%2”的字段").arg(map, caption));
            return false;
        }
        if (heading.isEmpty()) {
            row->Source.clear();
            continue;
        }
        // The column is found as the header comment says, ignoring case. The source then stores
        // the sheet's own spelling of the heading, not the text typed after "=".
        const int column = ImportColumnOf(sheet.Columns, heading);
        if (column < 0) {
            PrintError(QStringLiteral("--map %1: 工作表“%2”没有“%3”列 (它的列: %4)")
                           .arg(map, sheet.Name, heading, sheet.Columns.join(u',')));
            return false;
        }
        row->Source = sheet.Columns.at(column);
    }
    return true;
}

int Import(const QStringList &arguments, const QString &dbFile)
{
    // Both flags are named before the file is taken, so TakeFileArgument does not take the word
    // after them as their value.
    const QStringList flagNames{QStringLiteral("dry-run"), QStringLiteral("skip-invalid")};
    QStringList rest = arguments;
    QString file;
    if (!TakeFileArgument(rest, flagNames, QStringLiteral("import 需要一个要导入的文件"),
                          QStringLiteral("import 只导入一个文件: %1"), file))
        return 2;
    QList<QPair<QString, QString>> options;
    QStringList flags;
    if (!ParseOptions(rest, options, flags, flagNames))
        return 2;
    QString sheetName;
    bool hasSheet = false;
    QStringList maps;
    // --sheet may appear only once: a second one falls to the last branch and is refused. A --map
    // without "=" gets a message of its own.
    for (const auto &[name, value] : std::as_const(options)) {
        if (name == QLatin1String("sheet") && !hasSheet) {
            sheetName = value;
            hasSheet = true;
        } else if (name == QLatin1String("map") && value.contains(u'=')) {
            maps.append(value);
        } else {
            PrintError(name == QLatin1String("map")
                           ? QStringLiteral("--map 需要 字段标题=列标题 (如 名称=资产名称): %1").arg(value)
                           : QStringLiteral("未知的选项, 或者它已经给出: --%1").arg(name));
            return 2;
        }
    }
    // --user is required before connecting, but the login itself needs the session, so it comes
    // after ConnectDatabase.
    if (!RequireUser())
        return 2;
    if (!ConnectDatabase(dbFile))
        return 1;
    // the import window's right, checked before the file is read, for a trial run as well
    if (const int code = CliLogin(UserId, Right::AssetAdd))
        return code;
    try {
        // The first sheet is read unless --sheet names one. An unknown sheet name or an unreadable
        // file reaches the handler below as an exception and gives exit code 1.
        const std::unique_ptr<TSheetSource> source = OpenSheetSource(file);
        const TSheetData sheet = hasSheet ? source->ReadSheet(sheetName) : source->ReadSheet(0);
        TAssetsSet target;
        // Opened with Id -1, the target gives the field layout for the mapping and then receives
        // the converted rows.
        target.OpenById(-1);
        TImportMappings mapping = AssetImportMapping(target);
        PresetImportMapping(mapping, sheet.Columns);
        if (!ApplyImportMaps(maps, sheet, mapping))
            return 2;
        // columns left out, named before anything is stored
        const QStringList unmapped = UnmappedColumns(sheet.Columns, mapping);
        if (!unmapped.isEmpty())
            PrintError(QStringLiteral("警告: 以下列没有对应的字段, 不会导入: %1")
                           .arg(unmapped.join(QStringLiteral(", "))));
        // Converts the rows into target without storing anything. Problems collects the cells that
        // were refused.
        const TImportLoad load = LoadAssetImportRows(sheet, mapping, target);
        if (load.EmptyRows > 0)
            PrintError(QStringLiteral("跳过了 %1 个空行.").arg(load.EmptyRows));
        // Without --skip-invalid, any problem stops the command with exit 1 before
        // ImportAssetRows, so nothing is stored. With it, every problem is still listed, because
        // the list is given their full count, and the import goes on.
        if (!load.Problems.isEmpty()) {
            const bool skip = flags.contains(QStringLiteral("skip-invalid"));
            PrintError(QStringLiteral("%1 行的数据不能导入%2:\n%3")
                           .arg(load.RefusedRows().size())
                           .arg(skip ? QStringLiteral(", 已跳过")
                                     : QStringLiteral(", 没有导入任何数据 (--skip-invalid 导入其他行)"))
                           .arg(ImportProblemList(load.Problems, int(load.Problems.size()))));
            if (!skip)
                return 1;
        }
        // --dry-run prints the number of rows held in target and stores nothing. Otherwise the
        // number printed is what ImportAssetRows returns.
        const int count = flags.contains(QStringLiteral("dry-run")) ? target.DataSet()->RecordCount()
                                                                    : ImportAssetRows(target);
        Write(QString::number(count) + QLatin1Char('\n'));
    } catch (const Exception &error) {
        PrintError(error.Message());
        return 1;
    }
    return 0;
}

// Stocktaking against a collector file: the table, the unknown barcodes, and with --apply the counted
// quantities written.
int Stocktake(const QStringList &arguments, const QString &dbFile)
{
    // Both flags are named before the file is taken, for the same reason as in Import.
    const QStringList flagNames{QStringLiteral("apply"), QStringLiteral("differences")};
    QStringList rest = arguments;
    QString file;
    if (!TakeFileArgument(rest, flagNames, QStringLiteral("stocktake 需要一个数据采集器文件"),
                          QStringLiteral("stocktake 只读一个文件: %1"), file))
        return 2;
    QList<QPair<QString, QString>> options;
    QStringList flags;
    if (!ParseOptions(rest, options, flags, flagNames))
        return 2;
    TAssetWhere conditions;
    if (const int code = ReadAssetConditions(options, conditions))
        return code;
    // Only --apply needs --user. Without it the command just reads.
    const bool apply = flags.contains(QStringLiteral("apply"));
    if (apply && !RequireUser())
        return 2;
    if (!ConnectDatabase(dbFile))
        return 1;
    try {
        // the stocktaking window checks no right, but a change is still made by someone who logged in
        if (apply && !TryLogin(UserId, qEnvironmentVariable("LANSHI_PASSWORD"))) {
            PrintError(QStringLiteral("登录失败: 操作员 %1 不存在或密码不正确").arg(UserId));
            return 1;
        }
        TAssetsSet assets;
        SetAssetConditions(assets, conditions);
        assets.OpenWhere();
        // The chosen assets are loaded before the collector file is read, so the file's barcodes
        // are matched against that list only.
        TCollectedData data(&assets);
        data.LoadAssets();
        // Returns 1 without a message of its own here, because ReadCollectorFile has already shown
        // it.
        if (!data.ReadCollectorFile(file))
            return 1; // missing or empty: the message was shown
        data.ShowDifferencesOnly(flags.contains(QStringLiteral("differences")));
        // The counts are applied before anything is written, so the CSV shows the table after the
        // update.
        if (apply)
            data.ApplyCounts();
        // Two CSV tables with their own headers, separated by one empty line: the stocktaking
        // table, then the barcodes that matched no asset.
        WriteCsv(*data.DataSet());
        Write(QStringLiteral("\n"));
        WriteCsv(*data.UnknownBarcodes()->DataSet());
    } catch (const EConvertError &error) {
        PrintError(error.Message()); // a count that is not an integer: nothing is written
        return 1;
    } catch (const Exception &error) {
        PrintError(error.Message());
        return 1;
    }
    return 0;
}

int Depreciation(const QStringList &arguments, const QString &dbFile)
{
    QList<QPair<QString, QString>> options;
    QStringList flags;
    if (!ParseOptions(arguments, options, flags))
        return 2;
    // Only --sql is a flag here (the ParseOptions default), so any flag at all means --sql was
    // given.
    if (!flags.isEmpty()) {
        PrintError(
            QStringLiteral("depreciation 的表格由程序逐项计算, 没有可打印的SQL语句 (--sql 只用于 assets)"));
        return 2;
    }
    int year = 0, month = 0;
    bool hasMonth = false;
    QString kind, dept;
    // A repeated option is read in turn, so the last one wins. A missing --year leaves year at 0,
    // which the range check below refuses.
    for (const auto &[name, value] : options) {
        bool ok = true;
        if (name == QLatin1String("year"))
            year = value.toInt(&ok);
        else if (name == QLatin1String("month")) {
            month = value.toInt(&ok);
            hasMonth = true;
        } else if (name == QLatin1String("kind"))
            kind = value;
        else if (name == QLatin1String("dept"))
            dept = value;
        else
            ok = false;
        if (!ok) {
            PrintError(QStringLiteral("无效的参数: --%1 %2").arg(name, value));
            return 2;
        }
    }
    // A month of 0 or 13 is a mistake, not a request for the yearly table, which comes without --month.
    if (year < 1 || year > 9999 || (hasMonth && (month < 1 || month > 12))) {
        PrintError(QStringLiteral("depreciation 需要 --year 年份 (1-9999), --month 月份 (1-12)"));
        return 2;
    }
    if (!ConnectDatabase(dbFile))
        return 1;
    try {
        // After the check, month is above 0 exactly when --month was given. Example: "--year 2023"
        // alone gives the yearly table month by month.
        if (month > 0) {
            TDepreciation table;
            table.Calculate(year, month, kind, dept);
            WriteCsv(*table.DataSet());
        } else {
            TDepreciationByYear table;
            table.Calculate(year, kind, dept);
            WriteCsv(*table.DataSet());
        }
    } catch (const Exception &error) {
        PrintError(error.Message());
        return 1;
    }
    return 0;
}

// Takes the ledger conditions of the command line into the condition row; 0 when every value converts,
// otherwise the exit code after the message.
int ReadLedgerConditions(const QList<QPair<QString, QString>> &options, TQzClientDataSet &conditions)
{
    // The names were checked against the ledger's known list before this runs, so FieldByName
    // finds each of them. Unlike the asset conditions, the message here names the option and its
    // value.
    conditions.DataSet()->Edit();
    for (const auto &[name, value] : options) {
        try {
            SetOptionValue(*conditions.DataSet()->FieldByName(name), value);
        } catch (const EConvertError &error) {
            PrintError(QStringLiteral("--%1 %2: %3").arg(name, value, error.Message()));
            return 2;
        }
    }
    conditions.DataSet()->Post();
    return 0;
}

// A ledger's rows as CSV, or with --sql its statement. The condition row needs the session (its asset
// lookups), so the database opens first.
template <class TWhere, class TReport>
int Ledger(const QStringList &arguments, const QString &dbFile, const QStringList &known)
{
    QList<QPair<QString, QString>> options;
    QStringList flags;
    if (!ParseOptions(arguments, options, flags))
        return 2;
    // The names are checked before connecting, so a misspelt option exits with 2 without opening
    // the database. The values are converted only after the connection.
    for (const auto &[name, value] : std::as_const(options)) {
        if (!known.contains(name)) {
            PrintError(QStringLiteral("未知的条件: --%1").arg(name));
            return 2;
        }
    }
    if (!ConnectDatabase(dbFile))
        return 1;
    try {
        TWhere where;
        if (const int code = ReadLedgerConditions(options, where))
            return code;
        if (flags.contains(QStringLiteral("sql"))) {
            Write(where.SqlText(GlobalDatabase()) + QLatin1Char('\n'));
            return 0;
        }
        // Reads the ledger rows that match the filled condition row.
        TReport report;
        report.OpenWhere(where);
        WriteCsv(*report.DataSet());
    } catch (const Exception &error) {
        PrintError(error.Message());
        return 1;
    }
    return 0;
}

int Repairs(const QStringList &arguments, const QString &dbFile)
{
    // Each name must be a field of TRepairWhere's condition row, because ReadLedgerConditions
    // looks them up by name. There is no asset condition, so the ledger covers every asset.
    static const QStringList known{
        QStringLiteral("SendDate1"),   QStringLiteral("SendDate2"),   QStringLiteral("RepairDate1"),
        QStringLiteral("RepairDate2"), QStringLiteral("Malfunction"), QStringLiteral("RepairDetails"),
        QStringLiteral("Fund1"),       QStringLiteral("Fund2"),       QStringLiteral("Handman"),
        QStringLiteral("Sanctionman"), QStringLiteral("Note")};
    return Ledger<TRepairWhere, TRepairReportSet>(arguments, dbFile, known);
}

int Modifications(const QStringList &arguments, const QString &dbFile)
{
    // AssetId is among the names, so one asset's modifications can be chosen. History uses the
    // same field.
    static const QStringList known{QStringLiteral("AssetId"),     QStringLiteral("ModifyDate1"),
                                   QStringLiteral("ModifyDate2"), QStringLiteral("ModifyReason"),
                                   QStringLiteral("Handman"),     QStringLiteral("Sanctionman"),
                                   QStringLiteral("Remark")};
    return Ledger<TModificationWhere, TModificationReportSet>(arguments, dbFile, known);
}

// The modifications, repairs and accessories of one asset, one CSV section each.
int History(const QStringList &arguments, const QString &dbFile)
{
    QList<QPair<QString, QString>> options;
    QStringList flags;
    if (!ParseOptions(arguments, options, flags, {}))
        return 2;
    QString idText;
    // --asset may be missing from the options; idText then stays null, and the check below picks
    // the "needs --asset" message.
    TakeOption(options, QStringLiteral("asset"), idText);
    if (!options.isEmpty()) {
        PrintError(QStringLiteral("未知的选项: --%1").arg(options.first().first));
        return 2;
    }
    bool isNumber = false;
    // The text is trimmed, so " 12 " is read as 12. Zero and negative numbers are refused like
    // text that is no number.
    const int assetId = idText.trimmed().toInt(&isNumber);
    if (!isNumber || assetId <= 0) {
        PrintError(idText.isNull() ? QStringLiteral("history 需要 --asset 资产的 Id")
                                   : QStringLiteral("--asset %1: 不是资产的 Id").arg(idText));
        return 2;
    }
    if (!ConnectDatabase(dbFile))
        return 1;
    try {
        TAssetsSet asset;
        // The Id is checked against the assets first, so a wrong Id exits with 2 instead of
        // writing three empty sections.
        asset.OpenById(assetId);
        if (asset.DataSet()->IsEmpty()) {
            PrintError(QStringLiteral("--asset %1: 没有这个资产").arg(assetId));
            return 2;
        }
        // The modifications are chosen through the AssetId of their condition row, while repairs
        // and accessories have a per-asset open of their own.
        TModificationWhere where;
        where.DataSet()->Edit();
        where.AssetIdFld()->SetAsInteger(assetId);
        where.DataSet()->Post();
        TModificationReportSet modifications;
        modifications.OpenWhere(where);
        TRepairSet repairs;
        repairs.OpenByAsset(assetId);
        TAccessoriesSet accessories;
        accessories.OpenByAsset(assetId);
        // The three sections always come in this order, each with its own header, separated by
        // empty lines.
        WriteCsv(*modifications.DataSet());
        WriteCsvRow({});
        WriteCsv(*repairs.DataSet());
        WriteCsvRow({});
        WriteCsv(*accessories.DataSet());
    } catch (const Exception &error) {
        PrintError(error.Message());
        return 1;
    }
    return 0;
}

int Composition(const QStringList &arguments, const QString &dbFile)
{
    QList<QPair<QString, QString>> options;
    QStringList flags;
    if (!ParseOptions(arguments, options, flags, {}))
        return 2;
    int sumKind = -1;
    // The default month is today's, from Interaction, so without --as-of the result depends on the
    // day the command runs. Only the year and the month are used.
    QDate asOf = Interaction().Today();
    for (const auto &[name, value] : options) {
        bool ok = true;
        if (name == QLatin1String("by")) {
            sumKind = value.toInt(&ok);
            // The index must fall within SumKindNames. A value out of range is refused like one
            // that is no number.
            ok = ok && sumKind >= 0 && sumKind < TCustomAssetSumset::SumKindNames().size();
        } else if (name == QLatin1String("as-of")) {
            static const QRegularExpression month(QStringLiteral("^(\\d{4})-(\\d{1,2})$"));
            const QRegularExpressionMatch match = month.match(value);
            // QDate refuses a month of 13 or 0, so "2024-13" fails. Example: "2008-3" is read as
            // March 2008, while "2008-03-01" does not match the pattern.
            asOf =
                match.hasMatch() ? QDate(match.captured(1).toInt(), match.captured(2).toInt(), 1) : QDate();
            ok = asOf.isValid() && asOf.year() >= 1;
        } else {
            ok = false;
        }
        if (!ok) {
            PrintError(QStringLiteral("无效的参数: --%1 %2").arg(name, value));
            return 2;
        }
    }
    // sumKind stays at -1 until --by is given, so a missing --by ends up here.
    if (sumKind < 0) {
        PrintError(QStringLiteral("composition 需要 --by 统计项目 (0-6), --as-of 年-月 (如 2008-03)"));
        return 2;
    }
    if (!ConnectDatabase(dbFile))
        return 1;
    try {
        TCustomAssetSumset table;
        table.Calculate(sumKind, asOf.year(), asOf.month());
        WriteCsv(*table.DataSet());
    } catch (const Exception &error) {
        PrintError(error.Message());
        return 1;
    }
    return 0;
}

// backup FILE and restore FILE: the same steps as the buttons of the backup window, without the question.
int BackupOrRestore(const QString &command, const QStringList &arguments, const QString &dbFile)
{
    // Exactly one argument, and not an option. --db, --server and --user were already taken out by
    // RunCommand, so "backup FILE --user ID" arrives here as a single argument.
    if (arguments.size() != 1 || arguments.first().startsWith(QLatin1String("--"))) {
        PrintError(QStringLiteral("%1 需要一个备份文件名").arg(command));
        return 2;
    }
    if (!RequireUser())
        return 2;
    // Only the connection is needed, with no custom captions. The login comes after it because it
    // reads the operators from the database.
    if (!ConnectSession(dbFile))
        return 1;
    if (const int code = CliLogin(UserId, Right::Backup))
        return code;
    // The path is made absolute before it is used, so a relative name is resolved against the
    // current directory.
    const QString file = QFileInfo(arguments.first()).absoluteFilePath();
    try {
        if (command == QLatin1String("backup")) {
            BackupDatabase(GlobalDatabase(), file);
            Write(QDir::toNativeSeparators(file) + QLatin1Char('\n'));
        } else {
            // RestoreDatabase returns the path of the safety copy of the replaced database, and
            // that path, not the backup's, is what gets printed.
            const QString safety = RestoreDatabase(GlobalDatabase(), file);
            Write(QDir::toNativeSeparators(safety) + QLatin1Char('\n'));
        }
    } catch (const Exception &error) {
        PrintError(error.Message());
        return 1;
    }
    return 0;
}

int About(const QStringList &arguments)
{
    // Needs no database: every row comes from constants, from the support contacts and from the
    // list of shipped components.
    if (!arguments.isEmpty()) {
        PrintError(QStringLiteral("多余的参数: %1").arg(arguments.first()));
        return 2;
    }
    const TSupportContacts contacts = SupportContacts();
    WriteCsvRow({QStringLiteral("项目"), QStringLiteral("内容")});
    WriteCsvRow({QStringLiteral("产品名称"), AppTitle});
    WriteCsvRow({QStringLiteral("产品版本"), AppVersion});
    WriteCsvRow({QStringLiteral("产品代码"), ProductCode});
    WriteCsvRow({QStringLiteral("技术支持"), contacts.Email});
    WriteCsvRow({QStringLiteral("购买咨询"), contacts.SalesEmail});
    WriteCsvRow({QStringLiteral("官方网站"), contacts.WebSite});
    WriteCsvRow({QStringLiteral("报告地址"), contacts.ReportUrl});
    WriteCsvRow({QStringLiteral("安装路径"), QDir::toNativeSeparators(AppPaths::ProgramDir())});
    for (const TShippedComponent &component : ShippedComponents()) {
        // The version follows the name after a space only when it is given.
        const QString name = component.Version.isEmpty()
                                 ? component.Name
                                 : component.Name + QLatin1Char(' ') + component.Version;
        WriteCsvRow({name, component.Licence});
    }
    return 0;
}

int Feedback(const QStringList &arguments, const QString &dbFile)
{
    QList<QPair<QString, QString>> options;
    QStringList flags;
    if (!ParseOptions(arguments, options, flags, {QStringLiteral("show")}))
        return 2;
    QString note, email;
    TakeOption(options, QStringLiteral("note"), note);
    TakeOption(options, QStringLiteral("email"), email);
    if (!options.isEmpty()) {
        PrintError(QStringLiteral("未知的选项: --%1").arg(options.first().first));
        return 2;
    }
    // The note is required and the email is optional. An empty email stays empty in the feedback.
    if (note.isEmpty()) {
        PrintError(QStringLiteral("feedback 需要 --note"));
        return 2;
    }
    // The contact details come from the company in the database, so a connection is needed even
    // for --show.
    if (!ConnectSession(dbFile))
        return 1;
    TFeedback feedback;
    try {
        GlobalCompany().LoadCompany();
        feedback = CompanyFeedback(GlobalCompany());
    } catch (const Exception &error) {
        PrintError(error.Message());
        return 1;
    }
    // The email and note are set after CompanyFeedback, so they replace whatever it put in those
    // two fields.
    feedback.Email = email;
    feedback.Note = MemoText(note);
    const QString text = FeedbackText(feedback);
    // --show writes the text that would be sent and sends nothing.
    if (flags.contains(QStringLiteral("show"))) {
        Write(text);
        return 0;
    }
    QString failure;
    // On failure, PostReport fills in failure with the reason, which goes to the error stream.
    if (!PostReport(text, SupportContacts(), &failure)) {
        PrintError(failure);
        return 1;
    }
    Write(FeedbackSentMessage + QLatin1Char('\n'));
    return 0;
}

// init-db without a file: the tables of a new register in the empty server database of --server or the
// profile.
int InitServerDb()
{
    // Without --server, the profile's settings must name the PostgreSQL provider. Otherwise the
    // call counts as a missing file name and exits with 2.
    if (ServerConnection.isEmpty() && TDBConfiger().providerIdx != TDBConfiger::ProviderPostgres) {
        PrintError(QStringLiteral("init-db 需要一个数据库文件名, 或用 --server 指定 PostgreSQL 数据库"));
        return 2;
    }
    if (!ConnectSession(QString()))
        return 1;
    try {
        CreateServerSchema(GlobalDatabase());
    } catch (const Exception &error) {
        PrintError(error.Message());
        return 1;
    }
    // Prints the name of the catalog the tables were created in, as the connection reports it.
    Write(GlobalDatabase().ConnectionParam(QStringLiteral("Initial Catalog")) + QLatin1Char('\n'));
    return 0;
}

int InitDb(const QStringList &arguments)
{
    // No argument at all means the server form of init-db.
    if (arguments.isEmpty())
        return InitServerDb();
    if (arguments.size() != 1 || arguments.first().startsWith(QLatin1String("--"))) {
        PrintError(QStringLiteral("init-db 需要一个数据库文件名"));
        return 2;
    }
    const QString path = QFileInfo(arguments.first()).absoluteFilePath();
    // The folder is checked first, so a missing folder gets its own message. No session is opened:
    // the file is created from its path alone.
    if (!QFileInfo(path).absoluteDir().exists()) {
        PrintError(QStringLiteral("文件夹不存在: %1").arg(QFileInfo(path).absolutePath()));
        return 1;
    }
    try {
        CreateDatabaseFile(path);
    } catch (const Exception &error) {
        PrintError(error.Message());
        return 1;
    }
    Write(QDir::toNativeSeparators(path) + QLatin1Char('\n'));
    return 0;
}

int Check(const QStringList &arguments, const QString &dbFile)
{
    if (!arguments.isEmpty()) {
        PrintError(QStringLiteral("check 没有参数: %1").arg(arguments.join(QLatin1Char(' '))));
        return 2;
    }
    // Nothing but the connection is read first: the check must reach a database whose settings are damaged.
    if (!ConnectSession(dbFile))
        return 1;
    QList<TUnreadableValue> found;
    QStringList problems;
    try {
        // Both lists are collected before anything is written, so a failure exits with 1 and
        // leaves no partial CSV.
        found = FindRegisterFaults(GlobalDatabase());
        problems = IntegrityProblems(GlobalDatabase());
    } catch (const Exception &error) {
        PrintError(error.Message());
        return 1;
    }
    WriteCsvRow({QStringLiteral("表"), QStringLiteral("Id"), QStringLiteral("字段"), QStringLiteral("值"),
                 QStringLiteral("说明")});
    for (const TUnreadableValue &value : found)
        WriteCsvRow({value.Table, value.Id, value.Column, value.Value, value.Reason});
    // The integrity check's findings have no table, Id, column or value, so only the last column
    // is filled.
    for (const QString &problem : problems)
        WriteCsvRow({QString(), QString(), QString(), QString(), problem});
    return found.isEmpty() && problems.isEmpty() ? 0 : 1;
}

// The pictures commands: "--name value" options, every one required unless optional says otherwise.
bool PictureOptions(const QStringList &arguments, const QStringList &required, const QStringList &optional,
                    QHash<QString, QString> &values, QStringList &flags, const QStringList &flagNames = {})
{
    // PictureOptions is also used by Links. Every option must be either required or optional. A
    // repeated option keeps its last value, because insert replaces the earlier one.
    QList<QPair<QString, QString>> options;
    if (!ParseOptions(arguments, options, flags, flagNames))
        return false;
    for (const auto &[name, value] : options) {
        if (!required.contains(name) && !optional.contains(name)) {
            PrintError(QStringLiteral("未知的选项: --%1").arg(name));
            return false;
        }
        values.insert(name, value);
    }
    for (const QString &name : required) {
        if (!values.contains(name)) {
            PrintError(QStringLiteral("缺少选项 --%1").arg(name));
            return false;
        }
    }
    // --asset and --id, whichever were given, must be integers, so later toInt calls can ignore
    // their result flag. The comma expression calls toInt only for ok and then tests it.
    for (const QString &name : {QStringLiteral("asset"), QStringLiteral("id")}) {
        bool ok = true;
        if (values.contains(name) && (values.value(name).toInt(&ok), !ok)) {
            PrintError(QStringLiteral("--%1 需要一个整数: %2").arg(name, values.value(name)));
            return false;
        }
    }
    return true;
}

// The picture set opened on the asset of picture id; false with a message when there is no such picture.
bool OpenPictureOf(TAssetImageSet &set, int id)
{
    // The picture's own row gives its AssetId, and the set is opened on that whole asset, where
    // the renaming, replacing, deleting and exporting are done. The shared GlobalRecordSet is
    // used, so what it held before is replaced.
    GlobalRecordSet().Query(QStringLiteral("select AssetId from assetimages where Id=:Id"),
                            {DBParam(QStringLiteral("Id"), id)});
    if (GlobalRecordSet().DataSet()->IsEmpty()) {
        PrintError(QStringLiteral("没有 Id 为 %1 的图片").arg(id));
        return false;
    }
    set.OpenByAsset(GlobalRecordSet().DataSet()->Field(0)->AsInteger());
    return true;
}

int Pictures(const QString &command, const QStringList &arguments, const QString &dbFile)
{
    QHash<QString, QString> values;
    QStringList flags;
    bool parsed = false;
    // right says which login a command needs: 0 none (pictures, picture-export), a positive value
    // a login checked for that right, and -1 a login with no right.
    int right = 0;
    if (command == QLatin1String("pictures")) {
        parsed = PictureOptions(arguments, {QStringLiteral("asset")}, {}, values, flags);
    } else if (command == QLatin1String("picture-add")) {
        parsed = PictureOptions(arguments,
                                {QStringLiteral("asset"), QStringLiteral("file"), QStringLiteral("title")},
                                {}, values, flags);
        right = Right::ImageAdd;
    } else if (command == QLatin1String("picture-rename")) {
        parsed =
            PictureOptions(arguments, {QStringLiteral("id"), QStringLiteral("title")}, {}, values, flags);
        right = -1;
    } else if (command == QLatin1String("picture-set")) {
        parsed = PictureOptions(arguments, {QStringLiteral("id")}, {QStringLiteral("file")}, values, flags,
                                {QStringLiteral("clear")});
        // Exactly one of --file and --clear: both, or neither, is refused.
        if (parsed && values.contains(QStringLiteral("file")) == flags.contains(QStringLiteral("clear"))) {
            PrintError(QStringLiteral("picture-set 需要 --file 或 --clear 之一"));
            parsed = false;
        }
        right = Right::ImageModify;
    } else if (command == QLatin1String("picture-delete")) {
        parsed = PictureOptions(arguments, {QStringLiteral("id")}, {}, values, flags);
        right = Right::ImageDelete;
    } else {
        parsed = PictureOptions(arguments, {QStringLiteral("id"), QStringLiteral("out")}, {}, values, flags);
    }
    if (!parsed)
        return 2;
    // Both kinds of login need --user, so any nonzero right requires it.
    if (right != 0 && !RequireUser())
        return 2;
    if (!ConnectDatabase(dbFile))
        return 1;
    if (right > 0) {
        if (const int code = CliLogin(UserId, right); code != 0)
            return code;
    } else if (right < 0) {
        // Renaming checks no right, but a change is still made by someone who logged in.
        try {
            if (!TryLogin(UserId, qEnvironmentVariable("LANSHI_PASSWORD"))) {
                PrintError(QStringLiteral("登录失败: 操作员 %1 不存在或密码不正确").arg(UserId));
                return 1;
            }
        } catch (const Exception &error) {
            PrintError(error.Message());
            return 1;
        }
    }
    // A missing option reads as 0. Only the commands that require --id or --asset use the value,
    // and those were checked to be integers.
    const int id = values.value(QStringLiteral("id")).toInt();
    const int assetId = values.value(QStringLiteral("asset")).toInt();
    try {
        TAssetImageSet set;
        if (command == QLatin1String("pictures")) {
            TImageStrip strip;
            strip.LoadAsset(assetId);
            WriteCsvRow({QStringLiteral("Id"), QStringLiteral("名称"), QStringLiteral("格式"),
                         QStringLiteral("宽"), QStringLiteral("高"), QStringLiteral("字节"),
                         QStringLiteral("说明")});
            TAssetImageSet *rows = strip.ImageSet();
            for (rows->DataSet()->First(); !rows->DataSet()->Eof(); rows->DataSet()->Next()) {
                QString width, height, reason;
                // A stored picture that cannot be decoded is still listed. The exception becomes
                // its reason, and its width and height stay empty.
                try {
                    const TPicture picture = rows->Photo();
                    if (!picture.IsEmpty()) {
                        width = QString::number(picture.Size().width());
                        height = QString::number(picture.Size().height());
                    }
                } catch (const Exception &error) {
                    reason = error.Message();
                }
                // The byte count is taken from the stored field and left empty when the field is
                // null.
                WriteCsvRow({rows->IdFld()->AsString(), rows->SubjectFld()->AsString(),
                             rows->ExtFld()->AsString(), width, height,
                             rows->PhotoFld()->IsNull() ? QString()
                                                        : QString::number(rows->PhotoFld()->AsBytes().size()),
                             reason});
            }
            return 0;
        }
        if (command == QLatin1String("picture-add")) {
            // The file is loaded before the set is opened, so an unreadable file fails before the
            // database is touched. AddImage returns the new Id, which is printed.
            const TPicture picture = TPicture::LoadFromFile(values.value(QStringLiteral("file")));
            set.OpenByAsset(assetId);
            Write(QStringLiteral("%1\n").arg(
                set.AddImage(assetId, picture.Ext(), picture, values.value(QStringLiteral("title")))));
            return 0;
        }
        // The commands that work on one picture need it to exist. A missing Id exits with 1, not
        // 2.
        if (!OpenPictureOf(set, id))
            return 1;
        if (command == QLatin1String("picture-rename")) {
            set.SetSubject(id, values.value(QStringLiteral("title")));
        } else if (command == QLatin1String("picture-set")) {
            const TPicture picture = flags.contains(QStringLiteral("clear"))
                                         ? TPicture()
                                         : TPicture::LoadFromFile(values.value(QStringLiteral("file")));
            set.SetImage(id, picture.Ext(), picture);
        } else if (command == QLatin1String("picture-delete")) {
            set.DeleteImage(id);
        } else {
            // the bytes as stored, also of a picture the program cannot decode
            set.DataSet()->Locate(QStringLiteral("Id"), {id});
            set.ExportPhoto(values.value(QStringLiteral("out")));
        }
    } catch (const EAbort &) {
        return 1;
    } catch (const Exception &error) {
        PrintError(error.Message());
        return 1;
    }
    return 0;
}

// links: the links of the tools menu as CSV; --add and --delete change them as the window "工具菜单设置"
// does, with its right and the checks of its editor.
int Links(const QStringList &arguments, const QString &dbFile)
{
    QHash<QString, QString> values;
    QStringList flags;
    // PictureOptions is reused with no required options. --add is the only flag, and every value
    // option is optional.
    if (!PictureOptions(arguments, {},
                        {QStringLiteral("title"), QStringLiteral("url"), QStringLiteral("file"),
                         QStringLiteral("note"), QStringLiteral("delete")},
                        values, flags, {QStringLiteral("add")}))
        return 2;
    const bool add = flags.contains(QStringLiteral("add"));
    const bool remove = values.contains(QStringLiteral("delete"));
    const bool addOptions =
        values.contains(QStringLiteral("title")) || values.contains(QStringLiteral("url")) ||
        values.contains(QStringLiteral("file")) || values.contains(QStringLiteral("note"));
    // --add together with --delete is refused, and so is any option of --add given without --add.
    // A plain listing takes no options.
    if ((add && remove) || (!add && addOptions)) {
        PrintError(QStringLiteral("links 需要 --add 或 --delete Id 之一"));
        return 2;
    }
    // --add needs a title and exactly one of --url and --file.
    if (add && (!values.contains(QStringLiteral("title")) ||
                values.contains(QStringLiteral("url")) == values.contains(QStringLiteral("file")))) {
        PrintError(QStringLiteral("links --add 需要 --title 和 --url 或 --file 之一"));
        return 2;
    }
    int id = 0;
    if (remove) {
        bool ok = false;
        id = values.value(QStringLiteral("delete")).toInt(&ok);
        if (!ok) {
            PrintError(
                QStringLiteral("--delete 需要一个整数: %1").arg(values.value(QStringLiteral("delete"))));
            return 2;
        }
    }
    // Only the two changing forms need an operator. The listing needs only the connection.
    if ((add || remove) && !RequireUser())
        return 2;
    if (!ConnectSession(dbFile))
        return 1;
    if (add || remove) {
        if (const int code = CliLogin(UserId, Right::ToolsMenu))
            return code;
    }
    try {
        TLink link;
        if (add) {
            const bool web = values.contains(QStringLiteral("url"));
            link.GroupId = 0;
            link.Title = values.value(QStringLiteral("title"));
            link.Note = values.value(QStringLiteral("note"));
            if (web) {
                // A web link stores the WebLinkFile marker as its file and the URL as its
                // parameters.
                link.lpFile = TLink::WebLinkFile;
                link.lpParameters = values.value(QStringLiteral("url"));
            } else {
                // stored as the window's file chooser gives it: a full path
                const QString file = values.value(QStringLiteral("file"));
                // An empty --file is left empty for LinkProblems to judge.
                link.lpFile = file.isEmpty() ? file : QFileInfo(file).absoluteFilePath();
            }
            // Runs the editor's checks. All the problems go to the error stream on one line, and
            // nothing is stored.
            const QStringList problems = LinkProblems(link.Title, web ? TLinkKind::Web : TLinkKind::File,
                                                      link.lpParameters, link.lpFile);
            if (!problems.isEmpty()) {
                PrintError(problems.join(QStringLiteral("; ")));
                return 1;
            }
            link.Insert();
            return 0;
        }
        if (remove) {
            // Load fails for an Id with no link, which exits with 1 and nothing deleted.
            if (!link.Load(id)) {
                PrintError(QStringLiteral("没有 Id 为 %1 的链接").arg(id));
                return 1;
            }
            link.Delete();
            return 0;
        }
        TLinkSet links;
        // The header takes the captions of the link fields, except Id.
        WriteCsvRow({QStringLiteral("Id"), links.TitleFld()->DisplayLabel(),
                     links.lpFileFld()->DisplayLabel(), links.lpParametersFld()->DisplayLabel(),
                     links.NoteFld()->DisplayLabel()});
        TDataSet *rows = links.DataSet();
        for (rows->First(); !rows->Eof(); rows->Next())
            WriteCsvRow({links.IdFld()->AsString(), links.TitleFld()->AsString(),
                         links.lpFileFld()->AsString(), links.lpParametersFld()->AsString(),
                         links.NoteFld()->AsString()});
    } catch (const Exception &error) {
        PrintError(error.Message());
        return 1;
    }
    return 0;
}
} // namespace

// Returns an exit code: 2 with no operator, 1 when the login fails, when the right is refused or
// when the database throws, and 0 when the operator is logged in with the right. The password is
// read from LANSHI_PASSWORD at each call, and an unset variable gives an empty password.
int CliLogin(const QString &userId, int right)
{
    if (userId.isEmpty()) {
        PrintError(QStringLiteral("修改数据的命令需要 --user 操作员"));
        return 2;
    }
    try {
        if (!TryLogin(userId, qEnvironmentVariable("LANSHI_PASSWORD"))) {
            PrintError(
                QStringLiteral("登录失败: 操作员 %1 不存在或密码不正确 (密码取自环境变量 LANSHI_PASSWORD)")
                    .arg(userId));
            return 1;
        }
        if (!CurrentOperator().CheckRight(right, false))
            return 1; // the refusal was shown
    } catch (const Exception &error) {
        PrintError(error.Message());
        return 1;
    }
    return 0;
}

namespace {

// Takes "NAME VALUE" out of the arguments wherever it stands; false with the message when the value
// is missing.
bool TakeGlobalOption(QStringList &rest, const QString &name, const QString &missing, QString &value)
{
    // Only the first occurrence is taken. A second "--db X" stays in rest and reaches the command
    // as an unknown option or an extra argument. When the name is absent, value is left as it was.
    const qsizetype at = rest.indexOf(name);
    if (at < 0)
        return true;
    if (at + 1 >= rest.size()) {
        PrintError(missing);
        return false;
    }
    value = rest.at(at + 1);
    rest.remove(at, 2);
    return true;
}

int RunCommand(const QStringList &arguments)
{
    QStringList rest = arguments;
    QString error;
    // ApplyProfileArgument reads --profile from the arguments and can refuse it with a message,
    // giving exit 2. The option and its value are then removed here, so the remaining words hold
    // only the command and its own options.
    if (!AppPaths::ApplyProfileArgument(rest, &error)) {
        PrintError(error);
        return 2;
    }
    const qsizetype profile = rest.indexOf(QStringLiteral("--profile"));
    if (profile >= 0)
        rest.remove(profile, 2);
    // --help and -h count only as the first word after --profile. No words at all prints the usage
    // as an error.
    if (rest.isEmpty() || rest.first() == QLatin1String("--help") || rest.first() == QLatin1String("-h")) {
        std::fputs(Usage, rest.isEmpty() ? Err : Out);
        return rest.isEmpty() ? 2 : 0;
    }
    QString dbFile;
    if (!TakeGlobalOption(rest, QStringLiteral("--db"), QStringLiteral("--db 需要一个数据库文件名"), dbFile))
        return 2;
    if (!TakeGlobalOption(rest, QStringLiteral("--server"), QStringLiteral("--server 需要一个连接字符串"),
                          ServerConnection))
        return 2;
    // Taken here for every command; only commands that change data log in with it.
    if (!TakeGlobalOption(rest, QStringLiteral("--user"), QStringLiteral("--user 需要一个操作员"), UserId))
        return 2;
    // Only global options were given, so there is no command.
    if (rest.isEmpty()) {
        std::fputs(Usage, Err);
        return 2;
    }
    // The command is the first word left after the global options. Every command that starts with
    // "picture-" goes to Pictures, which tells them apart.
    const QString command = rest.takeFirst();
    if (command == QLatin1String("init-db"))
        return InitDb(rest);
    if (command == QLatin1String("about"))
        return About(rest);
    if (command == QLatin1String("feedback"))
        return Feedback(rest, dbFile);
    if (command == QLatin1String("assets"))
        return Assets(rest, dbFile);
    if (command == QLatin1String("depreciation"))
        return Depreciation(rest, dbFile);
    if (command == QLatin1String("repairs"))
        return Repairs(rest, dbFile);
    if (command == QLatin1String("modifications"))
        return Modifications(rest, dbFile);
    if (command == QLatin1String("history"))
        return History(rest, dbFile);
    if (command == QLatin1String("check"))
        return Check(rest, dbFile);
    if (command == QLatin1String("report"))
        return Report(rest, dbFile);
    if (command == QLatin1String("export"))
        return Export(rest, dbFile);
    if (command == QLatin1String("composition"))
        return Composition(rest, dbFile);
    if (command == QLatin1String("import"))
        return Import(rest, dbFile);
    if (command == QLatin1String("stocktake"))
        return Stocktake(rest, dbFile);
    if (command == QLatin1String("backup") || command == QLatin1String("restore"))
        return BackupOrRestore(command, rest, dbFile);
    if (command == QLatin1String("pictures") || command.startsWith(QLatin1String("picture-")))
        return Pictures(command, rest, dbFile);
    if (command == QLatin1String("links"))
        return Links(rest, dbFile);
    PrintError(QStringLiteral("未知的命令: %1 (lanshi-cli --help 列出所有命令)").arg(command));
    return 2;
}

} // namespace

// Lets the caller decide, before running anything, whether to create a GUI application. It skips
// the same four global options that RunCommand takes, with their values, so this list must follow
// RunCommand's. Example: "--db a.db report --list" skips "--db a.db", sees "report" and returns
// true, while "--help" returns false.
bool CliNeedsGui(const QStringList &arguments)
{
    // the first argument that is neither a global option nor its value is the command
    static const QStringList valued{QStringLiteral("--profile"), QStringLiteral("--db"),
                                    QStringLiteral("--server"), QStringLiteral("--user")};
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (valued.contains(arguments.at(i)))
            ++i;
        else
            // report lays out text; pictures paint metafiles, whose texts need fonts too
            return arguments.at(i) == QLatin1String("report") ||
                   arguments.at(i).startsWith(QLatin1String("picture"));
    }
    return false;
}

int RunCli(const QStringList &arguments, FILE *out, FILE *err)
{
    // Every command writes through Out and Err and reads UserId, so these are set before the
    // command runs. The streams are restored afterwards, for any later writer.
    Out = out;
    Err = err;
    UserId.clear();
    const int code = RunCommand(arguments);
    Out = stdout;
    Err = stderr;
    return code;
}
