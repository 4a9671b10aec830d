// A link of the tools menu: stored and read back, opened as a web address, a program with its arguments or
// a document; the editor's checks; and the system utilities found on the PATH.
#include "scripted_interaction.h"
#include "support/desktop_tools.h"
#include "support/link.h"
#include "test_database.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Sets only the four text fields; Id and GroupId keep the values a default-built TLink has.
TLink MakeLink(const QString &title, const QString &file, const QString &parameters, const QString &note)
{
    TLink link;
    link.Title = title;
    link.lpFile = file;
    link.lpParameters = parameters;
    link.Note = note;
    return link;
}

// Formats the six stored fields in the column order of the select in storedAndReadBack, so a
// loaded object and a table row compare as the same string. An empty last field leaves a trailing
// space.
QString Shown(const TLink &link)
{
    return u"%1 %2 %3 %4 %5 %6"_s.arg(link.Id)
        .arg(link.GroupId)
        .arg(link.Title, link.lpFile, link.lpParameters, link.Note);
}

// What running the link did: "start PROGRAM|ARG|ARG" or "open DOCUMENT", one line each.
QStringList RunLink(const TLink &link)
{
    // The scope is created before Run so that what Run starts or opens is recorded. Started
    // programs are listed before opened documents, whatever order Run used.
    TScriptedScope scripted;
    link.Run();
    QStringList done;
    for (const QStringList &program : std::as_const(scripted->StartedPrograms))
        done << u"start "_s + program.join(u'|');
    for (const QString &document : std::as_const(scripted->OpenedDocuments))
        done << u"open "_s + document;
    return done;
}

} // namespace

