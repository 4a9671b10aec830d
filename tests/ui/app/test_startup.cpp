// The start-up: the splash window's status line and the connection loop with its dialog, run headless.
#include "app/db_config_frm.h"
#include "app/db_configer.h"
#include "app/splash_frm.h"
#include "app/startup.h"
#include "data/database.h"
#include "data/schema.h"
#include "form_driving.h"
#include "scripted_interaction.h"
#include "support/app_paths.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The fixed start of every connection-failure message. Tests match it with contains because these
// tests do not fix the text that follows it.
const QString ConnectFailure = QStringLiteral("连接时失败,提示如下:\r\n");

// Presses OK as the person would and reports how the dialog ended.
int PressOk(QWidget *dialog)
{
    // The click runs the dialog's own OK handler. result() then reads whatever that handler set,
    // and the scripted interaction takes this int as the dialog's outcome.
    Child<QPushButton>(dialog, "OkBtn1")->click();
    return static_cast<QDialog *>(dialog)->result();
}

// Settings that choose a SQL Server without a connection: the first attempt fails at once.
const QByteArray UnreachableSettings = QByteArrayLiteral("[db]\r\nproviderIdx=0\r\n");

// Writes into the config file of the current profile, so init must have set the profile folder
// first. A failing QVERIFY or QCOMPARE here returns only from this helper; the test is still
// marked failed.
void WriteSettings(const QByteArray &content)
{
    QFile file(AppPaths::ConfigFile());
    QVERIFY(file.open(QIODevice::WriteOnly));
    // write returns the byte count written, so a short write fails the comparison as well as a
    // failed one.
    QCOMPARE(file.write(content), content.size());
}

// Returns an empty array when the file cannot be opened, so a missing file reads the same as an
// empty one.
QByteArray ReadSettings()
{
    QFile file(AppPaths::ConfigFile());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Collects only top-level widgets that are shown, so a dialog that has closed but still exists is
// not counted.
QList<QWidget *> VisibleWindows()
{
    QList<QWidget *> windows;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible())
            windows.append(widget);
    }
    return windows;
}

} // namespace

// Each test runs in its own temporary profile folder, so the cfg.ini and database one test writes
// never reach the next.
class TestStartup : public QObject
{
    Q_OBJECT

private:
    // Replaced in every init and released in cleanup; releasing the QTemporaryDir deletes the
    // folder and everything in it.
    std::unique_ptr<QTemporaryDir> m_profile;

private Q_SLOTS:
    void init()
    {
        // The folder must exist before the profile is pointed at it, because helpers such as
        // WriteSettings resolve the config file through AppPaths.
        m_profile = std::make_unique<QTemporaryDir>();
        AppPaths::SetProfileDir(m_profile->path());
    }

    void cleanup()
    {
        // Disconnects first, then clears the profile path, then removes the folder. Every test
        // therefore starts disconnected, and AppPaths never points at a folder that has been
        // deleted.
        GlobalDatabase().SetConnected(false);
        AppPaths::SetProfileDir(QString());
        m_profile.reset();
    }

    // Each row is a sequence of ShowStatus calls on a new splash. A non-empty text replaces the
    // status, and an empty text appends one dot. For example, two empty calls turn "正在创建数据连接..."
    // into the same text with five dots.
    void splashStatus_data()
    {
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QString>("expected");
        QTest::newRow("as created") << QStringList() << QStringLiteral("正在创建数据连接...");
        QTest::newRow("text replaces") << QStringList{QStringLiteral("正在连接数据库,请稍候...")}
                                       << QStringLiteral("正在连接数据库,请稍候...");
        QTest::newRow("empty appends a dot")
            << QStringList{QString(), QString()} << QStringLiteral("正在创建数据连接.....");
        QTest::newRow("dots after a new text")
            << QStringList{QStringLiteral("载入"), QString()} << QStringLiteral("载入.");
    }

