/*
 * Builds, or reuses, an SQLite file of generated assets for the benchmarks, and reads memory
 * figures of the running process. GenerateAssetsDatabase first asks Reusable whether an existing
 * file carries GeneratorVersion in user_version and exactly the requested row count. Otherwise it
 * deletes the file, has CreateDatabaseFile lay it down, and fills it through InsertAssets inside
 * one transaction. InsertAssets draws every value from the text pools below with a fixed seed, and
 * TRowBinder binds those values in the order of the insert's column list. SQLite failures surface
 * as EDatabaseError through Fail.
 */
#include "asset_generator.h"

#include "data/database.h"
#include "data/schema.h"
#include "support/errors.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

// Stored in the file's user_version: a file of an older generator is made again rather than reused.
// 3: new databases hold the default report templates, which the report benchmark prints.
constexpr int GeneratorVersion = 3;

using TTexts = std::vector<std::string>;

// Pools the text columns draw from; changing an entry or a pool's size changes the generated rows,
// which a reused file would not show unless GeneratorVersion changes too.
const TTexts Names = {"台式电脑", "笔记本电脑", "激光打印机", "复印机",     "办公桌", "文件柜",
                      "柜式空调", "小型轿车",   "投影仪",     "服务器",     "交换机", "数码相机",
                      "扫描仪",   "会议桌",     "沙发",       "档案密集架", "显微镜", "离心机",
                      "监护仪",   "电梯",       "发电机组",   "路由器",     "一体机", "碎纸机"};
const TTexts Kinds = {"0301计算机设备", "0302办公设备", "0303车辆",     "0401家具",
                      "0201专用设备",   "0101办公用房", "0202医疗设备", "0304通信设备"};
const TTexts Depts = {"办公室", "财务部", "人事部",   "技术部",   "销售部", "后勤部", "信息中心", "档案室",
                      "保卫处", "教务处", "科研处",   "图书馆",   "外科",   "内科",   "检验科",   "放射科",
                      "药剂科", "急诊科", "第一车间", "第二车间", "质检部", "采购部", "法务部",   "工会"};
const TTexts States = {"在用", "闲置", "维修中", "出租", "待报废"};
const TTexts Places = {"办公楼一层", "办公楼二层", "办公楼三层", "办公楼四层", "仓库", "车库",
                       "实验楼201",  "实验楼305",  "门诊楼",     "住院部",     "机房", "会议中心"};
const TTexts People = {"张伟", "王芳", "李娜", "刘洋", "陈静", "杨磊", "赵敏", "黄强",
                       "周杰", "吴霞", "徐斌", "孙丽", "马超", "朱琳", "胡军", "郭蕾"};
const TTexts Factories = {
    "联想集团有限公司", "海尔集团公司",         "上海汽车工业有限公司", "得力集团有限公司",
    "华为技术有限公司", "格力电器股份有限公司", "佳能（中国）有限公司", "东软医疗系统股份有限公司"};
const TTexts Configs = {"标准配置，含三年保修", "高配，含显示器及键鼠", "含安装调试及培训", "基本配置",
                        "含备用电池两块"};
const TTexts Units = {"台", "套", "辆", "张", "个", "件"};
const TTexts AddKinds = {"购入", "调入", "捐赠", "自建", "盘盈"};
const TTexts ReduceWays = {"报废", "调出", "出售", "盘亏", "捐出"};
const TTexts Notes = {"年度盘点已核对", "随机附件齐全", "已贴标签", "保修至到期日", "原始发票在财务"};

// Raises SQLite's latest message for db; callers use it right after the failing call, so the
// message is that call's.
[[noreturn]] void Fail(sqlite3 *db)
{
    throw EDatabaseError(QString::fromUtf8(sqlite3_errmsg(db)));
}

void Exec(sqlite3 *db, const char *sql)
{
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        Fail(db);
}

