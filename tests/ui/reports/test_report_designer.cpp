// The template designer driven as a person would: placing a text and typing its expression, undo and redo,
// save into the template row, save as into a file only, the question on closing with unsaved edits, the
// keyboard on a selection, a band's edge dragged, a field dropped from the data tree, page set-up, a template
// file opened (and a broken one), and the preview of the edits so far.
#include "form_driving.h"
#include "reports/designer_document.h"
#include "reports/rep.h"
#include "reports/report_designer_frm.h"
#include "scripted_interaction.h"
#include "test_database.h"

#include "reports/designer_canvas.h"

#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {

// Row Id that init inserts into the report table and loads into m_rep; StoredTemplate reads this
// row back, and the opened-file test checks that saving still targets it.
constexpr int TemplateId = 7;

// The caller's source location is passed on to Child rather than this helper's own, then the
// action found by object name is triggered.
void Trigger(QWidget *form, const char *action, std::source_location where = std::source_location::current())
{
    Child<QAction>(form, action, where)->trigger();
}

TDesignerCanvas *Canvas(QWidget *form)
{
    // The designer's page canvas, looked up by object name; every mouse, key and drag event in
    // these tests goes to it.
    return Child<TDesignerCanvas>(form, "cvsPage1");
}

// The widget point of a point of band `band` (mm from its top left corner).
QPoint At(QWidget *form, int band, const QPointF &mm)
{
    TDesignerCanvas *canvas = Canvas(form);
    // The cast relies on every caller passing the designer form that the dialog script received.
    const auto &report = static_cast<TReportDesignerFrm *>(form)->Document().Template();
    // Bands are laid out again on each call, so points taken after an edit that changes a band's
    // height follow the new layout.
    const QList<TBandPlace> places = LayOutBands(report);
    // x is measured from the page's left margin and y from the band's top; toPoint rounds to the
    // nearest pixel, which is why Ready zooms in first.
    return canvas->SheetToWidget(mm + QPointF(report.Page.Margins.left(), places[band].Top)).toPoint();
}

// A column header and a master band over "d" with one text in it.
TReportTemplate ListTemplate()
{
    TReportTemplate report;
    report.Title = u"资产清单"_s;
    TReportBand header;
    header.Type = TBandType::ColumnHeader;
    header.Name = u"ColumnHeader1"_s;
    // The header's bottom edge lies at 8 mm in band coordinates, where bandEdgeDragsAndBandMenu
    // presses to drag it.
    header.Height = 8;
    TReportBand data;
    data.Type = TBandType::MasterData;
    data.Name = u"MasterData1"_s;
    data.Height = 6;
    // "d" is the data source name registered in init, so the band's text and the data tree refer
    // to the same set.
    data.DataSet = u"d"_s;
    TReportObject code;
    code.Name = u"Memo1"_s;
    // The text is as tall as its 6 mm band, so its bottom edge and bottom-right grip sit on the
    // band's edge; the band-edge and grip tests depend on this overlap.
    code.Rect = QRectF(0, 0, 30, 6);
    code.Text = u"[d.Code]"_s;
    data.Objects = {code};
    report.Bands = {header, data};
    return report;
}

// Shows the designer active at 200 %: the small test screen fits the page's width at a quarter size, where a
// pixel is more than the millimetre the clicks aim at.
bool Ready(QWidget *form)
{
    if (!ShowActive(form))
        return false;
    // Zoom is set after the form is shown, so every At conversion made afterwards uses the same
    // 200 % scale.
    Canvas(form)->SetZoom(2);
    return true;
}

TReportTemplate StoredTemplate()
{
    // A fresh TRep loads row TemplateId from the database, so the result shows what was saved
    // rather than m_rep's in-memory template.
    TRep stored;
    stored.LoadTemplate(TemplateId);
    return stored.Template();
}

} // namespace

class TestReportDesigner : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void placeTextTypeExpressionUndoAndSave();
    void saveAsWritesOnlyTheFile();
    void closingAsksAboutUnsavedEdits_data();
    void closingAsksAboutUnsavedEdits();
    void keyboardMovesCopiesAndDeletes();
    void bandEdgeDragsAndBandMenu();
    void fieldDroppedFromTheTree();
    void pageSetUpIsOneUndoableEdit();
    void openedFileSavesIntoTheRowBeingDesigned();
    void brokenFileLeavesTheTemplate();
    void previewShowsTheEditsSoFar();
    void rubberBandAndShiftClickSelect();
    void gripResizesOnTheGrid();
    void pictureFileIsEmbedded();
    void amountTooWideForItsCellIsMarked();

private:
    // Created anew in init and released in cleanup, so each test function starts with its own
    // database and report.
    std::unique_ptr<TTestDatabase> m_db;
    std::unique_ptr<TRep> m_rep;
};

