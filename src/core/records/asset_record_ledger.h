#pragma once
// One asset with one list of its records, as the repairs and accessories windows show them: the asset read
// once when the window opens, and the add, modify and delete of the records through their editing dialog.

#include "accessories_set.h"
#include "repair_set.h"

#include <functional>
#include <memory>

class TAssetsSet;

// The editing dialog of a record as the ledger sees it: it shows the current row of its record set, which is
// being edited or appended, and closes through CloseRecordEditor.
class TRecordEditor
{
public:
    virtual ~TRecordEditor() = default;
    // Runs the dialog modally; true when it closed with OK (the row saved).
    virtual bool Execute() = 0;
};

// What the editing dialog does as it closes. With ok the row is saved; a failure shows
// "保存出错,提示如下:%s" with the error and returns false: the dialog stays open with the input and the row
// stays being edited. Without ok the edit or append is cancelled.
bool CloseRecordEditor(TAssetRecordSet &records, bool ok);

class TAssetRecordLedger : public QObject
{
    Q_OBJECT
public:
    using TEditorFactory = std::function<std::unique_ptr<TRecordEditor>(TAssetRecordSet &records)>;

    // The rights the commands check, and whether "删除" on an empty list still asks before it does nothing.
    struct TRules
    {
        int AddRight;
        int ModifyRight;
        int DeleteRight;
        bool AskBeforeEmptyDelete;
    };

    ~TAssetRecordLedger() override;

    TAssetsSet *AssetSet() const { return m_assets; }
    TAssetRecordSet *Records() const { return m_records; }
    int AssetId() const { return m_assetId; }

    // Reads the asset and its records and keeps the Id: the ledger works on that asset from now on.
    void OpenAsset(int assetId);
    // How the commands make their editing dialog; the window installs it.
    void SetEditorFactory(TEditorFactory factory) { m_editorFactory = std::move(factory); }

    // "增加" and "添加": a new record of the asset in the dialog; it stays in the list when saved.
    void AddClick();
    // "修改" and a double click: the current record in the dialog. On an empty list only the empty message.
    void ModifyClick();
    // "删除": after the confirmation the current record goes from the table and the list.
    void DeleteClick();

protected:
    // records: owned by the ledger.
    TAssetRecordLedger(TAssetRecordSet *records, TRules rules, QObject *parent);

private:
    // Shows the row being edited or appended in the dialog; whatever ends the dialog unsaved (Cancel, the
    // close box, an error) cancels the row.
    void EditCurrent();

    TAssetsSet *m_assets;
    TAssetRecordSet *m_records;
    TRules m_rules;
    int m_assetId = 0;
    TEditorFactory m_editorFactory;
};

// "维修管理": the repair records of one asset, all commands under right 13.
class TRepairLedger : public TAssetRecordLedger
{
    Q_OBJECT
public:
    explicit TRepairLedger(QObject *parent = nullptr);
    TRepairSet *Repairs() const { return static_cast<TRepairSet *>(Records()); }
};

// "附属设备": the accessories of one asset, added under right 19, modified under 21, deleted under 22.
class TAccessoryLedger : public TAssetRecordLedger
{
    Q_OBJECT
public:
    explicit TAccessoryLedger(QObject *parent = nullptr);
    TAccessoriesSet *Accessories() const { return static_cast<TAccessoriesSet *>(Records()); }
};
