/*
 * Holds the working copy of the operator accounts other than sa and changes the table with
 * explicit statements, updating the copy only after each statement went through. InsertOperator
 * first checks whether the login id is taken. When the copy has the row, UpdateOperator and
 * DeleteOperator go through TOptimisticWrite, with the listed values expected in the table.
 * Without it, UpdateOperator sends a plain update and DeleteOperator deletes by key alone.
 * OperatorGone supplies the message for a row another session removed.
 */
#include "operator_set.h"

#include "data/optimistic_write.h"
#include "data/text_collation.h"
#include "support/errors.h"

namespace {

TDBParameters OperatorParams(const QString &loginId, const QString &password, const QString &rights,
                             const QString &note, const QString &contact, const QString &name)
{
    // Every value, empty ones included, is sent as text. The parameter names equal the field
    // names, which UpdateOperator relies on to pair new values with fields.
    return {TextParam(QStringLiteral("LoginId"), loginId), TextParam(QStringLiteral("Password"), password),
            TextParam(QStringLiteral("Name"), name),       TextParam(QStringLiteral("Contact"), contact),
            TextParam(QStringLiteral("Note"), note),       TextParam(QStringLiteral("Rights"), rights)};
}

// An update or delete of an operator another session deleted meanwhile.
QString OperatorGone(const QString &loginId)
{
    return QStringLiteral("操作员 %1 已不存在,可能已被其他用户删除.").arg(loginId);
}

} // namespace

TOperatorSet::TOperatorSet(QObject *parent)
    : TRecordSet(parent),
      m_loginId(AddField(TFieldType::String, QStringLiteral("LoginId"), -1, true, QStringLiteral("登陆名"))),
      m_password(AddField(TFieldType::String, QStringLiteral("Password"), -1, true, QStringLiteral("密码"))),
      m_name(AddField(TFieldType::String, QStringLiteral("Name"), -1, true, QStringLiteral("姓名"))),
      m_contact(
          AddField(TFieldType::String, QStringLiteral("Contact"), -1, true, QStringLiteral("联系方式"))),
      m_note(AddField(TFieldType::String, QStringLiteral("Note"), -1, true, QStringLiteral("备注"))),
      m_rights(AddField(TFieldType::Memo, QStringLiteral("Rights"), -1, true, QStringLiteral("权限")))
{
    Query(QStringLiteral("select * from operator where LoginId<>'sa'"));
}

bool TOperatorSet::FindLogin(const QString &loginId)
{
    TDataSet *data = DataSet();
    data->CheckBrowseMode();
    // A linear scan over all rows where the first match wins; SetRecNo counts from 1, hence row +
    // 1.
    for (int row = 0; row < data->RecordCount(); ++row) {
        if (SameTextIgnoringCase(data->RowValue(row, m_loginId->Index()).toString(), loginId)) {
            data->SetRecNo(row + 1);
            return true;
        }
    }
    return false;
}

void TOperatorSet::SetRowValues(const QString &password, const QString &rights, const QString &note,
                                const QString &contact, const QString &name)
{
    m_name->SetAsString(name);
    m_password->SetAsString(password);
    m_contact->SetAsString(contact);
    m_note->SetAsString(note);
    m_rights->SetAsString(rights);
}

void TOperatorSet::InsertOperator(const QString &loginId, const QString &password, const QString &rights,
                                  const QString &note, const QString &contact, const QString &name)
{
    // the key of the table would refuse it too, but with the driver's words; letters compare without case
    // as they do at the login
    GlobalRecordSet().Query(QStringLiteral("select count(*) from operator where LoginId=:LoginId"),
                            {TextParam(QStringLiteral("LoginId"), loginId)});
    // Any count above zero refuses the id before anything is written.
    if (GlobalRecordSet().DataSet()->Field(0)->AsInteger() > 0)
        throw Exception(QStringLiteral("登陆名已存在,请换一个."));
    GlobalDatabase().Execute(
        QStringLiteral("insert into operator(LoginId,[Password],Name,Contact,[Note],Rights)"
                       "values(:LoginId,:Password,:Name,:Contact,:Note,:Rights)"),
        OperatorParams(loginId, password, rights, note, contact, name));
    // With the copy closed, only the table changes. Otherwise the new row is appended and posted.
    // A failure while setting fields or posting cancels the append, so the copy keeps no half-made
    // row, then the error is rethrown.
    TDataSet *data = DataSet();
    if (!data->Active())
        return;
    data->Append();
    try {
        m_loginId->SetAsString(loginId);
        SetRowValues(password, rights, note, contact, name);
        data->Post();
    } catch (...) {
        data->Cancel();
        throw;
    }
}