void TestReportDesigner::init()
{
    m_db = std::make_unique<TTestDatabase>();
    QVERIFY(m_db->IsValid());
    // Clearing the table leaves row 7 as the only one, which
    // openedFileSavesIntoTheRowBeingDesigned checks by listing every row.
    QVERIFY(m_db->Exec(u"delete from report"_s));
    // The row has an id, group and title but no template content; tests that save nothing expect
    // StoredTemplate().IsEmpty().
    QVERIFY(m_db->Exec(u"insert into report(Id, GrpId, Title) values (7, 1, '资产清单')"_s));
    m_rep = std::make_unique<TRep>();
    // Field names Code and Name carry the captions 资产编号 and 资产名称, which the data tree shows and a
    // dropped field puts into the column header.
    m_rep->AddDataSource(u"d"_s,
                         std::make_unique<TListDataSource>(QStringList{u"Code"_s, u"Name"_s},
                                                           std::vector<QVariantList>{{u"ZC001"_s, u"电脑"_s}},
                                                           QStringList{u"资产编号"_s, u"资产名称"_s}));
    // This variable is listed first under 变量 in the data tree, ahead of the built-in page, date
    // and time variables.
    m_rep->SetVariable(u"u_Company"_s, u"澜石科技"_s);
    // Tests that need content replace the loaded template by assigning to m_rep->Template() before
    // the designer runs.
    m_rep->LoadTemplate(TemplateId);
}

void TestReportDesigner::cleanup()
{
    // The report is released before the database it was loaded from.
    m_rep.reset();
    m_db.reset();
}

void TestReportDesigner::placeTextTypeExpressionUndoAndSave()
{
    TScriptedScope scripted;
    QString errorShown;
    bool errorGone = false;
    QString afterUndo;
    QString afterRedo;
    // Starts true so the final check fails if the script never got as far as the save.
    bool savedMark = true;
    // The script runs once RunReportDesigner shows the designer; its return value is how the
    // scripted dialog is considered finished or failed.
    scripted->DialogScripts.enqueue([&](QWidget *form) {
        if (!Ready(form))
            return ScriptFailure(u"the designer shown and active"_s, DescribeDialog(form));
        // An empty template starts as a blank page; a data band comes from the band menu.
        Trigger(form, "actBandMasterData1");
        Trigger(form, "actToolText1");
        // The text is placed where the click lands, at 20, 1 mm in band 0; the stored rect (20, 1,
        // 30, 6) shows it keeps a default 30 by 6 mm size.
        QTest::mouseClick(Canvas(form), Qt::LeftButton, {}, At(form, 0, {20, 1}));
        auto *edit = Child<QLineEdit>(form, "edtText1");
        edit->setFocus();
        TypeText(edit, u"[d.Name"_s);
        // With the closing bracket not yet typed, the expression is incomplete and the error label
        // must show some text.
        errorShown = Child<QLabel>(form, "lblTextError1")->text();
        TypeText(edit, u"]"_s);
        errorGone = Child<QLabel>(form, "lblTextError1")->isHidden();
        // The typing undoes as one step; the text object stays.
        Trigger(form, "actUndo1");
        // value(0) yields a default object with empty text instead of indexing out of range if
        // undo removed the band or the object.
        afterUndo = m_rep->Template().Bands.value(0).Objects.value(0).Text;
        Trigger(form, "actRedo1");
        afterRedo = m_rep->Template().Bands.value(0).Objects.value(0).Text;
        Trigger(form, "actSave1");
        // After actSave1 the window-modified mark must be cleared, which is also why closing asks
        // nothing.
        savedMark = form->isWindowModified();
        Trigger(form, "actClose1");
        return ClosedResult(form);
    });
    RunReportDesigner(*m_rep);
    QVERIFY(!errorShown.isEmpty());
    QVERIFY(errorGone);
    QCOMPARE(afterUndo, QString());
    QCOMPARE(afterRedo, u"[d.Name]"_s);
    QVERIFY(!savedMark);
    // Closing after the save asks nothing.
    QVERIFY(scripted->Messages.isEmpty());
    const TReportTemplate stored = StoredTemplate();
    QCOMPARE(stored.Bands.size(), 1);
    QCOMPARE(stored.Bands[0].Type, TBandType::MasterData);
    QCOMPARE(stored.Bands[0].DataSet, u"d"_s);
    QCOMPARE(stored.Bands[0].Objects.size(), 1);
    QCOMPARE(stored.Bands[0].Objects[0].Text, u"[d.Name]"_s);
    QCOMPARE(stored.Bands[0].Objects[0].Rect, QRectF(20, 1, 30, 6));
    // The saved row and the in-memory template must match exactly, not only in the fields checked
    // above.
    QCOMPARE(stored, m_rep->Template());
}

