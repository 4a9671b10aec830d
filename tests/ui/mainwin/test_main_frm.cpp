// The main window driven as a clerk would: the first list, the browse tree and quick filters, the finder on
// the conditions in force, the rights in front of every command, the login and the start of a session with
// its prompts, the menus built from the database, every path to a command (menu, shortcut, tool button, grid
// pop-up) with what its handler did, the list count, and the close path.
#include "app/app_init.h"
#include "app/application.h"
#include "app/startup.h"
#include "assets/asset_set.h"
#include "data/database.h"
#include "form_driving.h"
#include "forms/popup_menu.h"
#include "forms/win_frm.h"
#include "grid/qz_db_grid.h"
#include "maintenance/backup.h"
#include "mainwin/main_frm.h"
#include "records/asset_moves.h"
#include "records/asset_record_ledger.h"
#include "records/asset_records_frm.h"
#include "records/asset_reducer.h"
#include "reports/qt_report_windows.h"
#include "reports/rep.h"
#include "reports/rep_designer_frm.h"
#include "scripted_interaction.h"
#include "settings/company.h"
#include "support/desktop_tools.h"
#include "support/messages.h"
#include "test_database.h"
#include "users/operator.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStatusBar>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {

// Six assets: two of them reduced, a kind that begins with another kind, and places "仓库" and "仓库二".
void InsertAssets(const TTestDatabase &db)
{
    // The rows set up the list cases. A03's kind "0301计算机设备-台式" begins with A01's kind. A04 and
    // A05 have Reduced=1. A03's place "仓库二" begins with "仓库", the place of A02 and A06, so prefix
    // and exact matching give different lists. Three of the six, A02, A03 and A05, belong to 财务部.
    db.Exec(u"insert into assets(Id,Code,Kind,Name,UseDept,LayPlace,OriginValue,EndValue,MethodId,Reduced) "
            u"values "
            "(1,'A01','0301计算机设备','电脑','技术部','机房',6000,300,0,0),"
            "(2,'A02','0302办公设备','打印机','财务部','仓库',2000,100,0,0),"
            "(3,'A03','0301计算机设备-台式','复印机','财务部','仓库二',9000,450,0,0),"
            "(4,'A04','0401汽车','汽车','办公室','车库',150000,7500,0,1),"
            "(5,'A05','0301计算机设备','服务器','财务部','机房',30000,1500,0,1),"
            "(6,'A06','05家具用具','办公桌','技术部','仓库',800,40,0,0)"_s);
}

// The codes of the listed assets, in list order.
QStringList ListedCodes()
{
    // Walks the whole data set from First to Eof, so the cursor ends past the last row. A caller
    // that needs the current row must put it back itself, as ListState does.
    QStringList codes;
    TDataSet *ds = AssetManager().DataSet();
    for (ds->First(); !ds->Eof(); ds->Next())
        codes << AssetManager().CodeFld()->AsString();
    return codes;
}

// The listed codes and the current one, the cursor left where it was.
QString ListState()
{
    // Keeps RecNo before ListedCodes walks to Eof and restores it afterwards, so the current code
    // reported is the one current on entry. For example, with A03 at RecNo 2 the text is "list
    // A01,A03,A02,A06 current A03".
    TDataSet *ds = AssetManager().DataSet();
    const int recNo = ds->RecNo();
    const QStringList codes = ListedCodes();
    ds->SetRecNo(recNo);
    return u"list %1 current %2"_s.arg(codes.join(u','), AssetManager().CodeFld()->AsString());
}

// Looks up captions under the single top-level root. An empty category gives the root, and a
// category with an empty leaf gives the category node. A leaf is searched only among that
// category's children. It returns nullptr when nothing matches, and callers check for that with
// QVERIFY.
QTreeWidgetItem *Node(TmainFrm &frm, const QString &category, const QString &leaf = QString())
{
    auto *tree = frm.findChild<QTreeWidget *>(u"TreeView1"_s);
    QTreeWidgetItem *root = tree->topLevelItem(0);
    if (category.isEmpty())
        return root;
    for (int i = 0; i < root->childCount(); ++i) {
        QTreeWidgetItem *node = root->child(i);
        if (node->text(0) != category)
            continue;
        if (leaf.isEmpty())
            return node;
        for (int j = 0; j < node->childCount(); ++j)
            if (node->child(j)->text(0) == leaf)
                return node->child(j);
    }
    return nullptr;
}

void Select(TmainFrm &frm, QTreeWidgetItem *node)
{
    // Making the node current is the whole selection. Tests read the list straight after this, so
    // the window must list again on a change of current item, with no further call.
    frm.findChild<QTreeWidget *>(u"TreeView1"_s)->setCurrentItem(node);
}

void LogInAs(const QString &loginId)
{
    // Clears first, so a failed load leaves no operator from an earlier login. The QVERIFY stops
    // the test when the id has no operator row.
    CurrentOperator().Clear();
    QVERIFY(CurrentOperator().LoadOperator(loginId));
}

// A login dialog script: types the id and the password and presses OK.
std::function<int(QWidget *)> LoginScript(const QString &loginId, const QString &password)
{
    // Captures the id and password by value because the script runs later, when the login dialog
    // opens. The result is read after the OK click, so it tells the caller whether the dialog
    // accepted the login.
    return [loginId, password](QWidget *dialog) {
        dialog->findChild<QComboBox *>(u"cmbUserId1"_s)->setEditText(loginId);
        dialog->findChild<QLineEdit *>(u"edtPasswd1"_s)->setText(password);
        dialog->findChild<QPushButton *>(u"OkBtn1"_s)->click();
        return static_cast<QDialog *>(dialog)->result();
    };
}

// Rejects whatever dialog it is handed without touching it. It cancels logins, finders, editors
// and company prompts.
int Cancel(QWidget *)
{
    return QDialog::Rejected;
}

// The bound data sets of a runner, "d=list" for the main window's list.
QString Bindings(const TRep &rep)
{
    // Gives one entry per named data source of the runner. Only a TDataSetSource whose data set is
    // the main window's list is written "=list". Any other source, of another type or over other
    // rows, is written "=?". A runner with one source "d" over the list gives "d=list".
    QStringList bound;
    for (const auto &[name, source] : rep.DataSources()) {
        const auto *rows = dynamic_cast<const TDataSetSource *>(source);
        bound << name + (rows && rows->DataSet() == AssetManager().DataSet() ? u"=list"_s : u"=?"_s);
    }
    return bound.join(u',');
}

// Report windows that note the runner they were asked to show: its class, template and bound data sets.
class TNotedReportWindows : public TReportWindows
{
public:
    // Installs itself as the report windows for its own lifetime and uninstalls on destruction. A
    // test therefore gets the noting windows only inside the scope that declares them.
    TNotedReportWindows() { SetReportWindows(this); }
    ~TNotedReportWindows() override { SetReportWindows(nullptr); }
    QStringList Calls;
    // Guarded pointers: each becomes null when its runner is deleted, so a test can check
    // afterwards that no runner outlived its preview.
    QList<QPointer<TRep>> Runners;
    void ShowPreview(TRep &rep) override
    {
        // Notes the runner's class from its meta-object, its template id and its bindings.
        // Template 3 previewed on a TRovoRep over the list gives "preview TRovoRep 3 d=list".
        Calls << u"preview %1 %2 %3"_s.arg(QLatin1String(rep.metaObject()->className()))
                     .arg(rep.TemplateId())
                     .arg(Bindings(rep));
        Runners << &rep;
    }
    void ShowDesigner(TRep &) override { Calls << u"design"_s; }
};

// One database with the fixture, the shared data loaded and sa logged in, for each test.
struct TSession
{
    // Members are built in order, the database before the scripted scope, and torn down in reverse
    // after the destructor's FreeApplication. The shared data is therefore released while both
    // still exist.
    TTestDatabase db;
    TScriptedScope scripted;

    TSession()
    {
        // The six assets go in before InitApplication, so the shared data it loads sees them. sa
        // is logged in before it as well, so every command starts with all rights.
        InsertAssets(db);
        CurrentOperator().Clear();
        CurrentOperator().LoadOperator(u"sa"_s);
        InitApplication();
    }
    ~TSession() { FreeApplication(); }
};

} // namespace

// Each slot builds its own session or database, so no test depends on rows, logins or windows left
// by another.
class TestMainFrm : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void firstListShowsAssetsInService();
    void browseTree();
    void menusInTheirOrder();
    void helpOpensTheMainTopic();
    void refreshList_data();
    void refreshList();
    void quickFilters();
    void finderKeepsTheConditionsInForce();
    void missingRightRefuses_data();
    void missingRightRefuses();
    void initialisingNeedsSa();
    void loginAgain();
    void startSession_data();
    void startSession();
    void cancelledLoginClosesThroughTheClosePath();
    void failuresAtStartAreReported();
    void menusFromTheDatabase();
    void statusPanelsKeepTheirWidths();
    void reportCommandsWorkOnTheList();
    void gridPopupMenuStartsTheAssetCommands();
    void commandPaths_data();
    void commandPaths();
    void countFollowsTheList();
    void listFollowsWritesElsewhere();
    void listLayoutIsSavedAndComesBack();
    void exportKeepsTheFieldChoice_data();
    void exportKeepsTheFieldChoice();
    void exitBackupFollowsTheSchedule_data();
    void exitBackupFollowsTheSchedule();
    void restoreReloadsTheList();
};

