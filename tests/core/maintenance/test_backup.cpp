// Backup and restore of the embedded database: the copy taken while another connection writes, the
// checks that refuse a file before anything is replaced, the safety copy put back when the replacement
// fails; the folder and file name rules, the schedule on exit and the server's statements.
#include "data/database.h"
#include "maintenance/backup.h"
#include "scripted_interaction.h"
#include "support/errors.h"
#include "support/safe_file.h"
#include "test_database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <sys/mount.h>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

const QString Separator = QString(QDir::separator());

// Joins the rows of assets in Id order with '|'; each row reads as code and name, for example "ZC1
// 电脑|ZC2 打印机" once two assets exist, so one string comparison checks both content and order.
QString AssetNames()
{
    return TTestDatabase::Rows(u"select Code, Name from assets order by Id"_s).join(u'|');
}

// The code is built from the id, so id 2 gives code 'ZC2'. The name goes into the statement
// between single quotes as given. Returns whether the insert succeeded.
bool AddAsset(const TTestDatabase &fixture, int id, const QString &name)
{
    return fixture.Exec(u"insert into assets (Id, Code, Name) values (%1, 'ZC%1', '%2')"_s.arg(id).arg(name));
}

// The files of a folder, for seeing that nothing was left behind.
QStringList FilesIn(const QString &folder)
{
    // Sorted by name, so two listings of the same folder compare equal; folders are left out by
    // the Files filter.
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// Used to plant non-database content. QVERIFY and QCOMPARE return from this helper on failure, so
// the failure is recorded in the running test.
void WriteFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
}

// Yields an empty array when the file cannot be opened, so a caller reading a missing file sees
// zero bytes rather than an error.
QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestBackup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void storedFolderEndsWithSeparator_data();
    void storedFolderEndsWithSeparator();
    void autoBackupFileName_data();
    void autoBackupFileName();
    void scheduleDue_data();
    void scheduleDue();
    void settingRoundTrip();
    void sqlServerStatements_data();
    void sqlServerStatements();

    void backupWhileAnotherConnectionWrites();
    void failedBackupLeavesNoFile();
    void manualBackupShowsOnlyTheFailure();
    void backupWritesOnlyAnOrdinaryFile_data();
    void backupWritesOnlyAnOrdinaryFile();
    void backupOnAFullDisk();

    void restoreRefusesFile_data();
    void restoreRefusesFile();
    void restoreBringsBackTheBackup();
    void restoreRefusedWhileAnotherConnectionWrites();
    void restoreKeepsIdleConnectionWritable();
    void restoreDropsWhatFollowsThePages();
    void failedReplacementPutsSafetyCopyBack_data();
    void failedReplacementPutsSafetyCopyBack();
    void manualRestoreAsksFirst();

    void autoBackupOnExit_data();
    void autoBackupOnExit();
    void autoBackupFailureIsShown();
    void autoBackupWithoutConnection();
    void serverBackupAndRestore();
};

// The stored folder ends with a separator. Either a slash or a backslash already at the end is
// kept as typed. Otherwise the native separator is appended, so an empty entry becomes the
// separator alone.
void TestBackup::storedFolderEndsWithSeparator_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("Windows folder without ending") << u"D:\\bak"_s << u"D:\\bak"_s + Separator;
    QTest::newRow("Windows folder with backslash") << u"D:\\bak\\"_s << u"D:\\bak\\"_s;
    QTest::newRow("folder with slash") << u"/srv/bak/"_s << u"/srv/bak/"_s;
    QTest::newRow("folder without ending") << u"/srv/bak"_s << u"/srv/bak"_s + Separator;
    QTest::newRow("empty") << QString() << Separator;
}

void TestBackup::storedFolderEndsWithSeparator()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QCOMPARE(StoredBackupDir(typed), stored);
}

// Every row expects the same name for 26 January 2008: "bak" plus the date as yyyyMMdd plus
// ".bak". It is joined to the folder with the native separator, whichever separator, if any, ended
// the stored folder.
void TestBackup::autoBackupFileName_data()
{
    QTest::addColumn<QString>("backDir");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("stored with backslash")
        << u"D:\\bak\\"_s << u"D:\\bak"_s + Separator + u"bak20080126.bak"_s;
    QTest::newRow("stored with slash") << u"/srv/bak/"_s << u"/srv/bak"_s + Separator + u"bak20080126.bak"_s;
    QTest::newRow("slash folder stored with backslash")
        << u"/srv/bak\\"_s << u"/srv/bak"_s + Separator + u"bak20080126.bak"_s;
    QTest::newRow("stored without ending")
        << u"/srv/bak"_s << u"/srv/bak"_s + Separator + u"bak20080126.bak"_s;
}

