#include "CompiledTemplate.h"

#include "Errors.h"

namespace kb::report {

ObjectText evaluateText(const CompiledObject &object, const std::vector<Segment> &segments, const EvalContext &context)
{
    ObjectText out;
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
    out.raw = Value(out.text);
    return out;
}

Value evaluateNamed(const Node &expression, const EvalContext &context, const QString &label, const QString &text)
{
    try {
        return Evaluator::evaluate(expression, context);
    } catch (const Error &e) {
        throw Error(QStringLiteral("%1 cannot be evaluated: \"%2\": %3").arg(label, text, e.text()));
    }
}

Error objectError(const CompiledObject &object, const Error &reason)
{
    return Error(QStringLiteral("%1 cannot be evaluated: \"%2\": %3").arg(object.label, object.object->text, reason.text()));
}

} // namespace kb::report
