/*
 * The main window: it builds the status bar, the asset grid over the asset manager's dataset, the
 * browse tree, the menus and the toolbar, then selects the tree root. Each command is a QAction
 * with an object name; the toolbar, the grid's pop-up menu and the grid's double click look it up
 * by that name and trigger it, so the rights check and the handler stay in AddCommand. RefreshList
 * builds the list filter from the scope combo, the search boxes and the tree node, writes it into
 * the asset manager's Where and reopens the list in steps. The window also registers callbacks on
 * the asset manager and clears them again when destroyed. ShutDown runs once after an accepted
 * close: feedback, automatic backup, disconnect.
 */
#include "main_frm.h"
#include "ui_main_frm.h"

#include "app/about_frm.h"
#include "app/app_init.h"
#include "app/feedback_frm.h"
#include "app/globals.h"
#include "app/pub_frm.h"
#include "app/tips_frm.h"
#include "asset_editor_frm.h"
#include "asset_importer_frm.h"
#include "assets/asset_list_filter.h"
#include "assets/asset_set.h"
#include "clear_data_frm.h"
#include "data/database.h"
#include "depreciation/depreciation_frm.h"
#include "finder_frm.h"
#include "forms/popup_menu.h"
#include "grid/data_exporter_frm.h"
#include "maintenance/backup.h"
#include "maintenance/backup_frm.h"
#include "records/asset_accessories_frm.h"
#include "records/asset_moves_frm.h"
#include "records/asset_reduce_frm.h"
#include "records/asset_repairs_frm.h"
#include "regulater_frm.h"
#include "reports/assets_sum_frm.h"
#include "reports/modi_reports_frm.h"
#include "reports/rep.h"
#include "reports/rep_designer_frm.h"
#include "reports/rep_set.h"
#include "reports/repair_reports_frm.h"
#include "settings/company.h"
#include "settings/company_info_frm.h"
#include "settings/key_value.h"
#include "settings/option_editor_frm.h"
#include "settings/option_saving.h"
#include "settings/options.h"
#include "settings/tools_frm.h"
#include "support/action.h"
#include "support/bug_report.h"
#include "support/desktop_tools.h"
#include "support/help_request.h"
#include "support/interaction.h"
#include "support/link.h"
#include "support/link_set.h"
#include "support/messages.h"
#include "users/login_frm.h"
#include "users/operator.h"
#include "users/operator_editor_frm.h"
#include "users/operators_frm.h"
#include "users/password_changer_frm.h"
#include "users/rights.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QShortcut>
#include <QStatusBar>
#include <QToolButton>

namespace {

// A command with this right skips CurrentOperator().CheckRight.
constexpr int NoRight = 0;
// Fixed widths of the status panels 1 … 3; panel 0 takes the rest.
constexpr int StatusPanelWidths[] = {50, 80, 200};

// Entries of the asset grid's pop-up menu, in front of the grid's own.
constexpr const char *GridCommands[] = {"mnuAdd",    "mnuCopyAdd", "mnuModify",      "mnuDelete", nullptr,
                                        "mnuChange", "mnuRepair",  "mnuAccessories", "mnuReduce", nullptr};

} // namespace