void TestReportDesigner::saveAsWritesOnlyTheFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"清单.fr3"_s);
    TScriptedScope scripted;
    // Answers the save-as file dialog with a path inside the temporary directory.
    scripted->FileAnswers.enqueue(path);
    // Answers the close question: save as writes only the file, so the template still counts as
    // unsaved against its row.
    scripted->MessageAnswers.enqueue(TMsgButton::No);
    scripted->DialogScripts.enqueue([&](QWidget *form) {
        if (!Ready(form))
            return ScriptFailure(u"the designer shown and active"_s, DescribeDialog(form));
        Trigger(form, "actBandPageHeader1");
        Trigger(form, "actSaveAs1");
        Trigger(form, "actClose1");
        return ClosedResult(form);
    });
    RunReportDesigner(*m_rep);
    QCOMPARE(TReportTemplate::LoadFromFile(path), m_rep->Template());
    QCOMPARE(m_rep->Template().Bands.size(), 1);
    // The row is as it was, so closing still asked about the unsaved edits.
    QVERIFY(StoredTemplate().IsEmpty());
    QCOMPARE(scripted->Messages.size(), 1);
}

void TestReportDesigner::closingAsksAboutUnsavedEdits_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("stored");
    // Each row gives the answer to the close question, whether the window should then be gone, and
    // whether one band reached the row.
    QTest::newRow("yes saves and closes") << int(TMsgButton::Yes) << true << true;
    QTest::newRow("no closes without saving") << int(TMsgButton::No) << true << false;
    QTest::newRow("cancel stays open") << int(TMsgButton::Cancel) << false << false;
}

void TestReportDesigner::closingAsksAboutUnsavedEdits()
{
    QFETCH(int, answer);
    QFETCH(bool, closed);
    QFETCH(bool, stored);
    TScriptedScope scripted;
    // Consumed by the question that Esc raises on the modified template.
    scripted->MessageAnswers.enqueue(TMsgButton(answer));
    bool closedByAnswer = false;
    scripted->DialogScripts.enqueue([&](QWidget *form) {
        if (!Ready(form))
            return ScriptFailure(u"the designer shown and active"_s, DescribeDialog(form));
        // Adding a band is what makes the template modified, so closing has something to ask
        // about.
        Trigger(form, "actBandReportSummary1");
        // Esc is the same as closing.
        QTest::keyClick(Canvas(form), Qt::Key_Escape);
        // Only true when Esc alone closed the window; Cancel leaves it visible.
        closedByAnswer = !form->isVisible();
        if (form->isVisible()) {
            // In the Cancel case a second close is needed to end the script, and that second
            // question is answered No; this is why only the first message is checked.
            scripted->MessageAnswers.enqueue(TMsgButton::No);
            Trigger(form, "actClose1");
        }
        return ClosedResult(form);
    });
    RunReportDesigner(*m_rep);
    QCOMPARE(closedByAnswer, closed);
    QCOMPARE(scripted->Messages.first().Text, u"报表模板已修改, 是否保存?"_s);
    QCOMPARE(scripted->Messages.first().Kind, TMsgKind::Question);
    // Only the Yes answer saves, leaving the one report summary band in the row.
    QCOMPARE(StoredTemplate().Bands.size(), stored ? 1 : 0);
}

