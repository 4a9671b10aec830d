#pragma once
// The window "工具菜单设置": the links of the tools menu in their order, created, edited in the editor
// "工具属性" and deleted. Every change is written at once.

#include "forms/a_info_dlg_frm.h"

#include <memory>

namespace Ui {
class TToolsFrm;
}
class QListWidgetItem;

class TToolsFrm : public TAInfoDlgFrm
{
    Q_OBJECT

public:
    explicit TToolsFrm(QWidget *parent = nullptr);
    ~TToolsFrm() override;

private:
    // The links' titles in Id order, each line carrying its Id.
    void LoadLinks();
    void btnNewLink1Click();
    void btnProperty1Click();
    void btnDelete1Click();
    // The selected line; without one shows "请先从列表中选中一个项目再操作." and ends the command silently.
    QListWidgetItem *SelectedLine() const;

    std::unique_ptr<Ui::TToolsFrm> ui;
};
