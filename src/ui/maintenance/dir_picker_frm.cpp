/*
 * A modal folder chooser built on a QFileSystemModel that lists only drives and directories. The
 * drive combo sets the tree's root and current folder. Every change of the current tree item
 * rewrites the label, and Folder() returns that label. SetFolder moves both controls to a given
 * path before the dialog runs, and PickDirectory ties these steps into one call.
 */
#include "dir_picker_frm.h"

#include "ui_dir_picker_frm.h"

#include "support/interaction.h"

#include <QDir>
#include <QFileSystemModel>

TDirPickerFrm::TDirPickerFrm(QWidget *parent)
    : TADlgFrm(parent), ui(std::make_unique<Ui::TDirPickerFrm>()), m_folders(new QFileSystemModel(this))
{
    SetupUi(*ui);
    // Plain files and the "." and ".." entries are left out, so the tree holds folders only.
    m_folders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    // An empty root path lets the model serve every drive, so any drive picked later has an index.
    m_folders->setRootPath(QString());
    ui->tvFolders1->setModel(m_folders);
    // Only the name column stays; size, type and date are hidden.
    for (int column = 1; column < m_folders->columnCount(); ++column)
        ui->tvFolders1->hideColumn(column);
    for (const QFileInfo &drive : QDir::drives())
        ui->cmbDrive1->addItem(QDir::toNativeSeparators(drive.absolutePath()), drive.absolutePath());
    connect(ui->cmbDrive1, &QComboBox::currentIndexChanged, this, [this](int index) { DriveChanged(index); });
    connect(ui->tvFolders1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { FolderChanged(); });
    // The combo picked its first drive before the signal was connected, so the tree and label are
    // set up here by hand.
    DriveChanged(ui->cmbDrive1->currentIndex());
}

TDirPickerFrm::~TDirPickerFrm() = default;

void TDirPickerFrm::DriveChanged(int index)
{
    // -1 arrives when the combo is empty, for example when no drives are listed.
    if (index < 0)
        return;
    const QString drive = ui->cmbDrive1->itemData(index).toString();
    ui->tvFolders1->setRootIndex(m_folders->index(drive));
    ui->tvFolders1->setCurrentIndex(m_folders->index(drive));
    FolderChanged();
}

void TDirPickerFrm::FolderChanged()
{
    const QModelIndex current = ui->tvFolders1->currentIndex();
    // Without a current item the label shows the drive's text instead.
    ui->lblFolder1->setText(current.isValid() ? QDir::toNativeSeparators(m_folders->filePath(current))
                                              : ui->cmbDrive1->currentText());
}

void TDirPickerFrm::SetFolder(const QString &folder)
{
    const QString path = QDir::fromNativeSeparators(folder);
    for (int i = 0; i < ui->cmbDrive1->count(); ++i) {
        const QString drive = ui->cmbDrive1->itemData(i).toString();
        // The first drive that prefixes the path is taken, ignoring case: "d:\bak" becomes
        // "d:/bak" and matches "D:/".
        if (path.startsWith(drive, Qt::CaseInsensitive)) {
            ui->cmbDrive1->setCurrentIndex(i);
            break;
        }
    }
    // A folder that does not exist leaves only the drive switched; the tree stays on that drive's
    // root.
    if (!QDir(path).exists())
        return;
    const QModelIndex index = m_folders->index(QDir(path).absolutePath());
    if (!index.isValid())
        return;
    ui->tvFolders1->setCurrentIndex(index);
    ui->tvFolders1->scrollTo(index);
    FolderChanged();
}

QString TDirPickerFrm::Folder() const
{
    return ui->lblFolder1->text();
}

QString PickDirectory(const QString &initial, QWidget *parent)
{
    TDirPickerFrm frm(parent);
    frm.SetFolder(initial);
    // Cancel returns initial itself, not the label, so the caller's text is untouched.
    if (Interaction().ExecDialog(&frm) != QDialog::Accepted)
        return initial;
    return frm.Folder();
}