void TestReportDesigner::keyboardMovesCopiesAndDeletes()
{
    m_rep->Template() = ListTemplate();
    TScriptedScope scripted;
    QStringList steps;
    // Each step is recorded as name@x,y for the data band's objects, in list order.
    const auto describe = [this] {
        QStringList objects;
        for (const TReportObject &o : m_rep->Template().Bands[1].Objects)
            objects.append(u"%1@%2,%3"_s.arg(o.Name).arg(o.Rect.x()).arg(o.Rect.y()));
        return objects.join(u' ');
    };
    scripted->DialogScripts.enqueue([&](QWidget *form) {
        if (!Ready(form))
            return ScriptFailure(u"the designer shown and active"_s, DescribeDialog(form));
        TDesignerCanvas *canvas = Canvas(form);
        // Clicking inside Memo1 selects it; arrow keys then move the selection by the grid step,
        // which is 1 mm here given the expected 2, 0 after two presses.
        QTest::mouseClick(canvas, Qt::LeftButton, {}, At(form, 1, {10, 3}));
        QTest::keyClick(canvas, Qt::Key_Right);
        QTest::keyClick(canvas, Qt::Key_Right);
        steps.append(describe());
        Child<QComboBox>(form, "cbbGridStep1")->setCurrentIndex(3); // 5 mm
        // With a 5 mm step one press takes x from 2 to 7.
        QTest::keyClick(canvas, Qt::Key_Right);
        QTest::keyClick(canvas, Qt::Key_Down, Qt::ControlModifier); // a tenth of a millimetre
        steps.append(describe());
        QTest::keyClick(canvas, Qt::Key_C, Qt::ControlModifier);
        // The pasted copy lands 10 mm right and down of Memo1 (7, 0.1 becomes 17, 10.1) and
        // becomes the selection, so Delete removes the copy rather than Memo1.
        QTest::keyClick(canvas, Qt::Key_V, Qt::ControlModifier);
        steps.append(describe());
        QTest::keyClick(canvas, Qt::Key_Delete);
        steps.append(describe());
        QTest::keyClick(canvas, Qt::Key_Z, Qt::ControlModifier);
        // The first undo brings the deleted copy back and the second undoes the paste, leaving
        // Memo1 alone again.
        QTest::keyClick(canvas, Qt::Key_Z, Qt::ControlModifier);
        steps.append(describe());
        // Redo repeats the paste, so Memo2 comes back at 17, 10.1.
        QTest::keyClick(canvas, Qt::Key_Y, Qt::ControlModifier);
        steps.append(describe());
        scripted->MessageAnswers.enqueue(TMsgButton::No);
        Trigger(form, "actClose1");
        return ClosedResult(form);
    });
    RunReportDesigner(*m_rep);
    QCOMPARE(steps, (QStringList{u"Memo1@2,0"_s, u"Memo1@7,0.1"_s, u"Memo1@7,0.1 Memo2@17,10.1"_s,
                                 u"Memo1@7,0.1"_s, u"Memo1@7,0.1"_s, u"Memo1@7,0.1 Memo2@17,10.1"_s}));
}

void TestReportDesigner::bandEdgeDragsAndBandMenu()
{
    m_rep->Template() = ListTemplate();
    TScriptedScope scripted;
    double height = 0;
    double dataHeight = 0;
    QStringList captions;
    scripted->DialogScripts.enqueue([&](QWidget *form) {
        if (!Ready(form))
            return ScriptFailure(u"the designer shown and active"_s, DescribeDialog(form));
        TDesignerCanvas *canvas = Canvas(form);
        // The column header's bottom edge, dragged 6.3 mm down, snaps to whole millimetres.
        QTest::mousePress(canvas, Qt::LeftButton, {}, At(form, 0, {50, 8}));
        QTest::mouseMove(canvas, At(form, 0, {50, 12}));
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, At(form, 0, {50, 14.3}));
        height = m_rep->Template().Bands[0].Height;
        // Under a text that fills its band to the edge, the edge still drags.
        QTest::mousePress(canvas, Qt::LeftButton, {}, At(form, 1, {10, 6}));
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, At(form, 1, {10, 9}));
        dataHeight = m_rep->Template().Bands[1].Height;
        // The panel shows the band last dragged.
        captions.append(QString::number(Child<QDoubleSpinBox>(form, "spnBandHeight1")->value()));
        // The captions read afterwards follow band type, not the order added: group header before
        // master data, detail data after it and the page footer last; the detail band is also
        // shown over "d".
        Trigger(form, "actBandGroupHeader1");
        Trigger(form, "actBandPageFooter1");
        Trigger(form, "actBandDetailData1");
        for (const TReportBand &band : m_rep->Template().Bands)
            captions.append(BandCaption(band));
        // The band just added is the current one; deleting it leaves the rest.
        Trigger(form, "actDeleteBand1");
        captions.append(QString::number(m_rep->Template().Bands.size()));
        scripted->MessageAnswers.enqueue(TMsgButton::No);
        Trigger(form, "actClose1");
        return ClosedResult(form);
    });
    RunReportDesigner(*m_rep);
    QCOMPARE(height, 14.0);
    QCOMPARE(dataHeight, 9.0);
    QCOMPARE(captions, (QStringList{u"9"_s, u"列头"_s, u"分组页眉"_s, u"主数据: d"_s, u"明细数据: d"_s,
                                    u"页脚"_s, u"4"_s}));
}

