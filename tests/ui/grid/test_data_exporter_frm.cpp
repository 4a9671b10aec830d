// The export wizard driven as a clerk would: its two pages and the buttons that step between them, the two
// lists and the buttons that move entries, the format choice with the file box's extension and the save
// dialog, and the confirmation's messages in their order up to the file written and opened.
#include "asset_table_fixture.h"
#include "form_driving.h"
#include "grid/data_exporter_frm.h"
#include "scripted_interaction.h"

#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStringEncoder>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Drives the export wizard TDataExporterFrm with mouse clicks, as a user would, over a table from
// TAssetTableFixture, finding its widgets by object name. The helpers in the anonymous namespace
// either turn widget state into strings that can be compared (Entries, ListButtons) or send the
// clicks (ClickEntry, DoubleClickEntry, Choose, Press). ReadFile returns an empty array for a file
// it cannot open. Tests that show the wizard open a TScriptedScope first. Its queued
// MessageAnswers and FileAnswers answer the wizard's questions and save dialog in the order they
// come. The tests then check its Messages, MessageTexts and OpenedDocuments.
QStringList Entries(const QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// Which of the four list buttons can be pressed, as " >,< ,上移,下移" with the disabled ones left out.
QString ListButtons(const TDataExporterFrm &frm)
{
    // The names are walked in a fixed order so the result compares as one string; it is empty when
    // no button is enabled.
    QStringList enabled;
    for (const char *name : {"AddBtn1", "RemoveBtn1", "upBtn1", "downBtn1"}) {
        auto *button = Child<QPushButton>(frm, name);
        if (button->isEnabled())
            enabled << button->text();
    }
    return enabled.join(u',');
}

void ClickEntry(QListWidget *list, int row)
{
    // Item views take mouse events on their viewport, so the centre of the row's rectangle is
    // clicked there; the list must be shown and the row visible.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}

// A click on a format's entry (its mark and text take clicks, not the whole row the group gives it).
void Choose(const TDataExporterFrm &frm, const QString &entry)
{
    auto *button = Child<QRadioButton>(frm, entry);
    // x = 8 lands on the mark near the button's left edge, vertically centred.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
}
void Choose(const TDataExporterFrm &frm, const char *entry)
{
    // Lets the tests pass plain string literals; the names passed are ASCII.
    Choose(frm, QString::fromLatin1(entry));
}

// A double click as the window system delivers it: a click, then the second press.
void DoubleClickEntry(QListWidget *list, int row)
{
    const QPoint centre = list->visualItemRect(list->item(row)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
    // The first click selects the row; mouseDClick then sends the press that Qt reports as the
    // double click.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre);
}

void Press(const TDataExporterFrm &frm, const char *button)
{
    // With no position given, the click lands on the button's centre.
    QTest::mouseClick(Child<QPushButton>(frm, button), Qt::LeftButton);
}

QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    // An unreadable file gives an empty array, so a content comparison fails instead of reading
    // anything.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestDataExporterFrm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pagesAndTheirButtons()
    {
        TScriptedScope scripted;
        TAssetTableFixture fixture;
        TDataExporterFrm frm(nullptr, fixture.ds);
        QVERIFY(ShowActive(&frm));
        QCOMPARE(frm.objectName(), u"DataExporterFrm"_s);
        QCOMPARE(frm.windowTitle(), u"导出..."_s);
        QCOMPARE(ShownPages(frm), u"0 [选择数据列]"_s);
        QVERIFY(!Child<QPushButton>(frm, "PriBtn1")->isEnabled());
        QCOMPARE(Child<QPushButton>(frm, "NxtBtn1")->text(), u"下一步(&N)"_s);
        for (const char *name : {"CancelBtn1", "Button6", "PriBtn1", "NxtBtn1"})
            QVERIFY(Child<QPushButton>(frm, name)->isVisible());
        QCOMPARE(Child<QPushButton>(frm, "CancelBtn1")->text(), u"取消"_s);
        QCOMPARE(Child<QPushButton>(frm, "Button6")->text(), u"帮助"_s);
        QCOMPARE(Child<QPushButton>(frm, "PriBtn1")->text(), u"上一步(&P)"_s);

        // Next on the first page moves to the output page with no message even though nothing is
        // chosen. The checks run only when Next is pressed on the output page (see
        // confirmationInOrder).
        Press(frm, "NxtBtn1");
        QCOMPARE(ShownPages(frm), u"1 [输出]"_s);
        QCOMPARE(Child<QPushButton>(frm, "NxtBtn1")->text(), u"确定(&N)"_s);
        QVERIFY(Child<QPushButton>(frm, "PriBtn1")->isEnabled());
        QVERIFY(frm.isVisible());

        Press(frm, "PriBtn1");
        QCOMPARE(ShownPages(frm), u"0 [选择数据列]"_s);
        QCOMPARE(Child<QPushButton>(frm, "NxtBtn1")->text(), u"下一步(&N)"_s);
        QVERIFY(!Child<QPushButton>(frm, "PriBtn1")->isEnabled());
        QVERIFY(frm.isVisible());

        // the output page: five formats, none chosen; the file box and the browse button
        Press(frm, "NxtBtn1");
        QCOMPARE(Child<QGroupBox>(frm, "RadioGroup1")->title(), u"输出格式"_s);
        QCOMPARE(Child<QGroupBox>(frm, "GroupBox2")->title(), u"输出位置"_s);
        QStringList formats;
        for (QRadioButton *entry : Child<QGroupBox>(frm, "RadioGroup1")->findChildren<QRadioButton *>()) {
            formats << entry->text();
            QVERIFY(!entry->isChecked());
        }
        QCOMPARE(formats,
                 QStringList({u"文本文件 (*.txt)"_s, u"Microsoft Excel电子表格 (*.xls)"_s, u"网页 (*.html)"_s,
                              u"CSV文件 (*.csv)"_s, u"Excel 工作簿 (*.xlsx)"_s}));
        QCOMPARE(Child<QPushButton>(frm, "Button2")->text(), u"浏览..."_s);

        // Cancel closes the wizard with Rejected and asks nothing.
        Press(frm, "CancelBtn1");
        QVERIFY(!frm.isVisible());
        QCOMPARE(frm.result(), int(QDialog::Rejected));
        QVERIFY(scripted->Messages.isEmpty());
    }

    void movingFieldsBetweenTheLists()
    {
        TScriptedScope scripted;
        TAssetTableFixture fixture;
        TDataExporterFrm frm(nullptr, fixture.ds);
        QVERIFY(ShowActive(&frm));
        auto *available = Child<QListWidget>(frm, "ListBox1");
        auto *chosen = Child<QListWidget>(frm, "ListBox2");
        // every field, the hidden one too, by its label
        QCOMPARE(Entries(available), QStringList({u"编码"_s, u"名称"_s, u"原值"_s, u"数量"_s, u"购置日期"_s,
                                                  u"备注"_s, u"配置"_s, u"图片"_s, u"金额"_s}));
        QVERIFY(Entries(chosen).isEmpty());
        // Nothing is selected in either list, so no list button can be pressed.
        QCOMPARE(ListButtons(frm), QString());

        ClickEntry(available, 1);
        // A selection in the available list enables only " >"; the other three need a selection in
        // the chosen list.
        QCOMPARE(ListButtons(frm), u" >"_s);
        Press(frm, "AddBtn1");
        QCOMPARE(Entries(chosen), QStringList{u"名称"_s});
        // After a move, the current item is whichever entry now sits at the same row: moving row 1
        // of nine leaves its old neighbour there.
        QCOMPARE(available->currentItem()->text(), u"原值"_s); // the entry now at the same place
        // the last entry moved: the new last one is selected
        ClickEntry(available, 7);
        Press(frm, "AddBtn1");
        QCOMPARE(available->currentItem()->text(), u"图片"_s);
        // a double click moves an entry too
        DoubleClickEntry(available, 0);
        QCOMPARE(Entries(chosen), QStringList({u"名称"_s, u"金额"_s, u"编码"_s}));
        QCOMPARE(ListButtons(frm), u" >"_s);

        ClickEntry(chosen, 2);
        // A selection in the chosen list enables all four buttons, down included, even on the last
        // row.
        QCOMPARE(ListButtons(frm), u" >,< ,上移,下移"_s);
        Press(frm, "upBtn1");
        Press(frm, "upBtn1");
        // Trace: starting from row 2 of names/amount/code, the first up gives names/code/amount,
        // the second gives code/names/amount, and the third changes nothing.
        Press(frm, "upBtn1"); // nothing above the top
        QCOMPARE(Entries(chosen), QStringList({u"编码"_s, u"名称"_s, u"金额"_s}));
        QCOMPARE(chosen->currentRow(), 0);
        Press(frm, "downBtn1");
        QCOMPARE(Entries(chosen), QStringList({u"名称"_s, u"编码"_s, u"金额"_s}));
        QCOMPARE(chosen->currentRow(), 1);
        // SelectedFields joins the chosen labels in list order, each followed by CR LF.
        QCOMPARE(frm.SelectedFields(), u"名称\r\n编码\r\n金额\r\n"_s);

        // back to the end of the available list
        Press(frm, "RemoveBtn1");
        // The removed entry was row 1; the entry that moves into row 1 becomes current.
        QCOMPARE(available->item(available->count() - 1)->text(), u"编码"_s);
        QCOMPARE(chosen->currentItem()->text(), u"金额"_s);
        Press(frm, "RemoveBtn1");
        Press(frm, "RemoveBtn1");
        QVERIFY(Entries(chosen).isEmpty());
        QVERIFY(!Child<QPushButton>(frm, "RemoveBtn1")->isEnabled());

        // everything chosen: " >" can no longer be pressed
        while (available->count() > 0) {
            ClickEntry(available, 0);
            Press(frm, "AddBtn1");
        }
        // All nine labels, hidden field included, end up chosen once the available list is empty.
        QCOMPARE(chosen->count(), 9);
        QVERIFY(!Child<QPushButton>(frm, "AddBtn1")->isEnabled());
    }

    void storedChoiceIsChosenAgain()
    {
        // No scripted scope and no shown window: setting the property alone fills the lists.
        TAssetTableFixture fixture;
        TDataExporterFrm frm(nullptr, fixture.ds);
        // A stored name that matches no field is dropped. Two of nine fields are chosen, leaving
        // seven available, and reading back gives only the two found.
        frm.setProperty("SelectedFields", u"原值\r\n已删除的字段\r\n编码\r\n"_s);
        QCOMPARE(Entries(Child<QListWidget>(frm, "ListBox2")), QStringList({u"原值"_s, u"编码"_s}));
        QCOMPARE(Child<QListWidget>(frm, "ListBox1")->count(), 7);
        QCOMPARE(frm.property("SelectedFields").toString(), u"原值\r\n编码\r\n"_s);
    }

    void formatChoiceSetsTheFile_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("file");
        // Each row gives the text in the file box before choosing, the format's radio button, the
        // expected Filter, and the box text afterwards; an existing extension is replaced and a
        // missing one added.
        QTest::newRow("txt to csv") << u"a.txt"_s << u"RadioButton4"_s << u"CSV文件(*.csv)|*.csv"_s
                                    << u"a.csv"_s;
        QTest::newRow("empty box stays empty")
            << QString() << u"RadioButton1"_s << u"文本文件(*.txt)|*.txt"_s << QString();
        QTest::newRow("xls") << u"/tmp/资产"_s << u"RadioButton2"_s
                             << u"Microsoft Excel 电子表格 (*.xls)|*.xls"_s << u"/tmp/资产.xls"_s;
        QTest::newRow("web page") << u"a.csv"_s << u"RadioButton3"_s
                                  << u"网页文件(*.htm;*.html)|*.htm;*.html"_s << u"a.html"_s;
        QTest::newRow("workbook") << u"a.txt"_s << u"RadioButton5"_s << u"Excel 工作簿(*.xlsx)|*.xlsx"_s
                                  << u"a.xlsx"_s;
    }

    void formatChoiceSetsTheFile()
    {
        QFETCH(QString, typed);
        QFETCH(QString, entry);
        QFETCH(QString, filter);
        QFETCH(QString, file);
        TScriptedScope scripted;
        TAssetTableFixture fixture;
        TDataExporterFrm frm(nullptr, fixture.ds);
        QVERIFY(ShowActive(&frm));
        Press(frm, "NxtBtn1");
        Child<QLineEdit>(frm, "Edit1")->setText(typed);
        Choose(frm, entry);
        QCOMPARE(Child<QLineEdit>(frm, "Edit1")->text(), file);
        QCOMPARE(frm.Filter(), filter);
        // DefaultExt is the last pattern of the filter. For example,
        // "网页文件(*.htm;*.html)|*.htm;*.html" is cut after the last '|' to "*.htm;*.html", then
        // after the last ';' to "*.html", so DefaultExt is "html".
        QCOMPARE(u"*."_s + frm.DefaultExt(), filter.section(u'|', -1).section(u';', -1));
    }

    void browsingPutsTheChosenName()
    {
        TScriptedScope scripted;
        TAssetTableFixture fixture;
        TDataExporterFrm frm(nullptr, fixture.ds);
        QVERIFY(ShowActive(&frm));
        Press(frm, "NxtBtn1");
        Choose(frm, "RadioButton4");
        // One answer for each press of the browse button, used in order; the empty third answer is
        // the cancelled dialog.
        scripted->FileAnswers << u"/tmp/资产"_s << u"/tmp/b.txt"_s << QString();
        Press(frm, "Button2");
        QCOMPARE(Child<QLineEdit>(frm, "Edit1")->text(), u"/tmp/资产.csv"_s); // the default extension added
        Press(frm, "Button2");
        // A chosen name that carries its own extension is kept even though CSV is the chosen
        // format.
        QCOMPARE(Child<QLineEdit>(frm, "Edit1")->text(), u"/tmp/b.txt"_s);
        Press(frm, "Button2"); // cancelled: the box keeps its name
        QCOMPARE(Child<QLineEdit>(frm, "Edit1")->text(), u"/tmp/b.txt"_s);
    }

    // Each missing part keeps the wizard open with its message; then the overwrite question, the file, the
    // question with the record count and the file opened.
    void confirmationInOrder()
    {
        TScriptedScope scripted;
        TAssetTableFixture fixture;
        // Fills the table, which gives the three records the success message counts.
        fixture.Fill();
        QTemporaryDir dir;
        const QString path = dir.filePath(u"资产.csv"_s);
        {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old");
        }
        TDataExporterFrm frm(nullptr, fixture.ds);
        QVERIFY(ShowActive(&frm));
        Press(frm, "NxtBtn1");
        // The second Next, on the output page with no columns chosen, shows the first message and
        // keeps the wizard open.
        Press(frm, "NxtBtn1");
        QVERIFY(frm.isVisible());
        QCOMPARE(scripted->MessageTexts(), QStringList{u"没有选择任何要导出的列,请返回上一步并选择."_s});

        Press(frm, "PriBtn1");
        // Row 1 is added first, then row 0, which is still the code field, so the file's columns
        // come out as names then code.
        ClickEntry(Child<QListWidget>(frm, "ListBox1"), 1);
        Press(frm, "AddBtn1");
        ClickEntry(Child<QListWidget>(frm, "ListBox1"), 0);
        Press(frm, "AddBtn1");
        Press(frm, "NxtBtn1");
        Press(frm, "NxtBtn1");
        QVERIFY(frm.isVisible());
        QCOMPARE(scripted->LastMessageText(), u"必须指定要导出的格式."_s);

        Choose(frm, "RadioButton4");
        // A box of only spaces counts as empty, and the focus is put back in it.
        Child<QLineEdit>(frm, "Edit1")->setText(u"  "_s);
        Press(frm, "NxtBtn1");
        QVERIFY(frm.isVisible());
        QCOMPARE(scripted->LastMessageText(), u"必须指定要导出的文件位置."_s);
        QVERIFY(Child<QLineEdit>(frm, "Edit1")->hasFocus());

        Child<QLineEdit>(frm, "Edit1")->setText(path);
        // Answering No to the overwrite question keeps the wizard open and leaves the file
        // untouched.
        scripted->MessageAnswers << TMsgButton::No;
        Press(frm, "NxtBtn1");
        QVERIFY(frm.isVisible());
        QCOMPARE(scripted->LastMessageText(), u"\r\n该文件已经存在,是否继续执行并覆盖文件?"_s);
        QCOMPARE(scripted->Messages.last().Buttons, int(TMsgButton::Yes) | int(TMsgButton::No));
        QCOMPARE(ReadFile(path), QByteArray("old"));

        // Yes answers the overwrite question and Ok the question about opening the file.
        scripted->MessageAnswers << TMsgButton::Yes << TMsgButton::Ok;
        Press(frm, "NxtBtn1");
        QVERIFY(!frm.isVisible());
        QCOMPARE(frm.result(), int(QDialog::Accepted));
        // The first four messages are: no columns, no format, no location, and the overwrite
        // refused; the last two come from this press.
        QCOMPARE(scripted->MessageTexts().mid(4),
                 QStringList({u"\r\n该文件已经存在,是否继续执行并覆盖文件?"_s,
                              u"\r\n数据导出成功,共 3条记录,是否现在就打开?    "_s}));
        QCOMPARE(scripted->Messages.last().Buttons, int(TMsgButton::Ok) | int(TMsgButton::Cancel));
        QCOMPARE(scripted->OpenedDocuments, QStringList{path});
        QStringEncoder gbk("GBK");
        // Written in GBK, headed by the field labels, with a comma after every value and CR LF
        // after every line.
        QCOMPARE(ReadFile(path), QByteArray(gbk.encode(
                                     u"名称,编码,\r\n电脑,0101,\r\n电脑,0103,\r\n打印机 <A4>,0102,\r\n"_s)));
    }

    void unwritableFileKeepsTheWizardOpen()
    {
        TScriptedScope scripted;
        TAssetTableFixture fixture;
        TDataExporterFrm frm(nullptr, fixture.ds);
        frm.SetSelectedFields(u"编码"_s);
        QVERIFY(ShowActive(&frm));
        Press(frm, "NxtBtn1");
        Choose(frm, "RadioButton5");
        Child<QLineEdit>(frm, "Edit1")->setText(u"/nonexistent-folder/a.xlsx"_s);
        // Only the failure message appears, naming the path, and no overwrite question, because
        // the file does not exist; nothing is opened and the wizard stays up.
        Press(frm, "NxtBtn1");
        QVERIFY(frm.isVisible());
        QCOMPARE(scripted->Messages.size(), 1);
        QVERIFY2(scripted->LastMessageText().contains(u"/nonexistent-folder/a.xlsx"_s),
                 qPrintable(scripted->LastMessageText()));
        QVERIFY(scripted->OpenedDocuments.isEmpty());
    }
};

// Runs every private slot under a created application; the moc include is needed for the Q_OBJECT
// class in this .cpp.
QTEST_MAIN(TestDataExporterFrm)
#include "test_data_exporter_frm.moc"
