// The connection settings: scrambling, the stored keys, the connection string of each provider, the
// client alias and the connection details fetched over HTTP.
#include "app/db_configer.h"
#include "data/database.h"
#include "local_http_server.h"
#include "scripted_interaction.h"
#include "support/app_paths.h"
#include "support/errors.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

namespace {

// The name of the ini section that holds every connection key checked below.
const QString Db = QStringLiteral("db");
// The exact text, including its leading CR LF and trailing tab, that a failed fetch of DIP
// connection details must show.
const QString DipFailure = QStringLiteral("\r\n无法获得DIP连接信息,请检查网络是否畅通.\t");

// Returns an empty array when the file can't be opened. Tests use this to check the raw bytes on
// disk.
QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Settings touching every key, with text outside ASCII in the scrambled ones.
void FillSettings(TDBConfiger &cfg)
{
    // The ports 1500 and 5433 differ from the defaults 1433 and 5432, so a round trip shows they
    // were really stored.
    cfg.mssqlServer = QStringLiteral("finance");
    cfg.mssqlPort = 1500;
    cfg.mssqlDb = QStringLiteral("assets");
    cfg.mssqlUser = QStringLiteral("clerk");
    cfg.mssqlPw = QStringLiteral("密码 pw!");
    cfg.jetfile = QStringLiteral("/data/资产.mdb");
    cfg.jetUser = QStringLiteral("admin");
    cfg.jetPw = QStringLiteral("jet;pw");
    cfg.dipUrl = QStringLiteral("http://dip.example/conn");
    cfg.dipUser = QStringLiteral("branch");
    cfg.pgServer = QStringLiteral("db.example");
    cfg.pgPort = 5433;
    cfg.pgDb = QStringLiteral("资产");
    cfg.pgUser = QStringLiteral("clerk");
    cfg.pgPw = QStringLiteral("pg;密码");
}

} // namespace

class TestDBConfiger : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void scramble_data();
    void scramble();
    void scrambleReversesEveryByte();
    void templates_data();
    void templates();
    void absentKeysTakeDefaults_data();
    void absentKeysTakeDefaults();
    void saveSettingsStoresEveryKey();
    void connectionStringPerProvider_data();
    void connectionStringPerProvider();
    void postgresKeysWrittenByHand();
    void storedStringIsReadFromFileEachTime();
    void dipProviderStoresEmptyString();
    void smartConnectionRemovesAlias();
    void aliasWithoutPort();
    void dipReply_data();
    void dipReply();
    void dipFailure_data();
    void dipFailure();
    void newProfileSelectsBuiltInDatabase();
    void unsavedSettingsAreReportedAndStillUsed_data();
    void unsavedSettingsAreReportedAndStillUsed();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_ini;
    std::unique_ptr<TScriptedScope> m_scripted;
};

void TestDBConfiger::initTestCase()
{
    // Static, so the profile folder lives for the whole run. Every configer built with the default
    // constructor reads it rather than the real profile.
    static QTemporaryDir profile;
    QVERIFY(profile.isValid());
    AppPaths::SetProfileDir(profile.path());
}

void TestDBConfiger::init()
{
    // Each test gets its own empty folder, so cfg.ini starts absent.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_ini = m_dir->filePath(QStringLiteral("cfg.ini"));
    // A fresh scripted interaction per test records any messages shown. Tests check its Messages
    // and MessageTexts.
    m_scripted = std::make_unique<TScriptedScope>();
}

void TestDBConfiger::cleanup()
{
    m_scripted.reset();
    // Puts back an empty server alias resolver after each test, so one test's resolver doesn't
    // carry into the next.
    TDatabase::SetServerAliasResolver({});
}

void TestDBConfiger::scramble_data()
{
    QTest::addColumn<QByteArray>("plain");
    QTest::addColumn<QByteArray>("scrambled");

    // Key bytes mod 10 from position 1 on: o 1, v 8, e 1, b 8, r 4, i 5, n 0, a 7, l 8, then t 6, o 1 again.
    QTest::newRow("empty") << QByteArray() << QByteArray();
    // Each expected byte is the plain byte combined with the listed key number in the low bits.
    // For example, 'a' 0x61 with 1 gives 0x60, the backquote.
    QTest::newRow("ascii") << QByteArray("abc") << QByteArray("`jb");
    // Eleven bytes, so the eleventh byte uses the key value again from the start of the cycle
    // given above.
    QTest::newRow("key wraps after ten bytes") << QByteArray("00000000000") << QByteArray("18184507861");
    // 密码 in GBK is C3 DC C2 EB.
    QTest::newRow("gbk") << QByteArray("\xc3\xdc\xc2\xeb") << QByteArray("\xc2\xd4\xc3\xe3");
}

