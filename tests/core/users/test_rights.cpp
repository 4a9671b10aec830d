// The rights table (numbers, captions, groups, order of the operator editor) and the rights text rule.
#include "users/operator.h"
#include "users/rights.h"

#include <QSet>
#include <QTest>

namespace {

// Keeps the list order, so the comparisons below check each group's order and not just its
// members.
QList<int> Numbers(const QList<TRightInfo> &rights)
{
    QList<int> numbers;
    for (const TRightInfo &right : rights)
        numbers.append(right.Number);
    return numbers;
}

} // namespace

class TestRights : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void groupsInEditorOrder();
    void captions_data();
    void captions();
    void numbersAreUnique();
    void commandsCheckWhatTheEditorGrants_data();
    void commandsCheckWhatTheEditorGrants();
    void rightsText_data();
    void rightsText();
    void addRight();
};

// Each group's numbers are compared in order. AllRights must be the Editor, Management and
// Unlisted groups joined in that order.
void TestRights::groupsInEditorOrder()
{
    // 18 numbers, in the order the operator editor shows its boxes.
    const QList<int> editor{9, 12, 10, 26, 19, 21, 22, 23, 24, 25, 18, 27, 13, 28, 11, 14, 16, 1};
    const QList<int> management{10000, 100001, 10002, 10003, 10004, 10008, 10006, 10005, 10007};
    const QList<int> unlisted{3, 17};
    QCOMPARE(Numbers(RightsOfGroup(TRightGroup::Editor)), editor);
    QCOMPARE(Numbers(RightsOfGroup(TRightGroup::Management)), management);
    QCOMPARE(Numbers(RightsOfGroup(TRightGroup::Unlisted)), unlisted);
    // 18 + 9 + 2 = 29 entries, the count that numbersAreUnique expects.
    QCOMPARE(Numbers(AllRights()), editor + management + unlisted);
}

// One row per right of the table. 3 and 17 have entries with no caption, and 2 has no entry at
// all.
void TestRights::captions_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("caption");
    QTest::newRow("9") << 9 << QStringLiteral("资产增加权限");
    QTest::newRow("12") << 12 << QStringLiteral("资产修改权限");
    QTest::newRow("10") << 10 << QStringLiteral("资产删除权限");
    QTest::newRow("26") << 26 << QStringLiteral("资产附件查看权限");
    QTest::newRow("19") << 19 << QStringLiteral("资产附件添加权限");
    QTest::newRow("21") << 21 << QStringLiteral("资产附件修改权限");
    QTest::newRow("22") << 22 << QStringLiteral("资产附件删除权限");
    QTest::newRow("23") << 23 << QStringLiteral("资产图片添加权限");
    QTest::newRow("24") << 24 << QStringLiteral("资产图片修改权限");
    QTest::newRow("25") << 25 << QStringLiteral("资产图片删除权限");
    QTest::newRow("18") << 18 << QStringLiteral("资产变更管理权限");
    QTest::newRow("27") << 27 << QStringLiteral("资产变更报表查阅权限");
    QTest::newRow("13") << 13 << QStringLiteral("资产维修管理权限");
    QTest::newRow("28") << 28 << QStringLiteral("资产维修报表查阅权限");
    QTest::newRow("11") << 11 << QStringLiteral("资产减少权限");
    QTest::newRow("14") << 14 << QStringLiteral("固定资产折旧表");
    QTest::newRow("16") << 16 << QStringLiteral("固定资产构成分析");
    QTest::newRow("1") << 1 << QStringLiteral("选项设定权限");
    QTest::newRow("10000") << 10000 << QStringLiteral("公司信息设置");
    QTest::newRow("100001") << 100001 << QStringLiteral("操作员及权限管理");
    QTest::newRow("10002") << 10002 << QStringLiteral("打印");
    QTest::newRow("10003") << 10003 << QStringLiteral("打印设计");
    QTest::newRow("10004") << 10004 << QStringLiteral("数据导出");
    QTest::newRow("10008") << 10008 << QStringLiteral("列选择");
    QTest::newRow("10006") << 10006 << QStringLiteral("列样式保存");
    QTest::newRow("10005") << 10005 << QStringLiteral("备份设置");
    QTest::newRow("10007") << 10007 << QStringLiteral("工具菜单设置");
    QTest::newRow("3 without caption") << 3 << QString();
    QTest::newRow("17 without caption") << 17 << QString();
    QTest::newRow("unknown") << 2 << QString();
}

void TestRights::captions()
{
    QFETCH(int, number);
    QFETCH(QString, caption);
    // RightCaption gives an empty text both for a right without a caption and for an unknown
    // number. Only FindRight tells the two apart.
    QCOMPARE(RightCaption(number), caption);
    const TRightInfo *right = FindRight(number);
    // Among these rows, FindRight returns null only for 2. 3 and 17 return an entry whose caption
    // text is empty.
    QCOMPARE(right != nullptr, number != 2);
    if (right)
        QCOMPARE(right->CaptionText(), caption);
}

// Builds the set while walking AllRights, so a repeat is reported with its number through
// QVERIFY2.
void TestRights::numbersAreUnique()
{
    QSet<int> seen;
    for (const TRightInfo &right : AllRights()) {
        QVERIFY2(!seen.contains(right.Number), qPrintable(QString::number(right.Number)));
        seen.insert(right.Number);
    }
    // 29 is the size of all three groups together. A right added to the table needs this count and
    // the group lists in groupsInEditorOrder updated.
    QCOMPARE(seen.size(), 29);
}

