/*
 * Turns a report template and its named data sources into prepared pages of positioned items,
 * styles, pictures and barcode shapes. TPreparer first plans the template: it sorts bands into
 * titles, headers, footers, summaries and master sections with their groups and details, binds
 * field references, registers styles and creates one accumulator per aggregate call. Run then
 * walks each section's master rows and lays out each band from its objects. It breaks pages,
 * splits tall bands across them and updates the running totals that aggregates read. Problems are
 * collected in the result instead of stopping the run, and [Pages] marks are replaced once the
 * page count is final.
 */
#include "report_engine.h"

#include "barcode.h"
#include "records/picture.h"
#include "report_expression.h"
#include "report_text.h"
#include "support/errors.h"
#include "support/interaction.h"

#include <QHash>

#include <algorithm>
#include <memory>

namespace {

// Written where [Pages] stands until the last page is known.
const QChar PagesMark(0xE000);
constexpr double BarcodeTextHeight = 3.5; // mm under Code 128 bars for the code
const QColor ErrorColor(0xC0, 0x00, 0x00);

// A picture's image: raster formats decode themselves; a metafile (EMF, WMF) goes through the picture
// viewer's converter, so it prints as it shows there. Null when the bytes are no picture.
QImage ReportImage(const QByteArray &bytes)
{
    // Any format the Qt image readers recognise comes back at once; the metafile signatures are
    // checked only when that fails.
    QImage image = QImage::fromData(bytes);
    if (!image.isNull())
        return image;
    QString ext;
    // The EMF test reads a fixed offset in the header, so shorter data cannot match. The WMF test
    // accepts any of three leading signatures.
    if (bytes.size() >= 44 && bytes.mid(40, 4) == " EMF")
        ext = QStringLiteral(".emf");
    else if (bytes.startsWith("\xD7\xCD\xC6\x9A") || bytes.startsWith(QByteArray("\x01\x00\x09\x00", 4)) ||
             bytes.startsWith(QByteArray("\x02\x00\x09\x00", 4)))
        ext = QStringLiteral(".wmf");
    // Neither a raster image nor a metafile: the null image tells the caller the bytes are no
    // picture.
    if (ext.isEmpty())
        return image;
    // A converter failure becomes a null image. That bad picture then shows as an error cell
    // instead of aborting the whole preparation.
    try {
        return TPicture::FromData(bytes, ext).Image();
    } catch (const Exception &) {
        return QImage();
    }
}

// One template object prepared once per run: its text parsed with field references bound, its
// normal and error styles registered in the result, and its embedded picture decoded. Each row
// then only evaluates and lays it out.
struct TObjectPlan
{
    const TReportObject *Object = nullptr;
    TParsedText Parsed;
    int Style = 0;
    int ErrorStyle = 0;
    int Picture = -1; // the embedded picture, added once
};

// A band with everything its rows need. Source is null for a data band whose data set is unknown,
// and Problem then says why. Condition holds a group header's parsed condition.
struct TBandPlan
{
    const TReportBand *Band = nullptr;
    std::vector<TObjectPlan> Objects;
    const TReportDataSource *Source = nullptr;
    QString Problem; // the band's data set is missing
    std::unique_ptr<TExprNode> Condition;
    int DetailField = -1; // relation
    int MasterField = -1;
};

// A master data band, the group headers that came before it in the template and the detail bands
// after it. Plan pads GroupFooters to the same length as GroupHeaders, with null where a level has
// no footer, so both can be indexed by level.
struct TSection
{
    TBandPlan *Master = nullptr;
    std::vector<TBandPlan *> GroupHeaders; // outer first
    std::vector<TBandPlan *> GroupFooters; // outer first (paired with the headers)
    std::vector<TBandPlan *> Details;
};

// Running totals for one aggregate call. Accumulate adds to it whenever a band over the same
// Source places a row. StartPage clears Page scope, and OpenGroup clears Group scope when it opens
// the header named in GroupFooter.
struct TAccumulator
{
    enum TScope
    {
        Report,
        Page,
        Group
    };
    TScope Scope = Report;
    const TReportDataSource *Source = nullptr; // rows of bands over this data set count
    // GroupFooter holds whatever GroupFooterFor returned, which for a known group is that level's
    // header plan.
    const TBandPlan *GroupFooter = nullptr;    // Group: reset when its group starts
    const TExprNode *Argument = nullptr;       // null for COUNT()
    // Sum adds only values that ReportNumber reads as numbers, while Count counts every non-null
    // value, or every row for COUNT(). AVG therefore divides by all counted values.
    double Sum = 0;
    qint64 Count = 0;
    QVariant Min;
    QVariant Max;

    // Min and Max become invalid again, so the next value placed always replaces them.
    void Reset()
    {
        Sum = 0;
        Count = 0;
        Min.clear();
        Max.clear();
    }
};

// One laid-out band: primitives relative to the band's top left, and its height.
struct TBandContent
{
    std::vector<TPreparedItem> Items;
    std::vector<bool> NeedsPages; // parallel to Items: text holding the [Pages] mark
    // Starts at the band's design height; Layout raises it to the bottom of its lowest item.
    double Height = 0;
};

// Holds the state of one preparation run, and Prepare builds a fresh one each time. It is also the
// expression context: expressions evaluated during layout read each data set's current row, the
// page being filled and the accumulators through it.
class TPreparer : public TExprContext
{
public:
    // Keeps references, not copies, to the engine's template, data sets and callbacks. That works
    // because the preparer lives only inside the Prepare call that creates it.
    TPreparer(const TReportTemplate &report, const QMap<QString, const TReportDataSource *> &dataSets,
              const std::function<bool(const QString &, QString &)> &variables,
              const std::function<bool(int)> &progress, const QDateTime &now)
        : m_template(report), m_dataSets(dataSets), m_variables(variables), m_progress(progress), m_now(now)
    {
    }

    // The order matters. Plan registers styles, pictures and accumulators before anything is
    // placed. The first StartPage places the titles. Sections run in template order, and summaries
    // follow with m_inData cleared, so a page break inside them shows no column headers. The page
    // count is filled last, once it is final.
    TPreparedReport Run()
    {
        m_result.Title = m_template.Title;
        Plan();
        StartPage(true);
        for (TSection &section : m_sections) {
            if (m_stopped)
                break;
            RunSection(section);
        }
        m_inData = false;
        if (!m_stopped) {
            for (TBandPlan *summary : m_summaries)
                Place(*summary);
            FinishPage();
        }
        // A stop from the progress callback skips the summaries, but FillPageCount still runs for
        // the pages already made.
        if (m_stopped)
            m_result.Problems.append(QStringLiteral("报表没有做完: 已停止"));
        FillPageCount();
        return std::move(m_result);
    }

