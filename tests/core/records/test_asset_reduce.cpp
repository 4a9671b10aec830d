// The reduction of an asset through a dialog without a window: reducing, correcting and undoing it, what the
// dialog is shown, the checks before OK, a failing write that brings the dialog back, and the empty list and
// the right that end the action before the dialog is made.
#include "assets/asset_set.h"
#include "records/asset_reducer.h"
#include "scripted_interaction.h"
#include "support/action.h"
#include "support/messages.h"
#include "test_database.h"
#include "users/operator.h"
#include "users/rights.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Shared record between the fake dialog and the test: the fake writes into it while the reduction
// action runs, and the test reads it afterwards. Created counts how many dialogs the factory made,
// and Shown gets one entry each time Execute shows the dialog.
struct TReducerLog
{
    int Created = 0;
    QList<TReduceData> Shown; // what the dialog held each time it was shown
    QStringList AssetTexts;
    bool UndoEnabled = false;
    // Each answer may change the dialog and says whether it closes with OK.
    QList<std::function<bool(class TFakeReducer &)>> Answers;
};

// Stands in for the reduction dialog by overriding TAssetReducer's virtuals. Data plays the
// dialog's edit fields; the texts, the undo flag and every showing go to the shared log.
class TFakeReducer : public TAssetReducer
{
public:
    explicit TFakeReducer(TReducerLog *log) : m_log(log)
    {
        ++m_log->Created;
        // The dialog's own default date is midnight of the day init fixes as "now" (2008-01-26
        // 09:00). An asset still in service is seen with these defaults.
        Data.ReduceDate = QDateTime(QDate(2008, 1, 26), QTime(0, 0));
    }

    void SetAssetTexts(const QString &name, const QString &partNo, const QString &factory,
                       const QString &buildDate) override
    {
        m_log->AssetTexts = {name, partNo, factory, buildDate};
    }
    TReduceData Reduction() const override { return Data; }
    void SetReduction(const TReduceData &data) override { Data = data; }
    void SetUndoEnabled(bool enabled) override { m_log->UndoEnabled = enabled; }
    // Each pass takes one queued answer. An answer returning false is a cancel. If ReduceProblems
    // finds nothing, the answer counts as OK. Otherwise ShowInfo records one message and the loop
    // shows the dialog again. Example: way only, then every field filled in gives two showings and
    // one message.
    bool Execute() override
    {
        // like the dialog: OK stays open while the checks refuse
        while (!m_log->Answers.isEmpty()) {
            // Recorded before the answer runs, so Shown holds what the dialog held as it opened,
            // not what the answer typed.
            m_log->Shown.append(Data);
            if (!m_log->Answers.takeFirst()(*this))
                return false;
            const QString problems = ReduceProblems(Data);
            if (problems.isEmpty())
                return true;
            ShowInfo(problems);
        }
        // Running out of answers counts as a cancel, so a test that expects the dialog to come
        // back must queue an answer for that showing.
        return false;
    }

    TReduceData Data;

private:
    TReducerLog *m_log;
};

// Brace-initialises TReduceData in the order date, way, handler, approver (sanctionman) and note.
TReduceData Reduction(const QDateTime &date, const QString &way, const QString &handman,
                      const QString &sanctionman, const QString &note)
{
    return {date, way, handman, sanctionman, note};
}

// Reads asset 3 straight from the table rather than through the manager's data set, so it shows
// what was actually written. The approver is stored in ReduceCheckman.
QStringList StoredReduction()
{
    return TTestDatabase::Rows(u"select Reduced, ReduceDate, ReduceWay, ReduceHandman, ReduceCheckman, "
                               "ReduceNote from assets where Id=3"_s);
}

// Reduced and whether each of the five reduction columns is null.
QStringList NullReduction()
{
    // Null flags come out as 1, so a cleared column can be told apart from one holding an empty
    // string.
    return TTestDatabase::Rows(u"select Reduced, ReduceDate is null, ReduceWay is null, ReduceHandman is null, "
                               "ReduceCheckman is null, ReduceNote is null from assets where Id=3"_s);
}

} // namespace

