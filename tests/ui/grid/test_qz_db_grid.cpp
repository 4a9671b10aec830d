// The application grid: footer sums under the columns, title-click sorting, multi-level titles, the
// saved layout, the data checks, the pop-up menu and its commands with their rights, the sort dialog and
// the column chooser, and the arrow keys.
#include "asset_table_fixture.h"
#include "data/dataset_model.h"
#include "exchange/grid_layout_store.h"
#include "form_driving.h"
#include "forms/popup_menu.h"
#include "grid/grid_footer_bar.h"
#include "grid/grid_header.h"
#include "grid/rovo_db_grid.h"
#include "grid/sort_frm.h"
#include "scripted_interaction.h"
#include "support/action.h"
#include "test_database.h"
#include "users/operator.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Builds the expected text of an informational message as these tests compare it: a CRLF before
// the text and a tab after it, so "abc" becomes "\r\nabc\t".
QString Info(const QString &text)
{
    return QStringLiteral("\r\n") + text + QStringLiteral("\t");
}

// A grid over the asset fixture, shown so that geometry and painting are real.
struct TGridFixture
{
    // Declared before the grid, so members are destroyed in reverse order: the grid goes first and
    // never outlives the data set it shows.
    TAssetTableFixture assets;
    TRovoDBGrid grid;

    // The order matters: the rows are filled before the grid is bound, and the widget is sized and
    // shown last. Without show() the header positions, footer geometry and painting checked below
    // would have no real layout.
    TGridFixture()
    {
        assets.Fill();
        grid.SetDataSet(assets.ds);
        grid.resize(900, 300);
        grid.show();
    }
    // Maps a field name to its model column, which is the header's logical section. This stays
    // fixed when sections are moved, so a visual position has to be read separately through
    // visualIndex().
    int Section(const QString &field) const { return grid.DataSource()->ColumnOf(field); }
    // Clicks the middle of the field's title. sectionViewportPosition already takes scrolling and
    // moved sections into account, so the point lands on the right title wherever it currently
    // sits.
    void ClickTitle(const QString &field)
    {
        QHeaderView *header = grid.horizontalHeader();
        const int logical = Section(field);
        const QPoint centre(header->sectionViewportPosition(logical) + header->sectionSize(logical) / 2,
                            header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, centre);
    }
    // The int is cast to Qt::Key so callers can pass plain key constants.
    void Key(int key) { QTest::keyClick(&grid, Qt::Key(key)); }
    // Returns an empty string when no column is selected, which SelectedColumn reports as a
    // negative index; otherwise it returns the field behind that grid column.
    QString CurrentField() const
    {
        const int column = grid.SelectedColumn();
        return column < 0 ? QString() : grid.Column(column).FieldName;
    }
};

// The table must already have an item at (row, column); the click goes to the centre of that
// item's rectangle in viewport coordinates.
void ClickCell(QTableWidget *table, int row, int column)
{
    const QRect rect = table->visualItemRect(table->item(row, column));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, rect.center());
}

} // namespace

