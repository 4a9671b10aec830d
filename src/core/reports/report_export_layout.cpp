#include "report_export_layout.h"

#include <algorithm>

const TPreparedStyle &ItemStyle(const TPreparedReport &report, const TPreparedItem &item)
{
    static const TPreparedStyle plain;
    return item.Style >= 0 && item.Style < int(report.Styles.size()) ? report.Styles[size_t(item.Style)]
                                                                     : plain;
}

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
    for (const TPreparedItem &item : page.Items)
        if (item.Kind == TPreparedKind::Text || item.Kind == TPreparedKind::Picture)
            content.append(&item);
    std::stable_sort(content.begin(), content.end(), [](const TPreparedItem *a, const TPreparedItem *b) {
        return a->Box.top() < b->Box.top();
    });
    QList<QList<const TPreparedItem *>> rows;
    double rowTop = 0;
    double rowBottom = 0; // of the boxes that start at the row's top
    for (const TPreparedItem *item : content) {
        bool joins = false;
        if (!rows.isEmpty()) {
            const double top = item->Box.top();
            if (top - rowTop <= ReportEdgeTolerance) {
                joins = true;
                rowBottom = qMax(rowBottom, item->Box.bottom());
            } else if (item->Box.bottom() <= rowBottom + ReportEdgeTolerance) {
                // A box lower down inside the row (the code under a barcode) belongs to it, when it stands
                // beside the row's other boxes rather than under one of them.
                joins =
                    std::none_of(rows.last().begin(), rows.last().end(), [item](const TPreparedItem *other) {
                        return other->Box.left() < item->Box.right() - ReportEdgeTolerance &&
                               item->Box.left() < other->Box.right() - ReportEdgeTolerance;
                    });
            }
        }
        if (joins) {
            rows.last().append(item);
        } else {
            rows.append({item});
            rowTop = item->Box.top();
            rowBottom = item->Box.bottom();
        }
    }
    for (auto &row : rows)
        std::stable_sort(row.begin(), row.end(), [](const TPreparedItem *a, const TPreparedItem *b) {
            return a->Box.left() < b->Box.left();
        });
    return rows;
}
