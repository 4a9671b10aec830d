// The table model over a data set: columns, texts, alignment and titles, and how it follows the data
// set's changes (checked by Qt's model tester) and its cursor.
#include "asset_table_fixture.h"
#include "data/dataset_model.h"
#include "scripted_interaction.h"

#include <QAbstractItemModelTester>
#include <QItemSelectionModel>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

class TestDataSetModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The column count equals every field of the data set, hidden ones included. Headers come from
    // the field captions. Cell texts use the display format, so Price 4500.5 shows as "4,500.50"
    // and dates show as yyyy-MM-dd. Numbers align right and text aligns left, both centred
    // vertically.
    void showsFieldsAndRows()
    {
        TAssetTableFixture fixture;
        fixture.Fill();
        TDataSetModel model;
        model.SetDataSet(fixture.ds);
        QCOMPARE(model.columnCount(), fixture.ds->FieldCount()); // hidden fields too: the grid picks
        QCOMPARE(model.rowCount(), 3);
        // The lowercase "price" still finds the field named "Price" (see the FieldAt check below),
        // so ColumnOf ignores letter case.
        const int price = model.ColumnOf(QStringLiteral("price"));
        QCOMPARE(model.headerData(price, Qt::Horizontal).toString(), QStringLiteral("原值"));
        QCOMPARE(model.data(model.index(0, price)).toString(), QStringLiteral("4,500.50"));
        QCOMPARE(model.data(model.index(0, model.ColumnOf(QStringLiteral("BuyDate")))).toString(),
                 QStringLiteral("2008-03-05"));
        QCOMPARE(Qt::Alignment(model.data(model.index(0, price), Qt::TextAlignmentRole).toInt()),
                 Qt::AlignRight | Qt::AlignVCenter);
        QCOMPARE(Qt::Alignment(model.data(model.index(0, 0), Qt::TextAlignmentRole).toInt()),
                 Qt::AlignLeft | Qt::AlignVCenter);
        QCOMPARE(model.FieldAt(price)->FieldName(), QStringLiteral("Price"));
        // A column past the last field gives a null field rather than failing.
        QVERIFY(!model.FieldAt(99));
    }

    // Each row names a field, the text typed into row 0, the text that cell shows afterwards, and
    // the one message the edit should raise. An empty message means setData must succeed.
    void editsInPlace_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown"); // afterwards
        QTest::addColumn<QString>("message");

        QTest::newRow("text") << u"Name"_s << u"电脑, 新"_s << u"电脑, 新"_s << u""_s;
        QTest::newRow("money") << u"Price"_s << u"1200.5"_s << u"1,200.50"_s << u""_s;
        QTest::newRow("date") << u"BuyDate"_s << u"2010-1-2"_s << u"2010-01-02"_s << u""_s;
        // Clearing a number is accepted and leaves the cell blank.
        QTest::newRow("emptied number") << u"Qty"_s << u""_s << u""_s << u""_s;
        // Text that is no integer is refused with a message quoting it, and Qty keeps its old 2.
        QTest::newRow("no number: kept")
            << u"Qty"_s << u"两台"_s << u"2"_s << u"\r\n\"两台\" 不是有效的整数.\t"_s;
        QTest::newRow("no date: kept") << u"BuyDate"_s << u"2010-13-40"_s << u"2008-03-05"_s
                                       << u"\r\n\"2010-13-40\" 不是有效的日期.\t"_s;
    }

    // A fresh model is read-only: flags lack ItemIsEditable and setData refuses, until
    // SetEditable(true) is called.
    void editsInPlace()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, message);
        // The scripted scope collects the messages that setData raises instead of showing them,
        // and MessageTexts returns them at the end.
        TScriptedScope scripted;
        TAssetTableFixture fixture;
        fixture.Fill();
        TDataSetModel model;
        model.SetDataSet(fixture.ds);
        const QModelIndex cell = model.index(0, model.ColumnOf(field));
        QVERIFY(!(model.flags(cell) & Qt::ItemIsEditable));
        QVERIFY(!model.setData(cell, typed));

        model.SetEditable(true);
        QVERIFY(model.flags(cell) & Qt::ItemIsEditable);
        // the calculated total is never typed into
        QVERIFY(!(model.flags(model.index(0, model.ColumnOf(QStringLiteral("Total")))) & Qt::ItemIsEditable));
        // The data set starts on record 3 so the checks below show that setData on row 0 moves it
        // to RecNo 1. They also show the edit ends back in Browse state, whether or not the text
        // was accepted.
        fixture.ds->SetRecNo(3);
        // setData returns true exactly when no message is expected.
        QCOMPARE(model.setData(cell, typed), message.isEmpty());
        QCOMPARE(model.data(cell).toString(), shown);
        QCOMPARE(fixture.ds->RecNo(), 1);
        QCOMPARE(fixture.ds->State(), TDataSetState::Browse);
        QCOMPARE(scripted->MessageTexts(), message.isEmpty() ? QStringList() : QStringList{message});
    }

    // The tester is attached before SetDataSet, so it checks every signal the model sends as the
    // data set fills, edits, inserts, deletes, sorts, reloads and closes.
    void followsChanges()
    {
        TAssetTableFixture fixture;
        TDataSetModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.SetDataSet(fixture.ds);
        // Fill runs after SetDataSet, so the model must pick up rows added to a data set it
        // already follows.
        fixture.Fill();
        QCOMPARE(model.rowCount(), 3);
        fixture.ds->SetRecNo(2);
        fixture.ds->Edit();
        fixture.ds->FieldByName(QStringLiteral("Name"))->SetAsString(QStringLiteral("笔记本"));
        QCOMPARE(model.data(model.index(1, 1)).toString(), QStringLiteral("笔记本")); // the edit buffer shows
        fixture.ds->Cancel();
        // Cancel drops the edit buffer and row 1 shows the stored "电脑" again.
        QCOMPARE(model.data(model.index(1, 1)).toString(), QStringLiteral("电脑"));
        fixture.ds->SetRecNo(1);
        // A pending insert counts as a row at once (3 → 4), and cancelling it takes the row away
        // again (4 → 3).
        fixture.ds->Insert();
        QCOMPARE(model.rowCount(), 4);
        fixture.ds->Cancel();
        QCOMPARE(model.rowCount(), 3);
        // Delete removes the current record, 3 → 2.
        fixture.ds->Delete();
        QCOMPARE(model.rowCount(), 2);
        // Row 0 follows the new sort order without the rows being reloaded by hand.
        fixture.ds->SetSort(QStringLiteral("Code DESC"));
        QCOMPARE(model.data(model.index(0, 0)).toString(), QStringLiteral("0103"));
        // While controls are disabled the model ignores the added row. EnableControls makes it
        // recount, 2 → 3.
        fixture.ds->DisableControls();
        fixture.Add(QStringLiteral("0201"), QStringLiteral("桌子"), 300, 4);
        QCOMPARE(model.rowCount(), 2); // views wait for EnableControls
        fixture.ds->EnableControls();
        QCOMPARE(model.rowCount(), 3);
        // A closed data set gives an empty model.
        fixture.ds->Close();
        QCOMPARE(model.rowCount(), 0);
    }

    // Model rows count from 0 and RecNo counts from 1, so SetCurrentRow(2) puts the data set on
    // record 3.
    void currentRow()
    {
        TAssetTableFixture fixture;
        fixture.Fill();
        TDataSetModel model;
        model.SetDataSet(fixture.ds);
        fixture.ds->First();
        // The spy starts after First, so it counts only the two moves below: SetCurrentRow(2) and
        // Prior. The last of them carries row 1.
        QSignalSpy spy(&model, &TDataSetModel::CurrentRowChanged);
        model.SetCurrentRow(2);
        QCOMPARE(fixture.ds->RecNo(), 3);
        QCOMPARE(model.CurrentRow(), 2);
        fixture.ds->Prior();
        QCOMPARE(spy.size(), 2);
        QCOMPARE(spy.last().first().toInt(), 1);
        model.SetCurrentRow(7); // out of range: stays
        QCOMPARE(model.CurrentRow(), 1);
    }

    // recNo is the 1-based record picked in the view. insertFirst chooses Insert plus Cancel
    // instead of Delete. currentCode is the Code of the record the data set must end on.
    void removedRowLeavesTheDataSetsChoice_data()
    {
        QTest::addColumn<int>("recNo");
        QTest::addColumn<bool>("insertFirst");
        QTest::addColumn<QString>("currentCode");

        // Four rows 0101, 0103, 0102, 0201: the row after the deleted one, the one before for the last.
        QTest::newRow("first deleted") << 1 << false << QStringLiteral("0103");
        QTest::newRow("middle deleted") << 2 << false << QStringLiteral("0102");
        // Record 4 (0201) goes and the data set steps back to 0102.
        QTest::newRow("last deleted") << 4 << false << QStringLiteral("0102");
        // Cancelling an insert made on record 1 returns to 0101; on record 3 it returns to 0102.
        QTest::newRow("insert cancelled on the first") << 1 << true << QStringLiteral("0101");
        QTest::newRow("insert cancelled in the middle") << 3 << true << QStringLiteral("0102");
    }

    // Qt's selection model moves its own current row when rows vanish. The checks show the data
    // set's choice of record stands, and the view ends on the same row the model reports.
    void removedRowLeavesTheDataSetsChoice()
    {
        QFETCH(int, recNo);
        QFETCH(bool, insertFirst);
        QFETCH(QString, currentCode);

        TAssetTableFixture fixture;
        fixture.Fill();
        fixture.Add(QStringLiteral("0201"), QStringLiteral("桌子"), 300, 4);
        TDataSetModel model;
        model.SetDataSet(fixture.ds);
        // A view: its current row follows the data set, and a row the user picks moves the data set. Qt
        // moves the view's current row by itself when that row goes away.
        QItemSelectionModel view(&model);
        // The model-to-view link uses NoUpdate, so only the current index moves and the selection
        // is left alone.
        QObject::connect(&model, &TDataSetModel::CurrentRowChanged, &view, [&](int row) {
            view.setCurrentIndex(model.index(row, 0), QItemSelectionModel::NoUpdate);
        });
        QObject::connect(&view, &QItemSelectionModel::currentRowChanged, &model,
                         [&](const QModelIndex &current) { model.SetCurrentRow(current.row()); });
        // Picking row recNo - 1 in the view goes through the view-to-model link and moves the data
        // set, as the next line checks.
        view.setCurrentIndex(model.index(recNo - 1, 0), QItemSelectionModel::NoUpdate);
        QCOMPARE(fixture.ds->RecNo(), recNo);
        if (insertFirst) {
            fixture.ds->Insert();
            fixture.ds->Cancel();
        } else {
            fixture.ds->Delete();
        }
        QCOMPARE(fixture.ds->FieldByName(QStringLiteral("Code"))->AsString(), currentCode);
        QCOMPARE(view.currentIndex().row(), model.CurrentRow());
    }

    // The fixture, with its data set, dies at the end of the inner block. The model must then drop
    // its pointer and report no rows, no columns and current row -1.
    void letsGoOfDestroyedDataSet()
    {
        TDataSetModel model;
        {
            TAssetTableFixture fixture;
            fixture.Fill();
            model.SetDataSet(fixture.ds);
            QCOMPARE(model.rowCount(), 3);
        }
        QVERIFY(!model.DataSet());
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(model.columnCount(), 0);
        QCOMPARE(model.CurrentRow(), -1);
    }
};

QTEST_GUILESS_MAIN(TestDataSetModel)
#include "test_dataset_model.moc"
