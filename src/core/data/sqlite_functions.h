#pragma once
// SQL functions of the desktop dialect that SQLite lacks and the program's text order, registered on an
// open connection.

class QSqlDatabase;
struct sqlite3;

// SQLite's own handle of a Qt connection; null when the connection is not SQLite's or not open.
sqlite3 *SqliteHandle(const QSqlDatabase &db);

// DateDiff(interval, a, b), len(text) and left(text, n) (as jet_left: left is a keyword here), and the
// grid's text order as the collation PinyinCollationName; throws EDatabaseError when the handle is not
// SQLite.
void RegisterSqliteFunctions(QSqlDatabase &db);
// The same on a connection opened with the sqlite3 API itself (a program reading the file beside Qt's);
// throws EDatabaseError when SQLite refuses one.
void RegisterSqliteFunctions(sqlite3 *connection);
