// The help window over the compiled help: every topic a window of the program can ask for has its page, a
// topic without one shows the contents and says so, and the desktop's help addresses land in the window.
#include "app/help_frm.h"
#include "support/help_request.h"

#include <QDesktopServices>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStatusBar>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The component names of the program's windows, read from its sources: the root of every Designer form
// and every name a window gives itself in code. A window's F1 asks for its name without the last three
// characters.
QStringList WindowNames()
{
    static const QRegularExpression formRoot(u"<ui version=\"4.0\">\\s*<class>\\w+</class>\\s*<widget class=\"\\w+\" name=\"(\\w+)\""_s);
    static const QRegularExpression ownName(u"setObjectName\\(QStringLiteral\\(\"(\\w+Frm)\"\\)\\)"_s);
    QSet<QString> names;
    QDirIterator it(QStringLiteral(LANSHI_SOURCE_DIR "/src/ui"), {u"*.ui"_s, u"*.cpp"_s}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        const auto &pattern = it.fileName().endsWith(u".ui"_s) ? formRoot : ownName;
        for (const QRegularExpressionMatch &match : pattern.globalMatch(text))
            names.insert(match.captured(1));
    }
    // A window's name ends with "Frm" (the backup window's begins with it); frames and panels live inside
    // windows and take their window's topic. These are no windows a person presses F1 in: the object
    // behind the shared pictures, the splash picture of the start, the help window itself, and two base
    // forms whose windows all rename themselves (the table windows, the tip window).
    static const QSet<QString> noWindows{u"PubFrm"_s, u"SplashFrm"_s, u"HelpFrm"_s, u"TblFrm"_s, u"TipsFrm"_s};
    QStringList windows;
    for (const QString &name : std::as_const(names))
        if ((name.endsWith(u"Frm"_s) || name.startsWith(u"Frm"_s)) && !noWindows.contains(name))
            windows << name;
    windows.sort();
    return windows;
}

} // namespace

class TestHelpFrm : public QObject
{
    Q_OBJECT

    std::unique_ptr<THelpFrm> m_help;

private Q_SLOTS:
    void initTestCase() { m_help = std::make_unique<THelpFrm>(HelpCollectionFile()); }
    void cleanupTestCase() { m_help.reset(); }

    void everyTopicHasAPage_data()
    {
        QTest::addColumn<QString>("topic");
        const QStringList windows = WindowNames();
        // The scan found the program's windows (a broken pattern would find none and pass).
        QVERIFY(windows.contains(u"AssetEditorFrm"_s));
        QVERIFY(windows.contains(u"mainFrm"_s));
        QVERIFY(windows.contains(u"RovoTipsFrm"_s));
        QVERIFY(windows.contains(u"FrmBackup"_s));
        for (const QString &name : windows)
            QTest::newRow(qPrintable(name)) << HelpTopicOf(name);
        for (const QString &fixed : {u"main"_s, u"faq"_s, HelpStartTopic})
            QTest::newRow(qPrintable(fixed)) << fixed;
    }

    void everyTopicHasAPage()
    {
        QFETCH(QString, topic);
        QVERIFY2(m_help->IsValid(), qPrintable(HelpCollectionFile()));
        QVERIFY2(m_help->HasTopic(topic), qPrintable(u"no help page %1.htm"_s.arg(topic)));
    }

    void showsTheTopicOrTheContents()
    {
        THelpFrm help(HelpCollectionFile());
        help.ShowTopic(u"AssetEditor"_s);
        QCOMPARE(help.CurrentPage(), HelpPageUrl(u"AssetEditor"_s));
        QVERIFY(help.StatusText().isEmpty());
        QVERIFY(help.findChild<QTextBrowser *>(u"HelpBrowser1"_s)->toPlainText().size() > 100);

        help.ShowTopic(u"NoSuchWindow"_s);
        QCOMPARE(help.CurrentPage(), HelpPageUrl(HelpStartTopic));
        QVERIFY(help.StatusText().contains(u"NoSuchWindow"_s));
    }

    void withoutTheCollection()
    {
        THelpFrm help(u"/nonexistent/lanshi.qhc"_s);
        QVERIFY(!help.IsValid());
        help.ShowTopic(u"main"_s);
        QCOMPARE(help.StatusText(), u"帮助文件不可用"_s);
        QVERIFY(help.findChild<QTextBrowser *>(u"HelpBrowser1"_s)->toPlainText().contains(u"帮助文件不可用"_s));
    }

    void desktopAddressesOpenTheWindow()
    {
        THelpDesk desk;
        QVERIFY(QDesktopServices::openUrl(HelpPageUrl(u"main"_s)));
        QVERIFY(desk.Window());
        QVERIFY(desk.Window()->isVisible());
        QCOMPARE(desk.Window()->CurrentPage(), HelpPageUrl(u"main"_s));
        THelpFrm *first = desk.Window();
        QVERIFY(QDesktopServices::openUrl(HelpPageUrl(u"faq"_s)));
        QCOMPARE(desk.Window(), first); // one help window for the program
        QCOMPARE(first->CurrentPage(), HelpPageUrl(u"faq"_s));
    }
};

QTEST_MAIN(TestHelpFrm)
#include "test_help_frm.moc"
