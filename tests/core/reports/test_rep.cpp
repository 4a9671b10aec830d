// The report runner and the template store: numbering new templates, the variables and bound data-set
// names, loading rows without a template, saving into the row being designed (also after it was deleted),
// the file hooks, and the rights the checking runner asks for.
#include "data/dataset.h"
#include "reports/rep.h"
#include "reports/rep_set.h"
#include "scripted_interaction.h"
#include "settings/company.h"
#include "support/errors.h"
#include "test_database.h"
#include "users/operator.h"

#include <QFile>
#include <QGuiApplication>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Titles of a group in list order.
QStringList Titles(int group)
{
    TRepSet reports;
    reports.OpenGroup(group);
    QStringList titles;
    TDataSet *data = reports.DataSet();
    for (data->First(); !data->Eof(); data->Next())
        titles.append(reports.TitleField()->AsString());
    return titles;
}

TReportTemplate OneText(const QString &text)
{
    TReportTemplate report;
    TReportBand band;
    band.Type = TBandType::ReportTitle;
    TReportObject object;
    object.Rect = QRectF(0, 0, 100, 6);
    object.Text = text;
    band.Objects.append(object);
    report.Bands.append(band);
    return report;
}

} // namespace

class TestRep : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void newTemplatesAreNumberedAndListedByTitle();
    void variablesAndDataSetNames();
    void loadingWhatIsNotThereGivesAnEmptyTemplate();
    void savingWritesIntoTheRowBeingDesigned();
    void fileHooks();
    void previewPreparesWithTheCompanyAndOperator();
    void rightsAreCheckedBeforePreviewAndDesign();
    void damagedTemplateOpensInTheDesigner();

private:
    std::unique_ptr<TTestDatabase> m_db;
};

void TestRep::init()
{
    m_db = std::make_unique<TTestDatabase>();
    QVERIFY(m_db->IsValid());
    QVERIFY(m_db->Exec(u"delete from report"_s));
    CurrentOperator().Clear();
}

void TestRep::cleanup()
{
    CurrentOperator().Clear();
    m_db.reset();
}

void TestRep::newTemplatesAreNumberedAndListedByTitle()
{
    TRep rep;
    rep.AddTemplate(ReportGroup::AssetList, u"资产清单"_s);
    QCOMPARE(TTestDatabase::Rows(u"select Id,GrpId,Title from report"_s), QStringList{u"1 1 资产清单"_s});
    rep.AddTemplate(ReportGroup::AssetRepairs, u"维修记录"_s);
    rep.AddTemplate(ReportGroup::AssetList, u"标签"_s);
    rep.AddTemplate(ReportGroup::AssetList, QString());
    QCOMPARE(Titles(ReportGroup::AssetList), QStringList({QString(), u"标签"_s, u"资产清单"_s}));
    QCOMPARE(Titles(ReportGroup::AssetRepairs), QStringList{u"维修记录"_s});
    QVERIFY(m_db->Exec(u"update report set Id=40 where Id=2"_s));
    rep.AddTemplate(ReportGroup::Composition, u"构成"_s);
    QCOMPARE(TTestDatabase::Rows(u"select Id from report where GrpId=7"_s), QStringList{u"41"_s});
    rep.RenameTemplate(41, u"构成分析"_s);
    rep.DeleteTemplate(1);
    QCOMPARE(TTestDatabase::Rows(u"select Id,Title from report order by Id"_s),
             QStringList({u"3 标签"_s, u"4 "_s, u"40 维修记录"_s, u"41 构成分析"_s}));
}