TmainFrm::TmainFrm(TAssetManager &assets, QWidget *parent)
    : QMainWindow(parent), ui(std::make_unique<Ui::mainFrm>()), m_assets(assets)
{
    ui->setupUi(this);
    // The window title joins the application title and version, as "%1 - %2".
    setWindowTitle(QStringLiteral("%1 - %2").arg(AppTitle, AppVersion));

    // The combo's index is cast to TListScope in RefreshList, so the item order must match the
    // enum.
    ui->cmbState1->addItems(ListScopeItems());
    ui->cmbState1->setCurrentIndex(int(TListScope::Current));
    // BuildMenus must precede BuildToolBar, and the pop-up entries need the grid, because both
    // look up actions created by BuildMenus by name.
    BuildStatusBar();
    BuildGrid();
    BuildBrowseTree();
    BuildMenus();
    BuildToolBar();

    const TRovoOptions options;
    ui->cmbAssetName1->addItems(TRovoOptions::Entries(options.AssetName()));
    ui->cmbAssetName1->setCurrentIndex(-1);
    // The name combo starts with no entry chosen and an empty text.
    ui->cmbAssetName1->setEditText(QString());

    // Connected only after the combo was filled and set, so setting Current above does not refresh
    // the list.
    connect(ui->cmbState1, &QComboBox::currentIndexChanged, this,
            [this] { RunAction([this] { RefreshList(); }); });
    connect(ui->Button1, &QPushButton::clicked, this, [this] { RunAction([this] { RefreshList(); }); });
    // The node is passed along, but TreeView1Change ignores it; RefreshList reads currentItem()
    // itself.
    connect(ui->TreeView1, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *node) { RunAction([this, node] { TreeView1Change(node); }); });
    auto *help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this,
            [this] { RunAction([this] { ShowHelpTopic(HelpTopicOf(objectName())); }); });
    SetProgramCloser([this] { close(); });
    // Each editor is a new TAssetEditorFrm parented to this window.
    m_assets.SetEditorFactory([this] { return std::make_unique<TAssetEditorFrm>(this); });
    // a new window per click, over the asset it was opened for; one that cannot read its asset goes again
    m_assets.SetRepairsWindow([this](int assetId) {
        auto frm = std::make_unique<TAssetRepairsFrm>(this);
        frm->OpenAsset(assetId);
        // Ownership passes to the Qt parent only after OpenAsset returns; if it throws, the
        // unique_ptr deletes the window.
        frm.release()->show();
    });
    m_assets.SetAccessoriesWindow([this](int assetId) {
        auto frm = std::make_unique<TAssetAccessoriesFrm>(this);
        frm->OpenAsset(assetId);
        frm.release()->show();
    });
    // Lets eventFilter see the banner's resize events.
    ui->Image1->installEventFilter(this);

    // Selecting the root lists every asset in service.
    ui->TreeView1->setCurrentItem(ui->TreeView1->topLevelItem(0));
}

TmainFrm::~TmainFrm()
{
    // Empty callbacks keep the asset manager, which outlives this window, from calling into it
    // after destruction.
    SetProgramCloser({});
    m_assets.SetEditorFactory({});
    m_assets.SetRepairsWindow({});
    m_assets.SetAccessoriesWindow({});
}

void TmainFrm::BuildStatusBar()
{
    QStatusBar *bar = ui->StatusBar1;
    bar->setSizeGripEnabled(true);
    // Panel 0 stretches; panels 1–3 are fixed at 50, 80 and 200 pixels via panel - 1. Later, panel
    // 1 shows the login id and panel 2 the row count.
    for (int panel = 0; panel < 4; ++panel) {
        auto *label = new QLabel(bar);
        label->setObjectName(QStringLiteral("StatusPanel%1").arg(panel));
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setContentsMargins(4, 0, 4, 0);
        if (panel == 0) {
            // A minimum of 1 lets a long data source name be clipped instead of widening the bar;
            // the tooltip shows it whole.
            label->setMinimumWidth(1);
            bar->addWidget(label, 1);
        } else {
            label->setFixedWidth(StatusPanelWidths[panel - 1]);
            bar->addPermanentWidget(label);
        }
        m_statusPanels.append(label);
    }
    m_statusPanels[2]->setAlignment(Qt::AlignCenter);
    m_statusPanels[0]->setText(GlobalDatabase().DataSourceName());
    m_statusPanels[0]->setToolTip(GlobalDatabase().DataSourceName());
}

