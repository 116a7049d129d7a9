// Stage three of reading: tags grouped into records, each starting at a group 0 tag.
#pragma once

#include <string_view>
#include <vector>

#include "dxf/detail/raw_tags.h"

namespace ozk::dxf::detail {

struct Record {
    std::string_view type;       // the value of the group 0 tag, trimmed ("LINE", "SECTION", ...)
    std::uint32_t line = 0;      // line of the group 0 code
    std::vector<RawTag> tags;    // the tags after the group 0 tag
    std::string_view text;       // the record's bytes, from its group 0 code line to the next one
    std::size_t offset = 0;      // where text starts in the file text

    // The record's bytes from the tag at index i (its code line) to the end of the record.
    std::string_view textFrom(std::size_t i) const { return text.substr(tags[i].offset - offset); }
    // The record's bytes of the tags [first, last).
    std::string_view textOf(std::size_t first, std::size_t last) const
    {
        const std::size_t b = tags[first].offset - offset;
        const std::size_t e = last < tags.size() ? tags[last].offset - offset : text.size();
        return text.substr(b, e - b);
    }

    // The first tag with the code, or null.
    const RawTag* find(int code) const;
};

// Reads records one after another. The record passed to next() is reused, so reading allocates only
// while a record is longer than every record before it.
class RecordReader {
public:
    explicit RecordReader(RawTagReader& tags);
    // The next record; false at the end of the text. Tags before the first group 0 throw DxfError.
    bool next(Record& record);
    const std::string& fileName() const { return m_tags.fileName(); }
    std::string_view text() const { return m_tags.text(); }
    // Where the record that next() will return starts.
    std::size_t offset() const { return m_hasPending ? m_pending.offset : m_tags.offset(); }

private:
    RawTagReader& m_tags;
    RawTag m_pending;
    bool m_hasPending = false;
    bool m_started = false;
};

}  // namespace ozk::dxf::detail
