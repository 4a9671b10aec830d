#pragma once
// The report manager "报表管理器": the templates of one report group with its own runner, to add, retitle,
// delete, design and preview them.

#include "forms/a_info_dlg_frm.h"

#include <memory>

namespace Ui {
class TRepDesignerFrm;
}
class TProjRep;
class TReportList;

class TRepDesignerFrm : public TAInfoDlgFrm
{
    Q_OBJECT
    Q_PROPERTY(int GroupId READ GroupId WRITE SetGroupId)

public:
    explicit TRepDesignerFrm(QWidget *parent = nullptr);
    ~TRepDesignerFrm() override;

    int GroupId() const;
    // Reloads the list; no line is selected.
    void SetGroupId(int groupId);
    // The dialog's own runner, made with it and freed with it; callers bind their data sets on it.
    TProjRep &Rep() const { return *m_rep; }

private:
    void PreviewClick();

    std::unique_ptr<Ui::TRepDesignerFrm> ui;
    std::unique_ptr<TProjRep> m_rep;
    std::unique_ptr<TReportList> m_list;
};
