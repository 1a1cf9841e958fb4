#pragma once

#include "Errors.h"
#include "Evaluator.h"
#include "Expression.h"
#include "PreparedReport.h"
#include "ReportTemplate.h"
#include "ValueFormat.h"

#include <optional>
#include <vector>

namespace kb::report {

// A part of an object's text: the literal before an expression, and the expression (none after
// the last one).
struct Segment
{
    QString literal;
    NodePtr expr;
};

// An object of the template with its text compiled, its style, tag, picture and chart registered.
struct CompiledObject
{
    const ReportObject *object = nullptr;
    int style = 0;
    int tag = -1;
    int picture = -1;
    int chart = -1; // index into the preparation's charts
    std::vector<Segment> segments;
    bool single = false; // the text is exactly one expression
    bool late = false;
    ValueFormat::Parsed format;
    QString label; // names the object in errors
};

struct CompiledBand
{
    const Band *band = nullptr;
    BandKind kind = BandKind::Detail;
    std::vector<CompiledObject> objects;
    bool stretch = false;
    bool snapshot = false; // reads the last row printed instead of the cursor's current one
};

struct CompiledGroup
{
    const Group *group = nullptr;
    NodePtr condition;
    std::optional<CompiledBand> header;
    std::optional<CompiledBand> footer;
};

struct CompiledSection
{
    int dataset = -1;
    std::vector<CompiledGroup> groups;
    CompiledBand detail;
};

// The template as the preparation reads it.
struct CompiledTemplate
{
    std::optional<CompiledBand> pageHeader, title, columnHeader, broughtForward, summary, carriedForward, pageFooter;
    std::vector<CompiledSection> sections;
    int levels = 0; // the most group levels of any section

    static double height(const std::optional<CompiledBand> &band) { return band ? band->band->height : 0.0; }
};

// An object's text and the value it stands for: a text that is one expression keeps that
// expression's value and shows it in the object's format; any other text is its parts joined.
struct ObjectText
{
    QString text;
    Value raw;
};
ObjectText evaluateText(const CompiledObject &object, const std::vector<Segment> &segments, const EvalContext &context);

// The expression's value; its failure names what it belongs to: "<label> cannot be evaluated: "<text>": reason".
Value evaluateNamed(const Node &expression, const EvalContext &context, const QString &label, const QString &text);

// "The object "Name" in the detail band cannot be evaluated: "text": reason".
Error objectError(const CompiledObject &object, const Error &reason);

// "<label> cannot be evaluated: "<expression>": reason", a long expression shortened in its middle.
Error evaluationError(const QString &label, const QString &expression, const Error &reason);

} // namespace kb::report
