#pragma once
// The expressions of report texts: "第[Page]页", "[d.Name]", "[SUM(d0.OriginValue)]",
// "[IIF(d.Qty>1,'多','一')]".
//
// Inside square brackets: numbers, 'text' or "text", data-set fields "name.Field", variables and the built-in
// values Page, Pages, Date, Time and Line (the row's number in its band), + - * / with parentheses,
// comparisons = <> < > <= >=, and the functions SUM, COUNT, AVG, MIN, MAX (over the rows of a band, a
// group, a page or the report, by where the text stands) and IIF(condition, then, else).

#include <memory>
#include <QString>
#include <QVariant>
#include <vector>

class TReportDataSource;

struct TExprNode
{
    enum TKind
    {
        Constant, // Value
        Field,    // Source.Name
        Variable, // Name (also Page, Pages, Date, Time, Line)
        Call,     // Name(Args…)
        Negate,   // -Args[0]
        Binary    // Args[0] Name Args[1]
    };
    TKind Kind = Constant;
    QVariant Value;
    QString Source;
    QString Name;
    std::vector<std::unique_ptr<TExprNode>> Args;

    // Filled by the engine before evaluation: the field's data set and column (Field), the aggregate's
    // accumulator (SUM, COUNT, …).
    const TReportDataSource *DataSet = nullptr;
    int FieldIndex = -1;
    int Aggregate = -1;

    bool IsAggregate() const;
};

// A text split into literal parts and expressions.
struct TParsedText
{
    struct TPart
    {
        QString Literal;                 // used when Expr is null
        std::unique_ptr<TExprNode> Expr; // an expression in brackets
    };
    std::vector<TPart> Parts;
    QString Error; // why the text does not parse; Parts is empty then

    bool HasExpressions() const;
};

TParsedText ParseReportText(const QString &text);
// One expression without brackets ("d.DeptName"); null with the reason in error when it does not parse.
std::unique_ptr<TExprNode> ParseReportExpression(const QString &text, QString &error);

// Calls visit for the node and every node below it.
template <typename Visit> void VisitExpr(TExprNode &node, const Visit &visit)
{
    visit(node);
    for (auto &arg : node.Args)
        VisitExpr(*arg, visit);
}

// A value shown through a report format: ",0.00", "0.00", "#,##0" for numbers, "yyyy-mm-dd", "yyyy年m月d日",
// "hh:nn" for dates; an empty format shows numbers in general form and dates as yyyy-mm-dd.
QString FormatReportValue(const QVariant &value, const QString &format);
// A format that shows numbers (",0.00", "0.00", "#,##0"), not dates.
bool IsReportNumberFormat(const QString &format);

// What an expression reads while a report is prepared.
class TExprContext
{
public:
    virtual ~TExprContext() = default;
    virtual QVariant FieldValue(const TExprNode &field) const = 0;
    // Page, Pages, Date, Time, Line and the variables; throws EReportError for an unknown name.
    virtual QVariant VariableValue(const TExprNode &variable) const = 0;
    virtual QVariant AggregateValue(const TExprNode &call) const = 0;
};

// Throws EReportError for what cannot be computed (text in arithmetic, an unknown variable).
QVariant EvaluateReportExpr(const TExprNode &node, const TExprContext &context);
// A value as a number; false when it is not one.
bool ReportNumber(const QVariant &value, double &number);
