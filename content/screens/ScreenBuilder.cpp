/*
 * Turns a JSON screen description into a tree of scene objects. Build makes the root canvas and
 * hands the children to Builder, whose Node method validates one entry, creates its object, places
 * it, adds the components of its kind and then recurses into its children. Each node's computed
 * pose is passed down the recursion, so that buttons can be checked for being reachable while the
 * screen is built. Find and Require later look nodes up by slash-separated names, which is why
 * names must be unique among siblings.
 */
#include "content/screens/ScreenBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "content/screens/AspectPlacement.h"
#include "content/screens/NodeReader.h"
#include "content/screens/OffsetImage.h"
#include "content/screens/ScreenAnimator.h"
#include "content/screens/ScreenStyle.h"
#include "engine/resources/ContentError.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace content {

using namespace engine;

namespace {

// Canvas units. ButtonNode uses it both to shrink the gloss and to tighten its corner radius, so
// the two stay in step.
constexpr float SHINE_INSET = 12.0f;
constexpr double MAX_SECONDS = 10.0;
constexpr double MAX_RADIUS = 400.0;

enum class EKind { Rect, Group, Canvas, Panel, Image, Text, Button };
enum class EShape { Rounded, Circle };
constexpr Named<EShape> SHAPES[] = {{"rounded", EShape::Rounded}, {"circle", EShape::Circle}};

// One row per value of "kind". The fields listed are those allowed in addition to COMMON_FIELDS.
struct KindInfo {
  const char* name;
  EKind kind;
  std::vector<std::string> fields;
};

// These may be written on a node or in a style; OWN_FIELDS below are accepted on the node itself
// and rejected in a style.
const std::vector<std::string> COMMON_FIELDS = {"kind",     "style",    "anchor", "anchorMin", "anchorMax",
                                                "pivot",    "position", "size",   "stretch",   "scale",
                                                "rotation", "active",   "appear", "pulse"};
const std::vector<std::string> OWN_FIELDS = {"name", "children", "landscape"};
// Kept apart from the kinds table because panels and buttons share them; Node appends them for
// those two.
const std::vector<std::string> SHADOW_FIELDS = {"shadowColor", "shadowOffset", "shadowGrow"};

// A new kind needs a row here and a case in the switch in Node. A field that a kind's method reads
// must also be listed in its row, or CheckFields rejects it as unknown.
const std::vector<KindInfo>& Kinds() {
  static const std::vector<KindInfo> kinds = {
      {"rect", EKind::Rect, {}},
      {"group", EKind::Group, {"alpha", "interactable", "blocksRaycasts"}},
      {"canvas", EKind::Canvas, {"sortingOrder"}},
      {"panel", EKind::Panel, {"color", "radius", "outlineColor", "outlineDistance", "raycast"}},
      {"image",
       EKind::Image,
       {"sprite", "shape", "radius", "color", "preserveAspect", "fillMethod", "fillOrigin", "fillAmount",
        "fillClockwise", "outlineColor", "outlineDistance", "raycast"}},
      {"text",
       EKind::Text,
       {"text", "fontSize", "color", "alignment", "bold", "wrap", "outlineColor", "outlineDistance", "raycast"}},
      {"button",
       EKind::Button,
       {"color", "radius", "lipColor", "lipHeight", "outlineColor", "outlineDistance", "label", "fontSize",
        "labelColor", "labelOutlineColor", "labelOutlineDistance", "icon", "iconSize", "iconColor", "iconPadding",
        "interactable", "pressedScale", "shineColor", "cancel"}},
  };
  return kinds;
}

// The last three names are shorthands for the middle row, so "left" and "middleLeft" give the same
// value.
const std::vector<Named<ETextAlignment>>& Alignments() {
  static const std::vector<Named<ETextAlignment>> table = {
      {"upperLeft", ETextAlignment::UpperLeft},       {"upperCenter", ETextAlignment::UpperCenter},
      {"upperRight", ETextAlignment::UpperRight},     {"middleLeft", ETextAlignment::MiddleLeft},
      {"middleCenter", ETextAlignment::MiddleCenter}, {"middleRight", ETextAlignment::MiddleRight},
      {"lowerLeft", ETextAlignment::LowerLeft},       {"lowerCenter", ETextAlignment::LowerCenter},
      {"lowerRight", ETextAlignment::LowerRight},     {"left", ETextAlignment::MiddleLeft},
      {"center", ETextAlignment::MiddleCenter},       {"right", ETextAlignment::MiddleRight},
  };
  return table;
}

const std::vector<Named<EFillMethod>>& FillMethods() {
  static const std::vector<Named<EFillMethod>> table = {
      {"horizontal", EFillMethod::Horizontal}, {"vertical", EFillMethod::Vertical}, {"radial", EFillMethod::Radial360}};
  return table;
}

const std::vector<Named<EEase>>& Eases() {
  // The built names live in a static of their own, so the table's entries can refer to their text
  // for as long as the program runs.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (const char* curve : {"Sine", "Quad", "Cubic", "Quart", "Quint", "Expo", "Circ", "Back", "Elastic", "Bounce"})
      for (const char* way : {"in", "out", "inOut"}) n.push_back(std::string(way) + curve);
    return n;
  }();
  static const std::vector<Named<EEase>> table = [] {
    std::vector<Named<EEase>> t = {{"linear", EEase::Linear}};
    // The name's position is added to InSine, so EEase must list its curves in the order of the
    // names above, each as in, out, inOut. For example, "outCubic" is entry 7: two curves of three
    // come before it, then one step past "inCubic". Reordering either side would silently map
    // names to wrong curves.
    for (size_t i = 0; i < names.size(); ++i)
      t.push_back({names[i], static_cast<EEase>(static_cast<int>(EEase::InSine) + static_cast<int>(i))});
    return t;
  }();
  return table;
}

