/*
 * Turns expression text into a tree of shared, const Nodes. A Lexer splits the whole text into
 * tokens ending in an End token, and a recursive-descent Parser consumes them with one method per
 * precedence level, from orExpr down to primary. The Parser counts textual nesting with Descent
 * guards and tree depth in withArgs, so both deep parentheses and long operator chains stop at
 * ExpressionParser::MaxDepth with an error. The free functions at the end walk finished trees:
 * visiting every node, comparing two trees and finding parts that must wait for layout.
 */
#include "Expression.h"

#include "Errors.h"
#include "TextForms.h"

#include <cmath>
#include <functional>
#include <optional>

namespace kb::report {

namespace {

// Identifier is a bare name or keyword, QuotedIdentifier a name in double quotes, and Op covers
// every operator, including the two-character comparisons.
enum class Tok { End, Number, String, Identifier, QuotedIdentifier, Op, LParen, RParen, Comma, Dot };

struct Token
{
    Tok type = Tok::End;
    QString text;
    // A 0-based index into the text; error messages add 1.
    int position = 0;
};

class Lexer
{
public:
    explicit Lexer(const QString &text) : m_text(text) {}

    // Lexes the whole text at once. The last token is always End, placed at the text's length, so
    // the parser can look at the current token without checking bounds.
    std::vector<Token> tokens()
    {
        std::vector<Token> out;
        for (;;) {
            skipBlanks();
            Token t;
            t.position = m_pos;
            if (m_pos >= m_text.size()) {
                out.push_back(t);
                return out;
            }
            const QChar c = m_text.at(m_pos);
            // The first character picks the token kind; a leading '-' never belongs to a number
            // but becomes a separate Op token.
            if (c.isDigit())
                t = number();
            else if (c == QLatin1Char('\''))
                t = quoted(QLatin1Char('\''), Tok::String);
            else if (c == QLatin1Char('"'))
                t = quoted(QLatin1Char('"'), Tok::QuotedIdentifier);
            else if (c.isLetter() || c == QLatin1Char('_'))
                t = identifier();
            else
                t = punctuation();
            out.push_back(t);
        }
    }

private:
    void skipBlanks()
    {
        while (m_pos < m_text.size() && m_text.at(m_pos).isSpace())
            ++m_pos;
    }

    Token number()
    {
        const int start = m_pos;
        while (m_pos < m_text.size() && m_text.at(m_pos).isDigit())
            ++m_pos;
        // A fraction needs a digit after the dot, so "1." is the number 1 followed by a Dot token.
        // No exponent is read.
        if (m_pos + 1 < m_text.size() && m_text.at(m_pos) == QLatin1Char('.') && m_text.at(m_pos + 1).isDigit()) {
            ++m_pos;
            while (m_pos < m_text.size() && m_text.at(m_pos).isDigit())
                ++m_pos;
        }
        return {Tok::Number, m_text.mid(start, m_pos - start), start};
    }

    Token quoted(QChar quote, Tok type)
    {
        // start stays on the opening quote, the position an unterminated error reports.
        const int start = m_pos++;
        QString value;
        for (;;) {
            if (m_pos >= m_text.size())
                throw Error(QStringLiteral("unterminated %1 at position %2")
                                .arg(type == Tok::String ? QStringLiteral("string") : QStringLiteral("name"))
                                .arg(start + 1));
            const QChar c = m_text.at(m_pos++);
            if (c == quote) {
                // A doubled quote inside stands for one quote: 'it''s' yields it's.
                if (m_pos < m_text.size() && m_text.at(m_pos) == quote) {
                    value += quote;
                    ++m_pos;
                    continue;
                }
                return {type, value, start};
            }
            value += c;
        }
    }

    Token identifier()
    {
        const int start = m_pos;
        // Keywords are not told apart here; the parser recognizes them later.
        while (m_pos < m_text.size() && (m_text.at(m_pos).isLetterOrNumber() || m_text.at(m_pos) == QLatin1Char('_')))
            ++m_pos;
        return {Tok::Identifier, m_text.mid(start, m_pos - start), start};
    }