void TestDBConfiger::scramble()
{
    QFETCH(QByteArray, plain);
    QFETCH(QByteArray, scrambled);
    QCOMPARE(Scramble(plain), scrambled);
    // Scrambling twice must give the input back, so the same call both hides and reveals a value.
    QCOMPARE(Scramble(scrambled), plain);
}

void TestDBConfiger::scrambleReversesEveryByte()
{
    QByteArray all;
    // Three runs of all 256 byte values make 768 bytes. This covers every value at many key
    // positions.
    for (int round = 0; round < 3; ++round) {
        for (int b = 0; b < 256; ++b)
            all.append(char(b));
    }
    const QByteArray once = Scramble(all);
    QCOMPARE(once.size(), all.size());
    // At least one byte must change, which rules out a no-op.
    QVERIFY(once != all);
    QCOMPARE(Scramble(once), all);
    for (qsizetype i = 0; i < all.size(); ++i)
        QCOMPARE(static_cast<unsigned char>(once.at(i)) & 0xF0, static_cast<unsigned char>(all.at(i)) & 0xF0);
}

void TestDBConfiger::templates_data()
{
    QTest::addColumn<QString>("actual");
    QTest::addColumn<QString>("expected");

    // The password "p%1" must come out unchanged, so a "%1" in a value isn't taken as a
    // placeholder.
    QTest::newRow("sql server")
        << TDBConfiger::SqlServerConnectionString(QStringLiteral("u"), QStringLiteral("p%1"),
                                                  QStringLiteral("d"), QStringLiteral("s"))
        << QStringLiteral("Provider=SQLOLEDB.1;Persist Security Info=False;User ID=u;Password=p%1;Initial "
                          "Catalog=d;Data Source=s;Use Procedure for Prepare=1;Auto Translate=True;Packet "
                          "Size=4096;Workstation ID=LANSHI;Use Encryption for Data=False;Tag with column "
                          "collation when possible=False");
    QTest::newRow("jet file") << TDBConfiger::JetConnectionString(QStringLiteral("p"),
                                                                  QStringLiteral("f.mdb"))
                              << QStringLiteral(
                                     "Provider=Microsoft.Jet.OLEDB.4.0;Mode = ReadWrite;Jet "
                                     "OLEDB:Database Password=p;Data Source=f.mdb;Persist Security "
                                     "Info=True");
    QTest::newRow("built-in") << TDBConfiger::BuiltInConnectionString()
                              << QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") +
                                     AppPaths::DefaultDatabasePath() +
                                     QStringLiteral(";Jet OLEDB:Database Password=mirotabe;Persist Security "
                                                    "Info=True");
    // Values with a semicolon are wrapped in double quotes, so the semicolon isn't read as a field
    // separator.
    QTest::newRow("jet file and password with semicolons")
        << TDBConfiger::JetConnectionString(QStringLiteral("p;w"), QStringLiteral("/data/a;b.mdb"))
        << QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Mode = ReadWrite;Jet OLEDB:Database "
                          "Password=\"p;w\";Data Source=\"/data/a;b.mdb\";Persist Security Info=True");
    QTest::newRow("double quotes go in single ones")
        << TDBConfiger::DipConnectionString(QStringLiteral("s"), QStringLiteral("u"),
                                            QStringLiteral("say \"hi\""), QStringLiteral("d"))
        << QStringLiteral("Provider=SQLOLEDB.1;Data Source=s;User ID=u;Password='say \"hi\"';Initial "
                          "Catalog=d;Persist Security Info=True");
    // A value holding both quote kinds goes in double quotes with each inner double quote doubled.
    // The leading blank of " d" also causes quoting, which keeps the blank.
    QTest::newRow("both quotes: the double one doubled")
        << TDBConfiger::DipConnectionString(QStringLiteral("s"), QStringLiteral("it's"),
                                            QStringLiteral("it's \"x\""), QStringLiteral(" d"))
        << QStringLiteral("Provider=SQLOLEDB.1;Data Source=s;User ID=\"it's\";Password=\"it's \"\"x\"\"\";"
                          "Initial Catalog=\" d\";Persist Security Info=True");
    QTest::newRow("fetched") << TDBConfiger::DipConnectionString(QStringLiteral("s"), QStringLiteral("u"),
                                                                 QStringLiteral("p"), QStringLiteral("d"))
                             << QStringLiteral(
                                    "Provider=SQLOLEDB.1;Data Source=s;User ID=u;Password=p;Initial "
                                    "Catalog=d;Persist Security Info=True");
}

