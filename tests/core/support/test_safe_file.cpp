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
#include <fcntl.h>
#include <functional>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// The two ways failedWriteKeepsOldFile makes a write fail: a small tmpfs filled to the brim, or
// RLIMIT_FSIZE lowered.
enum TMedium
{
    FullFileSystem,
    FileSizeLimit
};

// A file-size limit fails every write past it as a full disk does, wherever the test runs.
constexpr rlim_t SizeLimit = 1024;

// The content of the file that exists before each write. Tests compare the file to it byte for
// byte to show that a failed write left it as it was.
const QByteArray OldContent = QByteArrayLiteral("old content\r\n");

// Gives empty bytes when the file cannot be opened, so a missing file never equals OldContent.
QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Text that does not compress to a few bytes, so each writer's output is far larger than the limit.
QString VariedText(int length)
{
    // The fixed seed 7 gives the same text on every run. Each character is one of 2000 consecutive
    // code points starting at "一".
    QString text;
    QRandomGenerator random(7);
    for (int i = 0; i < length; ++i)
        text += QChar(u'一' + random.bounded(2000));
    return text;
}

// Two columns of 200 rows, each name being 40 varied characters. The HTML and xlsx output must
// exceed the 1024-byte limit and, after the successful write, the 4000-byte check.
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
    // Dispatches on the writer's name. TIniFile::WriteString reports failure by its return value,
    // so that value is turned into an Exception carrying the ini file's error text. The other
    // writers throw on their own. "mdb" creates a new database file.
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

// What the process writes to its error stream while run() runs.
QByteArray ErrorStreamOf(const std::function<void()> &run)
{
    // Flushes stdio first so that earlier buffered output does not land in the capture. The stderr
    // descriptor is then pointed at a temporary file, and a duplicate of the old one is kept. It
    // is restored on both the normal path and the exception path.
    std::fflush(stderr);
    QTemporaryFile capture;
    if (!capture.open())
        return "no capture file";
    const int saved = ::dup(STDERR_FILENO);
    ::dup2(capture.handle(), STDERR_FILENO);
    try {
        run();
    } catch (...) {
        std::fflush(stderr);
        ::dup2(saved, STDERR_FILENO);
        ::close(saved);
        throw;
    }
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    // The capture file's position is shared with the redirected descriptor and sits at the end
    // after the writes, so it is moved back before reading.
    capture.seek(0);
    return capture.readAll();
}

} // namespace

class TestSafeFile : public QObject
{
    Q_OBJECT

private:
    // Kept as members so that cleanup() can undo the mount and the size limit even when a QVERIFY
    // leaves the test function early.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_mounted;
    rlimit m_limit{};
    bool m_limited = false;

    // Restores the saved limit only if it was lowered, then marks it as lifted, so a second call
    // does nothing.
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

    // Runs after each row: the size limit is lifted first, then the tmpfs is detached lazily with
    // MNT_DETACH, and only then is the temporary folder removed.
    void cleanup()
    {
        LiftLimit();
        if (!m_mounted.isEmpty())
            umount2(QFile::encodeName(m_mounted).constData(), MNT_DETACH);
        m_mounted.clear();
        m_dir.reset();
    }

