#pragma once
// The feedback form: the user's opinion with optional contact details, sent to the maker.

#include "forms/a_dlg_frm.h"

#include <memory>

struct TFeedback;

namespace Ui {
class TFeedbackFrm;
}

class TFeedbackFrm : public TADlgFrm
{
    Q_OBJECT

public:
    explicit TFeedbackFrm(QWidget *parent = nullptr);
    ~TFeedbackFrm() override;

    TFeedback Feedback() const;

protected:
    // Sends the feedback; a failed send shows why and keeps the form open.
    bool CanCloseOk() override;

private:
    std::unique_ptr<Ui::TFeedbackFrm> ui;
};