void TestDBConfiger::templates()
{
    QFETCH(QString, actual);
    QFETCH(QString, expected);
    QCOMPARE(actual, expected);
}

void TestDBConfiger::absentKeysTakeDefaults_data()
{
    QTest::addColumn<QByteArray>("content");
    // A null array, as opposed to an empty one, tells the test function not to create the file at
    // all.
    QTest::newRow("missing file") << QByteArray();
    QTest::newRow("other sections only") << QByteArray("[Login]\r\nLastLoginId=3\r\n");
    // "14x3" is not a whole number, so the port falls back to 1433.
    QTest::newRow("port not a number") << QByteArray("[db]\r\nmssqlPort=14x3\r\n");
}

void TestDBConfiger::absentKeysTakeDefaults()
{
    QFETCH(QByteArray, content);
    if (!content.isNull()) {
        QFile file(m_ini);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // With an explicit path that lacks these keys, providerIdx is 0, not the Jet index 1 that the
    // profile's shipped settings give.
    const TDBConfiger cfg(m_ini);
    QCOMPARE(cfg.providerIdx, 0);
    QCOMPARE(cfg.defaultCon, true);
    QCOMPARE(cfg.mssqlPort, 1433);
    for (const QString &text : {cfg.mssqlServer, cfg.mssqlDb, cfg.mssqlUser, cfg.mssqlPw, cfg.jetfile,
                                cfg.jetUser, cfg.jetPw, cfg.dipUrl, cfg.dipUser})
        QVERIFY(text.isEmpty());
    QCOMPARE(cfg.SmartConnection, false);
}

void TestDBConfiger::saveSettingsStoresEveryKey()
{
    {
        // The inner block ends this configer before the file is read back by separate objects.
        TDBConfiger cfg(m_ini);
        FillSettings(cfg);
        cfg.providerIdx = TDBConfiger::ProviderJet;
        cfg.defaultCon = false;
        cfg.SaveSettings();
    }
    const TIniFile ini(m_ini);
    // All 18 keys appear in this order, including ConnStr, which SaveSettings derives from the
    // other values.
    QCOMPARE(
        ini.ReadSection(Db),
        QStringList({QStringLiteral("mssqlServer"), QStringLiteral("mssqlPort"), QStringLiteral("mssqlDb"),
                     QStringLiteral("mssqlUser"), QStringLiteral("mssqlPw"), QStringLiteral("jetfile"),
                     QStringLiteral("jetUser"), QStringLiteral("jetPw"), QStringLiteral("dipUrl"),
                     QStringLiteral("dipUser"), QStringLiteral("providerIdx"), QStringLiteral("defaultCon"),
                     QStringLiteral("ConnStr"), QStringLiteral("pgServer"), QStringLiteral("pgPort"),
                     QStringLiteral("pgDb"), QStringLiteral("pgUser"), QStringLiteral("pgPw")}));

    const QByteArray file = ReadFile(m_ini);
    // These values are written readable, as plain key=value text.
    for (const char *plain : {"mssqlServer=finance\r\n", "mssqlPort=1500\r\n", "jetUser=admin\r\n",
                              "providerIdx=1\r\n", "defaultCon=0\r\n"})
        QVERIFY2(file.contains(plain), plain);
    // The GBK bytes of these values must not appear in the file. They come from mssqlPw and pgPw
    // (密码), jetfile (资产.mdb), jetPw, and the Jet string kept in ConnStr.
    for (const QString &secret :
         {QStringLiteral("密码"), QStringLiteral("资产.mdb"), QStringLiteral("jet;pw"),
          QStringLiteral("Jet OLEDB"), QStringLiteral("pg;")})
        QVERIFY2(!file.contains(TIniFile::ToGbk(secret)), qPrintable(secret));
    // The jet password is stored as the scrambled bytes of its text.
    QCOMPARE(ini.ReadBytes(Db, QStringLiteral("jetPw")), Scramble("jet;pw"));

    const TDBConfiger back(m_ini);
    // The expected values are filled by the same helper. Its path is never written, so building it
    // reads no saved keys.
    TDBConfiger expected(m_dir->filePath(QStringLiteral("unused.ini")));
    FillSettings(expected);
    QCOMPARE(back.providerIdx, int(TDBConfiger::ProviderJet));
    QCOMPARE(back.defaultCon, false);
    QCOMPARE(back.mssqlServer, expected.mssqlServer);
    QCOMPARE(back.mssqlPort, expected.mssqlPort);
    QCOMPARE(back.mssqlDb, expected.mssqlDb);
    QCOMPARE(back.mssqlUser, expected.mssqlUser);
    QCOMPARE(back.mssqlPw, expected.mssqlPw);
    QCOMPARE(back.jetfile, expected.jetfile);
    QCOMPARE(back.jetUser, expected.jetUser);
    QCOMPARE(back.jetPw, expected.jetPw);
    QCOMPARE(back.dipUrl, expected.dipUrl);
    QCOMPARE(back.dipUser, expected.dipUser);
    QCOMPARE(back.pgServer, expected.pgServer);
    QCOMPARE(back.pgPort, expected.pgPort);
    QCOMPARE(back.pgDb, expected.pgDb);
    QCOMPARE(back.pgUser, expected.pgUser);
    QCOMPARE(back.pgPw, expected.pgPw);
}

void TestDBConfiger::connectionStringPerProvider_data()
{
    QTest::addColumn<int>("provider");
    QTest::addColumn<bool>("defaultCon");
    QTest::addColumn<QString>("expected");

    // The port 1500 isn't part of this string. It is reached through the alias that SaveSettings
    // registers.
    QTest::newRow("sql server") << int(TDBConfiger::ProviderSqlServer) << true
                                << TDBConfiger::SqlServerConnectionString(
                                       QStringLiteral("clerk"), QStringLiteral("密码 pw!"),
                                       QStringLiteral("assets"), QStringLiteral("finance"));
    // defaultCon true selects the built-in database, whatever jetfile says.
    QTest::newRow("jet built-in ignores the file")
        << int(TDBConfiger::ProviderJet) << true << TDBConfiger::BuiltInConnectionString();
    QTest::newRow("jet file") << int(TDBConfiger::ProviderJet) << false
                              << TDBConfiger::JetConnectionString(QStringLiteral("jet;pw"),
                                                                  QStringLiteral("/data/资产.mdb"));
    // The password contains a semicolon, so it is double-quoted. The other values, even non-ASCII
    // ones, are not.
    QTest::newRow("postgresql") << int(TDBConfiger::ProviderPostgres) << true
                                << QStringLiteral("Provider=PostgreSQL;Data Source=db.example;Port=5433;"
                                                  "Initial Catalog=资产;User ID=clerk;Password=\"pg;密码\"");
}

void TestDBConfiger::connectionStringPerProvider()
{
    QFETCH(int, provider);
    QFETCH(bool, defaultCon);
    QFETCH(QString, expected);
    {
        TDBConfiger cfg(m_ini);
        FillSettings(cfg);
        cfg.providerIdx = provider;
        cfg.defaultCon = defaultCon;
        cfg.SaveSettings();
    }
    // A fresh configer reads only what SaveSettings put in the file.
    TDBConfiger cfg(m_ini);
    QCOMPARE(cfg.GetConnectionString(), expected);
    // No message may be shown when the saved settings are complete.
    QVERIFY((*m_scripted)->Messages.isEmpty());
}

void TestDBConfiger::postgresKeysWrittenByHand()
{
    // A deployment script writes the keys and no ConnStr; the connection is built from them at every attempt.
    {
        TIniFile ini(m_ini);
        QVERIFY(ini.WriteInteger(Db, QStringLiteral("providerIdx"), TDBConfiger::ProviderPostgres));
        QVERIFY(ini.WriteString(Db, QStringLiteral("pgServer"), QStringLiteral("10.0.0.5")));
        QVERIFY(ini.WriteString(Db, QStringLiteral("pgDb"), QStringLiteral("register")));
        QVERIFY(ini.WriteString(Db, QStringLiteral("pgUser"), QStringLiteral("clerk")));
    }
    TDBConfiger cfg(m_ini);
    // With no pgPort key, the port defaults to 5432.
    QCOMPARE(cfg.pgPort, 5432);
    QCOMPARE(cfg.GetConnectionString(),
             QStringLiteral("Provider=PostgreSQL;Data Source=10.0.0.5;Port=5432;Initial Catalog=register;"
                            "User ID=clerk;Password="));
    // A second writer changes the port after cfg was built. The next call must see 6543, because
    // the keys are read from the file at each call.
    TIniFile later(m_ini);
    QVERIFY(later.WriteInteger(Db, QStringLiteral("pgPort"), 6543));
    QVERIFY(cfg.GetConnectionString().contains(QStringLiteral(";Port=6543;")));
    const TConnectionTarget target = TDatabase::ParseConnectionString(cfg.GetConnectionString());
    // The data layer maps Provider=PostgreSQL to the QPSQL driver, with host, port, database and
    // user taken from the string.
    QCOMPARE(target.Driver, QStringLiteral("QPSQL"));
    QCOMPARE(target.HostName, QStringLiteral("10.0.0.5"));
    QCOMPARE(target.Port, 6543);
    QCOMPARE(target.DatabaseName, QStringLiteral("register"));
    QCOMPARE(target.UserName, QStringLiteral("clerk"));
}

void TestDBConfiger::storedStringIsReadFromFileEachTime()
{
    TDBConfiger cfg(m_ini);
    FillSettings(cfg);
    cfg.SaveSettings();

    // Another writer replaces ConnStr with the same encoding SaveSettings uses: GBK bytes, then
    // scrambled.
    const QString changed = TDBConfiger::JetConnectionString(QStringLiteral("x"), QStringLiteral("其他.mdb"));
    TIniFile other(m_ini);
    QVERIFY(other.WriteBytes(Db, QStringLiteral("ConnStr"), Scramble(TIniFile::ToGbk(changed))));
    // The changed string wins over the values still held in cfg, so ConnStr is read from the file
    // and not cached.
    QCOMPARE(cfg.GetConnectionString(), changed);
}

void TestDBConfiger::dipProviderStoresEmptyString()
{
    TDBConfiger cfg(m_ini);
    FillSettings(cfg);
    cfg.SaveSettings();
    // Before the switch, ConnStr holds a non-empty scrambled string.
    QVERIFY(!TIniFile(m_ini).ReadBytes(Db, QStringLiteral("ConnStr")).isEmpty());

    cfg.providerIdx = TDBConfiger::ProviderDip;
    cfg.SaveSettings();
    const TIniFile ini(m_ini);
    // With the DIP provider, the key is kept but emptied, because the connection is fetched at
    // each attempt instead.
    QVERIFY(ini.ValueExists(Db, QStringLiteral("ConnStr")));
    QVERIFY(ini.ReadBytes(Db, QStringLiteral("ConnStr")).isEmpty());
}

void TestDBConfiger::smartConnectionRemovesAlias()
{
    TDBConfiger cfg(m_ini);
    FillSettings(cfg);
    cfg.SaveSettings();
    // Saving writes an alias for the server with the DBMSSOCN prefix, the server name and its
    // port.
    QCOMPARE(TIniFile(m_ini).ReadString(QStringLiteral("ConnectTo"), QStringLiteral("finance")),
             QStringLiteral("DBMSSOCN,finance,1500"));
    // Lookup ignores case. The returned value drops the prefix and keeps "server,port".
    QCOMPARE(TDBConfiger::ResolveAlias(m_ini, QStringLiteral("FINANCE")), QStringLiteral("finance,1500"));
    // The data layer reaches the port through the alias.
    const QString reached = TDatabase::ParseConnectionString(cfg.GetConnectionString()).DatabaseName;
    QVERIFY2(reached.contains(QStringLiteral("PORT=1500;")), qPrintable(reached));

    // SmartConnection makes SaveSettings remove the alias, and with it the fixed port.
    cfg.SmartConnection = true;
    cfg.SaveSettings();
    QVERIFY(!TIniFile(m_ini).ValueExists(QStringLiteral("ConnectTo"), QStringLiteral("finance")));
    QVERIFY(TDBConfiger::ResolveAlias(m_ini, QStringLiteral("finance")).isEmpty());
    const QString smart = TDatabase::ParseConnectionString(cfg.GetConnectionString()).DatabaseName;
    QVERIFY2(!smart.contains(QStringLiteral("PORT=")), qPrintable(smart));
}

void TestDBConfiger::aliasWithoutPort()
{
    TDBConfiger cfg(m_ini);
    // An empty port writes the alias with no trailing ",port" part.
    cfg.RegisterAlias(QStringLiteral("srv"), QString(), false);
    QCOMPARE(TIniFile(m_ini).ReadString(QStringLiteral("ConnectTo"), QStringLiteral("srv")),
             QStringLiteral("DBMSSOCN,srv"));
    QCOMPARE(TDBConfiger::ResolveAlias(m_ini, QStringLiteral("srv")), QStringLiteral("srv"));
    // An unknown alias resolves to an empty string.
    QVERIFY(TDBConfiger::ResolveAlias(m_ini, QStringLiteral("other")).isEmpty());
}

void TestDBConfiger::dipReply_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("connects");

    // The lines are read as host, port, user, password and database. A final line break is
    // allowed.
    QTest::newRow("five lines, CR LF, final break")
        << QByteArray("db.example\r\n1600\r\nsa\r\npw\r\nassets\r\n") << true;
    QTest::newRow("five lines, LF, no final break") << QByteArray("db.example\n1600\nsa\npw\nassets") << true;
    // Any count other than exactly five lines is refused, including a blank sixth line.
    QTest::newRow("four lines") << QByteArray("db.example\r\n1600\r\nsa\r\npw\r\n") << false;
    QTest::newRow("six lines") << QByteArray("db.example\r\n1600\r\nsa\r\npw\r\nassets\r\nextra\r\n")
                               << false;
    QTest::newRow("five lines and a blank one")
        << QByteArray("db.example\r\n1600\r\nsa\r\npw\r\nassets\r\n\r\n") << false;
    QTest::newRow("empty reply") << QByteArray() << false;
}

