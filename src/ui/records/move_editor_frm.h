#pragma once
// The dialog "资产变更": one modification record, its boxes bound to the current row of the edit set, and
// the box that applies the change to the asset. Saving and applying are TAssetMoves'.

#include "forms/a_dlg_frm.h"
#include "records/asset_moves.h"

#include <memory>

namespace Ui {
class TMoveEditorFrm;
}

class TFieldBinder;

class TMoveEditorFrm : public TADlgFrm, public TMoveEditor
{
    Q_OBJECT

public:
    explicit TMoveEditorFrm(QWidget *parent = nullptr);
    ~TMoveEditorFrm() override;

    void SetEditSet(TModificationSet *set) override;
    bool ApplyChecked() const override;
    void SetApplyChecked(bool checked) override;
    bool Execute() override;

    void done(int result) override;

protected:
    // Moves what is being typed into the row and saves it; a failure keeps the dialog open.
    bool CanCloseOk() override;

private:
    std::unique_ptr<Ui::TMoveEditorFrm> ui;
    TFieldBinder *m_binder;
    TModificationSet *m_set = nullptr;
};
