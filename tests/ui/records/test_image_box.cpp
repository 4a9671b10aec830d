// The picture strip and the picture dialog driven as a person would: four thumbnails in one row, one of them
// a placeholder with the reason for a stored picture that cannot be shown, selecting and the thumbnail menu,
// renaming, adding from the empty area's menu, opening a picture to clear it, replace it from a file and save
// it to a file, and opening the one that cannot be shown to save its stored bytes.
#include "form_driving.h"
#include "records/image_box.h"
#include "records/image_dlg_frm.h"
#include "records/qz_photo.h"
#include "window_session.h"

#include <QBuffer>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// Encodes a w×h RGB32 image as PNG bytes in memory. The sizes passed in give a landscape, a wide,
// a tall and a near-4:3 picture, so each one tests a different scaling bound.
QByteArray Png(int w, int h, QColor color)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(color);
    // A diagonal band, so a screenshot shows the picture is scaled and not cut.
    for (int x = 0; x < w; ++x)
        for (int d = -3; d <= 3; ++d)
            if (const int y = x * h / w + d; y >= 0 && y < h)
                image.setPixel(x, y, qRgb(255, 255, 255));
    // QBuffer writes straight into bytes, so the returned array holds the whole encoded file once
    // save() returns.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Hex text for the x'...' blob literals in the SQL of init().
QString Hex(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex());
}

// Finds a menu entry by its exact caption; a missing caption is recorded as a test failure that
// names it.
QAction *MenuAction(QMenu *menu, const QString &caption)
{
    for (QAction *action : menu->actions())
        if (action->text() == caption)
            return action;
    QTest::qFail(qUtf8Printable(u"no menu item "_s + caption), __FILE__, __LINE__);
    return nullptr;
}

// Separators come out as "-", so the comparison checks where they sit as well as the entry order.
QStringList MenuCaptions(QMenu *menu)
{
    QStringList captions;
    for (QAction *action : menu->actions())
        captions << (action->isSeparator() ? u"-"_s : action->text());
    return captions;
}

// Saves a screenshot only when LANSHI_SCREENSHOT_DIR is set; otherwise it does nothing and no test
// relies on it.
void SaveShot(QWidget *widget, const QString &name)
{
    const QString dir = qEnvironmentVariable("LANSHI_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        widget->grab().save(dir + u'/' + name);
}

} // namespace

