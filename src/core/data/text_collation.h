#pragma once
// The one order and the one case rule for texts, shared by the grid's sort and the database connection.

#include <QStringView>

class QCollator;

// Chinese by pinyin, digits compared one by one (numeric mode off, so "0301…" comes before "05…"). The
// grid's title-click sort uses it, and the SQLite connection registers it as PinyinCollationName for the
// order by of its statements, so a list loads in the order a title click gives.
const QCollator &ChineseCollator();
int CompareText(QStringView a, QStringView b);

// The SQL name of the collation. It is registered on each connection and never named in the schema.
inline constexpr char PinyinCollationName[] = "pinyin";

// Text equality as the desktop database had it: ASCII letters without case, every other character as it is
// (the same rule as SQLite's NOCASE).
bool SameTextIgnoringCase(QStringView a, QStringView b);
