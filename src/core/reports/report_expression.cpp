/*
 * Parses the bracketed expressions of report texts into TExprNode trees, then evaluates and
 * formats their values. ParseReportText splits a text at "[" and "]" and hands each inner part to
 * ParseReportExpression. That function runs the recursive-descent TParser: Comparison calls
 * Additive, Additive calls Term, Term calls Unary and Unary calls Primary, so * and / bind tighter
 * than + and -, and unary minus binds tighter than both. The parser reports a syntax error by
 * throwing TFailure, and only ParseReportExpression catches it. EvaluateReportExpr walks a
 * finished tree and asks a TExprContext for fields, variables and aggregates; FormatReportValue
 * turns the result into shown text.
 */
#include "report_expression.h"

#include "data/field.h"
#include "report_template.h"

#include <QDateTime>

#include <cmath>

namespace {

// A name must start with a letter or underscore. So "2x" is read as the number 2, and "x" is then
// refused as extra text.
bool IsNameStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool IsNamePart(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Call uppercases a function name before checking it against this list, so "sum(" is accepted.
// IsAggregate compares against the same list.
const QStringList AggregateNames{QStringLiteral("SUM"), QStringLiteral("COUNT"), QStringLiteral("AVG"),
                                 QStringLiteral("MIN"), QStringLiteral("MAX")};

// Carries a parse error out of any depth of recursion in one step; ParseReportExpression turns it
// into its error string.
struct TFailure
{
    QString Message;
};

// Deeper nesting than any report needs is refused before the parser's recursion (and the evaluation's, and
// the tree's release) could run out of stack; the node count bounds the depth of long chains like 1+1+…+1.
constexpr int MaxNesting = 100;
// NewNode counts every node, constants and names included, so "1+2" uses three of the allowed
// nodes.
constexpr int MaxNodes = 2000;

// m_pos is the cursor into m_text. Each grammar method consumes what it recognises and leaves
// m_pos just after it. m_text is a reference, so the parsed string must outlive the parser.
class TParser
{
public:
    explicit TParser(const QString &text) : m_text(text) {}

    // Exactly one comparison must fill the text, apart from whitespace. "1 2" parses the 1 and
    // then fails on the leftover "2".
    std::unique_ptr<TExprNode> ParseWhole()
    {
        auto node = Comparison();
        Skip();
        if (m_pos < m_text.size())
            Fail(QStringLiteral("多余的 \"%1\"").arg(m_text.mid(m_pos)));
        return node;
    }

private:
    [[noreturn]] void Fail(const QString &message) { throw TFailure{message}; }

    void Skip()
    {
        while (m_pos < m_text.size() && m_text.at(m_pos).isSpace())
            ++m_pos;
    }

    // Whitespace is skipped before the token, which is matched as a prefix. Callers must therefore
    // try longer tokens before their own prefixes.
    bool Take(QLatin1String token)
    {
        Skip();
        if (QStringView(m_text).mid(m_pos).startsWith(token)) {
            m_pos += int(token.size());
            return true;
        }
        return false;
    }

    // One level of nesting while it lives.
    class TNested
    {
    public:
        // The constructor raises the depth and throws past MaxNesting. The destructor lowers it
        // again when the level's scope ends.
        explicit TNested(TParser &parser) : m_parser(parser)
        {
            if (++m_parser.m_depth > MaxNesting)
                m_parser.Fail(QStringLiteral("表达式嵌套太深 (最多 %1 层)").arg(MaxNesting));
        }
        ~TNested() { --m_parser.m_depth; }
        TNested(const TNested &) = delete;
        TNested &operator=(const TNested &) = delete;

    private:
        TParser &m_parser;
    };

    std::unique_ptr<TExprNode> NewNode()
    {
        if (++m_nodes > MaxNodes)
            Fail(QStringLiteral("表达式太长 (最多 %1 项)").arg(MaxNodes));
        return std::make_unique<TExprNode>();
    }

    // The operator text is kept in Name, and EvaluateReportExpr dispatches on that string.
    std::unique_ptr<TExprNode> MakeBinary(const QString &op, std::unique_ptr<TExprNode> left,
                                          std::unique_ptr<TExprNode> right)
    {
        auto node = NewNode();
        node->Kind = TExprNode::Binary;
        node->Name = op;
        node->Args.push_back(std::move(left));
        node->Args.push_back(std::move(right));
        return node;
    }

    // Only one comparison is allowed per level. In "1<2<3", the "<3" is left over and fails as
    // extra text, or as a missing ")" inside parentheses.
    std::unique_ptr<TExprNode> Comparison()
    {
        auto left = Additive();
        // "<>", "<=" and ">=" come before "<", ">" and "=". Otherwise "<=" would be taken as "<"
        // and the "=" would be left for Additive to reject.
        for (const char *op : {"<>", "<=", ">=", "=", "<", ">"}) {
            if (Take(QLatin1String(op)))
                return MakeBinary(QLatin1String(op), std::move(left), Additive());
        }
        return left;
    }

    // Operators are folded to the left in a loop rather than by recursion. "8-3-2" builds (8-3)-2
    // = 3, and a long chain grows the node count, not the nesting depth.
    std::unique_ptr<TExprNode> Additive()
    {
        auto left = Term();
        for (;;) {
            if (Take(QLatin1String("+")))
                left = MakeBinary(QStringLiteral("+"), std::move(left), Term());
            else if (Take(QLatin1String("-")))
                left = MakeBinary(QStringLiteral("-"), std::move(left), Term());
            else
                return left;
        }
    }

    // Left-associative like Additive: "8/4/2" builds (8/4)/2 = 1.
    std::unique_ptr<TExprNode> Term()
    {
        auto left = Unary();
        for (;;) {
            if (Take(QLatin1String("*")))
                left = MakeBinary(QStringLiteral("*"), std::move(left), Unary());
            else if (Take(QLatin1String("/")))
                left = MakeBinary(QStringLiteral("/"), std::move(left), Unary());
            else
                return left;
        }
    }

    // Every minus sign adds a level of nesting. "--5" gives two Negate nodes, and "-2*3" is
    // (-2)*3.
    std::unique_ptr<TExprNode> Unary()
    {
        if (Take(QLatin1String("-"))) {
            const TNested nested(*this);
            auto node = NewNode();
            node->Kind = TExprNode::Negate;
            node->Args.push_back(Unary());
            return node;
        }
        return Primary();
    }

    // The character c is read before the parenthesis test; Take skips only whitespace that Skip
    // has already passed. A leading "." as in ".5" is neither a digit nor a name start, so it is
    // refused.
    std::unique_ptr<TExprNode> Primary()
    {
        Skip();
        if (m_pos >= m_text.size())
            Fail(QStringLiteral("表达式不完整"));
        const QChar c = m_text.at(m_pos);
        if (Take(QLatin1String("("))) {
            const TNested nested(*this);
            // A parenthesis starts again from Comparison, so "(a=b)" may stand inside arithmetic.
            auto node = Comparison();
            if (!Take(QLatin1String(")")))
                Fail(QStringLiteral("缺少 \")\""));
            return node;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"'))
            return Constant(QuotedText(c));
        if (c.isDigit())
            return Constant(NumberValue());
        if (!IsNameStart(c))
            Fail(QStringLiteral("不能识别的 \"%1\"").arg(c));
        const QString name = Name();
        // After a name, a "." makes a field "Source.Name", a "(" makes a call, and anything else
        // makes a variable. Take skips whitespace, so "d . Name" is a field too.
        if (Take(QLatin1String("."))) {
            Skip();
            if (m_pos >= m_text.size() || !IsNameStart(m_text.at(m_pos)))
                Fail(QStringLiteral("%1. 后面缺少字段名").arg(name));
            auto node = NewNode();
            node->Kind = TExprNode::Field;
            node->Source = name;
            node->Name = Name();
            return node;
        }
        if (Take(QLatin1String("(")))
            return Call(name);
        auto node = NewNode();
        node->Kind = TExprNode::Variable;
        node->Name = name;
        return node;
    }

    // The uppercased name is stored and checked, but an unknown function is reported as it was
    // written. "COUNT()" is taken by the first ")" test and ends with no arguments.
    std::unique_ptr<TExprNode> Call(const QString &name)
    {
        const TNested nested(*this);
        auto node = NewNode();
        node->Kind = TExprNode::Call;
        node->Name = name.toUpper();
        if (!Take(QLatin1String(")"))) {
            do
                node->Args.push_back(Comparison());
            while (Take(QLatin1String(",")));
            if (!Take(QLatin1String(")")))
                Fail(QStringLiteral("%1( 缺少 \")\"").arg(name));
        }
        const int count = int(node->Args.size());
        // IIF needs three arguments, COUNT zero or one, and the other aggregates exactly one. Any
        // other name fails.
        if (node->Name == QLatin1String("IIF")) {
            if (count != 3)
                Fail(QStringLiteral("IIF 需要三个参数"));
        } else if (node->Name == QLatin1String("COUNT")) {
            if (count > 1)
                Fail(QStringLiteral("COUNT 最多一个参数"));
        } else if (AggregateNames.contains(node->Name)) {
            if (count != 1)
                Fail(QStringLiteral("%1 需要一个参数").arg(node->Name));
        } else {
            Fail(QStringLiteral("未知的函数 %1").arg(name));
        }
        for (const auto &arg : node->Args) {
            bool nested = false;
            // The visit includes the argument itself, so both SUM(SUM(x)) and SUM(1+MAX(x)) fail.
            // IIF is not an aggregate and may hold aggregates.
            VisitExpr(*arg, [&nested](TExprNode &inner) { nested = nested || inner.IsAggregate(); });
            if (nested && node->IsAggregate())
                Fail(QStringLiteral("%1 里不能再有合计函数").arg(node->Name));
        }
        return node;
    }

    // Callers have already checked that the first character is a name start, so the result is
    // never empty.
    QString Name()
    {
        const int start = m_pos;
        while (m_pos < m_text.size() && IsNamePart(m_text.at(m_pos)))
            ++m_pos;
        return m_text.mid(start, m_pos - start);
    }

    // m_pos starts on the opening quote. The other kind of quote is plain text inside, so "it's"
    // needs no doubling, while 'it''s' reads as it's. Reaching the end without a closing quote
    // fails.
    QString QuotedText(QChar quote)
    {
        QString value;
        ++m_pos;
        for (;;) {
            if (m_pos >= m_text.size())
                Fail(QStringLiteral("文字缺少结束的引号"));
            const QChar c = m_text.at(m_pos++);
            if (c == quote) {
                // A doubled quote stands for the quote itself.
                if (m_pos < m_text.size() && m_text.at(m_pos) == quote) {
                    value += quote;
                    ++m_pos;
                    continue;
                }
                return value;
            }
            value += c;
        }
    }

    QVariant NumberValue()
    {
        const int start = m_pos;
        while (m_pos < m_text.size() && (m_text.at(m_pos).isDigit() || m_text.at(m_pos) == QLatin1Char('.')))
            ++m_pos;
        const QString digits = m_text.mid(start, m_pos - start);
        bool ok = false;
        if (!digits.contains(QLatin1Char('.'))) {
            const qlonglong whole = digits.toLongLong(&ok);
            if (ok)
                return whole;
        }
        const double value = digits.toDouble(&ok);
        if (!ok)
            Fail(QStringLiteral("\"%1\" 不是数字").arg(digits));
        return value;
    }

    std::unique_ptr<TExprNode> Constant(const QVariant &value)
    {
        // The node keeps its default Kind, Constant.
        auto node = NewNode();
        node->Value = value;
        return node;
    }

    const QString &m_text;
    int m_pos = 0;
    // m_depth is the nesting currently open; m_nodes is the total made in this parse.
    int m_depth = 0;
    int m_nodes = 0;
};

// Only a QString counts. A field holding the text "12" is therefore text, and "12"+1 concatenates
// to "121".
bool IsText(const QVariant &value)
{
    return value.typeId() == QMetaType::QString;
}

bool IsDate(const QVariant &value)
{
    return value.typeId() == QMetaType::QDateTime || value.typeId() == QMetaType::QDate;
}

QDateTime AsDateTime(const QVariant &value)
{
    // A QDate goes through CalendarDateTime, so a date and a date-time can be compared as
    // QDateTime values.
    return value.typeId() == QMetaType::QDate ? CalendarDateTime(value.toDate()) : value.toDateTime();
}

// Compares two values: numbers as numbers, dates as dates, everything else as text.
int Compare(const QVariant &left, const QVariant &right)
{
    // Any pair of numeric types compares by value, so 2 equals 2.0. A number against text falls
    // through to text order: 10 against "9" compares "10" with "9" and comes out smaller. A null
    // against 0 compares "" with "0", so it is unequal.
    double a = 0, b = 0;
    if (ReportNumber(left, a) && ReportNumber(right, b))
        return a < b ? -1 : (a > b ? 1 : 0);
    if (IsDate(left) && IsDate(right)) {
        const QDateTime x = AsDateTime(left), y = AsDateTime(right);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    return QString::compare(left.toString(), right.toString());
}

bool Truth(const QVariant &value)
{
    double number = 0;
    // A number is tested first, then a bool, then the text. Any non-empty text, even "0" as a
    // string, is true, and a null value is false.
    if (ReportNumber(value, number))
        return number != 0;
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    return !value.toString().isEmpty();
}

// A whole number stays whole only when what it was worked out of was: a sum of amounts that happens to be
// whole (1,440) is still an amount and shows its decimals beside the others (1,440.00).
QVariant NumberResult(double value, bool fromWhole)
{
    // 9e15 is below 2^53, so every whole double in range converts to qlonglong exactly. 3+4 from
    // two integers gives qlonglong 7. 1.5+2.5 gives 4.0 as a double, because its operands were
    // fractions.
    if (fromWhole && std::abs(value) < 9e15 && value == std::floor(value))
        return qlonglong(value);
    return value;
}

bool IsFraction(const QVariant &value)
{
    return value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float;
}

// Delphi-style date patterns (m month, n minute) in Qt's letters (M month, m minute).
QString QtDatePattern(const QString &format)
{
    // "yyyy-mm-dd hh:nn" becomes "yyyy-MM-dd hh:mm". "yyyy年m月d日" becomes "yyyy年M月d日", because
    // non-Latin characters pass through unchanged. Both quote kinds turn into Qt's single quote
    // and toggle literal copying.
    QString pattern;
    bool quoted = false;
    for (const QChar c : format) {
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quoted = !quoted;
            pattern += QLatin1Char('\'');
        } else if (quoted) {
            pattern += c;
        } else if (c == QLatin1Char('m') || c == QLatin1Char('M')) {
            pattern += QLatin1Char('M');
        } else if (c == QLatin1Char('n') || c == QLatin1Char('N')) {
            pattern += QLatin1Char('m');
        } else if (c == QLatin1Char('D') || c == QLatin1Char('Y') || c == QLatin1Char('S')) {
            pattern += c.toLower();
        } else if (c == QLatin1Char('H')) {
            pattern += QLatin1Char('h');
        } else if (c.isLetter() && c.unicode() < 128 && c != QLatin1Char('y') && c != QLatin1Char('d') &&
                   c != QLatin1Char('h') && c != QLatin1Char('s')) {
            // A Latin letter Qt would read as a pattern letter prints as itself.
            pattern += QLatin1Char('\'') + QString(c) + QLatin1Char('\'');
        } else {
            pattern += c;
        }
    }
    return pattern;
}

bool IsDateFormat(const QString &format)
{
    // Any y, d, h or n in either case marks a date format. A format whose only pattern letters are
    // m's is not taken as one.
    for (const QChar c : format) {
        const QChar lower = c.toLower();
        if (lower == QLatin1Char('y') || lower == QLatin1Char('d') || lower == QLatin1Char('h') ||
            lower == QLatin1Char('n'))
            return true;
    }
    return false;
}

} // namespace

bool TExprNode::IsAggregate() const
{
    // Relies on Call having uppercased Name.
    return Kind == Call && AggregateNames.contains(Name);
}

bool TParsedText::HasExpressions() const
{
    // Returns false when there are no brackets, and also after a parse error, since Parts is then
    // empty.
    for (const TPart &part : Parts) {
        if (part.Expr)
            return true;
    }
    return false;
}

std::unique_ptr<TExprNode> ParseReportExpression(const QString &text, QString &error)
{
    // Only TFailure is caught. On success, error is left as it was.
    try {
        TParser parser(text);
        return parser.ParseWhole();
    } catch (const TFailure &failure) {
        error = failure.Message;
        return nullptr;
    }
}

// "第[Page]页" gives the literal "第", the expression Page and the literal "页". A "]" outside
// brackets stays literal. "[]" hands an empty string to the parser, which fails as incomplete.
TParsedText ParseReportText(const QString &text)
{
    TParsedText parsed;
    int pos = 0;
    while (pos < text.size()) {
        const int open = int(text.indexOf(QLatin1Char('['), pos));
        if (open < 0) {
            parsed.Parts.push_back({text.mid(pos), nullptr});
            break;
        }
        if (open > pos)
            parsed.Parts.push_back({text.mid(pos, open - pos), nullptr});
        // The closing bracket is the first one outside quoted text.
        int close = -1;
        // A null QChar means the scan is not inside quotes. In "[IIF(a=']','x','y')]", the quoted
        // "]" is skipped, and an unclosed quote leaves close at -1.
        QChar quote;
        for (int i = open + 1; i < text.size(); ++i) {
            const QChar c = text.at(i);
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
            } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
                quote = c;
            } else if (c == QLatin1Char(']')) {
                close = i;
                break;
            }
        }
        if (close < 0) {
            // Parts are cleared on any error, so a caller never gets half a text.
            parsed.Parts.clear();
            parsed.Error = QStringLiteral("\"[\" 缺少对应的 \"]\": %1").arg(text.mid(open));
            return parsed;
        }
        QString error;
        const QString inner = text.mid(open + 1, close - open - 1);
        auto expr = ParseReportExpression(inner, error);
        if (!expr) {
            parsed.Parts.clear();
            // A long expression is named by its beginning.
            const QString shown = inner.size() > 60 ? inner.left(57) + QStringLiteral("...") : inner;
            // A shortened expression is 57 characters plus "...", 60 in all.
            parsed.Error = QStringLiteral("[%1]: %2").arg(shown, error);
            return parsed;
        }
        parsed.Parts.push_back({QString(), std::move(expr)});
        pos = close + 1;
    }
    return parsed;
}

