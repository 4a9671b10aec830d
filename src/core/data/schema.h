#pragma once
// Making a new database from the creation scripts that travel inside the program.

#include <QString>
#include <QStringList>

// The statements of a creation script: split at ";" ending a line, comment lines dropped.
QStringList SplitScript(const QString &script);
// A database file that is not there, or is empty (what an interrupted creation or copy leaves): it holds
// nothing and is made anew.
bool IsMissingDatabaseFile(const QString &path);
// Creates an SQLite database file with every table and the rows a new database needs, replacing an empty
// file. Throws EDatabaseError when the file exists already or a statement fails, Exception when the file
// cannot be written (nothing is left behind then).
void CreateDatabaseFile(const QString &path);

class TDatabase;
// Creates every table and the rows a new database needs in the empty server database the session is
// connected to (PostgreSQL), in one transaction. Throws EDatabaseError when the database already holds tables
// or a statement fails; nothing is left behind then.
void CreateServerSchema(TDatabase &db);
