// The reduction dialog driven as a person would through the main window's reduce action: a new dialog's
// defaults and pick lists, the message for missing entries, what OK stores, a reduced asset that opens with
// its reduction, the undo button, and a way that is not in the list.
#include "assets/asset_set.h"
#include "form_driving.h"
#include "records/asset_reduce_frm.h"
#include "support/action.h"
#include "window_session.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Reads back asset 3's reduction flag and its five reduction columns; the tests expect exactly one
// row, with the six values joined by single spaces.
QStringList StoredReduction()
{
    return TTestDatabase::Rows(u"select Reduced, ReduceDate, ReduceWay, ReduceHandman, ReduceCheckman, "
                               "ReduceNote from assets where Id=3"_s);
}

} // namespace

// Each test gets a fresh session and asset manager from init(), and cleanup() tears them down in
// reverse order. A test queues its dialog script before calling Reduce(), because the script is
// what drives the modal dialog.
class TestAssetReduceFrm : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void newDialogRefusesOkUntilComplete();
    void reducedAssetOpensFilledAndUndoes();
    void wayNotInTheListSelectsNone();

private:
    // Created first in init() and reset last in cleanup(), so the asset manager never outlives the
    // session's database.
    std::unique_ptr<TWindowSession> m_session;
    std::unique_ptr<TAssetManager> m_assets;

    // Inserts asset 3, either not reduced (Reduced 0 and five NULL reduction columns) or already
    // reduced with every reduction column filled, then opens the manager's list.
    void Asset(bool reduced);
    void Reduce()
    {
        // ReduceAsset shows a modal dialog, so the first script in DialogScripts must already be
        // queued when this runs.
        RunAction([this] { ReduceAsset(*m_assets, nullptr); });
    }
};

void TestAssetReduceFrm::init()
{
    m_session = std::make_unique<TWindowSession>();
    m_assets = std::make_unique<TAssetManager>();
}

void TestAssetReduceFrm::cleanup()
{
    // The manager goes before the session, the reverse of the order init() made them in.
    m_assets.reset();
    m_session.reset();
}

void TestAssetReduceFrm::Asset(bool reduced)
{
    // The %1 placeholder supplies the last six values, Reduced and then the five reduction
    // columns, so both branches must hold exactly six comma-separated values.
    QVERIFY(
        m_session->db.Exec(u"insert into assets(Id, Code, Name, PartNo, Factory, BuildDate, Qty, Reduced, "
                           u"ReduceDate, ReduceWay, "
                           "ReduceHandman, ReduceCheckman, ReduceNote) values (3, 'A-01', '办公桌', '1.6m', "
                           "'木器厂', '2003年', 2, "
                           "%1)"_s.arg(reduced ? u"1, '2007-05-01 00:00:00', '报废', '张三', '李四', '已拆'"_s
                                               : u"0, NULL, NULL, NULL, NULL, NULL"_s)));
    // The list is opened after the insert, so asset 3 is in it when the reduce action runs.
    m_assets->OpenList(-1);
}

void TestAssetReduceFrm::newDialogRefusesOkUntilComplete()
{
    Asset(false);
    QStringList seen;
    QString firstMessage;
    // The script records the dialog's starting state into seen before touching anything, so the
    // comparison after Reduce() checks the defaults of a new reduction.
    m_session->scripted->DialogScripts.enqueue([&](QWidget *dialog) {
        ShowActive(dialog);
        seen << dialog->objectName() << dialog->windowTitle();
        for (const char *name : {"stAssetName1", "stAssetPartNo1", "stAssetFactory1", "stAssetBuildDate1"})
            seen << Child<QLabel>(dialog, name)->text();
        seen << Child<QDateTimeEdit>(dialog, "dtpReductionDate1")->date().toString(u"yyyy-MM-dd"_s);
        auto *way = Child<QComboBox>(dialog, "cmbReductionWay1");
        // Index -1 with a count of 6 means no way is picked yet among six choices.
        seen << QString::number(way->currentIndex()) << QString::number(way->count());
        seen << Child<QComboBox>(dialog, "cmbHandman1")->currentText()
             << Child<QComboBox>(dialog, "cmbSanctionman1")->currentText()
             << Child<QLineEdit>(dialog, "edtNote1")->text();
        // Undo is off because this asset has not been reduced.
        seen << (Child<QPushButton>(dialog, "Button1")->isEnabled() ? u"undo on"_s : u"undo off"_s);

        // OK with only the way chosen: the message, and the dialog stays
        way->setCurrentIndex(way->findText(u"报废"_s));
        // The handler and approver are still empty, so this OK must show a message and leave the
        // dialog open; a hidden dialog ends the script with a failure.
        QTest::mouseClick(Child<QPushButton>(dialog, "OkBtn1"), Qt::LeftButton);
        if (!dialog->isVisible())
            return ScriptFailure(u"the dialog open after the message"_s, DescribeDialog(dialog));
        // Captured here because the second OK stores the record and must not be confused with this
        // first message.
        firstMessage = m_session->scripted->LastMessageText();

        TypeInto(dialog, "cmbHandman1", u"王五"_s);
        TypeInto(dialog, "cmbSanctionman1", u"赵六"_s);
        auto *note = Child<QLineEdit>(dialog, "edtNote1");
        // The note box takes focus first so the typed keys reach it.
        note->setFocus();
        TypeText(note, u"已拆除"_s);
        QTest::mouseClick(Child<QPushButton>(dialog, "OkBtn1"), Qt::LeftButton);
        // The second OK, with every entry filled, closes the dialog; ClosedResult hands its result
        // back to the scripted runner.
        return ClosedResult(dialog);
    });
    Reduce();

    // The expected list is the dialog name, its caption, the four asset labels, the default date,
    // way index -1 of 6, three empty boxes and undo off.
    QCOMPARE(seen, (QStringList{u"AssetReduceFrm"_s, u"资产减少"_s, u"办公桌"_s, u"1.6m"_s, u"木器厂"_s,
                                u"2003年"_s, u"2008-03-07"_s, u"-1"_s, u"6"_s, QString(), QString(),
                                QString(), u"undo off"_s}));
    // Only the two people are listed as missing; the way was chosen before the first OK, so it is
    // absent from the message.
    QCOMPARE(firstMessage,
             u"\r\n下列项目填写不正确:\t\t\r\n\r\n经手人必需填写\r\n批准人必需填写\r\n\r\n请补充完整.\t"_s);
    // The stored row has the flag set to 1 and then the date, the chosen way, both typed names and
    // the typed note.
    QCOMPARE(StoredReduction(), QStringList{u"1 2008-03-07 报废 王五 赵六 已拆除"_s});
}