// There is no entry for None: a node that should not appear with an effect leaves the field out.
const std::vector<Named<EAppear>>& Appears() {
  static const std::vector<Named<EAppear>> table = {{"pop", EAppear::Pop}, {"slide", EAppear::Slide}};
  return table;
}

// A number d is an outline of d units each way (drawn at (d, -d) and its mirrors); [x, y] as given.
Vec2 OutlineDistance(const NodeReader& n, const std::string& field, float def) {
  // The default follows the same rule as a plain number: 4 becomes (4, -4).
  if (!n.Has(field)) return Vec2(def, -def);
  const JsonReader value = n.From(field).Value(field);
  if (!value.IsNumber()) return value.AsVec2();
  return Vec2(value.AsFloat(), -value.AsFloat());
}

// The screen as the canvas lays it out at its reference size, one canvas unit per pixel.
RectTransform::Pose ScreenPose(Vec2 screen) {
  RectTransform::Pose pose;
  pose.rect = Rect{-screen.x * 0.5f, -screen.y * 0.5f, screen.x, screen.y};
  // glm takes columns, so the last three numbers are the translation. It moves the centred rect to
  // an origin at the bottom left: on a 1080 by 1920 screen the corner (-540, -960) lands on (0,
  // 0).
  pose.toScreen = glm::mat3(1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, screen.x * 0.5f, screen.y * 0.5f, 1.0f);
  return pose;
}

std::string Point(Vec2 p) {
  return "[" + std::to_string(static_cast<int>(std::lround(p.x))) + ", " +
         std::to_string(static_cast<int>(std::lround(p.y))) + "]";
}

// A button off the screen or without a size could never be pressed: a START button placed so
// would leave the level unplayable.
void CheckPressable(const JsonReader& own, const RectTransform::Pose& pose, Vec2 screen) {
  const std::array<Vec2, 4> corners = pose.Corners();  // bottom-left, top-left, top-right, bottom-right
  // The negated comparisons also catch NaN, which fails every ordered comparison. The rect test
  // rejects zero and negative sizes, and the corner distances measure the size after scaling: a
  // 200 wide button at scale 0.001 spans 0.2 pixels and is refused.
  const bool flat = !(pose.rect.width > 0.0f && pose.rect.height > 0.0f) ||
                    !(glm::length(corners[3] - corners[0]) >= 1.0f) || !(glm::length(corners[1] - corners[0]) >= 1.0f);
  if (flat) own.Fail("size", "a button needs a size to press (scaled, at least a pixel each way)");
  // The middle alone is tested, so a button may hang partly over the screen's edge.
  const Vec2 middle = pose.ToScreen(pose.rect.Center());
  if (!Rect{0.0f, 0.0f, screen.x, screen.y}.Contains(middle))
    own.Fail("position", "the button's middle lands at " + Point(middle) + ", off the " + Point(screen) +
                             " screen, where it could never be pressed");
}

