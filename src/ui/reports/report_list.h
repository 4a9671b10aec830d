#pragma once
// The list of one report group's templates that the chooser and the report manager share, and the commands
// on it: new, rename, delete and design, with their prompts.

#include <QString>

class QListWidget;
class TRep;

class TReportList
{
public:
    // list: the dialog's list box (owned by the dialog). selectFirst: whether a load selects the first line.
    TReportList(QListWidget *list, bool selectFirst);

    int GroupId() const { return m_groupId; }
    // Empties the list and fills it with the group's templates in title order: text Title, value Id.
    void Load(int groupId);
    void Reload() { Load(m_groupId); }

    // Whether a line is selected; without one says "请先从左框列表中选中您要操作的项目." and answers false.
    bool CheckSelected() const;
    // The selected line's Id and title (0 and empty without one).
    int SelectedId() const;
    QString SelectedTitle() const;

    // Asks for a title and adds a template of the group with it (any text, an empty one too), then reloads.
    void NewClick(TRep &rep);
    // Asks for the selected template's new title, then reloads.
    void RenameClick(TRep &rep);
    // Asks whether to delete the selected template, then reloads.
    void DeleteClick(TRep &rep);
    // Designs the selected template; the list stays as it is.
    void DesignClick(TRep &rep);

private:
    QListWidget *m_list;
    bool m_selectFirst;
    int m_groupId = 0;
};
