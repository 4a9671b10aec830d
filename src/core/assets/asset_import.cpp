/*
 * Builds the import's field mapping for assets, checks one imported row against the asset editor's
 * rules, and stores the loaded rows in one transaction. AssetImportMapping gives LoadImportRows
 * its target fields, their aliases and a converter for the method column. LoadAssetImportRows
 * passes CheckAssetImportRow to LoadImportRows as the per-row check; that check runs the editor's
 * rules on an in-memory editor. ImportAssetRows runs the same check again over every row before
 * anything is saved, then saves each row through TAssetsSet::Save with whole-row updates on. If
 * the save fails, the rows inserted during it have their ids cleared again.
 */
#include "asset_import.h"

#include "asset_changes.h"
#include "asset_editor.h"
#include "asset_set.h"
#include "data/database.h"
#include "data/dataset.h"
#include "data/field.h"
#include "method_set.h"
#include "support/errors.h"

#include <QHash>
#include <QScopeGuard>

TImportMappings AssetImportMapping(const TCustomAssetsSet &assets)
{
    // The order of this list is the order of the mapping rows. Id, EndDateCalc, MethodName,
    // Reduced and the reduce fields are not offered for import.
    const QList<TField *> fields{
        assets.CodeFld(),        assets.NameFld(),        assets.KindFld(),     assets.PartNoFld(),
        assets.GBCodeFld(),      assets.ConfigFld(),      assets.FactoryFld(),  assets.BuildDateFld(),
        assets.QtyFld(),         assets.PriceFld(),       assets.UnitFld(),     assets.AddKindFld(),
        assets.UseDeptFld(),     assets.UseStateFld(),    assets.LayPlaceFld(), assets.DepositaryFld(),
        assets.AccountDateFld(), assets.OriginValueFld(), assets.EndValueFld(), assets.EndValueRateFld(),
        assets.UseYearsFld(),    assets.AssetNoteFld(),   assets.MethodIdFld(), assets.Str1Fld(),
        assets.Str2Fld(),        assets.Str3Fld(),        assets.Str4Fld(),     assets.Str5Fld(),
        assets.Str6Fld(),        assets.Float1Fld(),      assets.Float2Fld(),   assets.Float3Fld(),
        assets.Date1Fld(),       assets.Date2Fld(),       assets.Date3Fld()};
    TImportMappings mapping;
    mapping.reserve(fields.size());
    for (const TField *field : fields) {
        // Each row starts with the field's display label, so a custom field is offered under the
        // caption the user gave it.
        TImportMapping row{field->FieldName(), field->DisplayLabel(), QString()};
        // An editor box caption becomes an alias only when it is non-empty and differs from the
        // label, so the label is not listed twice.
        for (const TAssetEditorProperty &property : AssetEditorProperties())
            if (property.Column == row.FieldName && !property.Caption.isEmpty() &&
                property.Caption != row.Label)
                row.Aliases.append(property.Caption);
        mapping.append(row);
    }
    // Appends extra aliases to the row of one field. A field name with no row in the mapping is
    // silently ignored.
    const auto alias = [&mapping](const QString &fieldName, const QStringList &names) {
        for (TImportMapping &row : mapping)
            if (row.FieldName == fieldName)
                row.Aliases += names;
    };
    // the captions of other lists and the words clerks use for them
    alias(QStringLiteral("Depositary"), {QStringLiteral("保管人")});
    alias(QStringLiteral("MethodId"), {QStringLiteral("折旧法")});
    alias(QStringLiteral("EndValueRate"), {QStringLiteral("净残率")});

    // the method by its code or its name
    QStringList names;
    QList<int> ids;
    {
        // The methods are read once, into two parallel lists where index i of ids and names comes
        // from the same method row. The converter captures these lists by value, so it does not
        // need the method set after this block ends.
        TMethodSet methods;
        TDataSet *ds = methods.DataSet();
        for (ds->First(); !ds->Eof(); ds->Next()) {
            ids.append(methods.IdFld()->AsInteger());
            names.append(methods.NameFld()->AsString());
        }
    }
    for (TImportMapping &row : mapping) {
        if (row.FieldName != QLatin1String("MethodId"))
            continue;
        // The trimmed cell is taken first as a stored method Id, then as an exact method name. For
        // example, "2" gives 2 when 2 is among ids; a number that is not an Id falls through to
        // the name lookup; a name gives the Id at the same position.
        row.Convert = [names, ids](const QVariant &cell) -> QVariant {
            const QString text = SheetCellText(cell).trimmed();
            bool isNumber = false;
            const int code = text.toInt(&isNumber);
            if (isNumber && ids.contains(code))
                return code;
            const qsizetype byName = names.indexOf(text);
            if (byName >= 0)
                return ids.at(byName);
            QStringList allowed;
            for (qsizetype i = 0; i < ids.size(); ++i)
                allowed.append(QStringLiteral("%1 %2").arg(ids.at(i)).arg(names.at(i)));
            // The range quotes the first and last Id as read. With no methods, both the range and
            // the list of allowed values are empty.
            const QString range =
                ids.isEmpty() ? QString() : QStringLiteral("%1–%2").arg(ids.first()).arg(ids.last());
            throw EConvertError(QStringLiteral("\"%1\" 不是折旧方法: 应当是代码 %2 或方法的名称(%3).")
                                    .arg(text, range, allowed.join(QStringLiteral(", "))));
        };
    }
    return mapping;
}

