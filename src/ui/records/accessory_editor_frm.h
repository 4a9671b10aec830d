#pragma once
// "附件": one accessory of an asset.

#include "record_editor_frm.h"

#include <memory>

namespace Ui {
class TAccessoryEditorFrm;
}

class TAccessoryEditorFrm : public TRecordEditorFrm
{
    Q_OBJECT

public:
    explicit TAccessoryEditorFrm(QWidget *parent = nullptr);
    ~TAccessoryEditorFrm() override;

    // The accessory set whose current row the boxes show and edit (not owned).
    void SetEditSet(TAccessoriesSet *editSet);

private:
    std::unique_ptr<Ui::TAccessoryEditorFrm> ui;
};