void TmainFrm::BuildGrid()
{
    // The grid pane takes any extra width, starting from a 180 / 820 split.
    ui->Splitter1->setStretchFactor(1, 1);
    ui->Splitter1->setSizes({180, 820});
    TRovoDBGrid *grid = ui->DBGrid1;
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->SetDataSet(m_assets.DataSet());
    grid->SetLayoutId(1);
    grid->SetFooterVisible(true);
    grid->SetSumFooter(QStringLiteral("OriginValue"));
    grid->SetSumFooter(QStringLiteral("EndValue"));
    // Going through the command keeps the double click under the same handling as the menu entry.
    connect(grid, &QAbstractItemView::doubleClicked, this,
            [this] { Command(QStringLiteral("mnuAccessories"))->trigger(); });
    // The count follows the list whatever changed it: a refresh, the finder, an added or deleted asset.
    QAbstractItemModel *list = grid->model();
    for (const auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(list, signal, this, &TmainFrm::ShowRowCount);
    connect(list, &QAbstractItemModel::modelReset, this, &TmainFrm::ShowRowCount);
    // LoadFinished covers the end of a stepwise load, when Loading() turns false.
    connect(grid->DataSource(), &TDataSetModel::LoadFinished, this, &TmainFrm::ShowRowCount);
    ShowRowCount();
}

void TmainFrm::ShowRowCount()
{
    // the count is known once the whole list has arrived
    if (m_assets.DataSet()->Loading()) {
        m_statusPanels[2]->setText(QStringLiteral("正在读取..."));
        return;
    }
    // For example "共 12 条" once twelve rows have arrived.
    m_statusPanels[2]->setText(QStringLiteral("共 %1 条").arg(ui->DBGrid1->model()->rowCount()));
}

void TmainFrm::BuildBrowseTree()
{
    QTreeWidget *tree = ui->TreeView1;
    tree->clear();
    // The root's mode is BrowseRootMode, which RefreshList passes on as filter.Mode.
    auto *root = new QTreeWidgetItem(tree, {BrowseRootCaption()});
    root->setData(0, Qt::UserRole, BrowseRootMode);
    root->setIcon(0, TPubFrm::Image(TPubFrm::imgBrowseRoot));
    // The root stays open: it shows no expander (the tree decorates no top-level item) and opens again when
    // collapsed by keyboard or double click.
    connect(tree, &QTreeWidget::itemCollapsed, tree, [tree](QTreeWidgetItem *item) {
        if (!item->parent())
            tree->expandItem(item);
    });

    const TRovoOptions options;
    for (const TBrowseCategory &category : BrowseCategories()) {
        // Category nodes get no mode data, so selecting one gives NoBrowseMode in RefreshList.
        auto *node = new QTreeWidgetItem(root, {QString::fromUtf16(category.Caption)});
        node->setIcon(0, TPubFrm::Image(TPubFrm::imgCategory));
        // Each leaf comes from the option list at the category's ListPosition and carries the
        // category's mode.
        for (const QString &entry : TRovoOptions::Entries(options.List(category.ListPosition))) {
            auto *leaf = new QTreeWidgetItem(node, {entry});
            leaf->setData(0, Qt::UserRole, category.Mode);
            leaf->setIcon(0, TPubFrm::Image(TPubFrm::imgLeaf));
        }
    }
    tree->expandItem(root);
}

QAction *TmainFrm::AddCommand(QMenu *menu, const char *name, const QString &caption, int right,
                              THandler handler, const QKeySequence &shortcut)
{
    auto *action = new QAction(caption, this);
    action->setObjectName(QString::fromLatin1(name));
    // An empty sequence leaves the action without a shortcut.
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    connect(action, &QAction::triggered, this, [right, handler = std::move(handler)] {
        RunAction([&] {
            // The rights check runs first, inside the same RunAction as the handler.
            if (right != NoRight)
                CurrentOperator().CheckRight(right, true);
            handler();
        });
    });
    menu->addAction(action);
    // Returned so callers can make the action checkable or keep it.
    return action;
}

void TmainFrm::BuildMenus()
{
    QMenuBar *bar = ui->MainMenu1;
    auto addMenu = [&](const char *name, const QString &title) {
        QMenu *menu = bar->addMenu(title);
        menu->setObjectName(QString::fromLatin1(name));
        return menu;
    };

    QMenu *fileMenu = addMenu("mnuFile", QStringLiteral("文件(&F)"));
    AddCommand(fileMenu, "mnuCompanyInfo", QStringLiteral("公司信息"), Right::Company,
               [this] { CompanyInfoClick(); });
    AddCommand(fileMenu, "mnuOperators", QStringLiteral("操作员及权限"), Right::Operators,
               [this] { OperatorsClick(); });
    fileMenu->addSeparator();
    AddCommand(fileMenu, "mnuOptions", QStringLiteral("选项..."), NoRight,
               [this] { ShowOptionEditor(this); });
    AddCommand(fileMenu, "mnuInitData", QStringLiteral("初始化数据..."), NoRight,
               [this] { ClearDataClick(); });
    // Gated by Right::Backup before the window opens.
    AddCommand(fileMenu, "mnuAutoBackup", QStringLiteral("自动备份与恢复"), Right::Backup, [this] {
        // a restore replaced every row the list shows
        if (ShowBackupSettings(this))
            RefreshList();
    });
    fileMenu->addSeparator();
    AddCommand(fileMenu, "mnuRelogin", QStringLiteral("重新登陆"), NoRight, [this] { Login(); });
    AddCommand(fileMenu, "mnuChangePassword", QStringLiteral("更改我的密码"), NoRight,
               [this] { ChangePasswordClick(); });
    fileMenu->addSeparator();
    AddCommand(fileMenu, "mnuExit", QStringLiteral("退出系统"), NoRight, [this] { close(); });

    QMenu *assetMenu = addMenu("mnuAssets", QStringLiteral("资产(&M)"));
    AddCommand(
        assetMenu, "mnuAdd", QStringLiteral("增加"), NoRight, [this] { m_assets.AddClick(); },
        QKeySequence(Qt::Key_Insert));
    AddCommand(assetMenu, "mnuCopyAdd", QStringLiteral("复制增加"), NoRight,
               [this] { m_assets.CopyAddClick(); });
    AddCommand(assetMenu, "mnuImportExcel", QStringLiteral("从 Excel 批量导入"), Right::AssetAdd,
               [this] { ImportClick(); });
    assetMenu->addSeparator();
    AddCommand(
        assetMenu, "mnuModify", QStringLiteral("修改"), NoRight, [this] { m_assets.ModifyClick(); },
        QKeySequence(Qt::CTRL | Qt::Key_E));
    AddCommand(assetMenu, "mnuDelete", QStringLiteral("删除"), NoRight, [this] { m_assets.DeleteClick(); });
    assetMenu->addSeparator();
    AddCommand(assetMenu, "mnuAccessories", QStringLiteral("附属设备及图片"), NoRight,
               [this] { m_assets.AccessoriesClick(); });
    assetMenu->addSeparator();
    AddCommand(assetMenu, "mnuChange", QStringLiteral("变更"), NoRight,
               [this] { ShowAssetMoves(m_assets, this); });
    AddCommand(assetMenu, "mnuRepair", QStringLiteral("维修"), NoRight, [this] { m_assets.RepairsClick(); });
    AddCommand(assetMenu, "mnuReduce", QStringLiteral("减少"), NoRight,
               [this] { ReduceAsset(m_assets, this); });
    QMenu *stocktake = assetMenu->addMenu(QStringLiteral("盘点"));
    stocktake->setObjectName(QStringLiteral("mnuStocktake"));
    AddCommand(stocktake, "mnuStocktakeCollector", QStringLiteral("通过数据采集器盘点..."), NoRight,
               [this] { (new TRegulaterFrm(m_assets, this))->show(); });
    assetMenu->addSeparator();
    AddCommand(assetMenu, "mnuDepreciation", QStringLiteral("折旧表"), Right::Depreciation,
               [this] { (new TDepreciationFrm(this))->show(); });
    assetMenu->addSeparator();
    AddCommand(assetMenu, "mnuFind", QStringLiteral("查找..."), NoRight, [this] { FinderClick(); });

    QMenu *viewMenu = addMenu("mnuView", QStringLiteral("视图(&V)"));
    // The toggle reads isVisible(), while the check marks below read isHidden(), which stays false
    // for a shown widget even while the main window is hidden.
    QAction *showTree = AddCommand(viewMenu, "mnuShowTree", QStringLiteral("分类列表"), NoRight,
                                   [this] { ui->TreeView1->setVisible(!ui->TreeView1->isVisible()); });
    showTree->setCheckable(true);
    showTree->setChecked(true);
    QAction *showStatus = AddCommand(viewMenu, "mnuShowStatusBar", QStringLiteral("状态栏"), NoRight,
                                     [this] { ui->StatusBar1->setVisible(!ui->StatusBar1->isVisible()); });
    showStatus->setCheckable(true);
    showStatus->setChecked(true);
    // The check marks follow what is shown, whoever changed it.
    connect(viewMenu, &QMenu::aboutToShow, this, [this, showTree, showStatus] {
        showTree->setChecked(!ui->TreeView1->isHidden());
        showStatus->setChecked(!ui->StatusBar1->isHidden());
    });
    viewMenu->addSeparator();
    AddCommand(viewMenu, "mnuSort", QStringLiteral("排序"), NoRight, [this] { ui->DBGrid1->SortClick(); });
    viewMenu->addSeparator();
    // The grid's own commands check their rights (10008; 3 then 10006).
    AddCommand(viewMenu, "mnuPickColumns", QStringLiteral("栏目选择"), NoRight,
               [this] { ui->DBGrid1->PickColumnsClick(); });
    AddCommand(viewMenu, "mnuSaveLayout", QStringLiteral("保存当前列表样式"), NoRight,
               [this] { ui->DBGrid1->SaveLayoutClick(); });

    // Kept as members because LoadReportMenu and LoadToolsMenu refill them past their fixed
    // leading entries.
    m_outputMenu = addMenu("mnuOutput", QStringLiteral("输出(&O)"));
    AddCommand(m_outputMenu, "mnuExport", QStringLiteral("导出"), Right::Export, [this] { ExportClick(); });
    AddCommand(m_outputMenu, "mnuReportDesign", QStringLiteral("报表设计..."), Right::PrintDesign,
               [this] { ReportDesignClick(); });
    m_outputMenu->addSeparator();

    QMenu *reportMenu = addMenu("mnuReports", QStringLiteral("报表(&J)"));
    AddCommand(reportMenu, "mnuComposition", QStringLiteral("资产构成分析表"), Right::Composition,
               [this] { (new TAssetsSumFrm(this))->show(); });
    reportMenu->addSeparator();
    // the ledgers are table windows of their own, a new one per command, freed when closed
    AddCommand(reportMenu, "mnuRepairReport", QStringLiteral("资产维修报表"), Right::RepairReport,
               [this] { (new TRepairReportsFrm(this))->show(); });
    AddCommand(reportMenu, "mnuChangeReport", QStringLiteral("资产变更报表"), Right::ModificationReport,
               [this] { (new TModiReportsFrm(this))->show(); });

    m_toolsMenu = addMenu("mnuTools", QStringLiteral("工具(&T)"));
    AddCommand(m_toolsMenu, "mnuNotepad", QStringLiteral("记事本"), NoRight,
               [] { StartDesktopTool(TDesktopTool::TextEditor); });
    AddCommand(m_toolsMenu, "mnuCalculator", QStringLiteral("计算器"), NoRight,
               [] { StartDesktopTool(TDesktopTool::Calculator); });
    m_toolsMenu->addSeparator();
    // The tools menu is reloaded after the dialog closes, whether it was accepted or not.
    AddCommand(m_toolsMenu, "mnuToolsConfig", QStringLiteral("配置工具..."), Right::ToolsMenu, [this] {
        TToolsFrm frm(this);
        Interaction().ExecDialog(&frm);
        LoadToolsMenu();
    });
    m_toolsMenu->addSeparator();

    QMenu *helpMenu = addMenu("mnuHelp", QStringLiteral("帮助(&H)"));
    AddCommand(
        helpMenu, "mnuHelpFile", QStringLiteral("帮助文件"), NoRight,
        [] { ShowHelpTopic(QStringLiteral("main")); }, QKeySequence(Qt::CTRL | Qt::Key_F1));
    AddCommand(helpMenu, "mnuDailyTip", QStringLiteral("每日一贴"), NoRight, [this] {
        TRovoTipsFrm frm(this);
        Interaction().ExecDialog(&frm);
    });
    AddCommand(helpMenu, "mnuFaq", QStringLiteral("常见问题"), NoRight,
               [] { ShowHelpTopic(QStringLiteral("faq")); });
    helpMenu->addSeparator();
    AddCommand(helpMenu, "mnuReadme", QStringLiteral("自述文件"), NoRight,
               [] { OpenProgramFile(QStringLiteral("readme.txt")); });
    AddCommand(helpMenu, "mnuWhatsNew", QStringLiteral("最新功能"), NoRight,
               [] { OpenProgramFile(QStringLiteral("whatsnew.txt")); });
    helpMenu->addSeparator();
    // Both contact entries hand a document or mail link to Interaction().OpenDocument.
    AddCommand(helpMenu, "mnuWebSite", QStringLiteral("浏览作者的网站"), NoRight,
               [] { Interaction().OpenDocument(SupportContacts().WebSite); });
    AddCommand(helpMenu, "mnuMail", QStringLiteral("给作者发电子邮件"), NoRight,
               [] { Interaction().OpenDocument(MailToUrl(SupportContacts().Email, QStringLiteral("建议与意见"))); });
    AddCommand(helpMenu, "mnuFeedback", QStringLiteral("在线反馈..."), NoRight, [this] {
        TFeedbackFrm frm(this);
        Interaction().ExecDialog(&frm);
    });
    helpMenu->addSeparator();
    AddCommand(helpMenu, "mnuAbout", QStringLiteral("关于..."), NoRight, [this] {
        TaboutFrm frm(this);
        Interaction().ExecDialog(&frm);
    });

    // The asset commands at the top of the grid's own pop-up menu, in their menu order.
    QMenu *popup = ui->DBGrid1->PopupMenuQz();
    // The array is walked from its end, so with each entry placed at the top, the entries end in
    // array order; a nullptr gives a separator.
    for (auto it = std::rbegin(GridCommands); it != std::rend(GridCommands); ++it) {
        if (!*it) {
            AddMenuItem(popup, QStringLiteral("-"), true);
            continue;
        }
        QAction *command = Command(QString::fromLatin1(*it));
        // The pop-up's value argument is ignored; triggering the command keeps its rights check.
        AddMenuItem(popup, command->text(), true, [command](const QVariant &) { command->trigger(); });
    }
}

void TmainFrm::BuildToolBar()
{
    QToolBar *bar = ui->ToolBar1;
    // Toolbar buttons are separate actions that forward to the menu command; a nullptr command
    // leaves the button without a target, as for the print menu.
    auto addButton = [&](const char *name, const QString &caption, TPubFrm::TImage image,
                         const char *command) {
        auto *button = new QAction(TPubFrm::Image(image), caption, this);
        button->setObjectName(QString::fromLatin1(name));
        if (command) {
            QAction *target = Command(QString::fromLatin1(command));
            // The tooltip is the command's caption without dots, e.g. "查找..." gives "查找".
            button->setToolTip(target->text().remove(QStringLiteral("...")));
            connect(button, &QAction::triggered, target, &QAction::trigger);
        }
        bar->addAction(button);
        return button;
    };
    addButton("tbtnHelp", QStringLiteral("帮助"), TPubFrm::imgHelp, "mnuHelpFile");
    bar->addSeparator();
    addButton("tbtnAdd", QStringLiteral("增加"), TPubFrm::imgAdd, "mnuAdd");
    addButton("tbtnReduce", QStringLiteral("减少"), TPubFrm::imgReduce, "mnuReduce");
    addButton("tbtnChange", QStringLiteral("变更"), TPubFrm::imgChange, "mnuChange");
    addButton("tbtnRepair", QStringLiteral("维修"), TPubFrm::imgRepair, "mnuRepair");
    addButton("tbtnDepreciation", QStringLiteral("折旧"), TPubFrm::imgDepreciation, "mnuDepreciation");
    bar->addSeparator();
    addButton("tbtnFind", QStringLiteral("查找"), TPubFrm::imgFind, "mnuFind");
    bar->addSeparator();
    // LoadReportMenu fills this menu with the same reports as the output menu.
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    QAction *print = addButton("tbtnPrint", QStringLiteral("打印"), TPubFrm::imgPrint, nullptr);
    print->setMenu(PopupMenu2);
    // Instant pop-up: a click opens the report list, since the print button has no command of its
    // own.
    if (auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(print)))
        button->setPopupMode(QToolButton::InstantPopup);
    addButton("tbtnExport", QStringLiteral("导出"), TPubFrm::imgExport, "mnuExport");
    bar->addSeparator();
    addButton("tbtnExit", QStringLiteral("退出系统"), TPubFrm::imgExit, "mnuExit");
}