void TestBackup::autoBackupFileName()
{
    QFETCH(QString, backDir);
    QFETCH(QString, fileName);
    QCOMPARE(AutoBackupFileName(backDir, QDate(2008, 1, 26)), fileName);
}

void TestBackup::scheduleDue_data()
{
    QTest::addColumn<int>("typeId");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<bool>("due");
    // The rows rest on these weekdays: 14 December 2026 is a Monday, 15 December a Tuesday, and 1
    // December a Tuesday. So schedule 2 (weekly) follows the weekday, not day one. Schedule 3
    // (monthly) follows day one, not the weekday.
    const QDate monday(2026, 12, 14), tuesday(2026, 12, 15), firstTuesday(2026, 12, 1);
    // Schedule 0 is never due, 1 is due on every day, and any other number, 4 or negative, is
    // never due.
    QTest::newRow("0 never") << 0 << monday << false;
    QTest::newRow("1 every exit") << 1 << tuesday << true;
    QTest::newRow("2 on Monday") << 2 << monday << true;
    QTest::newRow("2 on Tuesday") << 2 << tuesday << false;
    QTest::newRow("2 on the first, a Tuesday") << 2 << firstTuesday << false;
    QTest::newRow("3 on the first") << 3 << firstTuesday << true;
    QTest::newRow("3 on a Monday") << 3 << monday << false;
    QTest::newRow("unknown schedule") << 4 << firstTuesday << false;
    QTest::newRow("negative schedule") << -1 << monday << false;
}

void TestBackup::scheduleDue()
{
    QFETCH(int, typeId);
    QFETCH(QDate, day);
    QFETCH(bool, due);
    QCOMPARE(AutoBackupDue(typeId, day), due);
}

void TestBackup::settingRoundTrip()
{
    TTestDatabase fixture;
    QVERIFY(fixture.IsValid());
    // Saved without an ending, then read back with the native separator added, the same rule
    // StoredBackupDir applies.
    SaveBackupSetting(GlobalDatabase(), 2, u"D:\\bak"_s);
    const TBackupSetting setting = ReadBackupSetting(GlobalDatabase());
    QCOMPARE(setting.TypeId, 2);
    QCOMPARE(setting.BackDir, u"D:\\bak"_s + Separator);
    // the one row is updated, never added to
    QCOMPARE(TTestDatabase::Rows(u"select count(*) from [backup]"_s), QStringList{u"1"_s});
}

void TestBackup::sqlServerStatements_data()
{
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("backup");
    QTest::addColumn<QString>("restore");
    // The backup statement ends in WITH FORMAT and the restore statement does not. In both, each
    // single quote in the file or the database name is doubled, as the next two rows show.
    QTest::newRow("plain") << u"assets"_s << u"D:\\bak\\bak20080126.bak"_s
                           << u"backup database assets to disk='D:\\bak\\bak20080126.bak' WITH FORMAT"_s
                           << u"restore database assets from disk='D:\\bak\\bak20080126.bak'"_s;
    QTest::newRow("quote in the file") << u"assets"_s << u"D:\\O'Neil\\a.bak"_s
                                       << u"backup database assets to disk='D:\\O''Neil\\a.bak' WITH FORMAT"_s
                                       << u"restore database assets from disk='D:\\O''Neil\\a.bak'"_s;
    QTest::newRow("quote in the name")
        << u"as'sets"_s << u"x.bak"_s << u"backup database as''sets to disk='x.bak' WITH FORMAT"_s
        << u"restore database as''sets from disk='x.bak'"_s;
}

void TestBackup::sqlServerStatements()
{
    QFETCH(QString, database);
    QFETCH(QString, file);
    QFETCH(QString, backup);
    QFETCH(QString, restore);
    QCOMPARE(SqlServerBackupStatement(database, file), backup);
    QCOMPARE(SqlServerRestoreStatement(database, file), restore);
}

