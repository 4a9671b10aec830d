// The import wizard driven as a clerk would: its four pages and the buttons between them, the workbook box
// and the messages of page 1, the sheet and its rows, the preset mapping, the preview with its two context
// commands, and "完成(&N)" storing every row once, all or nothing.
#include "assets/asset_set.h"
#include "form_driving.h"
#include "forms/popup_menu.h"
#include "grid/qz_db_grid.h"
#include "mainwin/asset_importer_frm.h"
#include "scripted_interaction.h"
#include "test_database.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <xlsxwriter.h>

using namespace Qt::StringLiterals;

namespace {

// Clicks the button found by its object name with the left mouse button, so the wizard gets the
// same press a clerk's click would give it.
void Press(const TAssetImporterFrm &frm, const char *button)
{
    QTest::mouseClick(Child<QPushButton>(frm, button), Qt::LeftButton);
}

// A CSV file as a spreadsheet program saves one: UTF-8 with its mark, CR LF.
QString WriteCsv(const QTemporaryDir &dir, const QString &text)
{
    // The file name holds non-ASCII characters, so every test that reads this CSV also passes a
    // non-ASCII path through Edit1.
    const QString path = dir.filePath(u"资产.csv"_s);
    QFile file(path);
    // If the file cannot be opened, an empty path is returned.
    if (!file.open(QIODevice::WriteOnly))
        return {};
    // The three mark bytes come before the text. The mapping test later expects the first heading
    // to match 编码 exactly, so the reader has to drop the mark.
    file.write("\xEF\xBB\xBF" + text.toUtf8());
    return path;
}

// A heading row and three assets. A3 has an empty 启用日期 and still imports, and 4500.5 checks that a
// fractional 原值 is kept through to storage.
const QString ThreeAssets = u"编码,名称,原值,启用日期,存放地点\r\n"
                            "A1,电脑,4500.5,2008-03-05,一楼\r\n"
                            "A2,打印机,1200,2009-01-02,二楼\r\n"
                            "A3,扫描仪,800,,二楼\r\n"_s;

// Pages 1 to 3 with the file: the wizard ends on the preview.
void StepToPreview(TAssetImporterFrm &frm, const QString &path)
{
    TypeInto(&frm, "Edit1", path);
    // The first press reads the file and shows 源数据, the second shows the mapping, and the third
    // builds the preview.
    Press(frm, "NxtBtn1");
    Press(frm, "NxtBtn1");
    Press(frm, "NxtBtn1");
}

// A workbook of two sheets: a note first, the assets second.
QString WriteTwoSheets(const QTemporaryDir &dir)
{
    const QString path = dir.filePath(u"两张表.xlsx"_s);
    // workbook_new takes the path as UTF-8 bytes, and nothing reaches the disk until
    // workbook_close.
    lxw_workbook *book = workbook_new(path.toUtf8().constData());
    // The note sheet is added first, so it is the sheet the wizard shows when it opens the file,
    // as anotherSheet_isTheOneImported checks.
    lxw_worksheet *note = workbook_add_worksheet(book, "说明");
    worksheet_write_string(note, 0, 0, "说明", nullptr);
    worksheet_write_string(note, 1, 0, "第二张表是资产", nullptr);
    lxw_worksheet *assets = workbook_add_worksheet(book, "资产");
    // Only 名称 and 原值 head the asset sheet, so Code and LayPlace stay empty when it is stored.
    worksheet_write_string(assets, 0, 0, "名称", nullptr);
    worksheet_write_string(assets, 0, 1, "原值", nullptr);
    worksheet_write_string(assets, 1, 0, "电脑", nullptr);
    worksheet_write_number(assets, 1, 1, 4500.5, nullptr);
    worksheet_write_string(assets, 2, 0, "打印机", nullptr);
    worksheet_write_number(assets, 2, 1, 1200, nullptr);
    // workbook_close writes and frees the book. On any error the empty path makes the caller's
    // QVERIFY fail.
    return workbook_close(book) == LXW_NO_ERROR ? path : QString();
}

QStringList Stored()
{
    // Rows gives each row as its columns joined by single spaces, with a null shown as nothing.
    // For example, asset 5 with no value and no place gives "5 X 旧  " with two trailing spaces.
    return TTestDatabase::Rows(u"select Id, Code, Name, OriginValue, LayPlace from assets order by Id"_s);
}

} // namespace

