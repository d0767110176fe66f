#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Arrays and objects inside one another deeper than this stop the read: nothing authored comes
// close, and every walk over content (copies, screen trees, style chains) stays well inside the stack.
constexpr size_t MAX_JSON_DEPTH = 64;

// Parses a content file's text without recursion. A syntax error, a number too large for a double
// (1e999) or nesting deeper than MAX_JSON_DEPTH throws ContentError naming the file and the field
// where the text went wrong:
//   levels/A/Level3.json: field 'completeRewards[0].openPercent': number overflow parsing '1e999'
//   screens/hospital.json: field 'children[0].children[0]...': nested deeper than 64
nlohmann::json ParseJson(std::string_view text, const std::string& file);

}  // namespace engine
