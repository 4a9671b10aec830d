#pragma once
// The picture strip at the foot of the accessories window: the asset's pictures as one row of thumbnails
// that scrolls sideways, with the commands to add, open, rename and delete them.

#include "records/image_strip.h"

#include <QList>
#include <QScrollArea>

class QMenu;
class TqzPhoto;

class TImageBox : public QScrollArea
{
    Q_OBJECT
public:
    explicit TImageBox(QWidget *parent = nullptr);
    ~TImageBox() override;

    // Remembers the asset and shows its pictures.
    void LoadImages(int assetId);
    void LoadAsset(int assetId) { LoadImages(assetId); }
    // The asset's picture set (the accessories window prints it as "d2"); owned by the strip.
    TAssetImageSet *ImageSet() const { return m_strip.ImageSet(); }

    // The menu commands, for the selected thumbnail where they need one.
    void Reload();
    void AddPicture();
    void RenamePicture();
    void DeletePicture();
    void OpenPicture();

    const QList<TqzPhoto *> &Photos() const { return m_photos; }
    TqzPhoto *SelectedPhoto() const;
    int UndecodableCount() const { return m_strip.UndecodableCount(); }
    // The menus: of the empty area and of a thumbnail.
    QMenu *EmptyMenu() const { return m_emptyMenu; }
    QMenu *PhotoMenu() const { return m_photoMenu; }

    QSize sizeHint() const override;

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    // Makes the thumbnails of the strip's pictures anew.
    void ShowPictures();
    void PhotoMouseDown(TqzPhoto *photo, Qt::MouseButton button, const QPoint &globalPos);
    void Select(TqzPhoto *photo);

    TImageStrip m_strip;
    QWidget *m_contents;
    QList<TqzPhoto *> m_photos;
    QMenu *m_emptyMenu;
    QMenu *m_photoMenu;
};
