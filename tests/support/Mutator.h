#pragma once

#include <QByteArray>
#include <QList>
#include <QRandomGenerator>
#include <QtEndian>

#include <algorithm>
#include <iterator>
#include <limits>

namespace kb::test {

// The random changes of the fuzz tests: seeded, so that every run makes the same cases and a
// failing case reproduces by its number.
class Mutator
{
public:
    explicit Mutator(quint32 seed) : m_random(seed) {}

    int below(int bound) { return bound > 0 ? int(m_random.bounded(bound)) : 0; }
    bool chance(int percent) { return below(100) < percent; }
    template <typename T>
    const T &pick(const QList<T> &from) { return from.at(below(int(from.size()))); }

    // One to four changes of any byte: a flipped bit, an extreme 32-bit integer, inserted or
    // removed bytes, a cut.
    void mutate(QByteArray &bytes)
    {
        for (int count = 1 + below(4); count > 0; --count) {
            switch (below(5)) {
            case 0: flipBit(bytes); break;
            case 1: setInterestingInteger(bytes); break;
            case 2: bytes.insert(below(int(bytes.size()) + 1), QByteArray(1 + below(16), char(below(256)))); break;
            case 3: bytes.remove(below(int(bytes.size()) + 1), below(32)); break;
            default: bytes.truncate(below(int(bytes.size()) + 1)); break;
            }
        }
    }

    // Overwrites one to eight bytes in place: the length and the layout around them stay.
    void overwrite(QByteArray &bytes)
    {
        if (bytes.isEmpty())
            return;
        for (qsizetype at = below(int(bytes.size())), end = std::min(bytes.size(), at + 1 + below(8)); at < end; ++at)
            bytes[at] = char(below(256));
    }

    // Puts one of the values in place of a random double-quoted attribute value of an XML text.
    void replaceAttribute(QByteArray &xml, const QList<QByteArray> &values)
    {
        const qsizetype start = xml.indexOf("=\"", below(int(xml.size())));
        if (start < 0)
            return;
        const qsizetype end = xml.indexOf('"', start + 2);
        if (end > start)
            xml.replace(start + 2, end - start - 2, pick(values));
    }

    // Copies a random span of the bytes to a random place, up to a few times over.
    void repeatSpan(QByteArray &bytes)
    {
        if (bytes.isEmpty())
            return;
        const int from = below(int(bytes.size()));
        const QByteArray span = bytes.mid(from, 1 + below(400));
        bytes.insert(below(int(bytes.size()) + 1), span.repeated(1 + below(8)));
    }

private:
    void flipBit(QByteArray &bytes)
    {
        if (!bytes.isEmpty())
            bytes[below(int(bytes.size()))] ^= char(1 << below(8));
    }

    void setInterestingInteger(QByteArray &bytes)
    {
        const qint32 values[] = {0, 1, -1, 36, 532, 4096, std::numeric_limits<qint32>::max(),
                                 std::numeric_limits<qint32>::min(), qint32(bytes.size())};
        if (bytes.size() >= 4)
            qToLittleEndian<qint32>(values[below(int(std::size(values)))], bytes.data() + below(int(bytes.size()) - 3));
    }

    QRandomGenerator m_random;
};

} // namespace kb::test
