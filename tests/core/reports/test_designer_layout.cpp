// The designer's page rules: the grid, which band and object lie under a point, where a new band goes, and
// how objects move between bands, resize, are copied and pasted and come from dropped fields, and which
// amount cells are too narrow.
#include "reports/designer_layout.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Each object's text is "text of" plus its name, so the paste test can check that the text
// travelled with the copy.
TReportObject Obj(const QString &name, const QRectF &rect, TObjectType type = TObjectType::Text)
{
    TReportObject object;
    object.Type = type;
    object.Name = name;
    object.Rect = rect;
    object.Text = u"text of "_s + name;
    return object;
}

// Builds a band with the given objects; the tests set DataSet and Condition separately where they
// matter.
TReportBand Band(TBandType type, const QString &name, double height, QList<TReportObject> objects = {})
{
    TReportBand band;
    band.Type = type;
    band.Name = name;
    band.Height = height;
    band.Objects = std::move(objects);
    return band;
}

// Margins 10 mm. Stacked under their 5 mm captions the bands lie at:
// page header 15–27, column header 32–40, master data 45–51, page footer 56–66 (mm from the sheet's top).
TReportTemplate Fixture()
{
    // The objects are placed for the cases below. Box spans x 40–60 next to Title's x 0–50. Low
    // sits at the foot of the data band. Rule is a flat line at y 5 of the footer, which is sheet
    // y 61.
    TReportTemplate report;
    report.Bands = {
        Band(TBandType::PageHeader, u"PageHeader1"_s, 12,
             {Obj(u"Title"_s, {0, 2, 50, 6}), Obj(u"Box"_s, {40, 0, 20, 12}, TObjectType::Rect)}),
        Band(TBandType::ColumnHeader, u"ColumnHeader1"_s, 8, {Obj(u"Head"_s, {0, 0, 30, 8})}),
        Band(TBandType::MasterData, u"MasterData1"_s, 6,
             {Obj(u"Low"_s, {0, 3, 10, 3}), Obj(u"Name"_s, {20, 0, 30, 6}), Obj(u"Value"_s, {50, 0, 30, 6})}),
        Band(TBandType::PageFooter, u"PageFooter1"_s, 10,
             {Obj(u"Rule"_s, {0, 5, 100, 0}, TObjectType::Line)}),
    };
    // Only the master data band has a data set, "d", which captions and dropped fields use.
    report.Bands[2].DataSet = u"d"_s;
    return report;
}

// Each band as "Name:object@x,y,w,h;…", bands separated by "|".
QString Describe(const TReportTemplate &report)
{
    QStringList bands;
    for (const TReportBand &band : report.Bands) {
        QStringList objects;
        for (const TReportObject &o : band.Objects)
            objects.append(u"%1@%2,%3,%4,%5"_s.arg(o.Name)
                               .arg(o.Rect.x())
                               .arg(o.Rect.y())
                               .arg(o.Rect.width())
                               .arg(o.Rect.height()));
        bands.append(band.Name + u':' + objects.join(u';'));
    }
    return bands.join(u'|');
}

// Writes refs as "band.object" separated by spaces, the shape ParseRefs reads, so data rows can
// state refs as text.
QString Refs(const QList<TObjectRef> &refs)
{
    QStringList parts;
    for (const TObjectRef &ref : refs)
        parts.append(u"%1.%2"_s.arg(ref.Band).arg(ref.Object));
    return parts.join(u' ');
}

// Splits on spaces and reads each part as band.object; empty text gives an empty list.
QList<TObjectRef> ParseRefs(const QString &text)
{
    QList<TObjectRef> refs;
    for (const QString &part : text.split(u' ', Qt::SkipEmptyParts))
        refs.append({part.section(u'.', 0, 0).toInt(), part.section(u'.', 1, 1).toInt()});
    return refs;
}

