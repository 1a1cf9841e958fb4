/*
 * Pulls compressed bytes from the source only when zlib has used up the previous buffer. It counts
 * them against the limit, so inflating never reads beyond it. Once a call fails, m_ok stays false
 * and every later call fails at once.
 */
#include "InflateReader.h"

#include <algorithm>
#include <limits>

namespace kb {

namespace {
constexpr int BufferSize = 64 * 1024;
}

InflateReader::InflateReader(QIODevice &source, qint64 limit) : m_source(source), m_left(limit), m_buffer(BufferSize)
{
    m_ok = inflateInit(&m_stream) == Z_OK;
}

InflateReader::~InflateReader()
{
    inflateEnd(&m_stream);
}

bool InflateReader::readExactly(char *data, qint64 size)
{
    while (m_ok && size > 0) {
        if (m_stream.avail_in == 0) {
            // With the limit spent, got is 0 and the read fails rather than going on into the
            // bytes that follow the stream.
            const qint64 got = m_left > 0 ? m_source.read(reinterpret_cast<char *>(m_buffer.data()),
                                                          std::min<qint64>(m_left, BufferSize))
                                          : 0;
            if (got <= 0)
                return m_ok = false;
            m_left -= got;
            m_stream.next_in = m_buffer.data();
            m_stream.avail_in = uInt(got);
        }
        const uInt wanted = uInt(std::min<qint64>(size, std::numeric_limits<uInt>::max()));
        m_stream.next_out = reinterpret_cast<Bytef *>(data);
        m_stream.avail_out = wanted;
        const int status = inflate(&m_stream, Z_NO_FLUSH);
        const qint64 produced = wanted - m_stream.avail_out;
        data += produced;
        size -= produced;
        // Z_STREAM_END only counts as success when it arrives exactly as the request is filled; a
        // stream that ends early leaves size above zero and fails.
        m_ok = status == Z_OK || (status == Z_STREAM_END && size == 0);
    }
    return m_ok;
}

} // namespace kb
