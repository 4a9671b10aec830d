#pragma once
// The window "操作员及权限": the operators other than sa as a list of icons, their properties and rights
// edited in one operator editor, operators added and deleted. Every change is written at once.

#include "forms/a_info_dlg_frm.h"

#include <memory>

namespace Ui {
class TOperatorsFrm;
}
class QListWidgetItem;
class TOperatorEditorFrm;
class TOperatorSet;

class TOperatorsFrm : public TAInfoDlgFrm
{
    Q_OBJECT

public:
    explicit TOperatorsFrm(QWidget *parent = nullptr);
    ~TOperatorsFrm() override;

    // The one editor of every add and edit; the caller adds the rights of the program's commands to it
    // before the window is shown, the window adds its own when it shows.
    TOperatorEditorFrm *EditorFrm() const { return m_editor; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void PropertyClick();
    void AddClick();
    void DeleteClick();
    void SelectionChanged();
    // The selected operator's row made current; false when nothing is selected or the row is gone.
    bool FindSelected();

    std::unique_ptr<Ui::TOperatorsFrm> ui;
    TOperatorEditorFrm *m_editor;
    std::unique_ptr<TOperatorSet> m_operators;
    bool m_rightsAdded = false;
};
