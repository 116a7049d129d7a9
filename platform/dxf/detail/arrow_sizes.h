// The size a leader's arrowhead is drawn at: its dimension style's arrow size (DIMASZ) times its
// overall scale (DIMSCALE), each overridden where the leader's own extended data says so.
#pragma once

#include <string>
#include <string_view>

namespace ozk::dxf::detail {

// leaderRecord: the leader's record as read; styleRecord: its DIMSTYLE record as read (empty when the
// drawing has none of its name). Without either the host's default, 0.18, at scale 1.
double leaderArrowheadSize(std::string_view leaderRecord, std::string_view styleRecord, const std::string& fileName);

}  // namespace ozk::dxf::detail
