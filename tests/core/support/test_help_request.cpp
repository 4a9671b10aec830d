// The help topic of a window, the address of its page and how a topic is opened; the daily tips.
#include "scripted_interaction.h"
#include "support/help_request.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestHelpRequest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // HelpTopicOf drops the three final characters "Frm" from a window's name, so "AssetEditorFrm"
    // gives "AssetEditor". A name that is only "Frm", or no name at all, gives an empty topic.
    void topicOf_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("topic");
        QTest::newRow("editor") << u"AssetEditorFrm"_s << u"AssetEditor"_s;
        QTest::newRow("main window") << u"mainFrm"_s << u"main"_s;
        QTest::newRow("operator editor") << u"OperatorEditorFrm"_s << u"OperatorEditor"_s;
        QTest::newRow("name of three characters") << u"Frm"_s << QString();
        QTest::newRow("no name") << QString() << QString();
    }

    void topicOf()
    {
        QFETCH(QString, name);
        QFETCH(QString, topic);
        QCOMPARE(HelpTopicOf(name), topic);
    }

    // HelpPageUrl builds a qthelp address from the topic plus ".htm", and an empty topic points to
    // the index page. HelpTopicOfUrl reverses this and drops any fragment. It returns empty for
    // another namespace, another scheme, or a file that is not ".htm".
    void pageAddresses()
    {
        QCOMPARE(HelpPageUrl(u"AssetEditor"_s).toString(), u"qthelp://cn.lanshi.assets/doc/AssetEditor.htm"_s);
        QCOMPARE(HelpPageUrl(QString()).toString(), u"qthelp://cn.lanshi.assets/doc/index.htm"_s);
        QCOMPARE(HelpTopicOfUrl(HelpPageUrl(u"main"_s)), u"main"_s);
        QCOMPARE(HelpTopicOfUrl(QUrl(u"qthelp://cn.lanshi.assets/doc/faq.htm#backup"_s)), u"faq"_s);
        QVERIFY(HelpTopicOfUrl(QUrl(u"qthelp://other.help/doc/faq.htm"_s)).isEmpty());
        QVERIFY(HelpTopicOfUrl(QUrl(u"https://cn.lanshi.assets/doc/faq.htm"_s)).isEmpty());
        QVERIFY(HelpTopicOfUrl(QUrl(u"qthelp://cn.lanshi.assets/doc/style.css"_s)).isEmpty());
    }

    void opensThroughTheDesktop()
    {
        // The desktop hands the address to the program's help window; a failure is not reported.
        TScriptedScope scripted;
        // The desktop's open call is made to report failure. The topic's address is still recorded
        // once, no program is started and no message box is shown.
        scripted->OpenDocumentResult = false;
        ShowHelpTopic(u"OperatorEditor"_s);
        QCOMPARE(scripted->OpenedDocuments, QStringList{u"qthelp://cn.lanshi.assets/doc/OperatorEditor.htm"_s});
        QVERIFY(scripted->StartedPrograms.isEmpty());
        QVERIFY(scripted->Messages.isEmpty());
    }

    // Seven tips in a fixed order; the first, the second, the fifth and the last are checked by
    // index.
    void tipsInTheirOrder()
    {
        const QStringList tips = DailyTips();
        QCOMPARE(tips.size(), 7);
        QCOMPARE(tips.first(), u"在所有录入和编辑界面中,敲回车可将焦点移到下一个框内"_s);
        QCOMPARE(tips.at(1), u"在所有录入和编辑界面中,“Ctrl+回车”相当于按“确定”按纽"_s);
        QCOMPARE(tips.at(4), u"所有打印都是可以自定义的，请点开“打印设计”来操作"_s);
        QCOMPARE(tips.last(), u"在所有窗体上按F1键可打开相应的帮助"_s);
    }
};

QTEST_GUILESS_MAIN(TestHelpRequest)
#include "test_help_request.moc"
