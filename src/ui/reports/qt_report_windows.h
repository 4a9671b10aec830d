#pragma once
// The report windows of the program: the preview after preparing with progress, and the modal designer.

#include "reports/rep.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class TQtReportWindows : public TReportWindows
{
public:
    // progressDelayMs: how long a preparation runs before it shows its progress.
    explicit TQtReportWindows(int progressDelayMs = 500) : m_progressDelayMs(progressDelayMs) {}

    // Prepares rep's template, showing how many pages are done and letting the user stop when it takes
    // long (a stopped report is not shown), then shows the preview modally.
    void ShowPreview(TRep &rep) override;
    // The designer, with the windows that stay on top of the others put back to normal while it runs.
    void ShowDesigner(TRep &rep) override;

private:
    int m_progressDelayMs;
};

// While it lives, the shown windows that stay on top of the others are normal windows; they stay on top
// again afterwards, also when an error ends the scope.
class TNormalTopMostWindows
{
public:
    TNormalTopMostWindows();
    ~TNormalTopMostWindows();
    TNormalTopMostWindows(const TNormalTopMostWindows &) = delete;
    TNormalTopMostWindows &operator=(const TNormalTopMostWindows &) = delete;

private:
    QList<QPointer<QWidget>> m_windows;
};
