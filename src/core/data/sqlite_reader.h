#pragma once
// Reading query results straight from SQLite: rows arrive as UTF-8 and typed values without the
// per-value conversions of the generic driver, which matters for lists of a hundred thousand assets.

#include "row_reader.h"

#include <QStringList>
#include <QVariantList>

#include <atomic>

class QSqlDatabase;

// Prepares sql (already in SQLite's dialect, "?" placeholders) on the connection, binds the values in
// order and executes it. Throws EDatabaseError with the driver's message, "\r\n" and originalSql.
std::unique_ptr<TRowReader> OpenSqliteRows(const QSqlDatabase &db, const QString &sql,
                                           const QVariantList &values, const QString &originalSql);

// Makes every statement of the connection stop with an error soon after stop becomes true, even inside
// a long sort; stop must outlive the connection's statements.
void StopSqliteWhen(const QSqlDatabase &db, const std::atomic<bool> *stop);