void TestMainFrm::firstListShowsAssetsInService()
{
    TSession session;
    TmainFrm frm(AssetManager());
    // Only the four rows with Reduced=0 are listed, in kind then name order: A01 and A03 under the
    // 0301 kinds, then A02 (0302), then A06 (05). Panel 2 carries the count and panel 0 the data
    // source name.
    QCOMPARE(ListedCodes(), (QStringList{u"A01"_s, u"A03"_s, u"A02"_s, u"A06"_s}));
    QCOMPARE(frm.StatusText(2), u"共 4 条"_s);
    QCOMPARE(frm.StatusText(0), GlobalDatabase().DataSourceName());
    QCOMPARE(frm.windowTitle(), u"澜石固定资产管理系统 - 单机版 1.91.80126"_s);
    QCOMPARE(frm.findChild<QComboBox *>(u"cmbState1"_s)->currentText(), u"现有资产"_s);
    QVERIFY(frm.findChild<QComboBox *>(u"cmbAssetName1"_s)->currentText().isEmpty());
    QVERIFY(frm.findChild<QComboBox *>(u"cmbAssetName1"_s)->count() > 0);
}

void TestMainFrm::browseTree()
{
    TSession session;
    TmainFrm frm(AssetManager());
    QTreeWidgetItem *root = Node(frm, QString());
    QCOMPARE(root->text(0), u"浏览方式"_s);
    QStringList categories;
    for (int i = 0; i < root->childCount(); ++i)
        categories << root->child(i)->text(0);
    QCOMPARE(categories, (QStringList{u"资产分类"_s, u"增加方式"_s, u"使用部门"_s, u"使用情况"_s,
                                      u"存放地点"_s, u"保管人员"_s}));
    // leaves follow their pick list, in its order
    QTreeWidgetItem *depts = Node(frm, u"使用部门"_s);
    // The department pick list has eight entries and the leaves keep its order, so 财务部 is second.
    // A leaf's icon differs from its category's icon.
    QCOMPARE(depts->childCount(), 8);
    QCOMPARE(depts->child(1)->text(0), u"财务部"_s);
    QVERIFY(depts->icon(0).cacheKey() != depts->child(0)->icon(0).cacheKey());

    // the root opens again when collapsed; a category may close
    auto *tree = frm.findChild<QTreeWidget *>(u"TreeView1"_s);
    // Collapsing the root is undone by the window, which is why it reads as expanded straight
    // after the call. A category node expands and collapses normally.
    tree->collapseItem(root);
    QVERIFY(root->isExpanded());
    tree->expandItem(depts);
    tree->collapseItem(depts);
    QVERIFY(!depts->isExpanded());
}

void TestMainFrm::menusInTheirOrder()
{
    TSession session;
    TmainFrm frm(AssetManager());
    QStringList menus;
    // Each menu becomes one string: its caption, then its entries joined with '|' and separators
    // written "-". A single comparison then pins both the captions and their order.
    for (QAction *menu : frm.menuBar()->actions()) {
        QStringList entries{menu->text()};
        for (QAction *entry : menu->menu()->actions())
            entries << (entry->isSeparator() ? u"-"_s : entry->text());
        menus << entries.join(u'|');
    }
    QCOMPARE(
        menus,
        (QStringList{
            u"文件(&F)|公司信息|操作员及权限|-|选项...|初始化数据...|自动备份与恢复|-|重新登陆|更改我的密码|-|退出系统"_s,
            u"资产(&M)|增加|复制增加|从 Excel "
            u"批量导入|-|修改|删除|-|附属设备及图片|-|变更|维修|减少|盘点|-|折旧表|-|"
            "查找..."_s,
            u"视图(&V)|分类列表|状态栏|-|排序|-|栏目选择|保存当前列表样式"_s,
            u"输出(&O)|导出|报表设计...|-"_s, u"报表(&J)|资产构成分析表|-|资产维修报表|资产变更报表"_s,
            u"工具(&T)|记事本|计算器|-|配置工具...|-"_s,
            u"帮助(&H)|帮助文件|每日一贴|常见问题|-|自述文件|最新功能|-|浏览作者的网站|给作者发电子邮件|在线反馈...|-|关于..."_s}));
    QCOMPARE(frm.Command(u"mnuAdd"_s)->shortcut(), QKeySequence(Qt::Key_Insert));
    QCOMPARE(frm.Command(u"mnuModify"_s)->shortcut(), QKeySequence(u"Ctrl+E"_s));
    QCOMPARE(frm.Command(u"mnuHelpFile"_s)->shortcut(), QKeySequence(u"Ctrl+F1"_s));
    // The stocktake command's caption is longer than the 盘点 entry listed in the 资产 menu, so it is
    // checked through its object name.
    QCOMPARE(frm.Command(u"mnuStocktakeCollector"_s)->text(), u"通过数据采集器盘点..."_s);

    QStringList buttons;
    // Tool buttons are read from the toolbar's actions in order, with separators as "-", so both
    // grouping and order are compared.
    for (QAction *button : frm.findChild<QToolBar *>(u"ToolBar1"_s)->actions())
        buttons << (button->isSeparator() ? u"-"_s : button->text());
    QCOMPARE(buttons.join(u'|'), u"帮助|-|增加|减少|变更|维修|折旧|-|查找|-|打印|导出|-|退出系统"_s);
}

void TestMainFrm::helpOpensTheMainTopic()
{
    TSession session;
    TmainFrm frm(AssetManager());
    // The window must be shown and active for the F1 key to reach it. The key and the 常见问题 command
    // both open documents through the scripted scope, which records them in the order opened.
    QVERIFY(ShowActive(&frm));
    QTest::keyClick(&frm, Qt::Key_F1);
    frm.Command(u"mnuFaq"_s)->trigger();
    QCOMPARE(session.scripted->OpenedDocuments.size(), 2);
    QCOMPARE(session.scripted->OpenedDocuments.at(0), u"qthelp://cn.lanshi.assets/doc/main.htm"_s);
    QCOMPARE(session.scripted->OpenedDocuments.at(1), u"qthelp://cn.lanshi.assets/doc/faq.htm"_s);
    frm.hide();
}

void TestMainFrm::refreshList_data()
{
    // scope is the state combo text. category and leaf choose the tree node: empty strings choose
    // the root or the category itself. codes is the expected list in order.
    QTest::addColumn<QString>("scope");
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("leaf");
    QTest::addColumn<QStringList>("codes");

    // the list is ordered by Kind, Name, PartNo, Chinese by pinyin (电脑 before 服务器)
    QTest::newRow("root") << u"现有资产"_s << QString() << QString()
                          << QStringList{u"A01"_s, u"A03"_s, u"A02"_s, u"A06"_s};
    // A category node sets no condition of its own, so the list is the same as at the root.
    QTest::newRow("category sets nothing")
        << u"现有资产"_s << u"资产分类"_s << QString() << QStringList{u"A01"_s, u"A03"_s, u"A02"_s, u"A06"_s};
    // The kind matches when it begins with the leaf, so A01 and A03 (the kind with "-台式" added)
    // are listed. A05 shares A01's kind and is left out only because it is reduced.
    QTest::newRow("kind begins with the leaf")
        << u"现有资产"_s << u"资产分类"_s << u"0301计算机设备"_s << QStringList{u"A01"_s, u"A03"_s};
    // Under 所有, A05 joins the list. It sorts after A01 because both have kind 0301计算机设备 and 电脑
    // orders before 服务器. A03's longer kind sorts after both.
    QTest::newRow("kind leaf, every scope")
        << u"所有"_s << u"资产分类"_s << u"0301计算机设备"_s << QStringList{u"A01"_s, u"A05"_s, u"A03"_s};
    // The place must equal the leaf, so A03 in 仓库二 is not listed beside A02 and A06 in 仓库.
    QTest::newRow("place equals the leaf")
        << u"现有资产"_s << u"存放地点"_s << u"仓库"_s << QStringList{u"A02"_s, u"A06"_s};
    // Of the three 财务部 assets only A05 is reduced. A04 is reduced too but belongs to 办公室.
    QTest::newRow("reduced of a department")
        << u"已减少资产"_s << u"使用部门"_s << u"财务部"_s << QStringList{u"A05"_s};
    // All three 财务部 assets are listed in kind order: A05 and A03 under 0301, then A02 under 0302.
    QTest::newRow("all of a department")
        << u"所有"_s << u"使用部门"_s << u"财务部"_s << QStringList{u"A05"_s, u"A03"_s, u"A02"_s};
}

void TestMainFrm::refreshList()
{
    QFETCH(QString, scope);
    QFETCH(QString, category);
    QFETCH(QString, leaf);
    QFETCH(QStringList, codes);

    TSession session;
    TmainFrm frm(AssetManager());
    // The scope is set before the node is chosen, so the list produced by the selection uses that
    // scope. No message may be shown for any row.
    frm.findChild<QComboBox *>(u"cmbState1"_s)->setCurrentText(scope);
    QTreeWidgetItem *node = Node(frm, category, leaf);
    QVERIFY(node);
    Select(frm, node);
    QCOMPARE(ListedCodes(), codes);
    QCOMPARE(frm.StatusText(2), u"共 %1 条"_s.arg(codes.size()));
    QVERIFY(session.scripted->Messages.isEmpty());
}