    // Expression context.
    QVariant FieldValue(const TExprNode &field) const override
    {
        // Resolve leaves DataSet null for an unknown reference. The message then tells an unknown
        // data set apart from an unknown field by whether the source name is among the data sets.
        if (!field.DataSet)
            throw EReportError(m_dataSets.contains(field.Source)
                                   ? QStringLiteral("字段 %1.%2 不存在").arg(field.Source, field.Name)
                                   : QStringLiteral("数据集 %1 不存在").arg(field.Source));
        const int row = RowOf(field.DataSet);
        // With no current row, or with a row past the end such as in an empty set, a field reads
        // as null instead of failing.
        if (row < 0 || row >= RowCount(field.DataSet))
            return QVariant();
        return field.DataSet->Value(row, field.FieldIndex);
    }

    QVariant VariableValue(const TExprNode &variable) const override
    {
        const QString &name = variable.Name;
        // Built-in names compare without regard to case and are checked before the caller's
        // callback, so a caller variable with one of these names is never asked for. Page is the
        // count of pages made so far, which is the one-based number of the page being filled.
        if (name.compare(QLatin1String("Page"), Qt::CaseInsensitive) == 0)
            return qlonglong(m_result.Pages.size());
        // The total is not known yet, so the mark is returned. Evaluate notices it, and
        // FillPageCount puts the number in its place after the last page.
        if (name.compare(QLatin1String("Pages"), Qt::CaseInsensitive) == 0)
            return QString(PagesMark);
        if (name.compare(QLatin1String("Date"), Qt::CaseInsensitive) == 0)
            return m_now.date();
        if (name.compare(QLatin1String("Time"), Qt::CaseInsensitive) == 0)
            return m_now.time().toString(QStringLiteral("HH:mm:ss"));
        if (name.compare(QLatin1String("Line"), Qt::CaseInsensitive) == 0)
            return qlonglong(m_line);
        // The callback may be empty. An unknown name throws, and the caller shows the message in
        // the cell.
        QString value;
        if (m_variables && m_variables(name, value))
            return value;
        throw EReportError(QStringLiteral("变量 %1 不存在").arg(name));
    }

    QVariant AggregateValue(const TExprNode &call) const override
    {
        // An aggregate call that was given no accumulator index reads as null.
        if (call.Aggregate < 0)
            return QVariant();
        const TAccumulator &total = m_accumulators.at(size_t(call.Aggregate));
        // Names compare with case. Any name other than SUM, COUNT, AVG and MIN returns the
        // maximum.
        if (call.Name == QLatin1String("SUM"))
            return total.Sum;
        if (call.Name == QLatin1String("COUNT"))
            return qlonglong(total.Count);
        // AVG of zero counted values is null rather than a division by zero.
        if (call.Name == QLatin1String("AVG"))
            return total.Count > 0 ? QVariant(total.Sum / double(total.Count)) : QVariant();
        if (call.Name == QLatin1String("MIN"))
            return total.Min;
        return total.Max;
    }

private:
    // --- planning -------------------------------------------------------------------------------------

    void Plan()
    {
        // Index 0 of Styles is a default-constructed style, put there before any object registers
        // its own.
        m_result.Styles.push_back(TPreparedStyle());
        m_plans.reserve(size_t(m_template.Bands.size()));
        for (const TReportBand &band : m_template.Bands)
            m_plans.push_back(PlanBand(band));

        TSection *section = nullptr;
        std::vector<TBandPlan *> pendingGroups;
        // Bands are sorted in template order. Group headers wait in pendingGroups until the next
        // master data band claims them, and detail bands and group footers attach to the latest
        // section.
        for (auto &plan : m_plans) {
            TBandPlan *band = plan.get();
            switch (band->Band->Type) {
            case TBandType::ReportTitle:
                m_titles.push_back(band);
                break;
            case TBandType::PageHeader:
                m_pageHeaders.push_back(band);
                break;
            case TBandType::ColumnHeader:
                m_columnHeaders.push_back(band);
                break;
            case TBandType::PageFooter:
                m_pageFooters.push_back(band);
                break;
            case TBandType::ReportSummary:
                m_summaries.push_back(band);
                break;
            case TBandType::GroupHeader:
                pendingGroups.push_back(band);
                break;
            case TBandType::MasterData:
                m_sections.push_back(TSection());
                section = &m_sections.back();
                section->Master = band;
                // The moved-from vector is left valid but unspecified, so clearing it makes sure
                // the next section's headers start from empty.
                section->GroupHeaders = std::move(pendingGroups);
                pendingGroups.clear();
                break;
            case TBandType::DetailData:
                if (section)
                    section->Details.push_back(band);
                else
                    Problem(QStringLiteral("明细数据区 %1 前面没有主数据区").arg(band->Band->Name));
                break;
            case TBandType::GroupFooter:
                // Footers close the groups from the inside out.
                if (section && section->GroupFooters.size() < section->GroupHeaders.size())
                    section->GroupFooters.insert(section->GroupFooters.begin(), band);
                else
                    Problem(QStringLiteral("分组页脚 %1 没有对应的分组页眉").arg(band->Band->Name));
                break;
            }
        }
        for (TBandPlan *header : pendingGroups)
            Problem(QStringLiteral("分组页眉 %1 后面没有主数据区").arg(header->Band->Name));
        for (TSection &each : m_sections) {
            // Footers pair with the innermost headers; the outer ones without a footer get none.
            while (each.GroupFooters.size() < each.GroupHeaders.size())
                each.GroupFooters.insert(each.GroupFooters.begin(), nullptr);
        }
        // Aggregates are planned only after all sections exist, because SectionOf and
        // GroupFooterFor search them.
        for (auto &plan : m_plans)
            PlanAggregates(*plan);
        // Page footers are stacked at the foot of every page, so their combined height is taken
        // off the body's limit.
        for (const TBandPlan *footer : m_pageFooters)
            m_footerHeight += footer->Band->Height;
    }

