#pragma once
// The program's help: pages compiled into a Qt help collection beside the program, one page per topic.
// A topic is opened as the address of its page; the program's own help window answers such addresses.

#include <QString>
#include <QStringList>
#include <QUrl>

// The scheme of the help's addresses, the help set's namespace and the folder of its pages.
inline const QString HelpUrlScheme = QStringLiteral("qthelp");
inline const QString HelpNamespace = QStringLiteral("cn.lanshi.assets");
inline const QString HelpFolder = QStringLiteral("doc");
// The start page, with the contents of the whole help.
inline const QString HelpStartTopic = QStringLiteral("index");

// The help topic of a window: its component name without its last three characters ("AssetEditorFrm" gives
// "AssetEditor", "mainFrm" gives "main").
QString HelpTopicOf(const QString &componentName);

// The address of a topic's page ("qthelp://cn.lanshi.assets/doc/AssetEditor.htm"); an empty topic gives the
// start page.
QUrl HelpPageUrl(const QString &topic);
// The topic an address of the help set names; empty for any other address.
QString HelpTopicOfUrl(const QUrl &url);

// The compiled help collection among the shipped files (beside the program in a build).
QString HelpCollectionFile();

// Opens the topic's page through the interaction layer; returns at once and reports nothing when it cannot.
void ShowHelpTopic(const QString &topic);

// The tips of the daily tip window, in their order.
QStringList DailyTips();

// Opens a text file that ships with the program ("readme.txt", "whatsnew.txt") with the desktop's program
// for it; a missing file or program is the desktop's to report.
void OpenProgramFile(const QString &fileName);