class TestLink : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void storedAndReadBack()
    {
        TTestDatabase fixture;
        QVERIFY(fixture.IsValid());
        MakeLink(u"单位网站"_s, u"IEXPLORE.EXE"_s, u"http://example.com"_s, u"打开单位网站"_s).Insert();
        MakeLink(u"制度"_s, u"/docs/制度.doc"_s, u"http://"_s, QString()).Insert();
        QCOMPARE(TTestDatabase::Rows(u"select Id, GroupId, Title, lpFile, lpParameters, [Note] from link"_s),
                 (QStringList{u"1 0 单位网站 IEXPLORE.EXE http://example.com 打开单位网站"_s,
                              u"2 0 制度 /docs/制度.doc http:// "_s}));

        TLink link;
        QVERIFY(link.Load(2));
        QCOMPARE(Shown(link), u"2 0 制度 /docs/制度.doc http:// "_s);
        QVERIFY(!link.IsWebLink());

        // A title holding single quotes, some already doubled, must come back exactly as written,
        // so storing does not alter quote characters.
        link.Title = u"规章 'O''Brien'"_s;
        link.lpFile = u"IEXPLORE.EXE"_s;
        link.lpParameters = u"www.example.com"_s;
        link.Update();
        TLink again;
        QVERIFY(again.Load(2));
        QCOMPARE(Shown(again), u"2 0 规章 'O''Brien' IEXPLORE.EXE www.example.com "_s);

        // a missing row leaves the object as it was
        QVERIFY(!again.Load(99));
        QCOMPARE(Shown(again), u"2 0 规章 'O''Brien' IEXPLORE.EXE www.example.com "_s);

        again.Delete();
        QCOMPARE(TTestDatabase::Rows(u"select Id from link"_s), QStringList{u"1"_s});
        QVERIFY(!TLink().Load(2));
        // deleting a row that is gone is no error, updating it is
        again.Delete();
        QVERIFY_THROWS_EXCEPTION(std::exception, again.Update());
        // the database numbers new links after the largest ever given
        MakeLink(u"新"_s, u"IEXPLORE.EXE"_s, u"http://a"_s, QString()).Insert();
        // After Id 2 is deleted, the next insert gets 3, not 2, so Ids are never reused.
        QCOMPARE(TTestDatabase::Rows(u"select Id from link order by Id"_s), (QStringList{u"1"_s, u"3"_s}));
    }

    void runs_data()
    {
        QTest::addColumn<QString>("file"); // %1: a folder with an executable "prog" and a document "a.txt"
        QTest::addColumn<QString>("parameters");
        QTest::addColumn<QStringList>("done");
        QTest::newRow("web link") << u"IEXPLORE.EXE"_s << u"http://example.com/a?b=1"_s
                                  << QStringList{u"open http://example.com/a?b=1"_s};
        QTest::newRow("web address without scheme")
            << u"IEXPLORE.EXE"_s << u"www.example.com"_s << QStringList{u"open http://www.example.com"_s};
        QTest::newRow("web link without address") << u"IEXPLORE.EXE"_s << QString() << QStringList();
        QTest::newRow("program with arguments")
            << u"%1/prog"_s << u"-a \"two words\" c"_s << QStringList{u"start %1/prog|-a|two words|c"_s};
        QTest::newRow("program with the address box's default")
            << u"%1/prog"_s << u"http://"_s << QStringList{u"start %1/prog"_s};
        QTest::newRow("program without parameters")
            << u"%1/prog"_s << QString() << QStringList{u"start %1/prog"_s};
        QTest::newRow("document") << u"%1/a.txt"_s << u"http://"_s << QStringList{u"open %1/a.txt"_s};
        QTest::newRow("missing document opened all the same")
            << u"%1/gone.doc"_s << QString() << QStringList{u"open %1/gone.doc"_s};
        // only the exact stored name marks a web link
        QTest::newRow("iexplore.exe in lower case")
            << u"iexplore.exe"_s << u"http://example.com"_s << QStringList{u"open iexplore.exe"_s};
        QTest::newRow("no file") << QString() << u"x"_s << QStringList();
    }

    void runs()
    {
        QFETCH(QString, file);
        QFETCH(QString, parameters);
        QFETCH(QStringList, done);
        // Each row gets a fresh folder holding "prog", a shell script the owner may execute, and
        // "a.txt", which is not executable. These are the two files the %1 rows refer to.
        QTemporaryDir dir;
        QFile program(dir.filePath(u"prog"_s));
        QVERIFY(program.open(QIODevice::WriteOnly) && program.write("#!/bin/sh\n") > 0);
        program.close();
        QVERIFY(program.setPermissions(program.permissions() | QFile::ExeOwner));
        QFile document(dir.filePath(u"a.txt"_s));
        QVERIFY(document.open(QIODevice::WriteOnly) && document.write("text") > 0);
        document.close();

        // %1 in the file and in each expected line becomes the folder's path, so expected outputs
        // carry the real absolute paths.
        const TLink link =
            MakeLink(u"t"_s, file.contains(u"%1"_s) ? file.arg(dir.path()) : file, parameters, {});
        QStringList expected;
        for (const QString &line : std::as_const(done))
            expected << (line.contains(u"%1"_s) ? line.arg(dir.path()) : line);
        QCOMPARE(RunLink(link), expected);
    }

    void desktopFailureIsNotReported()
    {
        // The desktop reports failure to open. The address is still recorded once and no message
        // box appears.
        TScriptedScope scripted;
        scripted->OpenDocumentResult = false;
        MakeLink(u"t"_s, u"IEXPLORE.EXE"_s, u"http://example.com"_s, {}).Run();
        QCOMPARE(scripted->OpenedDocuments, QStringList{u"http://example.com"_s});
        QVERIFY(scripted->Messages.isEmpty());
    }

    void editorChecks_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("web");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("file"); // %1: an existing file
        QTest::addColumn<QStringList>("problems");
        const QString noTitle = u"\"标题\" 不能为空"_s;
        const QString noAddress = u"\"网址\" 不能为空且应以 \"http://\" 开头"_s;
        QTest::newRow("complete web link")
            << u"t"_s << true << u"http://a"_s << u"IEXPLORE.EXE"_s << QStringList();
        QTest::newRow("address without http:// accepted")
            << u"t"_s << true << u"example.com"_s << u"IEXPLORE.EXE"_s << QStringList();
        QTest::newRow("web link: nothing filled")
            << QString() << true << QString() << u"IEXPLORE.EXE"_s << QStringList{noTitle, noAddress};
        QTest::newRow("complete document") << u"t"_s << false << u"http://"_s << u"%1"_s << QStringList();
        QTest::newRow("document without file")
            << u"t"_s << false << u"http://"_s << QString() << QStringList{u"\"文件地址\" 不能为空"_s};
        QTest::newRow("missing document, no title") << QString() << false << QString() << u"/no/such.doc"_s
                                                    << QStringList{noTitle, u"文件 /no/such.doc 不存在"_s};
    }

    void editorChecks()
    {
        QFETCH(QString, title);
        QFETCH(bool, web);
        QFETCH(QString, address);
        QFETCH(QString, file);
        QFETCH(QStringList, problems);
        QTemporaryDir dir;
        QFile existing(dir.filePath(u"a.txt"_s));
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.close();
        // %1 becomes the path of a real, empty file made in the temporary folder.
        QCOMPARE(LinkProblems(title, web ? TLinkKind::Web : TLinkKind::File, address,
                              file.contains(u"%1"_s) ? file.arg(existing.fileName()) : file),
                 problems);
    }

    void problemsShownTogether()
    {
        // Every problem goes into one message box with the caption "提示" and only an OK button. The
        // problems follow a lead line, a tab and two "\r", are separated by "\r", and end with a
        // full stop.
        TScriptedScope scripted;
        ShowLinkProblems({u"\"标题\" 不能为空"_s, u"文件 x 不存在"_s});
        QCOMPARE(scripted->Messages.size(), 1);
        QCOMPARE(scripted->Messages.first().Caption, u"提示"_s);
        QCOMPARE(scripted->Messages.first().Buttons, int(TMsgButton::Ok));
        QCOMPARE(scripted->LastMessageText(),
                 u"请按以下提示完成各项内容:\t\r\r\"标题\" 不能为空\r文件 x 不存在."_s);
    }

    // When both of a row's names are on the PATH, the one that comes earlier among
    // DesktopToolCandidates wins, whatever order the row lists them in.
    void desktopTools_data()
    {
        QTest::addColumn<int>("tool");
        QTest::addColumn<QStringList>("onPath");
        QTest::addColumn<QString>("found");
        QTest::newRow("calculator: first in the list wins")
            << int(TDesktopTool::Calculator) << QStringList{u"xcalc"_s, u"kcalc"_s} << u"/usr/bin/kcalc"_s;
        QTest::newRow("editor: the only one there")
            << int(TDesktopTool::TextEditor) << QStringList{u"leafpad"_s} << u"/usr/bin/leafpad"_s;
        QTest::newRow("editor: none")
            << int(TDesktopTool::TextEditor) << QStringList{u"kcalc"_s} << QString();
    }

    void desktopTools()
    {
        QFETCH(int, tool);
        QFETCH(QStringList, onPath);
        QFETCH(QString, found);
        QStringList asked;
        // Records each name asked. When a tool is found, asking stops at its name, which is the
        // last part of the found path. When nothing is found, every candidate has been asked, in
        // DesktopToolCandidates' order.
        const TExecutableLookup lookup = [&](const QString &name) {
            asked << name;
            return onPath.contains(name) ? u"/usr/bin/"_s + name : QString();
        };
        QCOMPARE(FindDesktopTool(TDesktopTool(tool), lookup), found);
        if (found.isEmpty())
            QCOMPARE(asked, DesktopToolCandidates(TDesktopTool(tool)));
        else
            QCOMPARE(asked.last(), found.section(u'/', -1));
    }

    void desktopToolStartedOrMissing()
    {
        TScriptedScope scripted;
        QStringList onPath{u"mousepad"_s};
        // Swaps the lookup StartDesktopTool uses and keeps the previous one. That one is put back
        // before the checks, so the replacement does not outlive this test.
        const TExecutableLookup previous = SetExecutableLookup(
            [&](const QString &name) { return onPath.contains(name) ? u"/bin/"_s + name : QString(); });
        // The editor found is started with no arguments. The missing calculator starts nothing and
        // shows one message listing every name searched.
        QVERIFY(StartDesktopTool(TDesktopTool::TextEditor));
        QCOMPARE(scripted->StartedPrograms, QList<QStringList>{QStringList{u"/bin/mousepad"_s}});
        QVERIFY(!StartDesktopTool(TDesktopTool::Calculator));
        SetExecutableLookup(previous);
        QCOMPARE(scripted->StartedPrograms.size(), 1);
        QCOMPARE(scripted->MessageTexts(),
                 QStringList{u"\r\n找不到计算器程序，已查找：gnome-calculator、kcalc、galculator、mate-calc、"
                             "qalculate-gtk、xcalc\t"_s});
    }
};

QTEST_GUILESS_MAIN(TestLink)
#include "test_link.moc"
