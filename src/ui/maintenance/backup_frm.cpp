/*
 * Binds the backup settings window to the core backup routines. The constructor names the four
 * schedule buttons from BackupScheduleNames, groups them by schedule id, adds the 恢复 and 备份
 * buttons and loads the stored setting. 备份 and 恢复 each ask for a file, starting in the folder box,
 * and hand it to the core at once. OK stores the checked schedule and the folder.
 * ShowBackupSettings runs the window modally and reports whether a restore succeeded while it was
 * open.
 */
#include "backup_frm.h"

#include "ui_backup_frm.h"

#include "data/database.h"
#include "dir_picker_frm.h"
#include "maintenance/backup.h"
#include "support/action.h"
#include "support/interaction.h"

#include <QButtonGroup>
#include <QPushButton>
#include <QRadioButton>

namespace {

const QString BackupFileFilter = QStringLiteral("备份文件(*.bak)|*.bak|所有文件(*.*)|*.*");

} // namespace

TFrmBackup::TFrmBackup(QWidget *parent)
    : TADlgFrm(parent), ui(std::make_unique<Ui::TFrmBackup>()), m_plans(new QButtonGroup(this))
{
    SetupUi(*ui);
    setWindowTitle(QStringLiteral("备份设置与恢复"));
    // the schedules in TypeId order, named as the core names them
    const QList<QRadioButton *> plans{ui->rbTypeId0, ui->rbTypeId1, ui->rbTypeId2, ui->rbTypeId3};
    const QStringList names = BackupScheduleNames();
    // The group id of each button is its position, so schedule 0 is rbTypeId0; names must hold at
    // least four entries or at() fails.
    for (int typeId = 0; typeId < plans.size(); ++typeId) {
        plans.at(typeId)->setText(names.at(typeId));
        // Registering the id lets checkedId() and button(id) translate directly between the stored
        // TypeId and the control.
        m_plans->addButton(plans.at(typeId), typeId);
    }
    QPushButton *restore = AddButton(QStringLiteral("RestoreBtn1"), QStringLiteral("恢复"));
    QPushButton *backup = AddButton(QStringLiteral("BackupBtn1"), QStringLiteral("备份"));
    connect(restore, &QPushButton::clicked, this, [this] { RunAction([this] { RestoreBtn1Click(); }); });
    connect(backup, &QPushButton::clicked, this, [this] { RunAction([this] { BackupBtn1Click(); }); });
    connect(ui->btnPickDir1, &QPushButton::clicked, this, [this] { RunAction([this] { PickDirClick(); }); });
    LoadSetting();
}

TFrmBackup::~TFrmBackup() = default;

void TFrmBackup::LoadSetting()
{
    const TBackupSetting setting = ReadBackupSetting(GlobalDatabase());
    // A stored TypeId with no button, say 7, checks nothing and leaves every button as the form
    // set it.
    if (QAbstractButton *plan = m_plans->button(setting.TypeId))
        plan->setChecked(true);
    ui->edtBackDir1->setText(setting.BackDir);
}

void TFrmBackup::PickDirClick()
{
    // Cancel in the chooser returns the current text, so the box keeps its value.
    ui->edtBackDir1->setText(PickDirectory(ui->edtBackDir1->text(), this));
}

void TFrmBackup::BackupBtn1Click()
{
    const QString file = Interaction().SaveFileAs(QStringLiteral("备份"), ui->edtBackDir1->text(),
                                                  BackupFileFilter, QStringLiteral("bak"));
    // An empty name means the save dialog was cancelled; nothing is backed up.
    if (!file.isEmpty())
        RunManualBackup(GlobalDatabase(), file);
}

void TFrmBackup::RestoreBtn1Click()
{
    const QString file =
        Interaction().OpenFileName(QStringLiteral("恢复"), ui->edtBackDir1->text(), BackupFileFilter);
    // Only a restore that reports success sets the flag, and nothing clears it again, so one good
    // restore followed by a failed one still counts.
    if (!file.isEmpty() && RunManualRestore(GlobalDatabase(), file))
        m_restored = true;
}

// checkedId() is -1 when no button is checked, and qMax turns that into schedule 0.
bool TFrmBackup::CanCloseOk()
{
    // a failing statement reaches the dialog base, which shows it and keeps the window open
    SaveBackupSetting(GlobalDatabase(), qMax(0, m_plans->checkedId()), ui->edtBackDir1->text());
    return true;
}

bool ShowBackupSettings(QWidget *parent)
{
    TFrmBackup frm(parent);
    Interaction().ExecDialog(&frm);
    // Read after the dialog closes, whether by OK or Cancel, because a restore takes effect
    // immediately.
    return frm.Restored();
}