void TestBackup::backupWhileAnotherConnectionWrites()
{
    // Everything below the macro runs only against the embedded database file.
    SKIP_ON_SERVER("a backup of the database file (the server backs up with its own tools)");
    TTestDatabase fixture;
    QVERIFY(fixture.IsValid());
    QVERIFY(AddAsset(fixture, 1, u"电脑"_s));
    const QString target = QDir(fixture.Dir()).filePath(u"copy.bak"_s);
    {
        // A second, named connection to the same file, separate from the session's own connection
        // used by BackupDatabase.
        QSqlDatabase writer = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"writer"_s);
        writer.setDatabaseName(fixture.Path());
        QVERIFY(writer.open());
        QSqlQuery query(writer);
        // Begin immediate takes the write lock at once, so the backup below runs while another
        // connection holds an uncommitted change.
        QVERIFY2(query.exec(u"begin immediate"_s), qPrintable(query.lastError().text()));
        QVERIFY(query.exec(u"insert into assets (Id, Code, Name) values (2, 'ZC2', '打印机')"_s));
        // the writer holds its transaction open while the backup is taken on the session's connection
        BackupDatabase(GlobalDatabase(), target);
        QVERIFY(query.exec(u"commit"_s));
        writer.close();
    }
    // Called only after the block has closed the writer and destroyed its handle and query, as Qt
    // expects before a named connection is removed.
    QSqlDatabase::removeDatabase(u"writer"_s);
    // An empty reason means the copy passes every check a restore would make.
    QCOMPARE(CheckRestoreFile(target), QString());
    // the copy holds what was committed when it was taken
    const QString original = fixture.Path();
    // Marked disconnected before reconnecting, so the session opens the copy in place of the
    // original. The copy's path is substituted into the connection string.
    GlobalDatabase().SetConnected(false);
    QVERIFY(GlobalDatabase().Connect(fixture.ConnectionString().replace(original, target)));
    QCOMPARE(AssetNames(), u"ZC1 电脑"_s);
    // Back on the original, the writer's commit is there, so the copy missed row 2 only because it
    // was uncommitted when taken.
    QVERIFY(GlobalDatabase().Connect(fixture.ConnectionString()));
    QCOMPARE(AssetNames(), u"ZC1 电脑|ZC2 打印机"_s);
}

void TestBackup::failedBackupLeavesNoFile()
{
    SKIP_ON_SERVER("a backup of the database file (the server backs up with its own tools)");
    TTestDatabase fixture;
    QVERIFY(fixture.IsValid());
    // The folder is never created, so the backup cannot place its file and must throw.
    const QString missingFolder = QDir(fixture.Dir()).filePath(u"no-such-folder/a.bak"_s);
    try {
        BackupDatabase(GlobalDatabase(), missingFolder);
        QFAIL("a backup into a missing folder succeeded");
    } catch (const Exception &error) {
        QCOMPARE(error.Message(), BackupCopyFailedMessage);
    }
    // a backup over an existing file replaces it; the folder keeps no temporary file
    const QString existing = QDir(fixture.Dir()).filePath(u"old.bak"_s);
    WriteFile(existing, "old content");
    // Taken after old.bak exists, so an equal listing afterwards means the backup replaced it in
    // place and left no other file.
    const QStringList before = FilesIn(fixture.Dir());
    BackupDatabase(GlobalDatabase(), existing);
    QCOMPARE(FilesIn(fixture.Dir()), before);
    // The old text content is gone: the file now passes the restore checks, and the session stays
    // connected.
    QCOMPARE(CheckRestoreFile(existing), QString());
    QVERIFY(GlobalDatabase().Connected());
}

void TestBackup::manualBackupShowsOnlyTheFailure()
{
    SKIP_ON_SERVER("a backup of the database file (the server backs up with its own tools)");
    TTestDatabase fixture;
    QVERIFY(fixture.IsValid());
    // While the scope lives, messages are recorded instead of shown, and answers are taken from a
    // queue.
    TScriptedScope scripted;
    RunManualBackup(GlobalDatabase(), QDir(fixture.Dir()).filePath(u"missing/a.bak"_s));
    // Only the failure is shown, prefixed with a line break. No success message follows it.
    QCOMPARE(scripted->MessageTexts(), QStringList{u"\r\n"_s + BackupCopyFailedMessage});
    // Cleared so the second run's messages are checked on their own.
    scripted->Messages.clear();
    RunManualBackup(GlobalDatabase(), QDir(fixture.Dir()).filePath(u"a.bak"_s));
    QCOMPARE(scripted->MessageTexts(), QStringList{u"\r\n备份操作执行成功!"_s});
    // The success message is the only one, and it is shown as information.
    QCOMPARE(scripted->Messages.first().Kind, TMsgKind::Information);
}

void TestBackup::backupWritesOnlyAnOrdinaryFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("folder") << u"folder"_s;
    QTest::newRow("fifo") << u"fifo"_s;
    QTest::newRow("link to a file: followed") << u"link"_s;
}

