/*
 * Builds the fixed list of shipped components as name, version and licence triples, in the order
 * written here. Qt, SQLite, FreeXL and libxlsxwriter give their versions through their own library
 * calls. The other entries carry an empty version.
 */
#include "about_info.h"

#include <freexl.h>
#include <sqlite3.h>
#include <xlsxwriter.h>
#include <QtGlobal>

QList<TShippedComponent> ShippedComponents()
{
    // The version calls run each time the list is built, so they report the libraries the running
    // program is linked with.
    return {
        {QStringLiteral("Qt"), QString::fromLatin1(qVersion()), QStringLiteral("LGPL-3.0")},
        {QStringLiteral("SQLite"), QString::fromLatin1(sqlite3_libversion()), QStringLiteral("公有领域 (public domain)")},
        {QStringLiteral("FreeXL"), QString::fromLatin1(freexl_version()),
         QStringLiteral("MPL-1.1 / GPL-2.0+ / LGPL-2.1+")},
        {QStringLiteral("libxlsxwriter"), QString::fromLatin1(lxw_version()), QStringLiteral("BSD-2-Clause")},
        {QStringLiteral("minizip"), QString(), QStringLiteral("Zlib")},
        {QStringLiteral("zlib"), QString(), QStringLiteral("Zlib")},
        {QStringLiteral("Zint (libzint)"), QString(), QStringLiteral("BSD-3-Clause")},
        {QStringLiteral("libemf2svg"), QString(), QStringLiteral("GPL-2.0")},
        {QStringLiteral("libwmf"), QString(), QStringLiteral("LGPL-2.0+")},
        {QStringLiteral("Noto Sans CJK"), QString(), QStringLiteral("SIL OFL 1.1")},
        {QStringLiteral("DejaVu Sans"), QString(), QStringLiteral("Bitstream Vera / 公有领域")},
    };
}