    std::unique_ptr<TBandPlan> PlanBand(const TReportBand &band)
    {
        auto plan = std::make_unique<TBandPlan>();
        plan->Band = &band;
        // For as long as this object lives, problems found while planning the band are prefixed
        // with its name.
        const TWhere where(*this, band);
        const bool data = band.Type == TBandType::MasterData || band.Type == TBandType::DetailData;
        if (data) {
            // An unknown or empty name gives a null source. The band still plans, and its field
            // cells later show the problem instead of values.
            plan->Source = m_dataSets.value(band.DataSet);
            if (!plan->Source) {
                plan->Problem = band.DataSet.isEmpty()
                                    ? QStringLiteral("数据区 %1 没有指定数据集").arg(band.Name)
                                    : QStringLiteral("数据集 %1 不存在").arg(band.DataSet);
                Problem(plan->Problem);
            }
        }
        if (band.Type == TBandType::GroupHeader) {
            QString condition = band.Condition.trimmed();
            // The condition may be written with or without surrounding brackets: "[X]" is parsed
            // as "X".
            if (condition.startsWith(QLatin1Char('[')) && condition.endsWith(QLatin1Char(']')))
                condition = condition.mid(1, condition.size() - 2);
            QString error;
            plan->Condition = ParseReportExpression(condition, error);
            if (plan->Condition)
                Resolve(*plan->Condition);
            else
                Problem(QStringLiteral("分组条件 %1: %2").arg(band.Condition, error));
        }
        if (band.Type == TBandType::DetailData && !band.Relation.isEmpty())
            plan->DetailField = -2; // resolved when the master is known
        for (const TReportObject &object : band.Objects) {
            // The inner scope adds the object's text to messages and restores the band-only prefix
            // when it ends.
            const TWhere where(*this, band, object.Text);
            TObjectPlan objectPlan;
            objectPlan.Object = &object;
            objectPlan.Parsed = ParseReportText(object.Text);
            if (!objectPlan.Parsed.Error.isEmpty())
                Problem(objectPlan.Parsed.Error);
            for (auto &part : objectPlan.Parsed.Parts) {
                if (part.Expr)
                    Resolve(*part.Expr);
            }
            TPreparedStyle style;
            style.Font = object.Font;
            style.Color = object.Color;
            style.Fill = object.Fill;
            style.Alignment = object.Alignment;
            style.Frame = object.Frame;
            style.LineWidth = object.LineWidth;
            // Each object gets two styles that differ only in colour: an error cell keeps its
            // font, fill and frame but uses ErrorColor.
            objectPlan.Style = m_result.AddStyle(style);
            style.Color = ErrorColor;
            objectPlan.ErrorStyle = m_result.AddStyle(style);
            // An embedded picture is decoded once per run. If it does not decode, Picture stays
            // -1, and LayoutPicture shows an error mark there.
            if (object.Type == TObjectType::Picture && !object.Picture.isEmpty()) {
                QImage image = ReportImage(object.Picture);
                if (!image.isNull()) {
                    m_result.Pictures.push_back(std::move(image));
                    objectPlan.Picture = int(m_result.Pictures.size()) - 1;
                }
            }
            plan->Objects.push_back(std::move(objectPlan));
        }
        return plan;
    }

    // Binds field references to their data sets; missing ones are noted once and show as errors.
    void Resolve(TExprNode &root)
    {
        // Only field nodes are bound; every other kind of node is left as it is.
        VisitExpr(root, [this](TExprNode &node) {
            if (node.Kind != TExprNode::Field)
                return;
            node.DataSet = m_dataSets.value(node.Source);
            if (!node.DataSet) {
                Problem(QStringLiteral("数据集 %1 不存在").arg(node.Source));
                return;
            }
            node.FieldIndex = node.DataSet->FieldIndex(node.Name);
            if (node.FieldIndex < 0) {
                Problem(QStringLiteral("字段 %1.%2 不存在").arg(node.Source, node.Name));
                // Clearing DataSet makes FieldValue throw for this node at evaluation time, so the
                // cell shows the error. Problem drops duplicates, so the message appears once.
                node.DataSet = nullptr;
            }
        });
    }

    void PlanAggregates(TBandPlan &plan)
    {
        const TBandType type = plan.Band->Type;
        for (TObjectPlan &object : plan.Objects) {
            for (auto &part : object.Parsed.Parts) {
                if (!part.Expr)
                    continue;
                // Each aggregate node gets its own accumulator, even when two calls look alike.
                VisitExpr(*part.Expr, [&](TExprNode &node) {
                    if (!node.IsAggregate())
                        return;
                    TAccumulator total;
                    total.Argument = node.Args.empty() ? nullptr : node.Args.front().get();
                    if (total.Argument) {
                        VisitExpr(*node.Args.front(), [&total](TExprNode &inner) {
                            // The data set of the first field in the argument decides whose rows
                            // are counted. Without a field, the band's own section master is used,
                            // and failing that the first section's master.
                            if (inner.Kind == TExprNode::Field && !total.Source)
                                total.Source = inner.DataSet;
                        });
                    }
                    const TSection *section = SectionOf(plan);
                    if (!total.Source && section && section->Master)
                        total.Source = section->Master->Source;
                    // Every section was created with a master, so front().Master is never null
                    // here.
                    if (!total.Source && !m_sections.empty())
                        total.Source = m_sections.front().Master->Source;
                    // Page headers and footers reset per page, and group headers and footers reset
                    // per group. Titles, summaries and data bands keep Report scope.
                    if (type == TBandType::PageFooter || type == TBandType::PageHeader) {
                        total.Scope = TAccumulator::Page;
                    } else if (type == TBandType::GroupFooter || type == TBandType::GroupHeader) {
                        total.Scope = TAccumulator::Group;
                        total.GroupFooter = GroupFooterFor(plan);
                    }
                    // The index stored in the node is how AggregateValue finds these totals later.
                    node.Aggregate = int(m_accumulators.size());
                    m_accumulators.push_back(total);
                });
            }
        }
    }

    // A linear search over all sections. Bands outside them, such as titles and page footers, give
    // null.
    const TSection *SectionOf(const TBandPlan &plan) const
    {
        for (const TSection &section : m_sections) {
            if (section.Master == &plan)
                return &section;
            for (const TBandPlan *band : section.GroupHeaders)
                if (band == &plan)
                    return &section;
            for (const TBandPlan *band : section.GroupFooters)
                if (band == &plan)
                    return &section;
            for (const TBandPlan *band : section.Details)
                if (band == &plan)
                    return &section;
        }
        return nullptr;
    }

    // A group header's totals are those of its group: the footer of the same level stands for it.
    const TBandPlan *GroupFooterFor(const TBandPlan &plan) const
    {
        // Finding a band as a level's footer also returns that level's header, so header and
        // footer totals are cleared together by OpenGroup. A band found at no level is returned
        // itself.
        for (const TSection &section : m_sections) {
            for (size_t level = 0; level < section.GroupHeaders.size(); ++level) {
                if (section.GroupHeaders[level] == &plan || section.GroupFooters[level] == &plan)
                    return section.GroupHeaders[level];
            }
        }
        return &plan;
    }

    // A message names the band and the expression it was met in, so a script's log says where to look.
    void Problem(const QString &message)
    {
        const QString full = m_where.isEmpty() ? message : QStringLiteral("%1: %2").arg(m_where, message);
        // The same missing field met on every row is reported only once.
        if (!m_result.Problems.contains(full))
            m_result.Problems.append(full);
    }

    // The place problems are met in while it lives: the band and, when given, the object's text.
    class TWhere
    {
    public:
        // Saves the caller's prefix and restores it in the destructor, so nested scopes for a band
        // and then an object unwind correctly.
        TWhere(TPreparer &preparer, const TReportBand &band, const QString &text = QString())
            : m_preparer(preparer), m_saved(preparer.m_where)
        {
            QString shown = text.simplified();
            // A long text is cut to 77 characters plus three dots, which keeps the prefix at most
            // 80 characters.
            if (shown.size() > 80)
                shown = shown.left(77) + QStringLiteral("...");
            m_preparer.m_where = shown.isEmpty() ? QStringLiteral("数据区 %1").arg(band.Name)
                                                 : QStringLiteral("数据区 %1 的 %2").arg(band.Name, shown);
        }
        ~TWhere() { m_preparer.m_where = m_saved; }
        TWhere(const TWhere &) = delete;
        TWhere &operator=(const TWhere &) = delete;