void TestBackup::backupWritesOnlyAnOrdinaryFile()
{
    QFETCH(QString, kind);
    SKIP_ON_SERVER("a backup of the database file (the server backs up with its own tools)");
    TTestDatabase fixture;
    QVERIFY(fixture.IsValid());
    const QString path = QDir(fixture.Dir()).filePath(u"out.bak"_s);
    const QString target = QDir(fixture.Dir()).filePath(u"target.bak"_s);
    // Makes the target path something other than a regular file. A folder, a FIFO created with
    // owner read and write only, or a symbolic link to target.bak, which first holds three bytes.
    if (kind == u"folder") {
        QVERIFY(QDir().mkdir(path));
    } else if (kind == u"fifo") {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else {
        WriteFile(target, "old");
        QVERIFY(QFile::link(target, path));
    }
    QString message;
    try {
        BackupDatabase(GlobalDatabase(), path);
    } catch (const Exception &error) {
        message = error.Message();
    }
    // A link is followed: no error, the link itself stays a link, and the file it points to now
    // holds a checkable database.
    if (kind == u"link") {
        QCOMPARE(message, QString());
        QVERIFY(QFileInfo(path).isSymLink());
        QCOMPARE(CheckRestoreFile(target), QString());
    } else {
        // For a folder or a FIFO, the backup is refused with a message about writing only ordinary
        // files, and nothing regular replaces the path.
        QVERIFY2(message.contains(u"只能写入普通文件"_s), qPrintable(message));
        QVERIFY(!QFileInfo(path).isFile());
    }
}

void TestBackup::backupOnAFullDisk()
{
    SKIP_ON_SERVER("a backup of the database file (the server backs up with its own tools)");
    TTestDatabase fixture;
    QVERIFY(fixture.IsValid());
    // 2000 rows, each with a name of 400 hex characters from 200 random bytes. About 800 KB of
    // names, far beyond the 64 KB file system mounted below.
    QVERIFY(fixture.Exec(u"with recursive n(i) as (select 1 union all select i + 1 from n where i < 2000) "
                         u"insert into assets (Id, Code, Name) "
                         u"select i, 'ZC' || i, hex(randomblob(200)) from n"_s));
    const QString folder = QDir(fixture.Dir()).filePath(u"small"_s);
    QVERIFY(QDir().mkpath(folder));
    // Mounting needs privileges the run may lack. Without them, the case is skipped rather than
    // failed.
    if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=64k") != 0)
        QSKIP("a small file system cannot be mounted here");
    const QString path = QDir(folder).filePath(u"a.bak"_s);
    QString message;
    try {
        BackupDatabase(GlobalDatabase(), path);
    } catch (const Exception &error) {
        message = error.Message();
    }
    // Listed before the detach, because afterwards the folder shows the empty directory beneath
    // the mount, not what the backup left.
    const QStringList left = FilesIn(folder);
    ::umount2(QFile::encodeName(folder).constData(), MNT_DETACH);
    // The full disk is reported with the message for that path, and no partial file stays in the
    // folder.
    QCOMPARE(message, DiskFullMessage(path));
    QCOMPARE(left, QStringList());
}

void TestBackup::restoreRefusesFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    // Each reason is a fragment that the shown message must contain. Several rows name the
    // trigger, view, table, column or type concerned.
    QTest::newRow("text file") << u"text"_s << u"不是本系统的数据库文件"_s;
    QTest::newRow("empty file") << u"empty"_s << u"不是本系统的数据库文件"_s;
    QTest::newRow("truncated database") << u"truncated"_s << u"已损坏"_s;
    QTest::newRow("database of another schema") << u"other"_s << u"缺少数据表"_s;
    QTest::newRow("missing file") << u"missing"_s << u"找不到文件"_s;
    QTest::newRow("trigger") << u"trigger"_s << u"多出了本系统不建立的触发器 wipe"_s;
    QTest::newRow("view") << u"view"_s << u"多出了本系统不建立的视图 peek"_s;
    QTest::newRow("extra table") << u"table"_s << u"多出了本系统不建立的数据表 backdoor"_s;
    QTest::newRow("missing table") << u"no table"_s << u"缺少数据表 Company"_s;
    QTest::newRow("missing column") << u"no column"_s << u"数据表 assets 缺少字段 Config"_s;
    QTest::newRow("column of another type") << u"type"_s << u"数据表 assets 的字段 Price 类型为 TEXT"_s;
}

