/*
 * Picks a desktop utility by trying a fixed list of program names, in order of preference, against
 * an executable lookup, and starts the first one found through the installed interaction layer.
 * The lookup lives in a function-local static that SetExecutableLookup swaps in place, so
 * StartDesktopTool always searches with whatever lookup is installed at that moment. When no name
 * resolves, the person is shown a message that lists every name tried.
 */
#include "desktop_tools.h"

#include "interaction.h"
#include "messages.h"

#include <QStandardPaths>

namespace {

TExecutableLookup &InstalledExecutableLookup()
{
    // Built once, on first use; SetExecutableLookup replaces it in place through the returned
    // reference.
    static TExecutableLookup lookup = [](const QString &name) {
        return QStandardPaths::findExecutable(name);
    };
    return lookup;
}

} // namespace

QStringList DesktopToolCandidates(TDesktopTool tool)
{
#ifdef Q_OS_WIN
    return {tool == TDesktopTool::Calculator ? QStringLiteral("calc.exe") : QStringLiteral("NotePad.exe")};
#else
    if (tool == TDesktopTool::Calculator)
        return {QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"),
                QStringLiteral("galculator"),       QStringLiteral("mate-calc"),
                QStringLiteral("qalculate-gtk"),    QStringLiteral("xcalc")};
    return {QStringLiteral("gedit"),  QStringLiteral("gnome-text-editor"), QStringLiteral("kate"),
            QStringLiteral("kwrite"), QStringLiteral("mousepad"),          QStringLiteral("pluma"),
            QStringLiteral("xed"),    QStringLiteral("featherpad"),        QStringLiteral("leafpad")};
#endif
}

QString FindDesktopTool(TDesktopTool tool, const TExecutableLookup &lookup)
{
    for (const QString &name : DesktopToolCandidates(tool)) {
        // An empty lookup (a default-constructed std::function) finds nothing instead of throwing
        // bad_function_call, so the tool reads as missing.
        const QString found = lookup ? lookup(name) : QString();
        if (!found.isEmpty())
            return found;
    }
    return {};
}

QString DesktopToolMissingMessage(TDesktopTool tool)
{
    const QString what =
        tool == TDesktopTool::Calculator ? QStringLiteral("计算器") : QStringLiteral("文本编辑器");
    return QStringLiteral("找不到%1程序，已查找：%2")
        .arg(what, DesktopToolCandidates(tool).join(QStringLiteral("、")));
}

TExecutableLookup SetExecutableLookup(TExecutableLookup lookup)
{
    // The swap leaves the new lookup in the static and the old one in the parameter; passing that
    // returned value back in restores the previous lookup.
    std::swap(InstalledExecutableLookup(), lookup);
    return lookup;
}

bool StartDesktopTool(TDesktopTool tool)
{
    const QString program = FindDesktopTool(tool, InstalledExecutableLookup());
    if (program.isEmpty()) {
        ShowInfo(DesktopToolMissingMessage(tool));
        return false;
    }
    // StartProgram's result is not checked: true here only means a program was found.
    Interaction().StartProgram(program, {});
    return true;
}
