// The company record: loading the row with Id 0, the first save inserting it and later ones updating it,
// the length rule of the name, and the edit loop with a refused statement and a read-only view.
#include "data/optimistic_write.h"
#include "data/record_set.h"
#include "scripted_interaction.h"
#include "settings/company.h"
#include "test_database.h"

#include <functional>
#include <QList>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// One run of the dialog: OK with the values typed, or Cancel.
struct TRun
{
    // Whether Execute reports OK for this run; false stands for Cancel or for closing the window.
    bool Ok = false;
    // Values that CopyTo hands back to the company. Only the seven text members are taken from
    // here; Id and Updated are not.
    TCompany Typed;
    // Runs inside Execute before it returns, so a test can change the database between one dialog
    // and the next. Left empty, nothing runs.
    std::function<void()> Before; // runs as the dialog opens
};

// Prompt that plays back queued runs instead of showing a window, and records how EditCompany
// drove it: how often it was filled and executed, and whether it was made read-only.
class TFakeCompanyPrompt : public TCompanyPrompt
{
public:
    // Consumed from the front, one run per Execute call.
    QList<TRun> Runs; // Cancel when empty
    // Count of FillFrom calls. It tells a dialog refilled from the object apart from one that
    // reopens with the text already typed.
    int Filled = 0;
    int Executed = 0;
    bool ReadOnly = false;
    // Copy of the company that FillFrom received last.
    TCompany Shown;

    void SetReadOnly(bool readOnly) override { ReadOnly = readOnly; }
    void FillFrom(const TCompany &company) override
    {
        ++Filled;
        Shown = company;
    }
    bool Execute() override
    {
        ++Executed;
        // The run is kept in m_run so that a later CopyTo reads the Typed values of this same run.
        // With the queue empty, a default TRun (Ok false) ends the edit loop as a Cancel would.
        m_run = Runs.isEmpty() ? TRun{} : Runs.takeFirst();
        if (m_run.Before)
            m_run.Before();
        return m_run.Ok;
    }
    void CopyTo(TCompany &company) const override
    {
        // Only the text members are copied. Id and Updated keep the values the company already
        // had, so a save after an edit writes back the old Updated.
        company.CompanyName = m_run.Typed.CompanyName;
        company.Manager = m_run.Typed.Manager;
        company.Tel = m_run.Typed.Tel;
        company.Fax = m_run.Typed.Fax;
        company.Address = m_run.Typed.Address;
        company.Zip = m_run.Typed.Zip;
        company.Profile = m_run.Typed.Profile;
    }

private:
    TRun m_run;
};

// Fills every text member with fixed values. The address holds an apostrophe and the profile a
// CRLF, so a save and a reload must carry quotes and line breaks through unchanged.
TCompany Sample(const QString &name)
{
    TCompany c;
    c.CompanyName = name;
    c.Manager = u"张三"_s;
    c.Tel = u"010-12345678"_s;
    c.Fax = u"010-87654321"_s;
    c.Address = u"北京市海淀区 O'Neil 路 1 号"_s;
    c.Zip = u"100080"_s;
    c.Profile = u"第一行\r\n第二行"_s;
    return c;
}

TRun Ok(const TCompany &typed, std::function<void()> before = {})
{
    return {true, typed, std::move(before)};
}

// Every Company row, ordered by Id, as one space-joined text. Updated is cast to integer so that
// it reads 0 or 1.
QStringList CompanyRows()
{
    return TTestDatabase::Rows(
        u"select Id, CompanyName, Manager, Tel, Fax, Address, Zip, Profile, cast(Updated as integer) "
        "from Company order by Id"_s);
}

// Builds the text CompanyRows gives for a row. The field order must match that select.
QString Row(int id, const TCompany &c, int updated)
{
    return QStringList{
        QString::number(id), c.CompanyName,           c.Manager, c.Tel, c.Fax, c.Address, c.Zip,
        c.Profile,           QString::number(updated)}
        .join(u' ');
}

