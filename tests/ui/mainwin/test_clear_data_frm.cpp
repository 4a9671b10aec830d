// The dialog "数据清理" driven as the administrator would: the range must be chosen, the question must be
// answered, an error keeps the dialog open with every table as it was.
#include "form_driving.h"
#include "mainwin/clear_data_frm.h"
#include "scripted_interaction.h"
#include "test_database.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QStringList Assets()
{
    // The ids of all assets in ascending order, used to see what the clearing left behind.
    return TTestDatabase::Rows(u"select Id from assets order by Id"_s);
}

} // namespace

class TestClearDataFrm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rangeAndQuestionComeFirst()
    {
        TScriptedScope scripted;
        TTestDatabase fixture;
        QVERIFY(fixture.IsValid());
        // Two assets that a completed clearing must remove.
        QVERIFY(fixture.Exec(u"insert into assets(Id, Name, Reduced) values (1, '甲', 0), (2, '乙', 0)"_s));
        TClearDataFrm frm;
        QVERIFY(ShowActive(&frm));
        QCOMPARE(frm.windowTitle(), u"数据清理"_s);
        QCOMPARE(Child<QLabel>(frm, "Label1")->text(), u"警告："_s);
        QCOMPARE(Child<QLabel>(frm, "Label2")->text(), u"数据清除之后将不可恢复！"_s);
        QCOMPARE(Child<QGroupBox>(frm, "GroupBox1")->title(), u"请选择清除范围:"_s);
        auto *range = Child<QCheckBox>(frm, "CheckBox1");
        QCOMPARE(range->text(), u"清除资产相关的所有数据"_s);
        QVERIFY(!range->isChecked());

        // With the range unticked, OK only gives the message, and the dialog stays open.
        QTest::mouseClick(Child<QPushButton>(frm, "OkBtn1"), Qt::LeftButton);
        QCOMPARE(scripted->MessageTexts(), QStringList{u"\r\n必须选择要清除的数据范围!\t"_s});
        QVERIFY(frm.isVisible());

        range->setChecked(true);
        // Cancel to the question leaves both assets and the dialog open.
        scripted->MessageAnswers.enqueue(TMsgButton::Cancel);
        QTest::mouseClick(Child<QPushButton>(frm, "OkBtn1"), Qt::LeftButton);
        QCOMPARE(scripted->LastMessageText(), u"\r您确定要删除 所选中的数据 吗?\t\t"_s);
        QVERIFY(frm.isVisible());
        QCOMPARE(Assets(), (QStringList{u"1"_s, u"2"_s}));

        scripted->MessageAnswers.enqueue(TMsgButton::Ok);
        // Ok to the question clears the table and closes the dialog as accepted.
        QTest::mouseClick(Child<QPushButton>(frm, "OkBtn1"), Qt::LeftButton);
        QVERIFY(!frm.isVisible());
        QCOMPARE(frm.result(), int(QDialog::Accepted));
        QCOMPARE(Assets(), QStringList{});
    }

    void anErrorKeepsTheDialogAndTheTables()
    {
        TScriptedScope scripted;
        TTestDatabase fixture;
        QVERIFY(fixture.IsValid());
        QVERIFY(fixture.Exec(u"insert into assets(Id, Name, Reduced) values (1, '甲', 0)"_s));
        // A repair row for asset 1 puts data in a second table.
        QVERIFY(fixture.Exec(u"insert into repair(Id, AssetId) values (1, 1)"_s));
        // Every delete from assets is aborted with 拒绝删除.
        QVERIFY(fixture.Exec(u"create trigger refuse before delete on assets "
                             "begin select raise(abort, '拒绝删除'); end"_s));
        TClearDataFrm frm;
        QVERIFY(ShowActive(&frm));
        Child<QCheckBox>(frm, "CheckBox1")->setChecked(true);
        scripted->MessageAnswers.enqueue(TMsgButton::Ok);
        QTest::mouseClick(Child<QPushButton>(frm, "OkBtn1"), Qt::LeftButton);
        QVERIFY2(scripted->LastMessageText().contains(u"拒绝删除"_s),
                 qPrintable(scripted->LastMessageText()));
        QVERIFY(frm.isVisible());
        QCOMPARE(Assets(), QStringList{u"1"_s});
        // The repair row is still there too, so the clearing is undone across both tables, not
        // only the one that failed.
        QCOMPARE(TTestDatabase::Rows(u"select count(*) from repair"_s), QStringList{u"1"_s});

        // Cancel closes without a change
        QTest::mouseClick(Child<QPushButton>(frm, "CancelBtn1"), Qt::LeftButton);
        QCOMPARE(frm.result(), int(QDialog::Rejected));
        QCOMPARE(Assets(), QStringList{u"1"_s});
    }
};

QTEST_MAIN(TestClearDataFrm)
#include "test_clear_data_frm.moc"