QAction *TmainFrm::Command(const QString &objectName) const
{
    // Gives nullptr for a name that no action has; the callers use names created in BuildMenus.
    return findChild<QAction *>(objectName);
}

QString TmainFrm::StatusText(int panel) const
{
    // A panel outside 0–3 gives an empty string.
    return panel >= 0 && panel < m_statusPanels.size() ? m_statusPanels[panel]->text() : QString();
}

bool TmainFrm::Login()
{
    TLoginFrm frm(this);
    // Cancel returns false and leaves the login id in panel 1 unchanged.
    if (Interaction().ExecDialog(&frm) != QDialog::Accepted)
        return false;
    m_statusPanels[1]->setText(CurrentOperator().LoginId);
    return true;
}

void TmainFrm::LoadMenus()
{
    LoadToolsMenu();
    LoadReportMenu();
}

void TmainFrm::RemoveEntriesAfter(QMenu *menu, int keep)
{
    // Only actions owned by the menu are freed; actions owned by the window are just taken out.
    const QList<QAction *> entries = menu->actions();
    for (int i = keep; i < entries.size(); ++i) {
        // Actions from position keep onward are removed; the first keep entries stay.
        menu->removeAction(entries[i]);
        if (entries[i]->parent() == menu)
            entries[i]->deleteLater();
    }
}

