/*
 * Shows the report windows. ShowPreview prepares the report through a per-page callback. Only
 * after preparation has run for m_progressDelayMs does it open a cancellable progress dialog. It
 * then shows the prepared report in a maximized modal preview. ShowDesigner runs the designer
 * inside a TNormalTopMostWindows scope. That scope lowers the visible stay-on-top windows and
 * restores them when the scope ends.
 */
#include "qt_report_windows.h"

#include "app/globals.h"
#include "preview_frm.h"
#include "report_designer_frm.h"
#include "support/interaction.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProgressDialog>

void TQtReportWindows::ShowPreview(TRep &rep)
{
    QElapsedTimer clock;
    clock.start();
    std::unique_ptr<QProgressDialog> progress;
    bool stopped = false;
    // The callback returns false once Cancel has been pressed; that return value is how the user's
    // stop reaches Prepare.
    TPreparedReport report = rep.Prepare([&](int pages) {
        // The delay is checked only inside the callback. With the default 500 ms, a report
        // prepared in 300 ms never shows the dialog. A longer one gets the dialog at the first
        // page reported after 500 ms.
        if (!progress && clock.elapsed() >= m_progressDelayMs) {
            progress = std::make_unique<QProgressDialog>(QApplication::activeWindow());
            progress->setWindowTitle(AppTitle);
            progress->setCancelButtonText(QStringLiteral("取消"));
            // A range of 0 to 0 shows a busy indicator, since the total number of pages is not
            // known.
            progress->setRange(0, 0);
            progress->setWindowModality(Qt::ApplicationModal);
            progress->setMinimumDuration(0);
            progress->show();
        }
        if (progress) {
            progress->setLabelText(QStringLiteral("正在生成报表,已完成 %1 页...").arg(pages));
            // Processing events here repaints the dialog and lets a click on Cancel register while
            // preparation continues.
            QCoreApplication::processEvents();
            stopped = progress->wasCanceled();
        }
        return !stopped;
    });
    // The dialog is closed before the preview opens, and also when the report was stopped.
    progress.reset();
    if (stopped)
        return;
    TPreviewFrm frm(std::move(report), QApplication::activeWindow());
    if (!rep.Template().Title.isEmpty())
        frm.setWindowTitle(QStringLiteral("打印预览 - %1").arg(rep.Template().Title));
    frm.setWindowState(Qt::WindowMaximized);
    Interaction().ExecDialog(&frm);
}

void TQtReportWindows::ShowDesigner(TRep &rep)
{
    TNormalTopMostWindows normal;
    RunReportDesigner(rep);
}

TNormalTopMostWindows::TNormalTopMostWindows()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (!window->isVisible() || !(window->windowFlags() & Qt::WindowStaysOnTopHint))
            continue;
        window->setWindowFlag(Qt::WindowStaysOnTopHint, false);
        window->show(); // changing the flags hides a window
        m_windows.append(window);
    }
}

TNormalTopMostWindows::~TNormalTopMostWindows()
{
    // QPointer turns into null for a window destroyed meanwhile, so such windows are skipped
    // instead of being touched.
    for (const QPointer<QWidget> &window : std::as_const(m_windows)) {
        if (!window)
            continue;
        window->setWindowFlag(Qt::WindowStaysOnTopHint, true);
        window->show();
    }
}
