/*
 * Sorts a driver error into one of four common troubles, first by its native code and then by
 * words in its text, and turns each trouble into a sentence the user can act on.
 * ExplainedDriverMessage puts that sentence on its own line above the driver's message.
 * StartsWithTroubleSentence checks for that same prefix, so it tells whether a message was already
 * explained.
 */
#include "database_errors.h"

#include <QSqlError>

namespace {

// SQLite's primary result codes of the troubles.
enum : int
{
    SqliteBusy = 5,
    SqliteLocked = 6,
    SqliteReadOnly = 8,
    SqliteCorrupt = 11,
    SqliteFull = 13,
    SqliteNotADatabase = 26
};

} // namespace

TDatabaseTrouble TroubleOfText(const QString &driverText)
{
    // The text is lowered once, so every phrase below matches in any letter case; the first group
    // that matches decides the trouble.
    const QString text = driverText.toLower();
    if (text.contains(QLatin1String("database is locked")) ||
        text.contains(QLatin1String("database table is locked")) ||
        text.contains(QLatin1String("could not obtain lock")))
        return TDatabaseTrouble::Locked;
    if (text.contains(QLatin1String("readonly database")) ||
        text.contains(QLatin1String("read-only transaction")) ||
        text.contains(QLatin1String("read-only file system")))
        return TDatabaseTrouble::ReadOnly;
    if (text.contains(QLatin1String("disk is full")) || text.contains(QLatin1String("no space left")))
        return TDatabaseTrouble::DiskFull;
    if (text.contains(QLatin1String("malformed")) || text.contains(QLatin1String("file is not a database")))
        return TDatabaseTrouble::Damaged;
    return TDatabaseTrouble::None;
}

TDatabaseTrouble TroubleOf(const QSqlError &error)
{
    // A SQLite code is a number; a server reports a SQLSTATE of five characters. Any other code
    // falls through to the text test at the end.
    const QString code = error.nativeErrorCode();
    bool numeric = false;
    // SQLite extended result codes keep the primary code in the low byte, so masking folds them
    // together. For example, 517 & 0xff gives 5, which is read as Locked.
    const int sqlite = code.toInt(&numeric) & 0xff;
    if (numeric) {
        switch (sqlite) {
        case SqliteBusy:
        case SqliteLocked:
            return TDatabaseTrouble::Locked;
        case SqliteReadOnly:
            return TDatabaseTrouble::ReadOnly;
        case SqliteFull:
            return TDatabaseTrouble::DiskFull;
        case SqliteCorrupt:
        case SqliteNotADatabase:
            return TDatabaseTrouble::Damaged;
        default:
            break;
        }
    } else if (code.size() == 5) {
        // a server's SQLSTATE
        if (code == QLatin1String("55P03") || code == QLatin1String("55006"))
            return TDatabaseTrouble::Locked;
        if (code == QLatin1String("25006"))
            return TDatabaseTrouble::ReadOnly;
        if (code == QLatin1String("53100"))
            return TDatabaseTrouble::DiskFull;
        if (code == QLatin1String("XX001") || code == QLatin1String("XX002"))
            return TDatabaseTrouble::Damaged;
    }
    // When no code matches, both the database's text and the driver's text are searched, joined by
    // a space so that words from the two never run together.
    return TroubleOfText(error.databaseText() + QLatin1Char(' ') + error.driverText());
}

QString TroubleSentence(TDatabaseTrouble trouble)
{
    switch (trouble) {
    case TDatabaseTrouble::Locked:
        // The number of seconds comes from LockWaitMilliseconds by integer division, so 3000 shows
        // as 3.
        return QStringLiteral("数据库正被其他程序或其他用户使用, 等候 %1 秒后仍未释放. "
                              "请等对方完成操作后再试.")
            .arg(LockWaitMilliseconds / 1000);
    case TDatabaseTrouble::ReadOnly:
        return QStringLiteral("数据库文件或它所在的文件夹是只读的, 无法写入. 请检查文件和文件夹的权限.");
    case TDatabaseTrouble::DiskFull:
        return QStringLiteral("磁盘已满, 无法写入数据库. 请删除不需要的文件, 腾出磁盘空间后再试.");
    case TDatabaseTrouble::Damaged:
        return QStringLiteral("数据库文件已损坏, 无法读写. 请用备份恢复数据库.");
    case TDatabaseTrouble::None:
        break;
    }
    return {};
}

QString ExplainedDriverMessage(const QSqlError &error, const QString &driverMessage)
{
    const QString sentence = TroubleSentence(TroubleOf(error));
    // When there is no trouble the message is returned unchanged, so callers can always pass
    // messages through this function.
    return sentence.isEmpty() ? driverMessage : sentence + QStringLiteral("\r\n") + driverMessage;
}

bool StartsWithTroubleSentence(const QString &message)
{
    for (const TDatabaseTrouble trouble : {TDatabaseTrouble::Locked, TDatabaseTrouble::ReadOnly,
                                           TDatabaseTrouble::DiskFull, TDatabaseTrouble::Damaged}) {
        // The sentences are built again here, so the match follows TroubleSentence exactly,
        // including the seconds in the Locked sentence. The trailing line break must follow, so a
        // message that only contains the sentence does not count.
        if (message.startsWith(TroubleSentence(trouble) + QStringLiteral("\r\n")))
            return true;
    }
    return false;
}