void TestMainFrm::quickFilters()
{
    TSession session;
    TmainFrm frm(AssetManager());
    frm.findChild<QComboBox *>(u"cmbState1"_s)->setCurrentText(u"所有"_s);
    // Under 所有 all six rows are listed. The name text matches as a substring, so "印机" finds both
    // 打印机 and 复印机.
    frm.findChild<QComboBox *>(u"cmbAssetName1"_s)->setEditText(u"印机"_s);
    // typing does not refresh; the button does
    QCOMPARE(ListedCodes().size(), 6);
    frm.findChild<QPushButton *>(u"Button1"_s)->click();
    // A03 comes before A02 because the list keeps its kind order under a quick filter.
    QCOMPARE(ListedCodes(), (QStringList{u"A03"_s, u"A02"_s}));

    // a quote in a filter text is only text
    frm.findChild<QLineEdit *>(u"edtPartNo1"_s)->setText(u"x' or '1'='1"_s);
    frm.findChild<QPushButton *>(u"Button1"_s)->click();
    QVERIFY(ListedCodes().isEmpty());
    QCOMPARE(frm.StatusText(2), u"共 0 条"_s);
}

void TestMainFrm::finderKeepsTheConditionsInForce()
{
    TSession session;
    TmainFrm frm(AssetManager());
    // The reduced scope with 财务部 lists A05 alone before the finder opens.
    frm.findChild<QComboBox *>(u"cmbState1"_s)->setCurrentText(u"已减少资产"_s);
    Select(frm, Node(frm, u"使用部门"_s, u"财务部"_s));
    QCOMPARE(frm.StatusText(2), u"共 1 条"_s);

    QString shownDept;
    // The script notes any combo box showing 财务部, which proves the finder opens with the
    // department condition already in force. It then accepts without changing anything, so the
    // list stays A05.
    session.scripted->DialogScripts.enqueue([&](QWidget *dialog) {
        for (QComboBox *box : dialog->findChildren<QComboBox *>())
            if (box->currentText() == u"财务部"_s)
                shownDept = box->currentText();
        return int(QDialog::Accepted);
    });
    frm.Command(u"mnuFind"_s)->trigger();
    QCOMPARE(shownDept, u"财务部"_s);
    QCOMPARE(ListedCodes(), QStringList{u"A05"_s});

    // "重置" clears the unseen conditions too: every asset, current and reduced
    session.scripted->DialogScripts.enqueue([](QWidget *dialog) {
        dialog->findChild<QPushButton *>(u"ResetBtn1"_s)->click();
        return int(QDialog::Accepted);
    });
    frm.Command(u"mnuFind"_s)->trigger();
    // Six is every row in the table. After the reset neither the reduced scope nor the department
    // condition is left.
    QCOMPARE(ListedCodes().size(), 6);
    QCOMPARE(frm.StatusText(2), u"共 6 条"_s);

    // cancelling lists nothing new
    session.scripted->DialogScripts.enqueue(Cancel);
    frm.Command(u"mnuFind"_s)->trigger();
    QCOMPARE(ListedCodes().size(), 6);
}

void TestMainFrm::missingRightRefuses_data()
{
    // right is the number the refusal message quotes for that command.
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("right");

    QTest::newRow("增加") << u"mnuAdd"_s << 9;
    QTest::newRow("复制增加") << u"mnuCopyAdd"_s << 9;
    QTest::newRow("修改") << u"mnuModify"_s << 12;
    QTest::newRow("删除") << u"mnuDelete"_s << 10;
    QTest::newRow("公司信息") << u"mnuCompanyInfo"_s << 10000;
    QTest::newRow("操作员及权限") << u"mnuOperators"_s << 100001;
    QTest::newRow("选项") << u"mnuOptions"_s << 1;
    QTest::newRow("自动备份与恢复") << u"mnuAutoBackup"_s << 17;
    QTest::newRow("从 Excel 批量导入") << u"mnuImportExcel"_s << 9;
    QTest::newRow("附属设备及图片") << u"mnuAccessories"_s << 26;
    QTest::newRow("维修") << u"mnuRepair"_s << 13;
    QTest::newRow("减少") << u"mnuReduce"_s << 11;
    QTest::newRow("折旧表") << u"mnuDepreciation"_s << 14;
    QTest::newRow("栏目选择") << u"mnuPickColumns"_s << 10008;
    QTest::newRow("保存当前列表样式") << u"mnuSaveLayout"_s << 3;
    QTest::newRow("导出") << u"mnuExport"_s << 10004;
    QTest::newRow("报表设计") << u"mnuReportDesign"_s << 10003;
    QTest::newRow("资产构成分析表") << u"mnuComposition"_s << 16;
    QTest::newRow("资产维修报表") << u"mnuRepairReport"_s << 28;
    QTest::newRow("资产变更报表") << u"mnuChangeReport"_s << 27;
    QTest::newRow("配置工具") << u"mnuToolsConfig"_s << 10007;
    // The toolbar's 折旧 button is refused like the 折旧表 command, with the same right 14.
    QTest::newRow("tool button 折旧") << u"tbtnDepreciation"_s << 14;
}

void TestMainFrm::missingRightRefuses()
{
    QFETCH(QString, command);
    QFETCH(int, right);

    TSession session;
    // The clerk's Rights text is empty, so every right-checked command is refused.
    QVERIFY(session.db.Exec(u"insert into operator(LoginId,[Password],Rights) values ('clerk','','')"_s));
    LogInAs(u"clerk"_s);
    TmainFrm frm(AssetManager());
    // Taken before the command and compared after it, to prove a refused command writes nothing to
    // assets.
    const QStringList before = TTestDatabase::Rows(u"select Id, Code from assets order by Id"_s);

    frm.Command(command)->trigger();
    // The whole message is compared, including the leading CR LF and the trailing tab. No dialog
    // may open before or after it.
    QCOMPARE(session.scripted->MessageTexts(),
             QStringList{u"\r\n对不起,您没有该功能的操作权限,请与管理员联系(%1).\t"_s.arg(right)});
    QVERIFY(session.scripted->Dialogs.isEmpty());
    QCOMPARE(TTestDatabase::Rows(u"select Id, Code from assets order by Id"_s), before);
}

void TestMainFrm::initialisingNeedsSa()
{
    TSession session;
    // The clerk holds rights 9 and 12, yet initialising the data is refused, because it is allowed
    // to sa alone.
    QVERIFY(
        session.db.Exec(u"insert into operator(LoginId,[Password],Rights) values ('clerk','',',9,,12,')"_s));
    LogInAs(u"clerk"_s);
    TmainFrm frm(AssetManager());
    frm.Command(u"mnuInitData"_s)->trigger();
    QCOMPARE(session.scripted->MessageTexts(), QStringList{u"\r\n只有系统用户(sa)才能执行此操作.\t"_s});

    // a double click on a row asks for right 26 first
    session.scripted->Messages.clear();
    auto *grid = frm.findChild<QAbstractItemView *>(u"DBGrid1"_s);
    // Emits the grid's signal directly on row 0, column 1, with no mouse events. The clerk lacks
    // right 26, so only the refusal message appears.
    Q_EMIT grid->doubleClicked(grid->model()->index(0, 1));
    QCOMPARE(session.scripted->MessageTexts(),
             QStringList{u"\r\n对不起,您没有该功能的操作权限,请与管理员联系(26).\t"_s});
}

void TestMainFrm::loginAgain()
{
    TSession session;
    // The clerk has password "pw" and right 9 only. sa keeps the empty password the scripts type.
    QVERIFY(
        session.db.Exec(u"insert into operator(LoginId,[Password],Rights) values ('clerk','pw',',9,')"_s));
    TmainFrm frm(AssetManager());
    session.scripted->DialogScripts.enqueue(LoginScript(u"sa"_s, QString()));
    frm.Command(u"mnuRelogin"_s)->trigger();
    // Panel 1 shows the login id of whoever logged in last.
    QCOMPARE(frm.StatusText(1), u"sa"_s);

    // a cancelled login changes nothing
    session.scripted->DialogScripts.enqueue(Cancel);
    frm.Command(u"mnuRelogin"_s)->trigger();
    QCOMPARE(frm.StatusText(1), u"sa"_s);
    QCOMPARE(CurrentOperator().LoginId, u"sa"_s);

    session.scripted->DialogScripts.enqueue(LoginScript(u"clerk"_s, u"pw"_s));
    frm.Command(u"mnuRelogin"_s)->trigger();
    QCOMPARE(frm.StatusText(1), u"clerk"_s);
    // Rights ",9," hold no 12, so this checks that the new operator replaced sa, who held every
    // right.
    QVERIFY(!CurrentOperator().HasRight(12));
}

