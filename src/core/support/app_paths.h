#pragma once
// Where the program keeps cfg.ini and its default database: beside the program when that folder is
// writable (the portable layout: a build folder), otherwise, and always for an installed copy, the per-user
// data folder; `--profile DIR` puts both in DIR. The files shipped with the program (sample workbook, help,
// splash picture) lie beside it in a build and in share/lanshi beside an installed copy's bin folder.

#include <QString>

namespace AppPaths {
// Folder of cfg.ini and the default database.
QString ProfileDir();
// That folder without --profile for a program in PROGRAMDIR: PROGRAMDIR when it is writable and no installed
// copy's, otherwise the per-user data folder (made when missing).
QString DefaultProfileDirFor(const QString &programDir);
// Points both at one folder (the command-line option --profile, and tests).
void SetProfileDir(const QString &dir);
// The program's folder.
QString ProgramDir();
// The folder of the shipped files (help pages, splash picture, sample files): DataDirFor(ProgramDir()).
QString DataDir();
// PROGRAMDIR/../share/lanshi when that folder exists (an installed copy), otherwise PROGRAMDIR itself.
QString DataDirFor(const QString &programDir);
// Whether PROGRAMDIR is an installed copy's bin folder, whose data lies in share/lanshi: such a copy keeps
// cfg.ini and the database in the per-user folder even where it could write beside the program.
bool IsInstalledLayout(const QString &programDir);
QString ConfigFile();
// The built-in database: named like the program, with the extension ".mdb".
QString DefaultDatabasePath();
// Reads "--profile DIR" from the arguments; returns false (with a message) when DIR is missing.
bool ApplyProfileArgument(const QStringList &arguments, QString *error);
} // namespace AppPaths