// Carries what every step of one Build call shares. It holds references to the world and the
// style, so it must not outlive them.
class Builder {
 public:
  Builder(World& world, ScreenStyle& style, Vec2 screen) : world_(world), style_(style), screen_(screen) {}

  // The set comes in by value and collects the names of the top-level nodes, while deeper levels
  // get a fresh set in Node.
  void Children(const JsonReader& reader, SceneObject& parent, std::set<std::string> names) {
    const RectTransform::Pose pose = ScreenPose(screen_);
    for (const JsonReader& child : reader.OptionalArray("children")) Node(child, parent, pose, names);
  }

 private:
  // Name, kind and field names are checked before the object is created. Later steps can still
  // fail with the object half built; the cleanup for that is in Build, which destroys the whole
  // root.
  void Node(const JsonReader& own, SceneObject& parent, const RectTransform::Pose& parentPose,
            std::set<std::string>& siblings) {
    const std::string name = own.String("name");
    // Find splits paths at '/', so a name containing one could not be reached.
    if (name.empty() || name.find('/') != std::string::npos) own.Fail("name", "expected a name without '/'");
    // insert reports false for a name already in the set. Under a button the set may already hold
    // "Icon" and "Label", so a child cannot take the name of a generated part.
    if (!siblings.insert(name).second) own.Fail("name", "'" + name + "' is already the name of a sibling");
    const NodeReader n(own, style_.StylesOf(own), style_);
    // The kind may come from a style, so this asks the merged reader, but the error is reported on
    // the node itself.
    if (!n.Has("kind")) own.Fail("kind", "missing");
    const KindInfo& info = KindOf(n);
    // A copy, since the fields of the kind are appended to it.
    std::vector<std::string> allowed = COMMON_FIELDS;
    allowed.insert(allowed.end(), info.fields.begin(), info.fields.end());
    if (info.kind == EKind::Panel || info.kind == EKind::Button)
      allowed.insert(allowed.end(), SHADOW_FIELDS.begin(), SHADOW_FIELDS.end());
    n.CheckFields(allowed, OWN_FIELDS);

    SceneObject& object = world_.CreateObject(name, &parent);
    object.SetActive(n.Bool("active", true));
    RectTransform& rect = object.AddComponent<RectTransform>();
    Place(n, rect);
    // Must follow Place, because whatever the landscape block leaves out is taken from the values
    // already set on the rect.
    if (own.Has("landscape")) PlaceInLandscape(n, rect);
    // A nested canvas lays out over the whole screen again.
    const RectTransform::Pose pose = info.kind == EKind::Canvas ? ScreenPose(screen_) : rect.LayOutIn(parentPose);
    // Judges the base placement at the canvas's reference size. The pose includes those of the
    // parents, so a button can also fail because of where its parent sits.
    if (info.kind == EKind::Button) CheckPressable(own, pose, screen_);
    // Starts empty for each node; ButtonNode may reserve names in it before the children below are
    // read.
    std::set<std::string> childNames;
    switch (info.kind) {
      case EKind::Rect: break;
      case EKind::Group: {
        CanvasGroup& group = object.AddComponent<CanvasGroup>();
        group.alpha = n.Float("alpha", 1.0f);
        group.interactable = n.Bool("interactable", true);
        group.blocksRaycasts = n.Bool("blocksRaycasts", true);
        break;
      }
      case EKind::Canvas: {
        Canvas& canvas = object.AddComponent<Canvas>();
        canvas.sortingOrder = n.Int("sortingOrder", 0);
        canvas.minimumSize = Canvas::PortraitLayoutMinimum();
        break;
      }
      case EKind::Panel: Panel(n, object); break;
      case EKind::Image: ImageNode(n, object); break;
      case EKind::Text: TextNode(n, object); break;
      case EKind::Button: ButtonNode(n, object, childNames); break;
    }
    Animate(n, object);
    // Children come last: they need this node's pose, and a button's own icon and label are then
    // created ahead of them.
    for (const JsonReader& child : own.OptionalArray("children")) Node(child, object, pose, childNames);
  }