    private:
        TPreparer &m_preparer;
        QString m_saved;
    };

    static int RowCount(const TReportDataSource *source) { return source ? source->RowCount() : 0; }

    // The row a field reads: the data band's row, or outside the data set's bands its current row.
    int RowOf(const TReportDataSource *source) const
    {
        // m_rows holds the row of each source whose bands are running. Entries are overwritten but
        // never removed, so after a section its master still reads as its last row, for example in
        // the summaries.
        const auto found = m_rows.constFind(source);
        return found != m_rows.constEnd() ? *found : source->CurrentRow();
    }

    // --- data -----------------------------------------------------------------------------------------

    void RunSection(TSection &section)
    {
        TBandPlan &master = *section.Master;
        m_inData = true;
        // Each section starts its own run of column headers, even on a page that already shows
        // them.
        m_columnHeadersShown = false;
        ShowColumnHeaders();
        const int rows = RowCount(master.Source);
        const size_t levels = section.GroupHeaders.size();
        std::vector<QString> groupValues(levels);
        bool anyRow = false;
        // With no source, rows is 0, so the loop below never runs, and the band is placed just
        // once.
        if (!master.Source) {
            // The band shows once, with its missing fields marked, rather than disappearing.
            m_line = 1;
            Place(master);
        }
        for (int row = 0; row < rows && !m_stopped; ++row) {
            // The row must be set before the group conditions are evaluated, because GroupValue
            // reads fields through RowOf.
            m_rows[master.Source] = row;
            // The outermost group whose value changed, and every group inside it, closes and opens again.
            size_t changed = levels;
            // Example: with groups [Dept, Kind] going from (A, x) to (A, y), changed is 1 and only
            // Kind closes and reopens. Going from (A, x) to (B, x), changed is 0 and both do. On
            // the first row, changed is 0 and every group opens.
            for (size_t level = 0; level < levels; ++level) {
                const QString value = GroupValue(*section.GroupHeaders[level]);
                if (!anyRow || value != groupValues[level]) {
                    changed = level;
                    break;
                }
            }
            // Footers should show the closing group's last row, so the row is set back by one
            // while they are placed.
            if (anyRow && changed < levels) {
                m_rows[master.Source] = row - 1;
                CloseGroups(section, changed);
                m_rows[master.Source] = row;
            }
            for (size_t level = anyRow ? changed : 0; level < levels; ++level) {
                groupValues[level] = GroupValue(*section.GroupHeaders[level]);
                OpenGroup(section, level, row, rows);
            }
            anyRow = true;
            // Keeps the master row and all of its related detail rows on one page when they fit on
            // one.
            if (master.Band->KeepTogether && !section.Details.empty())
                KeepTogether(master.Band->Height + DetailHeight(section, master, row));
            // [Line] counts master rows from 1 within the section.
            PlaceDataRow(master, row + 1);
            for (TBandPlan *detail : section.Details)
                RunDetail(*detail, master, row);
        }
        // After the last row, every open group closes with the row still set to the last one.
        if (anyRow) {
            m_rows[master.Source] = rows - 1;
            CloseGroups(section, 0);
        }
        EndColumns();
        m_inData = false;
    }

    QString GroupValue(const TBandPlan &header)
    {
        // A failing condition is noted and read as an empty value, so consecutive rows that fail
        // fall into one group.
        if (!header.Condition)
            return QString();
        try {
            return EvaluateReportExpr(*header.Condition, *this).toString();
        } catch (const EReportError &error) {
            Problem(error.Message());
            return QString();
        }
    }

    void OpenGroup(TSection &section, size_t level, int row, int rows)
    {
        TBandPlan &header = *section.GroupHeaders[level];
        // Clears the totals keyed to this header. That covers both its own aggregates and its
        // footer's, since GroupFooterFor maps both to the header.
        for (TAccumulator &total : m_accumulators) {
            if (total.Scope == TAccumulator::Group && total.GroupFooter == &header)
                total.Reset();
        }
        if (header.Band->KeepTogether) {
            // The group's rows at their nominal heights: a group that fits on a page starts on one.
            int count = 0;
            const QString value = GroupValue(header);
            const int saved = m_rows.value(section.Master->Source);
            // Counts the rows from here whose condition matches. Example: if rows 3 to 7 share the
            // value and row 8 differs, count is 5. The master row is restored afterwards.
            for (int next = row; next < rows; ++next, ++count) {
                m_rows[section.Master->Source] = next;
                if (GroupValue(header) != value)
                    break;
            }
            m_rows[section.Master->Source] = saved;
            const TBandPlan *footer = section.GroupFooters[level];
            // A nominal estimate: header, plus the master rows with their height divided among the
            // columns that sit side by side, plus any footer.
            KeepTogether(header.Band->Height +
                         count * section.Master->Band->Height / section.Master->Band->Columns +
                         (footer ? footer->Band->Height : 0));
        }
        // The header starts below any row of records still side by side.
        EndColumns();
        Place(header);
    }

    void CloseGroups(TSection &section, size_t fromLevel)
    {
        EndColumns();
        // Places footers from the innermost level outwards. The postfix decrement stops at
        // fromLevel without wrapping: with three levels and fromLevel 1, footers 2 and then 1 are
        // placed.
        for (size_t level = section.GroupHeaders.size(); level-- > fromLevel;) {
            if (TBandPlan *footer = section.GroupFooters[level])
                Place(*footer);
        }
    }

    double DetailHeight(const TSection &section, const TBandPlan &master, int row)
    {
        double height = 0;
        // Uses design heights times the number of related rows, so the estimate ignores any growth
        // from stretched text.
        for (const TBandPlan *detail : section.Details)
            height += detail->Band->Height * double(DetailRows(*detail, master, row).size());
        return height;
    }

    // The rows of a detail band that belong to the master row: those whose relation field equals the
    // master's, or all.
    std::vector<int> DetailRows(const TBandPlan &detail, const TBandPlan &master, int masterRow)
    {
        std::vector<int> rows;
        const int count = RowCount(detail.Source);
        // With no relation, or no master rows to match, every detail row belongs to each master
        // row.
        if (detail.Band->Relation.isEmpty() || !master.Source) {
            for (int row = 0; row < count; ++row)
                rows.push_back(row);
            return rows;
        }
        // The index is built lazily on the first master row and cached per detail band for the
        // rest of the run.
        auto &index = m_relations[&detail];
        if (!index.Built) {
            index.Built = true;
            // The relation reads "detail field = master field", with the detail side first. Any
            // other number of '=' makes it unusable.
            const QStringList sides = detail.Band->Relation.split(QLatin1Char('='));
            const int detailField = sides.size() == 2 ? detail.Source->FieldIndex(sides[0].trimmed()) : -1;
            index.MasterField = sides.size() == 2 ? master.Source->FieldIndex(sides[1].trimmed()) : -1;
            if (detailField < 0 || index.MasterField < 0) {
                Problem(QStringLiteral("明细数据区 %1 的关联 \"%2\" 不能使用")
                            .arg(detail.Band->Name, detail.Band->Relation));
            } else {
                for (int row = 0; row < count; ++row)
                    index.Rows[detail.Source->Value(row, detailField).toString()].push_back(row);
            }
        }
        // An unusable relation gives no detail rows; its problem was reported once when the index
        // was built.
        if (index.MasterField < 0)
            return rows;
        // A master value that no detail row has returns an empty list.
        return index.Rows.value(master.Source->Value(masterRow, index.MasterField).toString());
    }