// Every member of a company in one text, for comparing whole companies.
QString Members(const TCompany &c)
{
    // Id and Updated are included, so a reload that leaves either of them wrong also fails the
    // comparison.
    return QStringList{QString::number(c.Id),
                       c.CompanyName,
                       c.Manager,
                       c.Tel,
                       c.Fax,
                       c.Address,
                       c.Zip,
                       c.Profile,
                       c.Updated ? u"updated"_s : u"not updated"_s}
        .join(u" | "_s);
}

} // namespace

class TestCompany : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void firstSaveInsertsThenUpdates();
    void loadCompany();
    void loadWithoutRowLeavesObject();
    void hasCompanyName_data();
    void hasCompanyName();
    void editSavesWhatWasTyped();
    void editCancelledOrReadOnlySavesNothing_data();
    void editCancelledOrReadOnlySavesNothing();
    void refusedSaveReloadsAndAsksAgain_data();
    void refusedSaveReloadsAndAsksAgain();
    void updateThatFindsNoRowAsksAgain();

private:
    std::unique_ptr<TTestDatabase> m_db;
};

void TestCompany::init()
{
    // QtTest calls init before each test function, so each one gets a new database. Deleting every
    // Company row means each test starts with no company stored.
    m_db = std::make_unique<TTestDatabase>();
    QVERIFY(m_db->IsValid());
    QVERIFY(m_db->Exec(u"delete from Company"_s));
}

void TestCompany::cleanup()
{
    m_db.reset();
}

void TestCompany::firstSaveInsertsThenUpdates()
{
    TCompany company = Sample(u"澜石科技有限公司"_s);
    // With no Id 0 row stored, CompanyExists is false and the first SaveCompany has to insert.
    QVERIFY(!company.CompanyExists());
    company.SaveCompany();
    // The first save creates the row with Id 0 and Updated stored as 0.
    QCOMPARE(CompanyRows(), QStringList{Row(0, company, 0)});
    QVERIFY(company.CompanyExists());

    company.CompanyName = u"澜石科技股份有限公司"_s;
    company.Tel.clear();
    // Setting Updated shows that the second save writes that column too. The row then reads 1 and
    // there is still only one row.
    company.Updated = true;
    company.SaveCompany();
    QCOMPARE(CompanyRows(), QStringList{Row(0, company, 1)});
    // An empty field is stored as an empty text.
    QCOMPARE(TTestDatabase::Rows(u"select count(*) from Company where Tel=''"_s), QStringList{u"1"_s});
}

void TestCompany::loadCompany()
{
    // A row with Id 1 goes in first, so LoadCompany has to pick the Id 0 row, not just the first
    // row it finds.
    QVERIFY(
        m_db->Exec(u"insert into Company(Id,CompanyName,Manager,Tel,Fax,Address,Zip,Profile,Updated) values "
                   "(1, '别的公司', '', '', '', '', '', '', 0)"_s));
    // char(13) || char(10) stores a real CRLF in Profile. The load must return it as "\r\n".
    QVERIFY(m_db->Exec(
        u"insert into Company(Id,CompanyName,Manager,Tel,Fax,Address,Zip,Profile,Updated) values "
        "(0, '澜石科技有限公司', '张三', '1', '2', '地址', '100080', '简介' || char(13) || char(10) || "
        "'第二行', 1)"_s));
    TCompany company;
    company.LoadCompany();
    TCompany expected;
    expected.CompanyName = u"澜石科技有限公司"_s;
    expected.Manager = u"张三"_s;
    expected.Tel = u"1"_s;
    expected.Fax = u"2"_s;
    expected.Address = u"地址"_s;
    expected.Zip = u"100080"_s;
    expected.Profile = u"简介\r\n第二行"_s;
    expected.Updated = true;
    QCOMPARE(Members(company), Members(expected));

    // Updated goes back into the row as it came.
    company.SaveCompany();
    QCOMPARE(TTestDatabase::Rows(u"select cast(Updated as integer) from Company where Id=0"_s),
             QStringList{u"1"_s});
}

