/*
 * Lists the tools-menu links and runs the new, edit and delete commands on them through
 * ActionSlot, with the editor dialog doing the storing. A new link reloads the whole list, an edit
 * only retitles its line, and a delete removes its line after removing the stored link.
 */
#include "tools_frm.h"

#include "ui_tools_frm.h"

#include "support/action.h"
#include "support/errors.h"
#include "support/interaction.h"
#include "support/link.h"
#include "support/link_set.h"
#include "support/messages.h"
#include "tool_editor_frm.h"

TToolsFrm::TToolsFrm(QWidget *parent) : TAInfoDlgFrm(parent), ui(std::make_unique<Ui::TToolsFrm>())
{
    SetupUi(*ui);
    connect(ui->btnNewLink1, &QPushButton::clicked, this, ActionSlot(this, &TToolsFrm::btnNewLink1Click));
    connect(ui->btnProperty1, &QPushButton::clicked, this, ActionSlot(this, &TToolsFrm::btnProperty1Click));
    connect(ui->btnDelete1, &QPushButton::clicked, this, ActionSlot(this, &TToolsFrm::btnDelete1Click));
    connect(ui->lstLinks1, &QListWidget::itemDoubleClicked, this,
            ActionSlot(this, &TToolsFrm::btnProperty1Click));
    LoadLinks();
}

TToolsFrm::~TToolsFrm() = default;

void TToolsFrm::LoadLinks()
{
    ui->lstLinks1->clear();
    TLinkSet links;
    TDataSet *data = links.DataSet();
    for (data->First(); !data->Eof(); data->Next()) {
        auto *line = new QListWidgetItem(links.TitleFld()->AsString(), ui->lstLinks1);
        line->setData(Qt::UserRole, links.IdFld()->AsInteger());
    }
}

QListWidgetItem *TToolsFrm::SelectedLine() const
{
    const QList<QListWidgetItem *> selected = ui->lstLinks1->selectedItems();
    if (selected.isEmpty()) {
        ShowLinkHint(QStringLiteral("请先从列表中选中一个项目再操作."));
        // Abort ends the command, so the first() below is reached only when a line is selected.
        Abort();
    }
    return selected.first();
}

void TToolsFrm::btnNewLink1Click()
{
    TToolEditorFrm editor(-1, this);
    // The list is reloaded only on OK; a cancelled editor has stored nothing.
    if (Interaction().ExecDialog(&editor) == QDialog::Accepted)
        LoadLinks();
}

void TToolsFrm::btnProperty1Click()
{
    QListWidgetItem *line = SelectedLine();
    // The line's UserRole holds the Id that LoadLinks stored, and the editor loads the link by
    // that Id itself.
    TToolEditorFrm editor(line->data(Qt::UserRole).toInt(), this);
    if (Interaction().ExecDialog(&editor) == QDialog::Accepted)
        line->setText(editor.Link().Title);
}

void TToolsFrm::btnDelete1Click()
{
    QListWidgetItem *line = SelectedLine();
    if (!ConfirmDelete(line->text()))
        return;
    TLink link;
    // a link deleted meanwhile only leaves the list
    if (link.Load(line->data(Qt::UserRole).toInt()))
        link.Delete();
    // Deleting the item also removes it from the list widget, so no reload is needed.
    delete line;
}