void TestBackup::restoreRefusesFile()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    SKIP_ON_SERVER("a backup of the database file (the server backs up with its own tools)");
    TTestDatabase fixture;
    QVERIFY(fixture.IsValid());
    // enough rows for a file of many pages
    QVERIFY(fixture.Exec(u"with recursive n(i) as (select 1 union all select i + 1 from n where i < 300) "
                         u"insert into assets (Id, Code, Name) "
                         u"select i, 'ZC' || i, replace(hex(zeroblob(100)), '0', 'x') from n"_s));
    const QString file = QDir(fixture.Dir()).filePath(u"chosen.bak"_s);
    if (kind == u"text") {
        WriteFile(file, "Code,Name\r\nZC1,电脑\r\n");
    } else if (kind == u"empty") {
        WriteFile(file, QByteArray());
    } else if (kind == u"truncated") {
        BackupDatabase(GlobalDatabase(), file);
        const QByteArray whole = ReadFile(file);
        // Guards that the backup really is large. At over 40000 bytes, the half kept is still more
        // than one page.
        QVERIFY(whole.size() > 40000);
        WriteFile(file, whole.left(whole.size() / 2));
    } else if (kind == u"other") {
        {
            // A separate SQLite file with only a three-column assets table, a valid database that
            // lacks this register's other tables.
            QSqlDatabase other = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"other"_s);
            other.setDatabaseName(file);
            QVERIFY(other.open());
            QSqlQuery query(other);
            QVERIFY(query.exec(u"create table assets (Id integer primary key, Code text, Name text)"_s));
            QVERIFY(query.exec(u"insert into assets values (1, 'X1', '别的')"_s));
            other.close();
        }
        QSqlDatabase::removeDatabase(u"other"_s);
    } else if (kind != u"missing") {
        // a backup of this register, then changed by another program
        static const QHash<QString, QStringList> changes = {
            {u"trigger"_s,
             {u"create trigger wipe after insert on assets begin delete from assets where Id <> new.Id; "
              u"insert into operator (Id, Name) values (99, 'backdoor'); end"_s}},
            {u"view"_s, {u"create view peek as select * from operator"_s}},
            {u"table"_s, {u"create table backdoor (x text)"_s}},
            {u"no table"_s, {u"drop table Company"_s}},
            {u"no column"_s, {u"alter table assets drop column Config"_s}},
            {u"type"_s,
             {u"alter table assets drop column Price"_s, u"alter table assets add column Price text"_s}},
        };
        // The backup is taken first, and the changes are then made on its own connection, never on
        // the session's database.
        BackupDatabase(GlobalDatabase(), file);
        {
            QSqlDatabase other = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"other"_s);
            other.setDatabaseName(file);
            QVERIFY(other.open());
            QSqlQuery query(other);
            for (const QString &change : changes.value(kind))
                QVERIFY2(query.exec(change), qPrintable(query.lastError().text()));
            other.close();
        }
        QSqlDatabase::removeDatabase(u"other"_s);
    }
    const QString before = AssetNames();
    const QStringList filesBefore = FilesIn(fixture.Dir());
    TScriptedScope scripted;
    // The queued Ok answers the confirmation, so the refusal comes from the checks on the file and
    // not from the user.
    scripted->MessageAnswers.enqueue(TMsgButton::Ok);
    QVERIFY(!RunManualRestore(GlobalDatabase(), file));
    // Two messages: the confirmation, then the refusal, which is read as the last one.
    QCOMPARE(scripted->Messages.size(), 2);
    const QString shown = scripted->LastMessageText();
    QVERIFY2(shown.startsWith(u"\r\n恢复时,所选文件不能用于恢复,当前数据没有改变."_s), qPrintable(shown));
    QVERIFY2(shown.contains(reason), qPrintable(shown));
    // nothing replaced, no safety copy made, the session goes on
    QVERIFY(GlobalDatabase().Connected());
    QCOMPARE(AssetNames(), before);
    // An unchanged listing shows that no safety copy was written before the file was refused.
    QCOMPARE(FilesIn(fixture.Dir()), filesBefore);
}

void TestBackup::restoreBringsBackTheBackup()
{
    SKIP_ON_SERVER("a backup of the database file (the server backs up with its own tools)");
    TTestDatabase fixture;
    QVERIFY(fixture.IsValid());
    QVERIFY(AddAsset(fixture, 1, u"电脑"_s));
    const QString backup = QDir(fixture.Dir()).filePath(u"saved.bak"_s);
    BackupDatabase(GlobalDatabase(), backup);
    QVERIFY(AddAsset(fixture, 2, u"打印机"_s));
    TScriptedScope scripted;
    // The fixed clock makes the safety copy's name predictable. It is the database's stem, then
    // ".restore-", the date and time as yyyyMMdd-hhmmss, then ".mdb", placed beside the database.
    scripted->FixedNow = QDateTime(QDate(2008, 1, 26), QTime(9, 30, 5));
    // Returns the path of the safety copy holding the pre-restore data. The session is left
    // connected to the restored file.
    const QString safety = RestoreDatabase(GlobalDatabase(), backup);
    QCOMPARE(QFileInfo(safety).fileName(), u"test.restore-20080126-093005.mdb"_s);
    QCOMPARE(QFileInfo(safety).absolutePath(), QFileInfo(fixture.Path()).absolutePath());
    QVERIFY(GlobalDatabase().Connected());
    QCOMPARE(AssetNames(), u"ZC1 电脑"_s);
    // the safety copy holds the data as it was before the restore
    QVERIFY(GlobalDatabase().Connect(fixture.ConnectionString().replace(fixture.Path(), safety)));
    QCOMPARE(AssetNames(), u"ZC1 电脑|ZC2 打印机"_s);
}

