// The repair and modification ledger windows driven as a clerk would: printing before anything is listed,
// typing conditions and pressing "查找", "重置", the cost sum in the footer and a failing query.
#include "data/dataset_model.h"
#include "form_driving.h"
#include "forms/popup_menu.h"
#include "grid/grid_footer_bar.h"
#include "grid/rovo_db_grid.h"
#include "reports/modi_reports_frm.h"
#include "reports/record_reports.h"
#include "reports/repair_reports_frm.h"
#include "users/operator.h"
#include "window_session.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// Two assets, three repairs, one modification, two staff in the pick list; sa logged in.
struct TSession : TWindowSession
{
    TSession()
    {
        db.Exec(u"insert into assets(Id, Code, Name, Reduced) values (1, 'ZC-1', '电脑', 0), "
                "(2, 'ZC-2', '打印机', 0)"_s);
        db.Exec(u"insert into repair(Id, AssetId, SendDate, Malfunction, Fund, Handman, [Note]) values "
                "(1, 1, '2008-03-01 00:00:00', '屏幕坏', 100.5, '张三', '已修好'), "
                "(2, 2, '2008-04-01 00:00:00', 'O''Neil的卡纸', 200, '李四', null), "
                "(3, 1, '2008-05-01 00:00:00', '电源', null, null, null)"_s);
        db.Exec(u"insert into modification(Id, AssetId, ModifyDate, ModifyReason, Remark) values "
                "(1, 2, '2008-03-01 00:00:00', '调拨', '外借')"_s);
        db.Exec(u"update options set List='张三' || char(13, 10) || '李四' where [Key]=6"_s);
        CurrentOperator().Clear(); // the operator's lists were read before the pick list changed
        CurrentOperator().LoadOperator(u"sa"_s);
    }
};

// The grid's rows as the values of a field, in list order.
QString Listed(const TRecordReportsFrm &frm, const QString &fieldName)
{
    TDataSet *ds = frm.ReportSet()->DataSet();
    QStringList values;
    for (int row = 0; row < ds->RecordCount(); ++row)
        values << ds->RowValue(row, ds->FieldByName(fieldName)->Index()).toString();
    return values.join(u',');
}

QString FooterUnder(const TRecordReportsFrm &frm, const QString &fieldName)
{
    auto *grid = Child<TRovoDBGrid>(frm, "DBGrid1");
    return grid->Footer()->Text(grid->DataSource()->ColumnOf(fieldName));
}

} // namespace

class TestRecordReportsFrm : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void repairLedger();
    void modificationLedger();
    void failingQueryHidesTheProgress();
};