// Each row pairs a Right constant that a command checks with the caption of the editor box that
// should grant it. Because rights are matched by caption, a constant holding the wrong number
// fails here.
void TestRights::commandsCheckWhatTheEditorGrants_data()
{
    QTest::addColumn<int>("right");       // what a command checks
    QTest::addColumn<QString>("caption"); // the box of the operator editor that grants it; empty: none does
    // Converts the UTF-8 literal to a QString. An empty literal gives an empty caption, meaning
    // that no box grants the right.
    auto row = [](const char *name, int right, const char *caption) {
        QTest::newRow(name) << right << QString::fromUtf8(caption);
    };
    row("options", Right::Options, "选项设定权限");
    row("asset add", Right::AssetAdd, "资产增加权限");
    row("asset delete", Right::AssetDelete, "资产删除权限");
    row("asset reduce", Right::AssetReduce, "资产减少权限");
    row("asset modify", Right::AssetModify, "资产修改权限");
    row("repair", Right::Repair, "资产维修管理权限");
    row("depreciation", Right::Depreciation, "固定资产折旧表");
    row("composition", Right::Composition, "固定资产构成分析");
    row("modification", Right::Modification, "资产变更管理权限");
    row("accessory add", Right::AccessoryAdd, "资产附件添加权限");
    row("accessory modify", Right::AccessoryModify, "资产附件修改权限");
    row("accessory delete", Right::AccessoryDelete, "资产附件删除权限");
    row("image add", Right::ImageAdd, "资产图片添加权限");
    row("image modify", Right::ImageModify, "资产图片修改权限");
    row("image delete", Right::ImageDelete, "资产图片删除权限");
    row("accessory view", Right::AccessoryView, "资产附件查看权限");
    row("modification report", Right::ModificationReport, "资产变更报表查阅权限");
    row("repair report", Right::RepairReport, "资产维修报表查阅权限");
    row("company", Right::Company, "公司信息设置");
    row("operators", Right::Operators, "操作员及权限管理");
    row("print", Right::Print, "打印");
    row("print design", Right::PrintDesign, "打印设计");
    row("export", Right::Export, "数据导出");
    row("backup settings", Right::BackupSettings, "备份设置");
    row("column layout save", Right::ColumnLayoutSave, "列样式保存");
    row("tools menu", Right::ToolsMenu, "工具菜单设置");
    row("column choice", Right::ColumnChoice, "列选择");
    row("fixed-asset column layout", Right::FixedAssetColumnLayout, "");
    row("backup", Right::Backup, "");
}

void TestRights::commandsCheckWhatTheEditorGrants()
{
    QFETCH(int, right);
    QFETCH(QString, caption);
    // The rights text an operator gets with only the box of that caption ticked in the editor.
    QList<int> ticked;
    // Only the Editor and Management groups are searched, the groups that have boxes. For example,
    // the print design caption finds 10003 alone.
    for (const TRightGroup group : {TRightGroup::Editor, TRightGroup::Management}) {
        for (const TRightInfo &info : RightsOfGroup(group)) {
            if (!caption.isEmpty() && info.CaptionText() == caption)
                ticked.append(info.Number);
        }
    }
    // A non-empty caption must belong to exactly one box, and an empty caption to none.
    QCOMPARE(ticked.size(), caption.isEmpty() ? 0 : 1);
    TOperator op;
    op.LoginId = QStringLiteral("zhang");
    // With one box ticked, the rights text is a single token, such as ",10003,". With none ticked,
    // it is empty.
    op.Rights = RightsText(ticked);
    // HasRight must be true exactly when a box grants the constant. An operator other than sa is
    // used for this.
    QCOMPARE(op.HasRight(right), !caption.isEmpty());
    // A right no box grants is one of the program's rights all the same: sa holds it.
    const TRightInfo *info = FindRight(right);
    QVERIFY2(info, qPrintable(QString::number(right)));
    // Every right that no box grants must be in the Unlisted group, and every right a box grants
    // must be outside it.
    QCOMPARE(info->Group == TRightGroup::Unlisted, caption.isEmpty());
}

// Each number becomes a comma-wrapped token, and the tokens are joined in list order without
// separators, so neighbouring tokens each keep their own commas. An empty list gives an empty
// text, not a bare comma pair.
void TestRights::rightsText_data()
{
    QTest::addColumn<QList<int>>("rights");
    QTest::addColumn<QString>("text");
    QTest::newRow("none") << QList<int>{} << QString();
    QTest::newRow("one") << QList<int>{1} << QStringLiteral(",1,");
    QTest::newRow("description") << QList<int>{9, 12, 10000} << QStringLiteral(",9,,12,,10000,");
    QTest::newRow("list order kept") << QList<int>{12, 9} << QStringLiteral(",12,,9,");
    QTest::newRow("large") << QList<int>{100001} << QStringLiteral(",100001,");
}

void TestRights::rightsText()
{
    QFETCH(QList<int>, rights);
    QFETCH(QString, text);
    QCOMPARE(RightsText(rights), text);
    // Every number the text was built from must be found again in that text.
    for (const int right : rights)
        QVERIFY(RightsTextHolds(text, right));
}

// AddRight appends one token to the text it is given: ",9," plus ",12," gives ",9,,12,". From an
// empty text, the result is the token alone.
void TestRights::addRight()
{
    QCOMPARE(AddRight(QString(), 9), QStringLiteral(",9,"));
    QCOMPARE(AddRight(QStringLiteral(",9,"), 12), QStringLiteral(",9,,12,"));
    QCOMPARE(RightToken(10000), QStringLiteral(",10000,"));
}

// No widgets are needed, so no GUI application is created.
QTEST_GUILESS_MAIN(TestRights)
#include "test_rights.moc"
