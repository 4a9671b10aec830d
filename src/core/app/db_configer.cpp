// The connection settings of section [db] in cfg.ini and the connection strings built from them.
#include "db_configer.h"

#include <QHash>

#include "data/database.h"
#include "support/app_paths.h"
#include "support/errors.h"
#include "support/interaction.h"
#include "support/messages.h"
#include "support/safe_file.h"

#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_WIN
#include <QSettings>
#endif

namespace {

const QString DbSection = QStringLiteral("db");
// Where the SQL Server client aliases live when there is no Windows registry.
const QString AliasSection = QStringLiteral("ConnectTo");
// The client alias value: the TCP/IP network library, then the address.
const QString TcpLibrary = QStringLiteral("DBMSSOCN,");
#ifdef Q_OS_WIN
const QString AliasRegistryKey =
    QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\MSSQLServer\\Client\\ConnectTo");
#endif

const QByteArray ScrambleKey = QByteArrayLiteral("tovebrinal");

QString ReadScrambled(const TIniFile &ini, const QString &key)
{
    return TIniFile::FromGbk(Scramble(ini.ReadBytes(DbSection, key)));
}

bool WriteScrambled(TIniFile &ini, const QString &key, const QString &value)
{
    return ini.WriteBytes(DbSection, key, Scramble(TIniFile::ToGbk(value)));
}

// Lines as a text list sees them: CR LF, LF or CR end a line, and a break after the last line adds no
// empty line ("a\r\nb\r\n" is two lines, "a\r\nb\r\n\r\n" three).
QStringList SplitLines(const QString &text)
{
    QStringList lines;
    qsizetype pos = 0;
    while (pos < text.size()) {
        qsizetype end = pos;
        while (end < text.size() && text.at(end) != QLatin1Char('\r') && text.at(end) != QLatin1Char('\n'))
            ++end;
        lines.append(text.mid(pos, end - pos));
        if (end < text.size() && text.at(end) == QLatin1Char('\r'))
            ++end;
        if (end < text.size() && text.at(end) == QLatin1Char('\n'))
            ++end;
        pos = end;
    }
    return lines;
}

// A value as a connection string carries it: as it is unless it holds ";" or a quote, which would end or
// open it early, or begins or ends with a space, which the reader trims; then enclosed in double quotes, or
// in single quotes when it holds only double ones, the enclosing quote doubled inside.
struct TPostgresKeys
{
    QString Server;
    int Port = 5432;
    QString Database;
    QString User;
    QString Password;
};

TPostgresKeys ReadPostgresKeys(const TIniFile &ini)
{
    return {ini.ReadString(DbSection, QStringLiteral("pgServer")),
            ini.ReadInteger(DbSection, QStringLiteral("pgPort"), 5432),
            ini.ReadString(DbSection, QStringLiteral("pgDb")),
            ini.ReadString(DbSection, QStringLiteral("pgUser")), ReadScrambled(ini, QStringLiteral("pgPw"))};
}

QString ConnectionValue(const QString &value)
{
    const bool hasDouble = value.contains(QLatin1Char('"'));
    const bool hasSingle = value.contains(QLatin1Char('\''));
    const bool padded = !value.isEmpty() && (value.front().isSpace() || value.back().isSpace());
    if (!hasDouble && !hasSingle && !padded && !value.contains(QLatin1Char(';')))
        return value;
    const QChar quote = hasDouble && !hasSingle ? QLatin1Char('\'') : QLatin1Char('"');
    QString inner = value;
    inner.replace(quote, QString(2, quote));
    return quote + inner + quote;
}

} // namespace

// A profile without cfg.ini (a new one, the per-user folder of an installed copy) gets the shipped one,
// which selects the built-in database, so what else is written there later (the last login) joins those
// settings. Where it cannot be written, the shipped settings are read all the same.
TIniFile ProfileSettings()
{
    const QString path = AppPaths::ConfigFile();
    if (QFileInfo::exists(path))
        return TIniFile(path);
    QFile shipped(QStringLiteral(":/resources/cfg.ini"));
    const QByteArray content = shipped.open(QIODevice::ReadOnly) ? shipped.readAll() : QByteArray();
    try {
        WriteFileSafely(path, content);
    } catch (const Exception &) {
        // Reported when the person saves settings there.
    }
    return TIniFile(path, content);
}

