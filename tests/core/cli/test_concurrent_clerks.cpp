// Two clerks adding assets at the same moment on a database server: two lanshi-cli processes import 200 rows
// each into the same database. The key each new row takes (the highest plus one) races between them; both
// imports succeed and the register holds all 400 rows under distinct keys.

#include "data/database.h"
#include "test_database.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

using namespace Qt::StringLiterals;

class TestConcurrentClerks : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void twoImportsAtOnce();
};

namespace {

QString WriteSheet(const QString &dir, const QString &prefix, int rows)
{
    const QString path = QDir(dir).filePath(prefix + u".csv"_s);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    QByteArray text = "编码,名称,原值\r\n";
    for (int i = 1; i <= rows; ++i)
        text += u"%1-%2,电脑%2,%3\r\n"_s.arg(prefix).arg(i).arg(1000 + i).toUtf8();
    file.write(text);
    return path;
}

} // namespace

void TestConcurrentClerks::twoImportsAtOnce()
{
    // One writer at a time is the embedded file's own rule: a second import waits for the first, or gives up.
    SKIP_ON_SERVER_ONLY();
    TTestDatabase fixture;
    QVERIFY(fixture.IsValid());
    const int rows = 200;
    const QStringList sheets{WriteSheet(fixture.Dir(), u"A"_s, rows),
                             WriteSheet(fixture.Dir(), u"B"_s, rows)};
    QVERIFY(!sheets.contains(QString()));

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"LANSHI_PASSWORD"_s, QString());
    std::vector<std::unique_ptr<QProcess>> clerks;
    for (const QString &sheet : sheets) {
        auto clerk = std::make_unique<QProcess>();
        clerk->setProcessEnvironment(environment);
        clerk->start(QCoreApplication::applicationDirPath() + u"/lanshi-cli"_s,
                     {u"--profile"_s, fixture.Dir(), u"--user"_s, u"sa"_s, u"import"_s, sheet});
        clerks.push_back(std::move(clerk));
    }
    for (const auto &clerk : clerks) {
        QVERIFY(clerk->waitForFinished(120000));
        QVERIFY2(clerk->exitStatus() == QProcess::NormalExit && clerk->exitCode() == 0,
                 clerk->readAllStandardError().constData());
        QCOMPARE(clerk->readAllStandardOutput(), QByteArray::number(rows) + '\n');
    }
    QCOMPARE(TTestDatabase::Rows(u"select count(*), count(distinct Id), min(Id), max(Id) from assets"_s),
             QStringList(u"%1 %1 1 %1"_s.arg(2 * rows)));
    QCOMPARE(
        TTestDatabase::Rows(u"select count(*) from assets where Code like 'A-%' and OriginValue > 1000"_s),
        QStringList(QString::number(rows)));
}

QTEST_GUILESS_MAIN(TestConcurrentClerks)
#include "test_concurrent_clerks.moc"