void TestReportDesigner::fieldDroppedFromTheTree()
{
    m_rep->Template() = ListTemplate();
    TScriptedScope scripted;
    QStringList tree;
    scripted->DialogScripts.enqueue([&](QWidget *form) {
        if (!Ready(form))
            return ScriptFailure(u"the designer shown and active"_s, DescribeDialog(form));
        auto *view = Child<QTreeWidget>(form, "trvData1");
        // Each top-level item is flattened to "caption: child, child" so the whole tree compares
        // as one list.
        for (int i = 0; i < view->topLevelItemCount(); ++i) {
            QStringList children;
            for (int c = 0; c < view->topLevelItem(i)->childCount(); ++c)
                children.append(view->topLevelItem(i)->child(c)->text(0));
            tree.append(view->topLevelItem(i)->text(0) + u": "_s + children.join(u", "_s));
        }
        // Drag "资产名称" onto the data band at 40 mm.
        const QModelIndex name = view->model()->index(1, 0, view->model()->index(0, 0));
        // The model's mimeData returns a new object that the caller owns, hence the unique_ptr.
        std::unique_ptr<QMimeData> mime(view->model()->mimeData({name}));
        TDesignerCanvas *canvas = Canvas(form);
        // Dropped 0.2 mm below the band's top; the new text's top-left is stored as 40, 0.
        const QPoint at = At(form, 1, {40, 0.2});
        // Enter, move and drop are sent in the order a real drag delivers them, all at one point
        // with a copy action.
        QDragEnterEvent enter(at, Qt::CopyAction, mime.get(), Qt::LeftButton, {});
        QApplication::sendEvent(canvas, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, mime.get(), Qt::LeftButton, {});
        QApplication::sendEvent(canvas, &move);
        QDropEvent drop(at, Qt::CopyAction, mime.get(), Qt::LeftButton, {});
        QApplication::sendEvent(canvas, &drop);
        scripted->MessageAnswers.enqueue(TMsgButton::No);
        Trigger(form, "actClose1");
        return ClosedResult(form);
    });
    RunReportDesigner(*m_rep);
    QCOMPARE(tree,
             (QStringList{u"数据集 d: 资产编号, 资产名称"_s,
                          u"变量: u_Company, Page (页码), Pages (总页数), Date (日期), Time (时间)"_s}));
    const TReportTemplate &report = m_rep->Template();
    // The drop adds the field expression to the data band and its caption as a second text in the
    // column header band.
    QCOMPARE(report.Bands[1].Objects.size(), 2);
    QCOMPARE(report.Bands[1].Objects[1].Text, u"[d.Name]"_s);
    QCOMPARE(report.Bands[1].Objects[1].Rect.topLeft(), QPointF(40, 0));
    QCOMPARE(report.Bands[0].Objects.size(), 1);
    QCOMPARE(report.Bands[0].Objects[0].Text, u"资产名称"_s);
}

void TestReportDesigner::pageSetUpIsOneUndoableEdit()
{
    m_rep->Template() = ListTemplate();
    TScriptedScope scripted;
    TPageSetup changed;
    TPageSetup undone;
    scripted->DialogScripts.enqueue([&](QWidget *form) {
        if (!Ready(form))
            return ScriptFailure(u"the designer shown and active"_s, DescribeDialog(form));
        // Queued before actPageSetup1 is triggered so the set-up dialog finds a script waiting
        // when it opens.
        scripted->DialogScripts.enqueue([](QWidget *setup) {
            if (!ShowActive(setup))
                return ScriptFailure(u"the page set-up shown and active"_s, DescribeDialog(setup));
            Child<QComboBox>(setup, "cbbPaper1")->setCurrentIndex(1); // A3
            Child<QRadioButton>(setup, "rbLandscape1")->setChecked(true);
            Child<QDoubleSpinBox>(setup, "spnMarginLeft1")->setValue(15);
            // The edits take effect only on OK, and the checks below show they arrive as a single
            // undo step.
            QTest::mouseClick(Child<QPushButton>(setup, "OkBtn1"), Qt::LeftButton);
            return ClosedResult(setup);
        });
        Trigger(form, "actPageSetup1");
        changed = m_rep->Template().Page;
        Trigger(form, "actUndo1");
        undone = m_rep->Template().Page;
        // Queued before redo so the close after it, on a modified template, has an answer.
        scripted->MessageAnswers.enqueue(TMsgButton::No);
        Trigger(form, "actRedo1");
        Trigger(form, "actClose1");
        return ClosedResult(form);
    });
    RunReportDesigner(*m_rep);
    QCOMPARE(changed.Paper, TPaperSize::A3);
    QCOMPARE(changed.Size, TPageSetup::PaperMillimetres(TPaperSize::A3));
    QVERIFY(changed.Landscape);
    // Only the left margin was changed, to 15; the others stay at 10.
    QCOMPARE(changed.Margins, QMarginsF(15, 10, 10, 10));
    // One undo restores the whole default page set-up that ListTemplate's page started with.
    QCOMPARE(undone, TPageSetup());
    // The dialog opened by actPageSetup1 is identified by its object name.
    QCOMPARE(scripted->Dialogs.first().ObjectName, u"DesignerPageSetupFrm"_s);
}

