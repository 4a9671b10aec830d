/*
 * Lays the asset's pictures out as one row of thumbnails in a horizontally scrolling area.
 * TImageStrip holds and stores the pictures; this widget only draws them and routes the commands.
 * Each command looks up the selected thumbnail, addresses the strip by the picture id kept in the
 * thumbnail's tag, and on success either rebuilds the whole row or updates that one thumbnail. Any
 * press on a thumbnail selects it, and a right press also opens the picture menu; a context event
 * over empty space opens the add menu.
 */
#include "image_box.h"

#include "forms/popup_menu.h"
#include "image_dlg_frm.h"
#include "qz_photo.h"
#include "support/action.h"

#include <QContextMenuEvent>
#include <QScrollBar>

namespace {
// Margin is the space before the first thumbnail and above and below the row; Gap is the space
// after each thumbnail.
constexpr int Margin = 10;
constexpr int Gap = 20;
} // namespace

TImageBox::TImageBox(QWidget *parent)
    : QScrollArea(parent), m_contents(new QWidget), m_emptyMenu(new TqzPopupMenu(this)),
      m_photoMenu(new TqzPopupMenu(this))
{
    setObjectName(QStringLiteral("ImageBox1"));
    // The contents widget keeps the size ShowPictures gives it, so its width sets the scroll
    // range.
    setWidgetResizable(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWidget(m_contents);
    // With no pictures yet, the contents are one margin wide and one row high.
    m_contents->resize(Margin, Margin + TqzPhoto::FrameHeight + Margin);

    m_emptyMenu->setObjectName(QStringLiteral("EmptyMenu1"));
    AddMenuItem(m_emptyMenu, QStringLiteral("添加"), false, [this](const QVariant &) { AddPicture(); });
    m_photoMenu->setObjectName(QStringLiteral("PhotoMenu1"));
    AddMenuItem(m_photoMenu, QStringLiteral("打开"), false, [this](const QVariant &) { OpenPicture(); });
    AddMenuItem(m_photoMenu, QStringLiteral("-"), false);
    AddMenuItem(m_photoMenu, QStringLiteral("添加"), false, [this](const QVariant &) { AddPicture(); });
    AddMenuItem(m_photoMenu, QStringLiteral("重命名"), false, [this](const QVariant &) { RenamePicture(); });
    AddMenuItem(m_photoMenu, QStringLiteral("-"), false);
    AddMenuItem(m_photoMenu, QStringLiteral("删除"), false, [this](const QVariant &) { DeletePicture(); });
}

TImageBox::~TImageBox() = default;

QSize TImageBox::sizeHint() const
{
    // One row of thumbnails and the scroll bar.
    return QSize(Margin + 3 * (TqzPhoto::FrameWidth + Gap), Margin + TqzPhoto::FrameHeight + Margin +
                                                                horizontalScrollBar()->sizeHint().height() +
                                                                2 * frameWidth());
}

void TImageBox::LoadImages(int assetId)
{
    m_strip.LoadAsset(assetId);
    ShowPictures();
}

void TImageBox::Reload()
{
    m_strip.Reload();
    ShowPictures();
}

void TImageBox::ShowPictures()
{
    // The old thumbnails, and with them any selection, are deleted before the row is remade.
    qDeleteAll(m_photos);
    m_photos.clear();
    int left = Margin;
    for (const TStripPicture &shown : m_strip.Pictures()) {
        auto *photo = new TqzPhoto(m_contents);
        photo->setObjectName(QStringLiteral("Photo%1").arg(shown.Id));
        photo->move(left, Margin);
        // A picture the strip could not decode shows its reason instead of an image.
        if (shown.Unreadable.isEmpty())
            photo->SetPicture(shown.Picture);
        else
            photo->SetUnreadable(shown.Unreadable);
        photo->SetCaption(shown.Subject);
        photo->SetExt(shown.Ext);
        // The tag carries the picture id, which every command uses to address the strip.
        photo->SetTag(shown.Id);
        connect(photo, &TqzPhoto::MouseDown, this, &TImageBox::PhotoMouseDown);
        connect(photo, &TqzPhoto::DblClick, this, [this] { RunAction([this] { OpenPicture(); }); });
        photo->show();
        m_photos.append(photo);
        // With two thumbnails of width W, left ends at 10 + 2 × (W + 20), which then becomes the
        // contents width, trailing gap included.
        left += photo->width() + Gap;
    }
    m_contents->resize(left, Margin + TqzPhoto::FrameHeight + Margin);
}

TqzPhoto *TImageBox::SelectedPhoto() const
{
    // Select keeps at most one thumbnail selected, so the first match is the only one.
    for (TqzPhoto *photo : m_photos)
        if (photo->Selected())
            return photo;
    return nullptr;
}

void TImageBox::Select(TqzPhoto *photo)
{
    // Selecting the thumbnail that is already selected changes nothing.
    if (photo->Selected())
        return;
    for (TqzPhoto *other : m_photos)
        other->SetSelected(false);
    photo->SetSelected(true);
}

void TImageBox::PhotoMouseDown(TqzPhoto *photo, Qt::MouseButton button, const QPoint &globalPos)
{
    Select(photo);
    // Any button selects the thumbnail; only the right button opens the thumbnail menu.
    if (button == Qt::RightButton)
        m_photoMenu->popup(globalPos + QPoint(10, 15));
}

void TImageBox::contextMenuEvent(QContextMenuEvent *event)
{
    // A thumbnail opens its own menu on the press; the empty area offers adding.
    for (TqzPhoto *photo : m_photos)
        if (photo->rect().contains(photo->mapFromGlobal(event->globalPos())))
            return;
    m_emptyMenu->popup(event->globalPos());
}

void TImageBox::AddPicture()
{
    // The row is rebuilt only when the strip reports that a picture was added.
    if (m_strip.AddPicture())
        ShowPictures();
}

void TImageBox::RenamePicture()
{
    TqzPhoto *photo = SelectedPhoto();
    // Renaming updates just this caption, read back from the strip by id.
    if (photo && m_strip.RenamePicture(photo->Tag()))
        photo->SetCaption(m_strip.Find(photo->Tag())->Subject);
}

void TImageBox::DeletePicture()
{
    TqzPhoto *photo = SelectedPhoto();
    // Deleting rebuilds the row so the remaining thumbnails close up.
    if (photo && m_strip.DeletePicture(photo->Tag()))
        ShowPictures();
}

void TImageBox::OpenPicture()
{
    TqzPhoto *photo = SelectedPhoto();
    if (!photo)
        return;
    // The dialog lives on the stack, parented to the top-level window.
    TImageDlgFrm dialog(window());
    const int id = photo->Tag();
    const TStripPicture *shown = m_strip.Find(id);
    // An undecodable picture opens with its reason and an export that writes the stored bytes for
    // this id; a readable one opens with WholePicture for the id.
    if (shown && !shown->Unreadable.isEmpty())
        dialog.SetUnreadable(shown->Unreadable,
                             [this, id](const QString &path) { m_strip.ExportPicture(id, path); });
    else
        dialog.SetPicture(m_strip.WholePicture(id));
    dialog.SetExt(photo->Ext());
    // The strip runs the dialog and stores its result; on success the thumbnail takes back the
    // stored picture and extension.
    if (m_strip.OpenPicture(photo->Tag(), dialog)) {
        const TStripPicture *stored = m_strip.Find(photo->Tag());
        photo->SetPicture(stored->Picture);
        photo->SetExt(stored->Ext);
    }
}
