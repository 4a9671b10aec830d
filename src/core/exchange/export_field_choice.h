#pragma once
// The export wizard's two lists: every field of a data set, visible or not, available or chosen, each
// entry carrying the field's place in the data set's field list; and the text of the chosen labels that
// the program keeps between exports.

#include <QList>
#include <QString>

class TDataSet;

class TExportFieldChoice
{
public:
    struct TEntry
    {
        QString Label;
        int FieldIndex = 0;
    };

    // Every field of the data set available in field order, none chosen.
    explicit TExportFieldChoice(const TDataSet *dataSet = nullptr);

    const QList<TEntry> &Available() const { return m_available; }
    const QList<TEntry> &Chosen() const { return m_chosen; }
    // The chosen fields' places in the data set's field list, in chosen order.
    QList<int> ChosenFields() const;

    // Moves available entry `row` to the end of the chosen list. Returns the available entry to select now:
    // the one at the same place, or the last when the moved one was last; -1 when none is left (and when
    // row is no entry, which moves nothing).
    int Choose(int row);
    // The same from the chosen list back to the end of the available list.
    int Unchoose(int row);
    // Swaps chosen entry `row` with the one above or below; nothing at the top or bottom. Returns the
    // entry's place now.
    int MoveUp(int row);
    int MoveDown(int row);

    // The chosen labels in chosen order, each followed by CR LF.
    QString SelectedFields() const;
    // Chooses, in the text's order, the available field whose label equals each line (letter case
    // ignored), as if the user chose it; lines no available field matches are skipped, an empty text
    // changes nothing. Lines may end with CR LF or LF alone.
    void SetSelectedFields(const QString &text);
    // The available field with the label (letter case ignored); -1 when there is none.
    int AvailableRowOf(const QString &label) const;

private:
    static int Move(QList<TEntry> &from, QList<TEntry> &to, int row);

    QList<TEntry> m_available;
    QList<TEntry> m_chosen;
};