void TestRep::variablesAndDataSetNames()
{
    TRep rep;
    rep.SetVariable(u"m_Year"_s, u"2026"_s);
    rep.SetVariable(u"m_Month"_s, QString());
    rep.SetVariable(QString(), u"ignored"_s);
    rep.SetVariable(u"m_Year"_s, u"2027"_s);
    QCOMPARE(rep.Variables(),
             (QList<QPair<QString, QString>>{{u"m_Year"_s, u"2027"_s}, {u"m_Month"_s, u" "_s}}));
    QString value = u"unchanged"_s;
    QVERIFY(!rep.GetVariableValue(u"m_Day"_s, value));
    QCOMPARE(value, u"unchanged"_s);

    TDataSet a, b, c;
    rep.AddDataSets({&a, &b, &c});
    QStringList names;
    for (const auto &source : rep.DataSources())
        names.append(source.first);
    QCOMPARE(names, QStringList({u"d0"_s, u"d1"_s, u"d2"_s}));
    rep.ClearDataSets();
    QVERIFY(rep.DataSources().isEmpty());
}

void TestRep::loadingWhatIsNotThereGivesAnEmptyTemplate()
{
    TRep rep;
    rep.Template() = OneText(u"旧的"_s);
    rep.LoadTemplate(99);
    QVERIFY(rep.Template().IsEmpty());
    QCOMPARE(rep.TemplateId(), 99);
    rep.AddTemplate(ReportGroup::AssetList, u"空的"_s);
    rep.Template() = OneText(u"旧的"_s);
    rep.LoadTemplate(1);
    QVERIFY(rep.Template().IsEmpty());
    QCOMPARE(rep.TemplateId(), 1);
    // Bytes that are not a template are refused, not shown as an empty report.
    QVERIFY(m_db->Exec(u"update report set Fr3File=X'3C68746D6C2F3E' where Id=1"_s));
    QVERIFY_THROWS_EXCEPTION(EReportError, rep.LoadTemplate(1));
}

void TestRep::savingWritesIntoTheRowBeingDesigned()
{
    TRep rep;
    rep.AddTemplate(ReportGroup::AssetList, u"清单"_s);
    rep.LoadTemplate(1);
    rep.Template() = OneText(u"[u_Company]"_s);
    QVERIFY(rep.SaveTemplate(false));
    TRep other;
    other.LoadTemplate(1);
    QVERIFY(other.Template() == rep.Template());
    // Deleted meanwhile: the save brings the row back under the same Id, without group or title.
    rep.DeleteTemplate(1);
    rep.Template() = OneText(u"再存"_s);
    rep.StoreTemplate();
    QCOMPARE(TTestDatabase::Rows(u"select Id,GrpId,Title from report"_s), QStringList{u"1  "_s});
    other.LoadTemplate(1);
    QCOMPARE(other.Template().Bands.front().Objects.front().Text, u"再存"_s);
}

void TestRep::fileHooks()
{
    TScriptedScope scripted;
    TRep rep;
    rep.AddTemplate(ReportGroup::AssetList, u"清单"_s);
    rep.AddTemplate(ReportGroup::AssetList, u"标签"_s);
    rep.LoadTemplate(2);
    const QString file = m_db->Dir() + u"/样式.fr3"_s;
    OneText(u"来自文件"_s).SaveToFile(file);

    // Opening a file keeps the Id: the save goes into template 2, not into a new row.
    scripted->FileAnswers.enqueue(file);
    QVERIFY(rep.OpenTemplateFile());
    QCOMPARE(rep.TemplateId(), 2);
    QVERIFY(rep.SaveTemplate(false));
    QCOMPARE(TTestDatabase::Rows(u"select count(*) from report"_s), QStringList{u"2"_s});
    TRep check;
    check.LoadTemplate(2);
    QCOMPARE(check.Template().Bands.front().Objects.front().Text, u"来自文件"_s);

    // Save as writes only the file (the extension added), the row stays as it was.
    rep.Template() = OneText(u"另存"_s);
    scripted->FileAnswers.enqueue(m_db->Dir() + u"/另存"_s);
    QVERIFY(rep.SaveTemplate(true));
    QCOMPARE(TReportTemplate::LoadFromFile(m_db->Dir() + u"/另存.fr3"_s).Bands.front().Objects.front().Text,
             u"另存"_s);
    check.LoadTemplate(2);
    QCOMPARE(check.Template().Bands.front().Objects.front().Text, u"来自文件"_s);

    // Cancelled choosers: open is not done, save as is done with nothing written.
    scripted->FileAnswers.enqueue(QString());
    QVERIFY(!rep.OpenTemplateFile());
    QCOMPARE(rep.Template().Bands.front().Objects.front().Text, u"另存"_s);
    scripted->FileAnswers.enqueue(QString());
    QVERIFY(rep.SaveTemplate(true));
}

