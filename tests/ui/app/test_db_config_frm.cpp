// The connection dialog: settings in and out of cfg.ini, the provider pages, the default-connection rule,
// the port conversion of both servers, the file chooser and the keyboard.
#include "app/db_config_frm.h"
#include "app/db_configer.h"
#include "app/ini_file.h"
#include "form_driving.h"
#include "scripted_interaction.h"
#include "support/app_paths.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A shorthand for looking up a named QLineEdit on the form.
QLineEdit *Edit(QWidget &form, const char *name)
{
    return Child<QLineEdit>(form, name);
}

// Writes [db] of the profile's cfg.ini through the settings object itself.
void StoreSettings(const std::function<void(TDBConfiger &)> &change)
{
    // Constructing the configer loads the current profile's settings, so the change is applied on
    // top of them and the rest is kept when saving. It relies on init having pointed the profile
    // at the temporary directory.
    TDBConfiger configer;
    change(configer);
    configer.SaveSettings();
}

} // namespace

class TestDBConfigFrm : public QObject
{
    Q_OBJECT

private:
    // A new temporary profile for each test. It is created in init and removed in cleanup.
    std::unique_ptr<QTemporaryDir> m_profile;

    // Nothing was saved: the profile holds the shipped settings it got when the dialog read them.
    static bool SettingsAsShipped()
    {
        // The comparison is byte for byte. It gives false if either file cannot be opened,
        // including when cfg.ini does not exist.
        QFile shipped(QStringLiteral(":/resources/cfg.ini"));
        QFile file(AppPaths::ConfigFile());
        return shipped.open(QIODevice::ReadOnly) && file.open(QIODevice::ReadOnly) &&
               file.readAll() == shipped.readAll();
    }

private Q_SLOTS:
    void init()
    {
        // Each test starts with an empty profile directory, so cfg.ini is missing until something
        // reads or writes the settings.
        m_profile = std::make_unique<QTemporaryDir>();
        AppPaths::SetProfileDir(m_profile->path());
    }

    void cleanup()
    {
        // The profile path is cleared before the directory is removed, so nothing is left pointing
        // at a deleted path.
        AppPaths::SetProfileDir(QString());
        m_profile.reset();
    }