namespace {

// The editor's boxes held in memory, for running its rules on a row without a window.
class TRowEditor : public TAssetEditor
{
public:
    // The window-only calls do nothing here. Execute returns false, so no dialog is ever shown for
    // this editor.
    void SetTitle(const QString &) override {}
    void SetAfterOkVisible(bool) override {}
    void SetMethodItems(const QStringList &items) override { m_methods = items; }
    QStringList MethodItems() const override { return m_methods; }
    int AfterOk() const override { return AfterOkClose; }
    bool Execute() override { return false; }
    // Boxes are keyed by property name, and a box that was never set reads as an empty string.
    QString BoxText(const QString &property) const override { return m_boxes.value(property); }
    void SetBoxText(const QString &property, const QString &text) override { m_boxes.insert(property, text); }
    int MethodIndex() const override { return m_method; }
    void SetMethodIndex(int index) override { m_method = index; }

private:
    QHash<QString, QString> m_boxes;
    QStringList m_methods;
    int m_method = 0;
};

} // namespace

QList<TImportFault> CheckAssetImportRow(TCustomAssetsSet &assets)
{
    TRowEditor editor;
    TDataSet *ds = assets.DataSet();
    QList<TImportFault> faults;
    // the row into the editor's boxes, as FillAssetEditor does, with a value the boxes cannot show named
    for (const TAssetEditorProperty &property : AssetEditorProperties()) {
        try {
            // SetValue turns the field's value into box text, and a value it cannot express raises
            // EConvertError. Errors are collected per column, so every unshowable value of the row
            // is reported, not only the first.
            editor.SetValue(property.Name, ds->FieldByName(property.Column)->Value());
        } catch (const EConvertError &error) {
            faults.append({property.Column, error.Message()});
        }
    }
    // Conversion faults end the check here, before any derived value is written back into the row.
    if (!faults.isEmpty())
        return faults;
    // Runs one of the editor's enter handlers only for a field the row leaves null, then writes
    // the box's resulting value back into the dataset field. A field that already has a value is
    // kept as given.
    const auto derive = [&](const QString &property, void (TAssetEditor::*enter)()) {
        TField *field = ds->FieldByName(AssetEditorProperty(property).Column);
        if (!field->IsNull())
            return;
        (editor.*enter)();
        field->SetValue(editor.Value(property));
    };
    try {
        // OriginValue comes first so that the residual value derived next can use an origin value
        // that was just computed.
        derive(QStringLiteral("OriginValue"), &TAssetEditor::EnterOriginValue);
        derive(QStringLiteral("EndValue"), &TAssetEditor::EnterEndValue);
    } catch (const EConvertError &error) {
        // A failure in either derivation is reported against the OriginValue column.
        faults.append({QStringLiteral("OriginValue"), error.Message()});
        return faults;
    }
    // what the editor refuses when its values are read: amounts and lives beyond their bounds
    for (const TAssetEditorProperty &property : AssetEditorProperties()) {
        // The method box is not read in this loop.
        if (property.Kind == TAssetEditorKind::Method)
            continue;
        try {
            // Reading a value is what applies the editor's bounds; the value itself is discarded.
            editor.Value(property.Name);
        } catch (const EConvertError &error) {
            faults.append({property.Column, error.Message()});
        }
    }
    if (!faults.isEmpty())
        return faults;
    // Only a row that passes every conversion and bound reaches the editor's OK checks. Each
    // problem is mapped from its property to its column.
    for (const TAssetEditorProblem &problem : editor.Check())
        faults.append({AssetEditorProperty(problem.Property).Column, problem.Message});
    return faults;
}