class TestAssetReduce : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void problems_data();
    void problems();
    void reduceStoresTheDayAndTheData();
    void reducedAssetOpensWithItsReductionAndIsCorrected();
    void undoClearsTheReduction();
    void failingWriteBringsTheDialogBack();
    void emptyListOrMissingRightMakesNoDialog();
    void printHandsTheListToGroupSix();

private:
    // Created anew by init for every test function and released by cleanup.
    std::unique_ptr<TTestDatabase> m_db;
    // Supplies the fixed clock, the recorded messages and the queued message-box answers.
    std::unique_ptr<TScriptedScope> m_scripted;
    std::unique_ptr<TAssetManager> m_manager;
    TReducerLog m_log;
    // One entry per call of the print callback: the data sets handed over and the group number.
    QList<QPair<QList<TDataSet *>, int>> m_printed;

    void Asset(bool reduced);
    void Reduce();
};

// The database and the scripted scope come first, then a superuser login and a fresh log. The
// manager is made last.
void TestAssetReduce::init()
{
    m_db = std::make_unique<TTestDatabase>();
    QVERIFY(m_db->IsValid());
    m_scripted = std::make_unique<TScriptedScope>();
    (*m_scripted)->FixedNow = QDateTime(QDate(2008, 1, 26), QTime(9, 0));
    CurrentOperator().Clear();
    // As superuser the rights check passes. Only emptyListOrMissingRightMakesNoDialog logs in
    // someone with fewer rights.
    CurrentOperator().LoginId = TOperator::SuperUser;
    m_log = TReducerLog();
    m_printed.clear();
    m_manager = std::make_unique<TAssetManager>();
}

// Teardown runs in the reverse order of init.
void TestAssetReduce::cleanup()
{
    m_manager.reset();
    CurrentOperator().Clear();
    m_scripted.reset();
    m_db.reset();
}

// Inserts asset 3 either in service with NULL reduction columns or already reduced with a full
// stored reduction. It then opens the list and requires exactly that one record.
void TestAssetReduce::Asset(bool reduced)
{
    QVERIFY(m_db->Exec(
        u"insert into assets(Id, Code, Name, PartNo, Factory, BuildDate, Qty, Reduced, ReduceDate, ReduceWay, "
        "ReduceHandman, ReduceCheckman, ReduceNote) values (3, 'A-01', '办公桌', '1.6m', '木器厂', '2003年', 2, "
        "%1)"_s.arg(reduced ? u"1, '2007-05-01 00:00:00', '报废', '张三', '李四', '已拆'"_s
                            : u"0, NULL, NULL, NULL, NULL, NULL"_s)));
    m_manager->OpenList(-1);
    QCOMPARE(m_manager->DataSet()->RecordCount(), 1);
}

// The factory hands ReduceClick a fake tied to m_log, so Created shows whether the dialog was made
// at all.
void TestAssetReduce::Reduce()
{
    RunAction([this] {
        m_manager->ReduceClick([this] { return std::make_unique<TFakeReducer>(&m_log); },
                               [this](const QList<TDataSet *> &sets, int group) { m_printed.append({sets, group}); });
    });
}

// The expected message is the head, then one line per missing item in the order way, handler,
// approver, then the tail. It is an empty string when nothing is missing.
void TestAssetReduce::problems_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("handman");
    QTest::addColumn<QString>("sanctionman");
    QTest::addColumn<QString>("message");
    const QString head = u"下列项目填写不正确:\t\t\r\n"_s;
    const QString tail = u"\r\n\r\n请补充完整."_s;
    QTest::newRow("all given") << u"报废"_s << u"张三"_s << u"李四"_s << QString();
    QTest::newRow("only the way") << u"报废"_s << QString() << QString()
                                  << head + u"\r\n经手人必需填写\r\n批准人必需填写"_s + tail;
    QTest::newRow("nothing") << QString() << QString() << QString()
                             << head + u"\r\n减少方式必需填写\r\n经手人必需填写\r\n批准人必需填写"_s + tail;
    QTest::newRow("no approver") << u"出售"_s << u"张三"_s << QString() << head + u"\r\n批准人必需填写"_s + tail;
}

