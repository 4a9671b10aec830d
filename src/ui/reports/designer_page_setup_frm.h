#pragma once
// The dialog "页面设置": paper, orientation and margins of the template being designed.

#include "forms/a_dlg_frm.h"
#include "reports/report_template.h"

#include <memory>

namespace Ui {
class TDesignerPageSetupFrm;
}

class TDesignerPageSetupFrm : public TADlgFrm
{
    Q_OBJECT

public:
    explicit TDesignerPageSetupFrm(QWidget *parent = nullptr);
    ~TDesignerPageSetupFrm() override;

    void SetPage(const TPageSetup &page);
    TPageSetup Page() const;

private:
    // A named paper fixes the size; only a custom one may be typed.
    void PaperChanged();

    std::unique_ptr<Ui::TDesignerPageSetupFrm> ui;
    bool m_filling = false;
};
