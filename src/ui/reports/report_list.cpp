/*
 * Fills a list box with one group's templates, each line carrying its template Id in Qt::UserRole,
 * and answers the selection from that role and the line's text. The commands read the selection,
 * ask through the interaction service, call the runner and then reload the whole group, so the box
 * always shows the stored templates rather than a patched copy.
 */
#include "report_list.h"

#include "reports/rep.h"
#include "reports/rep_set.h"
#include "support/interaction.h"
#include "support/messages.h"

#include <QListWidget>

TReportList::TReportList(QListWidget *list, bool selectFirst) : m_list(list), m_selectFirst(selectFirst) {}

void TReportList::Load(int groupId)
{
    // The group is remembered before loading, so Reload and NewClick use it even when the group
    // has no templates.
    m_groupId = groupId;
    m_list->clear();
    TRepSet reports;
    reports.OpenGroup(groupId);
    TDataSet *ds = reports.DataSet();
    for (ds->First(); !ds->Eof(); ds->Next()) {
        auto *line = new QListWidgetItem(reports.TitleField()->AsString(), m_list);
        line->setData(Qt::UserRole, reports.IdField()->AsInteger());
    }
    if (m_selectFirst && m_list->count() > 0)
        m_list->setCurrentRow(0);
}

bool TReportList::CheckSelected() const
{
    if (!m_list->selectedItems().isEmpty())
        return true;
    ShowPlainMessage(QStringLiteral("请先从左框列表中选中您要操作的项目."));
    return false;
}

int TReportList::SelectedId() const
{
    const QList<QListWidgetItem *> selected = m_list->selectedItems();
    // Only the first selected line counts; its Id comes back from the role that Load stored.
    return selected.isEmpty() ? 0 : selected.first()->data(Qt::UserRole).toInt();
}

QString TReportList::SelectedTitle() const
{
    const QList<QListWidgetItem *> selected = m_list->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text();
}

void TReportList::NewClick(TRep &rep)
{
    QString title;
    if (!Interaction().InputBox(QStringLiteral("添加报表"), QStringLiteral("请输入报表名称:\t\t"), title))
        return;
    rep.AddTemplate(m_groupId, title);
    Reload();
}

void TReportList::RenameClick(TRep &rep)
{
    if (!CheckSelected())
        return;
    // The input box opens prefilled with the current title.
    QString title = SelectedTitle();
    if (!Interaction().InputBox(QStringLiteral("修改报表标题"), QStringLiteral("请输入新的报表名称:\t\t"),
                                title))
        return;
    rep.RenameTemplate(SelectedId(), title);
    Reload();
}

void TReportList::DeleteClick(TRep &rep)
{
    if (!CheckSelected())
        return;
    if (!AskWarningOkCancel(QStringLiteral("确定要删除") + SelectedTitle() + QStringLiteral("吗?")))
        return;
    rep.DeleteTemplate(SelectedId());
    Reload();
}

void TReportList::DesignClick(TRep &rep)
{
    if (!CheckSelected())
        return;
    rep.Design(SelectedId());
}
