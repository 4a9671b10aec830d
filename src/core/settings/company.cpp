/*
 * Keeps the company row with Id 0 in a TCompany and writes it back. LoadCompany copies the row
 * through the shared scratch record set and snapshots it in m_read. SaveCompany then chooses
 * between a column-by-column optimistic update against that snapshot, a plain update and an
 * insert. EditCompany runs the dialog in a loop until a save succeeds or the dialog is cancelled.
 */
#include "company.h"

#include "app/ini_file.h"
#include "data/database.h"
#include "data/optimistic_write.h"
#include "data/record_set.h"
#include "support/errors.h"
#include "support/messages.h"

namespace {

// The only row the program uses.
constexpr int CompanyRowId = 0;

// The columns after Id, in the order Values gives them.
const char *const CompanyColumns[] = {"CompanyName", "Manager", "Tel",     "Fax",
                                      "Address",     "Zip",     "Profile", "Updated"};

} // namespace

void TCompany::LoadCompany()
{
    // With fewer or more than one row this returns with the object and m_read unchanged, so a save
    // without a stored row inserts.
    TRecordSet &scratch = GlobalRecordSet();
    if (scratch.Query(QStringLiteral("select * from Company where Id=:Id"),
                      {DBParam(QStringLiteral("Id"), CompanyRowId)}) != 1)
        return;
    TDataSet *data = scratch.DataSet();
    data->First();
    Id = data->FieldByName(QStringLiteral("Id"))->AsInteger();
    CompanyName = data->FieldByName(QStringLiteral("CompanyName"))->AsString();
    Manager = data->FieldByName(QStringLiteral("Manager"))->AsString();
    Tel = data->FieldByName(QStringLiteral("Tel"))->AsString();
    Fax = data->FieldByName(QStringLiteral("Fax"))->AsString();
    Address = data->FieldByName(QStringLiteral("Address"))->AsString();
    Zip = data->FieldByName(QStringLiteral("Zip"))->AsString();
    Profile = data->FieldByName(QStringLiteral("Profile"))->AsString();
    Updated = data->FieldByName(QStringLiteral("Updated"))->AsBoolean();
    // The snapshot SaveCompany compares against to find the columns changed here and by others.
    m_read = Values();
}

QVariantList TCompany::Values() const
{
    // Index i must match CompanyColumns[i] and params[i + 1] in SaveCompany; Updated goes in as
    // the int 0 or 1.
    return {CompanyName, Manager, Tel, Fax, Address, Zip, Profile, int(Updated)};
}

bool TCompany::CompanyExists() const
{
    return GlobalRecordSet().Query(QStringLiteral("select 1 from Company where Id=:Id"),
                                   {DBParam(QStringLiteral("Id"), Id)}) == 1;
}

void TCompany::SaveCompany() const
{
    const TDBParameters params{DBParam(QStringLiteral("Id"), Id),
                               TextParam(QStringLiteral("CompanyName"), CompanyName),
                               TextParam(QStringLiteral("Manager"), Manager),
                               TextParam(QStringLiteral("Tel"), Tel),
                               TextParam(QStringLiteral("Fax"), Fax),
                               TextParam(QStringLiteral("Address"), Address),
                               TextParam(QStringLiteral("Zip"), Zip),
                               TextParam(QStringLiteral("Profile"), Profile),
                               DBParam(QStringLiteral("Updated"), Updated)};
    const QString gone = QStringLiteral("公司信息已不存在,可能已被其他用户删除.");
    // A loaded object whose row exists gets the optimistic write, an unloaded one overwrites the
    // existing row whole, and no row means an insert. The else branch queries CompanyExists again,
    // and a row deleted before the update makes ExecOneRow fail with the gone message.
    if (CompanyExists() && !m_read.isEmpty()) {
        TOptimisticWrite write(QStringLiteral("Company"), QStringLiteral("Id"), QStringLiteral("Id"), Id);
        const QVariantList values = Values();
        for (int i = 0; i < values.size(); ++i) {
            // params starts with Id, hence i + 1: i = 0 pairs CompanyName with params[1]. The last
            // column, Updated, passes its int from Values as Boolean; the others pass their text
            // parameter as String.
            const bool flag = i == values.size() - 1;
            write.Column(QString::fromLatin1(CompanyColumns[i]), m_read.at(i),
                         flag ? values.at(i) : params.at(i + 1).Value,
                         flag ? TFieldType::Boolean : TFieldType::String);
        }
        write.Update(GlobalDatabase(), gone);
    } else if (CompanyExists()) {
        GlobalDatabase().ExecOneRow(
            QStringLiteral("update Company set CompanyName=:CompanyName,Manager=:Manager,Tel=:Tel,Fax=:Fax,"
                           "Address=:Address,Zip=:Zip,Profile=:Profile,Updated=:Updated where Id=:Id"),
            params, gone);
    } else
        GlobalDatabase().Execute(
            QStringLiteral("insert into Company(Id,CompanyName,Manager,Tel,Fax,Address,Zip,Profile,Updated) "
                           "values (:Id,:CompanyName,:Manager,:Tel,:Fax,:Address,:Zip,:Profile,:Updated)"),
            params);
    // m_read is mutable so this const save can move the snapshot to what was just written, the
    // base of the next save.
    m_read = Values();
}

bool TCompany::HasCompanyName() const
{
    // GBK takes two bytes for a Chinese character and one for an ASCII letter, so four Chinese
    // characters or eight Latin letters both pass.
    return TIniFile::ToGbk(CompanyName).size() >= 8;
}

bool TCompany::EditCompany(TCompanyPrompt &prompt, bool readOnly)
{
    prompt.SetReadOnly(readOnly);
    prompt.FillFrom(*this);
    for (;;) {
        // A read-only view still shows the dialog once, then returns false whatever button closed
        // it.
        if (!prompt.Execute() || readOnly)
            return false;
        const TCompany before = *this;
        prompt.CopyTo(*this);
        try {
            SaveCompany();
            return true;
        } catch (const EDatabaseError &error) {
            ShowInfo(error.Message());
            // Without a stored row the reload changes nothing, so the values before the edit come back
            // first: what failed to save must not pass for the company's data.
            *this = before;
            LoadCompany();
        }
    }
}

TCompany &GlobalCompany()
{
    static TCompany company;
    return company;
}