void TmainFrm::LoadToolsMenu()
{
    // Kept: 记事本, 计算器, separator, 配置工具..., separator.
    RemoveEntriesAfter(m_toolsMenu, 5);
    TLinkSet links;
    TDataSet *ds = links.DataSet();
    for (ds->First(); !ds->Eof(); ds->Next()) {
        // Parented to the menu, so the next RemoveEntriesAfter frees it.
        auto *entry = new QAction(links.TitleFld()->AsString(), m_toolsMenu);
        entry->setStatusTip(links.NoteFld()->AsString());
        entry->setToolTip(links.NoteFld()->AsString());
        // Only the id is captured; the link is read again on each click.
        const int id = links.IdFld()->AsInteger();
        entry->setData(id);
        // a link deleted meanwhile does nothing
        connect(entry, &QAction::triggered, this, [id] {
            RunAction([id] {
                TLink link;
                // If Load returns false, the click does nothing.
                if (link.Load(id))
                    link.Run();
            });
        });
        m_toolsMenu->addAction(entry);
    }
}

void TmainFrm::LoadReportMenu()
{
    // QMenu::clear deletes the actions the menu owns, which here are all report entries.
    PopupMenu2->clear();
    // Kept: 导出, 报表设计..., separator.
    RemoveEntriesAfter(m_outputMenu, 3);
    TRepSet reports;
    reports.OpenGroup(ReportGroup::AssetList);
    TDataSet *ds = reports.DataSet();
    for (ds->First(); !ds->Eof(); ds->Next()) {
        const QString title = reports.TitleField()->AsString();
        const int id = reports.IdField()->AsInteger();
        // Each report gets two actions, one per menu, each owned by its menu so the next reload
        // frees them.
        for (QMenu *menu : {m_outputMenu, PopupMenu2}) {
            auto *entry = new QAction(title, menu);
            entry->setData(id);
            connect(entry, &QAction::triggered, this,
                    [this, id] { RunAction([this, id] { PreviewReport(id); }); });
            menu->addAction(entry);
        }
    }
}

