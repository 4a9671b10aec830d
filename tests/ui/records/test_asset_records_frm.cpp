// The repairs and accessories windows of one asset driven as a clerk would: what they show of the asset and
// its records, adding through "添加" and the editing dialog, a double click that modifies, a failing save
// that keeps the dialog open with the input, deleting and printing from the grid's menu, and the place of
// the picture strip.
#include "assets/asset_set.h"
#include "data/dataset_model.h"
#include "form_driving.h"
#include "forms/popup_menu.h"
#include "forms/qz_date_time_picker.h"
#include "grid/rovo_db_grid.h"
#include "records/asset_accessories_frm.h"
#include "records/asset_record_ledger.h"
#include "records/asset_repairs_frm.h"
#include "records/image_box.h"
#include "reports/rep.h"
#include "reports/report_data.h"
#include "reports/reporter_frm.h"
#include "users/operator.h"
#include "window_session.h"

#include <QBuffer>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Asset 5 with two repairs and one accessory; staff and units in the pick lists.
struct TSession : TWindowSession
{
    // The results of Exec are not checked here; a failed insert would only show up as a test
    // failing later.
    TSession()
    {
        db.Exec(u"insert into assets(Id, Code, Name, PartNo, GBCode, Factory, BuildDate, Unit, Config, "
                "UseState, UseDept, Depositary, AddKind, Reduced) values (5, 'ZC-5', '电脑', 'T60', 'GB-1', "
                "'联想', '2006年', '台', '双核', '在用', '财务部', '张三', '购入', 0), "
                "(6, 'ZC-6', '打印机', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0)"_s);
        // Repairs 1 and 2 belong to asset 5 and repair 3 to asset 6, so a new repair gets Id 4.
        db.Exec(u"insert into repair(Id, AssetId, SendDate, Malfunction, Fund, Handman) values "
                "(1, 5, '2008-01-10 00:00:00', '不开机', 350, '张三'), "
                "(2, 5, '2008-02-20 00:00:00', '屏幕闪', NULL, NULL), "
                "(3, 6, '2008-02-21 00:00:00', '卡纸', NULL, NULL)"_s);
        db.Exec(u"insert into accessories(Id, AssetId, ProductName, Unit, Qty, Fund) values "
                "(1, 5, '键盘', '个', 1, 80)"_s);
        // The option rows with keys 6 and 8 each hold two entries separated by CR LF. The dialogs
        // below count 2 in both their staff and unit boxes.
        db.Exec(u"update options set List='张三' || char(13, 10) || '李四' where [Key]=6"_s);
        db.Exec(u"update options set List='个' || char(13, 10) || '套' where [Key]=8"_s);
    }
};

// Returns the horizontal header texts of the visible columns, in column order.
QStringList ColumnCaptions(const TRovoDBGrid *grid)
{
    QStringList captions;
    for (int column = 0; column < grid->model()->columnCount(); ++column)
        if (!grid->isColumnHidden(column))
            captions << grid->model()->headerData(column, Qt::Horizontal).toString();
    return captions;
}

// A single click first makes the row current, so the double click acts on that row.
void DoubleClickRow(TRovoDBGrid *grid, int row, const QString &fieldName)
{
    const QPoint centre =
        grid->visualRect(grid->model()->index(row, grid->DataSource()->ColumnOf(fieldName))).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, centre);
}

// Clicks OK and returns the dialog's result. The widget must be a QDialog for the cast to hold.
int PressOk(QWidget *dialog)
{
    Child<QPushButton>(dialog, "OkBtn1")->click();
    return static_cast<QDialog *>(dialog)->result();
}

} // namespace

class TestAssetRecordsFrm : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void repairsWindow();
    void failingSaveKeepsTheInput();
    void recordOfADeletedAssetIsRefused();
    void accessoriesWindow();
};

