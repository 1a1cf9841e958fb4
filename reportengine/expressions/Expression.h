#pragma once

#include "Value.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace kb::report {

// Where an aggregate collects its rows. Running covers every row printed so far; the others
// hold the total of their whole group, page or report, known in headers too (second pass).
enum class Scope { Group, Page, Report, Running };
enum class AggregateKind { Sum, Count, Min, Max, Avg, First, Last };
enum class Variable { Page, Pages, Line, Date, Time, Now };

// One node of a parsed expression. Field references are bound to a dataset and column index by
// the preparation before evaluation.
struct Node
{
    enum class Kind { Constant, Field, Variable, Unary, Binary, Call, Aggregate };
    Kind kind = Kind::Constant;
    Value constant;
    QString qualifier; // dataset name of a field reference, may be empty
    QString name;      // field, function or operator
    Variable variable = Variable::Page;
    AggregateKind aggregate = AggregateKind::Sum;
    Scope scope = Scope::Report;
    std::vector<std::shared_ptr<const Node>> args;
    int dataset = -1;
    int field = -1;
    int slot = -1; // an aggregate's place among the report's aggregates
    int depth = 1; // levels of the tree below and including this node
};
using NodePtr = std::shared_ptr<const Node>;

class ExpressionParser
{
public:
    // Parsing, binding and evaluating recurse once per level of the tree: a few hundred levels
    // are more than any report needs and stay far within the stack.
    static constexpr int MaxDepth = 256;

    // Throws kb::Error describing where the text stops making sense, also when it nests deeper
    // than MaxDepth (a sum of thousands of terms nests as deep as it has terms).
    static NodePtr parse(const QString &text);
    // A dataset or field name as an expression must write it: as it is where it reads as that
    // name, else in double quotes ("1_Cent", "E-mail", a name like PAGE or and).
    static QString nameReference(const QString &name);
};

// True when the value is known only once every page is laid out: the page count and aggregates
// over a whole group, page or report.
bool isLate(const Node &node);

// Whether the two trees compute the same: the same nodes, bound to the same fields and slots.
bool sameExpression(const Node &a, const Node &b);

// Calls visit on every node, children before parents.
void forEachNode(const Node &node, const std::function<void(const Node &)> &visit);

} // namespace kb::report
