#pragma once
// How the windows print: the template chooser of their report group over the data they bind.

#include <QList>

class TDataSet;
class TRep;

// The chooser over a runner the caller made, bound and frees afterwards. Without the print right the refusal
// is shown and the calling action ends; the design commands need the design right.
void ShowReportDialog(TRep *rep, int groupId);
// The chooser over a runner with the company's variables and the data sets bound as "d0", "d1", …, made for
// this call and freed with the chooser. The data sets must outlive the call.
void ShowReportDialogFor(const QList<TDataSet *> &dataSets, int groupId);