    // Every writer runs under both media. Only the database writer has no old file, so for it the
    // check is that no file appears.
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
            // A 256k tmpfs over the folder; if it cannot be mounted the row is skipped rather than
            // failed.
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
        // Fills the tmpfs with 4096-byte unbuffered writes until one comes up short. Unbuffered,
        // so each write reaches the file system and the shortfall shows at once.
        if (medium == FullFileSystem) {
            QFile fill(filler);
            QVERIFY(fill.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
            const QByteArray block(4096, 'x');
            while (fill.write(block) == block.size()) {
            }
        } else {
            // Saves the current limit in m_limit and lowers only the soft limit to SizeLimit. The
            // hard limit is unchanged, so the saved value can be set again.
            QCOMPARE(getrlimit(RLIMIT_FSIZE, &m_limit), 0);
            rlimit limit = m_limit;
            limit.rlim_cur = SizeLimit;
            QCOMPARE(setrlimit(RLIMIT_FSIZE, &limit), 0);
            m_limited = true;
        }
        // Lists the names, hidden ones included. After the failure the folder must list exactly
        // the same names, so no temporary file is left over.
        const QStringList before = QDir(folder).entryList(QDir::Files | QDir::Hidden);

        QString message;
        // The Exception is caught inside the captured function, so ErrorStreamOf returns normally
        // and restores stderr.
        const QByteArray errorStream = ErrorStreamOf([&] {
            try {
                WriteWith(writer, path);
            } catch (const Exception &error) {
                message = error.Message();
            }
        });
        // Lifted at once, so the checks and the second write below run without the limit.
        LiftLimit();

        QVERIFY2(!message.isEmpty(), "the failed write was reported as success");
        // The message must name the path in native separators.
        QVERIFY2(message.contains(QDir::toNativeSeparators(path)), qPrintable(message));
        // a full disk is called by its name; the libraries' own lines stay off the terminal
        if (medium == FullFileSystem)
            QVERIFY2(message.startsWith(QStringLiteral("磁盘已满")), qPrintable(message));
        QVERIFY2(errorStream.isEmpty(), errorStream.constData());
        if (hasOldFile)
            QCOMPARE(ReadFile(path), OldContent);
        else
            QVERIFY(!QFileInfo::exists(path));
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), before);

        // With room again the same write succeeds.
        QFile::remove(filler);
        // The filler is gone and the limit lifted, so the same writer must now succeed with over
        // 4000 bytes. Under the size limit no filler was made, and the remove does nothing.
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

    // MakeFileSafely gives the callback a temporary path. The callback writes "new" there and then
    // either returns or throws. On success the path holds "new". On failure the callback's
    // exception reaches the caller unchanged and the old content stays. Either way the file keeps
    // its permissions, and it is the only file in the folder.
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

    void outputIsAnOrdinaryFile_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::addColumn<QString>("kind");
        // Three writers times six kinds of existing entry give 18 rows.
        for (const char *writer : {"text", "html", "xlsx"}) {
            for (const char *kind :
                 {"folder", "fifo", "device", "link to a fifo", "link to a file", "dangling link"})
                QTest::addRow("%s to a %s", writer, kind)
                    << QString::fromLatin1(writer) << QString::fromLatin1(kind);
        }
    }

    // A folder, a pipe or a device is refused and stays as it was; a link is followed: its target is
    // written, the link stays.
    void outputIsAnOrdinaryFile()
    {
        QFETCH(QString, writer);
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out"));
        const QString target = dir.filePath(QStringLiteral("target"));
        const QByteArray targetName = QFile::encodeName(target);
        if (kind == u"folder") {
            QVERIFY(QDir().mkdir(path));
        } else if (kind == u"fifo") {
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (kind == u"device") {
            // a node of the null device made here: nothing of the system's is touched
            if (::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0600, makedev(1, 3)) != 0)
                QSKIP("a device node cannot be made here");
        } else if (kind == u"link to a fifo") {
            QCOMPARE(::mkfifo(targetName.constData(), 0600), 0);
            QVERIFY(QFile::link(target, path));
        } else if (kind == u"link to a file") {
            QFile old(target);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write(OldContent);
            old.close();
            QVERIFY(QFile::link(target, path));
        } else {
            QVERIFY(QFile::link(target, path));
        }
        // Only a link to a regular file or a dangling link is followed; a link to a fifo is
        // refused like the fifo itself.
        const bool followed = kind == u"link to a file" || kind == u"dangling link";
        QString message;
        try {
            WriteWith(writer, path);
        } catch (const Exception &error) {
            message = error.Message();
        }
        if (followed) {
            QCOMPARE(message, QString());
            QVERIFY(QFileInfo(path).isSymLink());
            QCOMPARE(QFileInfo(path).symLinkTarget(), target);
            QVERIFY(QFileInfo(target).isFile());
            QVERIFY(QFileInfo(target).size() > 4000);
        } else {
            QVERIFY2(message.contains(QStringLiteral("只能写入普通文件")), qPrintable(message));
            QVERIFY2(message.contains(QDir::toNativeSeparators(path)), qPrintable(message));
            // stat follows links, so for "link to a fifo" it checks that the fifo is still a fifo.
            struct stat status
            {
            };
            QCOMPARE(::stat(QFile::encodeName(path).constData(), &status), 0);
            QVERIFY(!S_ISREG(status.st_mode));
        }
        // nothing half-made left beside it
        QStringList expected{QStringLiteral("out")};
        // For the link kinds the target is listed too; a dangling link's target is created by the
        // write. The listing includes system and hidden entries, so a leftover fifo or temporary
        // file would show.
        if (kind.startsWith(u"link") || kind == u"dangling link")
            expected.append(QStringLiteral("target"));
        QCOMPARE(
            QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
            expected);
    }

    // A temporary file of the program's naming that no writer holds (a writer killed halfway) goes with the
    // next file written in its folder; one being written stays.
    void staleTemporaryFilesAreRemoved()
    {
        QTemporaryDir dir;
        // The stale and held names follow the program's temporary naming; "notes.tmp" does not.
        // Each of the three gets 4096 bytes.
        const QString stale = dir.filePath(QStringLiteral("bak20261213.bak.0a1b2c3d.tmp"));
        const QString held = dir.filePath(QStringLiteral("资产.xlsx.deadbeef.tmp"));
        const QString foreign = dir.filePath(QStringLiteral("notes.tmp"));
        for (const QString &name : {stale, held, foreign}) {
            QFile file(name);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(4096, 'x'));
        }
        // An exclusive, non-blocking flock on the held file stands for a writer still at work. It
        // is released only after the xlsx write, so that write sees the file held.
        const int holder = ::open(QFile::encodeName(held).constData(), O_RDONLY);
        QVERIFY(holder >= 0);
        QCOMPARE(::flock(holder, LOCK_EX | LOCK_NB), 0);
        WriteWith(QStringLiteral("xlsx"), dir.filePath(QStringLiteral("资产.xlsx")));
        ::close(holder);
        // Only the stale file is gone; the foreign file and the held one stay beside the new xlsx.
        // Names are sorted by QDir::Name.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files, QDir::Name),
                 (QStringList{QStringLiteral("notes.tmp"), QStringLiteral("资产.xlsx"),
                              QStringLiteral("资产.xlsx.deadbeef.tmp")}));
    }

    // A folder that does not exist makes WriteFileSafely throw. The message must begin with
    // "无法写入文件", the path, a colon and CRLF.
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