    void RunDetail(TBandPlan &detail, const TBandPlan &master, int masterRow)
    {
        if (!detail.Source)
            return;
        const std::vector<int> rows = DetailRows(detail, master, masterRow);
        for (size_t i = 0; i < rows.size() && !m_stopped; ++i) {
            m_rows[detail.Source] = rows[i];
            // [Line] restarts at 1 for each master row's details.
            PlaceDataRow(detail, int(i) + 1);
        }
        EndColumns();
    }

    // Places one row of a data band; line is its number in the band ([Line]).
    void PlaceDataRow(TBandPlan &band, int line)
    {
        if (m_stopped)
            return;
        m_line = line;
        const int columns = std::max(1, band.Band->Columns);
        TBandContent content = Layout(band);
        // Continues a row of records already started: the record goes right of the previous one at
        // the same top, with no page-break check. m_y does not move until EndColumns.
        if (columns > 1 && m_columnBand == &band && m_column < columns) {
            // The next column of the row of records started already.
            Accumulate(band);
            Emit(content, m_columnTop, m_column * ColumnWidth(*band.Band));
            m_columnBottom = std::max(m_columnBottom, m_columnTop + content.Height);
            ++m_column;
            return;
        }
        // A different band, or a full row of records, ends the previous row before this one
        // starts.
        EndColumns();
        if (band.Band->StartNewPage && !AtPageStart())
            NewPage();
        // The AtPageStart test stops an oversized band from breaking page after page; EmitFlowing
        // splits it instead.
        if (m_y + content.Height > Limit() && !AtPageStart())
            NewPage();
        // Totals are added after any page break, because NewPage clears page totals, so the row
        // counts on the page it prints on.
        Accumulate(band);
        if (columns > 1) {
            m_columnBand = &band;
            m_column = 1;
            m_columnTop = m_y;
            m_columnBottom = m_y + content.Height;
            Emit(content, m_y, 0);
            return;
        }
        EmitFlowing(content);
    }

    double ColumnWidth(const TReportBand &band) const
    {
        const int columns = std::max(1, band.Columns);
        // Returns the step between column lefts, which is the column width plus the gap. Example:
        // with a content width of 180, 3 columns and a gap of 6, (180 − 12) / 3 + 6 = 62, so the
        // columns start at 0, 62 and 124.
        return (m_template.Page.ContentWidth() - band.ColumnGap * (columns - 1)) / columns + band.ColumnGap;
    }

    // Ends a row of records side by side: the next band starts under its tallest record.
    void EndColumns()
    {
        if (!m_columnBand)
            return;
        m_y = m_columnBottom;
        m_columnBand = nullptr;
        m_column = 0;
    }

    void Accumulate(const TBandPlan &band)
    {
        for (TAccumulator &total : m_accumulators) {
            // A band with no source adds to no totals, even to accumulators whose Source is null.
            if (total.Source != band.Source || !band.Source)
                continue;
            QVariant value;
            // A failing or null argument skips this accumulator for the row. COUNT() has no
            // argument, so value stays invalid and every row counts.
            if (total.Argument) {
                try {
                    value = EvaluateReportExpr(*total.Argument, *this);
                } catch (const EReportError &error) {
                    Problem(error.Message());
                    continue;
                }
                if (value.isNull())
                    continue;
            }
            ++total.Count;
            double number = 0;
            // A non-numeric value is still counted and still takes part in Min and Max.
            if (ReportNumber(value, number))
                total.Sum += number;
            if (value.isValid()) {
                if (!total.Min.isValid() || Less(value, total.Min))
                    total.Min = value;
                if (!total.Max.isValid() || Less(total.Max, value))
                    total.Max = value;
            }
        }
    }

    static bool Less(const QVariant &a, const QVariant &b)
    {
        double x = 0, y = 0;
        // Two numbers compare numerically, so 10 is above 9 whatever their stored types. Other
        // pairs use QVariant::compare, and an unordered pair counts as not less.
        if (ReportNumber(a, x) && ReportNumber(b, y))
            return x < y;
        return QVariant::compare(a, b) == QPartialOrdering::Less;
    }

    // --- pages ----------------------------------------------------------------------------------------

    double Limit() const
    {
        const TPageSetup &page = m_template.Page;
        // The bottom of the body: the page height, minus the bottom margin, minus the space kept
        // for the page footers.
        return page.PageSize().height() - page.Margins.bottom() - m_footerHeight;
    }

    // The small tolerance absorbs rounding in the summed heights.
    bool AtPageStart() const { return m_y <= m_bodyTop + 0.001; }

    // The report title comes first on the first page, above its page header.
    void StartPage(bool first = false)
    {
        TPreparedPage page;
        page.Size = m_template.Page.PageSize();
        // Pages of a list hold about as much as the one before.
        if (!m_result.Pages.empty())
            page.Items.reserve(m_result.Pages.back().Items.size() + 8);
        m_result.Pages.push_back(std::move(page));
        m_y = m_template.Page.Margins.top();
        m_bodyTop = m_y;
        // Page totals are cleared before the page headers are placed.
        for (TAccumulator &total : m_accumulators) {
            if (total.Scope == TAccumulator::Page)
                total.Reset();
        }
        if (first) {
            for (TBandPlan *title : m_titles)
                Place(*title);
        }
        for (TBandPlan *header : m_pageHeaders)
            Place(*header);
        // Setting the body top below the headers makes AtPageStart true straight after them, so a
        // band that does not fit is not pushed to yet another page.
        m_bodyTop = m_y;
        m_columnHeadersShown = false;
        // During data bands, column headers repeat on every new page.
        if (m_inData)
            ShowColumnHeaders();
    }

    void ShowColumnHeaders()
    {
        // The flag keeps headers from showing twice on one page; StartPage and RunSection clear
        // it.
        if (m_columnHeadersShown)
            return;
        m_columnHeadersShown = true;
        for (TBandPlan *header : m_columnHeaders) {
            TBandContent content = Layout(*header);
            EmitFlowing(content);
        }
        m_bodyTop = m_y;
    }

    void FinishPage()
    {
        // Footers are drawn from the limit down, in the reserved space above the bottom margin,
        // however full the page is.
        double y = Limit();
        for (TBandPlan *footer : m_pageFooters) {
            TBandContent content = Layout(*footer);
            Emit(content, y, 0);
            y += footer->Band->Height;
        }
        // The callback gets the number of pages made so far; returning false stops the run.
        if (m_progress && !m_progress(int(m_result.Pages.size())))
            m_stopped = true;
    }

