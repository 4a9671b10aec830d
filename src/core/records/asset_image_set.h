#pragma once
// The pictures of an asset (table assetimages): a title and the picture in its own file format.

#include "data/record_set.h"
#include "records/picture.h"

class TAssetImageSet : public TRecordSet
{
    Q_OBJECT
public:
    explicit TAssetImageSet(QObject *parent = nullptr);

    TField *IdFld() const { return m_id; }
    TField *AssetIdFld() const { return m_assetId; }
    TField *ExtFld() const { return m_ext; }
    TField *SubjectFld() const { return m_subject; }
    TField *PhotoFld() const { return m_photo; }

    // The picture of the current row, decoded; empty when the row holds none. Throws Exception with
    // "未知的图片格式!" for an unknown extension and a message for data that does not decode.
    TPicture Photo() const;
    // The same, decoded no larger than bound (a thumbnail's picture).
    TPicture Photo(const QSize &bound) const;
    // Writes the current row's picture to path as it is stored, whether or not it decodes. Throws Exception
    // when the row holds none (cleared) or the file cannot be written.
    void ExportPhoto(const QString &path) const;
    // Replaces the current row's picture data and extension in the data set only; the table is not written.
    void SetPhoto(const TPicture &picture);

    // "select * from assetimages where AssetId=:AssetId".
    void OpenByAsset(int assetId);
    // Adds a picture record with the next Id and returns the Id. The record and its picture are written in
    // one transaction: a failing statement leaves the table and the set as they were.
    int AddImage(int assetId, const QString &ext, const TPicture &picture, const QString &subject);
    // Renames; false when the set has no row with that Id (nothing is written).
    bool SetSubject(int id, const QString &subject);
    // Replaces the picture, or clears it when picture is empty (the stored extension stays then); false when
    // the set has no row with that Id. The set's row changes only after the table was written.
    bool SetImage(int id, const QString &ext, const TPicture &picture);
    // Deletes the record; nothing when the set has no row with that Id.
    void DeleteImage(int id);

private:
    bool LocateId(int id);
    // Writes the picture of row id to the table.
    static void WriteImage(int id, const QString &ext, const TPicture &picture);

    TField *m_id;
    TField *m_assetId;
    TField *m_ext;
    TField *m_subject;
    TField *m_photo;
};