  static const KindInfo& KindOf(const NodeReader& n) {
    std::vector<std::string_view> names;
    for (const KindInfo& info : Kinds()) names.push_back(info.name);
    // Choice gives the position of the match in names, which was filled in table order, so it also
    // picks the row. The returned reference stays valid because the table is static.
    return Kinds()[n.From("kind").Choice("kind", names)];
  }

  static void Place(const NodeReader& n, RectTransform& rect) {
    // A single "anchor" serves as the default for both corners, and "anchorMin" or "anchorMax" can
    // still override one of them.
    const Vec2 anchor = n.Vec2("anchor", Vec2(0.5f));
    rect.anchorMin = n.Vec2("anchorMin", anchor);
    rect.anchorMax = n.Vec2("anchorMax", anchor);
    rect.pivot = n.Vec2("pivot", Vec2(0.5f));
    rect.anchoredPosition = n.Vec2("position", Vec2(0.0f));
    rect.sizeDelta = n.Vec2("size", Vec2(100.0f));
    // Overrides the anchors, position and size read above, but keeps the pivot, which the position
    // below depends on.
    if (n.Has("stretch")) {
      const JsonReader value = n.From("stretch").Value("stretch");
      Vec4 inset(0.0f);  // left, bottom, right, top
      if (value.IsNumber()) {
        inset = Vec4(value.AsFloat());
      } else {
        // A value that is not an array becomes an empty list, so a wrong type and a wrong count
        // end in the same error.
        const std::vector<JsonReader> sides = value.IsArray() ? value.AsArray() : std::vector<JsonReader>{};
        if (sides.size() != 4) value.Fail("expected a number or [left, bottom, right, top]");
        inset = Vec4(sides[0].AsFloat(), sides[1].AsFloat(), sides[2].AsFloat(), sides[3].AsFloat());
      }
      // Inset from the parent's edges: the offsets of the corners, turned into size and position.
      rect.anchorMin = Vec2(0.0f);
      rect.anchorMax = Vec2(1.0f);
      // With insets of 20, 30, 40 and 50 (left, bottom, right, top) the size becomes (-60, -80),
      // meaning that much smaller than the parent. At a pivot of 0.5 the position is (20, 30) +
      // (-30, -40) = (-10, -10).
      rect.sizeDelta = -Vec2(inset.x + inset.z, inset.y + inset.w);
      rect.anchoredPosition = Vec2(inset.x, inset.y) + rect.sizeDelta * rect.pivot;
    }
    const Vec2 scale = n.Scalar2("scale", Vec2(1.0f));
    rect.transform.SetLocalScale(Vec3(scale, 1.0f));
    if (n.Has("rotation")) rect.transform.SetLocalEulerAngles(Vec3(0.0f, 0.0f, n.Float("rotation", 0.0f)));
  }

