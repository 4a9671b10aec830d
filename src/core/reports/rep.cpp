/*
 * Runs one report action. A TRep collects text variables and named data sources, loads a template
 * from the report table by Id, and builds a TReportEngine over them. It then either hands itself
 * to the installed report windows or prepares the pages itself. The template Id stays current
 * through loads, file opens and damaged templates, so StoreTemplate writes back to the row that
 * was asked for. TProjRep fills in company and operator variables at creation, and TRovoRep checks
 * the operator's rights before previewing or designing.
 */
#include "rep.h"

#include "data/database.h"
#include "data/dataset.h"
#include "data/record_set.h"
#include "settings/company.h"
#include "support/interaction.h"
#include "support/messages.h"
#include "users/operator.h"
#include "users/rights.h"

namespace {

// One pointer for the whole process, null until SetReportWindows. Preview and Design read it on
// each call.
TReportWindows *g_reportWindows = nullptr;

QString FileFilter()
{
    // The filter is a UTF-16 literal, so its Chinese text needs no codec.
    return QString::fromUtf16(ReportFileFilter);
}

} // namespace

void SetReportWindows(TReportWindows *windows)
{
    g_reportWindows = windows;
}

TReportWindows *ReportWindows()
{
    return g_reportWindows;
}

TRep::TRep(QObject *parent) : QObject(parent) {}

TRep::~TRep()
{
    // Destroys the owned sources while the runner's other members still exist.
    ClearDataSets();
}

void TRep::SetVariable(const QString &name, const QString &value)
{
    if (name.isEmpty())
        return;
    // An empty value is still stored, so GetVariableValue returns true for it. For example, a
    // blank company fax still counts as listed.
    const QString stored = value.isEmpty() ? QStringLiteral(" ") : value;
    // A name already listed keeps its place and takes the new value; a new name goes to the end.
    for (auto &variable : m_variables) {
        if (variable.first == name) {
            variable.second = stored;
            return;
        }
    }
    m_variables.append({name, stored});
}

bool TRep::GetVariableValue(const QString &name, QString &value) const
{
    // A linear search with exact, case-sensitive comparison; the first match wins.
    for (const auto &variable : m_variables) {
        if (variable.first == name) {
            value = variable.second;
            return true;
        }
    }
    return false;
}

void TRep::AddDataSet(const QString &name, TDataSet *dataSet)
{
    AddDataSource(name, std::make_unique<TDataSetSource>(dataSet));
}

void TRep::AddDataSets(const QList<TDataSet *> &dataSets)
{
    // Example: three data sets become d0, d1 and d2. A second call starts again at d0 and adds
    // another binding with that name rather than replacing the first.
    for (int i = 0; i < dataSets.size(); ++i)
        AddDataSet(QStringLiteral("d%1").arg(i), dataSets.at(i));
}

void TRep::AddDataSource(const QString &name, std::unique_ptr<TReportDataSource> source)
{
    // Duplicate names are accepted. DataSource then returns the first one bound, while MakeEngine
    // passes all of them on.
    m_bindings.push_back(TBinding{name, std::move(source)});
}

void TRep::ClearDataSets()
{
    // Popping from the back destroys the owned sources in reverse binding order.
    while (!m_bindings.empty())
        m_bindings.pop_back();
}

QList<QPair<QString, const TReportDataSource *>> TRep::DataSources() const
{
    QList<QPair<QString, const TReportDataSource *>> result;
    // The pointers stay owned by the runner and remain valid until ClearDataSets or destruction.
    for (const TBinding &binding : m_bindings)
        result.append({binding.Name, binding.Source.get()});
    return result;
}

const TReportDataSource *TRep::DataSource(const QString &name) const
{
    for (const TBinding &binding : m_bindings) {
        if (binding.Name == name)
            return binding.Source.get();
    }
    return nullptr;
}

void TRep::LoadTemplate(int id)
{
    // Cleared first, so an Id without a row or bytes leaves an empty template instead of the
    // previous one.
    m_template.Clear();
    TRecordSet reader;
    reader.Query(QStringLiteral("select * from report where Id=:Id"), {DBParam(QStringLiteral("Id"), id)});
    TDataSet *data = reader.DataSet();
    QByteArray bytes;
    if (!data->IsEmpty()) {
        data->First();
        // Only the first row's Fr3File bytes are read.
        bytes = data->FieldByName(QStringLiteral("Fr3File"))->Value().toByteArray();
    }
    // The Id becomes the current one also when nothing could be read, so that a save from the designer
    // writes into the template that was asked for.
    m_templateId = id;
    // FromXml throws on bytes that are not a template. By then the Id is already current and the
    // template is empty.
    if (!bytes.isEmpty())
        m_template = TReportTemplate::FromXml(bytes);
}

void TRep::AddTemplate(int groupId, const QString &title)
{
    // The lambda reads the highest Id in report, and InsertWithNewKey receives it together with
    // the insert. Fr3File is not written here.
    GlobalDatabase().InsertWithNewKey(
        [&] { return HighestKey(QStringLiteral("select top 1 Id from report order by Id desc")); },
        QStringLiteral("insert into report(Id,GrpId,Title)values(:Id,:GroupId,:Title)"),
        {DBParam(QStringLiteral("Id"), 0), DBParam(QStringLiteral("GroupId"), groupId),
         DBParam(QStringLiteral("Title"), title)});
}

