/*
 * Turns a compiled object's text into printed text and builds the errors that name a failing
 * object or expression. evaluateText either keeps the typed value of a lone expression and shows
 * it in the object's format, or joins the literals with the plainly formatted values of the
 * expressions. evaluateNamed and objectError wrap a failing evaluation in a message from
 * evaluationError, which shortens long expressions.
 */
#include "CompiledTemplate.h"

#include "Errors.h"

namespace kb::report {

ObjectText evaluateText(const CompiledObject &object, const std::vector<Segment> &segments, const EvalContext &context)
{
    ObjectText out;
    // A single text has exactly one segment, with an empty literal and an expression, so only that
    // value and the object's format decide what is shown.
    if (object.single) {
        out.raw = Evaluator::evaluate(*segments[0].expr, context);
        out.text = ValueFormat::format(out.raw, object.format, context.formats());
        return out;
    }
    for (const Segment &segment : segments) {
        out.text += segment.literal;
        if (segment.expr)
            out.text += ValueFormat::plain(Evaluator::evaluate(*segment.expr, context), context.formats());
    }
    // A joined text keeps no typed value: for "Total: 12", raw is the text itself, not the number
    // 12.
    out.raw = Value(out.text);
    return out;
}

Value evaluateNamed(const Node &expression, const EvalContext &context, const QString &label, const QString &text)
{
    try {
        return Evaluator::evaluate(expression, context);
    } catch (const Error &e) {
        throw evaluationError(label, text, e);
    }
}

Error objectError(const CompiledObject &object, const Error &reason)
{
    return evaluationError(object.label, object.object->text, reason);
}

Error evaluationError(const QString &label, const QString &expression, const Error &reason)
{
    // A template may hold an expression of many kilobytes; the message shows its two ends.
    constexpr qsizetype Shown = 400;
    // Example: a 1000-character expression shows its first 200 characters, " … " and its last 200.
    const QString shown = expression.size() <= Shown
        ? expression
        : expression.left(Shown / 2) + QStringLiteral(" … ") + expression.right(Shown / 2);
    return Error(QStringLiteral("%1 cannot be evaluated: \"%2\": %3").arg(label, shown, reason.text()));
}

} // namespace kb::report
