#pragma once
// One page of a prepared report drawn at a zoom: the paper on a grey desk with a margin around it.

#include <QWidget>

struct TPreparedReport;

class TReportPageView : public QWidget
{
    Q_OBJECT

public:
    // The desk around the paper, in pixels.
    static constexpr int Desk = 12;

    explicit TReportPageView(QWidget *parent = nullptr);

    // The report shown (not owned; it must outlive the view or be replaced first).
    void SetReport(const TPreparedReport *report);
    // The page shown, 0-based; nothing is drawn for a page the report does not have.
    void SetPage(int page);
    int Page() const { return m_page; }
    // 1 shows the paper at its real size on this screen.
    void SetZoom(double zoom);
    double Zoom() const { return m_zoom; }

    // Pixels per millimetre on this screen at zoom 1.
    double ScreenDotsPerMm() const;
    // The shown page's paper in millimetres (A4 when there is no page).
    QSizeF PaperSize() const;
    // The paper with the desk around it at the zoom.
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const TPreparedReport *m_report = nullptr;
    int m_page = 0;
    double m_zoom = 1;
};
