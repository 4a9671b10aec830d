#include "report_printing.h"

#include "reports/prepared_report.h"
#include "reports/report_export.h"
#include "reports/report_render.h"
#include "support/errors.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

namespace {

// The paper of a page: the size in portrait, turned when the page is wider than high, so a printer finds
// its standard sheet.
QPageLayout PaperOf(const TPreparedPage &page)
{
    const QSizeF size = page.Size;
    const bool landscape = size.width() > size.height();
    const QSizeF portrait = landscape ? size.transposed() : size;
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
}

} // namespace

void PrintReport(const TPreparedReport &report, QPrinter &printer)
{
    if (report.PageCount() == 0)
        return;
    int from = 1;
    int to = report.PageCount();
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        from = qMax(1, printer.fromPage());
        to = qMin(report.PageCount(), printer.toPage() > 0 ? printer.toPage() : to);
    }
    if (from > to)
        return;
    QList<int> pages;
    const int copies = printer.supportsMultipleCopies() ? 1 : qMax(1, printer.copyCount());
    if (printer.collateCopies()) {
        for (int copy = 0; copy < copies; ++copy)
            for (int page = from; page <= to; ++page)
                pages.append(page - 1);
    } else {
        for (int page = from; page <= to; ++page)
            for (int copy = 0; copy < copies; ++copy)
                pages.append(page - 1);
    }

    // Printing into a PDF file takes the engine's own PDF writer, so the file is the one an export makes:
    // the same fonts, text that extracts as the Chinese shown, barcodes in whole dots.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        TPreparedReport chosen = report;
        chosen.Pages.clear();
        for (const int page : pages)
            chosen.Pages.push_back(report.Pages[size_t(page)]);
        ExportReportPdf(chosen, printer.outputFileName());
        return;
    }
    printer.setFullPage(true);
    printer.setPageLayout(PaperOf(report.Pages[size_t(pages.first())]));
    QPainter painter;
    if (!painter.begin(&printer))
        throw Exception(QStringLiteral("不能开始打印,请检查打印机的设置."));
    for (int i = 0; i < pages.size(); ++i) {
        const TPreparedPage &page = report.Pages[size_t(pages[i])];
        if (i > 0) {
            printer.setPageLayout(PaperOf(page));
            printer.newPage();
        }
        painter.save();
        DrawReportPage(painter, report, pages[i], printer.resolution() / 25.4);
        painter.restore();
    }
    painter.end();
}
