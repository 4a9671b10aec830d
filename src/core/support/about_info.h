#pragma once
// What the about box and `lanshi-cli about` tell: the libraries the program ships with, their versions
// where the program can ask them, and their licences.

#include <QList>
#include <QString>

struct TShippedComponent
{
    QString Name;
    QString Version; // empty where the library does not tell
    QString Licence;
};

QList<TShippedComponent> ShippedComponents();
