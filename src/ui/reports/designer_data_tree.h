#pragma once
// The designer's tree of what a template can show: the bound data sets with their fields (by the captions
// a clerk knows), and the variables. Its items drag onto the page.

#include <QTreeWidget>

class TRep;

class TDesignerDataTree : public QTreeWidget
{
    Q_OBJECT

public:
    explicit TDesignerDataTree(QWidget *parent = nullptr);

    // Fills the tree from the runner's data sets and variables.
    void Fill(const TRep &rep);

protected:
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QList<QTreeWidgetItem *> &items) const override;
};
