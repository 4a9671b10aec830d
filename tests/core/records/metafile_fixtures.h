#pragma once
// Small metafiles written record by record from the formats' published layouts, as test input: a filled
// rectangle over the whole picture. Windows metafile: the placeable header, the metafile header and 16-bit
// records; enhanced metafile: the header record and 32-bit records.

#include <initializer_list>
#include <QByteArray>
#include <QtEndian>

namespace MetafileFixture {

inline void Put16(QByteArray &bytes, int value)
{
    const quint16 le = qToLittleEndian(quint16(value));
    bytes.append(reinterpret_cast<const char *>(&le), 2);
}

inline void Put32(QByteArray &bytes, qint64 value)
{
    const quint32 le = qToLittleEndian(quint32(value));
    bytes.append(reinterpret_cast<const char *>(&le), 4);
}

// A w × h unit picture at 96 units per inch, filled with the colour 0x00BBGGRR.
inline QByteArray Wmf(int w, int h, quint32 colorRef)
{
    QByteArray records;
    auto record = [&](int function, std::initializer_list<int> params) {
        Put32(records, 3 + qint64(params.size())); // size in 16-bit words
        Put16(records, function);
        for (int p : params)
            Put16(records, p);
    };
    record(0x020B, {0, 0});                                              // META_SETWINDOWORG y, x
    record(0x020C, {h, w});                                              // META_SETWINDOWEXT y, x
    record(0x02FC, {0, int(colorRef & 0xFFFF), int(colorRef >> 16), 0}); // META_CREATEBRUSHINDIRECT
    record(0x012D, {0});                                                 // META_SELECTOBJECT
    record(0x041B, {h, w, 0, 0});                                        // META_RECTANGLE b, r, t, l
    record(0x0000, {});                                                  // META_EOF
    QByteArray file;
    Put32(file, 0x9AC6CDD7); // placeable key
    Put16(file, 0);
    Put16(file, 0);
    Put16(file, 0);
    Put16(file, w);
    Put16(file, h);
    Put16(file, 96); // units per inch
    Put32(file, 0);
    quint16 checksum = 0;
    for (int i = 0; i < 10; ++i)
        checksum ^= qFromLittleEndian<quint16>(file.constData() + 2 * i);
    Put16(file, checksum);
    Put16(file, 1);      // memory metafile
    Put16(file, 9);      // header words
    Put16(file, 0x0300); // version
    Put32(file, 9 + records.size() / 2);
    Put16(file, 1); // objects
    Put32(file, 7); // largest record in words
    Put16(file, 0);
    return file + records;
}

// A w × h pixel picture (bounds inclusive, as the format keeps them), filled with the colour 0x00BBGGRR.
inline QByteArray Emf(int w, int h, quint32 colorRef)
{
    QByteArray records;
    Put32(records, 39); // EMR_CREATEBRUSHINDIRECT: size, handle, style, colour, hatch
    Put32(records, 24);
    Put32(records, 1);
    Put32(records, 0);
    Put32(records, colorRef);
    Put32(records, 0);
    Put32(records, 37); // EMR_SELECTOBJECT
    Put32(records, 12);
    Put32(records, 1);
    Put32(records, 43); // EMR_RECTANGLE
    Put32(records, 24);
    Put32(records, 0);
    Put32(records, 0);
    Put32(records, w);
    Put32(records, h);
    Put32(records, 14); // EMR_EOF
    Put32(records, 20);
    Put32(records, 0);
    Put32(records, 16);
    Put32(records, 20);
    const int headerSize = 108;
    QByteArray file;
    Put32(file, 1); // EMR_HEADER
    Put32(file, headerSize);
    for (int v : {0, 0, w, h}) // bounds in pixels
        Put32(file, v);
    for (int v : {0, 0, (w + 1) * 2540 / 96, (h + 1) * 2540 / 96}) // frame in 0.01 mm
        Put32(file, v);
    Put32(file, 0x464D4520); // " EMF"
    Put32(file, 0x10000);
    Put32(file, headerSize + records.size());
    Put32(file, 5); // records
    Put16(file, 2); // handles
    Put16(file, 0);
    for (int v : {0, 0, 0, 1024, 768, 271, 203, 0, 0, 0, 270933, 203200})
        Put32(file, v); // description, palette, device pixels and millimetres, pixel format, micrometres
    return file + records;
}

} // namespace MetafileFixture