  // A second resting place for screens wider than tall. An element that slides in keeps one place:
  // its slide ends where it rested when it was built.
  static void PlaceInLandscape(const NodeReader& n, RectTransform& rect) {
    const JsonReader landscape = n.Own().Object("landscape");
    landscape.OnlyFields({"anchor", "anchorMin", "anchorMax", "pivot", "position", "size"});
    if (n.Has("appear") && n.Object("appear").OptionalString("type", "") == "slide")
      n.Own().Fail("landscape", "an element that slides in cannot move in landscape");
    AspectPlacement& placement = rect.gameObject.AddComponent<AspectPlacement>();
    // The values follow the member order of AspectPlacement::Place. They are taken from the rect
    // and not from the JSON, so a "stretch" arrives here already converted.
    placement.portrait = {rect.anchorMin, rect.anchorMax, rect.pivot, rect.anchoredPosition, rect.sizeDelta};
    // A negative x stands for "no anchor given". The corners then fall back to the portrait ones.
    const Vec2 anchor = landscape.OptionalVec2("anchor", Vec2(-1.0f));
    AspectPlacement::Place& place = placement.landscape;
    place.anchorMin = landscape.OptionalVec2("anchorMin", anchor.x >= 0.0f ? anchor : rect.anchorMin);
    place.anchorMax = landscape.OptionalVec2("anchorMax", anchor.x >= 0.0f ? anchor : rect.anchorMax);
    place.pivot = landscape.OptionalVec2("pivot", rect.pivot);
    // Fields left out keep their portrait value, so a block with just a position of [300, 0] moves
    // the element without resizing it.
    place.position = landscape.OptionalVec2("position", rect.anchoredPosition);
    place.size = landscape.OptionalVec2("size", rect.sizeDelta);
  }

  void AddOutline(const NodeReader& n, SceneObject& object, const std::string& colorField,
                  const std::string& distanceField, float defaultDistance) {
    // The colour switches the outline on; a distance without a colour has no effect.
    if (!n.Has(colorField)) return;
    Outline& outline = object.AddComponent<Outline>();
    outline.effectColor = n.Color(colorField, Color(0.0f));
    outline.effectDistance = OutlineDistance(n, distanceField, defaultDistance);
  }

  // Must run before the object's Image is added, since graphics draw in the order they were added
  // and the shadow belongs underneath. It takes the body's radius so that the corners match.
  void AddShadow(const NodeReader& n, SceneObject& object, float radius) {
    if (!n.Has("shadowColor")) return;
    OffsetImage& shadow = object.AddComponent<OffsetImage>();
    shadow.sprite = style_.RoundedRect(radius);
    shadow.color = n.Color("shadowColor", Color(0.0f));
    shadow.offset = n.Vec2("shadowOffset", Vec2(0.0f, -16.0f));
    shadow.grow = Vec2(n.Float("shadowGrow", 0.0f));
  }

  void Panel(const NodeReader& n, SceneObject& object) {
    const float radius = Radius(n, 40.0f);
    AddShadow(n, object, radius);
    Image& image = object.AddComponent<Image>();
    image.sprite = style_.RoundedRect(radius);
    // Sliced keeps the rounded corners at their size however far the panel is stretched.
    image.type = EImageType::Sliced;
    image.color = n.Color("color", Color(1.0f));
    // Panels take part in raycasts by default, unlike image and text nodes, whose default is
    // false.
    image.raycastTarget = n.Bool("raycast", true);
    AddOutline(n, object, "outlineColor", "outlineDistance", 4.0f);
  }

  void ImageNode(const NodeReader& n, SceneObject& object) {
    Image& image = object.AddComponent<Image>();
    // The two may come from different layers, so a node that sets a sprite on top of a style with
    // a shape is refused as well.
    if (n.Has("sprite") && n.Has("shape")) n.From("shape").Fail("shape", "an image has a sprite or a shape, not both");
    if (n.Has("sprite")) {
      image.sprite = style_.ReadSprite(n.From("sprite"), "sprite");
    } else if (n.Has("shape")) {
      if (n.From("shape").OneOf("shape", SHAPES) == EShape::Rounded) {
        image.sprite = style_.RoundedRect(Radius(n, 40.0f));
        image.type = EImageType::Sliced;
      } else {
        image.sprite = style_.Circle();
      }
    }
    image.color = n.Color("color", Color(1.0f));
    // The default depends on the source: a sprite keeps its proportions, while a shape or plain
    // colour fills the rect.
    image.preserveAspect = n.Bool("preserveAspect", n.Has("sprite"));
    image.raycastTarget = n.Bool("raycast", false);
    if (n.Has("fillMethod") || n.Has("fillAmount")) {
      // Replaces the Sliced type that a rounded shape was given above. Either field is enough to
      // get here, and without "fillMethod" the Image keeps its own default method.
      image.type = EImageType::Filled;
      if (n.Has("fillMethod")) image.fillMethod = n.From("fillMethod").OneOf("fillMethod", FillMethods());
      image.fillOrigin = n.Int("fillOrigin", 0);
      // Out-of-range amounts are clamped and not reported, so 1.5 counts as full.
      image.fillAmount = std::clamp(n.Float("fillAmount", 1.0f), 0.0f, 1.0f);
      image.fillClockwise = n.Bool("fillClockwise", true);
    }
    AddOutline(n, object, "outlineColor", "outlineDistance", 4.0f);
  }

