// Grouping raw tags into records at group 0.
#include "dxf/detail/records.h"

#include "dxf/dxf_io.h"

namespace ozk::dxf::detail {

const RawTag* Record::find(int code) const
{
    for (const RawTag& t : tags)
        if (t.code == code)
            return &t;
    return nullptr;
}

RecordReader::RecordReader(RawTagReader& tags) : m_tags(tags) {}

bool RecordReader::next(Record& record)
{
    record.tags.clear();
    if (!m_hasPending) {
        if (!m_tags.next(m_pending))
            return false;
        // Comments (999) may stand before the first record.
        while (!m_started && m_pending.code == 999)
            if (!m_tags.next(m_pending))
                return false;
        if (m_pending.code != 0)
            throw DxfError(m_tags.fileName(), m_pending.line,
                           "group code 0 expected at the start of the file, found " + std::to_string(m_pending.code));
    }
    m_started = true;
    m_hasPending = false;
    record.type = trimmedValue(m_pending.value);
    record.line = m_pending.line;
    const std::size_t start = m_pending.offset;
    RawTag tag;
    while (m_tags.next(tag)) {
        if (tag.code == 0) {
            m_pending = tag;
            m_hasPending = true;
            break;
        }
        record.tags.push_back(tag);
    }
    const std::size_t end = m_hasPending ? m_pending.offset : m_tags.text().size();
    record.text = m_tags.text().substr(start, end - start);
    record.offset = start;
    return true;
}

}  // namespace ozk::dxf::detail