void TestAssetRecordsFrm::repairsWindow()
{
    TSession session;
    // Created on the heap and closed at the end of the test rather than going out of scope.
    auto *frm = new TAssetRepairsFrm;
    frm->OpenAsset(5);
    QVERIFY(ShowActive(frm));
    QCOMPARE(frm->windowTitle(), u"维修管理"_s);
    QCOMPARE(Child<QLabel>(frm, "LblTitle1")->text(), u"固定资产维修台帐"_s);
    QCOMPARE(Child<QLabel>(frm, "lblRecords1")->text(), u"维修记录"_s);
    QStringList asset;
    for (const char *box :
         {"edtCode1", "edtName1", "edtPartNo1", "edtGBCode1", "edtFactory1", "edtBuildDate1", "edtUnit1",
          "edtConfig1", "edtUseState1", "edtUseDept1", "edtDepositary1", "edtAddKind1"}) {
        asset << Child<QLineEdit>(frm, box)->text();
        QVERIFY(Child<QLineEdit>(frm, box)->isReadOnly());
    }
    QCOMPARE(asset.join(u' '), u"ZC-5 电脑 T60 GB-1 联想 2006年 台 双核 在用 财务部 张三 购入"_s);
    auto *grid = Child<TRovoDBGrid>(frm, "DBGrid1");
    QCOMPARE(grid->LayoutId(), 7);
    // the repair description is edited in the dialog only
    QCOMPARE(ColumnCaptions(grid), (QStringList{u"送修日期"_s, u"故障描述"_s, u"维修日期"_s, u"维修费用"_s,
                                                u"申请人"_s, u"批准人"_s, u"备注"_s}));
    QCOMPARE(grid->model()->rowCount(), 2);
    QCOMPARE(MenuTexts(grid->PopupMenuQz(), 8),
             (QStringList{u"增加"_s, u"-"_s, u"删除"_s, u"修改"_s, u"-"_s, u"打印..."_s, u"-"_s, u"排序"_s}));

    // "添加": today's send date, no repair date; what is typed is stored, the memo with its line breaks
    QString shown;
    session.scripted->DialogScripts.enqueue([&shown](QWidget *dialog) {
        auto *sent = Child<TqzDateTimePicker>(dialog, "dtpSendDate1");
        // The repair date picker's null date shows that a new repair opens without one, and the
        // staff count comes from the option list.
        shown = u"%1 %2 sent=%3 repaired=%4 staff=%5"_s.arg(
            dialog->objectName(), dialog->windowTitle(), sent->AsDate().toDate().toString(u"yyyy-MM-dd"_s),
            Child<TqzDateTimePicker>(dialog, "dtpRepairDate1")->AsDate().isNull() ? u"none"_s : u"set"_s,
            QString::number(Child<QComboBox>(dialog, "edtHandman1")->count()));
        Child<QLineEdit>(dialog, "edtMalfunction1")->setText(u"风扇响"_s);
        Child<QLineEdit>(dialog, "edtFund1")->setText(u"35.5"_s);
        // The plain "\n" is stored as "\r\n", as the expected row shows.
        Child<QPlainTextEdit>(dialog, "MemDetails1")->setPlainText(u"换风扇\n清灰"_s);
        Child<QComboBox>(dialog, "edtSanctionman1")->setCurrentText(u"李四"_s);
        return PressOk(dialog);
    });
    Child<QPushButton>(frm, "Button1")->click();
    QCOMPARE(shown, u"RepairEditorFrm 资产维修 sent=2008-03-07 repaired=none staff=2"_s);
    // Row 4 in table order: an empty field for each unset column, fund 35.5, and the memo with CR
    // LF.
    QCOMPARE(TTestDatabase::Rows(u"select * from repair where Id=4"_s),
             QStringList{u"4 5 2008-03-07 风扇响  换风扇\r\n清灰 35.5  李四 "_s});
    QCOMPARE(grid->model()->rowCount(), 3);

    // a double click modifies the row clicked
    session.scripted->DialogScripts.enqueue([&shown](QWidget *dialog) {
        shown = Child<QLineEdit>(dialog, "edtMalfunction1")->text();
        Child<QLineEdit>(dialog, "edtNote1")->setText(u"已修好"_s);
        return PressOk(dialog);
    });
    // Row 1 is repair 2, the second of asset 5.
    DoubleClickRow(grid, 1, u"Malfunction"_s);
    QCOMPARE(shown, u"屏幕闪"_s);
    QCOMPARE(TTestDatabase::Rows(u"select [Note] from repair where Id=2"_s), QStringList{u"已修好"_s});

    // "删除" asks, then deletes the current record
    session.scripted->MessageAnswers.enqueue(TMsgButton::Ok);
    // The queued Ok answers the confirmation. The record deleted is repair 2, made current by the
    // double click.
    Trigger(grid->PopupMenuQz(), u"删除"_s);
    QCOMPARE(session.scripted->MessageTexts(), QStringList{u"\r您确定要删除 当前记录 吗?\t\t"_s});
    // Repair 3 belongs to asset 6 and is untouched.
    QCOMPARE(TTestDatabase::Rows(u"select Id from repair order by Id"_s),
             (QStringList{u"1"_s, u"3"_s, u"4"_s}));

    // "打印..." opens the chooser of the repair group
    session.scripted->DialogScripts.enqueue([&shown](QWidget *dialog) {
        shown = dialog->objectName();
        // Returning Rejected closes the chooser without printing.
        return int(QDialog::Rejected);
    });
    Trigger(grid->PopupMenuQz(), u"打印..."_s);
    QCOMPARE(shown, u"ReporterFrm"_s);
    frm->close();
}

