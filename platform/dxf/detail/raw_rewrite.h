// Writing records kept as read: byte for byte when nothing about them changed, else tag by tag with
// the changes the target needs (another encoding, no markers for R12, a new handle or owner, changed
// common properties or a changed name).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "dxf/detail/entity_record.h"

namespace ozk::dxf::detail {

struct RawPatch {
    const TextCodec* sourceCodec = nullptr;  // the encoding of the kept text
    AcDbHandle handle;                       // the handle the record must carry (null: as kept)
    AcDbHandle owner;                        // the owner it must name (null: as kept)
    const CommonFields* common = nullptr;    // entity properties to write in place of the kept ones
    const std::string* name = nullptr;       // symbol record name (group 2) in place of the kept one
    std::optional<int> flags;                // symbol record flags (group 70) in place of the kept ones
    int handleCode = 5;
};

void writeRawRecord(std::string_view raw, const RawPatch& patch, SaveContext& ctx);
// A text of whole tags (a kept section) in another encoding.
void writeReencoded(std::string_view text, const TextCodec& sourceCodec, SaveContext& ctx);
void writeReencodedTag(const RawTag& tag, const TextCodec& sourceCodec, TagWriter& out);

// The common properties of an entity as a kept record would carry them.
void commonFieldsOf(const AcDbEntity& entity, CommonFields& f);

}  // namespace ozk::dxf::detail