    Token punctuation()
    {
        const int start = m_pos;
        const QChar c = m_text.at(m_pos++);
        switch (c.unicode()) {
        case '(': return {Tok::LParen, QStringLiteral("("), start};
        case ')': return {Tok::RParen, QStringLiteral(")"), start};
        case ',': return {Tok::Comma, QStringLiteral(","), start};
        case '.': return {Tok::Dot, QStringLiteral("."), start};
        case '+': case '-': case '*': case '/': case '=': case '&':
            return {Tok::Op, QString(c), start};
        // Longest match: '<' followed by '=' or '>' makes <= or <>, and '>' followed by '=' makes
        // >=.
        case '<':
            if (m_pos < m_text.size() && (m_text.at(m_pos) == QLatin1Char('=') || m_text.at(m_pos) == QLatin1Char('>')))
                return {Tok::Op, QString(c) + m_text.at(m_pos++), start};
            return {Tok::Op, QString(c), start};
        case '>':
            if (m_pos < m_text.size() && m_text.at(m_pos) == QLatin1Char('='))
                return {Tok::Op, QString(c) + m_text.at(m_pos++), start};
            return {Tok::Op, QString(c), start};
        default:
            throw Error(QStringLiteral("unexpected character '%1' at position %2").arg(c).arg(start + 1));
        }
    }

