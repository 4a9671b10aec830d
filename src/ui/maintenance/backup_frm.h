#pragma once
// The window "备份设置与恢复": the schedule of the backup on exit and its folder, and the buttons that
// back up and restore at once. The steps themselves are the core's (maintenance/backup.h).

#include "forms/a_dlg_frm.h"

#include <memory>

namespace Ui {
class TFrmBackup;
}
class QButtonGroup;

class TFrmBackup : public TADlgFrm
{
    Q_OBJECT

public:
    explicit TFrmBackup(QWidget *parent = nullptr);
    ~TFrmBackup() override;

    // Whether "恢复" replaced the database while the window was open.
    bool Restored() const { return m_restored; }

protected:
    // OK stores the schedule row; a failing statement is shown and the window stays open.
    bool CanCloseOk() override;

private:
    void LoadSetting();
    void PickDirClick();
    void BackupBtn1Click();
    void RestoreBtn1Click();

    std::unique_ptr<Ui::TFrmBackup> ui;
    QButtonGroup *m_plans;
    bool m_restored = false;
};

// The menu command: opens the window modally. True when a restore replaced the database meanwhile, so the
// caller reloads what it shows.
bool ShowBackupSettings(QWidget *parent = nullptr);