void TestBackup::restoreRefusedWhileAnotherConnectionWrites()
{
    SKIP_ON_SERVER("a backup of the database file (the server backs up with its own tools)");
    TTestDatabase fixture;
    QVERIFY(fixture.IsValid());
    QVERIFY(AddAsset(fixture, 1, u"电脑"_s));
    const QString backup = QDir(fixture.Dir()).filePath(u"saved.bak"_s);
    BackupDatabase(GlobalDatabase(), backup);
    const QStringList filesBefore = FilesIn(fixture.Dir());
    {
        QSqlDatabase writer = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"writer"_s);
        writer.setDatabaseName(fixture.Path());
        QVERIFY(writer.open());
        QSqlQuery query(writer);
        // The writer's immediate transaction holds the write lock through the restore attempt
        // below.
        QVERIFY(query.exec(u"begin immediate"_s));
        QVERIFY(query.exec(u"insert into assets (Id, Code, Name) values (2, 'ZC2', '打印机')"_s));
        try {
            RestoreDatabase(GlobalDatabase(), backup);
            QFAIL("a restore under another writer succeeded");
        } catch (const Exception &error) {
            // The restore is refused with the in-use message rather than waiting or replacing the
            // file under the writer.
            QCOMPARE(error.Message(), RestoreInUseMessage);
        }
        // the writer's commit lands in the database itself
        QVERIFY2(query.exec(u"commit"_s), qPrintable(query.lastError().text()));
        writer.close();
    }
    QSqlDatabase::removeDatabase(u"writer"_s);
    QVERIFY(GlobalDatabase().Connected());
    QCOMPARE(AssetNames(), u"ZC1 电脑|ZC2 打印机"_s);
    // No safety copy was left behind by the refused restore.
    QCOMPARE(FilesIn(fixture.Dir()), filesBefore);
}

void TestBackup::restoreKeepsIdleConnectionWritable()
{
    SKIP_ON_SERVER("a backup of the database file (the server backs up with its own tools)");
    TTestDatabase fixture;
    QVERIFY(fixture.IsValid());
    QVERIFY(AddAsset(fixture, 1, u"电脑"_s));
    const QString backup = QDir(fixture.Dir()).filePath(u"saved.bak"_s);
    BackupDatabase(GlobalDatabase(), backup);
    QVERIFY(AddAsset(fixture, 2, u"打印机"_s));
    {
        QSqlDatabase idle = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"idle"_s);
        idle.setDatabaseName(fixture.Path());
        QVERIFY(idle.open());
        QSqlQuery query(idle);
        // The idle connection has read before the restore and sees both rows.
        QVERIFY(query.exec(u"select count(*) from assets"_s) && query.next());
        QCOMPARE(query.value(0).toInt(), 2);
        // Finishing the query ends its statement, so the connection holds no open read across the
        // restore.
        query.finish();
        RestoreDatabase(GlobalDatabase(), backup);
        // the other connection reads the restored register and can still write to it
        QVERIFY(query.exec(u"select count(*) from assets"_s) && query.next());
        // Without reopening, the same connection sees the single restored row, and its insert of
        // row 3 succeeds. The final listing is ZC1 and ZC3, with row 2 gone.
        QCOMPARE(query.value(0).toInt(), 1);
        query.finish();
        QVERIFY2(query.exec(u"insert into assets (Id, Code, Name) values (3, 'ZC3', '桌子')"_s),
                 qPrintable(query.lastError().text()));
        idle.close();
    }
    QSqlDatabase::removeDatabase(u"idle"_s);
    QCOMPARE(AssetNames(), u"ZC1 电脑|ZC3 桌子"_s);
}

void TestBackup::restoreDropsWhatFollowsThePages()
{
    SKIP_ON_SERVER("a backup of the database file (the server backs up with its own tools)");
    TTestDatabase fixture;
    QVERIFY(fixture.IsValid());
    QVERIFY(AddAsset(fixture, 1, u"电脑"_s));
    const QString backup = QDir(fixture.Dir()).filePath(u"saved.bak"_s);
    BackupDatabase(GlobalDatabase(), backup);
    // The size of a fresh backup, which is exactly its database pages.
    const qint64 pages = QFileInfo(backup).size();
    // a hole of 256 MB after the database's pages (it takes no room on the disk)
    QVERIFY(QFile::resize(backup, pages + (qint64(256) << 20)));
    RestoreDatabase(GlobalDatabase(), backup);
    QCOMPARE(AssetNames(), u"ZC1 电脑"_s);
    // The restored database is no larger than the backup before it was grown. The restore copies
    // the pages and not the trailing zeros.
    QVERIFY2(QFileInfo(fixture.Path()).size() <= pages,
             qPrintable(QString::number(QFileInfo(fixture.Path()).size())));
}

