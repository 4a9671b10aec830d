#pragma once
// How the renderer and the document writers read prepared pages: styles, and rows and columns found in pages
// that only know positions.

#include "prepared_report.h"

#include <QList>

// The style an item names; a plain one for a number out of range.
const TPreparedStyle &ItemStyle(const TPreparedReport &report, const TPreparedItem &item);

// The document writers place lines, frames and barcodes as pictures of a printer's resolution, barcode
// modules on whole dots of it.
inline constexpr double ReportGraphicDpi = 300;

// Boxes whose edges lie this close (mm) line up.
inline constexpr double ReportEdgeTolerance = 1.0;

// The positions grouped where they lie within the tolerance of a group's first one: each group's first
// position, ascending.
QList<double> EdgeGroups(QList<double> positions, double tolerance = ReportEdgeTolerance);
// The number of the group one of those positions fell into: the last group starting at or before it.
int EdgeGroup(const QList<double> &groups, double position);

// The items of a page that carry content (text, pictures) in reading order: rows of the boxes that start at
// one top, with the boxes inside the row's height beside them; each row left to right.
QList<QList<const TPreparedItem *>> ReadingRows(const TPreparedPage &page);