  void TextNode(const NodeReader& n, SceneObject& object) {
    Text& text = object.AddComponent<Text>();
    text.text = n.String("text", "");
    text.fontSize = n.Float("fontSize", 56.0f);
    text.color = n.Color("color", Color(1.0f));
    // Left alone when absent, so the Text component's own default applies.
    if (n.Has("alignment")) text.alignment = n.From("alignment").OneOf("alignment", Alignments());
    text.bold = n.Bool("bold", true);
    text.wrap = n.Bool("wrap", false);
    text.raycastTarget = n.Bool("raycast", false);
    AddOutline(n, object, "outlineColor", "outlineDistance", 4.0f);
  }

  // Builds the button from layers on one object, added from back to front: shadow, lip, body, then
  // gloss. The order of the AddComponent calls is the drawing order, so moving one changes what
  // covers what. The icon and label become child objects, with their names reserved in childNames.
  void ButtonNode(const NodeReader& n, SceneObject& object, std::set<std::string>& childNames) {
    const float radius = Radius(n, 48.0f);
    const float lip = n.Float("lipHeight", 14.0f);
    const Color body = n.Color("color", Color(1.0f));
    AddShadow(n, object, radius);
    // A height of 0 turns the lip off.
    if (lip > 0.0f) {
      OffsetImage& under = object.AddComponent<OffsetImage>();
      under.sprite = style_.RoundedRect(radius);
      // By default the lip is the body colour at 70 percent with the same alpha: (0.9, 0.5, 0.2)
      // gives (0.63, 0.35, 0.14).
      under.color = n.Color("lipColor", Color(body.r * 0.7f, body.g * 0.7f, body.b * 0.7f, body.a));
      under.offset = Vec2(0.0f, -lip);
    }
    Image& image = object.AddComponent<Image>();
    image.sprite = style_.RoundedRect(radius);
    image.type = EImageType::Sliced;
    image.color = body;
    AddOutline(n, object, "outlineColor", "outlineDistance", 4.0f);
    if (n.Has("shineColor")) {
      // A soft gloss over the top of the body, inset from its edges.
      OffsetImage& shine = object.AddComponent<OffsetImage>();
      // Taking the inset off the radius keeps the inner curve parallel to the outer one: 48
      // becomes 36. The floor of 8 keeps small buttons from getting a square or negative corner.
      shine.sprite = style_.RoundedRect(std::max(radius - SHINE_INSET, 8.0f));
      shine.color = n.Color("shineColor", Color(1.0f));
      // A negative grow shrinks the rect on every side. On a 200 by 100 button the gloss starts as
      // 176 by 76, and the top fraction then keeps about 32 of the height.
      shine.grow = Vec2(-SHINE_INSET);
      shine.topFraction = 0.42f;
    }
    Button& button = object.AddComponent<Button>();
    // Set explicitly to the body, because the object may carry several graphics.
    button.targetGraphic = &image;
    button.interactable = n.Bool("interactable", true);
    button.cancel = n.Bool("cancel", false);
    // The bounds apply to a written value; they keep a typing slip from shrinking the button to
    // nothing or blowing it up when pressed.
    button.pressedScale = n.Has("pressedScale") ? Bounded(n, "pressedScale", 0.1, 2.0) : 0.92f;
    button.colors.pressed = Color(0.86f, 0.86f, 0.86f, 1.0f);
    button.colors.disabled = Color(0.72f, 0.72f, 0.76f, 1.0f);  // opaque, so the lip never shows through

    const bool hasLabel = n.Has("label");
    const float iconSize = n.Float("iconSize", 110.0f);
    const float padding = n.Float("iconPadding", 36.0f);
    if (n.Has("icon")) {
      // Reserved so that a child written in the JSON cannot use the same name and make lookups
      // ambiguous.
      childNames.insert("Icon");
      SceneObject& iconObject = world_.CreateObject("Icon", &object);
      RectTransform& rect = iconObject.AddComponent<RectTransform>();
      // Beside a label the icon hangs from the left edge; alone it sits in the middle. With the
      // default size and padding its centre is at 36 + 55 = 91, so it covers 36 to 146.
      if (hasLabel)
        rect.Place(Vec2(0.0f, 0.5f), Vec2(0.0f, 0.5f), Vec2(0.5f), Vec2(padding + iconSize * 0.5f, 0.0f),
                   Vec2(iconSize));
      else rect.Place(Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(0.0f), Vec2(iconSize));
      Image& icon = iconObject.AddComponent<Image>();
      icon.sprite = style_.ReadSprite(n.From("icon"), "icon");
      icon.preserveAspect = true;
      icon.color = n.Color("iconColor", Color(1.0f));
      // The icon is not a tap target itself, so it does not stand in front of the button's own
      // body.
      icon.raycastTarget = false;
    }
    if (hasLabel) {
      childNames.insert("Label");
      SceneObject& labelObject = world_.CreateObject("Label", &object);
      RectTransform& rect = labelObject.AddComponent<RectTransform>();
      // Keeps the text clear of the icon. With the defaults, left is 146 and right is 36, giving a
      // position of 55 and a size of -182: on a 600 wide button the label runs from 146 to 564.
      const float left = n.Has("icon") ? padding + iconSize : 24.0f;
      const float right = n.Has("icon") ? padding : 24.0f;
      rect.Place(Vec2(0.0f), Vec2(1.0f), Vec2(0.5f), Vec2((left - right) * 0.5f, 0.0f), Vec2(-(left + right), 0.0f));
      Text& label = labelObject.AddComponent<Text>();
      label.text = n.String("label");
      label.fontSize = n.Float("fontSize", 72.0f);
      label.color = n.Color("labelColor", Color(1.0f));
      label.bold = true;
      label.wrap = false;
      label.raycastTarget = false;
      AddOutline(n, labelObject, "labelOutlineColor", "labelOutlineDistance", 5.0f);
    }
  }

