#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class Button;
class Image;
class OfflineAnalytics;
class Text;
class World;

// A tester's screen: every A/B test with its group, a button per group to switch to it (kept as
// the install's group) and a close button. Groups already read by the game change on its next start.
class AbTestPanel : public Component {
 public:
  static constexpr int SORTING_ORDER = 32500;  // above the ad overlay

  explicit AbTestPanel(OfflineAnalytics& analytics) : analytics_(&analytics) {}

  static AbTestPanel& Build(World& world, OfflineAnalytics& analytics);

  void Refresh();
  void Choose(const std::string& test, const std::string& group);
  void Close();
  void Detach() { analytics_ = nullptr; }  // the service is going away

  // The button that switches `test` to `group`; null when there is none.
  Button* GroupButton(const std::string& test, const std::string& group) const;
  Button* CloseButton() const { return closeButton_.Get(); }
  std::string RowText(const std::string& test) const;

 private:
  struct GroupChoice {
    std::string group;
    Ref<Button> button;
  };
  struct Row {
    std::string test;
    Ref<Text> label;
    std::vector<GroupChoice> choices;
  };

  void BuildRows();

  OfflineAnalytics* analytics_;
  std::vector<Row> rows_;
  Ref<Button> closeButton_;
};

}  // namespace engine
