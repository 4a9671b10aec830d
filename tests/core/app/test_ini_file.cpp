// Reading and rewriting cfg.ini: Windows syntax, GBK bytes, CR LF, other content kept.
#include "app/ini_file.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Returns an empty array when the file can't be opened.
QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    // Succeeds only when every byte was written and flushed.
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size() && file.flush();
}

} // namespace

class TestIniFile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void missingFileReadsEmpty();
    void readString_data();
    void readString();
    void readNumbers_data();
    void readNumbers();
    void rewriteKeepsTheRest();
    void writeCreatesFile();
    void gbkValueRoundTrips();
    void rawBytesRoundTrip_data();
    void rawBytesRoundTrip();
    void writeKeepsOtherWritersValues();
    void unwritableFileKeepsValueInMemory();
    void unicodeFileReadsAndIsWrittenBackInGbk_data();
    void unicodeFileReadsAndIsWrittenBackInGbk();
    void givenContentStandsForMissingFile();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
};

void TestIniFile::init()
{
    // A new folder per test, so cfg.ini starts absent.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_path = m_dir->filePath(QStringLiteral("cfg.ini"));
}

void TestIniFile::missingFileReadsEmpty()
{
    const TIniFile ini(m_path);
    QCOMPARE(ini.ReadString(QStringLiteral("db"), QStringLiteral("mssqlServer"), QStringLiteral("x")),
             QStringLiteral("x"));
    QCOMPARE(ini.ReadInteger(QStringLiteral("db"), QStringLiteral("mssqlPort"), 1433), 1433);
    // A missing key gives a null array, not just an empty one.
    QVERIFY(ini.ReadBytes(QStringLiteral("db"), QStringLiteral("mssqlPw")).isNull());
    QVERIFY(ini.ReadSection(QStringLiteral("db")).isEmpty());
    // Reads never create the file.
    QVERIFY(!QFile::exists(m_path));
}

void TestIniFile::readString_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QString>("expected");

    QTest::newRow("exact names") << QStringLiteral("db") << QStringLiteral("mssqlDb") << true
                                 << QStringLiteral("assets");
    // Section and key names are matched regardless of case.
    QTest::newRow("names in other case")
        << QStringLiteral("DB") << QStringLiteral("MSSQLDB") << true << QStringLiteral("assets");
    QTest::newRow("blanks around key and value")
        << QStringLiteral("db") << QStringLiteral("mssqlUser") << true << QStringLiteral("sa");
    // The enclosing double quotes are dropped, but the blanks inside them are kept.
    QTest::newRow("enclosing quotes dropped")
        << QStringLiteral("db") << QStringLiteral("dipUrl") << true << QStringLiteral(" http://h/dip ");
    QTest::newRow("split at the first equals sign")
        << QStringLiteral("db") << QStringLiteral("jetUser") << true << QStringLiteral("a=b");
    // The first matching key wins, with case ignored, so "DIPUSER=second" is never read.
    QTest::newRow("first of two equal keys")
        << QStringLiteral("db") << QStringLiteral("dipUser") << true << QStringLiteral("first");
    // The key exists with an empty value, so the default is not used.
    QTest::newRow("empty value") << QStringLiteral("db") << QStringLiteral("mssqlPw") << true << QString();
    QTest::newRow("commented key") << QStringLiteral("db") << QStringLiteral("providerIdx") << false
                                   << QStringLiteral("default");
    QTest::newRow("key of another section")
        << QStringLiteral("db") << QStringLiteral("LastLoginId") << false << QStringLiteral("default");
    // A key above the first section header is not found, even with an empty section name.
    QTest::newRow("line before any section")
        << QString() << QStringLiteral("stray") << false << QStringLiteral("default");
    QTest::newRow("bracketed section name with blanks")
        << QStringLiteral("Login") << QStringLiteral("LastLoginId") << true << QStringLiteral("7");
}

