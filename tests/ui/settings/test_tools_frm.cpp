// The tools menu's windows driven as a person would: a new web link stored and shown at the end of the main
// window's tools menu, the editor's kinds with their boxes enabled and coloured, the checks listed in one
// message, editing and deleting a line, and the commands that need a selected line.
#include "app/app_init.h"
#include "form_driving.h"
#include "mainwin/main_frm.h"
#include "scripted_interaction.h"
#include "settings/tool_editor_frm.h"
#include "settings/tools_frm.h"
#include "test_database.h"
#include "users/operator.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Adds two group-0 links to an empty table, so the tests can expect Ids 1 and 2. The first has the
// upper-case program name and a note. The second has the same name in lower case and an empty
// note. Exec's result is returned so each caller can QVERIFY the insert.
bool AddLinks(const TTestDatabase &fixture)
{
    return fixture.Exec(u"insert into link(GroupId,Title,lpFile,lpParameters,[Note]) values "
                        "(0,'单位网站','IEXPLORE.EXE','http://example.com','打开单位网站'),"
                        "(0,'浏览器','iexplore.exe','http://example.org','')"_s);
}

// Each row comes back as one string with its columns joined by single spaces, so an empty note
// leaves a trailing space. Ordering by Id makes last() the newest row and first() the row with Id
// 1.
QStringList Stored()
{
    return TTestDatabase::Rows(
        u"select Id, GroupId, Title, lpFile, lpParameters, [Note] from link order by Id"_s);
}

// The lines of the list with the Id each carries: "1 单位网站".
QStringList Lines(const QWidget *frm)
{
    auto *list = Child<QListWidget>(frm, "lstLinks1");
    QStringList lines;
    for (int i = 0; i < list->count(); ++i)
        lines << u"%1 %2"_s.arg(list->item(i)->data(Qt::UserRole).toInt()).arg(list->item(i)->text());
    return lines;
}

void Select(const QWidget *frm, int row)
{
    auto *list = Child<QListWidget>(frm, "lstLinks1");
    // Sets the current row without a click. The window's commands act on the current row, so this
    // is what they see as the selection.
    list->setCurrentRow(row);
}

void Press(const QWidget *frm, const char *button)
{
    // A real left-button click goes through the button's own handling, so a disabled button does
    // nothing, as it would for a person.
    QTest::mouseClick(Child<QPushButton>(frm, button), Qt::LeftButton);
}

// What the editor shows: the kind, then each box with its text, "on" or "off" and whether its colour is white
// or the button face's, then the browse button.
QString Shown(const QWidget *editor)
{
    // Classifies each box's Base colour. White is tested first, then the editor's Button colour,
    // and anything else shows as its hex name, so an unexpected colour appears in the mismatch
    // text instead of being hidden.
    auto box = [editor](const char *name) {
        auto *edit = Child<QLineEdit>(editor, name);
        const QColor base = edit->palette().color(QPalette::Base);
        const QString colour = base == QColor(Qt::white)                           ? u"white"_s
                               : base == editor->palette().color(QPalette::Button) ? u"face"_s
                                                                                   : base.name();
        return u"%1[%2 %3]"_s.arg(edit->text(), edit->isEnabled() ? u"on"_s : u"off"_s, colour);
    };
    // When neither kind button is checked the text reads "none", so an editor that opens with no
    // kind chosen fails the comparison visibly.
    const QString kind = Child<QRadioButton>(editor, "rbWebLink1")->isChecked()    ? u"网页链接"_s
                         : Child<QRadioButton>(editor, "rbFileLink1")->isChecked() ? u"文档或应用程序"_s
                                                                                   : u"none"_s;
    return u"%1 title=%2 address=%3 file=%4 browse %5 note=%6"_s.arg(
        kind, box("edtTitle1"), box("edtAddress1"), box("edtFile1"),
        Child<QPushButton>(editor, "btnBrowse1")->isEnabled() ? u"on"_s : u"off"_s, box("edtNote1"));
}