QByteArray Scramble(const QByteArray &bytes)
{
    QByteArray result = bytes;
    for (qsizetype i = 1; i <= result.size(); ++i) {
        const auto keyByte = static_cast<unsigned char>(ScrambleKey.at(i % ScrambleKey.size()));
        result[i - 1] = char(static_cast<unsigned char>(result.at(i - 1)) ^ (keyByte % 10));
    }
    return result;
}

const QString TDBConfiger::WorkstationName = QStringLiteral("LANSHI");

TDBConfiger::TDBConfiger(const QString &iniPath)
    : m_ini(iniPath.isEmpty() ? ProfileSettings() : TIniFile(iniPath))
{
    providerIdx = m_ini.ReadInteger(DbSection, QStringLiteral("providerIdx"), 0);
    defaultCon = m_ini.ReadBool(DbSection, QStringLiteral("defaultCon"), true);
    mssqlServer = m_ini.ReadString(DbSection, QStringLiteral("mssqlServer"));
    mssqlPort = m_ini.ReadInteger(DbSection, QStringLiteral("mssqlPort"), 1433);
    mssqlDb = m_ini.ReadString(DbSection, QStringLiteral("mssqlDb"));
    mssqlUser = m_ini.ReadString(DbSection, QStringLiteral("mssqlUser"));
    mssqlPw = ReadScrambled(m_ini, QStringLiteral("mssqlPw"));
    jetfile = ReadScrambled(m_ini, QStringLiteral("jetfile"));
    jetUser = m_ini.ReadString(DbSection, QStringLiteral("jetUser"));
    jetPw = ReadScrambled(m_ini, QStringLiteral("jetPw"));
    dipUrl = m_ini.ReadString(DbSection, QStringLiteral("dipUrl"));
    dipUser = m_ini.ReadString(DbSection, QStringLiteral("dipUser"));
    const TPostgresKeys keys = ReadPostgresKeys(m_ini);
    pgServer = keys.Server;
    pgPort = keys.Port;
    pgDb = keys.Database;
    pgUser = keys.User;
    pgPw = keys.Password;

    InstallAliasResolver();
}

void TDBConfiger::InstallAliasResolver()
{
    // The SQL Server connection string carries no port; the data layer finds it through the client alias
    // kept beside these settings. The path is copied: the resolver outlives this object.
    const QString path = m_ini.FileName();
    TDatabase::SetServerAliasResolver([path](const QString &server) { return ResolveAlias(path, server); });
}

QString TDBConfiger::StoredConnectionString() const
{
    if (providerIdx == ProviderSqlServer)
        return SqlServerConnectionString(mssqlUser, mssqlPw, mssqlDb, mssqlServer);
    // Kept even while the built-in connection is chosen, so unticking it later finds the file.
    if (providerIdx == ProviderJet)
        return JetConnectionString(jetPw, jetfile);
    if (providerIdx == ProviderPostgres)
        return PostgresConnectionString(pgServer, pgPort, pgDb, pgUser, pgPw);
    return QString();
}

