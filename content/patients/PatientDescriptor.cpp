/*
 * Turns a patient's JSON descriptor into a PatientDescriptor and checks it along the way. FromJson
 * walks the top-level fields and hands the nested objects to small Read functions, which demand
 * the required fields and supply a fallback for the optional ones. Checks that the reader's typed
 * getters don't cover end in Fail on the reader of the object at fault. The order matters in
 * places: wounds refer to cuts by index, so the cuts are read first.
 */
#include "content/patients/PatientDescriptor.h"

#include <cmath>
#include <string_view>
#include <vector>

#include "game/vocabulary/AudioType.h"
#include "game/vocabulary/EOperationType.h"

namespace content {

using engine::JsonReader;

namespace {

const std::vector<std::string_view> EXPRESSIONS = {"Sad", "Happy", "Surprised", "Confused"};
constexpr engine::Named<ECutAxis> CUT_AXES[] = {{"X", ECutAxis::X}, {"Z", ECutAxis::Z}};

PatientDescriptor::Body ReadBody(const JsonReader& r) {
  PatientDescriptor::Body body;
  body.shape = ShapeRecipe::FromJson(r);
  body.color = r.Color("color");
  body.fleshColor = r.Color("fleshColor");
  body.metallic = r.OptionalFloat("metallic", 0.0f);
  body.patterns = ColorPattern::ListFromJson(r, "patterns");
  return body;
}

// The name becomes one step of the path Model/Parts/<name>, so an empty name or one with a '/' is
// refused.
PatientDescriptor::Part ReadPart(const JsonReader& r) {
  PatientDescriptor::Part part;
  part.name = r.String("name");
  if (part.name.empty() || part.name.find('/') != std::string::npos)
    r.Fail("name", "expected an object name without '/'");
  part.shape = ShapeRecipe::FromJson(r);
  part.color = r.Color("color");
  part.metallic = r.OptionalFloat("metallic", 0.0f);
  part.patterns = ColorPattern::ListFromJson(r, "patterns");
  part.position = r.OptionalVec3("position", engine::Vec3(0.0f));
  part.rotation = r.OptionalVec3("rotation", engine::Vec3(0.0f));
  part.scale = r.OptionalVec3("scale", engine::Vec3(1.0f));
  return part;
}

// Optional fields pass the struct's own initial value as the fallback, so the defaults for a face
// are kept in one place, the header.
PatientDescriptor::Face ReadFace(const JsonReader& r) {
  PatientDescriptor::Face face;
  face.eyeX = r.Float("eyeX");
  face.eyeY = r.Float("eyeY");
  face.eyeSize = r.Positive("eyeSize");
  face.mouthY = r.Float("mouthY");
  face.mouthWidth = r.Positive("mouthWidth");
  face.browRaise = r.OptionalFloat("browRaise", face.browRaise);
  face.pupilColor = r.OptionalColor("pupilColor", face.pupilColor);
  face.browColor = r.OptionalColor("browColor", face.browColor);
  face.mouthColor = r.OptionalColor("mouthColor", face.mouthColor);
  face.tongueColor = r.OptionalColor("tongueColor", face.tongueColor);
  face.cheekColor = r.OptionalColor("cheekColor", face.cheekColor);
  face.cheekSize = r.OptionalFloat("cheekSize", face.cheekSize);
  return face;
}

PatientDescriptor::Arms ReadArms(const JsonReader& r) {
  PatientDescriptor::Arms arms;
  arms.y = r.Float("y");
  arms.z = r.OptionalFloat("z", arms.z);
  arms.x = r.OptionalFloat("x", 0.0f);
  arms.length = r.Positive("length");
  arms.radius = r.Positive("radius");
  arms.handRadius = r.Positive("handRadius");
  arms.color = r.Color("color");
  // Falls back to the arm colour just read, so "color" has to be read before this line.
  arms.handColor = r.OptionalColor("handColor", arms.color);
  return arms;
}

PatientDescriptor::Cut ReadCut(const JsonReader& r) {
  PatientDescriptor::Cut cut;
  cut.start = r.Vec2("start");
  cut.end = r.Vec2("end");
  // A cut of almost no length has no usable direction, neither for the axis chosen below nor for
  // anything laid along it.
  if (glm::distance(cut.start, cut.end) < 1e-4f) r.Fail("end", "expected a point away from the start");
  cut.width = r.Positive("width");
  cut.depth = r.Positive("depth");
  // Seen from the front a cut lies in x and y; one that runs mostly up and down is made along z
  // once the patient lies on its back.
  const engine::Vec2 d = cut.end - cut.start;
  // An explicit "axis" wins. Otherwise a cut from [-0.1, 0] to [0.1, 0.05] has d = (0.2, 0.05) and
  // gets X; an exact diagonal also gets X because of the >=.
  cut.axis = r.OptionalOneOf("axis", CUT_AXES, std::abs(d.x) >= std::abs(d.y) ? ECutAxis::X : ECutAxis::Z);
  cut.speedFactor = r.OptionalPositive("speedFactor", 1.0f);
  return cut;
}

MouthExpression ReadExpression(const JsonReader& r) {
  MouthExpression e;
  // Choice gives an index into the list it was passed, so the same list must be used to look the
  // name up.
  e.expression = EXPRESSIONS[r.Choice("faceExpression", EXPRESSIONS)];
  e.mouthId = r.IntIn("mouthId", 0, 2);
  e.mouthValue = r.Float("mouthValue");
  e.mouthInsideId = r.IntIn("mouthInsideId", 0, 2);
  e.mouthInsideValue = r.Float("mouthInsideValue");
  return e;
}

}  // namespace

PatientDescriptor PatientDescriptor::FromJson(const JsonReader& r) {
  PatientDescriptor d;
  d.name = r.String("name");
  if (d.name.empty()) r.Fail("name", "expected a name");
  d.body = ReadBody(r.Object("body"));
  for (const JsonReader& p : r.OptionalArray("parts")) {
    d.parts.push_back(ReadPart(p));
    // Compares the part just added with those before it; k + 1 < size leaves out the part itself.
    // With three parts, k takes the values 0 and 1.
    for (std::size_t k = 0; k + 1 < d.parts.size(); ++k)
      if (d.parts[k].name == d.parts.back().name) p.Fail("name", "duplicate part '" + d.parts.back().name + "'");
  }
  d.face = ReadFace(r.Object("face"));
  d.arms = ReadArms(r.Object("arms"));
  for (const JsonReader& c : r.OptionalArray("cuts")) d.cuts.push_back(ReadCut(c));
  for (const JsonReader& w : r.OptionalArray("wounds")) {
    Wound wound;
    wound.cut = w.Int("cut");
    // Indices count from 0: with two cuts, 0 and 1 pass and 2 fails. A patient without cuts can
    // therefore have no wounds.
    if (wound.cut < 0 || wound.cut >= static_cast<int>(d.cuts.size()))
      w.Fail("cut",
             "no cut number " + std::to_string(wound.cut) + " (the patient has " + std::to_string(d.cuts.size()) + ")");
    wound.stitches = w.OptionalIntAtLeast("stitches", 0, 0);
    wound.speedFactor = w.OptionalPositive("speedFactor", 1.0f);
    d.wounds.push_back(wound);
  }
  const auto sounds = Orvanta::AudioTypeNames();
  // Without the field, the cue set in the struct's initialiser stays.
  if (r.Has("cuttingSound")) d.cuttingSound = sounds[r.Choice("cuttingSound", sounds)];
  for (const JsonReader& o : r.OptionalArray("operations"))
    d.operations.emplace_back(Orvanta::OperationTypeNames()[o.AsChoice(Orvanta::OperationTypeNames())]);
  // A list in the file replaces the default expressions as a whole and is not merged with them;
  // even an empty array leaves the patient with none.
  if (r.Has("faceExpressions")) {
    for (const JsonReader& e : r.Array("faceExpressions")) d.faceExpressions.push_back(ReadExpression(e));
  } else {
    d.faceExpressions = DefaultFaceExpressions();
  }
  // Kept as unread JSON, since the layout of each stage's data is known only to its binder. The
  // shared pointer lets copies of the descriptor use the same reader.
  if (r.Has("stages")) d.stageData = std::make_shared<const JsonReader>(r.Object("stages"));
  return d;
}

// Confused has no blend shape of its own: it borrows shape 2 from Surprised, at weight 45 instead
// of 100.
std::vector<MouthExpression> PatientDescriptor::DefaultFaceExpressions() {
  return {{"Sad", 0, 100.0f, 0, 100.0f},
          {"Happy", 1, 100.0f, 1, 100.0f},
          {"Surprised", 2, 100.0f, 2, 100.0f},
          {"Confused", 2, 45.0f, 2, 45.0f}};
}

}  // namespace content
