/*
 * Implements the TAssetReducer side of the reduce dialog on Qt widgets. The asset texts are plain
 * labels, while the reduction maps to a date picker, a way list, two staff boxes and a note line;
 * Reduction and SetReduction move all five values at once. ReduceAsset hands a factory for this
 * dialog and the report chooser to the asset manager, which drives it through Execute. OK closes
 * only when ReduceProblems finds nothing, and the undo button closes the dialog as cancelled when
 * UndoClick succeeds.
 */
#include "asset_reduce_frm.h"

#include "ui_asset_reduce_frm.h"

#include "assets/asset_set.h"
#include "data/field.h"
#include "reports/report_dialogs.h"
#include "settings/options.h"
#include "support/action.h"
#include "support/interaction.h"
#include "support/messages.h"

#include <QPushButton>

TAssetReduceFrm::TAssetReduceFrm(QWidget *parent) : TADlgFrm(parent), ui(std::make_unique<Ui::TAssetReduceFrm>())
{
    SetupUi(*ui);
    FormCreate();
    // Button1 is the undo button and Button2 prints; both run through RunAction.
    connect(ui->Button1, &QPushButton::clicked, this, [this] { RunAction([this] { Button1Click(); }); });
    connect(ui->Button2, &QPushButton::clicked, this, [this] { RunAction([this] { PrintClick(); }); });
}

TAssetReduceFrm::~TAssetReduceFrm() = default;

void TAssetReduceFrm::FormCreate()
{
    setWindowTitle(QStringLiteral("资产减少"));
    // The option lists are read once per dialog, from a fresh TRovoOptions.
    const TRovoOptions options;
    ui->cmbReductionWay1->addItems(TRovoOptions::Entries(options.DestroyWay()));
    // No way is preselected, so an untouched box reads back as empty and CanCloseOk treats it as
    // missing.
    ui->cmbReductionWay1->setCurrentIndex(-1);
    const QStringList staff = TRovoOptions::Entries(options.Depositary());
    // Both staff boxes start with no entry chosen and an empty text.
    for (QComboBox *box : {static_cast<QComboBox *>(ui->cmbHandman1), static_cast<QComboBox *>(ui->cmbSanctionman1)}) {
        box->addItems(staff);
        box->setCurrentIndex(-1);
        box->setEditText(QString());
    }
    // The date starts at today.
    SetReduceDate(CalendarDateTime(Interaction().Today()));
}

QString TAssetReduceFrm::AssetName() const
{
    return ui->stAssetName1->text();
}

void TAssetReduceFrm::SetAssetName(const QString &value)
{
    ui->stAssetName1->setText(value);
}

QString TAssetReduceFrm::PartNo() const
{
    return ui->stAssetPartNo1->text();
}

void TAssetReduceFrm::SetPartNo(const QString &value)
{
    ui->stAssetPartNo1->setText(value);
}

QString TAssetReduceFrm::Factory() const
{
    return ui->stAssetFactory1->text();
}

void TAssetReduceFrm::SetFactory(const QString &value)
{
    ui->stAssetFactory1->setText(value);
}

QString TAssetReduceFrm::BuildDate() const
{
    return ui->stAssetBuildDate1->text();
}

void TAssetReduceFrm::SetBuildDate(const QString &value)
{
    ui->stAssetBuildDate1->setText(value);
}

QDateTime TAssetReduceFrm::ReduceDate() const
{
    return CalendarDateTime(ui->dtpReductionDate1->date());
}

void TAssetReduceFrm::SetReduceDate(const QDateTime &value)
{
    // An invalid date-time reaches the picker as a null QVariant rather than as an invalid date.
    ui->dtpReductionDate1->SetAsDateTime(value.isValid() ? QVariant(value) : QVariant());
}

QString TAssetReduceFrm::ReduceWay() const
{
    return ui->cmbReductionWay1->currentIndex() < 0 ? QString() : ui->cmbReductionWay1->currentText();
}

void TAssetReduceFrm::SetReduceWay(const QString &value)
{
    // findText gives -1 for a text not in the list, which clears the selection. For example, a
    // stored way no longer among the options reads back as empty.
    ui->cmbReductionWay1->setCurrentIndex(ui->cmbReductionWay1->findText(value, Qt::MatchExactly));
}

QString TAssetReduceFrm::ReduceHandman() const
{
    // Unlike the way, the staff boxes return their text as it stands, even a name that is not in
    // the list.
    return ui->cmbHandman1->currentText();
}

void TAssetReduceFrm::SetReduceHandman(const QString &value)
{
    ui->cmbHandman1->setEditText(value);
}

QString TAssetReduceFrm::ReduceSanctionman() const
{
    return ui->cmbSanctionman1->currentText();
}

void TAssetReduceFrm::SetReduceSanctionman(const QString &value)
{
    ui->cmbSanctionman1->setEditText(value);
}

QString TAssetReduceFrm::ReduceNote() const
{
    return ui->edtNote1->text();
}

void TAssetReduceFrm::SetReduceNote(const QString &value)
{
    ui->edtNote1->setText(value);
}

void TAssetReduceFrm::SetAssetTexts(const QString &name, const QString &partNo, const QString &factory,
                                    const QString &buildDate)
{
    SetAssetName(name);
    SetPartNo(partNo);
    SetFactory(factory);
    SetBuildDate(buildDate);
}

TReduceData TAssetReduceFrm::Reduction() const
{
    // The values follow TReduceData's member order: date, way, handler, approver, note.
    return {ReduceDate(), ReduceWay(), ReduceHandman(), ReduceSanctionman(), ReduceNote()};
}

void TAssetReduceFrm::SetReduction(const TReduceData &data)
{
    SetReduceDate(data.ReduceDate);
    SetReduceWay(data.ReduceWay);
    SetReduceHandman(data.ReduceHandman);
    SetReduceSanctionman(data.ReduceSanctionman);
    SetReduceNote(data.ReduceNote);
}

void TAssetReduceFrm::SetUndoEnabled(bool enabled)
{
    ui->Button1->setEnabled(enabled);
}

bool TAssetReduceFrm::Execute()
{
    // Runs modally through the interaction layer; the result is true only for an accepted close.
    return Interaction().ExecDialog(this) == Accepted;
}

bool TAssetReduceFrm::CanCloseOk()
{
    const TReduceData data = Reduction();
    // An empty text means no problem; any other text is shown as it is.
    const QString problems = ReduceProblems(data);
    if (problems.isEmpty())
        return true;
    // If both the way and the handler are filled, the approver box gets the focus, whatever the
    // problem is.
    ShowInfo(problems);
    // the first box that is missing gets the focus
    if (data.ReduceWay.isEmpty())
        ui->cmbReductionWay1->setFocus();
    else if (data.ReduceHandman.isEmpty())
        ui->cmbHandman1->setFocus();
    else
        ui->cmbSanctionman1->setFocus();
    return false;
}

void TAssetReduceFrm::Button1Click()
{
    // after the undo the caller writes nothing more: the dialog closes as cancelled
    if (UndoClick())
        reject();
}

void ReduceAsset(TAssetManager &assets, QWidget *parent)
{
    // The factory makes a new dialog on each call, owned by the returned pointer.
    assets.ReduceClick([parent] { return std::make_unique<TAssetReduceFrm>(parent); },
                       [](const QList<TDataSet *> &dataSets, int groupId) { ShowReportDialogFor(dataSets, groupId); });
}
