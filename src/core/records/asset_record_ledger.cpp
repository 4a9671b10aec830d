/*
 * Drives the repairs and accessories windows. Each ledger owns an asset set and one record set,
 * checks the right its rules name before each command, and runs the editing dialog over a row put
 * into append or edit. CloseRecordEditor is what the dialog calls as it closes, and EditCurrent
 * cancels the row afterwards, so only a saved row remains.
 */
#include "asset_record_ledger.h"

#include "assets/asset_set.h"
#include "support/errors.h"
#include "support/messages.h"
#include "users/operator.h"
#include "users/rights.h"

bool CloseRecordEditor(TAssetRecordSet &records, bool ok)
{
    if (!ok) {
        records.DataSet()->Cancel();
        return true;
    }
    try {
        records.Save();
    } catch (const EAbort &) {
        throw;
    } catch (const Exception &error) {
        ShowInfo(QStringLiteral("保存出错,提示如下:%1").arg(error.Message()));
        return false;
    }
    return true;
}

TAssetRecordLedger::TAssetRecordLedger(TAssetRecordSet *records, TRules rules, QObject *parent)
    : QObject(parent), m_assets(new TAssetsSet(this)), m_records(records), m_rules(rules)
{
    // Reparenting makes the ledger delete the record set along with itself.
    m_records->setParent(this);
}

TAssetRecordLedger::~TAssetRecordLedger() = default;

void TAssetRecordLedger::OpenAsset(int assetId)
{
    m_assetId = assetId;
    m_assets->OpenById(assetId);
    m_records->OpenByAsset(assetId);
}

void TAssetRecordLedger::AddClick()
{
    CurrentOperator().CheckRight(m_rules.AddRight, true);
    // a window opened on an asset that is not there (another clerk deleted it) takes no records
    if (m_assets->CheckEmpty())
        return;
    TDataSet *ds = m_records->DataSet();
    ds->Append();
    try {
        // If filling the new row throws, the appended row is dropped before the error goes on.
        m_records->InitRecord(m_assetId);
    } catch (...) {
        ds->Cancel();
        throw;
    }
    EditCurrent();
}

void TAssetRecordLedger::ModifyClick()
{
    CurrentOperator().CheckRight(m_rules.ModifyRight, true);
    if (m_records->CheckEmpty())
        return;
    m_records->DataSet()->Edit();
    EditCurrent();
}

void TAssetRecordLedger::DeleteClick()
{
    CurrentOperator().CheckRight(m_rules.DeleteRight, true);
    // With AskBeforeEmptyDelete the empty check is skipped, and the confirmation is shown even on
    // an empty list.
    if (!m_rules.AskBeforeEmptyDelete && m_records->CheckEmpty())
        return;
    if (!ConfirmDelete(QStringLiteral("当前记录")))
        return;
    m_records->Delete();
}

void TAssetRecordLedger::EditCurrent()
{
    TDataSet *ds = m_records->DataSet();
    try {
        if (!m_editorFactory)
            throw Exception(QStringLiteral("没有可用的编辑窗口."));
        const std::unique_ptr<TRecordEditor> editor = m_editorFactory(*m_records);
        editor->Execute();
    } catch (...) {
        ds->Cancel();
        throw;
    }
    // After a normal return, this drops any edit the dialog left pending.
    ds->Cancel();
}

TRepairLedger::TRepairLedger(QObject *parent)
    : TAssetRecordLedger(new TRepairSet, {Right::Repair, Right::Repair, Right::Repair, false}, parent)
{
}

TAccessoryLedger::TAccessoryLedger(QObject *parent)
    : TAssetRecordLedger(new TAccessoriesSet,
                         {Right::AccessoryAdd, Right::AccessoryModify, Right::AccessoryDelete, true}, parent)
{
}