void TestAssetReduce::problems()
{
    QFETCH(QString, way);
    QFETCH(QString, handman);
    QFETCH(QString, sanctionman);
    QFETCH(QString, message);
    // neither the date nor the remark is checked
    QCOMPARE(ReduceProblems(Reduction(QDateTime(), way, handman, sanctionman, QString())), message);
}

// The first OK is refused because the handler and approver are missing, and the second is
// accepted.
void TestAssetReduce::reduceStoresTheDayAndTheData()
{
    Asset(false);
    m_log.Answers << [](TFakeReducer &dialog) {
        dialog.Data.ReduceWay = u"报废"_s; // OK refused: no handler, no approver
        return true;
    } << [](TFakeReducer &dialog) {
        dialog.Data = Reduction(QDateTime(QDate(2008, 3, 7), QTime(15, 30)), u"报废"_s, u"张三"_s, u"李四"_s,
                                u"已拆"_s);
        return true;
    };
    Reduce();

    QCOMPARE(m_log.Created, 1);
    QCOMPARE(m_log.AssetTexts, (QStringList{u"办公桌"_s, u"1.6m"_s, u"木器厂"_s, u"2003年"_s}));
    // Undo is disabled for an asset that was never reduced.
    QVERIFY(!m_log.UndoEnabled);
    // an asset in service shows the dialog's own defaults
    QCOMPARE(m_log.Shown.size(), 2);
    QCOMPARE(m_log.Shown.first().ReduceWay, QString());
    QCOMPARE((*m_scripted)->Messages.size(), 1);
    QVERIFY((*m_scripted)->LastMessageText().contains(u"经手人必需填写"_s));

    // 15:30 was typed, but only the day 2008-03-07 is stored and read back as midnight.
    QCOMPARE(StoredReduction(), QStringList{u"1 2008-03-07 报废 张三 李四 已拆"_s});
    // Browse means the edit was posted and not left open.
    QCOMPARE(m_manager->DataSet()->State(), TDataSetState::Browse);
    QCOMPARE(m_manager->ReducedFld()->AsInteger(), 1);
    QCOMPARE(m_manager->ReduceDateFld()->AsDateTime(), QDateTime(QDate(2008, 3, 7), QTime(0, 0)));
    QCOMPARE(m_manager->ReduceCheckmanFld()->AsString(), u"李四"_s);
}

// A reduced asset opens with its stored reduction and undo enabled. Changing only the way keeps
// the other stored values.
void TestAssetReduce::reducedAssetOpensWithItsReductionAndIsCorrected()
{
    Asset(true);
    m_log.Answers << [](TFakeReducer &dialog) {
        dialog.Data.ReduceWay = u"出售"_s;
        return true;
    };
    Reduce();
    QVERIFY(m_log.UndoEnabled);
    const TReduceData shown = m_log.Shown.value(0);
    QCOMPARE(shown.ReduceDate, QDateTime(QDate(2007, 5, 1), QTime(0, 0)));
    QCOMPARE((QStringList{shown.ReduceWay, shown.ReduceHandman, shown.ReduceSanctionman, shown.ReduceNote}),
             (QStringList{u"报废"_s, u"张三"_s, u"李四"_s, u"已拆"_s}));
    QCOMPARE(StoredReduction(), QStringList{u"1 2007-05-01 出售 张三 李四 已拆"_s});
}