    // After a stop the last page is finished: nothing more is placed.
    void NewPage()
    {
        FinishPage();
        if (!m_stopped)
            StartPage();
    }

    // A block of the given height starts on a new page when it does not fit here but fits on an empty page.
    void KeepTogether(double height)
    {
        // Example: with a limit of 280, a body top of 20 and m_y at 250, a block of 40 breaks the
        // page, since 290 > 280 and 40 ≤ 260. A block of 300 stays and flows across pages.
        const double room = Limit() - m_bodyTop;
        if (!AtPageStart() && m_y + height > Limit() && height <= room)
            NewPage();
    }

    void Place(TBandPlan &band)
    {
        if (band.Band->StartNewPage && !AtPageStart())
            NewPage();
        TBandContent content = Layout(band);
        if (m_y + content.Height > Limit() && !AtPageStart())
            NewPage();
        EmitFlowing(content);
    }

    // Puts a band at the current position; a band taller than the rest of the page goes on over the next
    // pages, its text split between lines.
    void EmitFlowing(TBandContent &content)
    {
        // Each pass emits the part that fits and continues the rest at the top of the next page,
        // until the rest fits or a stop ends the run.
        while (m_y + content.Height > Limit() + 0.001 && !m_stopped) {
            const double room = Limit() - m_y;
            // With no room left, the position is already at or past the limit, so only the page
            // breaks.
            if (room <= 0) {
                NewPage();
                continue;
            }
            TBandContent rest;
            TBandContent here;
            for (size_t i = 0; i < content.Items.size(); ++i) {
                TPreparedItem &item = content.Items[i];
                const bool pages = content.NeedsPages[i];
                if (item.Box.bottom() <= room + 0.001) {
                    here.Items.push_back(item);
                    here.NeedsPages.push_back(pages);
                    continue;
                }
                if ((item.Kind == TPreparedKind::Text || item.Kind == TPreparedKind::Rect) &&
                    item.Box.top() < room) {
                    // A box that crosses the foot of the page is cut there: its lines that fit stay, the
                    // others go on at the top of the next page.
                    TPreparedItem top = item;
                    top.Box.setBottom(room);
                    TPreparedItem bottom = item;
                    // The lower part begins at the top of the rest, that is, at the top of the
                    // next page's body.
                    bottom.Box = QRectF(item.Box.left(), 0, item.Box.width(), item.Box.bottom() - room);
                    if (item.Kind == TPreparedKind::Text && item.LineHeight > 0) {
                        const QStringList lines = item.Text.split(QLatin1Char('\n'));
                        const double firstLine = item.Box.top() + item.TextTop;
                        // Example: with room 50, a box top of 40, a TextTop of 2 and a line height
                        // of 4, the first line starts at 42, and int((50 − 42) / 4) = 2 lines fit.
                        // The remaining lines then start at max(0, 42 + 8 − 50) = 0.
                        const int fit = std::clamp(int((room - firstLine) / item.LineHeight + 1e-9), 0,
                                                   int(lines.size()));
                        top.Text = lines.mid(0, fit).join(QLatin1Char('\n'));
                        bottom.Text = lines.mid(fit).join(QLatin1Char('\n'));
                        bottom.TextTop = std::max(0.0, firstLine + fit * item.LineHeight - room);
                        bottom.Box.setHeight(std::max(
                            bottom.Box.height(), bottom.TextTop + (lines.size() - fit) * item.LineHeight));
                    }
                    here.Items.push_back(top);
                    here.NeedsPages.push_back(pages);
                    rest.Items.push_back(bottom);
                    rest.NeedsPages.push_back(pages);
                    continue;
                }
                // Whatever cannot be split moves on to the next page whole.
                TPreparedItem moved = item;
                // An item starting above the cut moves up by its own top and so begins the rest;
                // an item below the cut keeps its place relative to it.
                const double shift = std::min(item.Box.top(), room);
                moved.Box.translate(0, -shift);
                rest.Items.push_back(moved);
                rest.NeedsPages.push_back(pages);
            }
            // The part kept here fills exactly the room left on the page.
            here.Height = room;
            // The rest is at least the band's remaining height, and grows to reach its lowest
            // item.
            double restHeight = content.Height - room;
            for (const TPreparedItem &item : rest.Items)
                restHeight = std::max(restHeight, item.Box.bottom());
            rest.Height = restHeight;
            if (here.Items.empty() && AtPageStart()) {
                // Nothing of it fits even an empty page: print it cut rather than loop.
                break;
            }
            Emit(here, m_y, 0);
            NewPage();
            content = std::move(rest);
        }
        Emit(content, m_y, 0);
        m_y += content.Height;
    }

    void Emit(const TBandContent &content, double top, double left)
    {
        // After a stop nothing more is added to the last page.
        if (m_stopped)
            return;
        TPreparedPage &page = m_result.Pages.back();
        // Items are relative to the band; this puts them at the left margin plus the column offset
        // and at the given page y.
        const double x = m_template.Page.Margins.left() + left;
        for (size_t i = 0; i < content.Items.size(); ++i) {
            TPreparedItem item = content.Items[i];
            item.Box.translate(x, top);
            // Records the page and item index of each [Pages] item. The indexes stay valid because
            // items are only ever appended.
            if (content.NeedsPages[i])
                m_pagesItems.push_back({int(m_result.Pages.size()) - 1, int(page.Items.size())});
            page.Items.push_back(std::move(item));
        }
    }

    void FillPageCount()
    {
        const QString count = QString::number(m_result.Pages.size());
        for (const auto &[page, item] : m_pagesItems) {
            TPreparedItem &text = m_result.Pages[size_t(page)].Items[size_t(item)];
            // Example: on a 3-page report, every mark becomes "3". A numeric cell then rereads its
            // number from the new text.
            text.Text.replace(PagesMark, count);
            if (text.IsNumber)
                text.Number = text.Text.toDouble();
        }
    }

    // --- one band -------------------------------------------------------------------------------------

    TBandContent Layout(TBandPlan &band)
    {
        TBandContent content;
        content.Height = band.Band->Height;
        // The band grows to the bottom of its lowest item, such as a stretched text.
        for (TObjectPlan &object : band.Objects) {
            const size_t first = content.Items.size();
            LayoutObject(band, object, content);
            for (size_t i = first; i < content.Items.size(); ++i)
                content.Height = std::max(content.Height, content.Items[i].Box.bottom());
        }
        // Framed boxes that reach the band's bottom follow a band that grew, so the rows of a table stay
        // closed.
        if (content.Height > band.Band->Height + 0.001) {
            for (size_t i = 0; i < content.Items.size(); ++i) {
                TPreparedItem &item = content.Items[i];
                if (item.Kind != TPreparedKind::Text && item.Kind != TPreparedKind::Rect)
                    continue;
                // The 0.01 tolerance lets boxes drawn to the band's bottom match despite rounding.
                if (std::abs(item.Box.bottom() - band.Band->Height) < 0.01)
                    item.Box.setBottom(content.Height);
            }
        }
        return content;
    }

