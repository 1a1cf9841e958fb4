#pragma once

#include <QIODevice>

#include <vector>

#include <zlib.h>

namespace kb {

// Inflates a zlib stream that starts at the source device's current position, reading the source
// through an input buffer of 64 KiB, and at most limit bytes of it: a stream that needs more is
// broken.
class InflateReader
{
public:
    InflateReader(QIODevice &source, qint64 limit);
    ~InflateReader();
    InflateReader(const InflateReader &) = delete;
    InflateReader &operator=(const InflateReader &) = delete;

    // Fills data with exactly size bytes; false when the stream is broken or ends before.
    bool readExactly(char *data, qint64 size);

private:
    QIODevice &m_source;
    qint64 m_left;
    std::vector<Bytef> m_buffer;
    z_stream m_stream{};
    bool m_ok = false;
};

} // namespace kb
