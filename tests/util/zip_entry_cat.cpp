// Prints one entry of a zip file to standard output: zip_entry_cat FILE ENTRY. The workbook tests read
// the .xlsx files they write back through it, with minizip's unzip functions, the zip library the
// spreadsheet writer links as well.
#include <unzip.h>

#include <cstdio>
#include <QCoreApplication>
#include <QFile>
#include <QStringList>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3)
        return 2;
    unzFile zip = unzOpen64(QFile::encodeName(args.at(1)).constData());
    if (!zip)
        return 1;
    int result = 1;
    if (unzLocateFile(zip, args.at(2).toUtf8().constData(), 1) == UNZ_OK &&
        unzOpenCurrentFile(zip) == UNZ_OK) {
        char buffer[65536];
        int got = 0;
        while ((got = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0)
            std::fwrite(buffer, 1, size_t(got), stdout);
        result = unzCloseCurrentFile(zip) == UNZ_OK && got == 0 ? 0 : 1;
    }
    unzClose(zip);
    return result;
}