TBandType TypeOf(const QString &abbreviation)
{
    static const QMap<QString, TBandType> types{
        {u"RT"_s, TBandType::ReportTitle},  {u"PH"_s, TBandType::PageHeader},
        {u"CH"_s, TBandType::ColumnHeader}, {u"GH"_s, TBandType::GroupHeader},
        {u"MD"_s, TBandType::MasterData},   {u"DD"_s, TBandType::DetailData},
        {u"GF"_s, TBandType::GroupFooter},  {u"RS"_s, TBandType::ReportSummary},
        {u"PF"_s, TBandType::PageFooter}};
    // An abbreviation missing from the map yields a default-constructed TBandType.
    return types.value(abbreviation);
}

} // namespace

class TestDesignerLayout : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void snapToGrid_data();
    void snapToGrid();
    void bandsStackUnderTheirCaptions();
    void bandAt_data();
    void bandAt();
    void bandEdgeAt_data();
    void bandEdgeAt();
    void bandCaption_data();
    void bandCaption();
    void newBandGoesWhereItBelongs_data();
    void newBandGoesWhereItBelongs();
    void objectAt_data();
    void objectAt();
    void rubberBandTouches_data();
    void rubberBandTouches();
    void moveObjects_data();
    void moveObjects();
    void resizeBox_data();
    void resizeBox();
    void gripAt_data();
    void gripAt();
    void newObjectsGetTheirTypesSizeAndAFreeName();
    void deleteInAnyOrder();
    void copyAndPasteKeepObjectsAndRenameTakenNames();
    void pasteOfForeignBytesAddsNothing();
    void dropField_data();
    void dropField();
    void amountOverflows_data();
    void amountOverflows();
};

void TestDesignerLayout::snapToGrid_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("step");
    QTest::addColumn<bool>("snap");
    QTest::addColumn<double>("expected");
    // Values round to the nearest multiple of step, with halves going up. For example, 7.3 / 2.5 =
    // 2.92 rounds to 3, giving 7.5, and −0.6 rounds to −1. With snapping off, or a zero step, the
    // value is returned unchanged.
    QTest::newRow("down to the line") << 2.4 << 1.0 << true << 2.0;
    QTest::newRow("half goes up") << 2.5 << 1.0 << true << 3.0;
    QTest::newRow("negative") << -0.6 << 1.0 << true << -1.0;
    QTest::newRow("coarse step") << 7.3 << 2.5 << true << 7.5;
    QTest::newRow("fine step stays whole tenths") << 0.26 << 0.1 << true << 0.3;
    QTest::newRow("snapping off") << 2.4 << 1.0 << false << 2.4;
    QTest::newRow("no step") << 2.4 << 0.0 << true << 2.4;
}

void TestDesignerLayout::snapToGrid()
{
    QFETCH(double, value);
    QFETCH(double, step);
    QFETCH(bool, snap);
    QFETCH(double, expected);
    QCOMPARE(SnapToGrid(value, step, snap), expected);
    // The point overload must snap both coordinates in the same way as the scalar one.
    QCOMPARE(SnapToGrid(QPointF(value, value), step, snap), QPointF(expected, expected));
}

void TestDesignerLayout::bandsStackUnderTheirCaptions()
{
    TReportTemplate report = Fixture();
    const QList<TBandPlace> places = LayOutBands(report);
    QCOMPARE(places.size(), 4);
    QList<double> tops;
    for (const TBandPlace &place : places)
        tops << place.CaptionTop << place.Top << place.Bottom();
    // With a 10 mm margin and a 5 mm caption before each band, the page header's caption is at 10,
    // its body at 15–27, and the next caption starts at 27. The same pattern repeats for the
    // column header (32–40), master data (45–51) and page footer (56–66).
    QCOMPARE(tops, (QList<double>{10, 15, 27, 27, 32, 40, 40, 45, 51, 51, 56, 66}));
    // The sheet is the paper, or longer when the bands need more.
    QCOMPARE(DesignHeight(report, places), 297.0);
    report.Bands[2].Height = 300;
    // With a 300 mm data band, the bands end at 10 + 20 + 12 + 8 + 300 + 10 = 360 mm. Adding the
    // 10 mm bottom margin gives 370, longer than the paper.
    QCOMPARE(DesignHeight(report, LayOutBands(report)), 10 + 4 * 5 + 12 + 8 + 300 + 10 + 10.0);
}

