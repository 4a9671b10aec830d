#pragma once
// The one notice that assets were written: every write of asset rows raises it once its transaction is
// committed, and every open list of assets reads those rows again, so that what the clerk sees, prints and
// exports is what is stored.

#include <QList>
#include <QObject>

class TAssetChanges : public QObject
{
    Q_OBJECT
public:
    // The one notice of the process.
    static TAssetChanges &Instance();

Q_SIGNALS:
    // The assets with these Ids were written (changed, reduced, deleted); none: any asset may have changed
    // or been added (an import). writer, when set, is a set of rows that holds what was written and reads
    // nothing again (the rows of an import, which are no list of stored assets).
    void Changed(const QList<int> &ids, const QObject *writer);
};

// Raises the notice for the assets with these Ids (every asset when none).
void NotifyAssetsChanged(const QList<int> &ids = {}, const QObject *writer = nullptr);