void TRep::DeleteTemplate(int id)
{
    GlobalDatabase().Execute(QStringLiteral("delete from report where Id=:Id"),
                             {DBParam(QStringLiteral("Id"), id)});
}

void TRep::RenameTemplate(int id, const QString &title)
{
    GlobalDatabase().Execute(QStringLiteral("update report set Title=:Title where Id=:Id"),
                             {DBParam(QStringLiteral("Title"), title), DBParam(QStringLiteral("Id"), id)});
}

void TRep::StoreTemplate()
{
    const QByteArray bytes = m_template.ToXml();
    const TDBParameters id{DBParam(QStringLiteral("Id"), m_templateId)};
    // The XML goes as a separate blob parameter next to the plain Id parameter.
    const TxDBParameters blob{TxDBParameter{QStringLiteral("Fr3File"), bytes}};
    // A row deleted while its template was designed comes back under the same Id.
    if (GlobalRecordSet().Query(QStringLiteral("select 1 from report where Id=:Id"), id) > 0)
        GlobalDatabase().Execute(QStringLiteral("update report set Fr3File=:Fr3File where Id=:Id"), id, blob);
    else
        GlobalDatabase().Execute(QStringLiteral("insert into report (Fr3File,Id)values(:Fr3File,:Id)"), id,
                                 blob);
}

TReportEngine TRep::MakeEngine() const
{
    // Sources are passed by pointer, so the engine must not outlive this runner or its bindings.
    TReportEngine engine(m_template);
    for (const TBinding &binding : m_bindings)
        engine.AddDataSet(binding.Name, binding.Source.get());
    engine.SetVariables(
        [this](const QString &name, QString &value) { return GetVariableValue(name, value); });
    return engine;
}

TPreparedReport TRep::Prepare(std::function<bool(int)> progress) const
{
    TReportEngine engine = MakeEngine();
    engine.SetProgress(std::move(progress));
    return engine.Prepare();
}

void TRep::Preview(int id)
{
    // A damaged template throws here, before the old pages are dropped.
    LoadTemplate(id);
    // Pages of an earlier preview are dropped before the new ones are made.
    m_lastPrepared = TPreparedReport();
    // With windows installed, the preview window prepares the pages and LastPrepared stays empty.
    // Without them, the pages are kept for the caller.
    if (TReportWindows *windows = ReportWindows())
        windows->ShowPreview(*this);
    else
        m_lastPrepared = Prepare();
}

void TRep::Design(int id)
{
    try {
        LoadTemplate(id);
    } catch (const EReportError &error) {
        // A damaged template opens as a blank one with the reason; the stored bytes stay as they are unless
        // the person saves, so nothing is lost by looking.
        m_template.Clear();
        // Set to id so a save from the designer still writes into the damaged template's row.
        m_templateId = id;
        ShowWarning(QStringLiteral(
                        "报表模板 %1 已损坏, 设计器以空白模板打开.\r\n%2\r\n不保存就不会改动数据库中的模板.")
                        .arg(id)
                        .arg(error.Message()));
    }
    // Without installed windows, the loaded or blank template is simply left in place.
    if (TReportWindows *windows = ReportWindows())
        windows->ShowDesigner(*this);
}

bool TRep::OpenTemplateFile()
{
    const QString path = Interaction().OpenFileName(QString(), QString(), FileFilter());
    if (path.isEmpty())
        return false;
    const int id = m_templateId;
    // If LoadFromFile throws, the assignment never happens, so the current template and Id stay as
    // they were.
    m_template = TReportTemplate::LoadFromFile(path);
    m_templateId = id;
    return true;
}

bool TRep::SaveTemplate(bool saveAs)
{
    if (!saveAs) {
        StoreTemplate();
        return true;
    }
    // The dialog suggests the fr3 extension, and an empty path means the choice was cancelled.
    const QString path = Interaction().SaveFileAs(QString(), QString(), FileFilter(), QStringLiteral("fr3"));
    if (path.isEmpty())
        return true;
    m_template.SaveToFile(path);
    return true;
}

TProjRep::TProjRep(QObject *parent) : TRep(parent)
{
    const TCompany &company = GlobalCompany();
    // Empty company fields are stored as " " by SetVariable, so templates always find all six
    // names.
    SetVariable(QStringLiteral("u_Company"), company.CompanyName);
    SetVariable(QStringLiteral("u_Tel"), company.Tel);
    SetVariable(QStringLiteral("u_Fax"), company.Fax);
    SetVariable(QStringLiteral("u_Address"), company.Address);
    SetVariable(QStringLiteral("u_Zip"), company.Zip);
    SetVariable(QStringLiteral("u_Operator"), CurrentOperator().LoginId);
}

void TRovoRep::Preview(int id)
{
    // Without the right, nothing is loaded or prepared, so LastPrepared keeps any earlier pages.
    if (CurrentOperator().CheckRight(Right::Print, false))
        TProjRep::Preview(id);
}

void TRovoRep::Design(int id)
{
    // Without the design right, the designer does not open, and the current template and Id are
    // unchanged.
    if (CurrentOperator().CheckRight(Right::PrintDesign, false))
        TProjRep::Design(id);
}
