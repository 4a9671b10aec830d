/*
 * Base window over one asset's records, shared by the repairs and accessories windows. The
 * constructor takes ownership of a ledger, gives it an editor factory that defers to the
 * subclass's NewEditor, binds the asset set's twelve columns into the top panel and points the
 * grid at the ledger's record set. Add, modify and delete go straight to the ledger from the
 * button, double-click and grid menu, while print goes to the subclass's PrintClick. OpenAsset
 * reads through the ledger, scrolls each box back to its start, then calls AssetOpened.
 */
#include "asset_records_frm.h"
#include "ui_asset_records_panel.h"

#include "assets/asset_set.h"
#include "data/dataset_model.h"
#include "forms/field_binder.h"
#include "forms/popup_menu.h"
#include "grid/rovo_db_grid.h"
#include "records/asset_record_ledger.h"
#include "support/action.h"

TAssetRecordsFrm::TAssetRecordsFrm(TAssetRecordLedger *ledger, const QString &listCaption, int layoutKey,
                                   QWidget *parent)
    : TTblFrm(parent), ui(std::make_unique<Ui::AssetRecordsPanel>()), m_ledger(ledger)
{
    // Parenting the ledger to the window is how the window owns it.
    m_ledger->setParent(this);
    // NewEditor is pure virtual; the lambda calls it only later, when the ledger asks for an
    // editor, by which time the subclass override is in place. A call made from this constructor
    // would not reach it.
    m_ledger->SetEditorFactory([this](TAssetRecordSet &records) { return NewEditor(records); });

    auto *panel = new QWidget(this);
    ui->setupUi(panel);
    ui->lblRecords1->setText(listCaption);
    AddTopPanel(panel);

    // the asset as it was when the window opened; the window never writes it
    TAssetsSet *asset = m_ledger->AssetSet();
    auto *binder = new TFieldBinder(this);
    const std::pair<QWidget *, TField *> boxes[] = {{ui->edtCode1, asset->CodeFld()},
                                                    {ui->edtName1, asset->NameFld()},
                                                    {ui->edtPartNo1, asset->PartNoFld()},
                                                    {ui->edtGBCode1, asset->GBCodeFld()},
                                                    {ui->edtFactory1, asset->FactoryFld()},
                                                    {ui->edtBuildDate1, asset->BuildDateFld()},
                                                    {ui->edtUnit1, asset->UnitFld()},
                                                    {ui->edtConfig1, asset->ConfigFld()},
                                                    {ui->edtUseState1, asset->UseStateFld()},
                                                    {ui->edtUseDept1, asset->UseDeptFld()},
                                                    {ui->edtDepositary1, asset->DepositaryFld()},
                                                    {ui->edtAddKind1, asset->AddKindFld()}};
    for (const auto &[box, field] : boxes)
        binder->Bind(box, field);

    DBGrid1->SetDataSet(m_ledger->Records()->DataSet());
    DBGrid1->SetLayoutId(layoutKey);
    // Clicks select whole rows rather than single cells.
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    // in front of the grid's own items; each goes to the top, so the last one added is the first entry
    QMenu *menu = DBGrid1->PopupMenuQz();
    // The resulting order from the top is 增加, separator, 删除, 修改, separator, 打印..., separator, then
    // the grid's items.
    AddMenuItem(menu, QStringLiteral("-"), true);
    AddMenuItem(menu, QStringLiteral("打印..."), true, [this](const QVariant &) { PrintClick(); });
    AddMenuItem(menu, QStringLiteral("-"), true);
    AddMenuItem(menu, QStringLiteral("修改"), true, [this](const QVariant &) { m_ledger->ModifyClick(); });
    AddMenuItem(menu, QStringLiteral("删除"), true, [this](const QVariant &) { m_ledger->DeleteClick(); });
    AddMenuItem(menu, QStringLiteral("-"), true);
    AddMenuItem(menu, QStringLiteral("增加"), true, [this](const QVariant &) { m_ledger->AddClick(); });

    // The button and the double-click run their command through RunAction; the menu entries call
    // the ledger directly.
    connect(ui->Button1, &QAbstractButton::clicked, this,
            [this] { RunAction([this] { m_ledger->AddClick(); }); });
    connect(ui->MenuButton1, &QAbstractButton::clicked, this, [this] { PopupGridMenu(ui->MenuButton1); });
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this,
            [this] { RunAction([this] { m_ledger->ModifyClick(); }); });
}

TAssetRecordsFrm::~TAssetRecordsFrm()
{
    // the grid lets go of the records before they go with the ledger
    DBGrid1->SetDataSet(nullptr);
    DataSource1->SetDataSet(nullptr);
}

void TAssetRecordsFrm::OpenAsset(int assetId)
{
    // The read fills the boxes, so their cursors can only be reset after it.
    m_ledger->OpenAsset(assetId);
    // a text longer than its box shows its beginning
    for (QLineEdit *box : ui->GroupBox1->findChildren<QLineEdit *>())
        box->setCursorPosition(0);
    AssetOpened(assetId);
}
