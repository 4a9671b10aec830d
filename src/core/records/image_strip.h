#pragma once
// The pictures of one asset as the picture strip shows them, and the strip's commands: add, rename, delete
// and open in the picture dialog, with their rights and questions. The strip widget only draws and asks.

#include "records/asset_image_set.h"

#include <QList>
#include <QObject>

// Thumbnails are drawn from pictures decoded no larger than this (twice the shown size, for smooth scaling).
inline constexpr QSize StripPictureBound(240, 200);

// One picture of the strip as it is shown; an empty Picture is a record whose picture was cleared, or one
// that cannot be decoded (an unknown format, damaged data), which says why in Unreadable and is shown as a
// placeholder with that reason. Picture is reduced to StripPictureBound; TImageStrip::WholePicture decodes
// it whole.
struct TStripPicture
{
    int Id = 0;
    QString Subject;
    QString Ext;
    TPicture Picture;
    QString Unreadable;
};

// The picture dialog as the open command sees it.
class TPictureDialogPrompt
{
public:
    virtual ~TPictureDialogPrompt() = default;
    // Runs the dialog modally, keeping its picture from the previous run; true when it closed with OK.
    virtual bool Execute() = 0;
    // The picture shown when it closed (empty when cleared) and its extension text.
    virtual TPicture Picture() const = 0;
    virtual QString Ext() const = 0;
    // Whether the picture was loaded or cleared since the dialog was given it. A stored picture that cannot
    // be decoded reaches the dialog as no picture: unchanged, OK keeps its bytes rather than clearing them.
    virtual bool Changed() const { return true; }
};

// What the open-picture dialogs offer when a picture is added.
QString PictureFileFilter();

class TImageStrip
{
public:
    TImageStrip();
    ~TImageStrip();

    TAssetImageSet *ImageSet() const { return m_set; }
    int AssetId() const { return m_assetId; }
    // The pictures in the set's order, and how many of them cannot be decoded (an unknown format or damaged
    // data: they are listed with the reason and stay in the table untouched).
    const QList<TStripPicture> &Pictures() const { return m_pictures; }
    int UndecodableCount() const { return m_undecodable; }
    const TStripPicture *Find(int id) const;
    // Picture id decoded whole from the stored data, for the picture dialog; empty when not found or cleared.
    TPicture WholePicture(int id) const;

    // Remembers the asset and reloads.
    void LoadAsset(int assetId);
    void Reload();

    // "添加": right 23, a file, a title; the file is loaded before the title is asked, so a picture that
    // cannot be taken is refused before anything is stored (the error passes to the caller); a record the
    // table refuses (its asset is gone) is shown as a message. True when a picture was added (the strip was
    // reloaded).
    bool AddPicture();
    // "重命名" of picture id: asks the new title starting with the old one. True when renamed.
    bool RenamePicture(int id);
    // "删除": right 25 and the delete confirmation. True when deleted (the strip was reloaded).
    bool DeletePicture(int id);
    // "打开": runs the dialog until it is cancelled or its picture is stored (right 24, asked each time
    // it closes with OK; a failing write shows its message and the dialog comes back). True when stored. A
    // picture that cannot be decoded is stored only when the dialog loaded or cleared one.
    bool OpenPicture(int id, TPictureDialogPrompt &dialog);
    // Writes picture id to path as it is stored, whether or not the program can decode it. Throws Exception
    // when there is no such picture, it was cleared, or the file cannot be written.
    void ExportPicture(int id, const QString &path) const;

private:
    TAssetImageSet *m_set; // owned
    int m_assetId = 0;
    QList<TStripPicture> m_pictures;
    int m_undecodable = 0;
};