    void splashStatus()
    {
        QFETCH(QStringList, calls);
        QFETCH(QString, expected);
        TSplashFrm splash;
        for (const QString &text : calls)
            splash.ShowStatus(text);
        QCOMPARE(splash.Status(), expected);
        // The splash is expected to have no frame, whatever status it shows.
        QVERIFY(splash.windowFlags() & Qt::FramelessWindowHint);
    }

    // With the unreachable settings the first attempt fails, and the script cancels the connection
    // dialog. Run then returns false after one message and one dialog. The splash shows its last
    // status and stays the only visible window, and no TDBConfigFrm is left among the top-level
    // widgets.
    void cancelAtFirstFailureEndsQuietly()
    {
        WriteSettings(UnreachableSettings);
        TScriptedScope scripted;
        // Scripts are consumed in the order dialogs open; each one returns the result the dialog
        // ends with.
        scripted->DialogScripts.enqueue([](QWidget *) { return int(QDialog::Rejected); });
        TStartup startup;

        QVERIFY(!startup.Run());
        QVERIFY(!GlobalDatabase().Connected());
        QCOMPARE(scripted->Messages.size(), 1);
        QVERIFY2(scripted->Messages.first().Text.contains(ConnectFailure),
                 qPrintable(scripted->Messages.first().Text));
        QCOMPARE(scripted->Dialogs.size(), 1);
        QCOMPARE(scripted->Dialogs.first().ClassName, QStringLiteral("TDBConfigFrm"));
        QCOMPARE(startup.Splash()->Status(), QStringLiteral("正在创建程序,请稍候..."));
        QCOMPARE(VisibleWindows(), QList<QWidget *>{startup.Splash()});
        for (QWidget *widget : QApplication::topLevelWidgets())
            QVERIFY(!qobject_cast<TDBConfigFrm *>(widget));
    }

    // Choosing the Jet provider with the default box checked makes the second attempt use the
    // built-in connection string. It also creates the default database file and saves the provider
    // choice.
    void correctedSettingsConnectAtOnce()
    {
        WriteSettings(UnreachableSettings);
        TScriptedScope scripted;
        scripted->DialogScripts.enqueue([](QWidget *dialog) {
            Child<QComboBox>(dialog, "cmbProvider1")->setCurrentIndex(TDBConfiger::ProviderJet);
            Child<QCheckBox>(dialog, "chkDefault1")->setChecked(true);
            return PressOk(dialog);
        });
        TStartup startup;

        QVERIFY(startup.Run());
        QVERIFY(GlobalDatabase().Connected());
        QCOMPARE(scripted->Messages.size(), 1);
        QVERIFY2(scripted->Messages.first().Text.contains(ConnectFailure),
                 qPrintable(scripted->Messages.first().Text));
        QCOMPARE(scripted->Dialogs.size(), 1);
        QCOMPARE(GlobalDatabase().ConnectionString(), TDBConfiger::BuiltInConnectionString());
        QVERIFY(QFileInfo::exists(AppPaths::DefaultDatabasePath()));
        // A newly constructed configer reads the saved settings back, which shows the choice
        // reached cfg.ini.
        QCOMPARE(TDBConfiger().providerIdx, int(TDBConfiger::ProviderJet));
        QCOMPARE(startup.Splash()->Status(), QStringLiteral("正在创建程序,请稍候..."));
        QVERIFY(startup.Splash()->isVisible());
    }