// The first column of the first row of a statement, -1 when it fails.
long long QueryNumber(sqlite3 *db, const char *sql)
{
    sqlite3_stmt *statement = nullptr;
    long long result = -1;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        result = sqlite3_column_int64(statement, 0);
    // sqlite3_finalize accepts the null statement a failed prepare leaves, so this one cleanup
    // covers every path.
    sqlite3_finalize(statement);
    return result;
}

// A missing assets table makes QueryNumber return -1, which does not match a non-negative count,
// so such a file is rebuilt.
bool Reusable(const QString &path, int count)
{
    sqlite3 *db = nullptr;
    const bool open =
        sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK;
    const bool reusable = open && QueryNumber(db, "pragma user_version") == GeneratorVersion &&
                          QueryNumber(db, "select count(*) from assets") == count;
    // The handle is closed whether or not the open succeeded, as SQLite may return a handle even
    // from a failed open.
    sqlite3_close(db);
    return reusable;
}

std::string Date(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd 00:00:00")).toStdString();
}

// Binds the values of one row in column order.
class TRowBinder
{
public:
    explicit TRowBinder(sqlite3_stmt *statement) : m_statement(statement) {}
    void Text(const std::string &text)
    {
        // SQLite columns are 1-based, hence the pre-increment from 0; SQLITE_TRANSIENT makes
        // SQLite copy the text, needed because callers pass a reused snprintf buffer and
        // temporaries.
        sqlite3_bind_text(m_statement, ++m_column, text.data(), int(text.size()), SQLITE_TRANSIENT);
    }
    void Integer(long long value) { sqlite3_bind_int64(m_statement, ++m_column, value); }
    void Float(double value) { sqlite3_bind_double(m_statement, ++m_column, value); }
    void Null() { sqlite3_bind_null(m_statement, ++m_column); }

private:
    sqlite3_stmt *m_statement;
    // A fresh binder per row restarts this at 0, so each row's calls must match the insert's 42
    // columns one for one.
    int m_column = 0;
};

