#pragma once
// Backup and restore of a PostgreSQL database with the server's own tools, pg_dump and pg_restore of the
// server's major version, run on this machine with an argument list (the password goes in their environment,
// never on a command line).

#include <QString>
#include <QStringList>

class TDatabase;

// Whether the session is connected to a PostgreSQL server.
bool IsPostgres(TDatabase &db);
// The tool of the server's major version: /usr/lib/postgresql/<major>/bin/<tool> where it exists, else the
// tool on the PATH when it says that version; throws Exception naming what was looked for.
QString ServerTool(TDatabase &db, const QString &tool);
// The arguments that reach the session's database: host, port, login name and database.
QStringList ServerToolConnection(TDatabase &db);
// pg_dump -Fc of the whole database to fileName, written under a temporary name beside it and renamed into
// place once complete; throws Exception with the backup failure message and the tool's reason.
void DumpServerDatabase(TDatabase &db, const QString &fileName);
// Replaces the database by a pg_dump archive: the file must be one (refused otherwise, nothing changed); the
// current database is dumped first as a safety copy beside the chosen file; then pg_restore --clean runs in
// one transaction, so a failure leaves the database as it was. Returns the safety copy's path; throws
// Exception with the restore failure message and the tool's reason.
QString RestoreServerDatabase(TDatabase &db, const QString &fileName);
