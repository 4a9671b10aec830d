/*
 * Base of the record editing dialogs: a subclass binds its boxes with BindTo, and OK is accepted
 * only after the binder has moved pending input into the row and CloseRecordEditor has saved that
 * row.
 */
#include "record_editor_frm.h"

#include "forms/field_binder.h"
#include "settings/options.h"
#include "support/interaction.h"

#include <QComboBox>

TRecordEditorFrm::TRecordEditorFrm(QWidget *parent) : TADlgFrm(parent), m_binder(new TFieldBinder(this)) {}

TRecordEditorFrm::~TRecordEditorFrm()
{
    // the boxes stop writing into the row before they go
    delete m_binder;
}

bool TRecordEditorFrm::Execute()
{
    return Interaction().ExecDialog(this) == Accepted;
}

void TRecordEditorFrm::BindTo(TAssetRecordSet *records, const QList<QPair<QWidget *, TField *>> &boxes)
{
    m_records = records;
    for (const auto &[box, field] : boxes)
        m_binder->Bind(box, field);
}

void TRecordEditorFrm::FillList(QComboBox *box, const QString &list)
{
    // clear() would drop text that is not among the entries, so the text is read first and put
    // back.
    const QString typed = box->currentText();
    box->clear();
    box->addItems(TRovoOptions::Entries(list));
    box->setCurrentText(typed);
}

bool TRecordEditorFrm::CanCloseOk()
{
    // With no set bound there is no row to save, so OK closes at once.
    if (!m_records)
        return true;
    // UpdateRecord comes first; when it fails the save is skipped and the dialog stays open.
    return m_binder->UpdateRecord() && CloseRecordEditor(*m_records, true);
}
