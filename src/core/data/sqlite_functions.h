#pragma once
// SQL functions of the desktop dialect that SQLite lacks and the program's text order, registered on an
// open connection.

class QSqlDatabase;
struct sqlite3;

// DateDiff(interval, a, b), len(text) and left(text, n) (as jet_left: left is a keyword here), and the
// grid's text order as the collation PinyinCollationName; throws EDatabaseError when the handle is not
// SQLite.
void RegisterSqliteFunctions(QSqlDatabase &db);
// The same on a connection opened with the sqlite3 API itself (a program reading the file beside Qt's);
// throws EDatabaseError when SQLite refuses one.
void RegisterSqliteFunctions(sqlite3 *connection);
