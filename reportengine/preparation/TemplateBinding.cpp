/*
 * Compiles a ReportTemplate into the form the preparation reads. Each object gets a style index,
 * and a picture index where it has one, in the prepared report. Texts are split into literals and
 * bracketed expressions, and expressions are parsed and bound to dataset and field indexes,
 * aggregate slots in Totals and charts in ChartCollection. A BindScope carries the dataset,
 * section and group level that unqualified fields, group aggregates and charts bind to. Every
 * referenced field is registered with RowSnapshots, and walked datasets are marked after all
 * sections compile.
 */
#include "TemplateBinding.h"

#include "Errors.h"

#include <algorithm>

namespace kb::report {

namespace {

// Names a band in object labels for error messages.
QString bandName(BandKind kind)
{
    switch (kind) {
    case BandKind::PageHeader: return QStringLiteral("page header");
    case BandKind::Title: return QStringLiteral("title");
    case BandKind::ColumnHeader: return QStringLiteral("column header");
    case BandKind::BroughtForward: return QStringLiteral("brought-forward band");
    case BandKind::GroupHeader: return QStringLiteral("group header");
    case BandKind::Detail: return QStringLiteral("detail band");
    case BandKind::GroupFooter: return QStringLiteral("group footer");
    case BandKind::Summary: return QStringLiteral("summary");
    case BandKind::CarriedForward: return QStringLiteral("carried-forward band");
    case BandKind::PageFooter: return QStringLiteral("page footer");
    }
    return {};
}

// Splits "Seite [PAGE] von [PAGES]" into literal text and expressions; "[[" is a literal "[".
std::vector<std::pair<QString, QString>> splitText(const QString &text)
{
    std::vector<std::pair<QString, QString>> parts; // literal before, expression text
    QString literal;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('[')) {
            literal += c;
            continue;
        }
        // Only "[" is escaped; a "]" outside an expression stays literal.
        if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('[')) {
            literal += c;
            ++i;
            continue;
        }
        QChar quote;
        qsizetype end = i + 1;
        // A "]" inside single or double quotes does not close the expression. Example: "[Code =
        // ']']" yields the expression Code = ']'.
        for (; end < text.size(); ++end) {
            const QChar e = text.at(end);
            if (!quote.isNull()) {
                if (e == quote)
                    quote = QChar();
            } else if (e == QLatin1Char('\'') || e == QLatin1Char('"')) {
                quote = e;
            } else if (e == QLatin1Char(']')) {
                break;
            }
        }
        if (end >= text.size())
            throw Error(QStringLiteral("missing ']'"));
        // Each pair is the literal before an expression and the expression's text, without its
        // brackets.
        parts.emplace_back(literal, text.mid(i + 1, end - i - 1));
        literal.clear();
        i = end;
    }
    // A trailing literal gets a pair with a null expression, and an empty text still yields one
    // pair, so every object has at least one segment.
    if (!literal.isEmpty() || parts.empty())
        parts.emplace_back(literal, QString());
    return parts;
}

} // namespace

TemplateBinding::TemplateBinding(const DatasetRegistry &datasets, int mainDataset, PreparedReport &out, Totals &totals,
                                 ChartCollection &charts, RowSnapshots &snapshots)
    : m_datasets(datasets), m_mainDataset(mainDataset), m_out(out), m_totals(totals), m_charts(charts), m_snapshots(snapshots)
{
}

CompiledTemplate TemplateBinding::compile(const ReportTemplate &report)
{
    CompiledTemplate t;
    // Outside any section the level is -1, so group aggregates in these bands bind as report
    // aggregates.
    const BindScope outside{m_mainDataset, -1, -1};
    t.pageHeader = compileBand(report.pageHeader, BandKind::PageHeader, outside, false);
    t.title = compileBand(report.title, BandKind::Title, outside, false);
    t.columnHeader = compileBand(report.columnHeader, BandKind::ColumnHeader, outside, false);
    // The last argument is the snapshot flag. It is true for the bands that print after their rows
    // moved on: brought forward, group footer, summary, carried forward and page footer.
    t.broughtForward = compileBand(report.broughtForward, BandKind::BroughtForward, outside, true);
    for (size_t s = 0; s < report.data.size(); ++s)
        t.sections.push_back(compileSection(report.data[s], int(s), t.levels));
    t.summary = compileBand(report.summary, BandKind::Summary, outside, true);
    t.carriedForward = compileBand(report.carriedForward, BandKind::CarriedForward, outside, true);
    t.pageFooter = compileBand(report.pageFooter, BandKind::PageFooter, outside, true);
    for (const CompiledSection &section : t.sections)
        m_snapshots.markWalked(section.dataset);
    m_charts.followSections(t.sections);
    return t;
}

