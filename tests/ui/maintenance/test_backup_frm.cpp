// The window "备份设置与恢复" driven as a person would: the stored schedule and folder shown, the folder
// chooser, what OK stores, a refused statement that keeps the window, and the buttons that back up and
// restore at once.
#include "data/database.h"
#include "form_driving.h"
#include "maintenance/backup.h"
#include "maintenance/backup_frm.h"
#include "maintenance/dir_picker_frm.h"
#include "scripted_interaction.h"
#include "test_database.h"

#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeView>

using namespace Qt::StringLiterals;

namespace {

// OK stores the folder ending in this native separator: typing D:\bak stores D:\bak followed by
// it, and a typed /srv/bak gets it too.
const QString Separator = QString(QDir::separator());

// Presses the named button with a real left click, so its clicked handling runs as it would for a
// person.
void Click(QWidget *form, const char *button)
{
    QTest::mouseClick(Child<QPushButton>(form, button), Qt::LeftButton);
}

// One string per row of [backup], its columns joined by a space, as the expected "3 D:\bak\"
// shows; the checks expect a single row.
QStringList BackupRow()
{
    return TTestDatabase::Rows(u"select TypeId, BackDir from [backup]"_s);
}

// The asset codes in Id order, so restoreButton can see whether a restore took the table back to
// the saved state.
QStringList AssetCodes()
{
    return TTestDatabase::Rows(u"select Code from assets order by Id"_s);
}

} // namespace

class TestBackupFrm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void showsTheStoredSetting();
    void okStoresTheChoiceAndFolder();
    void refusedStatementKeepsTheWindow();
    void folderChooserGivesTheFolderOrTheInitialText_data();
    void folderChooserGivesTheFolderOrTheInitialText();
    void backupButton();
    void restoreButton();

private:
    std::unique_ptr<TTestDatabase> m_db;
    std::unique_ptr<TScriptedScope> m_scripted;
};

// A fresh database and scripted scope for every test; the one asset ZC1 is all that the backup in
// restoreButton holds.
void TestBackupFrm::init()
{
    m_db = std::make_unique<TTestDatabase>();
    QVERIFY(m_db->IsValid());
    m_scripted = std::make_unique<TScriptedScope>();
    QVERIFY(m_db->Exec(u"insert into assets (Id, Code, Name) values (1, 'ZC1', '电脑')"_s));
}

// Tears down in the reverse order of init.
void TestBackupFrm::cleanup()
{
    m_scripted.reset();
    m_db.reset();
}

// Schedule 2 and a folder are stored first, so the window must show both as read from the table.
void TestBackupFrm::showsTheStoredSetting()
{
    QVERIFY(m_db->Exec(u"update [backup] set TypeId=2, BackDir='D:\\bak\\'"_s));
    QString shown;
    (*m_scripted)->DialogScripts.enqueue([&](QWidget *form) {
        shown = form->windowTitle();
        if (!Child<QRadioButton>(form, "rbTypeId2")->isChecked())
            return ScriptFailure(u"schedule 2 chosen"_s, DescribeDialog(form));
        if (Child<QLineEdit>(form, "edtBackDir1")->text() != u"D:\\bak\\"_s)
            return ScriptFailure(u"the stored folder"_s, Child<QLineEdit>(form, "edtBackDir1")->text());
        const QStringList plans{
            Child<QRadioButton>(form, "rbTypeId0")->text(), Child<QRadioButton>(form, "rbTypeId1")->text(),
            Child<QRadioButton>(form, "rbTypeId2")->text(), Child<QRadioButton>(form, "rbTypeId3")->text()};
        // The radio buttons rbTypeId0 to rbTypeId3 must carry the schedule names in the order
        // BackupScheduleNames gives them.
        if (plans != BackupScheduleNames())
            return ScriptFailure(BackupScheduleNames().join(u','), plans.join(u','));
        Click(form, "CancelBtn1");
        return ClosedResult(form);
    });
    // Cancel with nothing done makes ShowBackupSettings return false.
    QVERIFY(!ShowBackupSettings());
    QCOMPARE(shown, u"备份设置与恢复"_s);
    QCOMPARE((*m_scripted)->Dialogs.size(), 1);
    QCOMPARE((*m_scripted)->Dialogs.first().Result, int(QDialog::Rejected));
}