// Each private slot is one test function. Qt Test calls cleanup() after each test function, and
// after each data row of the data-driven ones.
class TestQzDBGrid : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Resets the current operator so a login id or rights string set by one test cannot change how
    // a later test's commands are guarded.
    void cleanup() { CurrentOperator().Clear(); }

    // Checks the columns a freshly bound grid builds. There are eight, in field order. Note still
    // has a model section but it is hidden. The width stored for a column is the header's section
    // size.
    void defaultColumns()
    {
        TGridFixture f;
        // visible fields in field order; the hidden Note gets no column; the calculated one no title button
        QStringList fields;
        for (const TGridColumn &column : f.grid.Columns())
            fields.append(column.FieldName);
        QCOMPARE(fields,
                 QStringList({QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("Price"),
                              QStringLiteral("Qty"), QStringLiteral("BuyDate"), QStringLiteral("Config"),
                              QStringLiteral("Photo"), QStringLiteral("Total")}));
        // The calculated Total column is built without a title button, which is why clicking its
        // title later does not sort.
        QVERIFY(!f.grid.Column(f.grid.FindColumn(QStringLiteral("Total"))).TitleButton);
        QVERIFY(f.grid.isColumnHidden(f.Section(QStringLiteral("Note"))));
        QCOMPARE(f.grid.horizontalHeader()->sectionSize(f.Section(QStringLiteral("Code"))),
                 f.grid.Column(0).Width);
        QCOMPARE(f.grid.Header()->Caption(f.Section(QStringLiteral("Price"))), QStringLiteral("原值"));
        // the cursor shows as the current cell
        QCOMPARE(f.grid.currentIndex().row(), f.assets.ds->RecNo() - 1);
    }

    // The footer sum tracks inserts and deletes, and the footer strip lines up with the header in
    // both position and scrolling.
    void footerSumFollowsDataAndColumns()
    {
        TGridFixture f;
        f.grid.SetFooterVisible(true);
        f.grid.SetSumFooter(QStringLiteral("Price"));
        // Note has no visible column, so asking for its sum must leave that footer cell empty
        // rather than fail.
        f.grid.SetSumFooter(QStringLiteral("Note")); // no column: nothing shown
        const int price = f.Section(QStringLiteral("Price"));
        // Sums are shown with a thousands separator and two decimals. Adding 299.25 to 11,700.75
        // gives exactly 12,000.00.
        QCOMPARE(f.grid.Footer()->Text(price), QStringLiteral("11,700.75"));
        f.assets.Add(QStringLiteral("0201"), QStringLiteral("桌子"), 299.25, 1);
        QCOMPARE(f.grid.Footer()->Text(price), QStringLiteral("12,000.00"));
        // Delete removes the current record. The test relies on the row just added being current,
        // so the sum returns to the earlier total.
        f.assets.ds->Delete();
        QCOMPARE(f.grid.Footer()->Text(price), QStringLiteral("11,700.75"));
        QCOMPARE(f.grid.Footer()->Text(f.Section(QStringLiteral("Note"))), QString());

        // the footer sits under the rows, lined up with the title of its column, also when scrolled
        QHeaderView *header = f.grid.horizontalHeader();
        const QRect rows = f.grid.viewport()->geometry();
        // QRect::bottom() is top + height - 1, so +1 means the footer begins on the first pixel
        // below the rows, with no gap and no overlap.
        QCOMPARE(f.grid.Footer()->geometry().top(), rows.bottom() + 1);
        QVERIFY(f.grid.Footer()->isVisible());
        QCOMPARE(f.grid.Footer()->CellRect(price).left(), header->sectionViewportPosition(price));
        QCOMPARE(f.grid.Footer()->CellRect(price).width(), header->sectionSize(price));
        // Widening Code to 300 makes the columns wider than the 900-pixel grid, which creates
        // horizontal scrolling. After scrolling by 40, the footer cell must shift left by exactly
        // 40, just as the title does.
        f.grid.SetColumnWidth(f.grid.FindColumn(QStringLiteral("Code")), 300);
        const int unscrolled = f.grid.Footer()->CellRect(price).left();
        f.grid.horizontalScrollBar()->setValue(40);
        QCOMPARE(f.grid.Footer()->CellRect(price).left(), unscrolled - 40);
        QCOMPARE(f.grid.Footer()->CellRect(price).left(), header->sectionViewportPosition(price));

        // the last row can be scrolled into view above the footer
        for (int i = 0; i < 40; ++i)
            f.assets.Add(QString::number(1000 + i), QStringLiteral("椅子"), 1, 1);
        // With 43 rows in a 300-pixel grid, the rows overflow the viewport. After scrolling to the
        // end, the last row must be fully inside a viewport that stops above the footer.
        f.grid.scrollToBottom();
        // Rows are zero-based while RecordCount counts records, hence the -1.
        const QRect last = f.grid.visualRect(f.grid.DataSource()->index(f.assets.ds->RecordCount() - 1, 0));
        QVERIFY(f.grid.viewport()->rect().contains(last));
        QVERIFY(f.grid.viewport()->geometry().bottom() < f.grid.Footer()->geometry().top());
    }

    // Repeated clicks on one title cycle through ascending, descending and no sort. The descending
    // text keeps its trailing space. Unsorting restores the fixture's own order: 0101, 0103, 0102.
    void titleClicksCycleTheSort()
    {
        TGridFixture f;
        QStringList sorts;
        QList<QStringList> codes;
        for (int click = 0; click < 3; ++click) {
            f.ClickTitle(QStringLiteral("Code"));
            sorts.append(f.assets.ds->Sort());
            codes.append(f.assets.Column(QStringLiteral("Code")));
        }
        QCOMPARE(sorts, QStringList({QStringLiteral("Code"), QStringLiteral("Code DESC "), QString()}));
        QCOMPARE(codes.at(0),
                 QStringList({QStringLiteral("0101"), QStringLiteral("0102"), QStringLiteral("0103")}));
        QCOMPARE(codes.at(1),
                 QStringList({QStringLiteral("0103"), QStringLiteral("0102"), QStringLiteral("0101")}));
        QCOMPARE(codes.at(2),
                 QStringList({QStringLiteral("0101"), QStringLiteral("0103"), QStringLiteral("0102")}));

        // two columns in marking order
        f.ClickTitle(QStringLiteral("Name"));
        // The second click on Name turns it descending. Code is then added after it, so the sort
        // lists fields in the order they were marked.
        f.ClickTitle(QStringLiteral("Name"));
        f.ClickTitle(QStringLiteral("Code"));
        QCOMPARE(f.assets.ds->Sort(), QStringLiteral("Name DESC , Code"));
        QCOMPARE(f.grid.SortMarks().Marker(QStringLiteral("Name")), TSortMarker::Descending);
        // the calculated column's title does not sort, and a title click leaves the current row alone
        f.assets.ds->SetRecNo(2);
        f.ClickTitle(QStringLiteral("Total"));
        QCOMPARE(f.assets.ds->Sort(), QStringLiteral("Name DESC , Code"));
        QCOMPARE(f.assets.ds->RecNo(), 2);
        // nor does any title of a closed list
        f.assets.ds->Close();
        f.ClickTitle(QStringLiteral("Qty"));
        QCOMPARE(f.assets.ds->Sort(), QStringLiteral("Name DESC , Code"));
    }

    // A "|" in a caption splits it into a group band above and a title below. Using it raises the
    // header from one level to two and doubles its height.
    void multiLevelTitles()
    {
        TGridFixture f;
        QCOMPARE(f.grid.Header()->Levels(), 1);
        const int oneLine = f.grid.horizontalHeader()->height();
        f.grid.SetColumnCaption(f.grid.FindColumn(QStringLiteral("Price")), QStringLiteral("折旧|1月"));
        f.grid.SetColumnCaption(f.grid.FindColumn(QStringLiteral("Qty")), QStringLiteral("折旧|2月"));
        f.grid.SetColumnCaption(f.grid.FindColumn(QStringLiteral("Total")), QStringLiteral("折旧|合计"));
        QCOMPARE(f.grid.Header()->Levels(), 2);
        QCOMPARE(f.grid.horizontalHeader()->height(), 2 * oneLine);
        QHeaderView *header = f.grid.horizontalHeader();
        const int price = f.Section(QStringLiteral("Price"));
        const int qty = f.Section(QStringLiteral("Qty"));
        // GroupBand returns the band's rectangle with its text at the given level. Price and Qty
        // are adjacent and share a band text, so they get one rectangle spanning both sections.
        const auto band = f.grid.Header()->GroupBand(price, 0);
        QCOMPARE(band.second, QStringLiteral("折旧"));
        QCOMPARE(band.first, f.grid.Header()->GroupBand(qty, 0).first); // one band over both
        QCOMPARE(band.first.left(), header->sectionViewportPosition(price));
        // right() is left + width - 1, so +1 gives the band's end edge. That edge must equal the
        // end of the Qty section.
        QCOMPARE(band.first.right() + 1, header->sectionViewportPosition(qty) + header->sectionSize(qty));
        // Total is not next to them: a band of its own
        const auto apart = f.grid.Header()->GroupBand(f.Section(QStringLiteral("Total")), 0);
        QCOMPARE(apart.second, QStringLiteral("折旧"));
        QVERIFY(apart.first.left() > band.first.right());
        // A caption without "|" has no band text at level 0.
        QVERIFY(f.grid.Header()->GroupBand(f.Section(QStringLiteral("Code")), 0).second.isEmpty());
        // the title row paints without trouble
        QVERIFY(!f.grid.grab().isNull());
    }

    // Saves a column layout to the test database and restores it in a fresh grid, then does the
    // same keyed by the grid's tag. The "sa" login is used here, and its saves go through, unlike
    // the clerk logins in rightsGuardTheCommands.
    void layoutSavedAndLoaded()
    {
        TTestDatabase db;
        QVERIFY(db.IsValid());
        TScriptedScope scripted;
        CurrentOperator().LoginId = QStringLiteral("sa");
        QString saved;
        {
            TGridFixture f;
            // Nothing is stored under id 1 yet, so the grid keeps its eight default columns.
            f.grid.SetLayoutId(1); // nothing stored yet: the default columns
            QCOMPARE(f.grid.ColumnCount(), 8);
            TGridColumns columns = f.grid.Columns();
            // Moving Price to the front shifts Code and Name up by one position. After the move,
            // index 2 is Name and index 3 is Qty, which is what the next two lines rely on.
            columns.move(2, 0);         // Price first
            columns[2].Width = 150;     // Name
            columns[3].Visible = false; // Qty
            f.grid.SetColumns(columns);
            // As these tests show, each layout line is the field name, "=", True or False for
            // visibility, then the width and a CRLF.
            QVERIFY2(f.grid.GetLayoutText().startsWith(QStringLiteral("Price=True")),
                     qPrintable(f.grid.GetLayoutText()));
            QVERIFY(RunAction([&] { f.grid.SaveLayoutClick(); }));
            QCOMPARE(scripted->LastMessageText(), Info(QStringLiteral("列样式保存成功.")));
            // Column 0 is now Price, so its width becomes 11. The text is captured after this
            // change and saved again, so the reload must return this second state.
            f.grid.SetColumnWidth(0, 11);
            saved = f.grid.GetLayoutText();
            QVERIFY(RunAction([&] { f.grid.SaveLayoutClick(); })); // the second save updates the row
        }
        // The first fixture has been destroyed at the end of the block, so this grid can only see
        // the layout through what was stored.
        TGridFixture f;
        f.grid.SetLayoutId(1);
        QCOMPARE(f.grid.GetLayoutText(), saved);
        QVERIFY2(saved.startsWith(QStringLiteral("Price=True11\r\n")), qPrintable(saved));
        QHeaderView *header = f.grid.horizontalHeader();
        QCOMPARE(header->visualIndex(f.Section(QStringLiteral("Price"))), 0);
        QCOMPARE(header->sectionSize(f.Section(QStringLiteral("Name"))), 150);
        QVERIFY(f.grid.isColumnHidden(f.Section(QStringLiteral("Qty"))));
        // a grid keyed by its tag saves under the tag
        TGridFixture tagged;
        tagged.grid.SetTag(5);
        QVERIFY(RunAction([&] { tagged.grid.SaveLayoutClick(); }));
        TGridFixture reloaded;
        // Column 0 is hidden before loading, to show that the stored layout replaces the grid's
        // local state rather than merging with it.
        reloaded.grid.SetColumnVisible(0, false);
        reloaded.grid.LoadLayout(5);
        QCOMPARE(reloaded.grid.GetLayoutText(), tagged.grid.GetLayoutText());
    }

    // Resizing and dragging header sections directly, without going through the grid's setters,
    // must still show up in the layout text.
    void userResizeAndMoveReachTheLayout()
    {
        TGridFixture f;
        QHeaderView *header = f.grid.horizontalHeader();
        header->resizeSection(f.Section(QStringLiteral("Name")), 222);
        header->moveSection(header->visualIndex(f.Section(QStringLiteral("Qty"))), 0);
        QVERIFY2(f.grid.GetLayoutText().startsWith(QStringLiteral("Qty=True")),
                 qPrintable(f.grid.GetLayoutText()));
        QVERIFY2(f.grid.GetLayoutText().contains(QStringLiteral("Name=True222\r\n")),
                 qPrintable(f.grid.GetLayoutText()));
    }

    // Each row selects one way the data can be missing: 0 removes the data source, 1 removes the
    // data set, and 2 closes the data set.
    void checkDataReady_data()
    {
        QTest::addColumn<int>("situation");
        QTest::addColumn<QString>("message");
        QTest::newRow("no data source")
            << 0 << QStringLiteral("系统错误: 没有为DBGrid指定DataSource对象,请与作者联系!");
        QTest::newRow("no data set") << 1
                                     << QStringLiteral(
                                            "系统错误: 没有为DBGrid.DataSource指定DataSet对象,请与作者联系!");
        QTest::newRow("closed") << 2 << QStringLiteral("系统提示: 请先打开数据再操作!");
    }

    // Each failure must produce exactly one message, with the text for that row.
    void checkDataReady()
    {
        QFETCH(int, situation);
        QFETCH(QString, message);
        TScriptedScope scripted;
        TGridFixture f;
        if (situation == 0)
            f.grid.SetDataSource(nullptr);
        else if (situation == 1)
            f.grid.SetDataSet(nullptr);
        else
            f.assets.ds->Close();
        QVERIFY(!f.grid.CheckDataReady());
        QCOMPARE(scripted->MessageTexts(), QStringList({Info(message)}));
        // the sort command stops there, without a dialog
        QVERIFY(RunAction([&] { f.grid.SortClick(); }));
        QCOMPARE(scripted->Messages.size(), 2);
        QVERIFY(scripted->Dialogs.isEmpty());
    }

    // Lists the menu with separators written as "-" so that captions and separators are compared
    // together in one list.
    void popupMenu()
    {
        TGridFixture f;
        QStringList captions;
        for (QAction *action : f.grid.PopupMenuQz()->actions())
            captions.append(action->isSeparator() ? QStringLiteral("-") : action->text());
        QCOMPARE(captions,
                 QStringList({QStringLiteral("排序"), QStringLiteral("-"), QStringLiteral("列选择"),
                              QStringLiteral("保存表格样式"), QStringLiteral("-"),
                              QStringLiteral("导出到Excel文档"), QStringLiteral("导出到Html网页文件")}));
        // a separator shows no text (a menu would draw it as a title)
        for (const QAction *action : f.grid.PopupMenuQz()->actions())
            if (action->isSeparator())
                QVERIFY2(action->text().isEmpty(), qPrintable(action->text()));
        // a window's own item goes on top; the menu item runs the command through the action wrapper
        AddMenuItem(f.grid.PopupMenuQz(), QStringLiteral("修改"), true);
        QCOMPARE(f.grid.PopupMenuQz()->actions().first()->text(), QStringLiteral("修改"));
        TScriptedScope scripted;
        f.assets.ds->Close();
        f.grid.PopupMenuQz()->actions().at(1)->trigger();
        QCOMPARE(scripted->LastMessageText(), Info(QStringLiteral("系统提示: 请先打开数据再操作!")));
        // the "功能 ▼" button: the menu opens under it
        QPushButton button(QStringLiteral("功能 ▼"));
        button.show();
        // PopupButtonClick must leave the menu visible. It is hidden again so no open menu carries
        // over past this test.
        f.grid.PopupButtonClick(&button);
        QVERIFY(f.grid.PopupMenuQz()->isVisible());
        f.grid.PopupMenuQz()->hide();
    }

    // Drives the sort dialog through a queued script. The grid runs the script in place of a modal
    // run and uses its return value as the dialog result.
    void sortDialogReadsAndWritesTheSort()
    {
        TScriptedScope scripted;
        TGridFixture f;
        f.ClickTitle(QStringLiteral("Name"));
        f.ClickTitle(QStringLiteral("Name"));
        // Sets up the starting sort: Name descending, then Code ascending.
        f.ClickTitle(QStringLiteral("Code"));
        QString offered;
        QString labels;
        QStringList shown;
        bool buttonsAtOpening = false;
        // The script reads what the dialog was offered, edits the list with the mouse and the row
        // header, and records what it sees before accepting.
        scripted->DialogScripts.enqueue([&](QWidget *dialog) {
            dialog->show(); // as a modal run would
            offered = dialog->property("SortString").toString();
            auto *list = Child<QTableWidget>(dialog, "StringGrid1");
            auto *up = Child<QPushButton>(dialog, "UpBtn1");
            auto *down = Child<QPushButton>(dialog, "DownBtn1");
            // When the dialog opens, the first row is current, so Up is disabled and Down is
            // enabled.
            buttonsAtOpening = !up->isEnabled() && down->isEnabled();
            // Price (third row): double click twice to descending, then up to the top
            list->setCurrentCell(2, 0);
            const QPoint price = list->visualItemRect(list->item(2, 0)).center();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              price); // select the row, then double-click
            // Two double-clicks move Price from no direction to descending. Two presses of Up then
            // bring it from the third row to the top.
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, price);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, price);
            QTest::mouseClick(up, Qt::LeftButton);
            QTest::mouseClick(up, Qt::LeftButton);
            shown << list->item(0, 0)->text() + list->item(0, 1)->text();
            // Code (now third) dragged below Qty; its direction goes with it
            list->verticalHeader()->moveSection(2, 3);
            shown << list->item(3, 0)->text() + list->item(3, 1)->text();
            labels = dialog->property("SortLabels").toString();
            QTest::mouseClick(Child<QPushButton>(dialog, "OkBtn1"), Qt::LeftButton);
            return qobject_cast<QDialog *>(dialog)->result();
        });
        QVERIFY(RunAction([&] { f.grid.SortClick(); }));
        QCOMPARE(scripted->Dialogs.size(), 1);
        QCOMPARE(scripted->Dialogs.first().ObjectName, QStringLiteral("SortFrm"));
        // The dialog receives the sort normalized: no spaces around commas, and an explicit ASC.
        QCOMPARE(offered, QStringLiteral("Name DESC,Code ASC"));
        QVERIFY(buttonsAtOpening);
        QCOMPARE(shown, QStringList({QStringLiteral("原值降序"), QStringLiteral("编码升序")}));
        // The labels pair each field's caption with its direction. Only fields that have a
        // direction are listed.
        QCOMPARE(labels, QStringLiteral("原值 降序,名称 降序,编码 升序"));
        QCOMPARE(f.assets.ds->Sort(), QStringLiteral("Price DESC,Name DESC,Code ASC"));
        // the title markers follow the new sort
        QCOMPARE(f.grid.SortMarks().SortText(), QStringLiteral("Price DESC , Name DESC , Code"));

        // OK with no direction removes the sort; Cancel changes nothing
        scripted->DialogScripts.enqueue([](QWidget *dialog) {
            dialog->setProperty("SortString", QString());
            return int(QDialog::Accepted);
        });
        QVERIFY(RunAction([&] { f.grid.SortClick(); }));
        QCOMPARE(f.assets.ds->Sort(), QString());
        f.ClickTitle(QStringLiteral("Qty"));
        // A Rejected result discards the "Code DESC" set in the dialog, so the Qty sort from the
        // title click stays.
        scripted->DialogScripts.enqueue([](QWidget *dialog) {
            dialog->setProperty("SortString", QStringLiteral("Code DESC"));
            return int(QDialog::Rejected);
        });
        QVERIFY(RunAction([&] { f.grid.SortClick(); }));
        QCOMPARE(f.assets.ds->Sort(), QStringLiteral("Qty"));
    }

    void columnChooser_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("OK applies marks and order") << true;
        QTest::newRow("Cancel changes nothing") << false;
    }

    // Right 10008 lets the clerk open the column chooser. The layout text taken before it opens is
    // what Cancel must leave untouched.
    void columnChooser()
    {
        QFETCH(bool, ok);
        TScriptedScope scripted;
        CurrentOperator().LoginId = QStringLiteral("clerk");
        CurrentOperator().Rights = QStringLiteral(",10008,");
        TGridFixture f;
        const QString before = f.grid.GetLayoutText();
        QStringList marks;
        bool moveButtonsHidden = false;
        scripted->DialogScripts.enqueue([&](QWidget *dialog) {
            auto *list = Child<QTableWidget>(dialog, "StringGrid1");
            moveButtonsHidden = Child<QPushButton>(dialog, "UpBtn1")->isHidden();
            for (int row = 0; row < list->rowCount(); ++row)
                marks.append(list->item(row, 1)->text());
            // A click on either cell of a row toggles that column. Two clicks on Qty's mark cancel
            // each other out, while one click hides Name.
            ClickCell(list, 1, 0);                     // hide Name
            ClickCell(list, 3, 1);                     // hide Qty
            ClickCell(list, 3, 1);                     // and show it again
            list->verticalHeader()->moveSection(3, 0); // Qty first
            QTest::mouseClick(Child<QPushButton>(dialog, ok ? "OkBtn1" : "CancelBtn1"), Qt::LeftButton);
            return qobject_cast<QDialog *>(dialog)->result();
        });
        QVERIFY(RunAction([&] { f.grid.PickColumnsClick(); }));
        QCOMPARE(scripted->Dialogs.first().ObjectName, QStringLiteral("ehVisibleFrm"));
        QCOMPARE(marks, QStringList(8, QStringLiteral("√")));
        QVERIFY(moveButtonsHidden);
        if (!ok) {
            QCOMPARE(f.grid.GetLayoutText(), before);
            return;
        }
        // Qty was moved to the first row and Name is hidden. Name is not the first line, so its
        // entry is preceded by a CRLF.
        QVERIFY2(f.grid.GetLayoutText().startsWith(QStringLiteral("Qty=True")),
                 qPrintable(f.grid.GetLayoutText()));
        QVERIFY2(f.grid.GetLayoutText().contains(QStringLiteral("\r\nName=False")),
                 qPrintable(f.grid.GetLayoutText()));
        QVERIFY(f.grid.isColumnHidden(f.Section(QStringLiteral("Name"))));
        QCOMPARE(f.grid.horizontalHeader()->visualIndex(f.Section(QStringLiteral("Qty"))), 0);
        QVERIFY(scripted->Messages.isEmpty());
    }

    // Rights are comma-wrapped codes such as ",3,". Both exports need 10004. Saving the layout
    // needs both 3 and 10006, and when 3 is missing it is reported first even if 10006 is present.
    void rightsGuardTheCommands_data()
    {
        QTest::addColumn<QString>("rights");
        QTest::addColumn<int>("command"); // 0 Excel, 1 web page, 2 save layout, 3 column choice
        QTest::addColumn<int>("refused");
        QTest::newRow("excel without 10004") << QStringLiteral(",3,,10006,,10008,") << 0 << 10004;
        QTest::newRow("web page without 10004") << QStringLiteral(",3,") << 1 << 10004;
        QTest::newRow("layout without 3 even with 10006") << QStringLiteral(",10006,,10004,") << 2 << 3;
        QTest::newRow("layout with 3 but without 10006") << QStringLiteral(",3,") << 2 << 10006;
        QTest::newRow("column choice without 10008") << QStringLiteral(",3,,10006,") << 3 << 10008;
    }

    // The return value of RunAction is ignored here because each command is expected to stop at
    // its rights check.
    void rightsGuardTheCommands()
    {
        QFETCH(QString, rights);
        QFETCH(int, command);
        QFETCH(int, refused);
        TTestDatabase db;
        TScriptedScope scripted;
        CurrentOperator().LoginId = QStringLiteral("clerk");
        CurrentOperator().Rights = rights;
        scripted->FileAnswers.enqueue(QDir(db.Dir()).filePath(QStringLiteral("list.html")));
        TGridFixture f;
        RunAction([&] {
            switch (command) {
            case 0:
                f.grid.SaveToExcelClick();
                break;
            case 1:
                f.grid.SaveToHtmlClick();
                break;
            case 2:
                f.grid.SaveLayoutClick();
                break;
            default:
                f.grid.PickColumnsClick();
                break;
            }
        });
        // Exactly one refusal message is shown, naming the missing right.
        QCOMPARE(scripted->MessageTexts(),
                 QStringList({Info(
                     QStringLiteral("对不起,您没有该功能的操作权限,请与管理员联系(%1).").arg(refused))}));
        QVERIFY(scripted->OpenedDocuments.isEmpty());
        QVERIFY(scripted->Dialogs.isEmpty());
        // The queued file answer is still waiting, which proves no file dialog ran. Nothing is
        // stored under key 0 either.
        QCOMPARE(scripted->FileAnswers.size(), 1); // no file was asked for
        QCOMPARE(LoadLayoutText(0), QString());
    }

    void exportToExcel()
    {
        TScriptedScope scripted;
        CurrentOperator().LoginId = QStringLiteral("sa");
        TGridFixture f;
        // Photo is hidden before exporting.
        f.grid.SetColumnVisible(f.grid.FindColumn(QStringLiteral("Photo")), false);
        const int recNo = f.assets.ds->RecNo();
        QVERIFY(RunAction([&] { f.grid.SaveToExcelClick(); }));
        QCOMPARE(scripted->OpenedDocuments.size(), 1);
        const QString path = scripted->OpenedDocuments.first();
        QVERIFY2(path.endsWith(QStringLiteral(".xlsx")), qPrintable(path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // An .xlsx file is a ZIP container, so its first two bytes are "PK".
        QVERIFY(file.read(2) == "PK");
        file.close();
        QFile::remove(path);
        // The export must leave the data set on the record it started from.
        QCOMPARE(f.assets.ds->RecNo(), recNo);
        QVERIFY(scripted->Messages.isEmpty());

        // no spreadsheet program to open it
        scripted->OpenDocumentResult = false;
        QVERIFY(RunAction([&] { f.grid.SaveToExcelClick(); }));
        QCOMPARE(scripted->Messages.size(), 1);
        QCOMPARE(scripted->Messages.first().Text, QStringLiteral("Excel 没有正确安装!"));
        QCOMPARE(scripted->Messages.first().Buttons, int(TMsgButton::Ok));
        QFile::remove(scripted->OpenedDocuments.last());
    }

    void exportToHtml()
    {
        TScriptedScope scripted;
        CurrentOperator().LoginId = QStringLiteral("sa");
        // Everything written here is removed with the temporary directory when it is destroyed.
        QTemporaryDir dir;
        TGridFixture f;
        TGridColumns columns = {{QStringLiteral("Code"), QStringLiteral("编码"), true, 80, true},
                                {QStringLiteral("Name"), QStringLiteral("名称"), true, 80, true}};
        f.grid.SetColumns(columns);
        // cancelled file choice: nothing
        QVERIFY(RunAction([&] { f.grid.SaveToHtmlClick(); }));
        QVERIFY(scripted->Messages.isEmpty());
        // a name without extension gets ".html"; OK opens it
        scripted->FileAnswers.enqueue(dir.filePath(QStringLiteral("资产")));
        scripted->MessageAnswers.enqueue(TMsgButton::Ok);
        QVERIFY(RunAction([&] { f.grid.SaveToHtmlClick(); }));
        const QString path = dir.filePath(QStringLiteral("资产.html"));
        // The question has a CRLF before it and four spaces after it. The queued Ok answers it and
        // leads to the file being opened.
        QCOMPARE(scripted->MessageTexts(), QStringList({QStringLiteral("\r\n导出成功,是否现在就打开?    ")}));
        QCOMPARE(scripted->OpenedDocuments, QStringList({path}));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // Cell text is HTML-escaped, and each cell is padded with &nbsp; before the cell closes
        // and the row ends with CRLF.
        QVERIFY2(bytes.contains("&lt;A4&gt;&nbsp;</td>\r\n"), bytes.constData());
        // There are four <tr> rows, one more than the three fixture records.
        QCOMPARE(bytes.count("<tr>"), 4);
    }

    void deletedRowGivesWayToTheNext_data()
    {
        QTest::addColumn<int>("recNo");
        QTest::addColumn<QString>("currentCode");

        // rows 0101, 0103, 0102, 0201
        QTest::newRow("first") << 1 << QStringLiteral("0103");
        QTest::newRow("middle") << 2 << QStringLiteral("0102");
        QTest::newRow("last") << 4 << QStringLiteral("0102");
    }

    void deletedRowGivesWayToTheNext()
    {
        QFETCH(int, recNo);
        QFETCH(QString, currentCode);

        TGridFixture f;
        // Row selection makes selectedRows() report whole rows, so the check below counts rows
        // rather than cells.
        f.grid.setSelectionBehavior(QAbstractItemView::SelectRows);
        f.assets.Add(QStringLiteral("0201"), QStringLiteral("桌子"), 300, 4);
        f.assets.ds->SetRecNo(recNo);
        QCOMPARE(f.grid.currentIndex().row(), recNo - 1);
        f.assets.ds->Delete();
        QCOMPARE(f.assets.ds->FieldByName(QStringLiteral("Code"))->AsString(), currentCode);
        QCOMPARE(f.grid.currentIndex().row(), f.assets.ds->RecNo() - 1);
        // After the delete, exactly one row is selected, and it is the row of the data set's new
        // current record.
        QCOMPARE(f.grid.selectionModel()->selectedRows().size(), 1);
        QCOMPARE(f.grid.selectionModel()->selectedRows().first().row(), f.assets.ds->RecNo() - 1);
    }

    // Arrow keys move between visible columns and across records, and stop at the edges. Every
    // key, including those that do nothing, is passed on through KeyDown.
    void arrowKeys()
    {
        TGridFixture f;
        f.grid.SetColumnVisible(f.grid.FindColumn(QStringLiteral("Name")), false);
        QSignalSpy keys(&f.grid, &TqzDBGrid::KeyDown);
        f.assets.ds->First();
        f.grid.SetSelectedColumn(0);
        QCOMPARE(f.CurrentField(), QStringLiteral("Code"));
        f.Key(Qt::Key_Left); // first column: nothing
        QCOMPARE(f.CurrentField(), QStringLiteral("Code"));
        // Right goes from Code to Price because the hidden Name column is skipped.
        f.Key(Qt::Key_Right); // the hidden Name is skipped
        QCOMPARE(f.CurrentField(), QStringLiteral("Price"));
        f.Key(Qt::Key_Down);
        f.Key(Qt::Key_Down);
        QCOMPARE(f.assets.ds->RecNo(), 3);
        QCOMPARE(f.grid.currentIndex().row(), 2);
        QCOMPARE(f.CurrentField(), QStringLiteral("Price"));
        // The fixture holds three records, so Down on record 3 stays there.
        f.Key(Qt::Key_Down); // last row: stays
        QCOMPARE(f.assets.ds->RecNo(), 3);
        f.Key(Qt::Key_Up);
        QCOMPARE(f.assets.ds->RecNo(), 2);
        f.grid.SetSelectedColumn(f.grid.ColumnCount() - 1);
        f.Key(Qt::Key_Right); // last column: nothing
        QCOMPARE(f.CurrentField(), QStringLiteral("Total"));
        f.Key(Qt::Key_F5); // every key reaches the window's handler
        // There are eight key presses in all: Left, Right, three Downs, Up, Right and F5. Presses
        // that had no effect are counted too.
        QCOMPARE(keys.size(), 8);
        QCOMPARE(keys.last().first().toInt(), int(Qt::Key_F5));
        // a click on a cell moves the data set
        const QModelIndex cell = f.grid.DataSource()->index(0, f.Section(QStringLiteral("Code")));
        // Clicking a cell in row 0 moves the data set to record 1.
        QTest::mouseClick(f.grid.viewport(), Qt::LeftButton, {}, f.grid.visualRect(cell).center());
        QCOMPARE(f.assets.ds->RecNo(), 1);
    }
};

// QTEST_MAIN supplies main() with an application object. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestQzDBGrid)
#include "test_qz_db_grid.moc"
