#pragma once
// The error report: the report text of an unexpected error, which the user completes and sends to the maker.

#include "forms/a_dlg_frm.h"

#include <memory>

struct TBugContext;

namespace Ui {
class TBuggerFrm;
}

class TBuggerFrm : public TADlgFrm
{
    Q_OBJECT

public:
    TBuggerFrm(const TBugContext &context, QWidget *parent = nullptr);
    ~TBuggerFrm() override;

    QString ReportText() const;

protected:
    // Sends the report; a failed send shows why and keeps the dialog open with its text.
    bool CanCloseOk() override;

private:
    std::unique_ptr<Ui::TBuggerFrm> ui;
};

// The application's error handler: tells what happened and offers to send it as a report.
void ReportUnexpectedError(const std::exception &error);