void TestMainFrm::startSession_data()
{
    // An empty companyName means no Company row. A null rights string means sa logs in; any other
    // value means a clerk with that Rights text. dailyTip sets the key the tip reads. dialogs
    // lists the object names of the dialogs shown, in order.
    QTest::addColumn<QString>("companyName");
    QTest::addColumn<QString>("rights");
    QTest::addColumn<bool>("dailyTip");
    QTest::addColumn<QStringList>("dialogs");

    // sa holds every right
    QTest::newRow("three characters, sa")
        << u"澜石公"_s << QString() << false << QStringList{u"LoginFrm"_s, u"CompanyInfoFrm"_s};
    QTest::newRow("four characters, sa") << u"澜石公司"_s << QString() << false << QStringList{u"LoginFrm"_s};
    // With no Company row the form follows too, here for a clerk holding right 10000.
    QTest::newRow("no company row, right 10000")
        << QString() << u",10000,"_s << false << QStringList{u"LoginFrm"_s, u"CompanyInfoFrm"_s};
    // Without right 10000 the clerk is not asked, even for a three-character name.
    QTest::newRow("three characters, no right 10000")
        << u"澜石公"_s << u",9,"_s << false << QStringList{u"LoginFrm"_s};
    // Key 1 set to 1 brings the tip dialog after the login.
    QTest::newRow("daily tip after login")
        << u"澜石公司"_s << QString() << true << QStringList{u"LoginFrm"_s, u"RovoTipsFrm"_s};
}

void TestMainFrm::startSession()
{
    QFETCH(QString, companyName);
    QFETCH(QString, rights);
    QFETCH(bool, dailyTip);
    QFETCH(QStringList, dialogs);

    // Builds its own database and scripted scope rather than a TSession, because the session must
    // start with nobody logged in and no company loaded.
    TTestDatabase db;
    TScriptedScope scripted;
    if (!companyName.isEmpty())
        QVERIFY(db.Exec(u"insert into Company(Id,CompanyName,Updated) values (0,'%1',0)"_s.arg(companyName)));
    if (dailyTip)
        QVERIFY(db.Exec(u"update keyvalue set [Value]=1 where KeyId=1"_s));
    // A null rights string, not an empty one, chooses sa, and QString() in the data rows is null.
    // The Rights value is quoted here so the SQL stores text.
    const QString loginId = rights.isNull() ? u"sa"_s : u"clerk"_s;
    if (!rights.isNull())
        QVERIFY(db.Exec(u"insert into operator(LoginId,[Password],Rights) values ('clerk','',%1)"_s.arg(
            u"'"_s + rights + u"'"_s)));
    CurrentOperator().Clear();
    // Drops any company an earlier test loaded, so only this database's row decides the prompt.
    GlobalCompany() = TCompany();
    InitApplication();
    {
        TmainFrm frm(AssetManager());
        // The login script answers the first dialog, and Cancel answers the next one, the company
        // form or the tip. Rows that show only the login never use it.
        scripted->DialogScripts.enqueue(LoginScript(loginId, QString()));
        scripted->DialogScripts.enqueue(Cancel);
        QVERIFY(StartSession(frm));
        QVERIFY(frm.isVisible());
        QStringList shown;
        // Dialogs holds each dialog run in the order shown, so the object names read back as the
        // sequence of prompts.
        for (const auto &run : scripted->Dialogs)
            shown << run.ObjectName;
        QCOMPARE(shown, dialogs);
        QCOMPARE(frm.StatusText(1), loginId);
        frm.hide();
    }
    FreeApplication();
}

void TestMainFrm::cancelledLoginClosesThroughTheClosePath()
{
    TTestDatabase db;
    TScriptedScope scripted;
    // Key 0 set to 1 makes the close path show FeedbackFrm, which appears as the second dialog
    // after the cancelled login.
    QVERIFY(db.Exec(u"update keyvalue set [Value]=1 where KeyId=0"_s));
    CurrentOperator().Clear();
    InitApplication();
    {
        TmainFrm frm(AssetManager());
        scripted->DialogScripts.enqueue(Cancel);
        // A cancelled login makes StartSession return false, and the window is never shown.
        QVERIFY(!StartSession(frm));
        QVERIFY(!frm.isVisible());
        // the feedback prompt still runs, then the session is closed
        QCOMPARE(scripted->Dialogs.size(), 2);
        QCOMPARE(scripted->Dialogs.last().ObjectName, u"FeedbackFrm"_s);
        // The close path disconnected the database and cleared the operator, the same as a normal
        // exit.
        QVERIFY(!GlobalDatabase().Connected());
        QVERIFY(CurrentOperator().IsEmpty());
    }
    FreeApplication();
}

void TestMainFrm::failuresAtStartAreReported()
{
    // tools menu cannot be read: reported, and the session still starts
    {
        TSession session;
        // With link dropped, reading the tools menu fails. The message carries the failing SQL,
        // which the check finds by "from link".
        QVERIFY(session.db.Exec(u"drop table link"_s));
        TmainFrm frm(AssetManager());
        session.scripted->DialogScripts.enqueue(LoginScript(u"sa"_s, QString()));
        QVERIFY(StartSession(frm));
        QVERIFY(frm.isVisible());
        QVERIFY(session.scripted->MessageTexts().join(QString()).contains(u"from link"_s));
        frm.hide();
    }
    // the pick lists cannot be read: no main window, the error shown, the program ends with a failure
    TTestDatabase db;
    TScriptedScope scripted;
    // With options dropped, the pick lists fail to load. RunApplication returns 1, the database is
    // left closed, and no asset manager remains.
    QVERIFY(db.Exec(u"drop table options"_s));
    TStartup startup;
    QCOMPARE(RunApplication(startup), 1);
    QVERIFY(scripted->MessageTexts().join(QString()).contains(u"from options"_s));
    QVERIFY(!GlobalDatabase().Connected());
    QVERIFY(!HasAssetManager());
}

void TestMainFrm::menusFromTheDatabase()
{
    TSession session;
    // Rows of group 0 become tools entries after the fixed ones, and each Note becomes the entry's
    // tooltip.
    QVERIFY(session.db.Exec(u"insert into link(GroupId,Title,lpFile,lpParameters,[Note]) values "
                            "(0,'单位网站','IEXPLORE.EXE','http://example.com','打开单位网站'),"
                            "(0,'资产制度','C:\\docs\\rules.doc','','')"_s));
    QVERIFY(session.db.Exec(u"delete from report"_s)); // instead of the templates a new database has
    // Group 1 templates go into the output menu and the print drop-down. The group 2 template,
    // 月折旧表, appears in neither.
    QVERIFY(session.db.Exec(
        u"insert into report(Id,GrpId,Title) values (1,1,'资产卡片'),(2,2,'月折旧表'),(3,1,'资产清单')"_s));
    TmainFrm frm(AssetManager());
    frm.LoadMenus();
    auto captions = [](QMenu *menu) {
        QStringList texts;
        for (QAction *action : menu->actions())
            texts << (action->isSeparator() ? u"-"_s : action->text());
        return texts;
    };
    auto *tools = frm.findChild<QMenu *>(u"mnuTools"_s);
    auto *output = frm.findChild<QMenu *>(u"mnuOutput"_s);
    auto *print = frm.findChild<QMenu *>(u"PopupMenu2"_s);
    const QStringList fixedTools{u"记事本"_s, u"计算器"_s, u"-"_s, u"配置工具..."_s, u"-"_s};
    const QStringList fixedOutput{u"导出"_s, u"报表设计..."_s, u"-"_s};
    QCOMPARE(captions(tools), (fixedTools + QStringList{u"单位网站"_s, u"资产制度"_s}));
    // Index 5 is the first entry after the five fixed ones, so this is the 单位网站 link and its Note.
    QCOMPARE(tools->actions().at(5)->toolTip(), u"打开单位网站"_s);
    QCOMPARE(captions(output), (fixedOutput + QStringList{u"资产卡片"_s, u"资产清单"_s}));
    QCOMPARE(captions(print), (QStringList{u"资产卡片"_s, u"资产清单"_s}));
    // Each print entry's data holds its report Id. The second entry, 资产清单, carries 3.
    QCOMPARE(print->actions().at(1)->data().toInt(), 3);

    // loading again replaces the entries instead of adding to them
    QVERIFY(session.db.Exec(u"delete from link where Title='资产制度'"_s));
    frm.LoadMenus();
    QCOMPARE(captions(tools), (fixedTools + QStringList{u"单位网站"_s}));
    QCOMPARE(captions(output), (fixedOutput + QStringList{u"资产卡片"_s, u"资产清单"_s}));
    QCOMPARE(print->actions().size(), 2);
}

