#pragma once
// The system utilities of the tools menu: the text editor and the calculator, found among the programs the
// desktop usually brings.

#include <functional>
#include <QString>
#include <QStringList>

enum class TDesktopTool
{
    TextEditor,
    Calculator
};

// Finds a program by its name on the PATH: its full path, empty when it is not there.
using TExecutableLookup = std::function<QString(const QString &name)>;

// The program names tried for a tool, in order of preference.
QStringList DesktopToolCandidates(TDesktopTool tool);
// The first candidate the lookup finds (its full path); empty when none is there.
QString FindDesktopTool(TDesktopTool tool, const TExecutableLookup &lookup);
// What is shown when none is there: "找不到计算器程序，已查找：gnome-calculator、kcalc、…".
QString DesktopToolMissingMessage(TDesktopTool tool);

// The lookup the program uses (QStandardPaths::findExecutable until replaced); returns the previous one.
// Tests install their own.
TExecutableLookup SetExecutableLookup(TExecutableLookup lookup);

// Starts the tool found with the installed lookup through the interaction layer; when none is there, shows
// the missing message and returns false.
bool StartDesktopTool(TDesktopTool tool);