void TestDesignerLayout::bandAt_data()
{
    QTest::addColumn<double>("y");
    QTest::addColumn<int>("band");
    // A band covers its caption and body, from caption top up to but not including its bottom. At
    // 27.0 band 1's caption begins, and 66.0 is past the footer.
    QTest::newRow("top margin") << 5.0 << -1;
    QTest::newRow("first caption") << 10.0 << 0;
    QTest::newRow("last line of the first band") << 26.9 << 0;
    QTest::newRow("next caption starts at the bottom") << 27.0 << 1;
    QTest::newRow("caption of the data band") << 44.0 << 2;
    QTest::newRow("inside the data band") << 50.99 << 2;
    QTest::newRow("below the last band") << 66.0 << -1;
    QTest::newRow("far below") << 200.0 << -1;
}

void TestDesignerLayout::bandAt()
{
    QFETCH(double, y);
    QFETCH(int, band);
    QCOMPARE(BandAt(LayOutBands(Fixture()), y), band);
}

void TestDesignerLayout::bandEdgeAt_data()
{
    QTest::addColumn<double>("y");
    QTest::addColumn<int>("band");
    // With a 1 mm tolerance: 27.5 is 0.5 below band 0's bottom at 27, and 39.2 is 0.8 above band
    // 1's bottom at 40. 45.0 is 5 mm from 40 and 6 mm from 51, so no edge is hit.
    QTest::newRow("just below the first band's edge") << 27.5 << 0;
    QTest::newRow("just above the column header's edge") << 39.2 << 1;
    QTest::newRow("between edges") << 45.0 << -1;
    QTest::newRow("the last band's edge") << 66.0 << 3;
}

void TestDesignerLayout::bandEdgeAt()
{
    QFETCH(double, y);
    QFETCH(int, band);
    QCOMPARE(BandEdgeAt(LayOutBands(Fixture()), y, 1.0), band);
}

void TestDesignerLayout::bandCaption_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("dataSet");
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QString>("caption");
    // A data band's caption adds ": data set" when one is set, and a group header adds its
    // condition. Other types show only their type name.
    QTest::newRow("title") << u"RT"_s << QString() << QString() << u"报表标题"_s;
    QTest::newRow("page header") << u"PH"_s << QString() << QString() << u"页眉"_s;
    QTest::newRow("column header") << u"CH"_s << QString() << QString() << u"列头"_s;
    QTest::newRow("master with its data") << u"MD"_s << u"d"_s << QString() << u"主数据: d"_s;
    QTest::newRow("master without data") << u"MD"_s << QString() << QString() << u"主数据"_s;
    QTest::newRow("detail") << u"DD"_s << u"d1"_s << QString() << u"明细数据: d1"_s;
    QTest::newRow("group header") << u"GH"_s << QString() << u"[d.DeptName]"_s << u"分组页眉: [d.DeptName]"_s;
    QTest::newRow("group footer") << u"GF"_s << QString() << QString() << u"分组页脚"_s;
    QTest::newRow("summary") << u"RS"_s << QString() << QString() << u"报表合计"_s;
    QTest::newRow("page footer") << u"PF"_s << QString() << QString() << u"页脚"_s;
}

void TestDesignerLayout::bandCaption()
{
    QFETCH(QString, type);
    QFETCH(QString, dataSet);
    QFETCH(QString, condition);
    QFETCH(QString, caption);
    // Name and height do not affect the caption.
    TReportBand band = Band(TypeOf(type), u"B"_s, 10);
    band.DataSet = dataSet;
    band.Condition = condition;
    QCOMPARE(BandCaption(band), caption);
}

