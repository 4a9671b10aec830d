/*
 * Keeps the picture rows of one asset: a record set over assetimages whose commands write the
 * table first and only then change the cached row. AddImage inserts the row with a fresh key, and
 * WriteImage stores its picture in the same transaction. SetSubject and DeleteImage go through an
 * optimistic write checked against the shown Subject, and SetImage writes through WriteImage.
 * LocateId must find the row in the open set before any of these change it.
 */
#include "asset_image_set.h"

#include "assets/record_owner.h"
#include "data/optimistic_write.h"
#include "support/errors.h"
#include "support/safe_file.h"

#include <optional>

TAssetImageSet::TAssetImageSet(QObject *parent)
    : TRecordSet(parent),
      m_id(AddField(TFieldType::Integer, QStringLiteral("Id"), -1, true, QStringLiteral("Id"))),
      m_assetId(
          AddField(TFieldType::Integer, QStringLiteral("AssetId"), -1, true, QStringLiteral("AssetId"))),
      m_ext(AddField(TFieldType::String, QStringLiteral("Ext"), 255, true, QStringLiteral("Ext"))),
      m_subject(AddField(TFieldType::String, QStringLiteral("Subject"), 30, true, QStringLiteral("Subject"))),
      m_photo(AddField(TFieldType::Blob, QStringLiteral("Photo"), -1, true, QStringLiteral("Photo")))
{
}

TPicture TAssetImageSet::Photo() const
{
    return Photo(QSize());
}

TPicture TAssetImageSet::Photo(const QSize &bound) const
{
    const QString ext = m_ext->AsString();
    // The extension is checked before the null test, so a cleared row with an unknown extension
    // still throws instead of returning an empty picture.
    if (!IsKnownPictureExt(ext))
        throw Exception(UnknownPictureFormatMessage);
    if (m_photo->IsNull())
        return {};
    return TPicture::FromData(m_photo->AsBytes(), ext, bound);
}

void TAssetImageSet::ExportPhoto(const QString &path) const
{
    if (m_photo->IsNull())
        throw Exception(QStringLiteral("图片 %1 已清除, 没有可以输出的内容").arg(m_id->AsInteger()));
    WriteFileSafely(path, m_photo->AsBytes());
}

void TAssetImageSet::SetPhoto(const TPicture &picture)
{
    TDataSet *set = DataSet();
    // Only a row in Browse state is put into edit and posted here; a row already being edited or
    // appended keeps its state, and the caller must post it.
    const bool browsing = set->State() == TDataSetState::Browse;
    if (browsing)
        set->Edit();
    m_ext->SetAsString(picture.Ext());
    if (picture.IsEmpty())
        m_photo->Clear();
    else
        m_photo->SetValue(picture.Data());
    if (browsing)
        set->Post();
}

void TAssetImageSet::OpenByAsset(int assetId)
{
    Query(QStringLiteral("select * from assetimages where AssetId=:AssetId"),
          {DBParam(QStringLiteral("AssetId"), assetId)});
}

bool TAssetImageSet::LocateId(int id)
{
    return DataSet()->Active() && DataSet()->Locate(QStringLiteral("Id"), {id});
}

void TAssetImageSet::WriteImage(int id, const QString &ext, const TPicture &picture)
{
    // An empty picture nulls only the Photo column; the stored Ext stays as it was.
    if (picture.IsEmpty()) {
        GlobalDatabase().ExecOneRow(QStringLiteral("update assetimages set Photo=null where Id=:Id"),
                                    {DBParam(QStringLiteral("Id"), id)});
        return;
    }
    const QString sql = QStringLiteral("update assetimages set Ext=:Ext, Photo=:Imagex where Id=:Id");
    TDatabase &db = GlobalDatabase();
    // The key names one row: none means it was deleted meanwhile, and more are undone by the caller's or
    // this statement's own transaction.
    std::optional<TTransaction> own;
    // A transaction is opened only when none is running, so a call from AddImage runs inside
    // AddImage's transaction and leaves its Commit to AddImage.
    if (!db.InTransaction())
        own.emplace(db);
    const int rows =
        db.ExecSQL(sql, {TextParam(QStringLiteral("Ext"), ext), DBParam(QStringLiteral("Id"), id)},
                   {TxDBParameter{QStringLiteral("Imagex"), picture.Data()}});
    if (rows == 0)
        throw ERowGone(TDatabase::RowGoneMessage);
    if (rows > 1)
        throw EDatabaseError(
            QStringLiteral("语句更改了 %1 行记录, 应只更改 1 行, 已撤销.\r\n%2").arg(rows).arg(sql));
    if (own)
        own->Commit();
}

