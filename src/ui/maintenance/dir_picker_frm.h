#pragma once
// The folder chooser "选择目录": a drive list, a folder tree and a label that always shows the folder
// selected in the tree.

#include "forms/a_dlg_frm.h"

#include <memory>

namespace Ui {
class TDirPickerFrm;
}
class QFileSystemModel;

class TDirPickerFrm : public TADlgFrm
{
    Q_OBJECT

public:
    explicit TDirPickerFrm(QWidget *parent = nullptr);
    ~TDirPickerFrm() override;

    // Starts on the drive and folder of the text; what cannot be set stays where the controls stand.
    void SetFolder(const QString &folder);
    // The folder the label shows.
    QString Folder() const;

private:
    void DriveChanged(int index);
    void FolderChanged();

    std::unique_ptr<Ui::TDirPickerFrm> ui;
    QFileSystemModel *m_folders;
};

// Opens the chooser on initial; OK gives the folder shown, Cancel the initial text unchanged.
QString PickDirectory(const QString &initial, QWidget *parent = nullptr);