void TestDBConfiger::dipReply()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, connects);

    TLocalHttpServer server;
    // One 200 reply is queued. The test then checks that exactly one request was made.
    server.Replies.enqueue({200, body});
    TDBConfiger cfg(m_ini);
    cfg.providerIdx = TDBConfiger::ProviderDip;
    cfg.dipUrl = server.Url(QStringLiteral("/conn"));
    cfg.dipUser = QStringLiteral("branch");

    const QString connection = cfg.GetConnectionString();
    QCOMPARE(server.Requests.size(), 1);
    // The DIP user is sent as the "user" query parameter on the configured path.
    QCOMPARE(server.Requests.first().Path, QByteArray("/conn?user=branch"));
    // Even a malformed reply shows no message. Only a failed request does, as dipFailure checks.
    QVERIFY((*m_scripted)->Messages.isEmpty());
    if (connects) {
        QCOMPARE(connection,
                 TDBConfiger::DipConnectionString(QStringLiteral("db.example"), QStringLiteral("sa"),
                                                  QStringLiteral("pw"), QStringLiteral("assets")));
        // The fetched port 1600 is kept as an alias for the fetched host rather than put in the
        // connection string.
        QCOMPARE(TDBConfiger::ResolveAlias(m_ini, QStringLiteral("db.example")),
                 QStringLiteral("db.example,1600"));
    } else {
        QVERIFY(connection.isEmpty());
        // A refused reply leaves no cfg.ini behind, so no alias was written.
        QVERIFY(!QFile::exists(m_ini));
    }
}

