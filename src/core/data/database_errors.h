#pragma once
// The database errors people meet on a shared machine (a lock held by another program, a read-only file or
// folder, a full disk, a damaged file) said as a sentence of what happened and what to do; the driver's text
// and the statement follow it as the details.

#include <QString>

class QSqlError;

enum class TDatabaseTrouble
{
    None,
    Locked,
    ReadOnly,
    DiskFull,
    Damaged
};

// Which of the common troubles an error of the driver is; None for any other.
TDatabaseTrouble TroubleOf(const QSqlError &error);
TDatabaseTrouble TroubleOfText(const QString &driverText);
// The sentence of a trouble; empty for None.
QString TroubleSentence(TDatabaseTrouble trouble);
// The driver's message with the sentence of its trouble in front, on a line of its own; the message as it is
// for any other error.
QString ExplainedDriverMessage(const QSqlError &error, const QString &driverMessage);
// Whether message starts with the sentence of a trouble: the lines after it are details.
bool StartsWithTroubleSentence(const QString &message);

// How long a statement waits for a lock that another connection holds before it gives up.
constexpr int LockWaitMilliseconds = 3000;