  static void Animate(const NodeReader& n, SceneObject& object) {
    const bool hasAppear = n.Has("appear");
    bool hasPulse = n.Has("pulse");
    // A plain true or false switches the pulse, so a node can write false to cancel one that its
    // style turns on. An object instead switches it on and tunes it below.
    if (hasPulse && n.From("pulse").Value("pulse").IsBool()) hasPulse = n.Bool("pulse", false);
    // Nodes without either effect get no animator, and nothing then writes their scale every
    // frame.
    if (!hasAppear && !hasPulse) return;
    ScreenAnimator& animator = object.AddComponent<ScreenAnimator>();
    if (hasAppear) {
      const JsonReader appear = n.Object("appear");
      appear.OnlyFields({"type", "duration", "delay", "ease", "from"});
      animator.appear = appear.OneOf("type", Appears());
      // Seconds: a screen that took minutes to appear would hold back what it offers.
      animator.appearDuration =
          static_cast<float>(appear.OptionalNumberIn("duration", animator.appearDuration, 0.0, MAX_SECONDS));
      animator.appearDelay = static_cast<float>(appear.OptionalNumberIn("delay", 0.0, 0.0, MAX_SECONDS));
      // The fallback depends on the type: a pop overshoots its size a little and settles, while a
      // slide slows down into place without passing it.
      animator.appearEase = appear.Has("ease") ? appear.OneOf("ease", Eases())
                                               : (animator.appear == EAppear::Pop ? EEase::OutBack : EEase::OutCubic);
      animator.slideFrom = appear.OptionalVec2("from", animator.slideFrom);
    }
    if (hasPulse) {
      animator.pulse = true;
      if (n.From("pulse").Value("pulse").IsObject()) {
        const JsonReader pulse = n.Object("pulse");
        pulse.OnlyFields({"scale", "period"});
        // Limits the scale so the element neither vanishes nor swamps the screen. The period's
        // lower bound also keeps it above zero, without which StartPulse would not start.
        animator.pulseScale = static_cast<float>(pulse.OptionalNumberIn("scale", animator.pulseScale, 0.1, 3.0));
        animator.pulsePeriod =
            static_cast<float>(pulse.OptionalNumberIn("period", animator.pulsePeriod, 0.05, MAX_SECONDS));
      }
    }
  }