bool ReportNumber(const QVariant &value, double &number)
{
    // Bool, text and other types are not numbers, even when their text looks like one.
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::Long:
        number = value.toDouble();
        return true;
    default:
        return false;
    }
}

QVariant EvaluateReportExpr(const TExprNode &node, const TExprContext &context)
{
    switch (node.Kind) {
    case TExprNode::Constant:
        return node.Value;
    case TExprNode::Field:
        return context.FieldValue(node);
    case TExprNode::Variable:
        return context.VariableValue(node);
    case TExprNode::Call:
        // IIF evaluates only the branch it picks, so the other branch's errors never surface.
        // Every other call passed the parser's checks as an aggregate.
        if (node.Name == QLatin1String("IIF"))
            return Truth(EvaluateReportExpr(*node.Args[0], context))
                       ? EvaluateReportExpr(*node.Args[1], context)
                       : EvaluateReportExpr(*node.Args[2], context);
        return context.AggregateValue(node);
    case TExprNode::Negate: {
        const QVariant value = EvaluateReportExpr(*node.Args[0], context);
        double number = 0;
        // A null operand stays null. An integer stays whole, so -(5) gives qlonglong -5 and -(2.5)
        // gives -2.5.
        if (value.isNull())
            return value;
        if (!ReportNumber(value, number))
            throw EReportError(QStringLiteral("\"%1\" 不是数字").arg(value.toString()));
        return NumberResult(-number, !IsFraction(value));
    }
    case TExprNode::Binary:
        break;
    }
    // Both sides are evaluated before the operator is looked at, so an error on either side throws
    // even in a comparison.
    const QVariant left = EvaluateReportExpr(*node.Args[0], context);
    const QVariant right = EvaluateReportExpr(*node.Args[1], context);
    const QString &op = node.Name;
    if (op == QLatin1String("="))
        return Compare(left, right) == 0;
    if (op == QLatin1String("<>"))
        return Compare(left, right) != 0;
    if (op == QLatin1String("<"))
        return Compare(left, right) < 0;
    if (op == QLatin1String(">"))
        return Compare(left, right) > 0;
    if (op == QLatin1String("<="))
        return Compare(left, right) <= 0;
    if (op == QLatin1String(">="))
        return Compare(left, right) >= 0;
    double a = 0, b = 0;
    const bool numbers = ReportNumber(left, a) && ReportNumber(right, b);
    // Concatenation needs a text side and no pair of numbers: 'No.'+5 gives "No.5". A date plus 1
    // is not concatenated and throws below.
    if (op == QLatin1String("+") && !numbers && (IsText(left) || IsText(right)))
        return left.toString() + right.toString();
    // An empty value counts as nothing: a sum with an empty amount is the other amount.
    if (left.isNull() && right.isNull())
        return QVariant();
    // A null operand counts as 0 and adds no fraction, so null+5 gives qlonglong 5.
    if (left.isNull())
        a = 0;
    else if (!ReportNumber(left, a))
        throw EReportError(QStringLiteral("\"%1\" 不是数字").arg(left.toString()));
    if (right.isNull())
        b = 0;
    else if (!ReportNumber(right, b))
        throw EReportError(QStringLiteral("\"%1\" 不是数字").arg(right.toString()));
    const bool whole = !IsFraction(left) && !IsFraction(right);
    if (op == QLatin1String("+"))
        return NumberResult(a + b, whole);
    if (op == QLatin1String("-"))
        return NumberResult(a - b, whole);
    // A product is always a double, so 2*3 gives 6.0 and shows decimals under a format.
    if (op == QLatin1String("*"))
        return a * b;
    // A division by nothing shows nothing rather than an infinity.
    if (b == 0)
        return QVariant();
    // A null divisor was set to 0 above, so it also yields null. 7/2 gives 3.5.
    return a / b;
}