void TestDesignerLayout::newBandGoesWhereItBelongs_data()
{
    QTest::addColumn<QString>("bands");
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("index");
    QTest::newRow("first band") << QString() << u"MD"_s << 0;
    // Worked cases: a nested group header goes right after the outer one (index 3 in PH CH GH MD
    // PF). An inner group footer goes before the outer footer (index 3 in PH GH MD GF PF). A
    // second master goes after the first one's footers but before the summary (index 4).
    QTest::newRow("title on top") << u"PH CH MD PF"_s << u"RT"_s << 0;
    QTest::newRow("page header under the title") << u"RT MD"_s << u"PH"_s << 1;
    QTest::newRow("group header before the data") << u"PH CH MD PF"_s << u"GH"_s << 2;
    QTest::newRow("inner group header after the outer") << u"PH CH GH MD PF"_s << u"GH"_s << 3;
    QTest::newRow("group footer after the data") << u"PH CH MD PF"_s << u"GF"_s << 3;
    QTest::newRow("inner group footer before the outer") << u"PH GH MD GF PF"_s << u"GF"_s << 3;
    QTest::newRow("detail under its master") << u"PH MD PF"_s << u"DD"_s << 2;
    QTest::newRow("second master after the first's footers") << u"PH MD DD GF RS PF"_s << u"MD"_s << 4;
    QTest::newRow("summary before the page footer") << u"PH MD PF"_s << u"RS"_s << 2;
    QTest::newRow("page footer last") << u"PH MD RS"_s << u"PF"_s << 3;
}

void TestDesignerLayout::newBandGoesWhereItBelongs()
{
    QFETCH(QString, bands);
    QFETCH(QString, type);
    QFETCH(int, index);
    QList<TReportBand> list;
    // Each band is named by its abbreviation; BandInsertIndex looks only at the types.
    for (const QString &abbreviation : bands.split(u' ', Qt::SkipEmptyParts))
        list.append(Band(TypeOf(abbreviation), abbreviation, 10));
    QCOMPARE(BandInsertIndex(list, TypeOf(type)), index);
}

void TestDesignerLayout::objectAt_data()
{
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<QString>("ref");
    // Sheet points map into a band through its top. (35, 47) is local (35, 2) in the data band,
    // inside Name's x 20–50. (20, 19) is local (20, 4) in the page header, inside Title, since Box
    // starts at x 40.
    QTest::newRow("inside a text") << QPointF(35, 47) << u"2.1"_s;
    QTest::newRow("the later of two overlapping objects") << QPointF(55, 19) << u"0.1"_s;
    QTest::newRow("only the earlier one there") << QPointF(20, 19) << u"0.0"_s;
    // Rule lies at sheet y 61, so 61.4 is within the 0.5 mm tolerance and 62 is not. A zero-height
    // line could never be hit without it.
    QTest::newRow("on a line's stroke") << QPointF(50, 61.4) << u"3.0"_s;
    QTest::newRow("beside a line") << QPointF(50, 62) << QString();
    QTest::newRow("empty part of a band") << QPointF(150, 47) << QString();
    QTest::newRow("a caption") << QPointF(20, 42) << QString();
}

void TestDesignerLayout::objectAt()
{
    QFETCH(QPointF, point);
    QFETCH(QString, ref);
    const TReportTemplate report = Fixture();
    const TObjectRef hit = ObjectAt(report, LayOutBands(report), point, 0.5);
    // A negative band means no object was hit.
    QCOMPARE(hit.Band < 0 ? QString() : Refs({hit}), ref);
}

