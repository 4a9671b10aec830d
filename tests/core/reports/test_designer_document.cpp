// The template being designed: edits undo and redo with their selection, typing in one box undoes as one
// step, and "unsaved" follows what was done since the last save.
#include "reports/designer_document.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Builds a page header at index 0 and a master data band on data set "d" at index 1. Tests compare
// an edited template with a fresh call, so undo must restore every field this sets, and the
// default ones too.
TReportTemplate TwoBands()
{
    TReportTemplate report;
    TReportBand header;
    header.Type = TBandType::PageHeader;
    header.Name = u"PageHeader1"_s;
    TReportBand data;
    data.Type = TBandType::MasterData;
    data.Name = u"MasterData1"_s;
    data.DataSet = u"d"_s;
    report.Bands = {header, data};
    return report;
}

} // namespace

class TestDesignerDocument : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void undoAndRedoBringBackTemplateAndSelection();
    void typingInOneBoxUndoesAsOneStep();
    void unsavedFollowsUndoAndSave();
    void editWithoutChangeIsNoStep();
    void newBandShiftsTheSelectionBelowIt();
    void deletedBandComesBackWithItsObjects();
    void openedFileIsUnsavedAndUndoable();
};

void TestDesignerDocument::undoAndRedoBringBackTemplateAndSelection()
{
    TReportTemplate report = TwoBands();
    // The document edits report itself, not a copy. Every check below reads report right after a
    // document call.
    TDesignerDocument document(report);
    QSignalSpy changed(&document, &TDesignerDocument::Changed);
    // AddObject inserts the new text box and also selects it, so the selection becomes band 1,
    // object 0.
    document.AddObject(1, NewObject(report, TObjectType::Text, QRectF(5, 0, 0, 0)));
    QCOMPARE(report.Bands[1].Objects.size(), 1);
    QCOMPARE(document.Selection(), (QList<TObjectRef>{{1, 0}}));
    // MoveSelection shifts the selected box by the delta: 5 + 2 = 7 mm.
    document.MoveSelection(QPointF(2, 0));
    QCOMPARE(report.Bands[1].Objects[0].Rect.x(), 7.0);
    // Each edit emits Changed at least once; the check allows extra emissions.
    QVERIFY(changed.count() >= 2);

    // Undo runs last-in first-out: first the move (x goes back to 5), then the add, which also
    // clears the selection it set.
    document.UndoStack().undo();
    QCOMPARE(report.Bands[1].Objects[0].Rect.x(), 5.0);
    document.UndoStack().undo();
    QVERIFY(report.Bands[1].Objects.isEmpty());
    QVERIFY(document.Selection().isEmpty());
    // Comparing the whole template shows the add left no field behind once it was undone.
    QCOMPARE(report, TwoBands());

    // Redoing the add restores its selection before the move is redone.
    document.UndoStack().redo();
    QCOMPARE(document.Selection(), (QList<TObjectRef>{{1, 0}}));
    document.UndoStack().redo();
    QCOMPARE(report.Bands[1].Objects[0].Rect.x(), 7.0);
}

void TestDesignerDocument::typingInOneBoxUndoesAsOneStep()
{
    TReportTemplate report = TwoBands();
    TDesignerDocument document(report);
    document.AddObject(1, NewObject(report, TObjectType::Text, QRectF()));
    // Three calls with the same label and the same "text" tag each replace the whole text. They
    // collapse into one undo step, as in typing one character at a time.
    for (const QString &typed : {u"["_s, u"[d"_s, u"[d.Name]"_s})
        document.ChangeSelected(
            u"表达式"_s, [&](TReportObject &o) { o.Text = typed; }, u"text"_s);
    // Another property is a step of its own.
    document.ChangeSelected(
        u"格式"_s, [](TReportObject &o) { o.Format = u",0.00"_s; }, u"format"_s);
    // The three steps are the add, the merged typing and the format change.
    QCOMPARE(document.UndoStack().count(), 3);
    // Undoing the format leaves the full typed text, so the typing was not split into smaller
    // steps.
    document.UndoStack().undo();
    QCOMPARE(report.Bands[1].Objects[0].Text, u"[d.Name]"_s);
    QCOMPARE(report.Bands[1].Objects[0].Format, QString());
    document.UndoStack().undo();
    QCOMPARE(report.Bands[1].Objects[0].Text, QString());
    // Band heights typed in a row merge too, per band.
    document.SetBandHeight(0, 12);
    document.SetBandHeight(0, 14);
    document.SetBandHeight(1, 7);
    QCOMPARE(document.UndoStack().count(), 3);
    document.UndoStack().undo();
    document.UndoStack().undo();
    // Undoing band 0's merged step goes back past 12 to the default height of 10.
    QCOMPARE(report.Bands[0].Height, 10.0);
}

