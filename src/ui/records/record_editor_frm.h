#pragma once
// The editing dialogs of an asset's records (a repair, an accessory): their boxes bound to the current row
// of the record set, which the window put into edit or append state; OK saves the row and stays open when
// that fails.

#include "forms/a_dlg_frm.h"
#include "records/asset_record_ledger.h"

class QComboBox;
class TFieldBinder;

class TRecordEditorFrm : public TADlgFrm, public TRecordEditor
{
    Q_OBJECT

public:
    ~TRecordEditorFrm() override;

    // Runs the dialog through the interaction layer; true when it closed with OK.
    bool Execute() override;

protected:
    explicit TRecordEditorFrm(QWidget *parent = nullptr);

    // Binds each box to its field of records' current row (the set is not owned).
    void BindTo(TAssetRecordSet *records, const QList<QPair<QWidget *, TField *>> &boxes);
    // Fills a drop-down box with the entries of a pick list, keeping its text.
    static void FillList(QComboBox *box, const QString &list);

    // What is still being typed goes into the row first; then the row is saved.
    bool CanCloseOk() override;

private:
    TFieldBinder *m_binder;
    TAssetRecordSet *m_records = nullptr;
};
