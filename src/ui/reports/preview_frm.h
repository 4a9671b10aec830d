#pragma once
// The preview window: the pages of a prepared report with zoom and page navigation, printing through the
// system print dialog and export to the report writers' formats. Esc closes it.

#include "forms/a_frm.h"
#include "reports/prepared_report.h"

#include <memory>

namespace Ui {
class TPreviewFrm;
}
class QMenu;
class TReportPageView;

class TPreviewFrm : public TaFrm
{
    Q_OBJECT

public:
    enum class TZoomMode
    {
        WholePage, // the whole paper fits the window
        PageWidth, // the paper's width fits the window
        Fixed      // a zoom of its own (100 %, zoomed in or out)
    };

    explicit TPreviewFrm(TPreparedReport report, QWidget *parent = nullptr);
    ~TPreviewFrm() override;

    const TPreparedReport &Report() const { return m_report; }

    // The page shown, 0-based; a page outside the report is taken as the nearest one.
    int PageIndex() const;
    void SetPageIndex(int page);

    // 1 shows the paper at its real size; the fitting modes follow the window's size.
    double Zoom() const;
    TZoomMode ZoomMode() const { return m_zoomMode; }
    void SetZoomMode(TZoomMode mode);
    void SetZoom(double zoom);
    void ZoomIn();
    void ZoomOut();

    QMenu *ExportMenu() const { return m_exportMenu; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    // Ctrl and the wheel over the page zoom in and out.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Prints through the print dialog; what the machine lacks (a printer, fonts, room on the disk) is a
    // message.
    void PrintClick();
    void Print();
    // Writes the report in the format of one of the export filters ("text|*.ext") to a file the user names.
    void ExportClick(const QString &filter);
    // Applies the zoom mode to the view and shows the zoom.
    void ApplyZoom();
    // The page box, the page count and which navigation buttons can be used.
    void ShowPageState();

    std::unique_ptr<Ui::TPreviewFrm> ui;
    TPreparedReport m_report;
    TReportPageView *m_view;
    QMenu *m_exportMenu;
    TZoomMode m_zoomMode = TZoomMode::PageWidth;
    double m_fixedZoom = 1;
};