void TestDesignerDocument::unsavedFollowsUndoAndSave()
{
    TReportTemplate report = TwoBands();
    TDesignerDocument document(report);
    // Unsaved is judged by where the undo history stands against the last save. Undoing back to
    // that point reads as unmodified again.
    QVERIFY(!document.IsModified());
    document.SetBandHeight(1, 20);
    QVERIFY(document.IsModified());
    document.UndoStack().undo();
    QVERIFY(!document.IsModified());
    document.UndoStack().redo();
    // Saving after the redo makes the 20 mm height the stored state.
    document.MarkSaved();
    QVERIFY(!document.IsModified());
    // Undoing past the save leaves the stored template behind.
    document.UndoStack().undo();
    QVERIFY(document.IsModified());
}

void TestDesignerDocument::editWithoutChangeIsNoStep()
{
    TReportTemplate report = TwoBands();
    TDesignerDocument document(report);
    // Each call changes nothing: the same height, a move with nothing selected, and a delete with
    // nothing selected. None of them may push a step, or IsModified would turn true with nothing
    // edited.
    document.SetBandHeight(1, report.Bands[1].Height);
    document.MoveSelection(QPointF(1, 0)); // nothing selected
    document.DeleteSelection();
    QCOMPARE(document.UndoStack().count(), 0);
    QVERIFY(!document.IsModified());
}

void TestDesignerDocument::newBandShiftsTheSelectionBelowIt()
{
    TReportTemplate report = TwoBands();
    TDesignerDocument document(report);
    document.AddObject(1, NewObject(report, TObjectType::Rect, QRectF()));
    // A report title belongs above every band, so it lands at 0 and gets the first free name of
    // its type. The selected object's band moves from 1 to 2.
    const int title = document.AddBand(TBandType::ReportTitle);
    QCOMPARE(title, 0);
    QCOMPARE(report.Bands[0].Name, u"ReportTitle1"_s);
    QCOMPARE(document.CurrentBand(), 0);
    // The bands are now RT, PH, MD. The detail band goes right under its master, at index 3.
    const int detail = document.AddBand(TBandType::DetailData, u"d1"_s);
    QCOMPARE(detail, 3);
    QCOMPARE(report.Bands[3].DataSet, u"d1"_s);
    // Undoing both band additions shifts the selection back to band 1, object 0.
    document.UndoStack().undo();
    document.UndoStack().undo();
    QCOMPARE(document.Selection(), (QList<TObjectRef>{{1, 0}}));
    // Redoing only the title gives three bands again, with the object back in band 2.
    document.UndoStack().redo();
    QCOMPARE(report.Bands.size(), 3);
    QCOMPARE(report.Bands[2].Objects.size(), 1);
}

void TestDesignerDocument::deletedBandComesBackWithItsObjects()
{
    TReportTemplate report = TwoBands();
    TDesignerDocument document(report);
    document.AddObject(1, NewObject(report, TObjectType::Text, QRectF()));
    // The snapshot is taken after the add, so undoing the delete must bring back the band together
    // with its object.
    const TReportTemplate before = report;
    document.DeleteBand(1);
    QCOMPARE(report.Bands.size(), 1);
    // After band 1 is deleted, the current band falls to the one that remains, band 0.
    QCOMPARE(document.CurrentBand(), 0);
    document.UndoStack().undo();
    QCOMPARE(report, before);
}

void TestDesignerDocument::openedFileIsUnsavedAndUndoable()
{
    TReportTemplate report = TwoBands();
    TDesignerDocument document(report);
    TReportTemplate opened;
    opened.Title = u"资产标签"_s;
    opened.Page.Landscape = true;
    // Opening a file goes through the undo stack like any edit and counts as unsaved. With no
    // bands in the opened template, there is no current band (-1).
    document.ReplaceTemplate(opened);
    QCOMPARE(report, opened);
    QVERIFY(document.IsModified());
    QCOMPARE(document.CurrentBand(), -1);
    document.UndoStack().undo();
    QCOMPARE(report, TwoBands());
}

// A QCoreApplication is enough for these tests; no fonts are measured.
QTEST_GUILESS_MAIN(TestDesignerDocument)
#include "test_designer_document.moc"