void TDBConfiger::SaveSettings()
{
    // Every key is written even after one failed, so the file holds as much as could be saved.
    QString failure;
    const auto check = [this, &failure](bool saved) {
        if (!saved && failure.isEmpty())
            failure = m_ini.ErrorString();
    };
    check(m_ini.WriteString(DbSection, QStringLiteral("mssqlServer"), mssqlServer));
    check(m_ini.WriteInteger(DbSection, QStringLiteral("mssqlPort"), mssqlPort));
    check(m_ini.WriteString(DbSection, QStringLiteral("mssqlDb"), mssqlDb));
    check(m_ini.WriteString(DbSection, QStringLiteral("mssqlUser"), mssqlUser));
    check(WriteScrambled(m_ini, QStringLiteral("mssqlPw"), mssqlPw));
    check(WriteScrambled(m_ini, QStringLiteral("jetfile"), jetfile));
    check(m_ini.WriteString(DbSection, QStringLiteral("jetUser"), jetUser));
    check(WriteScrambled(m_ini, QStringLiteral("jetPw"), jetPw));
    check(m_ini.WriteString(DbSection, QStringLiteral("dipUrl"), dipUrl));
    check(m_ini.WriteString(DbSection, QStringLiteral("dipUser"), dipUser));
    check(m_ini.WriteInteger(DbSection, QStringLiteral("providerIdx"), providerIdx));
    check(m_ini.WriteBool(DbSection, QStringLiteral("defaultCon"), defaultCon));
    if (providerIdx == ProviderSqlServer)
        check(RegisterAlias(mssqlServer, QString::number(mssqlPort), SmartConnection));
    check(WriteScrambled(m_ini, QStringLiteral("ConnStr"), StoredConnectionString()));
    // After the keys of the other providers, so that files written before them read as they did.
    check(m_ini.WriteString(DbSection, QStringLiteral("pgServer"), pgServer));
    check(m_ini.WriteInteger(DbSection, QStringLiteral("pgPort"), pgPort));
    check(m_ini.WriteString(DbSection, QStringLiteral("pgDb"), pgDb));
    check(m_ini.WriteString(DbSection, QStringLiteral("pgUser"), pgUser));
    check(WriteScrambled(m_ini, QStringLiteral("pgPw"), pgPw));

    m_unsaved = !failure.isEmpty();
    if (!m_unsaved) {
        InstallAliasResolver();
        return;
    }
    // The connection is still tried with what was typed, the port of the server included.
    const QString path = m_ini.FileName();
    const QString server = mssqlServer;
    const QString address = SmartConnection || providerIdx != ProviderSqlServer
                                ? QString()
                                : QStringLiteral("%1,%2").arg(mssqlServer).arg(mssqlPort);
    TDatabase::SetServerAliasResolver([path, server, address](const QString &name) {
        if (!address.isEmpty() && name.compare(server, Qt::CaseInsensitive) == 0)
            return address;
        return ResolveAlias(path, name);
    });
    throw Exception(QStringLiteral("连接设置没有保存.\r\n%1\r\n这次连接仍用输入的设置.").arg(failure));
}

QString TDBConfiger::GetConnectionString()
{
    if (providerIdx == ProviderJet && defaultCon)
        return BuiltInConnectionString();
    if (providerIdx == ProviderDip)
        return FetchDipConnection();
    // Settings that could not be saved are used as they were typed.
    if (m_unsaved)
        return StoredConnectionString();
    // Read from the file now: what was last saved counts, not what this object holds.
    const TIniFile current(m_ini.FileName());
    if (providerIdx == ProviderPostgres) {
        // Built from its own keys at every attempt, so a cfg.ini written by hand or by a deployment script
        // needs no ConnStr.
        const TPostgresKeys keys = ReadPostgresKeys(current);
        return PostgresConnectionString(keys.Server, keys.Port, keys.Database, keys.User, keys.Password);
    }
    return ReadScrambled(current, QStringLiteral("ConnStr"));
}

QString TDBConfiger::FetchDipConnection()
{
    const THttpReply reply = Interaction().HttpGet(QStringLiteral("%1?user=%2").arg(dipUrl, dipUser));
    if (!reply.Ok) {
        ShowInfo(QStringLiteral("无法获得DIP连接信息,请检查网络是否畅通."));
        return QString();
    }
    // Server, port, login name, password, database.
    const QStringList lines = SplitLines(reply.Body);
    if (lines.size() != 5)
        return QString();
    RegisterAlias(lines.at(0), lines.at(1), false);
    return DipConnectionString(lines.at(0), lines.at(2), lines.at(3), lines.at(4));
}

