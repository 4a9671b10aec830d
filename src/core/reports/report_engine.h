#pragma once
// Prepares a template over named data sets and variables into finished pages.
//
// Preparation runs once through the bands; "[Pages]" is written as a mark and replaced by the page count
// when the last page is done, so totals of pages are right without laying the report out twice. Text is
// measured on one fixed reference device, so every output breaks lines and pages alike.

#include "prepared_report.h"
#include "report_data.h"
#include "report_template.h"

#include <functional>
#include <QDateTime>
#include <QMap>

class TReportEngine
{
public:
    explicit TReportEngine(TReportTemplate report);

    // The data set bands and expressions call name ("d", "d0"). Not owned.
    void AddDataSet(const QString &name, const TReportDataSource *source);
    // Answers a variable's value as text; false leaves the name unknown (it then shows as an error).
    void SetVariables(std::function<bool(const QString &name, QString &value)> variables);
    // The moment [Date] and [Time] show; the interaction layer's clock when not set.
    void SetNow(const QDateTime &now) { m_now = now; }
    // Called after each finished page with the pages so far; answering false stops (the pages so far stay,
    // and the report is marked as cut short).
    void SetProgress(std::function<bool(int pages)> progress) { m_progress = std::move(progress); }

    // Never throws for what is in the template: a missing data set or field, an expression that does not
    // parse show as marked text on the page and in Problems.
    TPreparedReport Prepare();

    const TReportTemplate &Template() const { return m_template; }

private:
    TReportTemplate m_template;
    QMap<QString, const TReportDataSource *> m_dataSets;
    std::function<bool(const QString &, QString &)> m_variables;
    std::function<bool(int)> m_progress;
    QDateTime m_now;
};

// The message for an expression text that does not parse ("[SUM(d.X]"), empty when it parses. Used by the
// designer to show what is wrong before preparing.
QString CheckReportText(const QString &text);