void TestIniFile::readString()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(bool, exists);
    QFETCH(QString, expected);

    // The dipUrl line ends in a bare LF, so CR LF and LF lines are mixed in one file.
    QVERIFY(WriteFile(m_path, "stray=1\r\n"
                              "[db]\r\n"
                              "mssqlDb=assets\r\n"
                              "  mssqlUser  =  sa  \r\n"
                              "dipUrl=\" http://h/dip \"\n"
                              "jetUser=a=b\r\n"
                              "dipUser=first\r\n"
                              "DIPUSER=second\r\n"
                              "mssqlPw=\r\n"
                              ";providerIdx=2\r\n"
                              "\r\n"
                              "[ Login ]\r\n"
                              "LastLoginId=7\r\n"));
    const TIniFile ini(m_path);
    QCOMPARE(ini.ValueExists(section, key), exists);
    QCOMPARE(ini.ReadString(section, key, QStringLiteral("default")), expected);
}

void TestIniFile::readNumbers_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<int>("integer");
    QTest::addColumn<bool>("boolean");

    // Defaults used below: integer 99, boolean true.
    QTest::newRow("one") << QByteArray("1") << 1 << true;
    QTest::newRow("zero") << QByteArray("0") << 0 << false;
    QTest::newRow("other number") << QByteArray("5") << 5 << true;
    QTest::newRow("negative") << QByteArray("-3") << -3 << true;
    QTest::newRow("blanks around") << QByteArray(" 0 ") << 0 << false;
    // A word is not a number, so both reads fall back to their defaults.
    QTest::newRow("word") << QByteArray("false") << 99 << true;
    // "0x" is not read as a number, so the default 99 applies.
    QTest::newRow("number and text") << QByteArray("0x") << 99 << true;
    QTest::newRow("empty") << QByteArray("") << 99 << true;
}

void TestIniFile::readNumbers()
{
    QFETCH(QByteArray, stored);
    QFETCH(int, integer);
    QFETCH(bool, boolean);

    QVERIFY(WriteFile(m_path, "[db]\r\nvalue=" + stored + "\r\n"));
    const TIniFile ini(m_path);
    QCOMPARE(ini.ReadInteger(QStringLiteral("db"), QStringLiteral("value"), 99), integer);
    QCOMPARE(ini.ReadBool(QStringLiteral("db"), QStringLiteral("value"), true), boolean);
    // An absent key gives the default passed in.
    QCOMPARE(ini.ReadBool(QStringLiteral("db"), QStringLiteral("absent"), false), false);
}

void TestIniFile::rewriteKeepsTheRest()
{
    QVERIFY(WriteFile(m_path, "; settings of the register\n"
                              "[Login]\n"
                              "LastLoginId=3\n"
                              "\n"
                              "[db]\n"
                              "# kept as it is\n"
                              "MSSQLPORT = 1433\n"
                              "mssqlDb=old\n"
                              "\n"
                              "[Other]\n"
                              "x=1\n"));
    TIniFile ini(m_path);
    // The existing "MSSQLPORT = 1433" line keeps its spelling. Its value is replaced and the
    // blanks around the equals sign are dropped.
    QVERIFY(ini.WriteInteger(QStringLiteral("db"), QStringLiteral("mssqlPort"), 1500));
    // "DB" finds the [db] section, so the new key joins it after its last key, ahead of the blank
    // line.
    QVERIFY(ini.WriteBool(QStringLiteral("DB"), QStringLiteral("defaultCon"), false));
    // A section that doesn't exist is appended at the end of the file.
    QVERIFY(ini.WriteString(QStringLiteral("ConnectTo"), QStringLiteral("srv"),
                            QStringLiteral("DBMSSOCN,srv,1500")));
    // Deleting by a differently cased name removes the mssqlDb line.
    QVERIFY(ini.DeleteKey(QStringLiteral("db"), QStringLiteral("MSSQLDB")));

    // Comments, blank lines and other sections are kept. Every line is rewritten with CR LF.
    QCOMPARE(ReadFile(m_path), QByteArray("; settings of the register\r\n"
                                          "[Login]\r\n"
                                          "LastLoginId=3\r\n"
                                          "\r\n"
                                          "[db]\r\n"
                                          "# kept as it is\r\n"
                                          "MSSQLPORT=1500\r\n"
                                          "defaultCon=0\r\n"
                                          "\r\n"
                                          "[Other]\r\n"
                                          "x=1\r\n"
                                          "[ConnectTo]\r\n"
                                          "srv=DBMSSOCN,srv,1500\r\n"));
}

