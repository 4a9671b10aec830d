#pragma once
// A fresh database per test, made from the real creation script, with the program's session connected to it
// and the profile (cfg.ini, default database) pointed at a temporary folder. A database that cannot be made
// or connected fails the running test with the reason.
//
// The database is an SQLite file in the temporary folder, or, when LANSHI_TEST_PG names a PostgreSQL server
// ("host=127.0.0.1;port=54329;user=lanshi"), a database of its own on that server made from a template that
// holds the PostgreSQL creation script, and dropped after the test. The profile's cfg.ini then names it too.

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class TTestDatabase
{
public:
    TTestDatabase();
    ~TTestDatabase();

    bool IsValid() const { return m_valid; }
    QString Dir() const { return m_dir.path(); }
    // The SQLite file; empty on a server.
    QString Path() const { return m_path; }
    QString ConnectionString() const;
    // Runs a statement directly (fixtures). On error the running test fails with the statement and the
    // error, and false comes back: write QVERIFY(fixture.Exec(...)) so the test stops there rather than go
    // on with a half-made fixture.
    bool Exec(const QString &sql) const;
    // Every row of a query as one line, the values separated by spaces: for comparing tables before and
    // after.
    static QStringList Rows(const QString &sql);

    // Whether the tests run against a PostgreSQL server (LANSHI_TEST_PG is set).
    static bool OnServer();

private:
    QTemporaryDir m_dir;
    QString m_path;
    QString m_serverDatabase;
    QString m_serverConnection;
    bool m_valid = false;
};

// Skips a test whose subject only a database server has (several sessions writing at once).
#define SKIP_ON_SERVER_ONLY()                                                                                \
    do {                                                                                                     \
        if (!TTestDatabase::OnServer())                                                                      \
            QSKIP("only on a database server (make test-pg)");                                               \
    } while (false)

// Skips a test whose subject only the embedded database has (its file, its tools).
#define SKIP_ON_SERVER(why)                                                                                  \
    do {                                                                                                     \
        if (TTestDatabase::OnServer())                                                                       \
            QSKIP("only on the embedded database: " why);                                                    \
    } while (false)
