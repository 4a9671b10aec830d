#pragma once
// The dialog "数据清理": with the one range chosen and the question answered, OK empties the asset
// register and everything that hangs on it; an error leaves every table as it was and the dialog open.

#include "forms/a_dlg_frm.h"

#include <memory>

namespace Ui {
class TClearDataFrm;
}

class TClearDataFrm : public TADlgFrm
{
    Q_OBJECT

public:
    explicit TClearDataFrm(QWidget *parent = nullptr);
    ~TClearDataFrm() override;

protected:
    bool CanCloseOk() override;

private:
    std::unique_ptr<Ui::TClearDataFrm> ui;
};