void TmainFrm::PreviewReport(int id)
{
    TRovoRep rep;
    // The asset list is registered under the name "d", the same name the designer gets below.
    rep.AddDataSet(QStringLiteral("d"), m_assets.DataSet());
    rep.Preview(id);
}

void TmainFrm::ReportDesignClick()
{
    TRepDesignerFrm frm(this);
    frm.Rep().AddDataSet(QStringLiteral("d"), m_assets.DataSet());
    frm.SetGroupId(ReportGroup::AssetList);
    Interaction().ExecDialog(&frm);
    // Reloaded after the designer closes, since it may have added, renamed or removed reports.
    LoadReportMenu();
}

void TmainFrm::ExportClick()
{
    TDataExporterFrm frm(this, m_assets.DataSet());
    frm.SetSelectedFields(GlobalKeyValue().GetText(SettingKey::ExportSelectedFields));
    Interaction().ExecDialog(&frm);
    // kept whether the export was made or not
    GlobalKeyValue().SetValue(SettingKey::ExportSelectedFields, frm.SelectedFields());
}

void TmainFrm::OperatorsClick()
{
    TOperatorsFrm frm(this);
    // the rights of the program's commands come first in the editor's list
    for (const TRightInfo &right : RightsOfGroup(TRightGroup::Editor))
        frm.EditorFrm()->AddRight(right.CaptionText(), right.Number);
    Interaction().ExecDialog(&frm);
}

