/*
 * Shows the runner's data sets with their fields, and the variables, as a tree. Each draggable
 * leaf keeps its data set, field and caption in item roles. Fill rebuilds the tree from a TRep,
 * and mimeData reads those roles back into the designer's field drag format, so the roles Leaf
 * writes are the only link between the two.
 */
#include "designer_data_tree.h"

#include "designer_canvas.h"
#include "reports/rep.h"

#include <QHeaderView>
#include <QMimeData>

namespace {

enum TRole
{
    DataSetRole = Qt::UserRole,
    FieldRole,
    CaptionRole
};

QTreeWidgetItem *Leaf(QTreeWidgetItem *parent, const QString &text, const QString &dataSet,
                      const QString &field, const QString &caption)
{
    auto *item = new QTreeWidgetItem(parent, {text});
    item->setData(0, DataSetRole, dataSet);
    item->setData(0, FieldRole, field);
    item->setData(0, CaptionRole, caption);
    // The tooltip is the reference as a template writes it: [d.DeptName] for field DeptName of
    // data set d, or [Page] for a variable, whose data set is empty.
    item->setToolTip(0, QLatin1Char('[') + (dataSet.isEmpty() ? field : dataSet + QLatin1Char('.') + field) +
                            QLatin1Char(']'));
    // Only leaves can be dragged; the headers made in Fill are just enabled, so they can't be
    // selected or dragged.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
    return item;
}

} // namespace

TDesignerDataTree::TDesignerDataTree(QWidget *parent) : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("trvData1"));
    setHeaderHidden(true);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void TDesignerDataTree::Fill(const TRep &rep)
{
    clear();
    QFont bold = font();
    bold.setBold(true);
    for (const auto &[name, source] : rep.DataSources()) {
        auto *top = new QTreeWidgetItem(this, {QStringLiteral("数据集 ") + name});
        top->setFont(0, bold);
        top->setFlags(Qt::ItemIsEnabled);
        // A null source still gets its header, left empty and collapsed.
        if (!source)
            continue;
        const QStringList fields = source->FieldNames();
        for (int i = 0; i < fields.size(); ++i) {
            const QString caption = source->FieldCaption(i);
            // A field without a caption is shown by its name, but the caption stored with it stays
            // empty.
            Leaf(top, caption.isEmpty() ? fields[i] : caption, name, fields[i], caption);
        }
        top->setExpanded(true);
    }
    auto *variables = new QTreeWidgetItem(this, {QStringLiteral("变量")});
    variables->setFont(0, bold);
    variables->setFlags(Qt::ItemIsEnabled);
    for (const auto &variable : rep.Variables())
        Leaf(variables, variable.first, QString(), variable.first, variable.first);
    // Four system variables follow the template's own, each shown as name plus meaning and dragged
    // with the meaning as its caption.
    const std::pair<const char16_t *, const char16_t *> system[] = {
        {u"Page", u"页码"}, {u"Pages", u"总页数"}, {u"Date", u"日期"}, {u"Time", u"时间"}};
    for (const auto &[name, meaning] : system)
        Leaf(variables, QStringLiteral("%1 (%2)").arg(QString::fromUtf16(name), QString::fromUtf16(meaning)),
             QString(), QString::fromUtf16(name), QString::fromUtf16(meaning));
    variables->setExpanded(true);
}

QStringList TDesignerDataTree::mimeTypes() const
{
    return {QString::fromLatin1(DesignerFieldMime)};
}

QMimeData *TDesignerDataTree::mimeData(const QList<QTreeWidgetItem *> &items) const
{
    // Headers carry no field role, so a drag started on one yields no data and no drag.
    if (items.isEmpty() || items.first()->data(0, FieldRole).toString().isEmpty())
        return nullptr;
    const QTreeWidgetItem *item = items.first();
    auto *mime = new QMimeData;
    // Example: data set d, field DeptName, caption 部门 gives the UTF-8 of "d\tDeptName\t部门"; a
    // variable gives an empty first part.
    mime->setData(QString::fromLatin1(DesignerFieldMime),
                  QStringList{item->data(0, DataSetRole).toString(), item->data(0, FieldRole).toString(),
                              item->data(0, CaptionRole).toString()}
                      .join(u'\t')
                      .toUtf8());
    return mime;
}