    // A port that does not convert saves nothing, so the retry fails as before; the same dialog comes back
    // with what was typed.
    void retryKeepsTheDialogAndWhatWasTyped()
    {
        WriteSettings(UnreachableSettings);
        TScriptedScope scripted;
        QWidget *first = nullptr;
        scripted->DialogScripts.enqueue([&first](QWidget *dialog) {
            first = dialog;
            Child<QLineEdit>(dialog, "edtServer1")->setText(QStringLiteral("资产服务器"));
            Child<QLineEdit>(dialog, "edtPort1")->setText(QStringLiteral("一四三三"));
            return PressOk(dialog);
        });
        QWidget *second = nullptr;
        QString serverOnReturn;
        scripted->DialogScripts.enqueue([&](QWidget *dialog) {
            second = dialog;
            serverOnReturn = Child<QLineEdit>(dialog, "edtServer1")->text();
            return int(QDialog::Rejected);
        });
        TStartup startup;

        QVERIFY(!startup.Run());
        QCOMPARE(scripted->Dialogs.size(), 2);
        // Both scripts see the same widget, so the dialog is reused between attempts rather than
        // rebuilt.
        QCOMPARE(second, first);
        QCOMPARE(serverOnReturn, QStringLiteral("资产服务器"));
        const QStringList texts = scripted->MessageTexts();
        // The messages come in this order: the first failure, the rejected port text, then the
        // failure of the retry.
        QCOMPARE(texts.size(), 3);
        QVERIFY2(texts.at(0).contains(ConnectFailure), qPrintable(texts.at(0)));
        QVERIFY2(texts.at(1).contains(QStringLiteral("\"一四三三\" 不是有效的整数.")),
                 qPrintable(texts.at(1)));
        QVERIFY2(texts.at(2).contains(ConnectFailure), qPrintable(texts.at(2)));
        QCOMPARE(ReadSettings(), UnreachableSettings);
    }

    // A profile without cfg.ini (a new one, the per-user folder of an installed copy) starts on the built-in
    // database without asking.
    void newProfileStartsOnBuiltInDatabase()
    {
        // No WriteSettings call here, so the fresh profile has no cfg.ini at all.
        TScriptedScope scripted;
        TStartup startup;

        QVERIFY(startup.Run());
        QCOMPARE(GlobalDatabase().ConnectionString(), TDBConfiger::BuiltInConnectionString());
        QVERIFY(scripted->Messages.isEmpty());
        QVERIFY(scripted->Dialogs.isEmpty());
        QVERIFY(QFileInfo::exists(AppPaths::DefaultDatabasePath()));
    }

    // cfg.ini cannot be written: the person is told, and the settings typed are still tried.
    void unsavedSettingsAreStillTried()
    {
        // A folder named cfg.ini stands where the settings file belongs, so opening that path for
        // writing fails.
        QVERIFY(QDir(m_profile->path()).mkdir(QStringLiteral("cfg.ini")));
        // The Jet file sits inside the profile and has a non-ASCII name, so the connection string
        // must carry that path unchanged.
        const QString file = QDir(m_profile->path()).filePath(QStringLiteral("资产.mdb"));
        CreateDatabaseFile(file);
        TScriptedScope scripted;
        scripted->DialogScripts.enqueue([&file](QWidget *dialog) {
            Child<QComboBox>(dialog, "cmbProvider1")->setCurrentIndex(TDBConfiger::ProviderJet);
            Child<QCheckBox>(dialog, "chkDefault1")->setChecked(false);
            Child<QLineEdit>(dialog, "edtJetFile1")->setText(file);
            return PressOk(dialog);
        });
        TStartup startup;

        QVERIFY(startup.Run());
        // The Jet string is built from an empty first argument and the chosen file, the same
        // values the dialog was given.
        QCOMPARE(GlobalDatabase().ConnectionString(), TDBConfiger::JetConnectionString(QString(), file));
        const QStringList texts = scripted->MessageTexts();
        QCOMPARE(texts.size(), 2);
        QVERIFY2(texts.at(0).contains(ConnectFailure), qPrintable(texts.at(0)));
        // The second message reports that saving failed and names the config file path, yet Run
        // still connects with the typed settings.
        QVERIFY2(texts.at(1).contains(QStringLiteral("连接设置没有保存.")), qPrintable(texts.at(1)));
        QVERIFY2(texts.at(1).contains(AppPaths::ConfigFile()), qPrintable(texts.at(1)));
        QCOMPARE(scripted->Dialogs.size(), 1);
    }
};

// QTEST_MAIN builds the QApplication that the splash and dialogs need before running the slots.
QTEST_MAIN(TestStartup)
#include "test_startup.moc"