void TmainFrm::ClearDataClick()
{
    // RequireSa runs before the dialog is built.
    CurrentOperator().RequireSa();
    TClearDataFrm frm(this);
    // The list is refreshed only after an accepted clear.
    if (Interaction().ExecDialog(&frm) == QDialog::Accepted)
        RefreshList();
}

void TmainFrm::ImportClick()
{
    TAssetImporterFrm frm(this);
    // the list shows the new assets
    if (Interaction().ExecDialog(&frm) == QDialog::Accepted)
        RefreshList();
}

void TmainFrm::TreeView1Change(QTreeWidgetItem *)
{
    RefreshList();
}

void TmainFrm::RefreshList()
{
    TAssetListFilter filter;
    // An index of -1 counts as scope 0.
    filter.Scope = TListScope(qMax(0, ui->cmbState1->currentIndex()));
    filter.AssetName = ui->cmbAssetName1->currentText();
    filter.PartNo = ui->edtPartNo1->text();
    filter.GBCode = ui->edtGBCode1->text();
    if (const QTreeWidgetItem *node = ui->TreeView1->currentItem()) {
        const QVariant mode = node->data(0, Qt::UserRole);
        // Nodes without mode data, the categories, give NoBrowseMode.
        filter.Mode = mode.isValid() ? mode.toInt() : NoBrowseMode;
        filter.NodeText = node->text(0);
    }
    // The filter is written into the asset manager's Where; the reopen below reads it from there.
    ApplyListFilter(*m_assets.Where(), filter);
    m_assets.OpenWhereInSteps();
    ShowRowCount(); // the rest of a long list is still to come
}