void TestDBConfiger::dipFailure_data()
{
    QTest::addColumn<bool>("serverRuns");
    QTest::newRow("server error") << true;
    QTest::newRow("nobody listening") << false;
}

void TestDBConfiger::dipFailure()
{
    QFETCH(bool, serverRuns);

    TLocalHttpServer server;
    // The body is well formed, so the 500 status alone must cause the failure.
    server.Replies.enqueue({500, QByteArray("db.example\r\n1600\r\nsa\r\npw\r\nassets\r\n")});
    TDBConfiger cfg(m_ini);
    cfg.providerIdx = TDBConfiger::ProviderDip;
    cfg.dipUrl = server.Url(QStringLiteral("/conn"));
    // The URL was taken while the server listened. Closing it leaves nothing on that port.
    if (!serverRuns)
        server.close();

    QVERIFY(cfg.FetchDipConnection().isEmpty());
    // Exactly one message, of information kind, is shown for both failure causes.
    QCOMPARE((*m_scripted)->MessageTexts(), QStringList{DipFailure});
    QCOMPARE((*m_scripted)->Messages.first().Kind, TMsgKind::Information);
    QVERIFY(!QFile::exists(m_ini));
}

// A profile without cfg.ini starts on the built-in database, as the shipped settings say.
void TestDBConfiger::newProfileSelectsBuiltInDatabase()
{
    // The profile folder is switched to an empty one for this test only. The scope guard restores
    // it even when a check fails.
    const QString previous = AppPaths::ProfileDir();
    QTemporaryDir profile;
    AppPaths::SetProfileDir(profile.path());
    const auto restore = qScopeGuard([&previous] { AppPaths::SetProfileDir(previous); });
    // The default constructor reads the profile's cfg.ini. That file is missing here, so the
    // shipped settings apply: Jet with the built-in database.
    TDBConfiger cfg;
    QCOMPARE(cfg.providerIdx, int(TDBConfiger::ProviderJet));
    QCOMPARE(cfg.defaultCon, true);
    QCOMPARE(cfg.GetConnectionString(), TDBConfiger::BuiltInConnectionString());
    QVERIFY((*m_scripted)->Messages.isEmpty());

    // What is written there next (the last login) joins the shipped settings.
    QVERIFY(
        TIniFile(AppPaths::ConfigFile())
            .WriteString(QStringLiteral("Login"), QStringLiteral("LastLoginId"), QStringLiteral("zhang")));
    // After another key was written to the new file, the shipped provider settings are still read.
    // The first write stored them along with the new key.
    const TDBConfiger again;
    QCOMPARE(again.providerIdx, int(TDBConfiger::ProviderJet));
    QCOMPARE(again.defaultCon, true);
}