void TestMainFrm::reportCommandsWorkOnTheList()
{
    TSession session;
    QVERIFY(session.db.Exec(u"delete from report"_s));
    QVERIFY(session.db.Exec(
        u"insert into report(Id,GrpId,Title) values (1,1,'资产卡片'),(2,2,'月折旧表'),(3,1,'资产清单')"_s));
    // A clerk with no rights, logged in only for the last check.
    QVERIFY(session.db.Exec(u"insert into operator(LoginId,[Password],Rights) values ('clerk','','')"_s));
    // Declared before the window, so it is installed when the window runs a preview and
    // uninstalled only after the window is gone.
    TNotedReportWindows windows;
    TmainFrm frm(AssetManager());
    frm.LoadMenus();
    auto entries = [&](const char *menu) {
        QStringList titles;
        for (QAction *action : frm.findChild<QMenu *>(QString::fromLatin1(menu))->actions())
            titles << action->text();
        return titles;
    };
    // Returns the first entry whose caption equals the title, or nullptr when none does.
    auto entry = [&](const char *menu, const QString &title) {
        for (QAction *action : frm.findChild<QMenu *>(QString::fromLatin1(menu))->actions())
            if (action->text() == title)
                return action;
        return static_cast<QAction *>(nullptr);
    };

    // a template of the output menu or the print button previews over the list, on a runner of its own
    entry("mnuOutput", u"资产清单"_s)->trigger();
    entry("PopupMenu2", u"资产卡片"_s)->trigger();
    QCOMPARE(windows.Calls, (QStringList{u"preview TRovoRep 3 d=list"_s, u"preview TRovoRep 1 d=list"_s}));
    // Every noted runner is null by now, so each one was deleted after its preview returned.
    for (const QPointer<TRep> &runner : std::as_const(windows.Runners))
        QVERIFY(runner.isNull());

    // the report manager on group 1 over the list; what is added there is in the menus afterwards
    QStringList shown;
    // The queued input answers the name prompt that the Add button raises.
    session.scripted->InputAnswers.enqueue(u"资产标签"_s);
    // Fails the test unless the dialog is the report manager. It then notes the manager's group
    // and bindings, adds a template through the Add button and rejects.
    session.scripted->DialogScripts.enqueue([&](QWidget *dialog) {
        auto *manager = qobject_cast<TRepDesignerFrm *>(dialog);
        if (!manager)
            return ScriptFailure(u"the report manager"_s, DescribeDialog(dialog));
        shown << u"group %1 %2"_s.arg(manager->GroupId()).arg(Bindings(manager->Rep()));
        Child<QPushButton>(dialog, "btnAdd1")->click();
        return int(QDialog::Rejected);
    });
    frm.Command(u"mnuReportDesign"_s)->trigger();
    QCOMPARE(shown, QStringList{u"group 1 d=list"_s});
    // The added 资产标签 appears in both menus once the manager closes, without another LoadMenus call
    // here. mid(3) skips the output menu's three fixed entries.
    QCOMPARE(entries("PopupMenu2"), (QStringList{u"资产标签"_s, u"资产卡片"_s, u"资产清单"_s}));
    QCOMPARE(entries("mnuOutput").mid(3), (QStringList{u"资产标签"_s, u"资产卡片"_s, u"资产清单"_s}));

    // without the print right a template says so and shows nothing
    LogInAs(u"clerk"_s);
    windows.Calls.clear();
    entry("mnuOutput", u"资产卡片"_s)->trigger();
    QCOMPARE(session.scripted->LastMessageText(),
             u"\r\n对不起,您没有该功能的操作权限,请与管理员联系(10002).\t"_s);
    QVERIFY(windows.Calls.isEmpty());
}

void TestMainFrm::statusPanelsKeepTheirWidths()
{
    TSession session;
    TmainFrm frm(AssetManager());
    // At both widths, panels 1, 2 and 3 keep 50, 80 and 200 pixels and panel 0 takes what is left.
    // At 900 pixels panel 0 must be wider than 500.
    for (const int width : {900, 1400}) {
        frm.resize(width, 600);
        frm.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frm));
        auto *bar = frm.findChild<QStatusBar *>(u"StatusBar1"_s);
        QCOMPARE(bar->findChild<QLabel *>(u"StatusPanel1"_s)->width(), 50);
        QCOMPARE(bar->findChild<QLabel *>(u"StatusPanel2"_s)->width(), 80);
        QCOMPARE(bar->findChild<QLabel *>(u"StatusPanel3"_s)->width(), 200);
        QVERIFY(bar->findChild<QLabel *>(u"StatusPanel0"_s)->width() > width - 400);
    }
    frm.hide();
}

void TestMainFrm::gridPopupMenuStartsTheAssetCommands()
{
    TSession session;
    TmainFrm frm(AssetManager());
    auto *grid = frm.findChild<QAbstractItemView *>(u"DBGrid1"_s);
    // The pop-up is found as the grid's first QMenu child.
    QMenu *popup = grid->findChild<QMenu *>();
    QVERIFY(popup);
    QStringList top;
    // The first ten entries are the asset commands with their separators. The grid's own entries
    // follow them.
    for (QAction *action : popup->actions().mid(0, 10))
        top << (action->isSeparator() ? u"-"_s : action->text());
    QCOMPARE(top, (QStringList{u"增加"_s, u"复制增加"_s, u"修改"_s, u"删除"_s, u"-"_s, u"变更"_s, u"维修"_s,
                               u"附属设备及图片"_s, u"减少"_s, u"-"_s}));
    // a separator shows no text (a menu would draw it as a title)
    for (QAction *action : popup->actions())
        if (action->isSeparator())
            QVERIFY2(action->text().isEmpty(), qPrintable(action->text()));

    // "删除" from the pop-up asks first; cancelled, nothing goes
    session.scripted->MessageAnswers.enqueue(TMsgButton::Cancel);
    popup->actions().at(3)->trigger();
    QCOMPARE(session.scripted->Messages.size(), 1);
    QCOMPARE(TTestDatabase::Rows(u"select count(*) from assets"_s), QStringList{u"6"_s});
}

