/*
 * Builds and runs a screen that reads each A/B test's current group from the analytics service and
 * writes a new one when a group button is tapped. Build creates the widgets once and BuildRows
 * records them in rows_; after that Refresh only rewrites texts and colours. Taps go through
 * Choose, which stores the group and then repaints. After Detach, Refresh and Choose do nothing.
 */
#include "engine/publisher/AbTestPanel.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/publisher/OfflineAnalytics.h"
#include "engine/publisher/PublisherWidgets.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {
const Color BACKDROP{0.08f, 0.1f, 0.14f, 0.96f};
const Color GROUP_FACE{0.85f, 0.87f, 0.9f, 1.0f};
const Color CHOSEN_FACE{0.98f, 0.8f, 0.25f, 1.0f};
constexpr float ROW_HEIGHT = 150.0f;
constexpr float ROW_STEP = 170.0f;
// Row 0 starts at -300 and row 1 at -470, which leaves 20 units between rows.
constexpr float FIRST_ROW_Y = -300.0f;  // from the top edge
}  // namespace

AbTestPanel& AbTestPanel::Build(World& world, OfflineAnalytics& analytics) {
  Canvas& canvas = PublisherWidgets::Screen(world, "AbTestPanel", SORTING_ORDER);
  SceneObject& root = canvas.gameObject;
  PublisherWidgets::Panel(root, "Backdrop", BACKDROP).GetRectTransform()->Stretch();
  Text& title = PublisherWidgets::Label(root, "Title", "A/B tests", 80.0f);
  title.GetRectTransform()->Place(Vec2(0.0f, 1.0f), Vec2(1.0f), Vec2(0.5f, 1.0f), Vec2(0.0f, -60.0f),
                                  Vec2(-80.0f, 140.0f));

  AbTestPanel& panel = root.AddComponent<AbTestPanel>(analytics);
  panel.BuildRows();

  Button& close = PublisherWidgets::TextButton(root, "CloseButton", "Close", GROUP_FACE);
  PublisherWidgets::RectOf(close).Place(Vec2(0.5f, 0.0f), Vec2(0.5f, 0.0f), Vec2(0.5f, 0.0f), Vec2(0.0f, 80.0f),
                                        Vec2(360.0f, 140.0f));
  close.onClick.Add([&panel] { panel.Close(); });
  panel.closeButton_ = &close;
  // BuildRows leaves the labels without a group and the buttons in the plain colour, so this first
  // pass fills both in.
  panel.Refresh();
  return panel;
}

void AbTestPanel::BuildRows() {
  const std::vector<AbTest>& tests = analytics_->AbTests();
  for (size_t i = 0; i < tests.size(); ++i) {
    const AbTest& test = tests[i];
    RectTransform& rowRect = PublisherWidgets::Element(gameObject, "Row " + test.name);
    rowRect.Place(Vec2(0.0f, 1.0f), Vec2(1.0f), Vec2(0.5f, 1.0f),
                  Vec2(0.0f, FIRST_ROW_Y - ROW_STEP * static_cast<float>(i)), Vec2(-80.0f, ROW_HEIGHT));
    SceneObject& row = rowRect.gameObject;

    Text& label = PublisherWidgets::Label(row, "Label", test.name, 44.0f);
    label.alignment = ETextAlignment::MiddleLeft;
    label.GetRectTransform()->Place(Vec2(0.0f), Vec2(0.5f, 1.0f), Vec2(0.5f), Vec2(0.0f), Vec2(0.0f));

    Row entry{test.name, &label, {}};
    // The right half of the row, shared out between the group buttons.
    const float share = 0.5f / static_cast<float>(test.groups.size());
    // With three groups share is 1/6, so the second button spans 0.667 to 0.833 of the row's
    // width. A test without groups skips the loop and leaves share unused.
    for (size_t g = 0; g < test.groups.size(); ++g) {
      const std::string& group = test.groups[g];
      Button& button = PublisherWidgets::TextButton(row, "Group " + group, group, GROUP_FACE);
      const float left = 0.5f + share * static_cast<float>(g);
      PublisherWidgets::RectOf(button).Place(Vec2(left, 0.0f), Vec2(left + share, 1.0f), Vec2(0.5f), Vec2(0.0f),
                                             Vec2(-16.0f, 0.0f));
      // Name and group are captured by value, so the handler does not depend on the service's list
      // staying in place.
      button.onClick.Add([this, name = test.name, group] { Choose(name, group); });
      entry.choices.push_back(GroupChoice{group, &button});
    }
    rows_.push_back(std::move(entry));
  }
}

// Widgets that no longer exist are skipped one by one. If the current group matches no button, the
// whole row stays in the plain colour.
void AbTestPanel::Refresh() {
  if (!analytics_) return;
  for (Row& row : rows_) {
    const std::string current = analytics_->GetAbGroup(row.test);
    if (Text* label = row.label.Get()) label->text = row.test + ": " + current;
    for (GroupChoice& choice : row.choices)
      if (Button* button = choice.button.Get())
        if (Image* face = button->gameObject.GetComponent<Image>())
          face->color = choice.group == current ? CHOSEN_FACE : GROUP_FACE;
  }
}

void AbTestPanel::Choose(const std::string& test, const std::string& group) {
  if (!analytics_) return;
  analytics_->SetAbGroup(test, group);
  // Repaints from what the service reports, not from the argument, so the highlight follows the
  // stored group.
  Refresh();
}

// Only hides the screen; the rows and their handlers stay for the next time it is activated.
void AbTestPanel::Close() { gameObject.SetActive(false); }

Button* AbTestPanel::GroupButton(const std::string& test, const std::string& group) const {
  for (const Row& row : rows_)
    if (row.test == test)
      for (const GroupChoice& choice : row.choices)
        if (choice.group == group) return choice.button.Get();
  return nullptr;
}

// Empty for an unknown test and for a row whose label is gone.
std::string AbTestPanel::RowText(const std::string& test) const {
  for (const Row& row : rows_)
    if (row.test == test && row.label) return row.label->text;
  return {};
}

}  // namespace engine