void TestDesignerLayout::rubberBandTouches_data()
{
    QTest::addColumn<QRectF>("area");
    QTest::addColumn<QString>("refs");
    // Objects only need to touch the area: Low spans local y 3–6 while the area reaches local y 4.
    QTest::newRow("the data band's objects") << QRectF(0, 44, 100, 5) << u"2.0 2.1 2.2"_s;
    QTest::newRow("a flat line") << QRectF(0, 60, 20, 2) << u"3.0"_s;
    // A negative height is normalised to y 28–48, x 30–40. Head's right edge at x 30 is enough for
    // it to count. Results come in band order, then object order.
    QTest::newRow("dragged upwards") << QRectF(30, 48, 10, -20) << u"1.0 2.1"_s;
    QTest::newRow("nothing there") << QRectF(150, 10, 10, 10) << QString();
}

void TestDesignerLayout::rubberBandTouches()
{
    QFETCH(QRectF, area);
    QFETCH(QString, refs);
    const TReportTemplate report = Fixture();
    QCOMPARE(Refs(ObjectsIn(report, LayOutBands(report), area)), refs);
}

void TestDesignerLayout::moveObjects_data()
{
    QTest::addColumn<QString>("refs");
    QTest::addColumn<QPointF>("delta");
    QTest::addColumn<QString>("moved");
    QTest::addColumn<QString>("bands");
    const QString header = u"PageHeader1:Title@0,2,50,6;Box@40,0,20,12|ColumnHeader1:Head@0,0,30,8|"_s;
    // An object's new top decides its band. Name's top 45 + 12 = 57 falls in the footer (56–66),
    // so it moves there as local y 1 and is appended after Rule.
    QTest::newRow("within its band")
        << u"2.1"_s << QPointF(5, 0) << u"2.1"_s
        << header + u"MasterData1:Low@0,3,10,3;Name@25,0,30,6;Value@50,0,30,6|PageFooter1:Rule@0,5,100,0"_s;
    QTest::newRow("down into the next band")
        << u"2.1"_s << QPointF(0, 12) << u"3.1"_s
        << header + u"MasterData1:Low@0,3,10,3;Value@50,0,30,6|PageFooter1:Rule@0,5,100,0;Name@20,1,30,6"_s;
    // A top inside the band's own caption, or above every band, is clamped to local y 0 of the
    // band chosen.
    QTest::newRow("up into its own caption stops at the band's top")
        << u"2.1"_s << QPointF(0, -2) << u"2.1"_s
        << header + u"MasterData1:Low@0,3,10,3;Name@20,0,30,6;Value@50,0,30,6|PageFooter1:Rule@0,5,100,0"_s;
    QTest::newRow("above every band stays in its band")
        << u"0.0"_s << QPointF(0, -15) << u"0.0"_s
        << u"PageHeader1:Title@0,0,50,6;Box@40,0,20,12|ColumnHeader1:Head@0,0,30,8|"
           "MasterData1:Low@0,3,10,3;Name@20,0,30,6;Value@50,0,30,6|PageFooter1:Rule@0,5,100,0"_s;
    // Head's new top of 38 stays inside its band at y 6, even though its bottom now passes 40.
    // Value's top of 51 falls in the footer's caption and clamps to 0 there.
    QTest::newRow("one of two leaves, the other keeps its place")
        << u"1.0 2.2"_s << QPointF(0, 6) << u"1.0 3.1"_s
        << u"PageHeader1:Title@0,2,50,6;Box@40,0,20,12|ColumnHeader1:Head@0,6,30,8|"
           "MasterData1:Low@0,3,10,3;Name@20,0,30,6|PageFooter1:Rule@0,5,100,0;Value@50,0,30,6"_s;
    // Low moves to the footer, so Name becomes object 0 of the data band. The returned refs follow
    // the order of the given refs.
    QTest::newRow("an earlier object leaves, the later stays and moves up the order")
        << u"2.0 2.1"_s << QPointF(0, 4) << u"3.1 2.0"_s
        << header + u"MasterData1:Name@20,4,30,6;Value@50,0,30,6|PageFooter1:Rule@0,5,100,0;Low@0,0,10,3"_s;
}