bool TDBConfiger::RegisterAlias(const QString &server, const QString &port, bool remove)
{
    // A nameless alias would reach no server.
    if (server.isEmpty())
        return true;
    const QString address = port.isEmpty() ? server : QStringLiteral("%1,%2").arg(server, port);
#ifdef Q_OS_WIN
    // Writing the registry needs rights a clerk may not have; the settings in cfg.ini are saved anyway.
    QSettings registry(AliasRegistryKey, QSettings::NativeFormat);
    if (registry.status() != QSettings::NoError || !registry.isWritable())
        return true;
    if (remove)
        registry.remove(server);
    else
        registry.setValue(server, TcpLibrary + address);
    registry.sync();
    return true;
#else
    if (remove)
        return m_ini.DeleteKey(AliasSection, server);
    return m_ini.WriteString(AliasSection, server, TcpLibrary + address);
#endif
}

QString TDBConfiger::ResolveAlias(const QString &iniPath, const QString &server)
{
    if (server.isEmpty())
        return QString();
#ifdef Q_OS_WIN
    Q_UNUSED(iniPath);
    const QSettings registry(AliasRegistryKey, QSettings::NativeFormat);
    const QString value = registry.value(server).toString();
#else
    const QString value = TIniFile(iniPath).ReadString(AliasSection, server);
#endif
    // Only TCP/IP aliases name a host and port.
    if (!value.startsWith(TcpLibrary, Qt::CaseInsensitive))
        return QString();
    return value.mid(TcpLibrary.size()).trimmed();
}

QString TDBConfiger::SqlServerConnectionString(const QString &user, const QString &password,
                                               const QString &database, const QString &server)
{
    return QStringLiteral(
               "Provider=SQLOLEDB.1;Persist Security Info=False;User ID=%1;Password=%2;Initial Catalog=%3;"
               "Data Source=%4;Use Procedure for Prepare=1;Auto Translate=True;Packet Size=4096;"
               "Workstation ID=%5;Use Encryption for Data=False;"
               "Tag with column collation when possible=False")
        .arg(ConnectionValue(user), ConnectionValue(password), ConnectionValue(database),
             ConnectionValue(server), WorkstationName);
}

QString TDBConfiger::JetConnectionString(const QString &password, const QString &file)
{
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Mode = ReadWrite;Jet OLEDB:Database Password=%1;"
                          "Data Source=%2;Persist Security Info=True")
        .arg(ConnectionValue(password), ConnectionValue(file));
}

QString TDBConfiger::BuiltInConnectionString()
{
    return QStringLiteral(
               "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1;Jet OLEDB:Database Password=mirotabe;"
               "Persist Security Info=True")
        .arg(ConnectionValue(AppPaths::DefaultDatabasePath()));
}

QString TDBConfiger::DipConnectionString(const QString &server, const QString &user, const QString &password,
                                         const QString &database)
{
    return QStringLiteral("Provider=SQLOLEDB.1;Data Source=%1;User ID=%2;Password=%3;Initial Catalog=%4;"
                          "Persist Security Info=True")
        .arg(ConnectionValue(server), ConnectionValue(user), ConnectionValue(password),
             ConnectionValue(database));
}

QString TDBConfiger::PostgresConnectionString(const QString &server, int port, const QString &database,
                                              const QString &user, const QString &password)
{
    return QStringLiteral("Provider=%1;Data Source=%2;Port=%3;Initial Catalog=%4;User ID=%5;Password=%6")
        .arg(TDatabase::PostgresProvider, ConnectionValue(server), QString::number(port),
             ConnectionValue(database), ConnectionValue(user), ConnectionValue(password));
}

QString TDBConfiger::PostgresConnectionFromKeywords(const QString &keywords, const QString &database)
{
    QHash<QString, QString> values;
    for (const QString &item : keywords.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype eq = item.indexOf(QLatin1Char('='));
        if (eq > 0)
            values.insert(item.left(eq).trimmed().toLower(), item.mid(eq + 1).trimmed());
    }
    return PostgresConnectionString(values.value(QStringLiteral("host"), QStringLiteral("127.0.0.1")),
                                    values.value(QStringLiteral("port"), QStringLiteral("5432")).toInt(),
                                    database, values.value(QStringLiteral("user")),
                                    values.value(QStringLiteral("password")));
}
