#pragma once
// The template designer: a page with its bands, a toolbox, a property panel and the bound data's fields.

class TRep;

// Opens the designer modally on rep's current template and returns when it closes. Open, save and save as
// go through rep's hooks; the command for a new report is not offered.
void RunReportDesigner(TRep &rep);