QList<std::pair<QString, TField *>> TOperatorSet::EditedColumns() const
{
    // Bracketed names are quoted as in the statements. LoginId is absent: it is the key and is
    // never edited.
    return {{QStringLiteral("[Password]"), m_password},
            {QStringLiteral("Name"), m_name},
            {QStringLiteral("Contact"), m_contact},
            {QStringLiteral("[Note]"), m_note},
            {QStringLiteral("Rights"), m_rights}};
}

void TOperatorSet::UpdateOperator(const QString &loginId, const QString &password, const QString &rights,
                                  const QString &note, const QString &contact, const QString &name)
{
    TDataSet *data = DataSet();
    const bool listed = data->Active() && FindLogin(loginId);
    // Without the row in the copy there are no shown values to compare, so the update is written
    // as is. OperatorGone's text is passed for the case where no row matches.
    if (!listed) {
        GlobalDatabase().ExecOneRow(
            QStringLiteral(
                "update operator set [Password]=:Password,Name=:Name,Contact=:Contact,[Note]=:Note,"
                "Rights=:Rights where LoginId=:LoginId"),
            OperatorParams(loginId, password, rights, note, contact, name), OperatorGone(loginId));
        return;
    }
    // the columns the editor changed, where they still hold what the list showed
    const TDBParameters values = OperatorParams(loginId, password, rights, note, contact, name);
    TOptimisticWrite write(QStringLiteral("operator"), QStringLiteral("LoginId"), QStringLiteral("LoginId"),
                           loginId);
    // Each edited column is paired with its new value by the field's name. field->Value() is what
    // the list showed, expected in the table, and value->Value is the new text. For example, a
    // Name shown as "张三" and edited to "李四" is written only where the table still holds "张三".
    for (const auto &[column, field] : EditedColumns()) {
        const QString parameter = field->FieldName();
        const auto value = std::find_if(values.cbegin(), values.cend(),
                                        [&](const TDBParameter &p) { return p.Name == parameter; });
        write.Column(column, field->Value(), value->Value, TFieldType::String, parameter);
    }
    write.Update(GlobalDatabase(), OperatorGone(loginId));
    // The copy is edited only after write.Update returned, so a conflict or a gone row leaves it
    // as it was; a failing Post is cancelled and rethrown.
    data->Edit();
    try {
        SetRowValues(password, rights, note, contact, name);
        data->Post();
    } catch (...) {
        data->Cancel();
        throw;
    }
}

void TOperatorSet::DeleteOperator(const QString &loginId)
{
    TDataSet *data = DataSet();
    const bool listed = data->Active() && FindLogin(loginId);
    // an operator changed since the list read it is not deleted unseen
    TOptimisticWrite write(QStringLiteral("operator"), QStringLiteral("LoginId"), QStringLiteral("LoginId"),
                           loginId);
    // With the listed row, each edited column's shown value becomes a condition of the delete.
    // Without it, the delete goes by login id alone.
    if (listed) {
        for (const auto &[column, field] : EditedColumns())
            write.Check(column, field->Value(), TFieldType::String, field->FieldName());
    }
    write.Delete(GlobalDatabase(), OperatorGone(loginId));
    // TRecordSet::Delete removes the current row, which FindLogin has just made the matching one.
    if (listed)
        TRecordSet::Delete();
}
