/*
 * Builds the modification-ledger window of one asset: a top panel of the asset's columns, bound
 * through a field binder, above a grid over the records of a TAssetMoves. TAssetMoves holds the
 * data and carries out every command; this form only routes its button, double-click and grid menu
 * to it. Editing goes through TMoveEditorFrm dialogs made by the editor factory, and printing
 * hands the report chooser in as a callback. ShowAssetMoves asks the asset manager for the asset
 * and opens a free-standing window on it.
 */
#include "asset_moves_frm.h"

#include "ui_asset_moves_frm.h"

#include "data/dataset_model.h"
#include "forms/field_binder.h"
#include "forms/popup_menu.h"
#include "grid/rovo_db_grid.h"
#include "move_editor_frm.h"
#include "reports/report_dialogs.h"
#include "support/action.h"

#include <QLabel>
#include <QPushButton>

namespace {

// The grid layout of the modification ledger.
constexpr int MovesLayoutId = 6;

} // namespace

TAssetMovesFrm::TAssetMovesFrm(QWidget *parent)
    : TTblFrm(parent), ui(std::make_unique<Ui::AssetMovesPanel>()), m_binder(new TFieldBinder(this))
{
    setObjectName(QStringLiteral("AssetMovesFrm"));
    FormCreate();
}

TAssetMovesFrm::~TAssetMovesFrm()
{
    // the boxes and the grid let go of the sets before these go
    delete m_binder;
    m_binder = nullptr;
    DBGrid1->SetDataSet(nullptr);
    DataSource1->SetDataSet(nullptr);
}

void TAssetMovesFrm::FormCreate()
{
    setWindowTitle(QStringLiteral("变更管理"));
    LblTitle1->setText(QStringLiteral("固定资产变更台帐"));
    auto *panel = new QWidget(this);
    ui->setupUi(panel);
    AddTopPanel(panel);

    // TAssetMoves calls the factory whenever it needs an editor; each call makes a fresh
    // TMoveEditorFrm parented to this window and owned by the returned pointer.
    m_moves.SetEditorFactory([this] { return std::make_unique<TMoveEditorFrm>(this); });
    TAssetsSet *asset = m_moves.Assets();
    // The panel's twelve descriptive boxes and the asset-set fields they show, bound once here
    // before any asset is opened.
    const std::pair<QWidget *, TField *> boxes[] = {
        {ui->edtCode1, asset->CodeFld()},          {ui->edtName1, asset->NameFld()},
        {ui->edtPartNo1, asset->PartNoFld()},      {ui->edtGBCode1, asset->GBCodeFld()},
        {ui->edtFactory1, asset->FactoryFld()},    {ui->edtBuildDate1, asset->BuildDateFld()},
        {ui->edtUnit1, asset->UnitFld()},          {ui->edtConfig1, asset->ConfigFld()},
        {ui->edtUseState1, asset->UseStateFld()},  {ui->edtUseDept1, asset->UseDeptFld()},
        {ui->edtDepositary1, asset->DepositaryFld()}, {ui->edtAddKind1, asset->AddKindFld()},
    };
    for (const auto &[box, field] : boxes)
        m_binder->Bind(box, field);

    DBGrid1->SetDataSet(m_moves.Records()->DataSet());
    DBGrid1->SetLayoutId(MovesLayoutId);
    // each goes to the top, so the last one added is the first entry
    QMenu *menu = DBGrid1->PopupMenuQz();
    // With that order the menu reads, from the top: 增加, separator, 删除, 修改, separator, 打印...,
    // separator, then the grid's own items.
    AddMenuItem(menu, QStringLiteral("-"), true);
    AddMenuItem(menu, QStringLiteral("打印..."), true, [this](const QVariant &) { PrintClick(); });
    AddMenuItem(menu, QStringLiteral("-"), true);
    AddMenuItem(menu, QStringLiteral("修改"), true, [this](const QVariant &) { ModifyClick(); });
    AddMenuItem(menu, QStringLiteral("删除"), true, [this](const QVariant &) { DeleteClick(); });
    AddMenuItem(menu, QStringLiteral("-"), true);
    AddMenuItem(menu, QStringLiteral("增加"), true, [this](const QVariant &) { AddClick(); });

    // The button and the double-click wrap their command in RunAction; the menu entries call
    // theirs directly.
    connect(ui->Button1, &QPushButton::clicked, this, [this] { RunAction([this] { AddClick(); }); });
    // The menu button pops up the same grid menu at the button.
    connect(ui->MenuButton1, &QPushButton::clicked, this, [this] { PopupGridMenu(ui->MenuButton1); });
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { RunAction([this] { ModifyClick(); }); });
}

void TAssetMovesFrm::OpenAsset(int assetId)
{
    m_moves.OpenAsset(assetId);
}

void TAssetMovesFrm::AddClick()
{
    m_moves.AddClick();
}

void TAssetMovesFrm::ModifyClick()
{
    m_moves.ModifyClick();
}

void TAssetMovesFrm::DeleteClick()
{
    m_moves.DeleteClick();
}

void TAssetMovesFrm::PrintClick()
{
    // TAssetMoves chooses the data sets and the report group; this form only supplies the dialog
    // that shows them.
    m_moves.PrintClick(
        [](const QList<TDataSet *> &dataSets, int groupId) { ShowReportDialogFor(dataSets, groupId); });
}

void ShowAssetMoves(TAssetManager &assets, QWidget *parent)
{
    // MovesClick passes the asset id to the lambda; each call opens a separate window, so two
    // clicks give two windows.
    assets.MovesClick([parent](int assetId) {
        auto window = std::make_unique<TAssetMovesFrm>(parent);
        window->OpenAsset(assetId);
        window.release()->show(); // frees itself when closed
    });
}