// Each slot builds its own scripted scope and test database before the form, so queued answers and
// recorded messages belong to that slot only.
class TestAssetImporterFrm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firstPage_boxesAndMessages()
    {
        // Message boxes, file and input dialogs and opened documents are recorded in the scope and
        // answered from its queues rather than shown.
        TScriptedScope scripted;
        TTestDatabase fixture;
        QVERIFY(fixture.IsValid());
        TAssetImporterFrm frm;
        // The window must be active, otherwise the focus checks on Edit1 cannot hold.
        QVERIFY(ShowActive(&frm));
        QCOMPARE(frm.objectName(), u"AssetImporterFrm"_s);
        QCOMPARE(frm.windowTitle(), u"导入"_s);
        // ShownPages gives the index and caption of the visible page, here the first page, 准备.
        QCOMPARE(ShownPages(frm), u"0 [准备]"_s);
        // Back is disabled on the first page, and the progress bar is hidden until the rows are
        // stored.
        QVERIFY(!Child<QPushButton>(frm, "PriBtn1")->isEnabled());
        QCOMPARE(Child<QPushButton>(frm, "NxtBtn1")->text(), u"下一步(&N)"_s);
        QVERIFY(!Child<QProgressBar>(frm, "ProgressBar1")->isVisible());
        QVERIFY(Child<QLineEdit>(frm, "Edit1")->text().isEmpty());
        QVERIFY(Child<QLineEdit>(frm, "Edit1")->hasFocus());
        auto *sample = Child<QLineEdit>(frm, "Edit2");
        QVERIFY(sample->isReadOnly());
        // Button2 later opens exactly this text, so the comparison at the end checks that the
        // sample path is passed on unchanged.
        QVERIFY(sample->text().endsWith(u"assets.xls"_s));

        // "..." offers workbooks and text files and puts the choice into the box
        scripted->FileAnswers.enqueue(u"/data/资产.xlsx"_s);
        Press(frm, "Button1");
        // The filter is one string of description|pattern pairs, all joined by |.
        QCOMPARE(
            scripted->FileFilters,
            QStringList{
                u"Excel文件(*.xls;*.xlsx)|*.xls;*.xlsx|文本文件(*.csv;*.txt)|*.csv;*.txt|所有文件|*.*"_s});
        QCOMPARE(Child<QLineEdit>(frm, "Edit1")->text(), u"/data/资产.xlsx"_s);

        // a file that is not there: the warning, and the page stays
        Press(frm, "NxtBtn1");
        QCOMPARE(scripted->Messages.size(), 1);
        QCOMPARE(scripted->Messages.at(0).Kind, TMsgKind::Warning);
        // The warning names the path and starts with CR LF. Focus goes back to Edit1 so the path
        // can be corrected at once.
        QCOMPARE(scripted->Messages.at(0).Text, u"\r\n源文件/data/资产.xlsx不存在,请检查."_s);
        QCOMPARE(ShownPages(frm), u"0 [准备]"_s);
        QVERIFY(Child<QLineEdit>(frm, "Edit1")->hasFocus());

        // a file that is no workbook: the reader's message, and the page stays
        QTemporaryDir dir;
        // A few bytes that do not make up a whole workbook, so the file exists but cannot be read.
        const QString broken = dir.filePath(u"broken.xlsx"_s);
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("PK\x03\x04 truncated");
        file.close();
        TypeInto(&frm, "Edit1", broken);
        Press(frm, "NxtBtn1");
        QCOMPARE(scripted->Messages.size(), 2);
        // The missing file gave a Warning, while the unreadable file gives an Error carrying the
        // reader's text, which names the file.
        QCOMPARE(scripted->Messages.at(1).Kind, TMsgKind::Error);
        QVERIFY2(scripted->Messages.at(1).Text.contains(u"broken.xlsx"_s),
                 qPrintable(scripted->Messages.at(1).Text));
        QCOMPARE(ShownPages(frm), u"0 [准备]"_s);

        // "打开" opens the sample with the desktop's program
        Press(frm, "Button2");
        // OpenedDocuments records the path handed to the desktop instead of opening it.
        QCOMPARE(scripted->OpenedDocuments, QStringList{sample->text()});
    }

    void wholeImport_sheetMappingPreviewAndStore()
    {
        TScriptedScope scripted;
        TTestDatabase fixture;
        QVERIFY(fixture.IsValid());
        // Asset 5 already exists, so the imported rows must take the ids after it, 6 and 7, as the
        // final comparison shows.
        QVERIFY(fixture.Exec(u"insert into assets(Id, Code, Name, Reduced) values (5, 'X', '旧', 0)"_s));
        QTemporaryDir dir;
        const QString path = WriteCsv(dir, ThreeAssets);
        TAssetImporterFrm frm;
        QVERIFY(ShowActive(&frm));

        TypeInto(&frm, "Edit1", path);
        Press(frm, "NxtBtn1");
        QCOMPARE(ShownPages(frm), u"1 [源数据]"_s);
        QVERIFY(Child<QPushButton>(frm, "PriBtn1")->isEnabled());
        auto *sheets = Child<QComboBox>(frm, "ComboBox1");
        // A CSV file offers exactly one sheet in the combo box.
        QCOMPARE(sheets->count(), 1);
        auto *source = Child<TqzDBGrid>(frm, "DBGrid1");
        // The heading row becomes the column captions, so three data rows remain. index(2, 1) is
        // the third asset's 名称.
        QCOMPARE(source->model()->rowCount(), 3);
        QCOMPARE(source->model()->headerData(1, Qt::Horizontal).toString(), u"名称"_s);
        QCOMPARE(source->model()->index(2, 1).data().toString(), u"扫描仪"_s);

        // the mapping: 35 rows, those with a heading of their caption preset
        Press(frm, "NxtBtn1");
        QCOMPARE(ShownPages(frm), u"2 [指定对应关系]"_s);
        auto *editor = Child<QTableWidget>(frm, "ValueListEditor1");
        // The editor lists all 35 target fields whatever the file holds. Only a field whose
        // caption equals a heading starts with a source.
        QCOMPARE(editor->rowCount(), 35);
        QCOMPARE(editor->horizontalHeaderItem(0)->text(), u"目标字段"_s);
        QCOMPARE(editor->horizontalHeaderItem(1)->text(), u"源字段"_s);
        QStringList mapped;
        for (const TImportMapping &row : frm.Mapping())
            if (!row.Source.isEmpty())
                mapped << row.Label + u'=' + row.Source;
        // The order follows the target field list, not the file, so 原值 comes last even though it
        // is the third column of the CSV.
        QCOMPARE(mapped, (QStringList{u"编码=编码"_s, u"名称=名称"_s, u"存放地点=存放地点"_s,
                                      u"启用日期=启用日期"_s, u"原值=原值"_s}));
        auto *code = qobject_cast<QComboBox *>(editor->cellWidget(0, 1));
        QVERIFY(code);
        QCOMPARE(code->count(), 6); // the empty entry and the five headings
        // Index 0 is the empty entry, so Code is not imported. The preview's CodeFld is null and
        // the stored Code is empty.
        code->setCurrentIndex(0);   // 编码 not taken over

        Press(frm, "NxtBtn1");
        QCOMPARE(ShownPages(frm), u"3 [结果预览]"_s);
        QCOMPARE(Child<QPushButton>(frm, "NxtBtn1")->text(), u"完成(&N)"_s);
        QVERIFY(!Child<QProgressBar>(frm, "ProgressBar1")->isVisible());
        // The preview is built in memory: RecNo is 1 and the database still holds only asset 5.
        TDataSet *preview = frm.Assets()->DataSet();
        QCOMPARE(preview->RecordCount(), 3);
        QCOMPARE(preview->RecNo(), 1);
        QVERIFY(frm.Assets()->CodeFld()->IsNull());
        QCOMPARE(TTestDatabase::Rows(u"select count(*) from assets"_s), QStringList{u"1"_s});

        // the bulk change: the selected rows take the typed text in the current column's field
        TqzDBGrid *grid = frm.PreviewGrid();
        // The bulk change writes to the field of the grid's current column, here LayPlace.
        grid->SetSelectedColumn(grid->FindColumn(u"LayPlace"_s));
        // Rows 0 and 2 are selected and row 1 is left out, so after the change the places read 仓库,
        // 二楼, 仓库.
        grid->selectionModel()->select(grid->model()->index(0, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
        grid->selectionModel()->select(grid->model()->index(2, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
        scripted->InputAnswers.enqueue(u"仓库"_s);
        Trigger(grid->PopupMenuQz(), u"批量修改选中行的该栏值"_s);
        // The input prompt is titled 批量修改 and labelled with the current column's caption.
        QCOMPARE(scripted->InputPrompts, (QList<QPair<QString, QString>>{{u"批量修改"_s, u"存放地点"_s}}));
        QStringList places;
        for (preview->First(); !preview->Eof(); preview->Next())
            places << frm.Assets()->LayPlaceFld()->AsString();
        QCOMPARE(places, (QStringList{u"仓库"_s, u"二楼"_s, u"仓库"_s}));

        // deleting the selected rows asks first; "取消" keeps them
        grid->selectionModel()->clearSelection();
        // Only row 1, A2 打印机, is selected now.
        grid->selectionModel()->select(grid->model()->index(1, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // With Cancel, the Warning question leaves all three records. The Ok queued next answers
        // the second 删除.
        scripted->MessageAnswers.enqueue(TMsgButton::Cancel);
        Trigger(grid->PopupMenuQz(), u"删除"_s);
        QCOMPARE(scripted->LastMessageText(), u"确定要删除所选中的行吗?"_s);
        QCOMPARE(scripted->Messages.last().Kind, TMsgKind::Warning);
        QCOMPARE(preview->RecordCount(), 3);
        scripted->MessageAnswers.enqueue(TMsgButton::Ok);
        Trigger(grid->PopupMenuQz(), u"删除"_s);
        QCOMPARE(preview->RecordCount(), 2);

        // "完成(&N)": stored under the next ids, the message, the wizard closed with OK
        Press(frm, "NxtBtn1");
        QCOMPARE(scripted->LastMessageText(), u"导入非常成功,建议打开该资料表查证一下!\t\t"_s);
        QCOMPARE(scripted->Messages.last().Kind, TMsgKind::Information);
        QCOMPARE(frm.result(), int(QDialog::Accepted));
        // Asset 5 is untouched. 电脑 becomes 6 and 扫描仪 becomes 7, while the deleted 打印机 is never
        // stored.
        QCOMPARE(Stored(), (QStringList{u"5 X 旧  "_s, u"6  电脑 4500.5 仓库"_s, u"7  扫描仪 800 仓库"_s}));
    }

    void anotherSheet_isTheOneImported()
    {
        TScriptedScope scripted;
        TTestDatabase fixture;
        QVERIFY(fixture.IsValid());
        QTemporaryDir dir;
        const QString path = WriteTwoSheets(dir);
        QVERIFY(!path.isEmpty());
        TAssetImporterFrm frm;
        QVERIFY(ShowActive(&frm));
        TypeInto(&frm, "Edit1", path);
        Press(frm, "NxtBtn1");
        auto *sheets = Child<QComboBox>(frm, "ComboBox1");
        QCOMPARE(sheets->count(), 2);
        // The note sheet is chosen first and has one row under its heading 说明.
        QCOMPARE(sheets->currentText(), u"说明"_s);
        auto *source = Child<TqzDBGrid>(frm, "DBGrid1");
        QCOMPARE(source->model()->rowCount(), 1);

        sheets->setFocus();
        // The Down key moves the combo box to 资产, and the source grid reloads with that sheet's
        // two rows.
        QTest::keyClick(sheets, Qt::Key_Down);
        QCOMPARE(sheets->currentText(), u"资产"_s);
        QCOMPARE(source->model()->rowCount(), 2);
        QCOMPARE(source->model()->headerData(1, Qt::Horizontal).toString(), u"原值"_s);

        // The three presses go to the mapping, then the preview, then 完成(&N).
        Press(frm, "NxtBtn1");
        Press(frm, "NxtBtn1");
        Press(frm, "NxtBtn1");
        QCOMPARE(frm.result(), int(QDialog::Accepted));
        // The table starts empty, so the ids are 1 and 2. With no LayPlace heading the place is
        // null, which leaves the trailing space.
        QCOMPARE(Stored(), (QStringList{u"1  电脑 4500.5 "_s, u"2  打印机 1200 "_s}));
    }

    void goingBack_rebuildsThePreviewFromTheSheet()
    {
        TScriptedScope scripted;
        TTestDatabase fixture;
        QVERIFY(fixture.IsValid());
        QTemporaryDir dir;
        TAssetImporterFrm frm;
        QVERIFY(ShowActive(&frm));
        StepToPreview(frm, WriteCsv(dir, ThreeAssets));
        TDataSet *preview = frm.Assets()->DataSet();
        preview->First();
        // The first record (电脑) is deleted and the new first record is renamed, so both kinds of
        // edit to the preview can be seen to vanish.
        preview->Delete();
        preview->Edit();
        frm.Assets()->NameFld()->SetAsString(u"改过"_s);
        preview->Post();

        // Back to the mapping turns 完成(&N) into 下一步(&N) again.
        Press(frm, "PriBtn1");
        QCOMPARE(ShownPages(frm), u"2 [指定对应关系]"_s);
        QCOMPARE(Child<QPushButton>(frm, "NxtBtn1")->text(), u"下一步(&N)"_s);
        Press(frm, "NxtBtn1");
        // Next rebuilds the preview from the sheet: three records again, and the first is named 电脑
        // once more.
        QCOMPARE(preview->RecordCount(), 3);
        preview->First();
        QCOMPARE(frm.Assets()->NameFld()->AsString(), u"电脑"_s);
    }

    // Rows that cannot go in are listed before anything is stored, with the columns left out and the empty
    // rows skipped; "取消" keeps the mapping page, "确定" goes on with the other rows.
    void refusedRows_listedThenCancelledOrLeftOut()
    {
        TScriptedScope scripted;
        TTestDatabase fixture;
        QVERIFY(fixture.IsValid());
        QTemporaryDir dir;
        TAssetImporterFrm frm;
        QVERIFY(ShowActive(&frm));
        // The Cancel is queued first, because the refusal list appears during the third press
        // inside StepToPreview.
        scripted->MessageAnswers.enqueue(TMsgButton::Cancel);
        // 入账日期 names no field, 乙 has a non-numeric 原值, the third row is empty in the mapped
        // columns, and 丙's quoted "2,000" is one value.
        StepToPreview(
            frm, WriteCsv(dir, u"名称,原值,入账日期\r\n甲,1,2024-1-1\r\n乙,一千,2024-1-2\r\n,,2024-1-3\r\n"
                               "丙,\"2,000\",\r\n"_s));
        QCOMPARE(ShownPages(frm), u"2 [指定对应关系]"_s);
        QCOMPARE(scripted->Messages.size(), 1);
        QCOMPARE(scripted->Messages.last().Kind, TMsgKind::Warning);
        QCOMPARE(scripted->LastMessageText(),
                 u"\r\n以下列没有对应的字段,不会导入: 入账日期\r\n跳过了 1 个空行(对应的各列都是空的).\r\n"
                 "以下 1 行的数据不能导入:\r\n第 3 行, 列“原值”, 值“一千”: \"一千\" 不是有效的数字.\r\n"
                 "\r\n按“确定”只导入其他 2 行, 按“取消”不导入, 返回修改."_s);
        QVERIFY(!Child<QProgressBar>(frm, "ProgressBar1")->isVisible());
        // Nothing is stored while the list is shown.
        QCOMPARE(Stored(), QStringList{});

        scripted->MessageAnswers.enqueue(TMsgButton::Ok);
        // Pressing on the mapping page with Ok queued accepts the list, and the preview holds 甲
        // and 丙 only.
        Press(frm, "NxtBtn1");
        QCOMPARE(ShownPages(frm), u"3 [结果预览]"_s);
        QCOMPARE(frm.Assets()->DataSet()->RecordCount(), 2);
        Press(frm, "NxtBtn1");
        QCOMPARE(frm.result(), int(QDialog::Accepted));
        // 丙's "2,000" is stored as 2000, and its empty 入账日期 column was never mapped.
        QCOMPARE(Stored(), (QStringList{u"1  甲 1 "_s, u"2  丙 2000 "_s}));
    }

    // A sheet that cannot be mapped is the clerk's data: a warning, never the error report.
    void unmappableSheet_isAWarning_data()
    {
        QTest::addColumn<QString>("csv");
        QTest::addColumn<QString>("message");
        // No heading equals any field's caption.
        QTest::newRow("no heading names a field") << u"品名,价格\r\n电脑,1\r\n"_s << u"没有一个与字段相符"_s;
        QTest::newRow("a heading over two columns")
            << u"名称,原值,名称\r\n电脑,1,桌子\r\n"_s << u"有不止一列的标题是“名称”"_s;
    }

    void unmappableSheet_isAWarning()
    {
        QFETCH(QString, csv);
        QFETCH(QString, message);
        TScriptedScope scripted;
        TTestDatabase fixture;
        QVERIFY(fixture.IsValid());
        QTemporaryDir dir;
        TAssetImporterFrm frm;
        QVERIFY(ShowActive(&frm));
        StepToPreview(frm, WriteCsv(dir, csv));
        // The wizard stays on the mapping page after exactly one message, a Warning.
        QCOMPARE(ShownPages(frm), u"2 [指定对应关系]"_s);
        QCOMPARE(scripted->Messages.size(), 1);
        QCOMPARE(scripted->Messages.last().Kind, TMsgKind::Warning);
        QVERIFY2(scripted->LastMessageText().contains(message), qPrintable(scripted->LastMessageText()));
    }

    void goingBack_keepsTheMappingChosenByHand()
    {
        TScriptedScope scripted;
        TTestDatabase fixture;
        QVERIFY(fixture.IsValid());
        QTemporaryDir dir;
        TAssetImporterFrm frm;
        QVERIFY(ShowActive(&frm));
        TypeInto(&frm, "Edit1", WriteCsv(dir, ThreeAssets));
        Press(frm, "NxtBtn1");
        Press(frm, "NxtBtn1");
        auto *editor = Child<QTableWidget>(frm, "ValueListEditor1");
        // 编码 is set to the empty entry, so it has no source.
        qobject_cast<QComboBox *>(editor->cellWidget(0, 1))->setCurrentIndex(0); // 编码 left empty
        // 名称 now takes the 存放地点 column instead of its preset.
        qobject_cast<QComboBox *>(editor->cellWidget(1, 1))
            ->setCurrentText(u"存放地点"_s); // 名称 from another
        // Back goes past the mapping to 源数据. Next returns to the mapping page.
        Press(frm, "PriBtn1");
        QCOMPARE(ShownPages(frm), u"1 [源数据]"_s);
        Press(frm, "NxtBtn1");
        // The choices made by hand survive the round trip, and the untouched 原值 row (index 17)
        // keeps its preset.
        QCOMPARE(frm.Mapping().at(0).Source, QString());
        QCOMPARE(frm.Mapping().at(1).Source, u"存放地点"_s);
        QCOMPARE(frm.Mapping().at(17).Source, u"原值"_s);
    }

    void storeFailure_keepsEverything_andASecondFinishStoresEachRowOnce()
    {
        TScriptedScope scripted;
        TTestDatabase fixture;
        QVERIFY(fixture.IsValid());
        // The trigger aborts only the insert of 扫描仪, the third row, so the first two have already
        // been attempted when the store fails.
        QVERIFY(fixture.Exec(u"create trigger refuse before insert on assets when new.Name = '扫描仪' "
                             "begin select raise(abort, '拒绝'); end"_s));
        QTemporaryDir dir;
        TAssetImporterFrm frm;
        QVERIFY(ShowActive(&frm));
        StepToPreview(frm, WriteCsv(dir, ThreeAssets));

        Press(frm, "NxtBtn1");
        QCOMPARE(scripted->Messages.last().Kind, TMsgKind::Error);
        QVERIFY2(scripted->LastMessageText().contains(u"拒绝"_s), qPrintable(scripted->LastMessageText()));
        QCOMPARE(ShownPages(frm), u"3 [结果预览]"_s);
        QVERIFY(frm.isVisible());
        QVERIFY(!Child<QProgressBar>(frm, "ProgressBar1")->isVisible());
        // The wizard stays on the preview with the progress bar hidden, and not even the first two
        // rows remain stored.
        QCOMPARE(Stored(), QStringList{});

        QVERIFY(fixture.Exec(u"drop trigger refuse"_s));
        // With the trigger gone, the second 完成(&N) stores ids 1 to 3. A leftover from the failed
        // attempt would have shifted these ids or doubled rows.
        Press(frm, "NxtBtn1");
        QCOMPARE(frm.result(), int(QDialog::Accepted));
        QCOMPARE(Stored(), (QStringList{u"1 A1 电脑 4500.5 一楼"_s, u"2 A2 打印机 1200 二楼"_s,
                                        u"3 A3 扫描仪 800 二楼"_s}));
    }

    void cancel_storesNothing()
    {
        TScriptedScope scripted;
        TTestDatabase fixture;
        QVERIFY(fixture.IsValid());
        QTemporaryDir dir;
        TAssetImporterFrm frm;
        QVERIFY(ShowActive(&frm));
        StepToPreview(frm, WriteCsv(dir, ThreeAssets));
        // Cancel rejects the dialog from the preview, and nothing reaches the table.
        Press(frm, "CancelBtn1");
        QCOMPARE(frm.result(), int(QDialog::Rejected));
        QCOMPARE(Stored(), QStringList{});
    }
};

QTEST_MAIN(TestAssetImporterFrm)
#include "test_asset_importer_frm.moc"
