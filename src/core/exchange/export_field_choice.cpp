/*
 * Keeps every field of a data set in one of two lists, available or chosen, for the export wizard.
 * Entries are only moved between the lists or swapped within the chosen one, so each field index
 * sits in exactly one list. The chosen labels can be saved as text and replayed through Choose.
 */
#include "export_field_choice.h"

#include "data/dataset.h"

#include <algorithm>

TExportFieldChoice::TExportFieldChoice(const TDataSet *dataSet)
{
    if (!dataSet)
        return;
    for (int i = 0; i < dataSet->FieldCount(); ++i)
        m_available.append({dataSet->Field(i)->DisplayLabel(), i});
}

QList<int> TExportFieldChoice::ChosenFields() const
{
    QList<int> fields;
    for (const TEntry &entry : m_chosen)
        fields.append(entry.FieldIndex);
    return fields;
}

// The returned row stays at the same place, or falls back to the new last: with three entries,
// moving row 2 returns 1.
int TExportFieldChoice::Move(QList<TEntry> &from, QList<TEntry> &to, int row)
{
    if (row < 0 || row >= from.size())
        return -1;
    to.append(from.takeAt(row));
    if (from.isEmpty())
        return -1;
    return std::min(row, int(from.size()) - 1);
}

int TExportFieldChoice::Choose(int row)
{
    return Move(m_available, m_chosen, row);
}

int TExportFieldChoice::Unchoose(int row)
{
    return Move(m_chosen, m_available, row);
}

int TExportFieldChoice::MoveUp(int row)
{
    // At either end the row comes back unchanged, so the caller's selection stays put.
    if (row <= 0 || row >= m_chosen.size())
        return row;
    m_chosen.swapItemsAt(row, row - 1);
    return row - 1;
}

int TExportFieldChoice::MoveDown(int row)
{
    if (row < 0 || row + 1 >= m_chosen.size())
        return row;
    m_chosen.swapItemsAt(row, row + 1);
    return row + 1;
}

QString TExportFieldChoice::SelectedFields() const
{
    QString text;
    for (const TEntry &entry : m_chosen)
        text += entry.Label + QStringLiteral("\r\n");
    return text;
}

int TExportFieldChoice::AvailableRowOf(const QString &label) const
{
    for (int row = 0; row < m_available.size(); ++row)
        if (m_available.at(row).Label.compare(label, Qt::CaseInsensitive) == 0)
            return row;
    return -1;
}

void TExportFieldChoice::SetSelectedFields(const QString &text)
{
    if (text.isEmpty())
        return;
    for (QString line : text.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.isEmpty())
            continue;
        // An unmatched line gives -1, which moves nothing; a repeated line chooses the next field
        // with that label, if there is one.
        Choose(AvailableRowOf(line));
    }
}
