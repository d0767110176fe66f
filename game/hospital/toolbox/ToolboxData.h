#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/vocabulary/EItem.h"

namespace Orvanta::Hospital::Toolbox {

// The unlocked tools as kept under "toolbox_data": a JSON array of their EItem values in unlock
// order, without white space ("[1,6]" for scalpel and syringe). A tool is listed at most once and
// None never.
class ToolboxData {
 public:
  static std::string Serialize(const std::vector<EItem>& unlocked);
  // Absent or empty text is an empty list. Entries that name no tool, and repeats, are dropped.
  // Text that is not a JSON array (cut short, or edited by hand) gives up every tool number it
  // still holds after its opening bracket; anything else reads as nothing.
  static std::optional<std::vector<EItem>> Deserialize(std::string_view text);
  // Appends the tool unless it is listed already or is None; true when it was appended.
  static bool Add(std::vector<EItem>& unlocked, EItem item);

  ToolboxData() = delete;
};

}  // namespace Orvanta::Hospital::Toolbox