void TestAssetReduceFrm::reducedAssetOpensFilledAndUndoes()
{
    Asset(true);
    QStringList seen;
    m_session->scripted->DialogScripts.enqueue([&](QWidget *dialog) {
        // The properties are read before ShowActive, so they show what the dialog was filled with
        // from the stored reduction. The property ReduceSanctionman carries the ReduceCheckman
        // column.
        for (const char *name : {"ReduceWay", "ReduceHandman", "ReduceSanctionman", "ReduceNote"})
            seen << dialog->property(name).toString();
        seen << dialog->property("ReduceDate").toDateTime().toString(u"yyyy-MM-dd"_s);
        ShowActive(dialog);
        auto *undo = Child<QPushButton>(dialog, "Button1");
        // Undo must be enabled for an asset that is already reduced.
        if (!undo->isEnabled())
            return ScriptFailure(u"撤消 enabled"_s, DescribeDialog(dialog));
        QTest::mouseClick(undo, Qt::LeftButton);
        return ClosedResult(dialog);
    });
    // This answers the confirmation that the undo button asks; without it the undo would not go
    // ahead.
    m_session->scripted->MessageAnswers.enqueue(TMsgButton::Ok);
    Reduce();

    QCOMPARE(seen, (QStringList{u"报废"_s, u"张三"_s, u"李四"_s, u"已拆"_s, u"2007-05-01"_s}));
    // The confirmation is the only message shown.
    QCOMPARE(m_session->scripted->MessageTexts(), QStringList{u"\r您确定要 撤消减少 吗?\t\t"_s});
    // The dialog ends as Rejected even though the undo was stored.
    QCOMPARE(m_session->scripted->Dialogs.value(0).Result, int(QDialog::Rejected));
    // Undo resets the flag to 0 and sets every reduction column to NULL.
    QCOMPARE(
        TTestDatabase::Rows(u"select Reduced, ReduceDate is null, ReduceWay is null, ReduceHandman is null, "
                            "ReduceCheckman is null, ReduceNote is null from assets where Id=3"_s),
        QStringList{u"0 1 1 1 1 1"_s});
    // The manager's open record also shows 0, so the list is refreshed and not only the table.
    QCOMPARE(m_assets->ReducedFld()->AsInteger(), 0);
}

void TestAssetReduceFrm::wayNotInTheListSelectsNone()
{
    TAssetReduceFrm dialog;
    dialog.setProperty("ReduceWay", u"出售"_s);
    // A way that is in the list reads back unchanged.
    QCOMPARE(dialog.ReduceWay(), u"出售"_s);
    dialog.setProperty("ReduceWay", u"送人"_s);
    // A way that is not in the list leaves no selection: the getter returns empty rather than the
    // earlier value.
    QCOMPARE(dialog.ReduceWay(), QString());
    QCOMPARE(Child<QComboBox>(dialog, "cmbReductionWay1")->currentIndex(), -1);
    // the picked day only, whatever time was written
    dialog.SetReduceDate(QDateTime(QDate(2008, 3, 7), QTime(15, 30)));
    // The 15:30 time is dropped, leaving midnight of the picked day.
    QCOMPARE(dialog.ReduceDate(), QDateTime(QDate(2008, 3, 7), QTime(0, 0)));
}

QTEST_MAIN(TestAssetReduceFrm)
#include "test_asset_reduce_frm.moc"
