#pragma once
// Where the database is and how to reach it: section [db] of cfg.ini, turned into the connection string of
// one of four providers.

#include "ini_file.h"

#include <QByteArray>
#include <QString>

// The profile's cfg.ini, with the shipped settings when it had none.
TIniFile ProfileSettings();

// The same call scrambles and unscrambles: byte i (1-based) XOR (key[i mod 10] mod 10), key "tovebrinal".
QByteArray Scramble(const QByteArray &bytes);

class TDBConfiger
{
public:
    // Providers by their position in the connection dialog's list.
    enum
    {
        ProviderSqlServer = 0,
        ProviderJet = 1,
        ProviderDip = 2,
        ProviderPostgres = 3
    };

    // The fixed workstation name inside the SQL Server connection string.
    static const QString WorkstationName;

    // Opens cfg.ini (the profile's unless a path is given; a profile without one has the shipped settings)
    // and reads every key with its default.
    explicit TDBConfiger(const QString &iniPath = QString());

    // Throws Exception naming cfg.ini when the settings cannot be saved; GetConnectionString then uses them
    // as they stand in this object.
    void SaveSettings();
    QString GetConnectionString();
    // Provider 2: GET "%s?user=%s" and build the connection from its five lines; empty otherwise.
    QString FetchDipConnection();
    // Keeps the SQL Server client alias "DBMSSOCN,server,port" (registry on Windows, [ConnectTo] of cfg.ini
    // elsewhere); remove deletes it. False when cfg.ini could not be written.
    bool RegisterAlias(const QString &server, const QString &port, bool remove);

    // Connection-string templates filled with their arguments.
    static QString SqlServerConnectionString(const QString &user, const QString &password,
                                             const QString &database, const QString &server);
    static QString JetConnectionString(const QString &password, const QString &file);
    static QString BuiltInConnectionString();
    static QString DipConnectionString(const QString &server, const QString &user, const QString &password,
                                       const QString &database);
    // A PostgreSQL server in the program's own connection-string form.
    static QString PostgresConnectionString(const QString &server, int port, const QString &database,
                                            const QString &user, const QString &password);
    // The same from the server's keywords "host=…;port=…;user=…;password=…" (how the test and benchmark
    // settings name a server; host 127.0.0.1 and port 5432 unless given) and a database.
    static QString PostgresConnectionFromKeywords(const QString &keywords, const QString &database);
    // "host,port" of a registered alias, empty when there is none (used by the data layer on every platform).
    static QString ResolveAlias(const QString &iniPath, const QString &server);

    const QString &IniPath() const { return m_ini.FileName(); }

    int providerIdx = 0;
    bool defaultCon = true;
    QString mssqlServer;
    int mssqlPort = 1433;
    QString mssqlDb;
    QString mssqlUser;
    QString mssqlPw;
    QString jetfile;
    QString jetUser;
    QString jetPw;
    QString dipUrl;
    QString dipUser;
    QString pgServer;
    int pgPort = 5432;
    QString pgDb;
    QString pgUser;
    QString pgPw;
    // Not stored: set by the dialog's check box "采用智能连接".
    bool SmartConnection = false;

private:
    void InstallAliasResolver();
    // The connection string stored for the chosen provider.
    QString StoredConnectionString() const;

    TIniFile m_ini;
    // The last save failed.
    bool m_unsaved = false;
};