void TestMainFrm::commandPaths_data()
{
    QTest::addColumn<QString>("path");   // menu, key, button, popup or double-click
    QTest::addColumn<QString>("target"); // the command's object name, the key sequence, the pop-up caption
    QTest::addColumn<QStringList>("effects");

    // The list is A01, A03, A02, A06 with A03 current. Dialogs are cancelled, questions answered with OK.
    const QString afterDelete = u"list A01,A02,A06 current A02"_s;
    // The add editor opens with an empty code, while copy-add and modify show the current A03.
    const QStringList add{u"dialog AssetEditorFrm 资产增加 code="_s};
    const QStringList copyAdd{u"dialog AssetEditorFrm 复制增加 code=A03"_s};
    const QStringList modify{u"dialog AssetEditorFrm 修改 code=A03"_s};
    // OK answers the delete question, so the effects are the question followed by the changed
    // list.
    const QStringList remove{u"message 您确定要删除 该资产的档案资料 吗?"_s, afterDelete};
    const QStringList find{u"dialog FinderFrm"_s};
    const QStringList helpMain{u"open main.htm"_s};
    // the windows over the current asset's records
    const QStringList repairs{u"window AssetRepairsFrm asset A03"_s};
    const QStringList accessories{u"window AssetAccessoriesFrm asset A03"_s};
    // This line carries no asset code because the code is added only for TAssetRecordsFrm windows.
    const QStringList moves{u"window AssetMovesFrm"_s};
    const QStringList reduce{u"dialog AssetReduceFrm"_s};

    // 文件
    QTest::newRow("menu 公司信息") << u"menu"_s << u"mnuCompanyInfo"_s
                                   << QStringList{u"dialog CompanyInfoFrm"_s};
    QTest::newRow("menu 操作员及权限") << u"menu"_s << u"mnuOperators"_s << QStringList{u"dialog OperatorsFrm"_s};
    QTest::newRow("menu 选项") << u"menu"_s << u"mnuOptions"_s << QStringList{u"dialog OptionEditorFrm"_s};
    QTest::newRow("menu 初始化数据") << u"menu"_s << u"mnuInitData"_s
                                     << QStringList{u"dialog ClearDataFrm"_s};
    QTest::newRow("menu 自动备份与恢复")
        << u"menu"_s << u"mnuAutoBackup"_s << QStringList{u"dialog FrmBackup"_s};
    QTest::newRow("menu 重新登陆") << u"menu"_s << u"mnuRelogin"_s << QStringList{u"dialog LoginFrm"_s};
    QTest::newRow("menu 更改我的密码")
        << u"menu"_s << u"mnuChangePassword"_s << QStringList{u"dialog PasswordChangerFrm"_s};
    // Exit closes the main window. commandPaths then reports "window closed" and skips the tree,
    // status bar and list checks.
    QTest::newRow("menu 退出系统") << u"menu"_s << u"mnuExit"_s << QStringList{u"window closed"_s};
    // 资产
    QTest::newRow("menu 增加") << u"menu"_s << u"mnuAdd"_s << add;
    QTest::newRow("menu 复制增加") << u"menu"_s << u"mnuCopyAdd"_s << copyAdd;
    QTest::newRow("menu 从 Excel 批量导入")
        << u"menu"_s << u"mnuImportExcel"_s << QStringList{u"dialog AssetImporterFrm"_s};
    QTest::newRow("menu 修改") << u"menu"_s << u"mnuModify"_s << modify;
    QTest::newRow("menu 删除") << u"menu"_s << u"mnuDelete"_s << remove;
    QTest::newRow("menu 附属设备及图片") << u"menu"_s << u"mnuAccessories"_s << accessories;
    QTest::newRow("menu 变更") << u"menu"_s << u"mnuChange"_s << moves;
    QTest::newRow("menu 维修") << u"menu"_s << u"mnuRepair"_s << repairs;
    QTest::newRow("menu 减少") << u"menu"_s << u"mnuReduce"_s << reduce;
    QTest::newRow("menu 盘点") << u"menu"_s << u"mnuStocktakeCollector"_s
                               << QStringList{u"window RegulaterFrm"_s};
    QTest::newRow("menu 折旧表") << u"menu"_s << u"mnuDepreciation"_s
                                 << QStringList{u"window DepreciationFrm"_s};
    QTest::newRow("menu 查找") << u"menu"_s << u"mnuFind"_s << find;
    // 视图
    QTest::newRow("menu 分类列表") << u"menu"_s << u"mnuShowTree"_s << QStringList{u"tree hidden"_s};
    QTest::newRow("menu 状态栏") << u"menu"_s << u"mnuShowStatusBar"_s << QStringList{u"status bar hidden"_s};
    QTest::newRow("menu 排序") << u"menu"_s << u"mnuSort"_s << QStringList{u"dialog SortFrm"_s};
    QTest::newRow("menu 栏目选择") << u"menu"_s << u"mnuPickColumns"_s
                                   << QStringList{u"dialog ehVisibleFrm"_s};
    // Saving the layout reports success in a message rather than a dialog.
    QTest::newRow("menu 保存当前列表样式")
        << u"menu"_s << u"mnuSaveLayout"_s << QStringList{u"message 列样式保存成功."_s};
    // 输出, 报表, 工具
    QTest::newRow("menu 导出") << u"menu"_s << u"mnuExport"_s << QStringList{u"dialog DataExporterFrm"_s};
    QTest::newRow("menu 报表设计") << u"menu"_s << u"mnuReportDesign"_s
                                   << QStringList{u"dialog RepDesignerFrm"_s};
    QTest::newRow("menu 资产构成分析表")
        << u"menu"_s << u"mnuComposition"_s << QStringList{u"window AssetsSumFrm"_s};
    QTest::newRow("menu 资产维修报表")
        << u"menu"_s << u"mnuRepairReport"_s << QStringList{u"window RepairReportsFrm"_s};
    QTest::newRow("menu 资产变更报表")
        << u"menu"_s << u"mnuChangeReport"_s << QStringList{u"window ModiReportsFrm"_s};
    // the PATH has a text editor and no calculator
    QTest::newRow("menu 记事本") << u"menu"_s << u"mnuNotepad"_s << QStringList{u"start /usr/bin/gedit"_s};
    QTest::newRow("menu 计算器") << u"menu"_s << u"mnuCalculator"_s
                                 << QStringList{u"message 找不到计算器程序，已查找：gnome-calculator、kcalc、"
                                                "galculator、mate-calc、qalculate-gtk、xcalc"_s};
    QTest::newRow("menu 配置工具") << u"menu"_s << u"mnuToolsConfig"_s << QStringList{u"dialog ToolsFrm"_s};
    // entries built from the database: a menu's object name, then the entry's caption
    QTest::newRow("menu 工具 link") << u"menu"_s << u"mnuTools/单位网站"_s
                                    << QStringList{u"open example.com"_s};
    // With TQtReportWindows installed, a preview shows as the PreviewFrm dialog, which the scripts
    // then cancel.
    QTest::newRow("menu 输出 template")
        << u"menu"_s << u"mnuOutput/资产卡片"_s << QStringList{u"dialog PreviewFrm"_s};
    QTest::newRow("打印 drop-down template")
        << u"menu"_s << u"PopupMenu2/资产卡片"_s << QStringList{u"dialog PreviewFrm"_s};
    // 帮助
    QTest::newRow("menu 帮助文件") << u"menu"_s << u"mnuHelpFile"_s << helpMain;
    QTest::newRow("menu 每日一贴") << u"menu"_s << u"mnuDailyTip"_s << QStringList{u"dialog RovoTipsFrm"_s};
    QTest::newRow("menu 常见问题") << u"menu"_s << u"mnuFaq"_s << QStringList{u"open faq.htm"_s};
    QTest::newRow("menu 自述文件") << u"menu"_s << u"mnuReadme"_s << QStringList{u"open readme.txt"_s};
    QTest::newRow("menu 最新功能") << u"menu"_s << u"mnuWhatsNew"_s << QStringList{u"open whatsnew.txt"_s};
    QTest::newRow("menu 浏览作者的网站") << u"menu"_s << u"mnuWebSite"_s << QStringList{u"open www.lanshisoft.cn"_s};
    QTest::newRow("menu 给作者发电子邮件") << u"menu"_s << u"mnuMail"_s << QStringList{u"open mailto:support@lanshisoft.cn?subject=%E5%BB%BA%E8%AE%AE%E4%B8%8E%E6%84%8F%E8%A7%81"_s};
    QTest::newRow("menu 在线反馈") << u"menu"_s << u"mnuFeedback"_s << QStringList{u"dialog FeedbackFrm"_s};
    QTest::newRow("menu 关于") << u"menu"_s << u"mnuAbout"_s << QStringList{u"dialog aboutFrm"_s};

    // shortcuts, pressed in the grid
    QTest::newRow("key Ins") << u"key"_s << u"Ins"_s << add;
    QTest::newRow("key Ctrl+E") << u"key"_s << u"Ctrl+E"_s << modify;
    QTest::newRow("key Ctrl+F1") << u"key"_s << u"Ctrl+F1"_s << helpMain;
    QTest::newRow("key F1") << u"key"_s << u"F1"_s << helpMain;

    // tool buttons, clicked
    QTest::newRow("button 帮助") << u"button"_s << u"tbtnHelp"_s << helpMain;
    QTest::newRow("button 增加") << u"button"_s << u"tbtnAdd"_s << add;
    QTest::newRow("button 减少") << u"button"_s << u"tbtnReduce"_s << reduce;
    QTest::newRow("button 变更") << u"button"_s << u"tbtnChange"_s << moves;
    QTest::newRow("button 维修") << u"button"_s << u"tbtnRepair"_s << repairs;
    QTest::newRow("button 折旧") << u"button"_s << u"tbtnDepreciation"_s
                                 << QStringList{u"window DepreciationFrm"_s};
    QTest::newRow("button 查找") << u"button"_s << u"tbtnFind"_s << find;
    QTest::newRow("button 导出") << u"button"_s << u"tbtnExport"_s
                                 << QStringList{u"dialog DataExporterFrm"_s};
    QTest::newRow("button 退出系统") << u"button"_s << u"tbtnExit"_s << QStringList{u"window closed"_s};

    // the grid's pop-up menu: the asset commands, then the grid's own
    QTest::newRow("popup 增加") << u"popup"_s << u"增加"_s << add;
    QTest::newRow("popup 复制增加") << u"popup"_s << u"复制增加"_s << copyAdd;
    QTest::newRow("popup 修改") << u"popup"_s << u"修改"_s << modify;
    QTest::newRow("popup 删除") << u"popup"_s << u"删除"_s << remove;
    QTest::newRow("popup 变更") << u"popup"_s << u"变更"_s << moves;
    QTest::newRow("popup 维修") << u"popup"_s << u"维修"_s << repairs;
    QTest::newRow("popup 附属设备及图片") << u"popup"_s << u"附属设备及图片"_s << accessories;
    QTest::newRow("popup 减少") << u"popup"_s << u"减少"_s << reduce;
    // Entries after the asset commands belong to the grid itself: sorting, column choice, saving
    // the layout and the exports.
    QTest::newRow("popup 排序") << u"popup"_s << u"排序"_s << QStringList{u"dialog SortFrm"_s};
    QTest::newRow("popup 列选择") << u"popup"_s << u"列选择"_s << QStringList{u"dialog ehVisibleFrm"_s};
    QTest::newRow("popup 保存表格样式")
        << u"popup"_s << u"保存表格样式"_s << QStringList{u"message 列样式保存成功."_s};
    // The Excel export opens a file whose name begins with "lanshi-", so the effect names only its
    // suffix.
    QTest::newRow("popup 导出到Excel文档")
        << u"popup"_s << u"导出到Excel文档"_s << QStringList{u"open *.xlsx"_s};
    // The HTML export asks whether to open the file. Answered OK, it opens assets.html, named from
    // the file answer "assets".
    QTest::newRow("popup 导出到Html网页文件")
        << u"popup"_s << u"导出到Html网页文件"_s
        << QStringList{u"message 导出成功,是否现在就打开?"_s, u"open assets.html"_s};

    // a double click on a row
    QTest::newRow("double-click") << u"double-click"_s << QString() << accessories;
}