void TestCompany::loadWithoutRowLeavesObject()
{
    // Only Id 1 exists, so LoadCompany finds no row to read and every member keeps its value,
    // including the true Updated.
    QVERIFY(m_db->Exec(u"insert into Company(Id,CompanyName) values (1, '别的公司')"_s));
    TCompany company = Sample(u"内存里的名称"_s);
    company.Updated = true;
    const TCompany before = company;
    company.LoadCompany();
    QCOMPARE(Members(company), Members(before));

    // Nulls read as empty texts and false.
    QVERIFY(m_db->Exec(u"insert into Company(Id) values (0)"_s));
    company.LoadCompany();
    // A row whose columns are all null resets every member to its default: empty texts and Updated
    // false.
    QCOMPARE(Members(company), Members(TCompany()));
}

void TestCompany::hasCompanyName_data()
{
    // HasCompanyName counts a CJK or full-width character as two bytes and an ASCII one as one,
    // and asks for at least eight. For example, "ab澜石cd" is 2 + 4 + 2 = 8 and passes, while
    // "ab澜石c" is 7 and fails.
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("has");
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("three chinese characters") << u"澜石科"_s << false;
    QTest::newRow("four chinese characters") << u"澜石科技"_s << true;
    QTest::newRow("seven ascii letters") << u"Lanshi1"_s << false;
    QTest::newRow("eight ascii letters") << u"Lanshi12"_s << true;
    QTest::newRow("mixed, seven bytes") << u"ab澜石c"_s << false;
    QTest::newRow("mixed, eight bytes") << u"ab澜石cd"_s << true;
    QTest::newRow("full-width digits count two bytes") << u"１２３４"_s << true;
}

void TestCompany::hasCompanyName()
{
    QFETCH(QString, name);
    QFETCH(bool, has);
    TCompany company;
    company.CompanyName = name;
    QCOMPARE(company.HasCompanyName(), has);
}

void TestCompany::editSavesWhatWasTyped()
{
    TCompany company = Sample(u"旧名称有限公司"_s);
    company.SaveCompany();
    // TScriptedScope collects every message the edit shows, so the test can check that none
    // appeared.
    TScriptedScope scripted;
    TFakeCompanyPrompt prompt;
    const TCompany typed = Sample(u"新名称有限公司"_s);
    prompt.Runs = {Ok(typed)};
    QVERIFY(company.EditCompany(prompt, false));
    QVERIFY(!prompt.ReadOnly);
    QCOMPARE(prompt.Filled, 1);
    // The dialog is filled from the object as it stood before the edit.
    QCOMPARE(prompt.Shown.CompanyName, u"旧名称有限公司"_s);
    QCOMPARE(company.CompanyName, u"新名称有限公司"_s);
    // Typed differs from the stored row only in its name. Updated stays 0 because CopyTo never
    // touches it.
    QCOMPARE(CompanyRows(), QStringList{Row(0, typed, 0)});
    QVERIFY(scripted->Messages.isEmpty());
}

void TestCompany::editCancelledOrReadOnlySavesNothing_data()
{
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<bool>("ok");
    QTest::newRow("cancel") << false << false;
    QTest::newRow("read-only, closed") << true << false;
    // A read-only dialog that still returns OK must not save or change the object.
    QTest::newRow("read-only, OK reached anyway") << true << true;
}

void TestCompany::editCancelledOrReadOnlySavesNothing()
{
    QFETCH(bool, readOnly);
    QFETCH(bool, ok);
    TCompany company = Sample(u"旧名称有限公司"_s);
    company.SaveCompany();
    const QStringList before = CompanyRows();
    TFakeCompanyPrompt prompt;
    prompt.Runs = {TRun{ok, Sample(u"新名称有限公司"_s), {}}};
    // With no further run queued, each case executes the dialog exactly once and EditCompany
    // returns false.
    QVERIFY(!company.EditCompany(prompt, readOnly));
    QCOMPARE(prompt.ReadOnly, readOnly);
    QCOMPARE(prompt.Executed, 1);
    QCOMPARE(company.CompanyName, u"旧名称有限公司"_s);
    QCOMPARE(CompanyRows(), before);
}