void TestDBConfiger::unsavedSettingsAreReportedAndStillUsed_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("cfg.ini is a folder") << QStringLiteral("folder");
    QTest::newRow("folder gone") << QStringLiteral("gone");
    QTest::newRow("read-only file") << QStringLiteral("read-only");
}

void TestDBConfiger::unsavedSettingsAreReportedAndStillUsed()
{
    QFETCH(QString, how);
    QString path = m_ini;
    if (how == QLatin1String("folder")) {
        QVERIFY(QDir().mkdir(m_ini));
    } else if (how == QLatin1String("gone")) {
        path = m_dir->filePath(QStringLiteral("gone/cfg.ini"));
    } else {
        // Permission bits don't stop root from writing, so this case can't fail for root and is
        // skipped.
        if (geteuid() == 0)
            QSKIP("the administrator writes read-only files");
        QFile file(m_ini);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[db]\r\nproviderIdx=1\r\n");
        file.close();
        // The file keeps providerIdx=1, but cfg.providerIdx is set explicitly below, so the stored
        // value doesn't matter here.
        QVERIFY(file.setPermissions(QFile::ReadOwner));
    }

    TDBConfiger cfg(path);
    FillSettings(cfg);
    cfg.providerIdx = TDBConfiger::ProviderSqlServer;
    try {
        cfg.SaveSettings();
        // Reaching this line means SaveSettings returned normally, which this test forbids.
        QFAIL("the settings were reported saved");
    } catch (const Exception &error) {
        QVERIFY2(
            error.Message().startsWith(QStringLiteral("连接设置没有保存.\r\n无法写入文件 %1:\r\n").arg(path)),
            qPrintable(error.Message()));
    }
    // The connection is tried with what was typed, the port included.
    const QString typed =
        TDBConfiger::SqlServerConnectionString(QStringLiteral("clerk"), QStringLiteral("密码 pw!"),
                                               QStringLiteral("assets"), QStringLiteral("finance"));
    // Although nothing was saved, the connection string is built from the values in memory.
    QCOMPARE(cfg.GetConnectionString(), typed);
    // The port reaches the data layer inside the string itself, not through an alias, since no
    // alias could be written.
    QVERIFY(TDatabase::ParseConnectionString(typed).DatabaseName.contains(
        QStringLiteral("SERVER=finance;PORT=1500;")));

    cfg.providerIdx = TDBConfiger::ProviderJet;
    cfg.defaultCon = false;
    // A second failed save is also reported. The Jet file settings that were just typed are still
    // used.
    QVERIFY_THROWS_EXCEPTION(Exception, cfg.SaveSettings());
    QCOMPARE(cfg.GetConnectionString(),
             TDBConfiger::JetConnectionString(QStringLiteral("jet;pw"), QStringLiteral("/data/资产.mdb")));
}

QTEST_GUILESS_MAIN(TestDBConfiger)
#include "test_db_configer.moc"