void TestRecordReportsFrm::repairLedger()
{
    TSession session;
    TRepairReportsFrm frm;
    QVERIFY(ShowActive(&frm));
    QCOMPARE(frm.windowTitle(), u"资产维修报表"_s);
    QCOMPARE(Child<QLabel>(frm, "LblTitle1")->text(), u"请选择一个报表"_s);
    auto *kind = Child<QComboBox>(frm, "ComboBox1");
    QCOMPARE(kind->count(), 1);
    QCOMPARE(kind->currentText(), u"维修记录表"_s);
    QCOMPARE(Child<QComboBox>(frm, "cmbSanctionman1")->itemText(1), u"李四"_s);
    QVERIFY(Child<QWidget>(frm, "edtAssetCode1")->isHidden());
    auto *grid = Child<TRovoDBGrid>(frm, "DBGrid1");
    QCOMPARE(grid->LayoutId(), 9);
    QVERIFY(grid->FooterVisible());
    QCOMPARE(MenuTexts(grid->PopupMenuQz(), 3), (QStringList{u"打印..."_s, u"-"_s, u"排序"_s}));
    auto *menuButton = Child<QAbstractButton>(frm, "MenuButton1");
    menuButton->click();
    QVERIFY(grid->PopupMenuQz()->isVisible());
    // under the button (moved left only as far as the screen needs)
    QCOMPARE(grid->PopupMenuQz()->pos().y(), menuButton->mapToGlobal(QPoint(0, menuButton->height())).y());
    grid->PopupMenuQz()->hide();
    QVERIFY(!frm.ReportSet()->DataSet()->Active()); // nothing is read before "查找"

    // printing before the first "查找": the closed-data message and no chooser
    Trigger(grid->PopupMenuQz(), u"打印..."_s);
    QCOMPARE(session.scripted->MessageTexts(), QStringList{u"\r\n系统提示: 请先打开数据再操作!\t"_s});
    QVERIFY(session.scripted->Dialogs.isEmpty());

    // a text still in its box when "查找" is pressed counts
    auto *fault = Child<QLineEdit>(frm, "edtMalfunction1");
    fault->setFocus();
    TypeText(fault, u"屏幕"_s);
    auto *find = Child<QToolButton>(frm, "SpeedButton1");
    find->click();
    QCOMPARE(Listed(frm, u"Id"_s), u"1"_s);
    QCOMPARE(Listed(frm, u"AssetCode"_s), u"ZC-1"_s);
    QCOMPARE(FooterUnder(frm, u"Fund"_s), u"100.50"_s);
    QVERIFY(Child<QProgressBar>(frm, "ProgressBar1")->isHidden());

    // "重置" empties the boxes; the rows stay until the next "查找"
    Child<QAbstractButton>(frm, "Button7")->click();
    QCOMPARE(fault->text(), QString());
    QVERIFY(frm.Where()->MalfunctionFld()->IsNull());
    QCOMPARE(Listed(frm, u"Id"_s), u"1"_s);
    find->click();
    QCOMPARE(Listed(frm, u"Id"_s), u"1,2,3"_s);
    QCOMPARE(FooterUnder(frm, u"Fund"_s), u"300.50"_s);

    // a quote in a condition finds what holds it, with no message
    fault->setText(u"O'Neil"_s);
    find->click();
    QCOMPARE(Listed(frm, u"Id"_s), u"2"_s);
    QCOMPARE(session.scripted->Messages.size(), 1);

    // with rows listed, "打印..." opens the chooser of the repair report group
    QString chooser;
    session.scripted->DialogScripts.enqueue([&chooser](QWidget *dialog) {
        chooser = dialog->objectName();
        return int(QDialog::Rejected);
    });
    Trigger(grid->PopupMenuQz(), u"打印..."_s);
    QCOMPARE(chooser, u"ReporterFrm"_s);
    QCOMPARE(session.scripted->Messages.size(), 1);
}

void TestRecordReportsFrm::modificationLedger()
{
    TSession session;
    TModiReportsFrm frm;
    QVERIFY(ShowActive(&frm));
    QCOMPARE(frm.windowTitle(), u"资产变更报表"_s);
    QCOMPARE(Child<QComboBox>(frm, "ComboBox1")->currentText(), u"变更记录表"_s);
    auto *grid = Child<TRovoDBGrid>(frm, "DBGrid1");
    QCOMPARE(grid->LayoutId(), 10);
    auto *remark = Child<QLineEdit>(frm, "edtRemark1");
    remark->setText(u"借"_s);
    Child<QToolButton>(frm, "SpeedButton1")->click();
    QCOMPARE(Listed(frm, u"AssetName"_s), u"打印机"_s);
    remark->setText(u"没有"_s);
    Child<QToolButton>(frm, "SpeedButton1")->click();
    QCOMPARE(Listed(frm, u"Id"_s), QString());
    // the modification ledger sums nothing
    for (int column = 0; column < grid->DataSource()->columnCount(); ++column)
        QCOMPARE(grid->Footer()->Text(column), QString());
    QVERIFY(session.scripted->Messages.isEmpty());
}

void TestRecordReportsFrm::failingQueryHidesTheProgress()
{
    TSession session;
    TRepairReportsFrm frm;
    QVERIFY(ShowActive(&frm));
    QVERIFY(session.db.Exec(u"drop table repair"_s));
    Child<QToolButton>(frm, "SpeedButton1")->click();
    QVERIFY(Child<QProgressBar>(frm, "ProgressBar1")->isHidden());
    QVERIFY(!session.scripted->Messages.isEmpty());
    QVERIFY2(session.scripted->Messages.first().Text.contains(u"select * from repair"_s),
             qPrintable(session.scripted->MessageTexts().join(u'\n')));
}

QTEST_MAIN(TestRecordReportsFrm)
#include "test_record_reports_frm.moc"
