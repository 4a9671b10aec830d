// Where the shipped files and the register are found, for a program in its build folder and for an
// installed copy (bin/ beside share/lanshi/), as folder trees made for each case.
#include "support/app_paths.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestAppPaths : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt's test mode makes QStandardPaths return test locations, so the expected user folder lies
    // outside the real profile.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void Layout_data();
    void Layout();
};

// Paths are relative to a temporary root. userProfile is both the expected IsInstalledLayout
// result and the switch that picks the user folder as the expected default profile folder.
void TestAppPaths::Layout_data()
{
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("programDir");
    QTest::addColumn<QString>("dataDir");
    QTest::addColumn<bool>("userProfile");

    QTest::newRow("build folder") << QStringList{u"build/bin"_s} << QStringList{u"build/bin/assets.xls"_s}
                                  << u"build/bin"_s << u"build/bin"_s << false;
    // A share/lanshi folder beside the parent of bin marks an installed copy, and the shipped
    // files are looked for there.
    QTest::newRow("installed") << QStringList{u"usr/bin"_s, u"usr/share/lanshi"_s}
                               << QStringList{u"usr/share/lanshi/assets.xls"_s} << u"usr/bin"_s
                               << u"usr/share/lanshi"_s << true;
    // A share folder without lanshi in it is not enough, so the program folder is used.
    QTest::newRow("bin beside a share without lanshi")
        << QStringList{u"usr/bin"_s, u"usr/share/doc"_s} << QStringList{} << u"usr/bin"_s << u"usr/bin"_s
        << false;
    // A file named lanshi does not count: only a folder does.
    QTest::newRow("share/lanshi is a file") << QStringList{u"opt/bin"_s, u"opt/share"_s}
                                            << QStringList{u"opt/share/lanshi"_s} << u"opt/bin"_s
                                            << u"opt/bin"_s << false;
}

void TestAppPaths::Layout()
{
    QFETCH(QStringList, folders);
    QFETCH(QStringList, files);
    QFETCH(QString, programDir);
    QFETCH(QString, dataDir);
    QFETCH(bool, userProfile);

    // QTemporaryDir deletes the whole tree when the slot ends.
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QDir tree(root.path());
    for (const QString &folder : folders)
        QVERIFY(tree.mkpath(folder));
    for (const QString &name : files) {
        QFile file(tree.filePath(name));
        // Opening with WriteOnly creates an empty file, which is all the layout check needs.
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

    // The path passed to AppPaths is the program's folder, not an executable file.
    const QString program = tree.filePath(programDir);
    QCOMPARE(AppPaths::DataDirFor(program), tree.filePath(dataDir));
    QCOMPARE(AppPaths::IsInstalledLayout(program), userProfile);
    // Every folder here is writable: an installed copy still keeps its register in the user's folder.
    QCOMPARE(AppPaths::DefaultProfileDirFor(program),
             userProfile ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) : program);
}

QTEST_GUILESS_MAIN(TestAppPaths)
#include "test_app_paths.moc"
