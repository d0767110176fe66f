#include "content/patients/PatientDescriptor.h"

#include <algorithm>
#include <cmath>

namespace content {

using engine::JsonReader;

namespace {

constexpr const char* EXPRESSIONS[] = {"Sad", "Happy", "Surprised", "Confused"};

float Positive(const JsonReader& r, const std::string& field) {
  const float value = r.Float(field);
  if (!(value > 0.0f)) r.Fail(field, "must be greater than 0");
  return value;
}

PatientDescriptor::Body ReadBody(const JsonReader& r) {
  PatientDescriptor::Body body;
  body.shape = ShapeRecipe::FromJson(r);
  body.color = r.Color("color");
  body.fleshColor = r.Color("fleshColor");
  body.metallic = r.OptionalFloat("metallic", 0.0f);
  body.patterns = ColorPattern::ListFromJson(r, "patterns");
  return body;
}

PatientDescriptor::Part ReadPart(const JsonReader& r) {
  PatientDescriptor::Part part;
  part.name = r.String("name");
  if (part.name.empty() || part.name.find('/') != std::string::npos) r.Fail("name", "must be a plain object name");
  part.shape = ShapeRecipe::FromJson(r);
  part.color = r.Color("color");
  part.metallic = r.OptionalFloat("metallic", 0.0f);
  part.patterns = ColorPattern::ListFromJson(r, "patterns");
  part.position = r.OptionalVec3("position", engine::Vec3(0.0f));
  part.rotation = r.OptionalVec3("rotation", engine::Vec3(0.0f));
  part.scale = r.OptionalVec3("scale", engine::Vec3(1.0f));
  return part;
}

PatientDescriptor::Face ReadFace(const JsonReader& r) {
  PatientDescriptor::Face face;
  face.eyeX = r.Float("eyeX");
  face.eyeY = r.Float("eyeY");
  face.eyeSize = Positive(r, "eyeSize");
  face.mouthY = r.Float("mouthY");
  face.mouthWidth = Positive(r, "mouthWidth");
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
  arms.length = Positive(r, "length");
  arms.radius = Positive(r, "radius");
  arms.handRadius = Positive(r, "handRadius");
  arms.color = r.Color("color");
  arms.handColor = r.OptionalColor("handColor", arms.color);
  return arms;
}

PatientDescriptor::Cut ReadCut(const JsonReader& r) {
  PatientDescriptor::Cut cut;
  cut.start = r.Vec2("start");
  cut.end = r.Vec2("end");
  if (glm::distance(cut.start, cut.end) < 1e-4f) r.Fail("end", "a cut needs two different points");
  cut.width = Positive(r, "width");
  cut.depth = Positive(r, "depth");
  // Seen from the front a cut lies in x and y; one that runs mostly up and down is made along z
  // once the patient lies on its back.
  const engine::Vec2 d = cut.end - cut.start;
  const std::string axis = r.OptionalString("axis", std::abs(d.x) >= std::abs(d.y) ? "X" : "Z");
  if (axis == "X") cut.axis = ECutAxis::X;
  else if (axis == "Z") cut.axis = ECutAxis::Z;
  else r.Fail("axis", "unknown axis '" + axis + "' (expected X or Z)");
  cut.speedFactor = r.OptionalFloat("speedFactor", 1.0f);
  if (!(cut.speedFactor > 0.0f)) r.Fail("speedFactor", "must be greater than 0");
  return cut;
}

MouthExpression ReadExpression(const JsonReader& r) {
  MouthExpression e;
  e.expression = r.String("faceExpression");
  if (std::find_if(std::begin(EXPRESSIONS), std::end(EXPRESSIONS), [&](const char* n) { return e.expression == n; }) ==
      std::end(EXPRESSIONS))
    r.Fail("faceExpression", "unknown expression '" + e.expression + "' (expected Sad, Happy, Surprised or Confused)");
  const auto shapeId = [&r](const std::string& field) {
    const int id = r.Int(field);
    if (id < 0 || id > 2) r.Fail(field, "must be 0, 1 or 2");
    return id;
  };
  e.mouthId = shapeId("mouthId");
  e.mouthValue = r.Float("mouthValue");
  e.mouthInsideId = shapeId("mouthInsideId");
  e.mouthInsideValue = r.Float("mouthInsideValue");
  return e;
}

}  // namespace

PatientDescriptor PatientDescriptor::FromJson(const JsonReader& r) {
  PatientDescriptor d;
  d.name = r.String("name");
  if (d.name.empty()) r.Fail("name", "must not be empty");
  d.body = ReadBody(r.Object("body"));
  for (const JsonReader& p : r.OptionalArray("parts")) {
    d.parts.push_back(ReadPart(p));
    for (std::size_t k = 0; k + 1 < d.parts.size(); ++k)
      if (d.parts[k].name == d.parts.back().name) p.Fail("name", "duplicate part '" + d.parts.back().name + "'");
  }
  d.face = ReadFace(r.Object("face"));
  d.arms = ReadArms(r.Object("arms"));
  for (const JsonReader& c : r.OptionalArray("cuts")) d.cuts.push_back(ReadCut(c));
  for (const JsonReader& w : r.OptionalArray("wounds")) {
    Wound wound;
    wound.cut = w.Int("cut");
    if (wound.cut < 0 || wound.cut >= static_cast<int>(d.cuts.size()))
      w.Fail("cut",
             "no cut number " + std::to_string(wound.cut) + " (the patient has " + std::to_string(d.cuts.size()) + ")");
    wound.stitches = w.OptionalInt("stitches", 0);
    if (wound.stitches < 0) w.Fail("stitches", "must not be negative");
    wound.speedFactor = w.OptionalFloat("speedFactor", 1.0f);
    if (!(wound.speedFactor > 0.0f)) w.Fail("speedFactor", "must be greater than 0");
    d.wounds.push_back(wound);
  }
  d.cuttingSound = r.OptionalString("cuttingSound", d.cuttingSound);
  for (const JsonReader& o : r.OptionalArray("operations")) d.operations.push_back(o.AsString());
  if (r.Has("faceExpressions")) {
    for (const JsonReader& e : r.Array("faceExpressions")) d.faceExpressions.push_back(ReadExpression(e));
  } else {
    d.faceExpressions = DefaultFaceExpressions();
  }
  return d;
}

std::vector<MouthExpression> PatientDescriptor::DefaultFaceExpressions() {
  return {{"Sad", 0, 100.0f, 0, 100.0f},
          {"Happy", 1, 100.0f, 1, 100.0f},
          {"Surprised", 2, 100.0f, 2, 100.0f},
          {"Confused", 2, 45.0f, 2, 45.0f}};
}

}  // namespace content
