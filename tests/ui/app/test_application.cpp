// The program body's own set-up: Qt's dialogs and menus in Chinese.
#include "app/application.h"

#include <QLineEdit>
#include <QMenu>
#include <QTest>

// Checks that Qt's own texts come out in Chinese once the program's translations are installed.
class TestApplication : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before every slot. If installing the translations fails, the whole run stops here,
    // before any text is compared.
    void initTestCase() { QVERIFY(InstallQtTranslations()); }

    void qtTextsInChinese_data()
    {
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("chinese");

        QTest::newRow("file chooser")
            << QStringLiteral("QFileDialog") << QStringLiteral("Look in:") << QStringLiteral("查找范围：");
        QTest::newRow("button") << QStringLiteral("QPlatformTheme") << QStringLiteral("Cancel")
                                << QStringLiteral("取消");
    }

    void qtTextsInChinese()
    {
        QFETCH(QString, context);
        QFETCH(QString, source);
        QFETCH(QString, chinese);
        // translate looks texts up by context and source text, so each row has to use Qt's own
        // context name for the text.
        QCOMPARE(QCoreApplication::translate(qPrintable(context), qPrintable(source)), chinese);
    }

    void textBoxMenuInChinese()
    {
        QLineEdit edit(QStringLiteral("资产"));
        // createStandardContextMenu hands the new menu to the caller, so the unique_ptr deletes it
        // at the end of the slot.
        std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
        QStringList texts;
        for (const QAction *action : menu->actions())
            if (!action->isSeparator())
                texts << action->text().section(QLatin1Char('\t'), 0, 0); // without the shortcut
        QCOMPARE(texts,
                 (QStringList{QStringLiteral("撤消(&U)"), QStringLiteral("重做(&R)"),
                              QStringLiteral("剪切(&T)"), QStringLiteral("复制(&C)"),
                              QStringLiteral("粘贴(&P)"), QStringLiteral("删除"), QStringLiteral("全选")}));
    }
};

// QTEST_MAIN creates a QApplication, which the QLineEdit and QMenu need.
QTEST_MAIN(TestApplication)
#include "test_application.moc"
