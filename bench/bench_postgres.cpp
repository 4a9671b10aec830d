// The main window's list and the monthly depreciation table on a PostgreSQL server against the same on the
// embedded database, with the same generated assets. The server does its part in processes of its own, so
// these are wall-clock times (the median of three), not the CPU times of the other benchmarks.
//
//   LANSHI_BENCH_PG="host=127.0.0.1;port=54329;user=lanshi" build/bin/bench_postgres
//
// The assets are copied once into the server database lanshi_bench_<count> (made with the creation script),
// which later runs reuse.
#include "asset_generator.h"
#include "bench_support.h"

#include "app/db_configer.h"
#include "assets/asset_set.h"
#include "data/database.h"
#include "data/schema.h"
#include "depreciation/depreciation_tables.h"
#include "support/errors.h"

#include <algorithm>
#include <cstdio>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <sqlite3.h>

namespace {

QString ServerConnection(const QString &database)
{
    // The keywords come from LANSHI_BENCH_PG, with database as the database to use.
    return TDBConfiger::PostgresConnectionFromKeywords(qEnvironmentVariable("LANSHI_BENCH_PG"), database);
}

// Runs work three times and returns the middle of the sorted wall-clock times in milliseconds:
// runs of 120, 95 and 130 ms give 120.
double MedianMs(const std::function<void()> &work)
{
    std::vector<double> times;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[1];
}

// The results of one Measure call; Rows holds the list's record count from the last of the three
// list-open runs.
struct TTimes
{
    double ListOpen = 0;
    double MonthlyTable = 0;
    int Rows = 0;
};

// Measures whatever database the session is connected to at the time, so main calls it once on the
// file and once on the server.
TTimes Measure()
{
    TTimes times;
    times.ListOpen = MedianMs([&] {
        TAssetsSet assets;
        OpenMainList(assets);
        times.Rows = assets.DataSet()->RecordCount();
    });
    times.MonthlyTable = MedianMs([] {
        TDepreciation table;
        table.Calculate(2015, 6, QString(), QString());
    });
    return times;
}

// Copies the generated assets into the server database in one transaction, unless it holds them already.
bool FillServerDatabase(const QString &database, int count)
{
    {
        // The admin connection goes to the server's postgres database, since the benchmark
        // database may not exist yet.
        const TConnectionTarget server =
            TDatabase::ParseConnectionString(ServerConnection(QStringLiteral("postgres")));
        // The braces end admin and query before removeDatabase, as Qt expects no live handles of a
        // connection it removes.
        QSqlDatabase admin =
            QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("bench-admin"));
        admin.setHostName(server.HostName);
        admin.setPort(server.Port);
        admin.setUserName(server.UserName);
        admin.setPassword(server.Password);
        admin.setDatabaseName(server.DatabaseName);
        if (!admin.open()) {
            std::fprintf(stderr, "%s\n", qPrintable(admin.lastError().text()));
            return false;
        }
        QSqlQuery query(admin);
        query.exec(QStringLiteral("select 1 from pg_database where datname = '%1'").arg(database));
        if (!query.next())
            query.exec(QStringLiteral("create database %1").arg(database));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench-admin"));
    if (!GlobalDatabase().Connect(ServerConnection(database)))
        return false;
    QSqlDatabase server = GlobalDatabase().Connection();
    QSqlQuery query(server);
    // An empty server database gets the program's schema before its rows are counted below.
    query.exec(QStringLiteral("select count(*) from information_schema.tables where table_name = 'assets'"));
    if (query.next() && query.value(0).toInt() == 0)
        CreateServerSchema(GlobalDatabase());
    query.exec(QStringLiteral("select count(*) from assets"));
    // A server database that already holds count rows is reused without copying.
    if (query.next() && query.value(0).toInt() == count)
        return true;
    std::fprintf(stderr, "copying %d assets to %s...\n", count, qPrintable(database));
    sqlite3 *file = nullptr;
    sqlite3_open_v2(BenchDatabasePath().toUtf8().constData(), &file, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *rows = nullptr;
    sqlite3_prepare_v2(file, "select * from assets", -1, &rows, nullptr);
    // One positional mark per file column, so the insert relies on the server table listing its
    // columns in the file's order.
    const int columns = sqlite3_column_count(rows);
    QStringList marks;
    for (int i = 0; i < columns; ++i)
        marks << QStringLiteral("?");
    // The delete and every insert share one transaction, so a failed copy rolls back to the
    // earlier contents.
    server.transaction();
    query.exec(QStringLiteral("delete from assets"));
    QSqlQuery insert(server);
    insert.prepare(QStringLiteral("insert into assets values (%1)").arg(marks.join(QLatin1Char(','))));
    while (sqlite3_step(rows) == SQLITE_ROW) {
        for (int i = 0; i < columns; ++i) {
            // Values keep SQLite's storage class; NULL and any other class are bound as a null
            // string.
            switch (sqlite3_column_type(rows, i)) {
            case SQLITE_INTEGER:
                insert.bindValue(i, qlonglong(sqlite3_column_int64(rows, i)));
                break;
            case SQLITE_FLOAT:
                insert.bindValue(i, sqlite3_column_double(rows, i));
                break;
            case SQLITE_TEXT:
                insert.bindValue(
                    i, QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(rows, i))));
                break;
            default:
                insert.bindValue(i, QVariant(QMetaType::fromType<QString>()));
                break;
            }
        }
        if (!insert.exec()) {
            std::fprintf(stderr, "%s\n", qPrintable(insert.lastError().text()));
            server.rollback();
            return false;
        }
    }
    sqlite3_finalize(rows);
    sqlite3_close(file);
    server.commit();
    // Refreshes the planner statistics, so the measured queries are planned over the full table.
    query.exec(QStringLiteral("analyze assets"));
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Exit code 2 marks a missing server setting; 1 marks a failure to connect or to fill.
    if (qEnvironmentVariableIsEmpty("LANSHI_BENCH_PG")) {
        std::fprintf(stderr, "LANSHI_BENCH_PG names no server (\"host=...;port=...;user=...\")\n");
        return 2;
    }
    const int count = BenchAssetCount();
    GenerateAssetsDatabase(BenchDatabasePath(), count);
    if (!GlobalDatabase().Connect(
            QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1;Persist Security Info=True")
                .arg(BenchDatabasePath())))
        return 1;
    // The embedded times are taken first, while the session still points at the generated file.
    const TTimes embedded = Measure();
    try {
        if (!FillServerDatabase(QStringLiteral("lanshi_bench_%1").arg(count), count))
            return 1;
    } catch (const Exception &error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.Message()));
        return 1;
    }
    const TTimes server = Measure();
    // The server session is closed before the results are printed.
    GlobalDatabase().SetConnected(false);
    std::printf("%d assets, %d in the list; wall-clock medians of three\n", count, embedded.Rows);
    // Ratios are server over embedded: 300 ms against 200 ms prints 1.50x.
    std::printf("list open:      embedded %8.0f ms, PostgreSQL %8.0f ms (%.2fx; %d rows)\n",
                embedded.ListOpen, server.ListOpen, server.ListOpen / embedded.ListOpen, server.Rows);
    std::printf("monthly table:  embedded %8.0f ms, PostgreSQL %8.0f ms (%.2fx)\n", embedded.MonthlyTable,
                server.MonthlyTable, server.MonthlyTable / embedded.MonthlyTable);
    return 0;
}