void TestBackup::failedReplacementPutsSafetyCopyBack_data()
{
    QTest::addColumn<bool>("tornCopy");
    QTest::newRow("file cannot be replaced") << false;
    QTest::newRow("copy breaks off half way") << true;
}

void TestBackup::failedReplacementPutsSafetyCopyBack()
{
    QFETCH(bool, tornCopy);
    SKIP_ON_SERVER("a backup of the database file (the server backs up with its own tools)");
    TTestDatabase fixture;
    QVERIFY(fixture.IsValid());
    QVERIFY(AddAsset(fixture, 1, u"电脑"_s));
    const QString backup = QDir(fixture.Dir()).filePath(u"saved.bak"_s);
    BackupDatabase(GlobalDatabase(), backup);
    QVERIFY(AddAsset(fixture, 2, u"打印机"_s));
    // Stands in for the copy step of the restore. Both variants throw. The torn variant first
    // writes the first 1024 bytes of the source to a side file and renames it over the target,
    // leaving a half-written database.
    const auto failing = [tornCopy](const QString &from, const QString &to) {
        if (tornCopy) {
            // half of the file put in place, then the copy reports its failure
            const QString half = to + u".half"_s;
            QFile target(half);
            if (target.open(QIODevice::WriteOnly))
                target.write(ReadFile(from).left(1024));
            target.close();
            QFile::remove(to);
            QFile::rename(half, to);
        }
        throw Exception(u"文件正在使用"_s);
    };
    try {
        RestoreDatabase(GlobalDatabase(), backup, failing);
        QFAIL("a failed replacement reported success");
    } catch (const Exception &error) {
        // Any failure of the copy step surfaces as the one copy-failed message, whatever the
        // thrown text was.
        QCOMPARE(error.Message(), RestoreCopyFailedMessage);
    }
    QVERIFY(GlobalDatabase().Connected());
    // With the safety copy put back, the session is connected, both rows are present, and the
    // database file again passes the restore checks.
    QCOMPARE(AssetNames(), u"ZC1 电脑|ZC2 打印机"_s);
    QCOMPARE(CheckRestoreFile(fixture.Path()), QString());
}

void TestBackup::manualRestoreAsksFirst()
{
    SKIP_ON_SERVER("a backup of the database file (the server backs up with its own tools)");
    TTestDatabase fixture;
    QVERIFY(fixture.IsValid());
    QVERIFY(AddAsset(fixture, 1, u"电脑"_s));
    const QString backup = QDir(fixture.Dir()).filePath(u"saved.bak"_s);
    BackupDatabase(GlobalDatabase(), backup);
    QVERIFY(AddAsset(fixture, 2, u"打印机"_s));
    TScriptedScope scripted;
    // Cancel declines the warning, so nothing is restored and the call returns false.
    scripted->MessageAnswers.enqueue(TMsgButton::Cancel);
    QVERIFY(!RunManualRestore(GlobalDatabase(), backup));
    QCOMPARE(scripted->MessageTexts(), QStringList{u"\r\n您确定要进行数据恢复操作吗?\t"_s});
    QCOMPARE(scripted->Messages.first().Kind, TMsgKind::Warning);
    QCOMPARE(AssetNames(), u"ZC1 电脑|ZC2 打印机"_s);
    scripted->Messages.clear();
    // The second run is confirmed, returns true, ends with the success message, and brings back
    // the single backed-up row.
    scripted->MessageAnswers.enqueue(TMsgButton::Ok);
    QVERIFY(RunManualRestore(GlobalDatabase(), backup));
    QCOMPARE(scripted->LastMessageText(), u"\r\n恢复操作执行成功!"_s);
    QCOMPARE(AssetNames(), u"ZC1 电脑"_s);
}

void TestBackup::autoBackupOnExit_data()
{
    QTest::addColumn<int>("typeId");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<bool>("written");
    // The same schedule rules as the AutoBackupDue rows, here checked through the file actually
    // written on exit.
    QTest::newRow("schedule 2 on a Monday") << 2 << QDate(2026, 12, 14) << true;
    QTest::newRow("schedule 2 on a Tuesday") << 2 << QDate(2026, 12, 15) << false;
    QTest::newRow("schedule 3 on the first") << 3 << QDate(2026, 12, 1) << true;
    QTest::newRow("schedule 3 on the second") << 3 << QDate(2026, 12, 2) << false;
    QTest::newRow("schedule 1") << 1 << QDate(2026, 12, 15) << true;
    QTest::newRow("schedule 0") << 0 << QDate(2026, 12, 14) << false;
}