void TestAssetRecordsFrm::failingSaveKeepsTheInput()
{
    TSession session;
    auto *frm = new TAssetAccessoriesFrm;
    frm->OpenAsset(5);
    QVERIFY(ShowActive(frm));
    // A snapshot of the table taken before both failing saves.
    const QStringList before = TTestDatabase::Rows(u"select * from accessories"_s);
    // a quantity that is no number, then a table gone: the dialog stays with the input each time
    QStringList seen;
    session.scripted->DialogScripts.enqueue([&](QWidget *dialog) {
        // QVERIFY returns from the function it sits in, so it is wrapped in a void lambda inside
        // the int-returning script.
        [&] { QVERIFY(ShowActive(dialog)); }();
        Child<QLineEdit>(dialog, "edtProductName1")->setText(u"鼠标"_s);
        // A quantity that is not a number makes OK refuse, and the dialog stays open.
        Child<QLineEdit>(dialog, "edtQty1")->setText(u"两"_s);
        Child<QPushButton>(dialog, "OkBtn1")->click();
        seen << u"visible=%1"_s.arg(int(dialog->isVisible()));
        Child<QLineEdit>(dialog, "edtQty1")->setText(u"2"_s);
        // Renaming the table makes the next save fail. It is renamed back before Cancel so that
        // the later queries find it.
        session.db.Exec(u"alter table accessories rename to gone"_s);
        Child<QPushButton>(dialog, "OkBtn1")->click();
        seen << u"visible=%1 name=%2"_s.arg(int(dialog->isVisible()))
                    .arg(Child<QLineEdit>(dialog, "edtProductName1")->text());
        session.db.Exec(u"alter table gone rename to accessories"_s);
        Child<QPushButton>(dialog, "CancelBtn1")->click();
        return ClosedResult(dialog);
    });
    Child<QPushButton>(frm, "Button1")->click();
    QCOMPARE(seen, (QStringList{u"visible=1"_s, u"visible=1 name=鼠标"_s}));
    QVERIFY(session.scripted->LastMessageText().contains(u"保存出错,提示如下:"_s));
    // Neither attempt stored anything.
    QCOMPARE(TTestDatabase::Rows(u"select * from accessories"_s), before);
    QCOMPARE(Child<TRovoDBGrid>(frm, "DBGrid1")->model()->rowCount(), 1);
    frm->close();
}

void TestAssetRecordsFrm::recordOfADeletedAssetIsRefused()
{
    TSession session;
    auto *frm = new TAssetRepairsFrm;
    frm->OpenAsset(6);
    QVERIFY(ShowActive(frm));
    // another program deletes the asset while its window is open: OK says why and the dialog stays
    QVERIFY(session.db.Exec(u"delete from repair where AssetId=6"_s));
    // The asset is gone from the database, but the open window still holds Id 6.
    QVERIFY(session.db.Exec(u"delete from assets where Id=6"_s));
    QStringList seen;
    session.scripted->DialogScripts.enqueue([&](QWidget *dialog) {
        [&] { QVERIFY(ShowActive(dialog)); }();
        Child<QLineEdit>(dialog, "edtMalfunction1")->setText(u"卡纸"_s);
        Child<QPushButton>(dialog, "OkBtn1")->click();
        seen << u"visible=%1 fault=%2"_s.arg(int(dialog->isVisible()))
                    .arg(Child<QLineEdit>(dialog, "edtMalfunction1")->text());
        Child<QPushButton>(dialog, "CancelBtn1")->click();
        return ClosedResult(dialog);
    });
    Child<QPushButton>(frm, "Button1")->click();
    QCOMPARE(seen, QStringList(u"visible=1 fault=卡纸"_s));
    // The message names the asset's Id and says the record was not saved.
    QCOMPARE(session.scripted->MessageTexts(),
             QStringList(u"\r\n保存出错,提示如下:Id 为 6 的资产不存在,可能已被其他用户删除,记录未保存.\t"_s));
    QCOMPARE(TTestDatabase::Rows(u"select count(*) from repair where AssetId=6"_s), QStringList(u"0"_s));
    // The grid still shows the one row it loaded before the asset was deleted.
    QCOMPARE(Child<TRovoDBGrid>(frm, "DBGrid1")->model()->rowCount(), 1);
    frm->close();
}

