// Every file the program writes, written where the writes fail (a full file system, a file-size limit):
// the failure is reported with the file's name, the old file stays as it was and nothing half-written is
// left beside it.
#include "app/ini_file.h"
#include "data/schema.h"
#include "exchange/gbk_text_file.h"
#include "exchange/html_export.h"
#include "exchange/xlsx_export.h"
#include "support/errors.h"
#include "support/safe_file.h"

#include <csignal>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <sys/mount.h>
#include <sys/resource.h>

namespace {

enum TMedium
{
    FullFileSystem,
    FileSizeLimit
};

// A file-size limit fails every write past it as a full disk does, wherever the test runs.
constexpr rlim_t SizeLimit = 1024;

const QByteArray OldContent = QByteArrayLiteral("old content\r\n");

QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Text that does not compress to a few bytes, so each writer's output is far larger than the limit.
QString VariedText(int length)
{
    QString text;
    QRandomGenerator random(7);
    for (int i = 0; i < length; ++i)
        text += QChar(u'一' + random.bounded(2000));
    return text;
}

TExportTable LargeTable()
{
    TExportTable table;
    table.Captions = {QStringLiteral("编码"), QStringLiteral("名称")};
    table.Widths = {80, 120};
    for (int row = 0; row < 200; ++row)
        table.Rows.append({QString::number(row), VariedText(40)});
    return table;
}

// Writes the file the way the program does; throws Exception when it cannot.
void WriteWith(const QString &writer, const QString &path)
{
    if (writer == QLatin1String("cfg.ini")) {
        TIniFile ini(path);
        if (!ini.WriteString(QStringLiteral("db"), QStringLiteral("dipUrl"), VariedText(4000)))
            throw Exception(ini.ErrorString());
    } else if (writer == QLatin1String("text")) {
        WriteGbkTextFile(path, {VariedText(4000), VariedText(10)});
    } else if (writer == QLatin1String("html")) {
        WriteHtmlExport(path, LargeTable());
    } else if (writer == QLatin1String("xlsx")) {
        WriteXlsxExport(path, LargeTable());
    } else if (writer == QLatin1String("mdb")) {
        CreateDatabaseFile(path);
    } else {
        QFAIL("unknown writer");
    }
}

} // namespace

class TestSafeFile : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_mounted;
    rlimit m_limit{};
    bool m_limited = false;

    void LiftLimit()
    {
        if (m_limited)
            setrlimit(RLIMIT_FSIZE, &m_limit);
        m_limited = false;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Past the limit the process would be killed instead of the write failing.
        std::signal(SIGXFSZ, SIG_IGN);
    }

    void cleanup()
    {
        LiftLimit();
        if (!m_mounted.isEmpty())
            umount2(QFile::encodeName(m_mounted).constData(), MNT_DETACH);
        m_mounted.clear();
        m_dir.reset();
    }

    void failedWriteKeepsOldFile_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<bool>("hasOldFile");
        QTest::addColumn<int>("medium");
        const struct
        {
            const char *writer;
            QString fileName;
            bool hasOldFile;
        } writers[] = {{"cfg.ini", QStringLiteral("cfg.ini"), true},
                       {"text", QStringLiteral("资产.txt"), true},
                       {"html", QStringLiteral("资产.html"), true},
                       {"xlsx", QStringLiteral("资产.xlsx"), true},
                       {"mdb", QStringLiteral("lanshi.mdb"), false}};
        for (const auto &w : writers) {
            QTest::addRow("%s on a full file system", w.writer)
                << QString::fromLatin1(w.writer) << w.fileName << w.hasOldFile << int(FullFileSystem);
            QTest::addRow("%s past a file-size limit", w.writer)
                << QString::fromLatin1(w.writer) << w.fileName << w.hasOldFile << int(FileSizeLimit);
        }
    }

    void failedWriteKeepsOldFile()
    {
        QFETCH(QString, writer);
        QFETCH(QString, fileName);
        QFETCH(bool, hasOldFile);
        QFETCH(int, medium);

        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        const QString folder = m_dir->filePath(QStringLiteral("disk"));
        QVERIFY(QDir().mkpath(folder));
        if (medium == FullFileSystem) {
            if (mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=256k") != 0)
                QSKIP("a small file system cannot be mounted here");
            m_mounted = folder;
        }
        const QString path = QDir(folder).filePath(fileName);
        if (hasOldFile) {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            QCOMPARE(old.write(OldContent), OldContent.size());
        }
        const QString filler = QDir(folder).filePath(QStringLiteral("filler"));
        if (medium == FullFileSystem) {
            QFile fill(filler);
            QVERIFY(fill.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
            const QByteArray block(4096, 'x');
            while (fill.write(block) == block.size()) {
            }
        } else {
            QCOMPARE(getrlimit(RLIMIT_FSIZE, &m_limit), 0);
            rlimit limit = m_limit;
            limit.rlim_cur = SizeLimit;
            QCOMPARE(setrlimit(RLIMIT_FSIZE, &limit), 0);
            m_limited = true;
        }
        const QStringList before = QDir(folder).entryList(QDir::Files | QDir::Hidden);

        QString message;
        try {
            WriteWith(writer, path);
        } catch (const Exception &error) {
            message = error.Message();
        }
        LiftLimit();

        QVERIFY2(!message.isEmpty(), "the failed write was reported as success");
        QVERIFY2(message.contains(QDir::toNativeSeparators(path)), qPrintable(message));
        if (hasOldFile)
            QCOMPARE(ReadFile(path), OldContent);
        else
            QVERIFY(!QFileInfo::exists(path));
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), before);

        // With room again the same write succeeds.
        QFile::remove(filler);
        WriteWith(writer, path);
        QVERIFY(QFileInfo(path).size() > 4000);
    }

    // A writer that makes its file by name: what it made replaces the old file only when it succeeded.
    void madeFileReplacesOldOnlyWhenComplete_data()
    {
        QTest::addColumn<bool>("succeeds");
        QTest::newRow("made") << true;
        QTest::newRow("failed halfway") << false;
    }

    void madeFileReplacesOldOnlyWhenComplete()
    {
        QFETCH(bool, succeeds);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("资产.xlsx"));
        {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write(OldContent);
        }
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
        const QFile::Permissions permissions = QFile::permissions(path);
        QString seen;
        try {
            MakeFileSafely(path, [&](const QString &temporary) {
                seen = temporary;
                QFile made(temporary);
                if (!made.open(QIODevice::WriteOnly))
                    throw Exception(made.errorString());
                made.write("new");
                if (!succeeds)
                    throw Exception(QStringLiteral("写到一半"));
            });
            QVERIFY(succeeds);
        } catch (const Exception &error) {
            QVERIFY(!succeeds);
            QCOMPARE(error.Message(), QStringLiteral("写到一半"));
        }
        QCOMPARE(QFileInfo(seen).absolutePath(), dir.path()); // beside the file: the rename cannot copy
        QVERIFY(seen != path);
        QCOMPARE(ReadFile(path), succeeds ? QByteArray("new") : OldContent);
        QCOMPARE(QFile::permissions(path), permissions);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("资产.xlsx")});
    }

    void unwritableFolderNamesTheFile()
    {
        const QString path = QStringLiteral("/nonexistent-folder/cfg.ini");
        try {
            WriteFileSafely(path, "x");
            QFAIL("no error");
        } catch (const Exception &error) {
            QVERIFY2(error.Message().startsWith(QStringLiteral("无法写入文件 %1:\r\n").arg(path)),
                     qPrintable(error.Message()));
        }
    }
};

QTEST_GUILESS_MAIN(TestSafeFile)
#include "test_safe_file.moc"
