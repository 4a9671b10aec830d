#pragma once
// "资产维修": one repair record of an asset.

#include "record_editor_frm.h"

#include <memory>

namespace Ui {
class TRepairEditorFrm;
}

class TRepairEditorFrm : public TRecordEditorFrm
{
    Q_OBJECT

public:
    explicit TRepairEditorFrm(QWidget *parent = nullptr);
    ~TRepairEditorFrm() override;

    // The record set whose current row the boxes show and edit (not owned).
    void SetEditSet(TRepairSet *editSet);

private:
    std::unique_ptr<Ui::TRepairEditorFrm> ui;
};