    // Refers to the caller's string, which must outlive the Lexer; Parser uses the Lexer only
    // within its own constructor.
    const QString &m_text;
    int m_pos = 0;
};

// Keywords match regardless of case and only as bare identifiers, so "or" in double quotes is
// never taken as the keyword.
bool is(const Token &t, const char *word)
{
    return t.type == Tok::Identifier && t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

// Aggregate names, matched regardless of case; a call by any other name is an ordinary function.
std::optional<AggregateKind> aggregateNamed(const QString &name)
{
    static const std::pair<const char *, AggregateKind> names[] = {
        {"SUM", AggregateKind::Sum}, {"COUNT", AggregateKind::Count}, {"MIN", AggregateKind::Min},
        {"MAX", AggregateKind::Max}, {"AVG", AggregateKind::Avg}, {"FIRST", AggregateKind::First},
        {"LAST", AggregateKind::Last}};
    for (const auto &[n, kind] : names) {
        if (name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
            return kind;
    }
    return std::nullopt;
}

std::optional<Variable> variableNamed(const QString &name)
{
    static const std::pair<const char *, Variable> names[] = {
        {"PAGE", Variable::Page}, {"PAGES", Variable::Pages}, {"LINE", Variable::Line},
        {"DATE", Variable::Date}, {"TIME", Variable::Time}, {"NOW", Variable::Now}};
    for (const auto &[n, variable] : names) {
        if (name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
            return variable;
    }
    return std::nullopt;
}

// The scope words that may close an aggregate's argument list.
std::optional<Scope> scopeNamed(const QString &name)
{
    static const std::pair<const char *, Scope> names[] = {
        {"group", Scope::Group}, {"page", Scope::Page}, {"report", Scope::Report}, {"running", Scope::Running}};
    for (const auto &[n, scope] : names) {
        if (name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
            return scope;
    }
    return std::nullopt;
}

// Precedence, loosest first: or; and; not; comparison; + - &; * /; unary minus.
class Parser
{
public:
    // Lexing happens here, so a lexer error is thrown from the constructor before any parsing
    // starts.
    explicit Parser(const QString &text) : m_tokens(Lexer(text).tokens()) {}

    NodePtr parse()
    {
        // Text made only of blanks lexes to the End token alone.
        if (peek().type == Tok::End)
            throw Error(QStringLiteral("empty expression"));
        NodePtr node = orExpr();
        // Anything the grammar cannot continue with ends up here, such as the second '=' in a = b
        // = c.
        if (peek().type != Tok::End)
            fail(QStringLiteral("unexpected '%1'").arg(peek().text));
        return node;
    }

private:
    const Token &peek() const { return m_tokens[m_index]; }
    // Called only after peek has shown a token the grammar accepts, so the index never moves past
    // End.
    Token take() { return m_tokens[m_index++]; }

    [[noreturn]] void fail(const QString &what) const
    {
        throw Error(QStringLiteral("%1 at position %2").arg(what).arg(peek().position + 1));
    }

    void expect(Tok type, const char *what)
    {
        if (peek().type != type)
            fail(QStringLiteral("'%1' expected").arg(QLatin1String(what)));
        ++m_index;
    }

    // One level deeper in the text: a parenthesis, an argument, a "not" or a unary minus.
    class Descent
    {
    public:
        // Counts open levels in m_nesting; the destructor gives the level back even when parsing
        // below it throws.
        explicit Descent(Parser &parser) : m_parser(parser)
        {
            if (++m_parser.m_nesting > ExpressionParser::MaxDepth)
                m_parser.tooDeep();
        }
        ~Descent() { --m_parser.m_nesting; }
        Descent(const Descent &) = delete;
        Descent &operator=(const Descent &) = delete;

    private:
        Parser &m_parser;
    };

    [[noreturn]] void tooDeep() const
    {
        fail(QStringLiteral("expression nested more than %1 levels deep").arg(ExpressionParser::MaxDepth));
    }

    // Gives the node its children and its depth; a chain of operators is as deep as it is long.
    NodePtr withArgs(std::shared_ptr<Node> node, std::vector<NodePtr> args) const
    {
        // Depth is one more than the deepest child. Example: 1 + 2 + 3 parses as (1 + 2) + 3,
        // where the inner node has depth 2 and the outer 3, so a chain of n operators reaches
        // depth n + 1 without any parentheses.
        for (const NodePtr &arg : args)
            node->depth = std::max(node->depth, arg->depth + 1);
        if (node->depth > ExpressionParser::MaxDepth)
            tooDeep();
        node->args = std::move(args);
        return node;
    }

    NodePtr binary(const QString &op, NodePtr left, NodePtr right) const
    {
        auto node = std::make_shared<Node>();
        node->kind = Node::Kind::Binary;
        node->name = op;
        return withArgs(std::move(node), {std::move(left), std::move(right)});
    }

    NodePtr unary(const QString &op, NodePtr operand) const
    {
        auto node = std::make_shared<Node>();
        node->kind = Node::Kind::Unary;
        node->name = op;
        return withArgs(std::move(node), {std::move(operand)});
    }

    NodePtr orExpr()
    {
        // Every parenthesis and every function argument re-enters here, so this guard counts
        // nesting in the text.
        const Descent descent(*this);
        NodePtr left = andExpr();
        // Left-associative: a or b or c becomes (a or b) or c.
        while (is(peek(), "or")) {
            take();
            left = binary(QStringLiteral("or"), left, andExpr());
        }
        return left;
    }

    NodePtr andExpr()
    {
        NodePtr left = notExpr();
        while (is(peek(), "and")) {
            take();
            left = binary(QStringLiteral("and"), left, notExpr());
        }
        return left;
    }

    NodePtr notExpr()
    {
        if (is(peek(), "not")) {
            take();
            const Descent descent(*this);
            // not binds looser than comparisons, so not a = b negates the comparison; not not a
            // nests one level per not.
            return unary(QStringLiteral("not"), notExpr());
        }
        return comparison();
    }

    NodePtr comparison()
    {
        NodePtr left = additive();
        static const QStringList ops{QStringLiteral("="), QStringLiteral("<>"), QStringLiteral("<"),
                                     QStringLiteral("<="), QStringLiteral(">"), QStringLiteral(">=")};
        // At most one comparison per level, so comparisons do not chain.
        if (peek().type == Tok::Op && ops.contains(peek().text)) {
            const QString op = take().text;
            left = binary(op, left, additive());
        }
        return left;
    }

    NodePtr additive()
    {
        NodePtr left = multiplicative();
        // & shares precedence with + and -, and all three associate to the left.
        while (peek().type == Tok::Op
               && (peek().text == QLatin1String("+") || peek().text == QLatin1String("-") || peek().text == QLatin1String("&"))) {
            const QString op = take().text;
            left = binary(op, left, multiplicative());
        }
        return left;
    }

    NodePtr multiplicative()
    {
        NodePtr left = signedPrimary();
        while (peek().type == Tok::Op && (peek().text == QLatin1String("*") || peek().text == QLatin1String("/"))) {
            const QString op = take().text;
            left = binary(op, left, signedPrimary());
        }
        return left;
    }

    NodePtr signedPrimary()
    {
        // Minus binds tighter than * and /, so -a * b is (-a) * b; each further minus is one more
        // level.
        if (peek().type == Tok::Op && peek().text == QLatin1String("-")) {
            take();
            const Descent descent(*this);
            return unary(QStringLiteral("-"), signedPrimary());
        }
        return primary();
    }

    NodePtr primary()
    {
        const Token t = peek();
        switch (t.type) {
        case Tok::Number: {
            // The value is checked before take, so the error names the number's own position.
            const std::optional<Value> value = numberValue(t.text);
            if (!value)
                fail(QStringLiteral("number %1 out of range").arg(t.text));
            take();
            return constant(*value);
        }
        case Tok::String:
            take();
            return constant(Value(t.text));
        case Tok::LParen: {
            take();
            // Parentheses leave no node of their own; the grouping lives only in the shape of the
            // tree.
            NodePtr inner = orExpr();
            expect(Tok::RParen, ")");
            return inner;
        }
        case Tok::QuotedIdentifier:
            take();
            // A quoted name is always a field, never a keyword, function or variable.
            return fieldReference(t.text);
        case Tok::Identifier:
            take();
            return named(t.text);
        default:
            fail(t.type == Tok::End ? QStringLiteral("unexpected end") : QStringLiteral("unexpected '%1'").arg(t.text));
        }
    }

    static NodePtr constant(const Value &value)
    {
        auto node = std::make_shared<Node>();
        node->constant = value;
        return node;
    }

    // A literal with up to four decimals is money, so that decimal arithmetic stays exact.
    // Nothing when the number does not fit its type.
    static std::optional<Value> numberValue(const QString &text)
    {
        // Example: "12" is an integer, "1.5" and "0.1234" are money, and "0.12345" is a double;
        // "9223372036854775808" does not fit qint64 and gives nothing.
        const int dot = text.indexOf(QLatin1Char('.'));
        bool ok = false;
        if (dot < 0) {
            const qint64 integer = text.toLongLong(&ok);
            return ok ? std::optional<Value>(integer) : std::nullopt;
        }
        if (text.size() - dot - 1 <= 4) {
            try {
                // The dot is replaced by a comma before TextForms::parseMoney; a ConversionError
                // from it means the amount does not fit.
                return Value(TextForms::parseMoney(QString(text).replace(QLatin1Char('.'), QLatin1Char(','))));
            } catch (const ConversionError &) {
                return std::nullopt;
            }
        }
        const double number = text.toDouble(&ok);
        return ok && std::isfinite(number) ? std::optional<Value>(number) : std::nullopt;
    }

    NodePtr named(const QString &name)
    {
        // The next token decides first: a '(' makes a call and a '.' a qualified field, even for
        // words such as PAGE. Then come true, false and null, then variables, and only then a
        // plain field.
        if (peek().type == Tok::LParen)
            return call(name);
        if (peek().type == Tok::Dot)
            return fieldReference(name);
        if (name.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return constant(Value(true));
        if (name.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return constant(Value(false));
        if (name.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0)
            return constant(Value());
        if (const auto variable = variableNamed(name)) {
            auto node = std::make_shared<Node>();
            node->kind = Node::Kind::Variable;
            node->variable = *variable;
            node->name = name.toUpper();
            return node;
        }
        auto node = std::make_shared<Node>();
        node->kind = Node::Kind::Field;
        node->name = name;
        return node;
    }

    NodePtr fieldReference(const QString &first)
    {
        auto node = std::make_shared<Node>();
        node->kind = Node::Kind::Field;
        // Reads dataset.field; the field part may be quoted, and only one qualifier is read.
        if (peek().type == Tok::Dot) {
            take();
            if (peek().type != Tok::Identifier && peek().type != Tok::QuotedIdentifier)
                fail(QStringLiteral("field name expected"));
            node->qualifier = first;
            node->name = take().text;
        } else {
            node->name = first;
        }
        return node;
    }

    NodePtr call(const QString &name)
    {
        expect(Tok::LParen, "(");
        std::vector<NodePtr> args;
        std::optional<Scope> scope;
        const auto aggregate = aggregateNamed(name);
        if (peek().type != Tok::RParen) {
            for (;;) {
                // For an aggregate, a scope word directly followed by ')' ends the list as the
                // scope rather than an argument: SUM(Amount, group) has one argument and scope
                // Group, and COUNT(page) has none. The lookahead stays in bounds because an
                // Identifier is never the last token.
                if (aggregate && peek().type == Tok::Identifier && scopeNamed(peek().text)
                    && m_tokens[m_index + 1].type == Tok::RParen) {
                    scope = scopeNamed(take().text);
                    break;
                }
                args.push_back(orExpr());
                if (peek().type != Tok::Comma)
                    break;
                take();
            }
        }
        expect(Tok::RParen, ")");
        auto node = std::make_shared<Node>();
        // Names are stored upper-cased, which the evaluator's name tests rely on.
        node->name = name.toUpper();
        // Called for its effect on node: the depth is set and MaxDepth enforced; the returned
        // pointer is node itself.
        withArgs(node, std::move(args));
        if (aggregate) {
            node->kind = Node::Kind::Aggregate;
            node->aggregate = *aggregate;
            node->scope = scope.value_or(Scope::Report);
            // COUNT takes no value and every other aggregate exactly one; the argument counts of
            // ordinary functions are checked only at evaluation.
            const size_t wanted = *aggregate == AggregateKind::Count ? 0 : 1;
            if (node->args.size() != wanted)
                throw Error(QStringLiteral("%1 takes %2 and a scope").arg(node->name,
                    wanted ? QStringLiteral("one value") : QStringLiteral("no value")));
        } else {
            // Unknown function names are not rejected while parsing.
            node->kind = Node::Kind::Call;
        }
        return node;
    }

    std::vector<Token> m_tokens;
    size_t m_index = 0;
    int m_nesting = 0;
};

} // namespace

NodePtr ExpressionParser::parse(const QString &text)
{
    return Parser(text).parse();
}

QString ExpressionParser::nameReference(const QString &name)
{
    // The parser itself decides: a name it reads back as that very field stands alone.
    try {
        // Example: Amount reads back as itself and stays bare, while PAGE becomes a variable and
        // 1_Cent fails to parse, so both are quoted.
        const NodePtr read = parse(name);
        if (read->kind == Node::Kind::Field && read->qualifier.isEmpty() && read->name == name)
            return name;
    } catch (const Error &) {
    }
    // Inner double quotes are doubled, matching how the lexer reads them back: a"b becomes "a""b".
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

void forEachNode(const Node &node, const std::function<void(const Node &)> &visit)
{
    // Post-order, so a visitor sees every argument before the node that uses it.
    for (const NodePtr &arg : node.args)
        forEachNode(*arg, visit);
    visit(node);
}

bool sameExpression(const Node &a, const Node &b)
{
    // depth is the only field left out, since it follows from the children.
    if (a.kind != b.kind || a.constant != b.constant || a.qualifier != b.qualifier || a.name != b.name || a.variable != b.variable
        || a.aggregate != b.aggregate || a.scope != b.scope || a.dataset != b.dataset || a.field != b.field || a.slot != b.slot
        || a.args.size() != b.args.size())
        return false;
    for (size_t i = 0; i < a.args.size(); ++i) {
        if (!sameExpression(*a.args[i], *b.args[i]))
            return false;
    }
    return true;
}

bool isLate(const Node &node)
{
    // PAGES is the only late variable; PAGE, LINE, DATE, TIME and NOW are not late.
    if (node.kind == Node::Kind::Variable && node.variable == Variable::Pages)
        return true;
    if (node.kind == Node::Kind::Aggregate)
        return node.scope != Scope::Running;
    for (const NodePtr &arg : node.args) {
        if (isLate(*arg))
            return true;
    }
    return false;
}

} // namespace kb::report