bool IsReportNumberFormat(const QString &format)
{
    // "0.00" and "#,##0" are number formats. "yyyy-mm-dd" is not, even though it holds no 0 or #.
    return !IsDateFormat(format) && (format.contains(QLatin1Char('0')) || format.contains(QLatin1Char('#')));
}

QString FormatReportValue(const QVariant &value, const QString &format)
{
    // Null and invalid values both show as empty text.
    if (value.isNull() || !value.isValid())
        return QString();
    if (IsDate(value)) {
        const QDateTime moment = AsDateTime(value);
        if (format.isEmpty() || !IsDateFormat(format))
            return FormatDateTime(moment);
        return moment.toString(QtDatePattern(format));
    }
    double number = 0;
    if (ReportNumber(value, number)) {
        // Any numeric type other than Double or Float is treated as whole.
        const bool whole = value.typeId() != QMetaType::Double && value.typeId() != QMetaType::Float;
        if (format.isEmpty() || IsDateFormat(format))
            return whole ? value.toString() : FormatNumber(number, QString());
        // A count or a page number keeps no decimals, though the amounts beside it do.
        if (whole && format.contains(QLatin1Char('.')))
            return FormatNumber(number, format.left(format.indexOf(QLatin1Char('.'))));
        // ",0.00" on a whole 1440 is reached with ",0" after the cut above. A double such as
        // 1440.0 keeps the full ",0.00".
        return FormatNumber(number, format);
    }
    // A bool shows as 是 or 否. Any other value uses its QVariant text.
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("是") : QStringLiteral("否");
    return value.toString();
}
