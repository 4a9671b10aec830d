/*
 * Runs the modification ledger of one asset. TAssetMoves opens the asset and its records together.
 * Edit puts a record row into append or edit, makes a dialog from the installed factory and gives
 * it close handlers; the dialog's CloseOk calls back into SaveRecord, which writes the record, and
 * with apply the asset too, in one transaction. The row is cancelled after the dialog however it
 * ends, so only a saved record remains.
 */
#include "asset_moves.h"

#include "assets/asset_changes.h"
#include "data/database.h"
#include "data/dataset.h"
#include "data/field.h"
#include "data/money.h"
#include "reports/rep_set.h"
#include "support/errors.h"
#include "support/interaction.h"
#include "support/messages.h"
#include "users/operator.h"
#include "users/rights.h"

#include <cmath>
#include <limits>

TMoveEditor::~TMoveEditor() = default;

void TMoveEditor::SetCloseHandlers(std::function<void(bool)> save, std::function<void()> cancel)
{
    m_save = std::move(save);
    m_cancel = std::move(cancel);
}

bool TMoveEditor::CloseOk()
{
    // With no save handler installed, OK closes without writing anything.
    if (!m_save)
        return true;
    try {
        m_save(ApplyChecked());
        return true;
    } catch (const EAbort &) {
        // EAbort passes through unchanged; any other Exception becomes a message, and the dialog
        // stays open.
        throw;
    } catch (const Exception &error) {
        ShowInfo(QStringLiteral("保存出错,提示如下:%1").arg(error.Message()));
        return false;
    }
}

void TMoveEditor::CloseCancel()
{
    if (m_cancel)
        m_cancel();
}

TAssetMoves::TAssetMoves()
    : m_assets(std::make_unique<TAssetsSet>()), m_records(std::make_unique<TModificationSet>())
{
}

TAssetMoves::~TAssetMoves() = default;

void TAssetMoves::OpenAsset(int assetId)
{
    m_assets->OpenById(assetId);
    m_records->OpenByAsset(assetId);
    m_assetId = assetId;
}

void TAssetMoves::Edit(bool append)
{
    if (!m_editorFactory)
        throw Exception(QStringLiteral("没有可用的资产变更窗口."));
    // A new dialog for each call; it is destroyed when Edit returns.
    const std::unique_ptr<TMoveEditor> editor = m_editorFactory();
    TDataSet *records = m_records->DataSet();
    if (append) {
        const TAssetsSet &asset = *m_assets;
        records->Append();
        // A new record starts with today's date and the asset's current values in its ...1 fields;
        // the ...2 after-values stay empty.
        m_records->ModifyDateFld()->SetAsDateTime(CalendarDateTime(Interaction().Today()));
        m_records->AssetIdFld()->SetAsInteger(m_assetId);
        m_records->UseDept1Fld()->SetValue(asset.UseDeptFld()->Value());
        m_records->UseState1Fld()->SetValue(asset.UseStateFld()->Value());
        m_records->Depositary1Fld()->SetValue(asset.DepositaryFld()->Value());
        m_records->Layplace1Fld()->SetValue(asset.LayPlaceFld()->Value());
        m_records->OriginalValue1Fld()->SetValue(asset.OriginValueFld()->Value());
        m_records->Qty1Fld()->SetValue(asset.QtyFld()->Value());
    } else {
        records->Edit();
    }
    // The save handler captures this and the cancel handler captures the data set pointer; both
    // live inside the editor, which dies when Edit returns.
    editor->SetCloseHandlers([this](bool apply) { SaveRecord(apply); }, [records] { records->Cancel(); });
    editor->SetEditSet(m_records.get());
    // The apply box starts ticked for a new record and unticked for an existing one.
    editor->SetApplyChecked(append);
    try {
        editor->Execute();
    } catch (...) {
        records->Cancel();
        throw;
    }
    // however the dialog went, no half-typed row stays behind
    records->Cancel();
}

void TAssetMoves::AddClick()
{
    CurrentOperator().CheckRight(Right::Modification, true);
    Edit(true);
}

void TAssetMoves::ModifyClick()
{
    CurrentOperator().CheckRight(Right::Modification, true);
    if (m_records->CheckEmpty())
        return;
    Edit(false);
}

void TAssetMoves::DeleteClick()
{
    CurrentOperator().CheckRight(Right::Modification, true);
    if (m_records->CheckEmpty())
        return;
    if (!ConfirmDelete(QStringLiteral("当前记录")))
        return;
    m_records->Delete();
}