void TestDesignerLayout::moveObjects()
{
    QFETCH(QString, refs);
    QFETCH(QPointF, delta);
    QFETCH(QString, moved);
    QFETCH(QString, bands);
    TReportTemplate report = Fixture();
    // MoveObjects returns each object's ref after the move, in the order the refs were given.
    QCOMPARE(Refs(MoveObjects(report, ParseRefs(refs), delta)), moved);
    QCOMPARE(Describe(report), bands);
}

void TestDesignerLayout::resizeBox_data()
{
    QTest::addColumn<int>("grip");
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<bool>("snap");
    QTest::addColumn<double>("minSize");
    QTest::addColumn<QRectF>("box");
    // The box before is 10,10 20×10.
    QTest::newRow("bottom right corner, snapped")
        << int(TGrip::BottomRight) << QPointF(35.4, 25.6) << true << 1.0 << QRectF(10, 10, 25, 16);
    QTest::newRow("left edge only") << int(TGrip::Left) << QPointF(12.2, 99) << true << 1.0
                                    << QRectF(12, 10, 18, 10);
    // Dragging the left edge past the right one stops at right − minSize = 29, leaving a 1 mm
    // width.
    QTest::newRow("left edge past the right keeps the least width")
        << int(TGrip::Left) << QPointF(40, 0) << true << 1.0 << QRectF(29, 10, 1, 10);
    QTest::newRow("top edge") << int(TGrip::Top) << QPointF(0, 5.4) << true << 1.0 << QRectF(10, 5, 20, 15);
    QTest::newRow("without snapping")
        << int(TGrip::Right) << QPointF(33.3, 0) << false << 1.0 << QRectF(10, 10, 23.3, 10);
    // With minSize 0, dragging the bottom above the top leaves a height of 0.
    QTest::newRow("a line may go flat")
        << int(TGrip::Bottom) << QPointF(0, 3) << true << 0.0 << QRectF(10, 10, 20, 0);
}

void TestDesignerLayout::resizeBox()
{
    QFETCH(int, grip);
    QFETCH(QPointF, point);
    QFETCH(bool, snap);
    QFETCH(double, minSize);
    QFETCH(QRectF, box);
    // The fourth argument is the grid step used for snapping.
    QCOMPARE(ResizeBox(QRectF(10, 10, 20, 10), TGrip(grip), point, 1.0, snap, minSize), box);
}

void TestDesignerLayout::gripAt_data()
{
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<int>("grip");
    // With a 0.5 mm tolerance, each corner and the middle of each edge of the 10,10 20×10 box is a
    // grip. A point inside the box away from them is none.
    QTest::newRow("top left") << QPointF(10.3, 9.8) << int(TGrip::TopLeft);
    QTest::newRow("middle of the bottom") << QPointF(20, 20.4) << int(TGrip::Bottom);
    QTest::newRow("middle of the right") << QPointF(30, 15) << int(TGrip::Right);
    QTest::newRow("inside") << QPointF(20, 15) << int(TGrip::None);
}

void TestDesignerLayout::gripAt()
{
    QFETCH(QPointF, point);
    QFETCH(int, grip);
    QCOMPARE(int(GripAt(QRectF(10, 10, 20, 10), point, 0.5)), grip);
}