void TestAssetRecordsFrm::accessoriesWindow()
{
    TSession session;
    // one picture of the asset, which the strip shows
    QImage photo(40, 30, QImage::Format_RGB32);
    photo.fill(Qt::darkGreen);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    photo.save(&buffer, "PNG");
    // The PNG bytes are inserted as a hex blob literal x'…'.
    QVERIFY(session.db.Exec(u"insert into assetimages(Id, AssetId, Ext, Subject, Photo) values "
                            u"(1, 5, '.png', '正面', x'%1')"_s.arg(QString::fromLatin1(png.toHex()))));
    auto *frm = new TAssetAccessoriesFrm;
    frm->OpenAsset(5);
    // OpenAsset already loads the pictures, before the window is shown.
    QCOMPARE(frm->ImageBox()->Photos().size(), 1);
    QVERIFY(ShowActive(frm));
    QCOMPARE(frm->windowTitle(), u"附属设备"_s);
    QCOMPARE(Child<QLabel>(frm, "LblTitle1")->text(), u"固定资产附属设备台帐"_s);
    auto *grid = Child<TRovoDBGrid>(frm, "DBGrid1");
    QCOMPARE(grid->LayoutId(), 8);
    QCOMPARE(ColumnCaptions(grid),
             (QStringList{u"附件名称"_s, u"型号规格"_s, u"单位"_s, u"数量"_s, u"金额"_s, u"备注"_s}));
    // the picture strip's place: under the grid, above the status panel, 150 high
    auto *strip = Child<QWidget>(frm, "ImageBox1");
    QCOMPARE(strip->height(), 150);
    QCOMPARE(Child<QLabel>(frm, "lblImages1")->text(), u"  相关图片信息"_s);
    // Both tops are mapped into the form's coordinates. The strip must start at or below the
    // grid's bottom and end at or above the status panel's top.
    const int stripTop = strip->mapTo(frm, QPoint(0, 0)).y();
    QVERIFY(stripTop >= grid->mapTo(frm, QPoint(0, grid->height())).y());
    QVERIFY(stripTop + 150 <= Child<QWidget>(frm, "StatusPanel1")->mapTo(frm, QPoint(0, 0)).y());

    // "打印..." binds the accessories, the asset and its pictures, as the templates of the group read them
    QStringList bound;
    session.scripted->DialogScripts.enqueue([&bound](QWidget *dialog) {
        // qobject_cast skips any dialog that is not the report chooser. Each bound source is noted
        // as its name and row count.
        if (auto *reporter = qobject_cast<TReporterFrm *>(dialog))
            for (const auto &[name, source] : reporter->Reper()->DataSources())
                bound << u"%1:%2"_s.arg(name).arg(source->RowCount());
        return 0;
    });
    Trigger(grid->PopupMenuQz(), u"打印..."_s);
    // Three sources are bound, each holding a single row.
    QCOMPARE(bound, (QStringList{u"d0:1"_s, u"d1:1"_s, u"d2:1"_s}));

    // "增加" from the menu: every box empty, units from their pick list
    QString shown;
    session.scripted->DialogScripts.enqueue([&shown](QWidget *dialog) {
        QStringList boxes;
        for (const char *name : {"edtProductName1", "edtPartNo1", "edtQty1", "edtFund1", "edtRemark1"})
            boxes << Child<QLineEdit>(dialog, name)->text();
        auto *unit = Child<QComboBox>(dialog, "edtUnit1");
        shown = u"%1 %2 [%3] units=%4 unit=%5"_s.arg(dialog->objectName(), dialog->windowTitle(),
                                                     boxes.join(QString()), QString::number(unit->count()),
                                                     unit->currentText());
        Child<QLineEdit>(dialog, "edtProductName1")->setText(u"鼠标"_s);
        unit->setCurrentText(u"套"_s);
        Child<QLineEdit>(dialog, "edtQty1")->setText(u"2"_s);
        return PressOk(dialog);
    });
    Trigger(grid->PopupMenuQz(), u"增加"_s);
    // Every box starts empty, and the unit box starts blank with two choices.
    QCOMPARE(shown, u"AccessoryEditorFrm 附件 [] units=2 unit="_s);
    // Record 2 of asset 5, with empty fields for the columns that were not set.
    QCOMPARE(TTestDatabase::Rows(u"select * from accessories where Id=2"_s),
             QStringList{u"2 5 鼠标  套 2  "_s});
    QCOMPARE(grid->model()->rowCount(), 2);

    // deleting needs right 22: without it the refusal, and the row stays
    CurrentOperator().LoginId = u"clerk"_s;
    // The comma-bounded rights list lacks 22, so deleting is refused without any confirmation, and
    // no answer is queued.
    CurrentOperator().Rights = u",19,21,26,"_s;
    Trigger(grid->PopupMenuQz(), u"删除"_s);
    QCOMPARE(session.scripted->MessageTexts(),
             QStringList{u"\r\n对不起,您没有该功能的操作权限,请与管理员联系(22).\t"_s});
    // The refused delete leaves both rows in the grid.
    QCOMPARE(grid->model()->rowCount(), 2);
    frm->close();
}

QTEST_MAIN(TestAssetRecordsFrm)
#include "test_asset_records_frm.moc"