void TestCompany::refusedSaveReloadsAndAsksAgain_data()
{
    QTest::addColumn<bool>("rowStored");
    QTest::newRow("row stored, update refused") << true;
    QTest::newRow("no row yet, insert refused") << false;
}

void TestCompany::refusedSaveReloadsAndAsksAgain()
{
    QFETCH(bool, rowStored);
    TCompany company;
    // With rowStored, the company is loaded from the Id 0 row, so its Tel then differs from the
    // row only by the in-memory edit below.
    if (rowStored) {
        Sample(u"数据库里的名称"_s).SaveCompany();
        company.LoadCompany();
    }
    // The object differs from the row: the reload must bring back the row, or, with no row, the object
    // as it was before the edit.
    company.Tel = u"内存里的电话"_s;
    TCompany expected = company;
    if (rowStored)
        expected.Tel = Sample(QString()).Tel;

    // Both triggers abort the statement, so the save fails whether it would insert or update.
    QVERIFY(m_db->Exec(u"create trigger refuse_insert before insert on Company "
                       "begin select raise(abort, 'company refused'); end"_s));
    QVERIFY(m_db->Exec(u"create trigger refuse_update before update on Company "
                       "begin select raise(abort, 'company refused'); end"_s));
    const QStringList before = CompanyRows();
    TScriptedScope scripted;
    TFakeCompanyPrompt prompt;
    const TCompany typed = Sample(u"新名称有限公司"_s);
    prompt.Runs = {Ok(typed)};
    // The first OK's save is refused, the error is shown and the dialog opens again. That second
    // Execute finds the queue empty and cancels, which gives Executed 2 and a false result.
    QVERIFY(!company.EditCompany(prompt, false));
    QCOMPARE(prompt.Executed, 2);
    QCOMPARE(prompt.Filled, 1); // back with what was typed, not refilled
    QCOMPARE(scripted->Messages.size(), 1);
    QVERIFY2(scripted->LastMessageText().contains(u"company refused"_s),
             qPrintable(scripted->LastMessageText()));
    // After the refusal the object is reloaded from the row, or left as it was when there is no
    // row, and the typed values are dropped.
    QCOMPARE(Members(company), Members(expected));
    QCOMPARE(CompanyRows(), before);

    // The next OK, with the database accepting again, saves what was typed.
    prompt.Runs = {Ok(typed), Ok(typed, [this] {
                       QVERIFY(m_db->Exec(u"drop trigger refuse_insert"_s));
                       QVERIFY(m_db->Exec(u"drop trigger refuse_update"_s));
                   })};
    prompt.Executed = 0;
    QVERIFY(company.EditCompany(prompt, false));
    QCOMPARE(prompt.Executed, 2);
    QCOMPARE(company.CompanyName, typed.CompanyName);
    // Updated comes from the object: false in both cases, so the row reads 0.
    QCOMPARE(CompanyRows(), QStringList{Row(0, typed, int(expected.Updated))});
}

void TestCompany::updateThatFindsNoRowAsksAgain()
{
    TCompany company;
    Sample(u"数据库里的名称"_s).SaveCompany();
    company.LoadCompany();
    // the update finds no row, as when another session deleted it after the check for it
    QVERIFY(m_db->Exec(u"create trigger vanish before update on Company begin select raise(ignore); end"_s));
    const QStringList before = CompanyRows();
    TScriptedScope scripted;
    TFakeCompanyPrompt prompt;
    prompt.Runs = {Ok(Sample(u"新名称有限公司"_s))};
    QVERIFY(!company.EditCompany(prompt, false));
    QCOMPARE(prompt.Executed, 2);
    // the row is there but did not take the update: told as a row another window changed
    QCOMPARE(scripted->MessageTexts(), QStringList{u"\r\n"_s + ConflictMessage + u"\t"_s});
    // The object is reloaded, so the typed name is gone and the stored one is back.
    QCOMPARE(company.CompanyName, u"数据库里的名称"_s);
    QCOMPARE(CompanyRows(), before);
}

QTEST_GUILESS_MAIN(TestCompany)
#include "test_company.moc"