void TestMainFrm::commandPaths()
{
    QFETCH(QString, path);
    QFETCH(QString, target);
    QFETCH(QStringList, effects);

    TSession session;
    QVERIFY(session.db.Exec(u"insert into link(GroupId,Title,lpFile,lpParameters,[Note]) values "
                            "(0,'单位网站','IEXPLORE.EXE','http://example.com','')"_s));
    QVERIFY(session.db.Exec(u"delete from report"_s));
    QVERIFY(session.db.Exec(u"insert into report(Id,GrpId,Title) values (1,1,'资产卡片')"_s));
    // Only gedit resolves on the path. The guard puts the old lookup back on every exit from the
    // test, including a failed QVERIFY.
    const TExecutableLookup pathLookup = SetExecutableLookup(
        [](const QString &name) { return name == u"gedit"_s ? u"/usr/bin/gedit"_s : QString(); });
    const auto realPath = qScopeGuard([pathLookup] { SetExecutableLookup(pathLookup); });
    QTemporaryDir dir;
    // The real Qt report windows are installed so that previews open as dialogs the scripts can
    // see. The guard below is declared after them, so it runs first and uninstalls them before
    // they are destroyed.
    TQtReportWindows reportWindows;
    SetReportWindows(&reportWindows);
    const auto noReportWindows = qScopeGuard([] { SetReportWindows(nullptr); });
    TmainFrm frm(AssetManager());
    // LoadMenus adds the link and the template that the slash targets need. The window is shown
    // active so that keys and clicks arrive.
    frm.LoadMenus();
    QVERIFY(ShowActive(&frm));
    auto *grid = frm.findChild<TqzDBGrid *>(u"DBGrid1"_s);
    QVERIFY(grid);
    grid->setFocus();
    // RecNo counts from 1 here: 2 makes A03, the second listed row, current, as listBefore
    // confirms.
    AssetManager().DataSet()->SetRecNo(2);
    const QString listBefore = ListState();
    QCOMPARE(listBefore, u"list A01,A03,A02,A06 current A03"_s);

    // Every dialog says what it is (the asset editor also its caption and the code it shows) and is
    // cancelled.
    QStringList shown;
    // Three identical scripts are queued. Each one notes a single dialog and rejects it, and the
    // asset editor also notes its title and the code it shows.
    for (int i = 0; i < 3; ++i)
        session.scripted->DialogScripts.enqueue([&shown](QWidget *dialog) {
            QString text = u"dialog "_s + dialog->objectName();
            if (auto *code = dialog->findChild<QLineEdit *>(u"edtCode1"_s);
                code && dialog->objectName() == u"AssetEditorFrm"_s)
                text += u" %1 code=%2"_s.arg(dialog->windowTitle(), code->text());
            shown << text;
            return int(QDialog::Rejected);
        });
    // One OK for a question and one file answer for a save dialog, for the commands that ask.
    session.scripted->MessageAnswers.enqueue(TMsgButton::Ok);
    session.scripted->FileAnswers.enqueue(dir.filePath(u"assets"_s));

    // A slash target names a menu and a caption. When several entries match, the last match is
    // triggered.
    if (path == u"menu"_s && target.contains(u'/')) {
        QMenu *menu = frm.findChild<QMenu *>(target.section(u'/', 0, 0));
        QVERIFY2(menu, qPrintable(target));
        QAction *entry = nullptr;
        for (QAction *action : menu->actions())
            if (action->text() == target.section(u'/', 1))
                entry = action;
        QVERIFY2(entry, qPrintable(target));
        entry->trigger();
    } else if (path == u"menu"_s) {
        QAction *command = frm.Command(target);
        QVERIFY2(command, qPrintable(target));
        command->trigger();
    } else if (path == u"key"_s) {
        QTest::keySequence(grid, QKeySequence(target));
    } else if (path == u"button"_s) {
        auto *bar = frm.findChild<QToolBar *>(u"ToolBar1"_s);
        // The button is the widget the toolbar made for the action. It is clicked with the mouse,
        // so the click goes through the button rather than calling the action directly.
        QAction *action = frm.findChild<QAction *>(target);
        QVERIFY2(action, qPrintable(target));
        auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(action));
        QVERIFY2(button, qPrintable(target));
        QTest::mouseClick(button, Qt::LeftButton);
    } else if (path == u"popup"_s) {
        QAction *entry = nullptr;
        for (QAction *action : grid->PopupMenuQz()->actions())
            if (action->text() == target)
                entry = action;
        QVERIFY2(entry, qPrintable(target));
        entry->trigger();
    } else {
        // Row 1 of the Name column is A03's name cell. Its centre is where both clicks land.
        const QModelIndex cell = grid->model()->index(1, grid->DataSource()->ColumnOf(u"Name"_s));
        // a double click as the window system delivers it: a click, then the second press
        const QPoint centre = grid->visualRect(cell).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, centre);
    }

    // Effects are gathered in a fixed order: dialogs, windows, messages, started programs,
    // documents, then the window's state. The expected lists follow that same order.
    QStringList happened = shown;
    // the windows a command opened beside the main window
    for (TWinFrm *window : frm.findChildren<TWinFrm *>(Qt::FindDirectChildrenOnly)) {
        if (window->isVisible()) {
            happened << u"window "_s + window->objectName();
            if (auto *records = qobject_cast<TAssetRecordsFrm *>(window))
                happened.last() += u" asset "_s + records->Ledger()->AssetSet()->CodeFld()->AsString();
            window->close();
        }
    }
    for (const TMessageRequest &message : std::as_const(session.scripted->Messages))
        happened << u"message "_s + message.Text.trimmed();
    for (const QStringList &program : std::as_const(session.scripted->StartedPrograms))
        happened << u"start "_s + program.join(u' ');
    for (const QString &document : std::as_const(session.scripted->OpenedDocuments)) {
        const QFileInfo file(document);
        // A document named with "lanshi-" is reported as "*." plus its suffix. Any other is
        // reported by its file name, so a URL gives its last part, such as main.htm.
        happened << u"open "_s + (file.fileName().startsWith(u"lanshi-"_s) ? u"*."_s + file.suffix()
                                                                           : file.fileName());
    }
    // Once the window is closed the other checks are skipped. The tree, status bar and list are
    // checked only while it is visible.
    if (!frm.isVisible()) {
        happened << u"window closed"_s;
    } else {
        if (frm.findChild<QTreeWidget *>(u"TreeView1"_s)->isHidden())
            happened << u"tree hidden"_s;
        if (frm.findChild<QStatusBar *>(u"StatusBar1"_s)->isHidden())
            happened << u"status bar hidden"_s;
        // The list is reported only when its codes or its current row changed.
        if (const QString listAfter = ListState(); listAfter != listBefore)
            happened << listAfter;
    }
    QCOMPARE(happened, effects);
}

void TestMainFrm::countFollowsTheList()
{
    TSession session;
    TmainFrm frm(AssetManager());
    QCOMPARE(frm.StatusText(2), u"共 4 条"_s);

    // a copied asset saved
    session.scripted->DialogScripts.enqueue([](QWidget *dialog) {
        dialog->findChild<QPushButton *>(u"OkBtn1"_s)->click();
        return static_cast<QDialog *>(dialog)->result();
    });
    frm.Command(u"mnuCopyAdd"_s)->trigger();
    QCOMPARE(TTestDatabase::Rows(u"select count(*) from assets"_s), QStringList{u"7"_s});
    QCOMPARE(frm.StatusText(2), u"共 5 条"_s);

    // an added asset cancelled leaves the count
    session.scripted->DialogScripts.enqueue(Cancel);
    frm.Command(u"mnuAdd"_s)->trigger();
    QCOMPARE(frm.StatusText(2), u"共 5 条"_s);

    // a deleted one
    session.scripted->MessageAnswers.enqueue(TMsgButton::Ok);
    frm.Command(u"mnuDelete"_s)->trigger();
    QCOMPARE(frm.StatusText(2), u"共 4 条"_s);

    // the finder's list
    session.scripted->DialogScripts.enqueue([](QWidget *dialog) {
        dialog->findChild<QPushButton *>(u"ResetBtn1"_s)->click();
        return int(QDialog::Accepted);
    });
    frm.Command(u"mnuFind"_s)->trigger();
    QCOMPARE(frm.StatusText(2), u"共 6 条"_s);
}

void TestMainFrm::listFollowsWritesElsewhere()
{
    TSession session;
    TmainFrm frm(AssetManager());
    QCOMPARE(frm.StatusText(2), u"共 4 条"_s);
    // Locate moves the list's cursor to the code and reads that row's department. It gives an
    // empty string when the code is not listed.
    const auto listedDept = [](const QString &code) {
        TDataSet *ds = AssetManager().DataSet();
        return ds->Locate(u"Code"_s, {code}) ? AssetManager().UseDeptFld()->AsString() : QString();
    };
    QCOMPARE(listedDept(u"A01"_s), u"技术部"_s);

    // another window's ledger moves A01 to 销售部 and applies it to the asset
    TAssetMoves moves;
    moves.OpenAsset(1);
    moves.Records()->DataSet()->Append();
    moves.Records()->AssetIdFld()->SetAsInteger(1);
    moves.Records()->UseDept2Fld()->SetAsString(u"销售部"_s);
    moves.SaveRecord(true);
    QCOMPARE(listedDept(u"A01"_s), u"销售部"_s);

    // another window reduces A02: it leaves the list of assets in service and the count follows
    class TOkReducer : public TAssetReducer
    {
    public:
        void SetAssetTexts(const QString &, const QString &, const QString &, const QString &) override {}
        TReduceData Reduction() const override
        {
            return {QDateTime(QDate(2024, 5, 1), QTime(0, 0)), u"出售"_s, QString(), QString(), QString()};
        }
        void SetReduction(const TReduceData &) override {}
        void SetUndoEnabled(bool) override {}
        // m_shown starts at 0, so the first call returns true and every later call returns false.
        bool Execute() override { return m_shown++ == 0; }

    private:
        int m_shown = 0;
    };
    // A second manager opened with OpenList(-1) and placed on Id 2 reduces A02. The window's list
    // drops A02 and the count goes from 4 to 3.
    TAssetManager other;
    other.OpenList(-1);
    QVERIFY(other.DataSet()->Locate(u"Id"_s, {2}));
    other.ReduceClick([] { return std::make_unique<TOkReducer>(); }, {});
    QCOMPARE(TTestDatabase::Rows(u"select Reduced from assets where Id=2"_s), QStringList{u"1"_s});
    QCOMPARE(ListedCodes(), (QStringList{u"A01"_s, u"A03"_s, u"A06"_s}));
    QCOMPARE(frm.StatusText(2), u"共 3 条"_s);
}