// Choosing rbTypeId3 stores TypeId 3, and the folder typed without a trailing separator is stored
// with one added.
void TestBackupFrm::okStoresTheChoiceAndFolder()
{
    (*m_scripted)->DialogScripts.enqueue([](QWidget *form) {
        Child<QRadioButton>(form, "rbTypeId3")->setChecked(true);
        TypeInto(form, "edtBackDir1", u"D:\\bak"_s);
        Click(form, "OkBtn1");
        return ClosedResult(form);
    });
    ShowBackupSettings();
    QCOMPARE(BackupRow(), QStringList{u"3 D:\\bak"_s + Separator});
    // Cancel stores nothing
    (*m_scripted)->DialogScripts.enqueue([](QWidget *form) {
        Child<QRadioButton>(form, "rbTypeId1")->setChecked(true);
        Click(form, "CancelBtn1");
        return ClosedResult(form);
    });
    ShowBackupSettings();
    QCOMPARE(BackupRow(), QStringList{u"3 D:\\bak"_s + Separator});
}

// Renaming the table while the window is open makes the update on OK fail; the window must stay
// open with the typed folder, and after the rename back a second OK stores it.
void TestBackupFrm::refusedStatementKeepsTheWindow()
{
    bool stayedOpen = false;
    TTestDatabase *db = m_db.get();
    (*m_scripted)->DialogScripts.enqueue([&](QWidget *form) {
        ShowActive(form);
        TypeInto(form, "edtBackDir1", u"/srv/bak"_s);
        db->Exec(u"alter table [backup] rename to backup_gone"_s);
        Click(form, "OkBtn1");
        // Read right after the refused OK, before the table is renamed back.
        stayedOpen = form->isVisible() && Child<QLineEdit>(form, "edtBackDir1")->text() == u"/srv/bak"_s;
        db->Exec(u"alter table backup_gone rename to [backup]"_s);
        Click(form, "OkBtn1");
        return ClosedResult(form);
    });
    ShowBackupSettings();
    QVERIFY(stayedOpen);
    // Only the refusal shows a message, and its text includes the statement that failed.
    QCOMPARE((*m_scripted)->Messages.size(), 1);
    QVERIFY2(
        (*m_scripted)->LastMessageText().contains(u"update [backup] set TypeId=:TypeId, BackDir=:BackDir"_s),
        qPrintable((*m_scripted)->LastMessageText()));
    // The script never touches the schedule, so the row keeps TypeId 0 beside the new folder with
    // its separator added.
    QCOMPARE(BackupRow(), QStringList{u"0 /srv/bak"_s + Separator});
}

void TestBackupFrm::folderChooserGivesTheFolderOrTheInitialText_data()
{
    QTest::addColumn<bool>("accept");
    QTest::newRow("OK gives the folder chosen") << true;
    QTest::newRow("Cancel gives the initial text") << false;
}