void InsertAssets(sqlite3 *db, int count)
{
    sqlite3_stmt *insert = nullptr;
    if (sqlite3_prepare_v2(
            db,
            "insert into assets(Id, Code, Kind, Name, PartNo, GBCode, Config, Factory, BuildDate, "
            "Qty, Price, Unit, AddKind, UseDept, UseState, LayPlace, Depositary, AccountDate, "
            "OriginValue, EndValue, EndValueRate, UseYears, MethodId, AssetNote, Reduced, "
            "ReduceDate, ReduceWay, ReduceHandman, ReduceCheckman, ReduceNote, Str1, Str2, Str3, "
            "Str4, Str5, Str6, Float1, Float2, Float3, Date1, Date2, Date3) values (?, ?, ?, ?, "
            "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
            "?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            -1, &insert, nullptr) != SQLITE_OK)
        Fail(db);
    // With a fixed seed the same count gives the same rows on every run; each draw advances the
    // generator, so adding or reordering a draw shifts every later value.
    QRandomGenerator random(20081126);
    auto pick = [&](const TTexts &texts) -> const std::string & {
        return texts[size_t(random.bounded(int(texts.size())))];
    };
    const QDate first(2006, 1, 1);
    char text[64];
    for (int id = 1; id <= count; ++id) {
        const int qty = 1 + random.bounded(3);
        // Whole cents from 100 to 49999999, so prices run from 1.00 to 499999.99.
        const double price = double(random.bounded(100, 50000000)) / 100;
        const double origin = price * qty;
        const int rate = random.bounded(2) ? 5 : 3;
        const QDate service = first.addDays(random.bounded(20 * 365));
        // About one asset in ten gets method 0, the rest 1 to 3; the second draw happens only on
        // that branch.
        const int method = random.bounded(10) == 0 ? 0 : 1 + random.bounded(3);
        const bool reduced = random.bounded(20) == 0;
        TRowBinder row(insert);
        row.Integer(id);
        // The code is the id padded to seven digits: id 42 gives ZC0000042.
        std::snprintf(text, sizeof text, "ZC%07d", id);
        row.Text(text);
        row.Text(pick(Kinds));
        row.Text(pick(Names));
        std::snprintf(text, sizeof text, "型号-%d", random.bounded(1000));
        row.Text(text);
        std::snprintf(text, sizeof text, "GB%05d", random.bounded(100000));
        row.Text(text);
        row.Text(pick(Configs));
        row.Text(pick(Factories));
        // BuildDate is the year before the service year, as text.
        row.Text(std::to_string(service.year() - 1));
        row.Integer(qty);
        row.Float(price);
        row.Text(pick(Units));
        row.Text(pick(AddKinds));
        row.Text(pick(Depts));
        row.Text(pick(States));
        row.Text(pick(Places));
        row.Text(pick(People));
        row.Text(Date(service));
        row.Float(origin);
        // Residual value is origin times rate percent, rounded to cents: 1234.56 at rate 5 gives
        // round(6172.8) = 6173, that is 61.73.
        row.Float(std::round(origin * rate) / 100);
        row.Integer(rate);
        row.Integer(3 + random.bounded(28));
        row.Integer(method);
        if (random.bounded(4) == 0)
            row.Text(pick(Notes));
        else
            row.Null();
        row.Integer(reduced ? 1 : 0);
        if (reduced) {
            // The reduction falls 365 to 3364 days after service.
            row.Text(Date(service.addDays(365 + random.bounded(3000))));
            row.Text(pick(ReduceWays));
            row.Text(pick(People));
            row.Text(pick(People));
            row.Text(pick(Notes));
        } else {
            // Unreduced rows still bind all five reduction columns, as NULL, to keep the count at
            // 42.
            for (int i = 0; i < 5; ++i)
                row.Null();
        }
        // Even i draws people, odd i places.
        for (int i = 0; i < 6; ++i)
            row.Text(pick(i % 2 ? Places : People));
        for (int i = 0; i < 3; ++i)
            row.Float(double(random.bounded(100000)) / (i == 0 ? 1 : 100));
        for (int i = 0; i < 3; ++i)
            row.Text(Date(service.addDays(random.bounded(1000))));
        if (sqlite3_step(insert) != SQLITE_DONE)
            Fail(db);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
}

} // namespace

void GenerateAssetsDatabase(const QString &path, int count)
{
    if (QFile::exists(path)) {
        if (Reusable(path, count))
            return;
        QFile::remove(path);
    }
    std::fprintf(stderr, "Generating %d assets in %s\n", count, qUtf8Printable(path));
    CreateDatabaseFile(path);
    sqlite3 *db = nullptr;
    // Without SQLITE_OPEN_CREATE this open fails on a missing file, so CreateDatabaseFile must run
    // first.
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) !=
        SQLITE_OK) {
        sqlite3_close(db);
        throw EDatabaseError(QStringLiteral("不能打开 %1").arg(path));
    }
    try {
        Exec(db, "begin");
        InsertAssets(db, count);
        Exec(db, ("pragma user_version = " + std::to_string(GeneratorVersion)).c_str());
        Exec(db, "commit");
    } catch (...) {
        sqlite3_close(db);
        QFile::remove(path);
        throw;
    }
    sqlite3_close(db);
}

int BenchAssetCount()
{
    const char *n = std::getenv("LANSHI_BENCH_ASSETS");
    // A value atoi cannot read, such as abc, gives 0.
    return n ? std::atoi(n) : 100000;
}

QString BenchDatabasePath()
{
    // One file per count: the default gives bench_assets_100000.db, so runs of different sizes
    // keep separate files.
    return QDir::current().filePath(QStringLiteral("bench_assets_%1.db").arg(BenchAssetCount()));
}

double ProcStatusMiB(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(int(std::strlen(key))).trimmed().split(' ').value(0).toDouble() / 1024;
    }
    // This 0 also covers a key absent from the file.
    return 0;
}