void TestMainFrm::listLayoutIsSavedAndComesBack()
{
    TSession session;
    {
        // The first window is destroyed at the end of the block, before the second is built, so
        // the second shows only what was saved.
        TmainFrm frm(AssetManager());
        auto *grid = frm.findChild<TqzDBGrid *>(u"DBGrid1"_s);
        const int name = grid->FindColumn(u"Name"_s);
        // The Name width of 77 and the hidden GBCode column are what the command saves, as the
        // success message confirms.
        grid->SetColumnWidth(name, 77);
        grid->SetColumnVisible(grid->FindColumn(u"GBCode"_s), false);
        frm.Command(u"mnuSaveLayout"_s)->trigger();
        QCOMPARE(session.scripted->MessageTexts(), QStringList{u"\r\n列样式保存成功.\t"_s});
    }
    TmainFrm again(AssetManager());
    auto *grid = again.findChild<TqzDBGrid *>(u"DBGrid1"_s);
    QCOMPARE(grid->Column(grid->FindColumn(u"Name"_s)).Width, 77);
    QVERIFY(!grid->Column(grid->FindColumn(u"GBCode"_s)).Visible);
}

void TestMainFrm::exportKeepsTheFieldChoice_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::newRow("cancelled") << false;
    QTest::newRow("exported") << true;
}

// The wizard over the main list starts with the fields chosen last time (a field the list no longer has
// left out) and the choice is stored again when it closes, however it closes.
void TestMainFrm::exportKeepsTheFieldChoice()
{
    QFETCH(bool, confirm);
    TSession session;
    // Key 3 holds the last field choice, each name followed by CR LF. 颜色 is not a field of the
    // list, so the wizard leaves it out when it opens.
    QVERIFY(session.db.Exec(u"insert into keyvalue(KeyId,[Value]) values (3,'名称'||char(13)||char(10)||"
                            "'颜色'||char(13)||char(10)||'编码'||char(13)||char(10))"_s));
    QTemporaryDir dir;
    const QString path = dir.filePath(u"assets.csv"_s);
    TmainFrm frm(AssetManager());
    QStringList chosen;
    // The script reads the chosen list, adds 原值 with a double click in the available list, then
    // either cancels or goes on to write the file.
    session.scripted->DialogScripts.enqueue([&](QWidget *dialog) {
        if (!ShowActive(dialog))
            return ScriptFailure(u"the export wizard shown"_s, DescribeDialog(dialog));
        auto *list = Child<QListWidget>(dialog, "ListBox2");
        for (int i = 0; i < list->count(); ++i)
            chosen << list->item(i)->text();
        // 原值 chosen as well, with a double click
        auto *available = Child<QListWidget>(dialog, "ListBox1");
        QListWidgetItem *price = available->findItems(u"原值"_s, Qt::MatchExactly).value(0);
        if (!price)
            return ScriptFailure(u"原值 among the available fields"_s, DescribeDialog(dialog));
        // Scrolls first so the item's rect lies in the viewport where the clicks land.
        available->scrollToItem(price);
        const QPoint centre = available->visualItemRect(price).center();
        QTest::mouseClick(available->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(available->viewport(), Qt::LeftButton, {}, centre);
        if (!confirm) {
            dialog->findChild<QPushButton *>(u"CancelBtn1"_s)->click();
            return ClosedResult(dialog);
        }
        // In the confirmed case, Next, RadioButton4, the path and Next again write the file.
        // ClosedResult gives the dialog's result after it closed.
        dialog->findChild<QPushButton *>(u"NxtBtn1"_s)->click();
        Child<QRadioButton>(dialog, "RadioButton4")->click();
        dialog->findChild<QLineEdit *>(u"Edit1"_s)->setText(path);
        dialog->findChild<QPushButton *>(u"NxtBtn1"_s)->click();
        return ClosedResult(dialog);
    });
    // Cancel answers the question whether to open the export, so nothing is opened.
    session.scripted->MessageAnswers.enqueue(TMsgButton::Cancel);
    frm.Command(u"mnuExport"_s)->trigger();
    QCOMPARE(chosen, QStringList({u"名称"_s, u"编码"_s}));
    // The choice is stored on both paths, with 原值 appended last and each name followed by CR LF.
    QCOMPARE(TTestDatabase::Rows(u"select [Value] from keyvalue where KeyId=3"_s),
             QStringList{u"名称\r\n编码\r\n原值\r\n"_s});
    if (confirm) {
        // the four assets in service in the list's order
        QCOMPARE(session.scripted->MessageTexts(),
                 QStringList{u"\r\n数据导出成功,共 4条记录,是否现在就打开?    "_s});
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The file is GBK encoded. Its header lists the chosen fields, each followed by a comma,
        // and ends with CR LF.
        QVERIFY(
            file.readAll().startsWith(QByteArray(QStringEncoder("GBK").encode(u"名称,编码,原值,\r\n"_s))));
    } else {
        // A cancelled wizard shows no message and writes no file.
        QVERIFY(session.scripted->Messages.isEmpty());
        QVERIFY(!QFile::exists(path));
    }
}

void TestMainFrm::exitBackupFollowsTheSchedule_data()
{
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QStringList>("written");
    // Schedule type 2 writes a backup on the Monday and none on the Tuesday. The file name is
    // "bak", the day as year, month and day, then ".bak".
    QTest::newRow("schedule 2 on a Monday") << QDate(2026, 12, 14) << QStringList{u"bak20261214.bak"_s};
    QTest::newRow("schedule 2 on a Tuesday") << QDate(2026, 12, 15) << QStringList();
}

void TestMainFrm::exitBackupFollowsTheSchedule()
{
    QFETCH(QDate, day);
    QFETCH(QStringList, written);
    TSession session;
    // The backup folder sits in the database's directory, and BackDir is stored with a trailing
    // slash.
    const QString folder = QDir(session.db.Dir()).filePath(u"bak"_s);
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(session.db.Exec(u"update [backup] set TypeId=2, BackDir='%1/'"_s.arg(folder)));
    // FixedNow pins the clock the schedule reads to six in the evening of the row's day.
    session.scripted->FixedNow = QDateTime(day, QTime(18, 0));
    {
        TmainFrm frm(AssetManager());
        frm.show();
        // close runs the exit path: first the scheduled backup, then the disconnect.
        frm.close();
        // the backup ran before the session was closed
        QVERIFY(!GlobalDatabase().Connected());
    }
    QCOMPARE(QDir(folder).entryList(QDir::Files), written);
    // No message appears on either day. The backup either writes without asking or does nothing.
    QCOMPARE(session.scripted->MessageTexts(), QStringList());
}

void TestMainFrm::restoreReloadsTheList()
{
    TSession session;
    TmainFrm frm(AssetManager());
    const QStringList before = ListedCodes();
    const QString saved = QDir(session.db.Dir()).filePath(u"saved.bak"_s);
    // Taken before the delete, so the backup still holds A06.
    BackupDatabase(GlobalDatabase(), saved);
    QVERIFY(session.db.Exec(u"delete from assets where Id=6"_s));
    // The refresh button lists again, so the deletion shows before the restore.
    frm.findChild<QPushButton *>(u"Button1"_s)->click();
    QVERIFY(!ListedCodes().contains(u"A06"_s));

    // The file answer chooses the saved backup and OK answers the confirmation. The dialog script
    // presses restore, then closes the form.
    session.scripted->FileAnswers.enqueue(saved);
    session.scripted->MessageAnswers.enqueue(TMsgButton::Ok);
    session.scripted->DialogScripts.enqueue([](QWidget *form) {
        Child<QPushButton>(form, "RestoreBtn1")->click();
        Child<QPushButton>(form, "CancelBtn1")->click();
        return ClosedResult(form);
    });
    frm.Command(u"mnuAutoBackup"_s)->trigger();
    // After the success message the list holds A06 again, with no refresh click.
    QCOMPARE(session.scripted->LastMessageText(), u"\r\n恢复操作执行成功!"_s);
    QCOMPARE(ListedCodes(), before);
}

// QTEST_MAIN builds the application the widgets need and runs each private slot.
QTEST_MAIN(TestMainFrm)
#include "test_main_frm.moc"