// One database with sa logged in, for each test.
struct TToolsSession
{
    // The members are built before the constructor body runs, so the database exists when the
    // operator is loaded. They are destroyed in reverse order, so the scripted scope ends before
    // the database goes.
    TTestDatabase db;
    TScriptedScope scripted;
    TToolsSession()
    {
        // The operator is cleared before loading sa, so nothing is left over from an earlier test.
        // The destructor clears it again.
        CurrentOperator().Clear();
        CurrentOperator().LoadOperator(u"sa"_s);
    }
    ~TToolsSession() { CurrentOperator().Clear(); }
};

} // namespace

class TestToolsFrm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newWebLinkEndsTheToolsMenu()
    {
        TToolsSession session;
        QVERIFY(session.db.IsValid());
        QVERIFY(AddLinks(session.db));
        // The application is set up before the main window is built. The window lives in the inner
        // block, so it is destroyed before FreeApplication runs.
        InitApplication();
        {
            TmainFrm main(AssetManager());
            // The menus are loaded before the tools window opens. The new link found at the menu's
            // end therefore shows the menu being updated after the save, not loaded afterwards.
            main.LoadMenus();
            QStringList toolsWindow, editor, afterSave;
            // The scripts are taken in the order the dialogs open. This one handles the tools
            // window. Its Press on the new-link button opens the editor, so the second script runs
            // inside that call. afterSave is read only once the editor has closed.
            session.scripted->DialogScripts.enqueue([&](QWidget *dialog) {
                if (!ShowActive(dialog))
                    return ScriptFailure(u"the tools window active"_s, DescribeDialog(dialog));
                toolsWindow << dialog->objectName() << dialog->windowTitle()
                            << Child<QLabel>(dialog, "lblNew1")->text()
                            << Child<QLabel>(dialog, "lblEdit1")->text() << Lines(dialog);
                Press(dialog, "btnNewLink1");
                afterSave = Lines(dialog);
                Press(dialog, "CloseBtn1");
                return ClosedResult(dialog);
            });
            session.scripted->DialogScripts.enqueue([&](QWidget *dialog) {
                if (!ShowActive(dialog))
                    return ScriptFailure(u"the editor active"_s, DescribeDialog(dialog));
                editor << dialog->objectName() << dialog->windowTitle() << Shown(dialog);
                TypeInto(dialog, "edtTitle1", u"税务网站"_s);
                TypeInto(dialog, "edtAddress1", u"http://tax.example.com"_s);
                TypeInto(dialog, "edtNote1", u"报税"_s);
                Press(dialog, "OkBtn1");
                return ClosedResult(dialog);
            });
            // Triggering the command runs the tools window through the queued scripts. By the time
            // it returns, both scripts have run and filled the captured lists.
            main.Command(u"mnuToolsConfig"_s)->trigger();
            QCOMPARE(toolsWindow,
                     (QStringList{u"ToolsFrm"_s, u"工具菜单设置"_s, u"要新建链接，请单击“创建新链接”按钮。"_s,
                                  u"要删除或修改项目，请先选定列表中的项目，然后单击“删除”或“属性”按钮"_s,
                                  u"1 单位网站"_s, u"2 浏览器"_s}));
            QCOMPARE(editor, (QStringList{u"ToolEditorFrm"_s, u"工具属性"_s,
                                          u"网页链接 title=[on white] address=http://[on white] "
                                          "file=IEXPLORE.EXE[off face] browse off note=[on white]"_s}));
            QCOMPARE(afterSave, (QStringList{u"1 单位网站"_s, u"2 浏览器"_s, u"3 税务网站"_s}));
            // No message box appeared, so the typed link passed every check on the first OK.
            QVERIFY(session.scripted->Messages.isEmpty());
            QCOMPARE(Stored().last(), u"3 0 税务网站 IEXPLORE.EXE http://tax.example.com 报税"_s);

            // the main window's tools menu ends with it, and it opens its address
            const QList<QAction *> entries = main.findChild<QMenu *>(u"mnuTools"_s)->actions();
            QCOMPARE(entries.last()->text(), u"税务网站"_s);
            QCOMPARE(entries.last()->toolTip(), u"报税"_s);
            // The scripted interaction records the opened address in OpenedDocuments, so nothing
            // is launched during the test.
            entries.last()->trigger();
            QCOMPARE(session.scripted->OpenedDocuments, QStringList{u"http://tax.example.com"_s});
        }
        FreeApplication();
    }

    void storedKindIsShown_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("doubleClick");
        QTest::addColumn<QString>("shown");
        // Row 0 stores the upper-case program name, so the editor shows the web-link kind: the
        // address box is enabled, and the file box and browse button are disabled.
        QTest::newRow("web link by 属性")
            << 0 << false
            << u"网页链接 title=单位网站[on white] address=http://example.com[on white] "
               "file=IEXPLORE.EXE[off face] browse off note=打开单位网站[on white]"_s;
        // only the exact upper-case name marks a web link
        QTest::newRow("lower-case iexplore.exe by double click")
            << 1 << true
            << u"文档或应用程序 title=浏览器[on white] address=http://example.org[off face] "
               "file=iexplore.exe[on white] browse on note=[on white]"_s;
    }

    void storedKindIsShown()
    {
        QFETCH(int, row);
        QFETCH(bool, doubleClick);
        QFETCH(QString, shown);
        TToolsSession session;
        QVERIFY(AddLinks(session.db));
        TToolsFrm frm;
        QVERIFY(ShowActive(&frm));
        Select(&frm, row);
        QString editor;
        // The script returns Rejected without touching the editor, so nothing is saved. Only the
        // state at opening is recorded.
        session.scripted->DialogScripts.enqueue([&](QWidget *dialog) {
            editor = Shown(dialog);
            return int(QDialog::Rejected);
        });
        if (doubleClick) {
            // as the window system delivers it: a click, then the second press
            auto *list = Child<QListWidget>(frm, "lstLinks1");
            // The item's rectangle is in viewport coordinates, which is what clicks sent to the
            // viewport need.
            const QPoint centre = list->visualItemRect(list->item(row)).center();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre);
        } else {
            Press(&frm, "btnProperty1");
        }
        QCOMPARE(editor, shown);
        // Exactly one dialog is recorded, so the click that comes before the double click did not
        // open a second editor.
        QCOMPARE(session.scripted->Dialogs.size(), 1);
    }

    void checksListedTogether_thenBrowsedFileSaved()
    {
        TToolsSession session;
        // QTemporaryDir removes the directory and the file when the test ends.
        QTemporaryDir dir;
        const QString document = dir.filePath(u"制度.txt"_s);
        // An empty file is enough: only its existence matters when the editor checks the browsed
        // path.
        QFile file(document);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // The browse button's file dialog takes this queued answer instead of asking.
        session.scripted->FileAnswers.enqueue(document);

        TToolsFrm frm;
        QVERIFY(ShowActive(&frm));
        QString switched, afterBrowse;
        session.scripted->DialogScripts.enqueue([&](QWidget *dialog) {
            ShowActive(dialog);
            // Switching to the file kind swaps the boxes. The file box and browse button become
            // enabled and white, and the address box becomes disabled and coloured like the button
            // face.
            Child<QRadioButton>(dialog, "rbFileLink1")->click();
            switched = Shown(dialog);
            TypeInto(dialog, "edtFile1", u"/no/such/制度.doc"_s);
            // The title is empty and the file does not exist, so both checks fail on one OK. They
            // must be reported in a single message, and the editor must stay open with the focus
            // in the title.
            Press(dialog, "OkBtn1");
            if (!dialog->isVisible())
                return ScriptFailure(u"the editor open after the checks"_s, DescribeDialog(dialog));
            if (dialog->focusWidget() != Child<QLineEdit>(dialog, "edtTitle1"))
                return ScriptFailure(u"the focus in the title"_s, DescribeDialog(dialog));
            Press(dialog, "btnBrowse1");
            afterBrowse = Child<QLineEdit>(dialog, "edtFile1")->text();
            TypeInto(dialog, "edtTitle1", u"制度"_s);
            Press(dialog, "OkBtn1");
            return ClosedResult(dialog);
        });
        // The table is empty here, so the saved link gets Id 1.
        Press(&frm, "btnNewLink1");
        QCOMPARE(switched,
                 u"文档或应用程序 title=[on white] address=http://[off face] file=IEXPLORE.EXE[on white] "
                 "browse on note=[on white]"_s);
        QCOMPARE(session.scripted->Messages.size(), 1);
        QCOMPARE(session.scripted->Messages.first().Caption, u"提示"_s);
        QCOMPARE(session.scripted->LastMessageText(),
                 u"请按以下提示完成各项内容:\t\r\r\"标题\" 不能为空\r文件 /no/such/制度.doc 不存在."_s);
        QCOMPARE(afterBrowse, document);
        // the address box's text goes with it, as the editor holds it
        QCOMPARE(Stored(), QStringList{u"1 0 制度 %1 http:// "_s.arg(document)});
        QCOMPARE(Lines(&frm), QStringList{u"1 制度"_s});
    }

    // Editing keeps the line's Id and position. Only the title and address change, and the stored
    // file and note stay as they were.
    void editReplacesTheLine()
    {
        TToolsSession session;
        QVERIFY(AddLinks(session.db));
        TToolsFrm frm;
        QVERIFY(ShowActive(&frm));
        Select(&frm, 0);
        session.scripted->DialogScripts.enqueue([&](QWidget *dialog) {
            ShowActive(dialog);
            TypeInto(dialog, "edtTitle1", u"本单位网站"_s);
            TypeInto(dialog, "edtAddress1", u"http://example.net"_s);
            Press(dialog, "OkBtn1");
            return ClosedResult(dialog);
        });
        Press(&frm, "btnProperty1");
        QCOMPARE(Lines(&frm), (QStringList{u"1 本单位网站"_s, u"2 浏览器"_s}));
        QCOMPARE(Stored().first(), u"1 0 本单位网站 IEXPLORE.EXE http://example.net 打开单位网站"_s);
    }

    void deleteAsksWithTheTitle()
    {
        TToolsSession session;
        QVERIFY(AddLinks(session.db));
        TToolsFrm frm;
        QVERIFY(ShowActive(&frm));
        Select(&frm, 1);
        // Cancel answers the confirmation, so neither the table nor the list may lose a row.
        session.scripted->MessageAnswers.enqueue(TMsgButton::Cancel);
        Press(&frm, "btnDelete1");
        // The confirmation names the title of the selected row 1.
        QCOMPARE(session.scripted->LastMessageText(), u"\r您确定要删除 浏览器 吗?\t\t"_s);
        QCOMPARE(Stored().size(), 2);
        QCOMPARE(Lines(&frm).size(), 2);

        session.scripted->MessageAnswers.enqueue(TMsgButton::Ok);
        Press(&frm, "btnDelete1");
        // Two messages in total means each delete press asked exactly once, and a confirmed delete
        // adds no further message.
        QCOMPARE(session.scripted->Messages.size(), 2);
        QCOMPARE(Stored(), QStringList{u"1 0 单位网站 IEXPLORE.EXE http://example.com 打开单位网站"_s});
        QCOMPARE(Lines(&frm), QStringList{u"1 单位网站"_s});
    }

    void commandsNeedASelectedLine_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("属性") << u"btnProperty1"_s;
        QTest::newRow("删除") << u"btnDelete1"_s;
    }

    // Nothing is selected after opening, so each command must refuse with a hint. No editor opens
    // and the table keeps both rows.
    void commandsNeedASelectedLine()
    {
        QFETCH(QString, button);
        TToolsSession session;
        QVERIFY(AddLinks(session.db));
        TToolsFrm frm;
        QVERIFY(ShowActive(&frm));
        // qPrintable's pointer stays valid until the end of this full expression, which covers the
        // call to Press.
        Press(&frm, qPrintable(button));
        QCOMPARE(session.scripted->Messages.size(), 1);
        QCOMPARE(session.scripted->Messages.first().Caption, u"提示"_s);
        QCOMPARE(session.scripted->LastMessageText(), u"请先从列表中选中一个项目再操作."_s);
        QVERIFY(session.scripted->Dialogs.isEmpty());
        QCOMPARE(Stored().size(), 2);
    }
};

QTEST_MAIN(TestToolsFrm)
#include "test_tools_frm.moc"
