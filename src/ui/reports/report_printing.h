#pragma once
// Prints a prepared report on a printer the print dialog set up.

struct TPreparedReport;
class QPrinter;

// Prints the pages of the printer's page range (every page when it has none), each on paper of the page's
// own size and orientation with no margins, drawn at the printer's resolution. Makes the copies asked for
// when the print system does not. Throws Exception when the printer cannot start.
void PrintReport(const TPreparedReport &report, QPrinter &printer);
