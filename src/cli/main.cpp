// lanshi-cli: the command-line tool over the same core as the windows program.
#include "cli_commands.h"

#include <memory>
#include <QCoreApplication>
#include <QGuiApplication>

int main(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    // Reports measure text with the fonts of a GUI application; without a display it draws off screen.
    std::unique_ptr<QCoreApplication> app;
    if (CliNeedsGui(arguments)) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("lanshi"));
    return RunCli(QCoreApplication::arguments().mid(1));
}