TImportLoad LoadAssetImportRows(const TSheetData &sheet, const TImportMappings &mapping, TAssetsSet &target,
                                const TImportProgress &progress)
{
    // The check runs against target, so it sees the row LoadImportRows has just placed in target's
    // dataset.
    return LoadImportRows(sheet, mapping, *target.DataSet(), progress,
                          [&target] { return CheckAssetImportRow(target); });
}

int ImportAssetRows(TAssetsSet &target, const TImportProgress &progress)
{
    TDataSet *ds = target.DataSet();
    // every row as the editor would take it, before anything is stored (the preview can be edited)
    {
        // Every row is checked before any is saved, so one bad row keeps the whole import from
        // storing anything.
        QStringList refused;
        for (ds->First(); !ds->Eof(); ds->Next()) {
            QStringList reasons;
            for (int f = 0; f < ds->FieldCount(); ++f) {
                const TField *field = ds->Field(f);
                try {
                    // A text value wider than its column is collected as one of this row's
                    // reasons.
                    CheckTextWidth(*field, field->Value());
                } catch (const EConvertError &error) {
                    reasons.append(error.Message());
                }
            }
            // CheckAssetImportRow may write derived values into the row, so the row is put into
            // edit state around the check and posted afterwards. This keeps the derived values for
            // the save below.
            ds->Edit();
            for (const TImportFault &fault : CheckAssetImportRow(target))
                reasons.append(fault.Reason.simplified());
            ds->Post();
            if (!reasons.isEmpty())
                refused.append(QStringLiteral("第 %1 行: %2").arg(ds->RecNo()).arg(reasons.join(u' ')));
        }
        if (!refused.isEmpty())
            throw EConvertError(QStringLiteral("以下各行不能保存,没有导入任何数据:\r\n%1")
                                    .arg(refused.join(QStringLiteral("\r\n"))));
    }
    // the rows that get their id from this import, by position
    QList<int> inserted;
    // a row with an Id replaces the stored asset as a whole
    target.SetWholeRows(true);
    // The guard turns whole-row updates off again on every exit, including a thrown error.
    const auto edits = qScopeGuard([&target] { target.SetWholeRows(false); });
    // Controls stay disabled while the loop moves through the rows, and the guard enables them
    // again on any exit.
    ds->DisableControls();
    const auto enable = qScopeGuard([ds] { ds->EnableControls(); });
    try {
        TTransaction transaction(GlobalDatabase());
        int done = 0;
        for (ds->First(); !ds->Eof(); ds->Next()) {
            // The Id is read before Save, because Save assigns a new key; 0 marks a row that will
            // be inserted.
            const bool isNew = target.IdFld()->AsInteger() == 0;
            ds->Edit();
            target.Save();
            // Record numbers are kept rather than ids, because on failure the rows must be found
            // by position to clear the ids they were given.
            if (isNew)
                inserted.append(ds->RecNo());
            ++done;
            // The progress callback is optional and receives the count of rows saved so far.
            if (progress)
                progress(done);
        }
        // Commit is reached only after every row has saved.
        transaction.Commit();
        // every open list of assets shows the new rows
        NotifyAssetsChanged({}, &target);
        return done;
    } catch (...) {
        // the rolled-back rows are new again
        const int current = ds->RecNo();
        for (const int recNo : std::as_const(inserted)) {
            ds->SetRecNo(recNo);
            ds->Edit();
            // Clearing the Id marks the row as new again, so the next attempt inserts it once
            // more.
            target.IdFld()->Clear();
            ds->Post();
        }
        if (current > 0)
            ds->SetRecNo(current);
        throw;
    }
}
