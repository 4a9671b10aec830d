#pragma once
// The report runner: one print action's template, variables and bound data sets, and the template store
// (table report) it reads and writes.

#include "prepared_report.h"
#include "report_data.h"
#include "report_engine.h"
#include "report_template.h"

#include <functional>
#include <memory>
#include <QObject>
#include <QPair>
#include <vector>

class TDataSet;
class TRep;

// The windows a runner opens: installed by the program; without them (the command line, core tests)
// Preview prepares the report and keeps it in LastPrepared, and Design does nothing.
class TReportWindows
{
public:
    virtual ~TReportWindows() = default;
    // Prepares rep's loaded template and shows it in the preview window until that closes.
    virtual void ShowPreview(TRep &rep) = 0;
    // The modal designer on rep's loaded template, with rep's open and save hooks.
    virtual void ShowDesigner(TRep &rep) = 0;
};
void SetReportWindows(TReportWindows *windows);
TReportWindows *ReportWindows();

class TRep : public QObject
{
    Q_OBJECT
public:
    explicit TRep(QObject *parent = nullptr);
    ~TRep() override;

    // Variables reach templates as text. An empty name is ignored; an empty value is kept as " ".
    void SetVariable(const QString &name, const QString &value);
    // The listed value of name; false (value unchanged) when it is not listed.
    bool GetVariableValue(const QString &name, QString &value) const;
    const QList<QPair<QString, QString>> &Variables() const { return m_variables; }

    // Binds a data set under name; the data set must outlive the runner.
    void AddDataSet(const QString &name, TDataSet *dataSet);
    // Binds each under "d0", "d1", … in list order.
    void AddDataSets(const QList<TDataSet *> &dataSets);
    // Binds rows that are not an application data set (the runner keeps them).
    void AddDataSource(const QString &name, std::unique_ptr<TReportDataSource> source);
    void ClearDataSets();
    // The bound data sets by name, in binding order.
    QList<QPair<QString, const TReportDataSource *>> DataSources() const;
    // The data set bound under name, or null (for the designer's field tree).
    const TReportDataSource *DataSource(const QString &name) const;

    // The template last loaded (or opened from a file in the designer) and the Id it belongs to.
    TReportTemplate &Template() { return m_template; }
    const TReportTemplate &Template() const { return m_template; }
    int TemplateId() const { return m_templateId; }
    void SetTemplateId(int id) { m_templateId = id; }

    // The template store. LoadTemplate of an Id without a row or without bytes gives an empty template
    // (and still makes Id the current one); bytes that are not a template throw EReportError.
    void LoadTemplate(int id);
    void AddTemplate(int groupId, const QString &title);
    void DeleteTemplate(int id);
    void RenameTemplate(int id, const QString &title);
    // Writes the current template into the row of the current Id, inserting the row when it is gone.
    void StoreTemplate();

    // An engine over the current template with the bound data sets and the variables.
    TReportEngine MakeEngine() const;
    // Prepares the current template (what the preview shows; the command line writes it to files).
    TPreparedReport Prepare(std::function<bool(int pages)> progress = {}) const;
    const TPreparedReport &LastPrepared() const { return m_lastPrepared; }

    virtual void Preview(int id);
    virtual void Design(int id);

    // The designer's hooks. Open: a template file replaces the current template and the current Id stays,
    // so a later save writes into the template being designed; false when the choice was cancelled.
    bool OpenTemplateFile();
    // Save as writes only a file; save writes the database row. Both answer done, also when cancelled.
    bool SaveTemplate(bool saveAs);

protected:
    TPreparedReport m_lastPrepared;

private:
    struct TBinding
    {
        QString Name;
        std::unique_ptr<TReportDataSource> Source;
    };
    TReportTemplate m_template;
    int m_templateId = 0;
    QList<QPair<QString, QString>> m_variables;
    std::vector<TBinding> m_bindings;
};

// A runner with the company's name, telephone, fax, address and postal code and the operator's login as
// u_Company, u_Tel, u_Fax, u_Address, u_Zip and u_Operator, taken when it is created.
class TProjRep : public TRep
{
    Q_OBJECT
public:
    explicit TProjRep(QObject *parent = nullptr);
};

// Checks the print right before a preview and the design right before designing (with the refusal message,
// without ending the action).
class TRovoRep : public TProjRep
{
    Q_OBJECT
public:
    using TProjRep::TProjRep;
    void Preview(int id) override;
    void Design(int id) override;
};

// The template file dialogs' filter.
inline constexpr const char16_t *ReportFileFilter = u"Fr3文件|*.Fr3|所有文件|*.*";
