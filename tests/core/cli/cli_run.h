#pragma once
// Running lanshi-cli's commands inside a test: what a command line wrote to its output and as its messages,
// with its exit code.

#include "cli_commands.h"

#include <cstdio>
#include <QByteArray>
#include <QString>
#include <QStringList>

// Everything written to a temporary file, which is closed.
inline QString ReadAll(FILE *file)
{
    std::fflush(file);
    std::rewind(file);
    QByteArray text;
    char buffer[4096];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, file))
        text.append(buffer, qsizetype(n));
    std::fclose(file);
    return QString::fromUtf8(text);
}

struct TRun
{
    int Code;
    QString Output;
    QString Errors;
};

// Runs a command line and returns what it wrote to its output and as its own messages, with the exit code.
inline TRun RunFull(const QStringList &arguments)
{
    FILE *out = std::tmpfile();
    FILE *err = std::tmpfile();
    const int code = RunCli(arguments, out, err);
    const QString output = ReadAll(out);
    return {code, output, ReadAll(err)};
}
