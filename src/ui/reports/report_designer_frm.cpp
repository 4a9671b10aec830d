#include "report_designer_frm.h"

void RunReportDesigner(TRep &)
{
}
