#pragma once
// What a register's database holds: the tables, columns and indexes of the creation script, nothing else. A
// database brought in from outside (a backup being restored, a file being checked) is compared against it.

#include <QList>
#include <QString>
#include <QStringList>

struct sqlite3;

// A column of the register as the creation script declares it.
struct TRegisterColumn
{
    QString Name;
    QString Type;   // as declared, upper case: "VARCHAR(50)", "DATETIME"
    int Length = 0; // the N of VARCHAR(N); 0 for other types
};

struct TRegisterTable
{
    QString Name;
    QList<TRegisterColumn> Columns;
};

// The tables of the creation script with their columns, in the script's order.
const QList<TRegisterTable> &RegisterShape();

// What an SQLite database holds beyond or short of the register, one sentence each: triggers, views and
// tables the program does not create, tables and columns it lacks, columns held with another type. Empty when
// the database is shaped like a register. A schema that cannot be read is one sentence with the engine's
// reason.
QStringList RegisterShapeProblems(sqlite3 *db);