void TestAssetReduce::undoClearsTheReduction()
{
    Asset(true);
    // the first undo is not confirmed and changes nothing; the second one is and closes the dialog
    bool firstUndo = true;
    QStringList afterFirst;
    bool secondUndo = false;
    m_log.Answers << [&](TFakeReducer &dialog) {
        firstUndo = dialog.UndoClick();
        afterFirst = StoredReduction();
        secondUndo = dialog.UndoClick();
        return false; // the dialog closes as cancelled
    };
    (*m_scripted)->MessageAnswers << TMsgButton::Cancel << TMsgButton::Ok;
    Reduce();

    QVERIFY(!firstUndo);
    QCOMPARE(afterFirst, QStringList{u"1 2007-05-01 报废 张三 李四 已拆"_s});
    QVERIFY(secondUndo);
    QCOMPARE((*m_scripted)->MessageTexts().value(0), u"\r您确定要 撤消减少 吗?\t\t"_s);
    // Undo sets all five columns to NULL and Reduced to 0, not to empty strings.
    QCOMPARE(NullReduction(), QStringList{u"0 1 1 1 1 1"_s});
    QCOMPARE(m_manager->DataSet()->State(), TDataSetState::Browse);
    QCOMPARE(m_manager->ReducedFld()->AsInteger(), 0);
    QVERIFY(m_manager->ReduceWayFld()->IsNull());
    QVERIFY(m_manager->ReduceDateFld()->IsNull());
}

// The trigger aborts every update on assets with its own text. That error becomes the one message,
// the dialog comes back with what was typed, and the second answer cancels it.
void TestAssetReduce::failingWriteBringsTheDialogBack()
{
    Asset(false);
    const QStringList before = StoredReduction();
    QVERIFY(m_db->Exec(
        u"create trigger refuse before update on assets begin select raise(abort, '磁盘已满'); end"_s));
    const TReduceData typed =
        Reduction(QDateTime(QDate(2008, 3, 7), QTime(0, 0)), u"报废"_s, u"张三"_s, u"李四"_s, u"备注"_s);
    m_log.Answers << [typed](TFakeReducer &dialog) {
        dialog.Data = typed;
        return true;
    } << [](TFakeReducer &) { return false; };
    Reduce();

    QCOMPARE((*m_scripted)->Messages.size(), 1);
    QVERIFY((*m_scripted)->LastMessageText().contains(u"磁盘已满"_s));
    QCOMPARE(m_log.Shown.size(), 2);
    QCOMPARE(m_log.Shown.at(1).ReduceNote, u"备注"_s);
    // Nothing is written, and the data set is back in Browse with the old values, so the failed
    // edit was cancelled.
    QCOMPARE(StoredReduction(), before);
    QCOMPARE(m_manager->DataSet()->State(), TDataSetState::Browse);
    QCOMPARE(m_manager->ReducedFld()->AsInteger(), 0);
    QVERIFY(m_manager->ReduceWayFld()->IsNull());
}

void TestAssetReduce::emptyListOrMissingRightMakesNoDialog()
{
    // The list is opened with no rows, so the action stops at the empty-set message before any
    // dialog is made.
    m_manager->OpenList(-1);
    m_log.Answers << [](TFakeReducer &) { return true; };
    Reduce();
    QCOMPARE((*m_scripted)->MessageTexts(), QStringList{u"\r\n数据集为空, 不能进行操作.\t"_s});
    QCOMPARE(m_log.Created, 0);

    Asset(false);
    (*m_scripted)->Messages.clear();
    CurrentOperator().LoginId = u"clerk"_s;
    // Asset modification rights alone do not allow a reduction, so the refusal comes before the
    // dialog and nothing is written.
    CurrentOperator().Rights = RightsText({Right::AssetModify, Right::Modification});
    Reduce();
    QCOMPARE((*m_scripted)->MessageTexts(),
             QStringList{u"\r\n对不起,您没有该功能的操作权限,请与管理员联系(11).\t"_s});
    QCOMPARE(m_log.Created, 0);
    QCOMPARE(NullReduction(), QStringList{u"0 1 1 1 1 1"_s});
}

// PrintClick hands the manager's single data set to the print callback with group 6. The answer
// then closes the dialog as cancelled.
void TestAssetReduce::printHandsTheListToGroupSix()
{
    Asset(false);
    m_log.Answers << [](TFakeReducer &dialog) {
        dialog.PrintClick();
        return false;
    };
    Reduce();
    QCOMPARE(m_printed.size(), 1);
    QCOMPARE(m_printed.first().second, 6);
    QCOMPARE(m_printed.first().first, QList<TDataSet *>{m_manager->DataSet()});
}

QTEST_GUILESS_MAIN(TestAssetReduce)
#include "test_asset_reduce.moc"