void TestReportDesigner::openedFileSavesIntoTheRowBeingDesigned()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"清单.fr3"_s);
    // The file holds ListTemplate, while m_rep starts from the empty template loaded in init.
    ListTemplate().SaveToFile(path);
    TScriptedScope scripted;
    scripted->FileAnswers.enqueue(path);
    bool modified = false;
    int bandsAfterUndo = -1;
    scripted->DialogScripts.enqueue([&](QWidget *form) {
        if (!Ready(form))
            return ScriptFailure(u"the designer shown and active"_s, DescribeDialog(form));
        Trigger(form, "actOpen1");
        // Loading a file marks the window modified just as any other edit does.
        modified = form->isWindowModified();
        // Opening a file is an edit like any other.
        Trigger(form, "actUndo1");
        // Undoing the open returns to the empty template, which has no bands.
        bandsAfterUndo = int(m_rep->Template().Bands.size());
        Trigger(form, "actRedo1");
        // Saving writes into the row being designed, row 7, and the check on the report table
        // below shows no row was added and the title is kept.
        Trigger(form, "actSave1");
        Trigger(form, "actClose1");
        return ClosedResult(form);
    });
    RunReportDesigner(*m_rep);
    QVERIFY(modified);
    QCOMPARE(bandsAfterUndo, 0);
    QCOMPARE(m_rep->TemplateId(), TemplateId);
    QCOMPARE(StoredTemplate(), ListTemplate());
    QCOMPARE(TTestDatabase::Rows(u"select Id, GrpId, Title from report"_s), QStringList{u"7 1 资产清单"_s});
    QVERIFY(scripted->Messages.isEmpty());
}

void TestReportDesigner::brokenFileLeavesTheTemplate()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"broken.fr3"_s);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // A truncated XML fragment that cannot be parsed as a template.
    file.write("<LanshiReport version=\"1\"><Band type=");
    file.close();
    m_rep->Template() = ListTemplate();
    TScriptedScope scripted;
    scripted->FileAnswers.enqueue(path);
    // Starts true so the check fails if the script never reads the mark.
    bool modified = true;
    scripted->DialogScripts.enqueue([&](QWidget *form) {
        if (!Ready(form))
            return ScriptFailure(u"the designer shown and active"_s, DescribeDialog(form));
        Trigger(form, "actOpen1");
        modified = form->isWindowModified();
        Trigger(form, "actClose1");
        return ClosedResult(form);
    });
    RunReportDesigner(*m_rep);
    // The only message is the error naming the file; since nothing changed, closing asks nothing.
    QCOMPARE(scripted->Messages.size(), 1);
    QCOMPARE(scripted->Messages.first().Kind, TMsgKind::Error);
    QVERIFY(scripted->Messages.first().Text.contains(u"broken.fr3"_s));
    QVERIFY(!modified);
    QCOMPARE(m_rep->Template(), ListTemplate());
}

namespace {

// Records what the preview window was given.
class TRecordingWindows : public TReportWindows
{
public:
    // One entry per preview request: the number of bands the report held at that moment.
    QList<int> BandCounts;
    void ShowPreview(TRep &rep) override { BandCounts.append(int(rep.Template().Bands.size())); }
    // Does nothing, so no designer window opens through this hook.
    void ShowDesigner(TRep &) override {}
};

} // namespace

void TestReportDesigner::previewShowsTheEditsSoFar()
{
    TRecordingWindows windows;
    // The current windows are kept and put back after the run, so later tests use them again.
    TReportWindows *previous = ReportWindows();
    SetReportWindows(&windows);
    TScriptedScope scripted;
    scripted->DialogScripts.enqueue([&](QWidget *form) {
        if (!Ready(form))
            return ScriptFailure(u"the designer shown and active"_s, DescribeDialog(form));
        Trigger(form, "actBandPageHeader1");
        Trigger(form, "actBandMasterData1");
        Trigger(form, "actPreview1");
        scripted->MessageAnswers.enqueue(TMsgButton::No);
        Trigger(form, "actClose1");
        return ClosedResult(form);
    });
    RunReportDesigner(*m_rep);
    SetReportWindows(previous);
    // The preview received the two unsaved bands, so it shows the designer's current template.
    QCOMPARE(windows.BandCounts, QList<int>{2});
    // Nothing was saved by previewing.
    QVERIFY(StoredTemplate().IsEmpty());
}