void TestIniFile::writeCreatesFile()
{
    TIniFile ini(m_path);
    QVERIFY(ini.WriteString(QStringLiteral("db"), QStringLiteral("mssqlServer"), QStringLiteral("srv")));
    // A missing file is created with the section header and the key.
    QCOMPARE(ReadFile(m_path), QByteArray("[db]\r\nmssqlServer=srv\r\n"));
}

void TestIniFile::gbkValueRoundTrips()
{
    const QString value = QStringLiteral("财务部服务器");
    {
        TIniFile ini(m_path);
        QVERIFY(ini.WriteString(QStringLiteral("db"), QStringLiteral("mssqlServer"), value));
    }
    // 财 is B2 C6 in GBK (E8 B4 A2 in UTF-8).
    const QByteArray file = ReadFile(m_path);
    QVERIFY2(file.contains("mssqlServer=\xb2\xc6"), file.constData());
    QVERIFY2(!file.contains(value.toUtf8()), file.constData());
    // Six characters take two GBK bytes each, so the file is 12 bytes longer than with an empty
    // value.
    QCOMPARE(file.size(), QByteArray("[db]\r\nmssqlServer=\r\n").size() + 2 * value.size());
    QCOMPARE(TIniFile(m_path).ReadString(QStringLiteral("db"), QStringLiteral("mssqlServer")), value);
}

void TestIniFile::rawBytesRoundTrip_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::newRow("not valid GBK") << QByteArray("\x81\x7f\xff\x80 a");
    QTest::newRow("leading and trailing blanks") << QByteArray(" \tpass word ");
    QTest::newRow("enclosed in double quotes") << QByteArray("\"quoted\"");
    QTest::newRow("enclosed in single quotes") << QByteArray("'quoted'");
    QTest::newRow("one quote") << QByteArray("\"");
    QTest::newRow("equals signs and semicolons") << QByteArray(";a=b;");
}

void TestIniFile::rawBytesRoundTrip()
{
    QFETCH(QByteArray, value);
    TIniFile ini(m_path);
    // WriteBytes must keep quotes, blanks, semicolons and bytes that aren't valid GBK. Plain
    // key=value text would lose them.
    QVERIFY(ini.WriteBytes(QStringLiteral("db"), QStringLiteral("jetPw"), value));
    QCOMPARE(ini.ReadBytes(QStringLiteral("db"), QStringLiteral("jetPw")), value);
    // A second object reads from disk, so the stored form is checked too, not just the value held
    // in memory.
    QCOMPARE(TIniFile(m_path).ReadBytes(QStringLiteral("db"), QStringLiteral("jetPw")), value);
}

void TestIniFile::writeKeepsOtherWritersValues()
{
    TIniFile settings(m_path);
    // Two objects on the same path, each with its own view of the file.
    TIniFile login(m_path);
    QVERIFY(settings.WriteInteger(QStringLiteral("db"), QStringLiteral("providerIdx"), 2));
    // Written between two writes of the other object.
    QVERIFY(login.WriteInteger(QStringLiteral("Login"), QStringLiteral("LastLoginId"), 4));
    QVERIFY(settings.WriteBool(QStringLiteral("db"), QStringLiteral("defaultCon"), false));

    const TIniFile file(m_path);
    QCOMPARE(file.ReadInteger(QStringLiteral("db"), QStringLiteral("providerIdx"), 0), 2);
    // login's value survives the later write through settings, so a write doesn't put back an
    // older copy of the file.
    QCOMPARE(file.ReadInteger(QStringLiteral("Login"), QStringLiteral("LastLoginId"), 0), 4);
    QCOMPARE(file.ReadBool(QStringLiteral("db"), QStringLiteral("defaultCon"), true), false);
}