CompiledSection TemplateBinding::compileSection(const DataSection &data, int index, int &levels)
{
    CompiledSection section;
    // An empty name means the main dataset. No main dataset, or a name that indexOf does not find,
    // gives -1 and an Error.
    section.dataset = data.dataset.isEmpty() ? m_mainDataset : m_datasets.indexOf(data.dataset);
    if (section.dataset < 0)
        throw Error(data.dataset.isEmpty()
                        ? QStringLiteral("The report has no main dataset for its data band")
                        : QStringLiteral("Unknown dataset \"%1\" in a data band").arg(data.dataset));
    levels = std::max(levels, int(data.groups.size()));
    for (size_t level = 0; level < data.groups.size(); ++level) {
        const Group &group = data.groups[level];
        const BindScope scope{section.dataset, index, int(level)};
        CompiledGroup compiled;
        compiled.group = &group;
        compiled.condition = compileExpression(group.condition, scope, QStringLiteral("The condition of group %1").arg(level + 1));
        compiled.header = compileBand(group.header, BandKind::GroupHeader, scope, false);
        compiled.footer = compileBand(group.footer, BandKind::GroupFooter, scope, true);
        section.groups.push_back(std::move(compiled));
    }
    // The detail band binds at the innermost group level; with no groups that level is -1, so
    // group aggregates become report aggregates.
    const BindScope detail{section.dataset, index, int(data.groups.size()) - 1};
    section.detail = compileBand(data.detail, BandKind::Detail, detail, false);
    return section;
}

std::optional<CompiledBand> TemplateBinding::compileBand(const std::optional<Band> &band, BandKind kind, const BindScope &scope,
                                                         bool snapshot)
{
    if (!band)
        return std::nullopt;
    return compileBand(*band, kind, scope, snapshot);
}

CompiledBand TemplateBinding::compileBand(const Band &band, BandKind kind, const BindScope &scope, bool snapshot)
{
    CompiledBand compiled;
    compiled.band = &band;
    compiled.kind = kind;
    compiled.snapshot = snapshot;
    for (const ReportObject &object : band.objects) {
        compiled.objects.push_back(compileObject(object, kind, scope));
        // A band stretches when any of its text objects does.
        compiled.stretch = compiled.stretch || (object.kind == ObjectKind::Text && object.stretch);
    }
    return compiled;
}

CompiledObject TemplateBinding::compileObject(const ReportObject &object, BandKind kind, const BindScope &scope)
{
    CompiledObject c;
    c.object = &object;
    // Example label for an unnamed object: "The object at 20 mm, 35 mm in the detail band".
    c.label = object.name.isEmpty()
                  ? QStringLiteral("The object at %1 mm, %2 mm in the %3").arg(object.geometry.x()).arg(object.geometry.y()).arg(bandName(kind))
                  : QStringLiteral("The object \"%1\" in the %2").arg(object.name, bandName(kind));
    c.style = m_out.styleIndex(Style{object.font, object.color, object.fill, object.hAlign, object.vAlign,
                                     object.wordWrap, object.frame, object.lineWidth});
    if (object.kind == ObjectKind::Picture) {
        // Each picture object appends its own picture; its index is the position in
        // m_out.pictures.
        m_out.pictures.push_back(Picture{object.pictureType, object.picture});
        c.picture = int(m_out.pictures.size() - 1);
    }
    if (object.kind == ObjectKind::Chart)
        c.chart = compileChart(object, c.label, scope);
    if (object.kind == ObjectKind::Text)
        compileText(c, scope);
    return c;
}

void TemplateBinding::compileText(CompiledObject &c, const BindScope &scope)
{
    const ReportObject &object = *c.object;
    std::vector<std::pair<QString, QString>> parts;
    try {
        parts = splitText(object.text);
    } catch (const Error &e) {
        throw objectError(c, e);
    }
    for (const auto &[literal, expression] : parts) {
        Segment segment{literal, {}};
        if (!expression.isNull())
            segment.expr = compileExpression(expression, scope, c.label);
        // An object is late when any of its expressions is late.
        c.late = c.late || (segment.expr && isLate(*segment.expr));
        c.segments.push_back(segment);
    }
    // Example: "[Amount]" is single, while "[Amount] EUR" has two segments and is joined as text.
    c.single = c.segments.size() == 1 && c.segments[0].literal.isEmpty() && c.segments[0].expr;
    c.format = ValueFormat::parse(object.format);
    // The tag is the object's name, else the field's name for a lone field, else the whole text;
    // an unnamed "Sum: [Total]" is tagged "Sum: [Total]".
    QString tag = object.name;
    if (tag.isEmpty() && c.single && c.segments[0].expr->kind == Node::Kind::Field)
        tag = c.segments[0].expr->name;
    const bool literal = std::none_of(c.segments.begin(), c.segments.end(), [](const Segment &s) { return bool(s.expr); });
    // A fixed caption is page decoration, not data: data exports skip items without a tag.
    c.tag = literal ? -1 : m_out.tagIndex(tag.isEmpty() ? object.text : tag);
}