void TestBackup::autoBackupOnExit()
{
    QFETCH(int, typeId);
    QFETCH(QDate, day);
    QFETCH(bool, written);
    SKIP_ON_SERVER("a backup of the database file (the server backs up with its own tools)");
    TTestDatabase fixture;
    QVERIFY(fixture.IsValid());
    const QString folder = QDir(fixture.Dir()).filePath(u"bak"_s);
    QVERIFY(QDir().mkpath(folder));
    // The folder is saved without an ending, so the separator rule and the file name rule meet
    // here.
    SaveBackupSetting(GlobalDatabase(), typeId, folder);
    TScriptedScope scripted;
    scripted->FixedNow = QDateTime(day, QTime(17, 30));
    // For 14 December 2026, this is bak20261214.bak inside the folder.
    const QString expected = QDir(folder).filePath(u"bak%1.bak"_s.arg(day.toString(u"yyyyMMdd"_s)));
    // Returns the written path when the schedule is due, and an empty string when it is not. The
    // folder then holds that one file or nothing.
    QCOMPARE(AutoBackup(GlobalDatabase()), written ? expected : QString());
    QCOMPARE(FilesIn(folder), written ? QStringList{QFileInfo(expected).fileName()} : QStringList());
    // Neither a written backup nor a skipped one shows any message.
    QCOMPARE(scripted->Messages.size(), 0);
    if (written)
        QCOMPARE(CheckRestoreFile(expected), QString());
}

void TestBackup::autoBackupFailureIsShown()
{
    SKIP_ON_SERVER("a backup of the database file (the server backs up with its own tools)");
    TTestDatabase fixture;
    QVERIFY(fixture.IsValid());
    // Schedule 1 is due on any day. The folder "gone" is never created, so the copy fails.
    SaveBackupSetting(GlobalDatabase(), 1, QDir(fixture.Dir()).filePath(u"gone"_s));
    TScriptedScope scripted;
    QCOMPARE(AutoBackup(GlobalDatabase()), QString());
    // The failure is shown once, with a leading line break and a trailing tab, and the returned
    // path is empty.
    QCOMPARE(scripted->MessageTexts(), QStringList{u"\r\n"_s + BackupCopyFailedMessage + u"\t"_s});
}

void TestBackup::autoBackupWithoutConnection()
{
    // There is no skip here, so this case runs against the server too.
    TTestDatabase fixture;
    QVERIFY(fixture.IsValid());
    SaveBackupSetting(GlobalDatabase(), 1, fixture.Dir());
    // With the session disconnected, the exit backup neither reconnects nor writes, nor shows
    // anything.
    GlobalDatabase().SetConnected(false);
    const QStringList before = FilesIn(fixture.Dir());
    TScriptedScope scripted;
    QCOMPARE(AutoBackup(GlobalDatabase()), QString());
    QVERIFY(!GlobalDatabase().Connected());
    QCOMPARE(scripted->MessageTexts(), QStringList());
    QCOMPARE(FilesIn(fixture.Dir()), before);
}

QTEST_GUILESS_MAIN(TestBackup)
// On PostgreSQL the server's own tools do the work: a dump, a refused file that changes nothing, and a
// restore that brings the dump back and keeps a dump of what it replaced.
void TestBackup::serverBackupAndRestore()
{
    SKIP_ON_SERVER_ONLY();
    TTestDatabase fixture;
    QVERIFY(fixture.IsValid());
    QVERIFY(AddAsset(fixture, 1, u"电脑"_s));
    // The dump name holds a space and non-ASCII characters.
    const QString dump = QDir(fixture.Dir()).filePath(u"备份 1.bak"_s);
    BackupDatabase(GlobalDatabase(), dump);
    QVERIFY(QFile(dump).size() > 0);
    // No ".part" file is left beside the finished dump.
    QVERIFY(!QFile::exists(dump + u".part"_s));

    QVERIFY(AddAsset(fixture, 2, u"打印机"_s));
    const QString names = AssetNames();
    const QString notADump = QDir(fixture.Dir()).filePath(u"other.bak"_s);
    // A file starting with the embedded database's header text is not a server dump, so the
    // restore throws and the rows stay as they were.
    WriteFile(notADump, "SQLite format 3");
    QVERIFY_THROWS_EXCEPTION(Exception, RestoreDatabase(GlobalDatabase(), notADump));
    QCOMPARE(AssetNames(), names);

    TScriptedScope scripted;
    // The restore keeps a dump of the data it replaced and returns its path, which must be
    // non-empty on disk.
    const QString safety = RestoreDatabase(GlobalDatabase(), dump);
    QVERIFY(GlobalDatabase().Connected());
    QCOMPARE(AssetNames(), u"ZC1 电脑"_s);
    QVERIFY2(QFile(safety).size() > 0, qPrintable(safety));
    // the safety copy holds what was replaced
    RestoreDatabase(GlobalDatabase(), safety);
    QCOMPARE(AssetNames(), names);
}

#include "test_backup.moc"