void TestRep::previewPreparesWithTheCompanyAndOperator()
{
    GlobalCompany().CompanyName = u"澜石科技"_s;
    GlobalCompany().Tel = QString();
    CurrentOperator().LoginId = u"sa"_s;
    TProjRep rep;
    QString tel;
    QVERIFY(rep.GetVariableValue(u"u_Tel"_s, tel));
    QCOMPARE(tel, u" "_s);
    // A later change of the company is not seen by a runner made before it.
    GlobalCompany().CompanyName = u"改名"_s;
    rep.AddTemplate(ReportGroup::AssetList, u"清单"_s);
    rep.LoadTemplate(1);
    rep.Template() = OneText(u"[u_Company]/[u_Operator]"_s);
    rep.StoreTemplate();
    rep.Preview(1);
    const TPreparedReport &prepared = rep.LastPrepared();
    QCOMPARE(prepared.PageCount(), 1);
    QCOMPARE(prepared.Pages.front().Items.front().Text, u"澜石科技/sa"_s);
}

void TestRep::rightsAreCheckedBeforePreviewAndDesign()
{
    TScriptedScope scripted;
    CurrentOperator().LoginId = u"zhang"_s;
    CurrentOperator().Rights = u",10002,"_s;
    TRovoRep rep;
    rep.AddTemplate(ReportGroup::AssetList, u"清单"_s);
    rep.LoadTemplate(1);
    rep.Template() = OneText(u"可以打印"_s);
    rep.StoreTemplate();
    rep.Preview(1);
    QCOMPARE(rep.LastPrepared().PageCount(), 1);
    QVERIFY(scripted->Messages.isEmpty());
    rep.Design(1);
    QVERIFY2(scripted->LastMessageText().contains(u"对不起,您没有该功能的操作权限,请与管理员联系(10003)."_s),
             qPrintable(scripted->LastMessageText()));
    CurrentOperator().Rights = u",10003,"_s;
    TRovoRep other;
    other.Preview(1);
    QCOMPARE(other.LastPrepared().PageCount(), 0);
    QVERIFY2(scripted->LastMessageText().contains(u"对不起,您没有该功能的操作权限,请与管理员联系(10002)."_s),
             qPrintable(scripted->LastMessageText()));
}

// A template whose bytes do not load opens in the designer as a blank one with a message saying what is
// wrong; the stored bytes are left alone.
void TestRep::damagedTemplateOpensInTheDesigner()
{
    TScriptedScope scripted;
    TTestDatabase fixture;
    QVERIFY(fixture.Exec(u"update report set Fr3File=X'3c4c616e736869' where Id=1"_s)); // "<Lanshi"
    const QStringList stored = TTestDatabase::Rows(u"select Fr3File from report where Id=1"_s);
    TProjRep rep;
    try {
        rep.Design(1);
    } catch (const Exception &error) {
        QFAIL(qPrintable(error.Message()));
    }
    QCOMPARE(scripted->Messages.size(), 1);
    QVERIFY2(scripted->LastMessageText().contains(u"报表模板 1 已损坏"_s),
             qPrintable(scripted->LastMessageText()));
    QVERIFY(rep.Template().IsEmpty());
    QCOMPARE(rep.TemplateId(), 1);
    QCOMPARE(TTestDatabase::Rows(u"select Fr3File from report where Id=1"_s), stored);
}

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    TestRep test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_rep.moc"