int TemplateBinding::compileChart(const ReportObject &object, const QString &label, const BindScope &scope)
{
    const ChartSetup &setup = object.chart;
    ChartSlot chart;
    chart.object = &object;
    chart.label = label;
    chart.dataset = setup.dataset.isEmpty() ? scope.dataset : m_datasets.indexOf(setup.dataset);
    if (chart.dataset < 0)
        throw Error(setup.dataset.isEmpty() ? QStringLiteral("%1 has no dataset to read").arg(label)
                                            : QStringLiteral("%1 reads the unknown dataset \"%2\"").arg(label, setup.dataset));
    // A chart needs both a label and a value expression; text of blanks alone counts as missing.
    if (setup.label.trimmed().isEmpty() || setup.value.trimmed().isEmpty())
        throw Error(QStringLiteral("%1 needs a label and a value expression").arg(label));
    // In the bands of its own section a chart follows that section's rows and groups.
    const bool ownRows = scope.section >= 0 && chart.dataset == scope.dataset;
    // Example: a chart in a group footer that reads its own section's dataset follows that section
    // and group level; one that reads another dataset gets section and level -1, so its group
    // aggregates bind as report aggregates.
    chart.section = ownRows ? scope.section : -1;
    chart.level = ownRows ? scope.level : -1;
    const BindScope rows{chart.dataset, chart.section, chart.level};
    chart.labelExpression = compileExpression(setup.label, rows, label);
    chart.valueExpression = compileExpression(setup.value, rows, label);
    Style text;
    text.font = object.font;
    text.color = object.color;
    chart.labelStyle = m_out.styleIndex(text);
    // The value style is the label style aligned right.
    text.hAlign = HAlign::Right;
    chart.valueStyle = m_out.styleIndex(text);
    // The index returned by add becomes CompiledObject.chart.
    return m_charts.add(std::move(chart));
}

NodePtr TemplateBinding::compileExpression(const QString &text, const BindScope &scope, const QString &label)
{
    try {
        return bind(*ExpressionParser::parse(text), scope);
    } catch (const Error &e) {
        // The message shows the expression in brackets, as written in the text.
        throw evaluationError(label, u'[' + text + u']', e);
    }
}

NodePtr TemplateBinding::bind(const Node &node, const BindScope &scope)
{
    // The parsed node is copied and its arguments are bound first, so an aggregate's argument is
    // already bound when its slot is added.
    auto bound = std::make_shared<Node>(node);
    for (NodePtr &arg : bound->args)
        arg = bind(*arg, scope);
    switch (node.kind) {
    case Node::Kind::Field: bindField(*bound, scope); break;
    case Node::Kind::Call:
        // An unknown function fails when the template compiles, before any page is printed.
        if (!Evaluator::knowsFunction(node.name))
            throw Error(QStringLiteral("unknown function %1").arg(node.name));
        break;
    case Node::Kind::Aggregate:
        // A group aggregate with no enclosing group level becomes a report aggregate. An aggregate
        // without arguments gets a null expression.
        bound->slot = m_totals.addSlot(node.aggregate, node.scope == Scope::Group && scope.level < 0 ? Scope::Report : node.scope,
                                       bound->args.empty() ? NodePtr() : bound->args[0], scope.section, scope.level);
        break;
    default: break;
    }
    return bound;
}

void TemplateBinding::bindField(Node &node, const BindScope &scope)
{
    // A qualifier names the dataset; without one the field reads the scope's dataset.
    node.dataset = node.qualifier.isEmpty() ? scope.dataset : m_datasets.indexOf(node.qualifier);
    if (node.dataset < 0)
        throw Error(node.qualifier.isEmpty() ? QStringLiteral("no dataset for the field \"%1\"").arg(node.name)
                                             : QStringLiteral("unknown dataset \"%1\"").arg(node.qualifier));
    node.field = m_datasets.at(node.dataset).fieldIndex(node.name);
    if (node.field < 0)
        throw Error(QStringLiteral("unknown field \"%1\" in %2").arg(node.name, m_datasets.nameAt(node.dataset)));
    // Registered so that snapshot bands can read this field from the last printed row.
    m_snapshots.reference(node.dataset, node.field);
}

} // namespace kb::report