// Every test starts from asset 8 with four stored images and a shown strip loaded from them. The
// scripted session answers the file, input and dialog prompts that the strip and the picture
// dialog raise.
class TestImageBox : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_session = std::make_unique<TWindowSession>();
        QVERIFY(m_session->db.IsValid());
        QVERIFY(m_session->db.Exec(
            u"insert into assets(Id, Code, Name, Reduced) values (8, 'A-08', '机房', 0)"_s));
        // Records 1 to 3 hold real PNGs of 1024×768, 800×300 and 100×400. Record 4 holds four
        // bytes under a .tif extension, which the tests expect the strip to report as an unknown
        // picture format.
        QVERIFY(m_session->db.Exec(
            u"insert into assetimages(Id, AssetId, Subject, Ext, Photo) values "
            "(1, 8, '正面', '.png', x'%1'), (2, 8, '铭牌', '.png', x'%2'), (3, 8, '侧面', '.png', x'%3'), "
            "(4, 8, '扫描件', '.tif', x'49492A00')"_s.arg(Hex(Png(1024, 768, QColor(40, 110, 180))),
                                                          Hex(Png(800, 300, QColor(200, 120, 40))),
                                                          Hex(Png(100, 400, QColor(60, 150, 80))))));
        m_box = std::make_unique<TImageBox>();
        // The strip is sized to its hint before loading, so the thumbnail positions checked later
        // do not depend on a window manager's choice.
        m_box->resize(m_box->sizeHint());
        // Loads the images whose AssetId is 8, which is all four inserted rows.
        m_box->LoadImages(8);
        m_box->show();
        // Waiting for exposure lets mouse presses and grabs reach real on-screen widgets.
        QVERIFY(QTest::qWaitForWindowExposed(m_box.get()));
    }
    void cleanup()
    {
        // The strip goes before the session whose database it reads.
        m_box.reset();
        m_session.reset();
    }

    void showsOneRowWithAPlaceholderForWhatItCannotShow()
    {
        const QList<TqzPhoto *> &photos = m_box->Photos();
        // All four records get a thumbnail, the one that cannot be shown included.
        QCOMPARE(photos.size(), 4);
        QList<QPoint> places;
        QStringList captions;
        for (TqzPhoto *photo : photos) {
            places << photo->pos();
            captions << photo->Caption();
            QCOMPARE(photo->size(), QSize(120, 100));
        }
        // x steps by 140 from 10 (10, 150, 290, 430) while y stays 10: 120-pixel thumbnails with
        // 20-pixel gaps, all in one row.
        QCOMPARE(places, QList<QPoint>({{10, 10}, {150, 10}, {290, 10}, {430, 10}}));
        QCOMPARE(captions, QStringList({u"正面"_s, u"铭牌"_s, u"侧面"_s, u"扫描件"_s}));
        // The picture area is 104 wide from x 8. 1024×768 scaled to width 104 gives height 78.
        // 800×300 gives 104×39. 100×400 is bound by a height of 84, giving width 21, and is
        // centred across at 8 + (104 − 21) / 2 ≈ 49.
        QCOMPARE(photos.at(0)->PictureRect(), QRect(8, 2, 104, 78));
        QCOMPARE(photos.at(1)->PictureRect(), QRect(8, 22, 104, 39));
        QCOMPARE(photos.at(2)->PictureRect(), QRect(49, 2, 21, 84));
        // The record that cannot be shown is a placeholder with the reason, and still in the set and the
        // table.
        QVERIFY(photos.at(3)->PictureRect().isEmpty());
        QCOMPARE(photos.at(3)->Unreadable(), u"未知的图片格式!"_s);
        QVERIFY(photos.at(3)->toolTip().contains(u"未知的图片格式!"_s));
        QVERIFY(photos.at(0)->Unreadable().isEmpty());
        // One record failed to decode, yet the data set still holds all four records.
        QCOMPARE(m_box->UndecodableCount(), 1);
        QCOMPARE(m_box->ImageSet()->DataSet()->RecordCount(), 4);
        SaveShot(m_box.get(), u"pictures_strip.png"_s);
        SaveShot(m_box->widget(), u"pictures_strip_whole.png"_s);
    }

    void pressSelectsAndTheMenuRenames()
    {
        TqzPhoto *second = m_box->Photos().at(1);
        // A press and release at the same point inside the 120×100 thumbnail is a plain click, and
        // it selects the thumbnail.
        QTest::mousePress(second, Qt::LeftButton, {}, QPoint(60, 40));
        QTest::mouseRelease(second, Qt::LeftButton, {}, QPoint(60, 40));
        QCOMPARE(m_box->SelectedPhoto(), second);
        TqzPhoto *first = m_box->Photos().at(0);
        // A right press alone moves the selection to the first thumbnail, clears the second and
        // opens the photo menu; QTRY_VERIFY polls while events run, until the menu is visible.
        QTest::mousePress(first, Qt::RightButton, {}, QPoint(30, 30));
        QCOMPARE(m_box->SelectedPhoto(), first);
        QVERIFY(!second->Selected());
        QTRY_VERIFY(m_box->PhotoMenu()->isVisible());
        QCOMPARE(MenuCaptions(m_box->PhotoMenu()),
                 QStringList({u"打开"_s, u"-"_s, u"添加"_s, u"重命名"_s, u"-"_s, u"删除"_s}));
        // Over the empty area the menu offers only adding.
        QCOMPARE(MenuCaptions(m_box->EmptyMenu()), QStringList(u"添加"_s));
        // The menu is closed before its actions are triggered directly in code.
        m_box->PhotoMenu()->hide();

        // Queued before the trigger, because renaming asks for the new name through the scripted
        // input prompt.
        m_session->scripted->InputAnswers.enqueue(u"正面全景"_s);
        // Renaming acts on the selected thumbnail, which is the first one after the right press.
        MenuAction(m_box->PhotoMenu(), u"重命名"_s)->trigger();
        QCOMPARE(first->Caption(), u"正面全景"_s);
        // The new caption is written to the Subject column of record 1, not only to the thumbnail.
        QCOMPARE(TTestDatabase::Rows(u"select Subject from assetimages where Id=1"_s),
                 QStringList(u"正面全景"_s));
    }

    void addingFromTheEmptyArea()
    {
        QTemporaryDir dir;
        // The upper-case .PNG extension is saved to the table as lower-case ".png" (see the check
        // below).
        const QString path = dir.path() + u"/机柜.PNG"_s;
        QVERIFY(QImage::fromData(Png(300, 200, Qt::darkCyan)).save(path, "PNG"));
        // Adding asks for a file first and a caption second, and each answer comes from its own
        // queue.
        m_session->scripted->FileAnswers.enqueue(path);
        m_session->scripted->InputAnswers.enqueue(u"机柜"_s);
        MenuAction(m_box->EmptyMenu(), u"添加"_s)->trigger();
        QCOMPARE(m_box->Photos().size(), 5);
        // The fifth thumbnail continues the row at 430 + 140 = 570.
        QCOMPARE(m_box->Photos().at(4)->pos(), QPoint(570, 10));
        // The new record gets the next Id, belongs to asset 8, and carries the typed caption and
        // the lower-cased extension.
        QCOMPARE(TTestDatabase::Rows(u"select Id, AssetId, Subject, Ext from assetimages where Id=5"_s),
                 QStringList(u"5 8 机柜 .png"_s));
    }

    void openingClearsReplacesAndSaves()
    {
        QTemporaryDir dir;
        TqzPhoto *first = m_box->Photos().at(0);
        // Clear and OK: a null picture stored, the extension kept, the thumbnail empty.
        m_session->scripted->DialogScripts.enqueue([&](QWidget *shown) {
            // The cast checks that the dialog shown is the picture dialog, not some other modal
            // window.
            auto *dialog = qobject_cast<TImageDlgFrm *>(shown);
            if (!dialog)
                return ScriptFailure(u"the picture dialog"_s, DescribeDialog(shown));
            ShowActive(dialog);
            if (dialog->windowTitle() != u"图像"_s ||
                Child<QLabel>(dialog, "Image1")->pixmap().size() != QSize(1024, 768))
                return ScriptFailure(u"图像 showing the 1024 × 768 picture"_s, DescribeDialog(dialog));
            // Grown for the picture as far as the screen lets it.
            const QSize screen = dialog->screen()->availableGeometry().size() * 9 / 10;
            // For example, the 1024×768 picture asks for 1054×868, which is kept only if 90% of
            // the screen's available area is at least that large; otherwise each side is capped.
            if (dialog->size() != QSize(qMin(1024 + 30, screen.width()), qMin(768 + 100, screen.height())))
                return ScriptFailure(u"a dialog grown for the picture"_s, DescribeDialog(dialog));
            SaveShot(dialog, u"pictures_dialog.png"_s);
            // Saved to a file: the stored bytes as they are.
            m_session->scripted->FileAnswers.enqueue(dir.path() + u"/saved.png"_s);
            QTest::mouseClick(Child<QToolButton>(dialog, "SaveBtn1"), Qt::LeftButton);
            // Save runs before Clear, so the file gets the picture that was stored and not an
            // empty one.
            QTest::mouseClick(Child<QToolButton>(dialog, "ClearBtn1"), Qt::LeftButton);
            QTest::mouseClick(Child<QToolButton>(dialog, "OkBtn1"), Qt::LeftButton);
            return ClosedResult(dialog);
        });
        // The double-click opens the dialog, and the script above runs inside it; exactly one
        // dialog was shown.
        QTest::mouseDClick(first, Qt::LeftButton, {}, QPoint(60, 40));
        QCOMPARE(m_session->scripted->Dialogs.size(), 1);
        // Clearing stores a NULL Photo but keeps the ".png" extension.
        QCOMPARE(TTestDatabase::Rows(u"select Ext, Photo is null from assetimages where Id=1"_s),
                 QStringList(u".png 1"_s));
        QVERIFY(first->PictureRect().isEmpty());
        QFile saved(dir.path() + u"/saved.png"_s);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // The saved file decodes to the original size, so Save wrote the bytes stored before the
        // clear.
        QCOMPARE(QImage::fromData(saved.readAll()).size(), QSize(1024, 768));

        // Load a file into the cleared record: stored with the file's extension, shown in the thumbnail.
        const QString path = dir.path() + u"/new.jpg"_s;
        // The PNG is re-encoded as JPEG under a .jpg name, so the stored extension comes from the
        // chosen file.
        QVERIFY(QImage::fromData(Png(520, 420, Qt::darkRed)).save(path, "JPEG"));
        m_session->scripted->DialogScripts.enqueue([&](QWidget *dialog) {
            ShowActive(dialog);
            m_session->scripted->FileAnswers.enqueue(path);
            QTest::mouseClick(Child<QToolButton>(dialog, "LoadBtn1"), Qt::LeftButton);
            QTest::mouseClick(Child<QToolButton>(dialog, "OkBtn1"), Qt::LeftButton);
            return ClosedResult(dialog);
        });
        // Opening from the photo menu acts on the first thumbnail, as the checks on first below
        // show.
        MenuAction(m_box->PhotoMenu(), u"打开"_s)->trigger();
        QCOMPARE(TTestDatabase::Rows(u"select Ext, length(Photo) > 0 from assetimages where Id=1"_s),
                 QStringList(u".jpg 1"_s));
        QCOMPARE(first->Ext(), u".jpg"_s);
        // 520×420 scaled to width 104 gives height 420 × 104 / 520 = 84.
        QCOMPARE(first->PictureRect(), QRect(8, 2, 104, 84));

        // Cancel stores nothing.
        m_session->scripted->DialogScripts.enqueue([&](QWidget *dialog) {
            ShowActive(dialog);
            // Clear followed by Cancel must leave the stored picture as it was.
            QTest::mouseClick(Child<QToolButton>(dialog, "ClearBtn1"), Qt::LeftButton);
            QTest::mouseClick(Child<QToolButton>(dialog, "CancelBtn1"), Qt::LeftButton);
            return ClosedResult(dialog);
        });
        MenuAction(m_box->PhotoMenu(), u"打开"_s)->trigger();
        QCOMPARE(TTestDatabase::Rows(u"select Photo is null from assetimages where Id=1"_s),
                 QStringList(u"0"_s));
        QVERIFY(!first->PictureRect().isEmpty());
    }

    void openingWhatCannotBeShownSavesItsBytes()
    {
        QTemporaryDir dir;
        // Index 3 is the .tif record that cannot be shown.
        TqzPhoto *scan = m_box->Photos().at(3);
        // The reason in the picture area; "输出" writes the stored bytes; OK without a new picture keeps
        // them.
        QString shownText;
        m_session->scripted->DialogScripts.enqueue([&](QWidget *dialog) {
            ShowActive(dialog);
            // The picture label shows the reason as text, since there is no pixmap to show.
            shownText = Child<QLabel>(dialog, "Image1")->text();
            SaveShot(dialog, u"pictures_dialog_unreadable.png"_s);
            m_session->scripted->FileAnswers.enqueue(dir.path() + u"/scan.tif"_s);
            // Save writes the stored bytes unchanged, even though they cannot be decoded.
            QTest::mouseClick(Child<QToolButton>(dialog, "SaveBtn1"), Qt::LeftButton);
            QTest::mouseClick(Child<QToolButton>(dialog, "OkBtn1"), Qt::LeftButton);
            return ClosedResult(dialog);
        });
        QTest::mouseDClick(scan, Qt::LeftButton, {}, QPoint(60, 40));
        QCOMPARE(m_session->scripted->Dialogs.size(), 1);
        QVERIFY2(shownText.contains(u"未知的图片格式!"_s), qPrintable(shownText));
        // Opening and saving the undecodable record raises no message box.
        QVERIFY(m_session->scripted->Messages.isEmpty());
        QFile saved(dir.path() + u"/scan.tif"_s);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // The file holds exactly the four stored bytes.
        QCOMPARE(saved.readAll(), QByteArray::fromHex("49492A00"));
        // OK without loading a new picture keeps both the extension and the bytes.
        QCOMPARE(TTestDatabase::Rows(u"select Ext, hex(Photo) from assetimages where Id=4"_s),
                 QStringList(u".tif 49492A00"_s));
        QCOMPARE(scan->Unreadable(), u"未知的图片格式!"_s);

        // A picture loaded in its place is stored and shown.
        const QString path = dir.path() + u"/scan.png"_s;
        // 208×168 halves to 104×84, the same picture area as the JPEG above.
        QVERIFY(QImage::fromData(Png(208, 168, Qt::darkRed)).save(path, "PNG"));
        m_session->scripted->DialogScripts.enqueue([&](QWidget *dialog) {
            ShowActive(dialog);
            m_session->scripted->FileAnswers.enqueue(path);
            QTest::mouseClick(Child<QToolButton>(dialog, "LoadBtn1"), Qt::LeftButton);
            QTest::mouseClick(Child<QToolButton>(dialog, "OkBtn1"), Qt::LeftButton);
            return ClosedResult(dialog);
        });
        MenuAction(m_box->PhotoMenu(), u"打开"_s)->trigger();
        QCOMPARE(TTestDatabase::Rows(u"select Ext from assetimages where Id=4"_s), QStringList(u".png"_s));
        // Storing a picture that decodes clears the placeholder's reason.
        QVERIFY(scan->Unreadable().isEmpty());
        QCOMPARE(scan->PictureRect(), QRect(8, 2, 104, 84));
    }

private:
    std::unique_ptr<TWindowSession> m_session;
    // Reset before m_session in cleanup() because the strip reads through the session's database.
    std::unique_ptr<TImageBox> m_box;
};

QTEST_MAIN(TestImageBox)
#include "test_image_box.moc"