void TestDesignerLayout::newObjectsGetTheirTypesSizeAndAFreeName()
{
    TReportTemplate report = Fixture();
    report.Bands[0].Objects[0].Name = u"Memo1"_s;
    // A zero-size click gets the type's default size, 30 × 6 for text, and the first free name:
    // Memo1 is taken, so Memo2.
    const TReportObject clicked = NewObject(report, TObjectType::Text, QRectF(5, 2, 0, 0));
    QCOMPARE(clicked.Name, u"Memo2"_s);
    QCOMPARE(clicked.Rect, QRectF(5, 2, 30, 6));
    // A drag with negative size is normalised to (30, 10, 20, 10). Barcodes are numbered
    // separately from Memos.
    const TReportObject dragged = NewObject(report, TObjectType::Barcode, QRectF(50, 20, -20, -10));
    QCOMPARE(dragged.Name, u"Barcode1"_s);
    QCOMPARE(dragged.Type, TObjectType::Barcode);
    QCOMPARE(dragged.Rect, QRectF(30, 10, 20, 10));
    // A line's default is 40 mm long and flat.
    QCOMPARE(NewObject(report, TObjectType::Line, QRectF(0, 0, 0, 0)).Rect, QRectF(0, 0, 40, 0));
}

void TestDesignerLayout::deleteInAnyOrder()
{
    TReportTemplate report = Fixture();
    // The refs are unsorted and contain 2.0 twice. Deleting one object must not shift another
    // pending ref, and the duplicate is removed only once, leaving Name alone in its band.
    DeleteObjects(report, ParseRefs(u"2.0 3.0 2.2 0.1 2.0"_s));
    QCOMPARE(Describe(report), u"PageHeader1:Title@0,2,50,6|ColumnHeader1:Head@0,0,30,8|"
                               "MasterData1:Name@20,0,30,6|PageFooter1:"_s);
}

void TestDesignerLayout::copyAndPasteKeepObjectsAndRenameTakenNames()
{
    TReportTemplate report = Fixture();
    report.Bands[2].Objects[1].Format = u",0.00"_s;
    report.Bands[2].Objects[1].Frame.Bottom = true;
    // The clip is bytes independent of the template, so a later change to the template leaves it
    // readable.
    const QByteArray clip = CopyObjects(report, ParseRefs(u"2.1 0.0"_s));
    report.Bands[0].Objects.removeAt(0); // the name "Title" is free again
    const QList<TObjectRef> added = PasteObjects(report, 3, clip, QPointF(1, 1));
    // Pasting appends after Rule in band 3, in template order (Title before Name) whatever order
    // the refs were copied in. The (1, 1) offset puts Title at 1,3 and Name's copy at 21,1.
    QCOMPARE(Refs(added), u"3.1 3.2"_s);
    // In template order; the taken name gets a new one of its type.
    QCOMPARE(Describe(report).section(u'|', 3),
             u"PageFooter1:Rule@0,5,100,0;Title@1,3,50,6;Memo1@21,1,30,6"_s);
    // "Name" is still taken in band 2, so the copy gets its type's first free name, Memo1. Its
    // text, format and frame come with it.
    const TReportObject &copy = report.Bands[3].Objects[2];
    QCOMPARE(copy.Text, u"text of Name"_s);
    QCOMPARE(copy.Format, u",0.00"_s);
    QVERIFY(copy.Frame.Bottom);
}

void TestDesignerLayout::pasteOfForeignBytesAddsNothing()
{
    TReportTemplate report = Fixture();
    const QString before = Describe(report);
    // Text that is not a clip, and a real clip aimed at band 9 of four, both add nothing and leave
    // the template as it was.
    QVERIFY(PasteObjects(report, 0, "just some text", {}).isEmpty());
    QVERIFY(PasteObjects(report, 0, "<html><body/></html>", {}).isEmpty());
    QVERIFY(PasteObjects(report, 9, CopyObjects(report, ParseRefs(u"0.0"_s)), {}).isEmpty());
    QCOMPARE(Describe(report), before);
}

