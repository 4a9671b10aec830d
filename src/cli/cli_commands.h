#pragma once
// The commands of lanshi-cli, separate from main() so tests can run them.

#include <cstdio>
#include <QStringList>

// Runs one command line (without the program name); returns the process exit code.
// Results go to out, the tool's own messages to err.
int RunCli(const QStringList &arguments, FILE *out = stdout, FILE *err = stderr);

// Whether the command line's command lays out text (report), for which the program needs a GUI application
// (fonts), though it opens no window.
bool CliNeedsGui(const QStringList &arguments);

// The login of a command that changes data: the operator userId (from --user) with the password in the
// environment variable LANSHI_PASSWORD (empty when unset) logs in as at the login dialog and must hold
// right, the right the window doing the same job checks. Returns 0 when the command may go on, otherwise
// the exit code after the message on standard error: 2 without an operator, 1 for a refused login or right.
int CliLogin(const QString &userId, int right);
