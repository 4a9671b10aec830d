// The program body: the window interaction, the start-up connection, then the working session.
#include "app/application.h"
#include "app/qt_interaction.h"
#include "app/startup.h"
#include "reports/qt_report_windows.h"
#include "support/app_paths.h"

#include <cstdio>
#include <QIcon>

int main(int argc, char *argv[])
{
    TApplication app(argc, argv);
    // The menu entry's name and icon for the windows (an installed copy; a build finds no icon and keeps none).
    QGuiApplication::setDesktopFileName(QStringLiteral("lanshi"));
    QGuiApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("lanshi")));
    if (!InstallQtTranslations())
        std::fputs("未能载入 Qt 的中文翻译 (qtbase_zh_CN.qm)\n", stderr);

    QString error;
    if (!AppPaths::ApplyProfileArgument(QCoreApplication::arguments(), &error)) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(error));
        return 2;
    }
    SetInteraction(std::make_unique<TQtInteraction>());
    TQtReportWindows reportWindows;
    SetReportWindows(&reportWindows);

    TStartup startup;
    if (!startup.Run())
        return 0;
    return RunApplication(startup);
}