void TestReportDesigner::rubberBandAndShiftClickSelect()
{
    TReportTemplate report = ListTemplate();
    TReportObject name = report.Bands[1].Objects[0];
    name.Name = u"Memo2"_s;
    // Three copies of Memo1 at x = 0, 40 and 80 mm, each 30 mm wide, all in the data band.
    name.Rect.moveLeft(40);
    TReportObject value = name;
    value.Name = u"Memo3"_s;
    value.Rect.moveLeft(80);
    report.Bands[1].Objects << name << value;
    m_rep->Template() = report;
    TScriptedScope scripted;
    QList<QList<TObjectRef>> selections;
    QString xs;
    scripted->DialogScripts.enqueue([&](QWidget *form) {
        if (!Ready(form))
            return ScriptFailure(u"the designer shown and active"_s, DescribeDialog(form));
        TDesignerCanvas *canvas = Canvas(form);
        TDesignerDocument &document = static_cast<TReportDesignerFrm *>(form)->Document();
        // A rubber band from the empty right end of the column header down over the two later texts.
        QTest::mousePress(canvas, Qt::LeftButton, {}, At(form, 0, {150, 2}));
        QTest::mouseMove(canvas, At(form, 1, {60, 3}));
        // The band spans x 50 to 150 mm, so Memo2 (40–70), though only partly covered, is selected
        // along with Memo3 (80–110), and Memo1 is not.
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, At(form, 1, {50, 3}));
        selections.append(document.Selection());
        // Shift adds Memo1, appended after the existing selection.
        QTest::mouseClick(canvas, Qt::LeftButton, Qt::ShiftModifier, At(form, 1, {10, 3}));
        selections.append(document.Selection());
        // Ctrl on an already selected object removes it, leaving Memo3 and Memo1.
        QTest::mouseClick(canvas, Qt::LeftButton, Qt::ControlModifier, At(form, 1, {50, 3}));
        selections.append(document.Selection());
        // Only the selected objects move 1 mm right: Memo1 from 0 to 1 and Memo3 from 80 to 81,
        // while Memo2 stays at 40.
        QTest::keyClick(canvas, Qt::Key_Right);
        for (const TReportObject &o : m_rep->Template().Bands[1].Objects)
            xs += QString::number(o.Rect.x()) + u' ';
        scripted->MessageAnswers.enqueue(TMsgButton::No);
        Trigger(form, "actClose1");
        return ClosedResult(form);
    });
    RunReportDesigner(*m_rep);
    QCOMPARE(selections,
             (QList<QList<TObjectRef>>{{{1, 1}, {1, 2}}, {{1, 1}, {1, 2}, {1, 0}}, {{1, 2}, {1, 0}}}));
    QCOMPARE(xs, u"1 40 81 "_s);
}

void TestReportDesigner::gripResizesOnTheGrid()
{
    m_rep->Template() = ListTemplate();
    TScriptedScope scripted;
    QList<QRectF> boxes;
    scripted->DialogScripts.enqueue([&](QWidget *form) {
        if (!Ready(form))
            return ScriptFailure(u"the designer shown and active"_s, DescribeDialog(form));
        TDesignerCanvas *canvas = Canvas(form);
        const auto box = [this] { return m_rep->Template().Bands[1].Objects[0].Rect; };
        // The grips appear only on a selected object, so Memo1 is selected first.
        QTest::mouseClick(canvas, Qt::LeftButton, {}, At(form, 1, {10, 3}));
        // The right grip, dragged to 45.4 mm.
        QTest::mousePress(canvas, Qt::LeftButton, {}, At(form, 1, {30, 3}));
        QTest::mouseMove(canvas, At(form, 1, {40, 3}));
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, At(form, 1, {45.4, 3}));
        boxes.append(box());
        // The bottom right grip lies on the band's edge: the selected text's grip wins.
        QTest::mousePress(canvas, Qt::LeftButton, {}, At(form, 1, {45, 6}));
        // Releasing at 50.2, 4.3 snaps the corner to 50, 4; the band keeps its 6 mm height, so the
        // drag went to the text and not the band edge.
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, At(form, 1, {50.2, 4.3}));
        boxes.append(box());
        Trigger(form, "actUndo1");
        // Two undos take the box back through both resizes to 30 by 6.
        Trigger(form, "actUndo1");
        boxes.append(box());
        // No answer is queued: after undoing back to the loaded state the close raises no
        // question.
        Trigger(form, "actClose1");
        return ClosedResult(form);
    });
    RunReportDesigner(*m_rep);
    QCOMPARE(boxes, (QList<QRectF>{QRectF(0, 0, 45, 6), QRectF(0, 0, 50, 4), QRectF(0, 0, 30, 6)}));
    QCOMPARE(m_rep->Template().Bands[1].Height, 6.0);
    QVERIFY(scripted->Messages.isEmpty());
}

