#pragma once
// The modification ledger of one asset: the asset's row, its records, and the add, modify, delete and print
// commands with the saving of a record and its applying to the asset. The window only shows them.

#include "assets/asset_set.h"
#include "modification_set.h"

#include <functional>
#include <memory>

// The dialog in which one modification record is typed, bound to the current row of its edit set.
class TMoveEditor
{
public:
    virtual ~TMoveEditor();

    // Binds the boxes to the current row of set (not owned).
    virtual void SetEditSet(TModificationSet *set) = 0;
    // The box "将变更应用到资产台帐中".
    virtual bool ApplyChecked() const = 0;
    virtual void SetApplyChecked(bool checked) = 0;
    // Shows the dialog modally; true when it closed with OK, that is when the record was saved.
    virtual bool Execute() = 0;

    // What closing does, supplied by the ledger: save(apply) writes the record (and applies it), cancel
    // drops the row's pending edit.
    void SetCloseHandlers(std::function<void(bool apply)> save, std::function<void()> cancel);
    // Closing with OK: saves; on error shows "保存出错,提示如下:…" and returns false, the dialog stays open
    // with the input.
    bool CloseOk();
    // Closing any other way.
    void CloseCancel();

private:
    std::function<void(bool)> m_save;
    std::function<void()> m_cancel;
};

class TAssetMoves
{
public:
    using TEditorFactory = std::function<std::unique_ptr<TMoveEditor>()>;

    TAssetMoves();
    ~TAssetMoves();

    TAssetsSet *Assets() const { return m_assets.get(); }
    TModificationSet *Records() const { return m_records.get(); }
    int AssetId() const { return m_assetId; }

    // Reads the asset and its records.
    void OpenAsset(int assetId);
    // How the commands make their dialog: a new one per call. The window installs it.
    void SetEditorFactory(TEditorFactory factory) { m_editorFactory = std::move(factory); }

    // "增加"/"添加" (right 18): a new record with today's date and the asset's current values before the
    // change, the apply box ticked.
    void AddClick();
    // "修改"/double click (right 18): the current record, the apply box unticked.
    void ModifyClick();
    // "删除" (right 18): after the confirmation deletes the current record; the asset keeps its values.
    void DeleteClick();
    // "打印...": the report chooser of group 3 with the records as "d0" and the asset as "d1".
    void PrintClick(const TAssetManager::TReportPrinter &print);

    // Writes the current record and, with apply, its after-values into the asset, in one transaction: both
    // are stored or neither, and the cached rows follow what was stored. An after-quantity that is no whole
    // number is refused before anything is written. On error the record stays in its edit or append state.
    // The asset's columns are written where they still hold the values the record was made from; when
    // another window changed them meanwhile (EConflict) the asset row is read again. Open asset lists hear
    // of an applied record after the commit.
    void SaveRecord(bool apply);

private:
    void Edit(bool append);
    // The refusals of applying, raised before anything is written.
    void CheckApply() const;
    // The non-empty after-values into the asset row, saved with the asset's update of what they change.
    void ApplyToAsset();
    // After a failed save: the asset row back to its values before, when it was posted.
    void RestoreAsset(bool posted, const QList<QVariant> &before);

    std::unique_ptr<TAssetsSet> m_assets;
    std::unique_ptr<TModificationSet> m_records;
    int m_assetId = 0;
    TEditorFactory m_editorFactory;
};