  // Reads from the layer holding the field. Callers test Has first, since there is no default
  // here.
  static float Bounded(const NodeReader& n, const std::string& field, double min, double max) {
    return static_cast<float>(n.From(field).NumberIn(field, min, max));
  }

  // The corner is drawn into a texture twice its size: a radius of thousands would not fit in memory.
  static float Radius(const NodeReader& n, float def) {
    return n.Has("radius") ? Bounded(n, "radius", 0.0, MAX_RADIUS) : def;
  }

  World& world_;
  ScreenStyle& style_;
  Vec2 screen_;
};

}  // namespace

// Loads the named description from under "Screens/" and passes it to the overload below.
SceneObject& ScreenBuilder::Build(World& world, const std::string& screen, SceneObject* parent) {
  return Build(world, Resources::Read("Screens/" + screen), parent);
}

SceneObject& ScreenBuilder::Build(World& world, const JsonReader& descriptor, SceneObject* parent) {
  ScreenStyle& style = world.Service<ScreenStyle>();
  descriptor.OnlyFields({"name", "sortingOrder", "active", "children"});
  SceneObject& root = world.CreateObject(descriptor.String("name"), parent);
  const bool active = descriptor.OptionalBool("active", true);
  // Held inactive while it is filled in. ScreenAnimator and AspectPlacement read their settings in
  // OnEnable, and Builder sets those after adding the components, so waking them earlier would use
  // defaults.
  root.SetActive(false);
  try {
    root.AddComponent<RectTransform>();
    Canvas& canvas = root.AddComponent<Canvas>();
    canvas.sortingOrder = descriptor.OptionalInt("sortingOrder", 0);
    canvas.minimumSize = Canvas::PortraitLayoutMinimum();
    // Positions are checked against the canvas's reference resolution and not the actual window,
    // so a description passes or fails the same on any device.
    Builder(world, style, canvas.referenceResolution).Children(descriptor, root, {});
  } catch (...) {
    // Destroying the root takes the nodes built so far with it, so a failed description leaves no
    // partial screen behind. The error then goes on unchanged to the caller.
    world.DestroyImmediate(root);
    throw;
  }
  // The last step, so the components wake on a complete tree. A description with "active" false
  // stays hidden until someone shows it.
  root.SetActive(active);
  return root;
}

// Walks down one name at a time: "Panel/Start" looks for "Panel" under the root, then "Start"
// under that. An empty path gives the root itself, and the first name that is not found ends the
// walk with null.
SceneObject* ScreenBuilder::Find(const SceneObject& root, std::string_view path) {
  const SceneObject* at = &root;
  while (at && !path.empty()) {
    const size_t slash = path.find('/');
    // Without a slash, substr takes the whole rest of the path.
    at = at->FindChild(path.substr(0, slash));
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  // The root is taken as const so that any caller can search, but the node found is handed out for
  // changing.
  return const_cast<SceneObject*>(at);
}

// For nodes the game cannot do without: throws where Find would return null. The screen name is
// used for the error text and plays no part in the search.
SceneObject& ScreenBuilder::Require(const SceneObject& root, const std::string& screen, std::string_view path) {
  if (SceneObject* node = Find(root, path)) return *node;
  throw ContentError("screens/" + screen + ".json", std::string(path), "missing: the game attaches to this node");
}

}  // namespace content