    void LayoutObject(TBandPlan &band, TObjectPlan &plan, TBandContent &content)
    {
        const TReportObject &object = *plan.Object;
        const QRectF box = object.Rect;
        // Errors met while laying out this object name it in the problem list.
        const TWhere where(*this, *band.Band, object.Text);
        switch (object.Type) {
        case TObjectType::Line: {
            TPreparedItem item;
            item.Kind = TPreparedKind::Line;
            item.Style = plan.Style;
            item.Box = box;
            Add(content, std::move(item), false);
            return;
        }
        case TObjectType::Rect: {
            TPreparedItem item;
            item.Kind = TPreparedKind::Rect;
            item.Style = plan.Style;
            item.Box = box;
            Add(content, std::move(item), false);
            return;
        }
        case TObjectType::Picture:
            LayoutPicture(plan, content);
            return;
        case TObjectType::Barcode:
            LayoutBarcode(band, plan, content);
            return;
        // Only text falls through to evaluation; the other types have returned by now.
        case TObjectType::Text:
            break;
        }
        bool failed = false;
        bool pages = false;
        double number = 0;
        bool isNumber = false;
        const QString text = Evaluate(band, plan, failed, pages, &number, &isNumber);
        AddText(content, plan, box, text, failed, pages, isNumber, number);
    }

    // The object's text with its expressions worked out; an error shows in place, marked.
    QString Evaluate(const TBandPlan &band, const TObjectPlan &plan, bool &failed, bool &pages,
                     double *number = nullptr, bool *isNumber = nullptr)
    {
        const TReportObject &object = *plan.Object;
        // A parse error replaces the whole cell with its message, in the error style.
        if (!plan.Parsed.Error.isEmpty()) {
            failed = true;
            return QStringLiteral("#错误: %1").arg(plan.Parsed.Error);
        }
        // Any field part in a band without rows shows the band's problem instead of a value;
        // literal-only text still prints.
        if (!band.Problem.isEmpty()) {
            // The band's rows are missing: its fields say why.
            bool usesRows = false;
            for (const auto &part : plan.Parsed.Parts)
                usesRows = usesRows || (part.Expr && part.Expr->Kind == TExprNode::Field);
            if (usesRows) {
                failed = true;
                return QStringLiteral("#错误: %1").arg(band.Problem);
            }
        }
        QString text;
        // Only a cell made of exactly one expression can count as a number.
        const bool single = plan.Parsed.Parts.size() == 1 && plan.Parsed.Parts.front().Expr;
        for (const auto &part : plan.Parsed.Parts) {
            if (!part.Expr) {
                text += part.Literal;
                continue;
            }
            try {
                const TExprNode &expr = *part.Expr;
                // A field without a format uses the source's display text, while the number is
                // taken from the raw value.
                if (expr.Kind == TExprNode::Field && object.Format.isEmpty() && expr.DataSet) {
                    // A field without a format reads as the application shows it.
                    const int row = RowOf(expr.DataSet);
                    // With no valid row, the part adds nothing rather than an error.
                    if (row >= 0 && row < expr.DataSet->RowCount()) {
                        text += expr.DataSet->DisplayText(row, expr.FieldIndex);
                        if (single && number &&
                            ReportNumber(expr.DataSet->Value(row, expr.FieldIndex), *number))
                            *isNumber = true;
                    }
                    continue;
                }
                const QVariant value = EvaluateReportExpr(expr, *this);
                // Only a part that is itself a variable returning the mark flags the item for
                // FillPageCount.
                if (expr.Kind == TExprNode::Variable && value.toString() == QString(PagesMark))
                    pages = true;
                if (single && number && ReportNumber(value, *number))
                    *isNumber = true;
                text += FormatReportValue(value, object.Format);
            } catch (const EReportError &error) {
                failed = true;
                Problem(error.Message());
                text += QStringLiteral("#错误: %1").arg(error.Message());
            }
        }
        // Any failed part means the cell is not a number.
        if (failed && isNumber)
            *isNumber = false;
        return text;
    }

    void AddText(TBandContent &content, const TObjectPlan &plan, QRectF box, const QString &text, bool failed,
                 bool pages, bool isNumber = false, double number = 0)
    {
        const TReportObject &object = *plan.Object;
        // Text lays out inside the padding on both sides; a box narrower than twice the padding
        // leaves a width of 0.
        const double width = std::max(0.0, box.width() - 2 * ReportTextPadding);
        // A number never breaks: wider than its cell, it gets a smaller font, and at the smallest one the
        // cell is marked as overflowing rather than losing digits.
        const bool oneLine = isNumber && !text.contains(QLatin1Char('\n'));
        // An auto-shrinking box that does not stretch passes its height. A one-line number passes
        // 1e9, and any other text passes 0.
        const double shrinkTo = object.AutoShrink && !object.Stretch ? box.height() : oneLine ? 1e9 : 0;
        const TTextLayout layout =
            LayoutReportText(text, object.Font, width, object.WordWrap && !oneLine, shrinkTo);
        const double height = layout.Height();
        // A stretching box grows to its text; it never shrinks below the design height.
        if (object.Stretch && height > box.height())
            box.setHeight(height);
        TPreparedItem item;
        item.Kind = TPreparedKind::Text;
        item.Style = failed ? plan.ErrorStyle : plan.Style;
        item.Box = box;
        item.Text = layout.Lines.join(QLatin1Char('\n'));
        item.FontSize = layout.FontSize;
        item.LineHeight = layout.LineHeight;
        item.Ascent = layout.Ascent;
        // Example: in a box 10 high with text 6 high, centring gives 2, bottom alignment gives 4
        // and top alignment gives 0. Text 14 high would centre at −2.
        if (object.Alignment & Qt::AlignBottom)
            item.TextTop = box.height() - height;
        else if (object.Alignment & Qt::AlignTop)
            item.TextTop = 0;
        else
            item.TextTop = (box.height() - height) / 2;
        // Text taller than a box that does not grow starts at the top and is cut at the bottom.
        item.TextTop = std::max(0.0, item.TextTop);
        item.IsNumber = isNumber;
        item.Number = number;
        // Overflows is set only for a one-line number still wider than the cell at the font size
        // the layout settled on.
        item.Overflows = oneLine && layout.Lines.size() == 1 &&
                         ReportTextWidth(layout.Lines.front(), object.Font, layout.FontSize) > width + 1e-6;
        Add(content, std::move(item), pages);
    }

    void Add(TBandContent &content, TPreparedItem item, bool pages)
    {
        content.Items.push_back(std::move(item));
        content.NeedsPages.push_back(pages);
    }

