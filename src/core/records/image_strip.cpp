/*
 * Holds the pictures of one asset as thumbnails built from a TAssetImageSet it owns, and runs the
 * strip's commands against that set. LoadAsset stores the asset Id, and Reload reopens the set and
 * rebuilds the list. Reload decodes each picture reduced to StripPictureBound, or records the
 * reason when decoding fails. Add and delete reload afterwards, while rename and open patch the
 * cached entry in place. Whole pictures and exports are read from the set's current row after
 * locating it by Id.
 */
#include "image_strip.h"

#include "support/errors.h"
#include "support/interaction.h"
#include "support/messages.h"
#include "users/operator.h"
#include "users/rights.h"

namespace {
const QString PromptCaption = QStringLiteral("提示");
const QString TitlePrompt = QStringLiteral("请输入图片名称");
} // namespace

QString PictureFileFilter()
{
    return QStringLiteral("所有图片|*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf;*.png;*.gif"
                          "|JPEG Image File (*.jpg)|*.jpg|JPEG Image File (*.jpeg)|*.jpeg"
                          "|Bitmaps (*.bmp)|*.bmp|Icons (*.ico)|*.ico"
                          "|Enhanced Metafiles (*.emf)|*.emf|Metafiles (*.wmf)|*.wmf"
                          "|PNG Image File (*.png)|*.png|GIF Image File (*.gif)|*.gif");
}

TImageStrip::TImageStrip() : m_set(new TAssetImageSet) {}

TImageStrip::~TImageStrip()
{
    delete m_set;
}

// A linear search of the cached list; an id not listed returns null even if the table still holds
// it.
const TStripPicture *TImageStrip::Find(int id) const
{
    for (const TStripPicture &picture : m_pictures)
        if (picture.Id == id)
            return &picture;
    return nullptr;
}

TPicture TImageStrip::WholePicture(int id) const
{
    // The id must be listed, and Locate must move the set onto its row, because Photo reads the
    // current record.
    if (!Find(id) || !m_set->DataSet()->Locate(QStringLiteral("Id"), {id}))
        return {};
    return m_set->Photo();
}

void TImageStrip::LoadAsset(int assetId)
{
    m_assetId = assetId;
    Reload();
}

void TImageStrip::Reload()
{
    m_pictures.clear();
    // Reset together with the list, so UndecodableCount counts only the rows read below.
    m_undecodable = 0;
    m_set->OpenByAsset(m_assetId);
    TDataSet *set = m_set->DataSet();
    for (set->First(); !set->Eof(); set->Next()) {
        TStripPicture shown;
        shown.Id = m_set->IdFld()->AsInteger();
        shown.Subject = m_set->SubjectFld()->AsString();
        shown.Ext = m_set->ExtFld()->AsString();
        try {
            // Decoded at the reduced bound, so a large picture never keeps its full-size pixels in
            // the list.
            shown.Picture = m_set->Photo(StripPictureBound);
        } catch (const Exception &error) {
            // Listed with the reason and kept as it is stored: another program may read it, or a later
            // version, and it can still be written to a file.
            shown.Unreadable = error.Message();
            ++m_undecodable;
        }
        m_pictures.append(shown);
    }
    // The loop leaves the cursor past the last row; it is put back on the first.
    set->First();
}

bool TImageStrip::AddPicture()
{
    // Without the right the command ends with false, before any file is asked for.
    if (!CurrentOperator().CheckRight(Right::ImageAdd, false))
        return false;
    const QString path = Interaction().OpenFileName(QStringLiteral("打开"), QString(), PictureFileFilter());
    if (path.isEmpty())
        return false;
    // The file is loaded before the title is asked; a load error passes out of AddPicture with
    // nothing stored.
    const TPicture picture = TPicture::LoadFromFile(path);
    QString title;
    // Cancelling the title box stores nothing.
    if (!Interaction().InputBox(PromptCaption, TitlePrompt, title))
        return false;
    try {
        m_set->AddImage(m_assetId, picture.Ext(), picture, title);
    } catch (const EAbort &) {
        throw;
    } catch (const Exception &error) {
        // refused as it stands (the asset is gone, the title too long): nothing was stored
        ShowInfo(error.Message());
        return false;
    }
    Reload();
    return true;
}

bool TImageStrip::RenamePicture(int id)
{
    const TStripPicture *shown = Find(id);
    if (!shown)
        return false;
    QString title = shown->Subject;
    if (!Interaction().InputBox(PromptCaption, TitlePrompt, title))
        return false;
    // The cached subject changes only when SetSubject reports success.
    if (!m_set->SetSubject(id, title))
        return false;
    for (TStripPicture &picture : m_pictures)
        if (picture.Id == id)
            picture.Subject = title;
    return true;
}

bool TImageStrip::DeletePicture(int id)
{
    if (!CurrentOperator().CheckRight(Right::ImageDelete, false))
        return false;
    if (!Find(id) || !ConfirmDelete(QStringLiteral("该图片")))
        return false;
    m_set->DeleteImage(id);
    Reload();
    return true;
}

bool TImageStrip::OpenPicture(int id, TPictureDialogPrompt &dialog)
{
    const TStripPicture *opened = Find(id);
    if (!opened)
        return false;
    // Read once from the cached entry, before the dialog can change anything.
    const bool unreadable = !opened->Unreadable.isEmpty();
    for (;;) {
        if (!dialog.Execute())
            return false;
        // A picture that cannot be decoded reaches the dialog empty, so OK without a change
        // returns false rather than storing nothing over its bytes.
        if (unreadable && !dialog.Changed())
            return false;
        // A missing right shows the dialog again instead of ending the command, and its picture is
        // kept.
        if (!CurrentOperator().CheckRight(Right::ImageModify, false))
            continue;
        try {
            const TPicture picture = dialog.Picture();
            if (!m_set->SetImage(id, dialog.Ext(), picture))
                return false;
            for (TStripPicture &shown : m_pictures)
                if (shown.Id == id) {
                    // The thumbnail is rebuilt at the strip's bound, and the entry counts as
                    // readable again.
                    shown.Picture = picture.Reduced(StripPictureBound);
                    shown.Unreadable.clear();
                    // A cleared picture keeps the old extension in the list.
                    if (!picture.IsEmpty())
                        shown.Ext = dialog.Ext();
                }
            return true;
        } catch (const EAbort &) {
            throw;
        } catch (const Exception &error) {
            ShowInfo(error.Message());
        }
    }
}

void TImageStrip::ExportPicture(int id, const QString &path) const
{
    // The same two checks as WholePicture, but a failure throws with the id instead of returning
    // empty.
    if (!Find(id) || !m_set->DataSet()->Locate(QStringLiteral("Id"), {id}))
        throw Exception(QStringLiteral("没有 Id 为 %1 的图片").arg(id));
    m_set->ExportPhoto(path);
}