void TestReportDesigner::pictureFileIsEmbedded()
{
    QTemporaryDir dir;
    const QString bmp = dir.filePath(u"logo.bmp"_s);
    // An 8 by 4 pixel image saved as BMP, so the check below shows a change of format on loading.
    QImage image(8, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(bmp, "BMP"));
    const QString notPicture = dir.filePath(u"notes.txt"_s);
    QFile notes(notPicture);
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.write("not a picture");
    notes.close();

    TReportTemplate report = ListTemplate();
    // The text is turned into a picture object with no text, so the load button applies to it.
    report.Bands[1].Objects[0].Type = TObjectType::Picture;
    report.Bands[1].Objects[0].Text.clear();
    m_rep->Template() = report;
    TScriptedScope scripted;
    // The two file answers are used in order by the two presses of the load button.
    scripted->FileAnswers << bmp << notPicture;
    QByteArray loaded;
    QByteArray afterBadFile;
    scripted->DialogScripts.enqueue([&](QWidget *form) {
        if (!Ready(form))
            return ScriptFailure(u"the designer shown and active"_s, DescribeDialog(form));
        QTest::mouseClick(Canvas(form), Qt::LeftButton, {}, At(form, 1, {10, 3}));
        QTest::mouseClick(Child<QPushButton>(form, "btnLoadPicture1"), Qt::LeftButton);
        loaded = m_rep->Template().Bands[1].Objects[0].Picture;
        // The second file is not an image; it must leave the picture loaded from the first file as
        // it is.
        QTest::mouseClick(Child<QPushButton>(form, "btnLoadPicture1"), Qt::LeftButton);
        afterBadFile = m_rep->Template().Bands[1].Objects[0].Picture;
        scripted->MessageAnswers.enqueue(TMsgButton::No);
        Trigger(form, "actClose1");
        return ClosedResult(form);
    });
    RunReportDesigner(*m_rep);
    // A bitmap is kept as PNG, the form templates carry.
    QVERIFY(loaded.startsWith("\x89PNG"));
    QCOMPARE(QImage::fromData(loaded).size(), QSize(8, 4));
    QCOMPARE(afterBadFile, loaded);
    QCOMPARE(scripted->Messages.first().Kind, TMsgKind::Error);
    QVERIFY(scripted->Messages.first().Text.contains(u"notes.txt"_s));
}

// The dark red of the overflow mark, counted in a part of the drawn canvas.
int MarkPixels(const QImage &canvas, const QRect &area)
{
    int marked = 0;
    // Clipped to the image so a box reaching past the canvas edge cannot read outside it.
    const QRect inside = area & canvas.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor c = canvas.pixelColor(x, y);
            // A pixel counts when its red is above 150 and its green and blue are both below 60;
            // the bool adds 0 or 1.
            marked += c.red() > 150 && c.green() < 60 && c.blue() < 60;
        }
    return marked;
}

void TestReportDesigner::amountTooWideForItsCellIsMarked()
{
    TReportTemplate report = ListTemplate();
    TReportObject narrow = report.Bands[1].Objects[0];
    narrow.Name = u"Memo2"_s;
    narrow.Rect = QRectF(40, 0, 8, 6);
    narrow.Text = u"[d.Value]"_s;
    // Both new texts carry the same expression and ",0.00" format; only the width differs, 8 mm
    // against 30 mm.
    narrow.Format = u",0.00"_s;
    TReportObject wide = narrow;
    wide.Name = u"Memo3"_s;
    wide.Rect = QRectF(60, 0, 30, 6);
    report.Bands[1].Objects << narrow << wide;
    m_rep->Template() = report;
    TScriptedScope scripted;
    QImage drawn;
    QRect narrowBox;
    QRect wideBox;
    QRect codeBox;
    scripted->DialogScripts.enqueue([&](QWidget *form) {
        if (!Ready(form))
            return ScriptFailure(u"the designer shown and active"_s, DescribeDialog(form));
        // The canvas is grabbed before any click, so no selection or grip is drawn over the texts.
        drawn = Canvas(form)->grab().toImage();
        const auto box = [&](const QRectF &mm) {
            // Each box is widened by 2 pixels on every side so marks drawn on an object's border
            // are counted too.
            return QRect(At(form, 1, mm.topLeft()), At(form, 1, mm.bottomRight())).adjusted(-2, -2, 2, 2);
        };
        narrowBox = box(narrow.Rect);
        wideBox = box(wide.Rect);
        codeBox = box(report.Bands[1].Objects[0].Rect);
        Trigger(form, "actClose1");
        return ClosedResult(form);
    });
    RunReportDesigner(*m_rep);
    QVERIFY(!drawn.isNull());
    // More than 20 marked pixels in the narrow cell, and none in the wide cell or in the code
    // text, shows only the too-narrow amount is flagged.
    QVERIFY(MarkPixels(drawn, narrowBox) > 20);
    QCOMPARE(MarkPixels(drawn, wideBox), 0);
    QCOMPARE(MarkPixels(drawn, codeBox), 0);
}

QTEST_MAIN(TestReportDesigner)
#include "test_report_designer.moc"
