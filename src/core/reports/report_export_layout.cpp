#include "report_export_layout.h"

#include <algorithm>

QList<double> EdgeGroups(QList<double> positions, double tolerance)
{
    std::sort(positions.begin(), positions.end());
    QList<double> groups;
    for (const double position : positions) {
        // Compared with the group's first edge, not the last one seen, so a slow drift does not chain
        // every position into one group.
        if (groups.isEmpty() || position - groups.last() > tolerance)
            groups.append(position);
    }
    return groups;
}

int EdgeGroup(const QList<double> &groups, double position)
{
    const auto after = std::upper_bound(groups.begin(), groups.end(), position);
    return qMax(0, int(after - groups.begin()) - 1);
}

QList<QList<const TPreparedItem *>> ReadingRows(const TPreparedPage &page)
{
    QList<const TPreparedItem *> content;
    QList<double> tops;
    for (const TPreparedItem &item : page.Items) {
        if (item.Kind != TPreparedKind::Text && item.Kind != TPreparedKind::Picture)
            continue;
        content.append(&item);
        tops.append(item.Box.top());
    }
    const QList<double> rowTops = EdgeGroups(tops);
    QList<QList<const TPreparedItem *>> rows(rowTops.size());
    for (const TPreparedItem *item : content)
        rows[EdgeGroup(rowTops, item->Box.top())].append(item);
    for (auto &row : rows)
        std::stable_sort(row.begin(), row.end(), [](const TPreparedItem *a, const TPreparedItem *b) {
            return a->Box.left() < b->Box.left();
        });
    return rows;
}