// The second queued script runs for the folder chooser that btnPickDir1 opens while the first
// script is still running, so the two showings are scripted in the order they appear.
void TestBackupFrm::folderChooserGivesTheFolderOrTheInitialText()
{
    QFETCH(bool, accept);
    // Both folders are made on disk under m_db's Dir() before the chooser is opened.
    const QString start = QDir(m_db->Dir()).filePath(u"start"_s);
    const QString chosen = QDir(m_db->Dir()).filePath(u"chosen"_s);
    QVERIFY(QDir().mkpath(start));
    QVERIFY(QDir().mkpath(chosen));
    QString startShown;
    (*m_scripted)->DialogScripts.enqueue([&](QWidget *form) {
        TypeInto(form, "edtBackDir1", start);
        Click(form, "btnPickDir1");
        // Read after the chooser has closed, so it holds what the chooser left in the box.
        startShown = Child<QLineEdit>(form, "edtBackDir1")->text();
        Click(form, "CancelBtn1");
        return ClosedResult(form);
    });
    (*m_scripted)->DialogScripts.enqueue([&](QWidget *picker) {
        const QString label = Child<QLabel>(picker, "lblFolder1")->text();
        // The chooser starts on the box's folder and shows it with native separators.
        if (label != QDir::toNativeSeparators(start))
            return ScriptFailure(u"the chooser starting on the folder of the box"_s, label);
        if (!accept) {
            Click(picker, "CancelBtn1");
            return ClosedResult(picker);
        }
        // Selects the folder directly instead of clicking through the tree.
        static_cast<TDirPickerFrm *>(picker)->SetFolder(chosen);
        Click(picker, "OkBtn1");
        return ClosedResult(picker);
    });
    ShowBackupSettings();
    // OK puts the chosen folder into the box in native separators; Cancel leaves the typed text
    // exactly as typed.
    QCOMPARE(startShown, accept ? QDir::toNativeSeparators(chosen) : start);
}

// Each press of BackupBtn1 takes one file answer: the first backs up to the answer with ".bak"
// added and shows one success message, the second is cancelled and shows nothing.
void TestBackupFrm::backupButton()
{
    const QString chosen = QDir(m_db->Dir()).filePath(u"saved"_s);
    (*m_scripted)->FileAnswers.enqueue(chosen);    // without extension: ".bak" is added
    (*m_scripted)->FileAnswers.enqueue(QString()); // the chooser cancelled
    (*m_scripted)->DialogScripts.enqueue([](QWidget *form) {
        ShowActive(form);
        Click(form, "BackupBtn1");
        Click(form, "BackupBtn1");
        // the buttons act at once: the window stays open
        if (!form->isVisible())
            return ScriptFailure(u"the window still open"_s, DescribeDialog(form));
        Click(form, "CancelBtn1");
        return ClosedResult(form);
    });
    ShowBackupSettings();
    // FileFilters records the filter string handed to the file chooser, description and pattern
    // pairs split by |.
    QCOMPARE((*m_scripted)->FileFilters.first(), u"备份文件(*.bak)|*.bak|所有文件(*.*)|*.*"_s);
    QCOMPARE((*m_scripted)->MessageTexts(), QStringList{u"\r\n备份操作执行成功!"_s});
    // An empty result from CheckRestoreFile means the file written, with ".bak" added, is taken as
    // a backup.
    QCOMPARE(CheckRestoreFile(chosen + u".bak"_s), QString());
}

// The backup holds only ZC1; ZC2 is added afterwards, so after the restore only ZC1 must remain.
void TestBackupFrm::restoreButton()
{
    const QString saved = QDir(m_db->Dir()).filePath(u"saved.bak"_s);
    BackupDatabase(GlobalDatabase(), saved);
    QVERIFY(m_db->Exec(u"insert into assets (Id, Code, Name) values (2, 'ZC2', '打印机')"_s));
    (*m_scripted)->FileAnswers.enqueue(saved);
    (*m_scripted)->MessageAnswers.enqueue(TMsgButton::Ok);
    (*m_scripted)->DialogScripts.enqueue([](QWidget *form) {
        Click(form, "RestoreBtn1");
        Click(form, "CancelBtn1");
        return ClosedResult(form);
    });
    // After a restore ShowBackupSettings returns true, even though the window was then left by
    // Cancel.
    QVERIFY(ShowBackupSettings());
    QCOMPARE((*m_scripted)->MessageTexts(),
             (QStringList{u"\r\n您确定要进行数据恢复操作吗?\t"_s, u"\r\n恢复操作执行成功!"_s}));
    QCOMPARE(AssetCodes(), QStringList{u"ZC1"_s});
}

QTEST_MAIN(TestBackupFrm)
#include "test_backup_frm.moc"