void TAssetMoves::PrintClick(const TAssetManager::TReportPrinter &print)
{
    // Without a printer installed nothing happens.
    if (print)
        print({m_records->DataSet(), m_assets->DataSet()}, ReportGroup::AssetModifications);
}

void TAssetMoves::CheckApply() const
{
    if (m_assets->DataSet()->IsEmpty())
        throw Exception(QStringLiteral("该资产已不存在,可能已被其他用户删除."));
    const TField *qty = m_records->Qty2Fld();
    if (!qty->IsNull()) {
        const double value = qty->AsFloat();
        // For example, 2.5 fails the floor test, 1e10 is above the int maximum, and NaN or
        // infinity fail isfinite; 3.0 passes and is later cast to 3.
        if (!std::isfinite(value) || value != std::floor(value) || value < std::numeric_limits<int>::min() ||
            value > std::numeric_limits<int>::max())
            throw Exception(
                QStringLiteral("变更后数量 %1 不是有效的整数, 资产的数量只能是整数.").arg(qty->AsString()));
    }
    const TField *value = m_records->OriginalValue2Fld();
    // The after-value is checked as an amount only when one was typed.
    if (!value->IsNull())
        CheckedAmount(value->AsFloat(), QStringLiteral("变更后原值"));
}

void TAssetMoves::ApplyToAsset()
{
    TAssetsSet &asset = *m_assets;
    const TModificationSet &record = *m_records;
    asset.DataSet()->Edit();
    // an after-value left empty keeps what the asset has
    const std::pair<TField *, const TField *> texts[] = {
        {asset.UseDeptFld(), record.UseDept2Fld()},
        {asset.UseStateFld(), record.UseState2Fld()},
        {asset.DepositaryFld(), record.Depositary2Fld()},
        {asset.LayPlaceFld(), record.Layplace2Fld()},
    };
    for (const auto &[target, source] : texts) {
        if (!source->AsString().isEmpty())
            target->SetAsString(source->AsString());
    }
    if (!record.OriginalValue2Fld()->IsNull())
        asset.OriginValueFld()->SetAsFloat(record.OriginalValue2Fld()->AsFloat());
    if (!record.Qty2Fld()->IsNull())
        asset.QtyFld()->SetAsInteger(int(record.Qty2Fld()->AsFloat()));
    asset.Save();
}

void TAssetMoves::SaveRecord(bool apply)
{
    if (apply)
        CheckApply();
    TDataSet *assetRow = m_assets->DataSet();
    QList<QVariant> before;
    // Snapshot of the asset row, index-aligned with its field list; fields that are not Data hold
    // an empty QVariant and are skipped on restore.
    for (int i = 0; i < assetRow->FieldCount(); ++i)
        before.append(assetRow->Field(i)->FieldKind() == TFieldKind::Data ? assetRow->Field(i)->Value()
                                                                          : QVariant());
    bool assetPosted = false;
    try {
        TTransaction transaction(GlobalDatabase());
        const int id = m_records->WriteRow();
        if (apply) {
            ApplyToAsset();
            // Set only after the asset row was saved, so a later failure, such as in Commit, knows
            // that the cached row must be put back.
            assetPosted = true;
        }
        transaction.Commit();
        // PostWritten runs only after the commit, so the record's row is posted only when it was
        // stored; on failure it stays in edit or append.
        m_records->PostWritten(id);
    } catch (const EConflict &) {
        RestoreAsset(assetPosted, before);
        // the ledger's asset row shows what is stored, so that applying again starts from it
        m_assets->ReloadCurrent();
        throw;
    } catch (...) {
        RestoreAsset(assetPosted, before);
        throw;
    }
    // Listeners hear of the change only once the transaction has committed.
    if (apply)
        NotifyAssetsChanged({m_assetId});
}

void TAssetMoves::RestoreAsset(bool posted, const QList<QVariant> &before)
{
    // a refused commit: the asset row shows again what the database kept
    TDataSet *assetRow = m_assets->DataSet();
    // Without a posted asset row the cached values never changed, and nothing is restored.
    if (!posted)
        return;
    assetRow->Edit();
    for (int i = 0; i < assetRow->FieldCount(); ++i) {
        // Indexes line up with before, which was filled from the same field list in SaveRecord.
        if (assetRow->Field(i)->FieldKind() == TFieldKind::Data)
            assetRow->Field(i)->SetValue(before.at(i));
    }
    assetRow->Post();
}