    void LayoutPicture(TObjectPlan &plan, TBandContent &content)
    {
        const TReportObject &object = *plan.Object;
        int picture = plan.Picture;
        // Without expressions, the embedded picture is used. A box with no embedded bytes at all
        // prints nothing, while bytes that failed to decode fall to the error mark below.
        if (object.Text.trimmed().isEmpty() || !plan.Parsed.HasExpressions()) {
            if (picture < 0 && object.Picture.isEmpty())
                return; // an empty picture box prints nothing
        } else {
            picture = -1;
            QByteArray bytes;
            // Only the first expression part is evaluated, and its value is read as bytes.
            for (const auto &each : plan.Parsed.Parts) {
                if (!each.Expr)
                    continue;
                try {
                    bytes = EvaluateReportExpr(*each.Expr, *this).toByteArray();
                } catch (const EReportError &error) {
                    Problem(error.Message());
                    AddText(content, plan, object.Rect, QStringLiteral("#错误: %1").arg(error.Message()),
                            true, false);
                    return;
                }
                break;
            }
            // A row whose value has no bytes simply prints no picture.
            if (bytes.isEmpty())
                return;
            QImage image = ReportImage(bytes);
            if (image.isNull()) {
                AddText(content, plan, object.Rect, QStringLiteral("#错误: 图片无法识别"), true, false);
                return;
            }
            // A row's picture is added to the result each time it is placed.
            m_result.Pictures.push_back(std::move(image));
            picture = int(m_result.Pictures.size()) - 1;
        }
        if (picture < 0) {
            AddText(content, plan, object.Rect, QStringLiteral("#错误: 图片无法识别"), true, false);
            return;
        }
        TPreparedItem item;
        item.Kind = TPreparedKind::Picture;
        item.Style = plan.Style;
        item.Box = object.Rect;
        item.Index = picture;
        item.KeepAspect = object.KeepAspect;
        Add(content, std::move(item), false);
    }

    void LayoutBarcode(const TBandPlan &band, TObjectPlan &plan, TBandContent &content)
    {
        const TReportObject &object = *plan.Object;
        bool failed = false;
        bool pages = false;
        const QString code = Evaluate(band, plan, failed, pages);
        // A failed evaluation shows its error text over the whole box instead of bars.
        if (failed) {
            AddText(content, plan, object.Rect, code, true, false);
            return;
        }
        // A row without a code (an asset not yet numbered) gets no symbol rather than an error mark.
        if (code.isEmpty())
            return;
        QRectF bars = object.Rect;
        // Example: a Code 128 box 8 high gets bars 4.5 high and text 3.5 high. A box 6 high is not
        // more than 7, so it gets bars only.
        const bool withText = object.BarcodeText && object.Barcode == TBarcodeKind::Code128 &&
                              bars.height() > 2 * BarcodeTextHeight;
        if (withText)
            bars.setHeight(bars.height() - BarcodeTextHeight);
        TBarcodeShape shape = MakeBarcode(object.Barcode, code, bars.size());
        if (!shape.Error.isEmpty()) {
            Problem(shape.Error);
            AddText(content, plan, object.Rect, QStringLiteral("#错误: %1").arg(shape.Error), true, false);
            return;
        }
        m_result.Shapes.push_back(std::move(shape));
        TPreparedItem item;
        item.Kind = TPreparedKind::Bars;
        item.Style = plan.Style;
        item.Box = bars;
        item.Index = int(m_result.Shapes.size()) - 1;
        Add(content, std::move(item), false);
        if (withText) {
            const QRectF textBox(object.Rect.left(), bars.bottom(), object.Rect.width(), BarcodeTextHeight);
            // The code text is laid out from a local copy of the object set to one line,
            // auto-shrink and centring. Its own style has no frame, so the text is not boxed.
            // AddText reads the copy but keeps no pointer to it.
            TReportObject centred = object;
            TObjectPlan textPlan;
            textPlan.Object = &centred;
            TPreparedStyle style = m_result.Styles[size_t(plan.Style)];
            style.Alignment = Qt::AlignHCenter | Qt::AlignVCenter;
            style.Frame = TFrameLines();
            textPlan.Style = m_result.AddStyle(style);
            centred.Stretch = false;
            centred.AutoShrink = true;
            centred.WordWrap = false;
            centred.Alignment = style.Alignment;
            AddText(content, textPlan, textBox, code, false, false);
        }
    }

    // References to the engine's members, valid for the Prepare call that built this preparer.
    const TReportTemplate &m_template;
    const QMap<QString, const TReportDataSource *> &m_dataSets;
    const std::function<bool(const QString &, QString &)> &m_variables;
    const std::function<bool(int)> &m_progress;
    QDateTime m_now;

    TPreparedReport m_result;
    std::vector<std::unique_ptr<TBandPlan>> m_plans;
    std::vector<TBandPlan *> m_titles, m_pageHeaders, m_columnHeaders, m_pageFooters, m_summaries;
    std::vector<TSection> m_sections;
    std::vector<TAccumulator> m_accumulators;
    struct TRelationIndex
    {
        bool Built = false;
        int MasterField = -1;
        QHash<QString, std::vector<int>> Rows;
    };
    // Per detail band: the relation's master field and the detail rows grouped by the string form
    // of their key.
    QHash<const TBandPlan *, TRelationIndex> m_relations;
    // The row each source is on while its bands run; RowOf falls back to the source's current row
    // for any source not listed.
    QHash<const TReportDataSource *, int> m_rows;
    // The page index and the item index within that page for each text that holds the [Pages]
    // mark.
    std::vector<std::pair<int, int>> m_pagesItems;
    QString m_where; // the band and expression being worked on, for messages
    double m_footerHeight = 0;
    // The vertical position on the current page where the next band goes.
    double m_y = 0;
    // The top of the body below the page and column headers; AtPageStart compares m_y with it.
    double m_bodyTop = 0;
    int m_line = 0;
    // Set while a section runs, so StartPage repeats column headers on new pages.
    bool m_inData = false;
    bool m_columnHeadersShown = false;
    bool m_stopped = false;
    // Records side by side: the band, the next column and the row's top and bottom.
    const TBandPlan *m_columnBand = nullptr;
    int m_column = 0;
    double m_columnTop = 0;
    double m_columnBottom = 0;
};

} // namespace

TReportEngine::TReportEngine(TReportTemplate report) : m_template(std::move(report)) {}

void TReportEngine::AddDataSet(const QString &name, const TReportDataSource *source)
{
    // Only the pointer is stored, and inserting under an existing name replaces the earlier
    // source. The source must stay alive until Prepare returns.
    m_dataSets.insert(name, source);
}

void TReportEngine::SetVariables(std::function<bool(const QString &, QString &)> variables)
{
    m_variables = std::move(variables);
}

TPreparedReport TReportEngine::Prepare()
{
    // A fixed time set on the engine wins over the current time. Either way, one value serves the
    // whole report, so every page shows the same Date and Time.
    const QDateTime now = m_now.isValid() ? m_now : Interaction().Now();
    return TPreparer(m_template, m_dataSets, m_variables, m_progress, now).Run();
}

QString CheckReportText(const QString &text)
{
    // An empty message means the text parsed.
    return ParseReportText(text).Error;
}