void TestDesignerLayout::dropField_data()
{
    QTest::addColumn<int>("band");
    QTest::addColumn<bool>("withHeader");
    QTest::addColumn<QString>("added");
    QTest::addColumn<QString>("texts");
    QTest::newRow("on the data band, caption in the column header")
        << 2 << true << u"2.3 1.1"_s << u"[d.Name] 资产名称"_s;
    QTest::newRow("on the page header only the field") << 0 << true << u"0.2"_s << u"[d.Name]"_s;
    QTest::newRow("no column header to take the caption") << 1 << false << u"1.3"_s << u"[d.Name]"_s;
}

void TestDesignerLayout::dropField()
{
    QFETCH(int, band);
    QFETCH(bool, withHeader);
    QFETCH(QString, added);
    QFETCH(QString, texts);
    TReportTemplate report = Fixture();
    if (!withHeader)
        report.Bands.removeAt(1);
    const QList<TObjectRef> refs = DropField(report, band, QPointF(80, 0), u"d"_s, u"Name"_s, u"资产名称"_s);
    QCOMPARE(Refs(refs), added);
    QStringList shown;
    for (const TObjectRef &ref : refs) {
        const TReportObject &object = report.Bands[ref.Band].Objects[ref.Object];
        shown.append(object.Text);
        QCOMPARE(object.Rect.topLeft(), QPointF(80, 0));
        QCOMPARE(object.Type, TObjectType::Text);
    }
    QCOMPARE(shown.join(u' '), texts);
    // The caption above its column is bold; every new object has its own name.
    if (refs.size() == 2)
        QVERIFY(report.Bands[refs[1].Band].Objects[refs[1].Object].Font.Bold);
    // Only the first new object's name is checked here.
    QVERIFY(report.Bands[refs[0].Band].Objects[refs[0].Object].Name != QString());
}

// A cell showing one amount overflows when 999,999,999.99 in its format does not fit even at the smallest
// font; other texts and formats are not amounts.
void TestDesignerLayout::amountOverflows_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("format");
    QTest::addColumn<double>("width");
    QTest::addColumn<bool>("overflows");
    // The cell holds exactly one bracketed expression with a number format. It fits at 30 mm, fits
    // at 16 mm only by shrinking, and fails at 8 mm.
    QTest::newRow("room for the widest amount") << u"[SUM(d.OriginValue)]"_s << u",0.00"_s << 30.0 << false;
    QTest::newRow("narrow, yet fits when shrunk") << u"[SUM(d.OriginValue)]"_s << u",0.00"_s << 16.0 << false;
    QTest::newRow("too narrow at the smallest font")
        << u"[SUM(d.OriginValue)]"_s << u",0.00"_s << 8.0 << true;
    QTest::newRow("a field") << u"[d.OriginValue]"_s << u"#,##0.00"_s << 8.0 << true;
    // No format, a date format, text around the expression, or a literal number are not amounts,
    // so they never overflow at any width.
    QTest::newRow("no number format") << u"[SUM(d.OriginValue)]"_s << QString() << 8.0 << false;
    QTest::newRow("a date format") << u"[d.AccountDate]"_s << u"yyyy-mm-dd"_s << 8.0 << false;
    QTest::newRow("text around the amount") << u"合计:[SUM(d.OriginValue)]"_s << u",0.00"_s << 8.0 << false;
    QTest::newRow("literal text") << u"999,999,999.99"_s << u",0.00"_s << 8.0 << false;
}

void TestDesignerLayout::amountOverflows()
{
    QFETCH(QString, text);
    QFETCH(QString, format);
    QFETCH(double, width);
    QFETCH(bool, overflows);
    TReportObject object = Obj(u"Memo1"_s, QRectF(0, 0, width, 6));
    object.Text = text;
    object.Format = format;
    QCOMPARE(AmountOverflows(object), overflows);
    object.Type = TObjectType::Rect;
    // Only text objects are checked; the same cell as a rectangle never overflows.
    QVERIFY(!AmountOverflows(object));
}

// Amounts are measured in the report fonts, which needs the application's fonts.
QTEST_MAIN(TestDesignerLayout)
#include "test_designer_layout.moc"