void TestIniFile::unwritableFileKeepsValueInMemory()
{
    const QString path = m_dir->filePath(QStringLiteral("missing folder/cfg.ini"));
    TIniFile ini(path);
    // The folder is missing, so the write reports failure.
    QVERIFY(!ini.WriteString(QStringLiteral("db"), QStringLiteral("dipUser"), QStringLiteral("u")));
    // The object still returns the value it was given.
    QCOMPARE(ini.ReadString(QStringLiteral("db"), QStringLiteral("dipUser")), QStringLiteral("u"));
    QVERIFY2(ini.ErrorString().contains(path), qPrintable(ini.ErrorString()));
}

void TestIniFile::unicodeFileReadsAndIsWrittenBackInGbk_data()
{
    QTest::addColumn<QByteArray>("content");
    const QString text = QStringLiteral("[db]\r\nmssqlServer=财务服务器\r\nmssqlPort=1500\r\n");
    QByteArray le, be;
    // Each UTF-16 code unit, the byte-order mark included, is split into two bytes. For example,
    // '[' is 0x005B: 5B 00 little-endian, 00 5B big-endian.
    for (const QChar ch : QStringLiteral("\uFEFF") + text) {
        le += char(ch.unicode() & 0xff);
        le += char(ch.unicode() >> 8);
        be += char(ch.unicode() >> 8);
        be += char(ch.unicode() & 0xff);
    }
    QTest::newRow("GBK") << TIniFile::ToGbk(text);
    QTest::newRow("UTF-8 with byte-order mark") << QByteArray("\xEF\xBB\xBF" + text.toUtf8());
    QTest::newRow("UTF-16 little-endian") << le;
    QTest::newRow("UTF-16 big-endian") << be;
}

void TestIniFile::unicodeFileReadsAndIsWrittenBackInGbk()
{
    QFETCH(QByteArray, content);
    // The byte-order mark, or its absence for GBK, tells which encoding the file uses.
    WriteFile(m_path, content);
    TIniFile ini(m_path);
    QCOMPARE(ini.ReadString(QStringLiteral("db"), QStringLiteral("mssqlServer")),
             QStringLiteral("财务服务器"));
    QCOMPARE(ini.ReadInteger(QStringLiteral("db"), QStringLiteral("mssqlPort"), 0), 1500);

    QVERIFY(ini.WriteString(QStringLiteral("db"), QStringLiteral("mssqlDb"), QStringLiteral("资产")));
    // After one write, the whole file is rewritten in GBK with CR LF and no byte-order mark,
    // whatever encoding it had before.
    QCOMPARE(ReadFile(m_path), TIniFile::ToGbk(QStringLiteral(
                                   "[db]\r\nmssqlServer=财务服务器\r\nmssqlPort=1500\r\nmssqlDb=资产\r\n")));
}

void TestIniFile::givenContentStandsForMissingFile()
{
    // The given content stands in for the missing file when reading.
    TIniFile ini(m_path, "[db]\r\nproviderIdx=1\r\n");
    QCOMPARE(ini.ReadInteger(QStringLiteral("db"), QStringLiteral("providerIdx"), 0), 1);
    // Reading alone doesn't write that content to disk.
    QVERIFY(!QFile::exists(m_path));
    QVERIFY(ini.WriteBool(QStringLiteral("db"), QStringLiteral("defaultCon"), true));
    // The first write stores the given content together with the new key.
    QCOMPARE(ReadFile(m_path), QByteArray("[db]\r\nproviderIdx=1\r\ndefaultCon=1\r\n"));
}

QTEST_GUILESS_MAIN(TestIniFile)
#include "test_ini_file.moc"
