#pragma once
// The dialog "工具属性": one link of the tools menu, a web address or a document or program file, with its
// title and description. OK checks the input, then stores the link.

#include "forms/a_dlg_frm.h"
#include "support/link.h"

#include <memory>

namespace Ui {
class TToolEditorFrm;
}

class TToolEditorFrm : public TADlgFrm
{
    Q_OBJECT

public:
    // id: the link to edit, -1 for a new one (a web link with the address "http://").
    explicit TToolEditorFrm(int id, QWidget *parent = nullptr);
    ~TToolEditorFrm() override;

    // The link as stored by the last OK (as loaded before that).
    const TLink &Link() const { return m_link; }

protected:
    // Shows every problem of the input in one box and stays open; otherwise inserts a new link or updates
    // the loaded one.
    bool CanCloseOk() override;

private:
    // Either option button: enables the address box or the file box and its button, the disabled box in
    // the button-face colour; the web link puts its program name into the file box.
    void KindClick();
    void btnBrowse1Click();
    TLinkKind Kind() const;

    std::unique_ptr<Ui::TToolEditorFrm> ui;
    TLink m_link;
};
