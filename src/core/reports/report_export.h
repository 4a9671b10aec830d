#pragma once
// Writes a prepared report to files: PDF, JPEG pictures, RTF documents and spreadsheets.
//
// Every writer goes through a temporary name and renames into place when the file is complete; a file that
// cannot be written throws Exception with a message naming it, and leaves any earlier file as it was.

#include "prepared_report.h"

#include <QString>
#include <QStringList>

// PDF with the fonts embedded (Chinese text stays selectable and extractable), one PDF page per page.
void ExportReportPdf(const TPreparedReport &report, const QString &path);
// One JPEG per page named after path: a one-page report is written to path itself, a longer one to
// "name_1.jpg", "name_2.jpg", … beside it. Answers the files written.
QStringList ExportReportJpeg(const TPreparedReport &report, const QString &path, double dpi = 150);
// RTF: the text in reading order, rows of text that line up as table rows, page breaks between pages;
// pictures in the text, lines, rectangles and barcodes as pictures placed on the page where they were drawn.
void ExportReportRtf(const TPreparedReport &report, const QString &path);
// .xlsx: text placed into rows and columns by position, numbers stored as numbers, one sheet; frames of text
// as cell borders, pictures, lines, rectangles and barcodes as pictures over the cells.
void ExportReportXlsx(const TPreparedReport &report, const QString &path);

// The writer the file's extension names (.pdf, .jpg/.jpeg, .rtf, .xlsx, any case); throws Exception naming
// the extensions it writes for another one (.xls too: the workbook it writes is .xlsx).
void ExportReport(const TPreparedReport &report, const QString &path);
// The extensions ExportReport writes, with their dots.
QStringList ReportExportExtensions();

// The choices of the preview's export menu, in the menu's order, in the file dialog's "text|*.ext" form.
QStringList ReportExportFilters();