int TAssetImageSet::AddImage(int assetId, const QString &ext, const TPicture &picture, const QString &subject)
{
    CheckTextWidth(*m_subject, subject, QStringLiteral("图片名称"));
    TDatabase &db = GlobalDatabase();
    TTransaction transaction(db);
    // The owner check runs inside the transaction and after the width check, so an over-long
    // subject or a missing asset writes nothing.
    RequireOwnerAsset(assetId);
    // The row is inserted without a picture; Ext and Photo come from WriteImage next, in the same
    // transaction.
    const int id = db.InsertWithNewKey(
        [&] { return HighestKey(QStringLiteral("select max(Id) from assetimages")); },
        QStringLiteral("insert into assetimages(Id, AssetId, Subject)values(:Id, :AssetId, :Subject)"),
        {DBParam(QStringLiteral("Id"), 0), DBParam(QStringLiteral("AssetId"), assetId),
         TextParam(QStringLiteral("Subject"), subject)});
    WriteImage(id, ext, picture);
    transaction.Commit();

    // The table holds the record now: the set shows it.
    TDataSet *set = DataSet();
    // The row is appended to the set only after the commit, so a failed insert or picture write
    // leaves the set unchanged.
    if (!set->Active())
        set->Open();
    set->Append();
    m_id->SetAsInteger(id);
    m_assetId->SetAsInteger(assetId);
    m_subject->SetAsString(subject);
    // For an empty picture Ext and Photo stay null in the appended row, matching the table, where
    // neither was written.
    if (!picture.IsEmpty()) {
        m_ext->SetAsString(ext);
        m_photo->SetValue(picture.Data());
    }
    set->Post();
    return id;
}

bool TAssetImageSet::SetSubject(int id, const QString &subject)
{
    if (!LocateId(id))
        return false;
    CheckTextWidth(*m_subject, subject, QStringLiteral("图片名称"));
    // where the stored name is still the one shown
    TOptimisticWrite write(QStringLiteral("assetimages"), QStringLiteral("Id"), QStringLiteral("Id"), id);
    write.Column(QStringLiteral("Subject"), m_subject->Value(), TextParam(QString(), subject).Value,
                 TFieldType::String);
    // The table is updated first, and the cached row is edited only after Update returns, so a
    // throwing write leaves the set as it was.
    write.Update(GlobalDatabase());
    DataSet()->Edit();
    m_subject->SetAsString(subject);
    DataSet()->Post();
    return true;
}

bool TAssetImageSet::SetImage(int id, const QString &ext, const TPicture &picture)
{
    if (!LocateId(id))
        return false;
    WriteImage(id, ext, picture);
    DataSet()->Edit();
    // A cleared picture keeps the stored extension, in the table and here alike.
    if (picture.IsEmpty()) {
        m_photo->Clear();
    } else {
        m_ext->SetAsString(ext);
        m_photo->SetValue(picture.Data());
    }
    DataSet()->Post();
    return true;
}

void TAssetImageSet::DeleteImage(int id)
{
    if (!LocateId(id))
        return;
    TOptimisticWrite write(QStringLiteral("assetimages"), QStringLiteral("Id"), QStringLiteral("Id"), id);
    // The delete also matches the shown Subject, and the row leaves the set only after the table
    // delete returned.
    write.Check(QStringLiteral("Subject"), m_subject->Value(), TFieldType::String);
    write.Delete(GlobalDatabase());
    DataSet()->Delete();
}
