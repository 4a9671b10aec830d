/*
 * Both entry points check the print right before anything else, then run the template chooser
 * modally through one shared helper; the second builds a project runner on the stack and binds the
 * given data sets to it first.
 */
#include "report_dialogs.h"

#include "reporter_frm.h"
#include "reports/rep.h"
#include "support/interaction.h"
#include "users/operator.h"
#include "users/rights.h"

#include <QApplication>

namespace {

// The chooser on rep, run modally and released.
void RunReporter(TRep &rep, int groupId)
{
    TReporterFrm frm(QApplication::activeWindow());
    frm.SetCanDesign(CurrentOperator().HasRight(Right::PrintDesign));
    frm.SetGroupId(groupId);
    frm.SetReper(&rep);
    Interaction().ExecDialog(&frm);
}

} // namespace

void ShowReportDialog(TRep *rep, int groupId)
{
    CurrentOperator().CheckRight(Right::Print, true);
    RunReporter(*rep, groupId);
}

void ShowReportDialogFor(const QList<TDataSet *> &dataSets, int groupId)
{
    CurrentOperator().CheckRight(Right::Print, true);
    TProjRep rep;
    rep.AddDataSets(dataSets);
    RunReporter(rep, groupId);
}
