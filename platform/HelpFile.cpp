/*
 * Reads the XML help file into topics keyed by context number, a contents tree of books and
 * topics, and a sorted keyword index. parse checks the help root element and its contents number.
 * readNodes then walks the books recursively and hands each topic to readTopic, which stores it in
 * m_topics and its number in m_order. buildIndex runs only after every topic is read, and it uses
 * m_order so each index entry lists its topics in contents order.
 */
#include "HelpFile.h"

#include "Errors.h"

#include <QCollator>
#include <QFile>
#include <QLocale>
#include <QXmlStreamReader>

#include <algorithm>

namespace kb {

namespace {

[[noreturn]] void damaged(const QXmlStreamReader &xml)
{
    throw Error(QStringLiteral("Sie ist beschädigt (Zeile %1).").arg(xml.lineNumber()));
}

} // namespace

std::optional<HelpFile> HelpFile::read(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        return std::nullopt;
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Sie ist nicht lesbar."));
    // The size is checked before readAll, so a huge file is never loaded into memory.
    if (file.size() > MaxFileSize)
        throw Error(QStringLiteral("Sie ist größer als %1 MB.").arg(MaxFileSize / (1024 * 1024)));
    return parse(file.readAll());
}

HelpFile HelpFile::parse(const QByteArray &xml)
{
    QXmlStreamReader reader(xml);
    if (!reader.readNextStartElement() || reader.name() != u"help")
        throw Error(QStringLiteral("Sie ist keine Hilfedatei dieses Programms."));
    HelpFile help;
    bool ok = false;
    // A missing or non-numeric contents attribute leaves ok false.
    help.m_contentsTopic = reader.attributes().value(QLatin1StringView("contents")).toInt(&ok);
    if (!ok)
        throw Error(QStringLiteral("Sie nennt keine Inhaltsseite."));
    help.readNodes(reader, help.m_contents, 0);
    if (!help.topic(help.m_contentsTopic))
        throw Error(QStringLiteral("Ihre Inhaltsseite %1 fehlt.").arg(help.m_contentsTopic));
    help.buildIndex();
    return help;
}

const HelpTopic *HelpFile::topic(int contextNumber) const
{
    const auto found = m_topics.find(contextNumber);
    return found == m_topics.end() ? nullptr : &found->second;
}

int HelpFile::bestTopicFor(const QString &word) const
{
    const QString wanted = word.trimmed();
    // A blank word picks no topic, since every keyword would begin with it.
    if (wanted.isEmpty())
        return 0;
    QList<int> leadTo;
    for (const HelpIndexEntry &entry : m_index) {
        // An exact match decides at once, even if prefix matches were collected before it: an
        // entry Kasse with the single topic 20 returns 20, and with two topics it returns 0.
        if (entry.keyword.compare(wanted, Qt::CaseInsensitive) == 0)
            return entry.topics.size() == 1 ? entry.topics.first() : 0;
        if (entry.keyword.startsWith(wanted, Qt::CaseInsensitive)) {
            for (int number : entry.topics) {
                if (!leadTo.contains(number))
                    leadTo << number;
            }
        }
    }
    // Example: for the word kass, the entries Kassenbuch (topic 1) and Kassensturz (topic 1)
    // collect only 1, which is returned; a third matching entry with topic 20 would make the
    // result 0.
    return leadTo.size() == 1 ? leadTo.first() : 0;
}

// Reads the books and topics inside the current element up to its end; unknown elements are
// skipped so that later additions to the format do not break older readers.
void HelpFile::readNodes(QXmlStreamReader &xml, std::vector<HelpContentsNode> &nodes, int depth)
{
    while (xml.readNextStartElement()) {
        HelpContentsNode node;
        node.title = xml.attributes().value(QLatin1StringView("title")).toString();
        if (xml.name() == u"book") {
            // The depth count bounds the recursion, so a deeply nested file throws instead of
            // exhausting the stack.
            if (depth >= MaxBookDepth)
                throw Error(QStringLiteral("Ihre Bücher sind tiefer als %1 Ebenen verschachtelt.").arg(MaxBookDepth));
            readNodes(xml, node.children, depth + 1);
        } else if (xml.name() == u"topic") {
            readTopic(xml, node);
        } else {
            xml.skipCurrentElement();
            // continue skips the push, so unknown elements leave no node.
            continue;
        }
        nodes.push_back(std::move(node));
    }
    // readNextStartElement also returns false on a parse error, so the end of the loop alone does
    // not mean the element closed properly.
    if (xml.hasError())
        damaged(xml);
}

void HelpFile::readTopic(QXmlStreamReader &xml, HelpContentsNode &node)
{
    HelpTopic topic;
    bool ok = false;
    topic.contextNumber = xml.attributes().value(QLatin1StringView("id")).toInt(&ok);
    // 0 is refused because a contents node with context number 0 counts as a book.
    if (!ok || topic.contextNumber <= 0)
        throw Error(QStringLiteral("Ein Thema hat keine gültige Nummer (Zeile %1).").arg(xml.lineNumber()));
    // Numbers must be unique across the whole file, since they serve as keys for the topics and
    // the contents items.
    if (m_topics.count(topic.contextNumber) > 0)
        throw Error(QStringLiteral("Die Themennummer %1 kommt zweimal vor.").arg(topic.contextNumber));
    topic.title = node.title;
    while (xml.readNextStartElement()) {
        if (xml.name() == u"keyword") {
            const QString keyword = xml.readElementText().trimmed();
            if (!keyword.isEmpty())
                topic.keywords << keyword;
        } else if (xml.name() == u"body") {
            topic.html = xml.readElementText();
        } else {
            xml.skipCurrentElement();
        }
    }
    if (xml.hasError())
        damaged(xml);
    node.contextNumber = topic.contextNumber;
    // m_order keeps the reading order, which m_topics loses because it is sorted by number.
    m_order.push_back(topic.contextNumber);
    m_topics.emplace(topic.contextNumber, std::move(topic));
}

void HelpFile::buildIndex()
{
    std::map<QString, HelpIndexEntry> byFoldedKeyword;
    for (int number : m_order) {
        for (const QString &keyword : m_topics.at(number).keywords) {
            // Case folding makes Konto and konto one entry; the spelling met first in contents
            // order becomes its keyword.
            HelpIndexEntry &entry = byFoldedKeyword[keyword.toCaseFolded()];
            if (entry.keyword.isEmpty())
                entry.keyword = keyword;
            // A topic that lists the same keyword twice, or in two cases, is added only once.
            if (!entry.topics.contains(number))
                entry.topics << number;
        }
    }
    for (auto &[folded, entry] : byFoldedKeyword)
        m_index.push_back(std::move(entry));

    QCollator german{QLocale(QLocale::German, QLocale::Germany)};
    german.setCaseSensitivity(Qt::CaseInsensitive);
    // The stable sort keeps the folded-key order for keywords the collator ranks as equal.
    std::stable_sort(m_index.begin(), m_index.end(),
                     [&german](const HelpIndexEntry &a, const HelpIndexEntry &b) {
                         return german.compare(a.keyword, b.keyword) < 0;
                     });
}

} // namespace kb
