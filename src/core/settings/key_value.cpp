/*
 * Reads and writes settings kept as rows of table keyvalue, one [Value] per integer KeyId. Reads
 * go through the shared scratch record set. A missing row or a null becomes an invalid QVariant,
 * which the typed getters replace with their default. Writes either insert or update the row, or
 * compare the value read earlier with what the row holds now before updating.
 */
#include "key_value.h"

#include "data/database.h"
#include "data/optimistic_write.h"
#include "data/record_set.h"
#include "support/errors.h"

namespace {

TDBParameter KeyParam(int key)
{
    return DBParam(QStringLiteral("KeyId"), key);
}

// A text is stored as text even when it is a null QString (the drivers would bind that as null, which
// reads back as "no value" and brings back the default).
QVariant StoredForm(const QVariant &value)
{
    if (value.typeId() == QMetaType::QString && value.toString().isNull())
        return QVariant(QStringLiteral(""));
    return value;
}

} // namespace

QVariant TKeyValue::GetValue(int key) const
{
    TRecordSet &scratch = GlobalRecordSet();
    if (scratch.Query(QStringLiteral("select [Value] from keyvalue where KeyId=:KeyId"), {KeyParam(key)}) ==
        0)
        return {};
    scratch.DataSet()->First();
    const QVariant value = scratch.DataSet()->Field(0)->Value();
    // A missing row and a stored null both give an invalid QVariant, so callers cannot tell them
    // apart.
    return value.isNull() ? QVariant() : value;
}

QString TKeyValue::GetText(int key, const QString &defaultText) const
{
    const QVariant value = GetValue(key);
    if (!value.isValid())
        return defaultText;
    return value.toString();
}

bool TKeyValue::GetBool(int key, bool defaultValue) const
{
    const QVariant value = GetValue(key);
    if (!value.isValid())
        return defaultValue;
    // QVariant::toBool makes text true unless it is empty, "0" or "false", so a stored "0" reads
    // back as false.
    return value.toBool();
}

void TKeyValue::SetValue(int key, const QVariant &value) const
{
    const TDBParameters params{KeyParam(key), DBParam(QStringLiteral("Value"), StoredForm(value))};
    // Looks for the row, then inserts or updates it; a row deleted between the two steps makes
    // ExecOneRow fail with the key in its message.
    if (GlobalRecordSet().Query(QStringLiteral("select KeyId from keyvalue where KeyId=:KeyId"),
                                {KeyParam(key)}) == 0)
        GlobalDatabase().Execute(
            QStringLiteral("insert into keyvalue(KeyId, [Value]) values (:KeyId, :Value)"), params);
    else
        GlobalDatabase().ExecOneRow(QStringLiteral("update keyvalue set [Value]=:Value where KeyId=:KeyId"),
                                    params,
                                    QStringLiteral("设置项 %1 已不存在,可能已被其他用户删除.").arg(key));
}

void TKeyValue::SetValue(int key, const QVariant &value, const QVariant &read) const
{
    const QVariant stored = StoredForm(value);
    const bool exists =
        GlobalRecordSet().Query(QStringLiteral("select KeyId from keyvalue where KeyId=:KeyId"),
                                {KeyParam(key)}) != 0;
    // read is what the caller saw earlier, invalid for no row. A vanished row throws ERowGone, and
    // a row that appeared meanwhile throws EConflict. Only a row still missing is inserted, by the
    // two-argument form.
    if (!exists) {
        if (read.isValid())
            throw ERowGone(QStringLiteral("设置项 %1 已不存在,可能已被其他用户删除.").arg(key));
        SetValue(key, value);
        return;
    }
    if (!read.isValid())
        throw EConflict(ConflictMessage);
    // values are kept as text: compared as the column holds them
    TOptimisticWrite write(QStringLiteral("keyvalue"), QStringLiteral("KeyId"), QStringLiteral("KeyId"), key);
    write.Column(QStringLiteral("[Value]"), StoredForm(read), stored, TFieldType::Variant);
    write.Update(GlobalDatabase(), QStringLiteral("设置项 %1 已不存在,可能已被其他用户删除.").arg(key));
}

TKeyValue &GlobalKeyValue()
{
    static TKeyValue keyValue;
    return keyValue;
}