    void providerNamesAndPages_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("chosen");
        // Every index from 0 to 3 occurs both as the stored provider and as the chosen one, so
        // every page is opened and switched to.
        QTest::newRow("sql server to service") << 0 << 2;
        QTest::newRow("service to jet") << 2 << 1;
        QTest::newRow("jet to sql server") << 1 << 0;
        QTest::newRow("jet to postgres") << 1 << 3;
        QTest::newRow("postgres to service") << 3 << 2;
    }

    void providerNamesAndPages()
    {
        QFETCH(int, stored);
        QFETCH(int, chosen);
        StoreSettings([stored](TDBConfiger &cfg) { cfg.providerIdx = stored; });
        TDBConfigFrm frm;
        auto *providers = Child<QComboBox>(frm, "cmbProvider1");
        auto *pages = Child<QStackedWidget>(frm, "stkParams1");
        const QStringList names{QStringLiteral("Microsoft OLE DB Provider for Sql Server"),
                                QStringLiteral("Microsoft Jet 4.0 OLE DB Provider"),
                                QStringLiteral("DaVeru Dip Provider for Sql Server"),
                                QStringLiteral("PostgreSQL")};
        const QStringList pageNames{QStringLiteral("tsSqlServer1"), QStringLiteral("tsJet1"),
                                    QStringLiteral("tsDip1"), QStringLiteral("tsPostgres1")};
        QCOMPARE(providers->count(), 4);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(providers->itemText(i), names.at(i));

        // The provider stored in the settings is selected when the dialog opens, and its page is
        // shown.
        QCOMPARE(providers->currentIndex(), stored);
        QCOMPARE(pages->currentWidget()->objectName(), pageNames.at(stored));
        // Changing the combo box's index alone must switch the stacked page, without any other
        // action.
        providers->setCurrentIndex(chosen);
        QCOMPARE(pages->currentWidget()->objectName(), pageNames.at(chosen));
    }

    void defaultConnectionRule_data()
    {
        QTest::addColumn<bool>("defaultCon");
        QTest::newRow("stored checked") << true;
        QTest::newRow("stored unchecked") << false;
    }

    void defaultConnectionRule()
    {
        QFETCH(bool, defaultCon);
        StoreSettings([defaultCon](TDBConfiger &cfg) { cfg.defaultCon = defaultCon; });
        TDBConfigFrm frm;
        // The colours are taken from the dialog's palette. The check that they differ keeps the
        // colour comparisons from passing trivially.
        const QColor buttonFace = frm.palette().color(QPalette::Button);
        const QColor window = frm.palette().color(QPalette::Base);
        QVERIFY(buttonFace != window);
        auto *check = Child<QCheckBox>(frm, "chkDefault1");

        // With the default connection checked, the file, user and password fields and the browse
        // button are disabled, and the fields take the button face colour instead of the usual
        // base colour.
        const auto verify = [&](bool checked) {
            QCOMPARE(check->isChecked(), checked);
            for (const char *name : {"edtJetFile1", "edtJetUser1", "edtJetPassword1"}) {
                QCOMPARE(Edit(frm, name)->isEnabled(), !checked);
                QCOMPARE(Edit(frm, name)->palette().color(QPalette::Base), checked ? buttonFace : window);
            }
            QCOMPARE(Child<QPushButton>(frm, "btnBrowse1")->isEnabled(), !checked);
        };
        verify(defaultCon);
        // Two clicks check both transitions from whichever state was stored, and that the dialog
        // returns to it.
        check->click();
        verify(!defaultCon);
        check->click();
        verify(defaultCon);
    }

    void creationCopiesSettings()
    {
        // Every stored field is given a distinct value, so a value copied into the wrong box would
        // be noticed.
        StoreSettings([](TDBConfiger &cfg) {
            cfg.providerIdx = 0;
            cfg.mssqlServer = QStringLiteral("财务服务器");
            cfg.mssqlPort = 1500;
            cfg.mssqlDb = QStringLiteral("assets");
            cfg.mssqlUser = QStringLiteral("clerk");
            cfg.mssqlPw = QStringLiteral("pw1");
            cfg.SmartConnection = true;
            cfg.jetfile = QStringLiteral("/data/资产.mdb");
            cfg.jetUser = QStringLiteral("admin");
            cfg.jetPw = QStringLiteral("pw2");
            cfg.dipUrl = QStringLiteral("http://dip.example/conn");
            cfg.dipUser = QStringLiteral("dipper");
            cfg.pgServer = QStringLiteral("pg.example");
            cfg.pgPort = 6543;
            cfg.pgDb = QStringLiteral("资产库");
            cfg.pgUser = QStringLiteral("lanshi");
            cfg.pgPw = QStringLiteral("pw3");
        });
        TDBConfigFrm frm;
        QCOMPARE(Edit(frm, "edtServer1")->text(), QStringLiteral("财务服务器"));
        QCOMPARE(Edit(frm, "edtPort1")->text(), QStringLiteral("1500"));
        QCOMPARE(Edit(frm, "edtDb1")->text(), QStringLiteral("assets"));
        QCOMPARE(Edit(frm, "edtUser1")->text(), QStringLiteral("clerk"));
        QCOMPARE(Edit(frm, "edtPassword1")->text(), QStringLiteral("pw1"));
        // Each password box is masked.
        QCOMPARE(Edit(frm, "edtPassword1")->echoMode(), QLineEdit::Password);
        QVERIFY(!Child<QCheckBox>(frm, "chkSmart1")->isChecked());
        QCOMPARE(Edit(frm, "edtJetFile1")->text(), QStringLiteral("/data/资产.mdb"));
        QCOMPARE(Edit(frm, "edtJetUser1")->text(), QStringLiteral("admin"));
        QCOMPARE(Edit(frm, "edtJetPassword1")->text(), QStringLiteral("pw2"));
        QCOMPARE(Edit(frm, "edtJetPassword1")->echoMode(), QLineEdit::Password);
        QCOMPARE(Edit(frm, "edtDipUrl1")->text(), QStringLiteral("http://dip.example/conn"));
        QCOMPARE(Edit(frm, "edtDipUser1")->text(), QStringLiteral("dipper"));
        QCOMPARE(Edit(frm, "edtPgServer1")->text(), QStringLiteral("pg.example"));
        QCOMPARE(Edit(frm, "edtPgPort1")->text(), QStringLiteral("6543"));
        QCOMPARE(Edit(frm, "edtPgDb1")->text(), QStringLiteral("资产库"));
        QCOMPARE(Edit(frm, "edtPgUser1")->text(), QStringLiteral("lanshi"));
        QCOMPARE(Edit(frm, "edtPgPassword1")->text(), QStringLiteral("pw3"));
        QCOMPARE(Edit(frm, "edtPgPassword1")->echoMode(), QLineEdit::Password);
    }

    // A profile that never had a PostgreSQL server shows the usual port.
    void newProfileShowsPostgresDefaultPort()
    {
        // Without StoreSettings, the dialog reads the shipped settings into the new profile.
        TDBConfigFrm frm;
        QCOMPARE(Edit(frm, "edtPgPort1")->text(), QStringLiteral("5432"));
        QVERIFY(Edit(frm, "edtPgServer1")->text().isEmpty());
    }

    // PostgreSQL chosen and filled in as a person would: its five keys reach cfg.ini (the password not
    // readable there), the connection uses them, and the dialog opened again shows them.
    void postgresIsSavedAndShownAgain()
    {
        // The scope collects the dialog's messages in Messages and answers file choosers from
        // FileAnswers, for as long as it exists.
        TScriptedScope scripted;
        {
            // The inner block ends the first dialog's life before cfg.ini is read and before a
            // second dialog opens.
            TDBConfigFrm frm;
            QVERIFY(ShowActive(&frm));
            auto *providers = Child<QComboBox>(frm, "cmbProvider1");
            providers->setFocus();
            // End selects the last entry of the four, which puts the PostgreSQL page in front.
            QTest::keyClick(providers, Qt::Key_End);
            QCOMPARE(providers->currentText(), QStringLiteral("PostgreSQL"));
            QCOMPARE(Child<QStackedWidget>(frm, "stkParams1")->currentWidget()->objectName(),
                     QStringLiteral("tsPostgres1"));
            TypeInto(&frm, "edtPgServer1", QStringLiteral("db-server"));
            TypeInto(&frm, "edtPgPort1", QStringLiteral("5433"));
            TypeInto(&frm, "edtPgDb1", QStringLiteral("固定资产"));
            TypeInto(&frm, "edtPgUser1", QStringLiteral("clerk"));
            TypeInto(&frm, "edtPgPassword1", QStringLiteral("Geheim9"));
            Child<QPushButton>(frm, "OkBtn1")->click();
            QCOMPARE(frm.result(), int(QDialog::Accepted));
            // An empty Messages list means OK raised no complaint, such as one about the port or
            // about saving.
            QVERIFY2(scripted->Messages.isEmpty(), qPrintable(scripted->LastMessageText()));
            QCOMPARE(frm.ConnectionString(),
                     TDBConfiger::PostgresConnectionString(
                         QStringLiteral("db-server"), 5433, QStringLiteral("固定资产"),
                         QStringLiteral("clerk"), QStringLiteral("Geheim9")));
        }

        QFile file(AppPaths::ConfigFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray stored = file.readAll();
        // The file is stored in GBK, so each expected line is converted before it is looked for.
        // Plain ASCII keys and values are byte-identical in that encoding.
        for (const QString &line :
             {QStringLiteral("providerIdx=3"), QStringLiteral("pgServer=db-server"),
              QStringLiteral("pgPort=5433"), QStringLiteral("pgDb=固定资产"), QStringLiteral("pgUser=clerk")})
            QVERIFY2(stored.contains(TIniFile::ToGbk(line)), qPrintable(line));
        // The password key is written, but the typed text does not appear in the file. Reading it
        // back through TDBConfiger still gives the typed text.
        QVERIFY(stored.contains("pgPw="));
        QVERIFY(!stored.contains("Geheim9"));

        TDBConfiger saved;
        QCOMPARE(saved.pgPw, QStringLiteral("Geheim9"));

        TDBConfigFrm again;
        // The reopened dialog takes the provider, the page and all five values from the saved
        // file.
        QCOMPARE(Child<QComboBox>(again, "cmbProvider1")->currentIndex(), int(TDBConfiger::ProviderPostgres));
        QCOMPARE(Child<QStackedWidget>(again, "stkParams1")->currentWidget()->objectName(),
                 QStringLiteral("tsPostgres1"));
        QCOMPARE(Edit(again, "edtPgServer1")->text(), QStringLiteral("db-server"));
        QCOMPARE(Edit(again, "edtPgPort1")->text(), QStringLiteral("5433"));
        QCOMPARE(Edit(again, "edtPgDb1")->text(), QStringLiteral("固定资产"));
        QCOMPARE(Edit(again, "edtPgUser1")->text(), QStringLiteral("clerk"));
        QCOMPARE(Edit(again, "edtPgPassword1")->text(), QStringLiteral("Geheim9"));
    }

    void okSavesSettings()
    {
        TScriptedScope scripted;
        TDBConfigFrm frm;
        // setText and setCurrentIndex work without showing the dialog, so this test never shows
        // it.
        Child<QComboBox>(frm, "cmbProvider1")->setCurrentIndex(0);
        Edit(frm, "edtServer1")->setText(QStringLiteral("srv"));
        Edit(frm, "edtPort1")->setText(QStringLiteral("2433"));
        Edit(frm, "edtDb1")->setText(QStringLiteral("固定资产"));
        Edit(frm, "edtUser1")->setText(QStringLiteral("sa"));
        Edit(frm, "edtPassword1")->setText(QStringLiteral("secret"));
        Child<QCheckBox>(frm, "chkDefault1")->setChecked(false);
        Edit(frm, "edtJetFile1")->setText(QStringLiteral("/data/a.mdb"));
        Edit(frm, "edtJetUser1")->setText(QStringLiteral("jet"));
        Edit(frm, "edtJetPassword1")->setText(QStringLiteral("jpw"));
        Edit(frm, "edtDipUrl1")->setText(QStringLiteral("http://dip"));
        Edit(frm, "edtDipUser1")->setText(QStringLiteral("du"));
        Child<QPushButton>(frm, "OkBtn1")->click();

        QCOMPARE(frm.result(), int(QDialog::Accepted));
        QVERIFY(scripted->Messages.isEmpty());
        TDBConfiger saved;
        QCOMPARE(saved.providerIdx, 0);
        QCOMPARE(saved.mssqlServer, QStringLiteral("srv"));
        QCOMPARE(saved.mssqlPort, 2433);
        QCOMPARE(saved.mssqlDb, QStringLiteral("固定资产"));
        QCOMPARE(saved.mssqlUser, QStringLiteral("sa"));
        QCOMPARE(saved.mssqlPw, QStringLiteral("secret"));
        QCOMPARE(saved.defaultCon, false);
        QCOMPARE(saved.jetfile, QStringLiteral("/data/a.mdb"));
        QCOMPARE(saved.jetUser, QStringLiteral("jet"));
        QCOMPARE(saved.jetPw, QStringLiteral("jpw"));
        QCOMPARE(saved.dipUrl, QStringLiteral("http://dip"));
        QCOMPARE(saved.dipUser, QStringLiteral("du"));
        // The argument order of the builder is user, password, database and then server. The port
        // is not among its arguments.
        const QString expected =
            TDBConfiger::SqlServerConnectionString(QStringLiteral("sa"), QStringLiteral("secret"),
                                                   QStringLiteral("固定资产"), QStringLiteral("srv"));
        // The connection string read back from cfg.ini and the one the dialog exposes must both
        // match.
        QCOMPARE(saved.GetConnectionString(), expected);
        QCOMPARE(frm.ConnectionString(), expected);
    }

    void badPortSavesNothingYetClosesWithOk_data()
    {
        QTest::addColumn<QString>("port");
        // All three values fail integer conversion: letters, a decimal point, or no text at all.
        QTest::newRow("letters") << QStringLiteral("abc");
        QTest::newRow("fraction") << QStringLiteral("14.5");
        QTest::newRow("empty") << QString();
    }

    void badPortSavesNothingYetClosesWithOk()
    {
        QFETCH(QString, port);
        TScriptedScope scripted;
        TDBConfigFrm frm;
        const int shipped = frm.Configer().providerIdx;
        // Any provider other than the shipped one, so a save would show in cfg.ini and in
        // providerIdx.
        Child<QComboBox>(frm, "cmbProvider1")->setCurrentIndex(shipped == 0 ? 1 : 0);
        Edit(frm, "edtPort1")->setText(port);
        Child<QPushButton>(frm, "OkBtn1")->click();

        // OK still closes the dialog as accepted, even though the port was refused.
        QCOMPARE(frm.result(), int(QDialog::Accepted));
        // Exactly one message, quoting the rejected text. For example, "abc" appears in quotes
        // inside the message.
        QCOMPARE(scripted->Messages.size(), 1);
        QVERIFY2(scripted->LastMessageText().contains(QStringLiteral("\"%1\" 不是有效的整数.").arg(port)),
                 qPrintable(scripted->LastMessageText()));
        // cfg.ini is untouched, and the dialog's own configer keeps the shipped provider rather
        // than the one chosen.
        QVERIFY(SettingsAsShipped());
        QCOMPARE(frm.Configer().providerIdx, shipped);
    }

    // The PostgreSQL port is refused exactly as the SQL Server port is: the same message, nothing saved.
    void badPostgresPortAsOnSqlServerPage_data()
    {
        QTest::addColumn<QString>("port");
        QTest::newRow("letters") << QStringLiteral("abc");
        QTest::newRow("fraction") << QStringLiteral("5432.0");
        // 99999999999 is above 2147483647, the largest value an int can hold, so it is refused
        // even though it is all digits.
        QTest::newRow("too large") << QStringLiteral("99999999999");
        QTest::newRow("empty") << QString();
    }

    // The first dialog, on the SQL Server page, records the reference message. The second, on the
    // PostgreSQL page, must produce one with the same kind, caption and text.
    void badPostgresPortAsOnSqlServerPage()
    {
        QFETCH(QString, port);
        TScriptedScope scripted;
        {
            TDBConfigFrm frm;
            Child<QComboBox>(frm, "cmbProvider1")->setCurrentIndex(TDBConfiger::ProviderSqlServer);
            Edit(frm, "edtPort1")->setText(port);
            Child<QPushButton>(frm, "OkBtn1")->click();
        }
        QCOMPARE(scripted->Messages.size(), 1);
        const TMessageRequest onSqlServerPage = scripted->Messages.first();

        TDBConfigFrm frm;
        const int shipped = frm.Configer().providerIdx;
        Child<QComboBox>(frm, "cmbProvider1")->setCurrentIndex(TDBConfiger::ProviderPostgres);
        Edit(frm, "edtPgServer1")->setText(QStringLiteral("db-server"));
        Edit(frm, "edtPgPort1")->setText(port);
        Child<QPushButton>(frm, "OkBtn1")->click();

        QCOMPARE(frm.result(), int(QDialog::Accepted));
        QCOMPARE(scripted->Messages.size(), 2);
        const TMessageRequest onPostgresPage = scripted->Messages.last();
        QCOMPARE(int(onPostgresPage.Kind), int(onSqlServerPage.Kind));
        QCOMPARE(onPostgresPage.Caption, onSqlServerPage.Caption);
        QCOMPARE(onPostgresPage.Text, onSqlServerPage.Text);
        QVERIFY2(onPostgresPage.Text.contains(QStringLiteral("\"%1\" 不是有效的整数.").arg(port)),
                 qPrintable(onPostgresPage.Text));
        QVERIFY(SettingsAsShipped());
        QCOMPARE(frm.Configer().providerIdx, shipped);
        // The server typed on the PostgreSQL page did not reach the configer either.
        QVERIFY(frm.Configer().pgServer.isEmpty());
    }

    void cancelSavesNothing_data()
    {
        QTest::addColumn<bool>("byEscape");
        QTest::newRow("cancel button") << false;
        QTest::newRow("escape key") << true;
    }

    void cancelSavesNothing()
    {
        QFETCH(bool, byEscape);
        TScriptedScope scripted;
        TDBConfigFrm frm;
        // The result is set to Accepted first, so reading Rejected afterwards proves that the
        // cancel path set it.
        frm.setResult(QDialog::Accepted);
        Child<QComboBox>(frm, "cmbProvider1")->setCurrentIndex(1);
        Edit(frm, "edtServer1")->setText(QStringLiteral("srv"));
        if (byEscape)
            QTest::keyClick(&frm, Qt::Key_Escape);
        else
            Child<QPushButton>(frm, "CancelBtn1")->click();

        QCOMPARE(frm.result(), int(QDialog::Rejected));
        // cfg.ini is exactly as shipped, and no message was shown.
        QVERIFY(SettingsAsShipped());
        QVERIFY(scripted->Messages.isEmpty());
    }

    // A new profile shows the shipped settings: the built-in database.
    void newProfileShowsBuiltInDatabase()
    {
        TDBConfigFrm frm;
        // The shipped settings select the built-in database with the default connection checked.
        QCOMPARE(Child<QComboBox>(frm, "cmbProvider1")->currentIndex(), int(TDBConfiger::ProviderJet));
        QVERIFY(Child<QCheckBox>(frm, "chkDefault1")->isChecked());
        QCOMPARE(frm.ConnectionString(), TDBConfiger::BuiltInConnectionString());
    }

    // cfg.ini that cannot be written: the dialog says so and where, and the connection uses what was typed.
    void unsavedSettingsAreReportedAndUsed()
    {
        // A directory named cfg.ini sits where the file would be written, so saving must fail.
        QVERIFY(QDir(m_profile->path()).mkdir(QStringLiteral("cfg.ini")));
        TScriptedScope scripted;
        TDBConfigFrm frm;
        Child<QComboBox>(frm, "cmbProvider1")->setCurrentIndex(TDBConfiger::ProviderSqlServer);
        Edit(frm, "edtServer1")->setText(QStringLiteral("srv"));
        Edit(frm, "edtPort1")->setText(QStringLiteral("2433"));
        Edit(frm, "edtDb1")->setText(QStringLiteral("固定资产"));
        Edit(frm, "edtUser1")->setText(QStringLiteral("sa"));
        Edit(frm, "edtPassword1")->setText(QStringLiteral("secret"));
        Child<QPushButton>(frm, "OkBtn1")->click();

        QCOMPARE(frm.result(), int(QDialog::Accepted));
        QCOMPARE(scripted->Messages.size(), 1);
        const QString text = scripted->LastMessageText();
        // The message says that nothing was saved and gives the full path of cfg.ini.
        QVERIFY2(text.contains(QStringLiteral("连接设置没有保存.")), qPrintable(text));
        QVERIFY2(text.contains(AppPaths::ConfigFile()), qPrintable(text));
        // The dialog's connection string is still built from the typed values, even though they
        // were not written.
        QCOMPARE(frm.ConnectionString(),
                 TDBConfiger::SqlServerConnectionString(QStringLiteral("sa"), QStringLiteral("secret"),
                                                        QStringLiteral("固定资产"), QStringLiteral("srv")));
    }

    void browseFillsTheFile_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("expected");
        QTest::newRow("chosen") << QStringLiteral("/data/资产.mdb") << QStringLiteral("/data/资产.mdb");
        // An empty answer stands for a cancelled chooser. The field must then keep its old file
        // name.
        QTest::newRow("cancelled") << QString() << QStringLiteral("/old.mdb");
    }

    void browseFillsTheFile()
    {
        QFETCH(QString, answer);
        QFETCH(QString, expected);
        TScriptedScope scripted;
        // The answer is queued before the click. An empty queue afterwards shows that the chooser
        // was asked once and took the answer.
        scripted->FileAnswers.enqueue(answer);
        TDBConfigFrm frm;
        // Unchecking the default connection enables the browse button. A disabled button ignores
        // click().
        Child<QCheckBox>(frm, "chkDefault1")->setChecked(false);
        Edit(frm, "edtJetFile1")->setText(QStringLiteral("/old.mdb"));
        Child<QPushButton>(frm, "btnBrowse1")->click();
        QVERIFY(scripted->FileAnswers.isEmpty());
        QCOMPARE(Edit(frm, "edtJetFile1")->text(), expected);
    }

    void enterMovesFocus()
    {
        TScriptedScope scripted;
        TDBConfigFrm frm;
        Child<QComboBox>(frm, "cmbProvider1")->setCurrentIndex(TDBConfiger::ProviderSqlServer);
        // Focus only moves in a shown, active window, so the test waits for activation before
        // sending keys.
        frm.show();
        QVERIFY(QTest::qWaitForWindowActive(&frm));
        QLineEdit *server = Edit(frm, "edtServer1");
        QLineEdit *port = Edit(frm, "edtPort1");
        server->setFocus();
        // Return moves the focus to the next field, and Shift with Enter moves it back.
        QTest::keyClick(server, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), port);
        QTest::keyClick(port, Qt::Key_Enter, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), server);
        // Neither key pressed OK: the dialog is still visible, and cfg.ini is as shipped.
        QVERIFY(frm.isVisible());
        QVERIFY(SettingsAsShipped());
    }
};

// Widgets are created, so QTEST_MAIN supplies a QApplication.
QTEST_MAIN(TestDBConfigFrm)
#include "test_db_config_frm.moc"