void TmainFrm::CompanyInfoClick()
{
    TCompanyInfoFrm frm(this);
    GlobalCompany().EditCompany(frm, false);
}

void TmainFrm::ChangePasswordClick()
{
    TPasswordChangerFrm frm(this);
    CurrentOperator().ChangePassword(frm);
}

void TmainFrm::FinderClick()
{
    TFinderFrm frm(this);
    // The finder edits the same Where object; the list is reopened only on OK.
    frm.SetWhere(m_assets.Where());
    if (Interaction().ExecDialog(&frm) == QDialog::Accepted) {
        m_assets.OpenWhereInSteps();
        ShowRowCount();
    }
}

void TmainFrm::closeEvent(QCloseEvent *event)
{
    // The base accepts the event; ShutDown runs only if it is still accepted.
    QMainWindow::closeEvent(event);
    if (event->isAccepted())
        ShutDown();
}

void TmainFrm::ShutDown()
{
    // A second close or call returns here, so feedback, backup and disconnect happen once.
    if (m_shutDown)
        return;
    m_shutDown = true;
    // Hidden first, so the window disappears while feedback and backup run.
    hide();
    RunAction([this] {
        if (FeedbackWanted())
            Command(QStringLiteral("mnuFeedback"))->trigger();
    });
    // The automatic backup runs in its own RunAction, before the database is disconnected.
    RunAction([] { AutoBackup(GlobalDatabase()); });
    GlobalDatabase().SetConnected(false);
}

bool TmainFrm::eventFilter(QObject *watched, QEvent *event)
{
    // The banner is painted for the width it gets.
    if (watched == ui->Image1 && event->type() == QEvent::Resize && !ui->Image1->size().isEmpty())
        ui->Image1->setPixmap(TPubFrm::Banner(ui->Image1->size(), AppTitle));
    // Every event is passed on to the base, whether or not the banner was repainted.
    return QMainWindow::eventFilter(watched, event);
}
