#pragma once
#include <memory>
#include <string>
#include <vector>

#include "content/patients/ColorPattern.h"
#include "content/patients/ShapeRecipe.h"
#include "engine/math/Math.h"
#include "engine/resources/JsonReader.h"

namespace content {

// The world axis along which a cut is made or a wound is closed, with the values the operations
// use for it.
enum class ECutAxis { None = 0, X = 1, Y = 2, Z = 4 };

// Which mouth and inner-mouth blend shapes (0, 1 or 2) one expression of the face uses, and their
// weights (0..100).
struct MouthExpression {
  std::string expression;  // "Sad", "Happy", "Surprised" or "Confused"
  int mouthId = 0;
  float mouthValue = 0.0f;
  int mouthInsideId = 0;
  float mouthInsideValue = 0.0f;
};

// A patient as its descriptor file `fruits/<Name>.json` describes it. Lengths are in world units,
// around the centre of the body; "front" points are [x, y] seen from -z, where the face looks.
//
// {
//   "name": "Tomato",
//   "body": {ShapeRecipe fields, "color", "fleshColor", "metallic"?, "patterns"?: [ColorPattern...]},
//   "parts"?: [{"name", ShapeRecipe fields, "color", "metallic"?, "patterns"?,
//              "position"?, "rotation"?, "scale"?}],
//   "face": {"eyeX", "eyeY", "eyeSize", "mouthY", "mouthWidth", "browRaise"?, "pupilColor"?,
//            "browColor"?, "mouthColor"?, "tongueColor"?, "cheekColor"?, "cheekSize"?},
//   "arms": {"y", "z"? or "x"?, "length", "radius", "handRadius", "color", "handColor"?},
//     (shoulders on the sides at height y and depth z, or with "x" on the front at [+-x, y])
//   "cuts"?: [{"start": [x, y], "end": [x, y], "width", "depth", "axis"?: "X" | "Z", "speedFactor"?}],
//     (axis left out: X for a cut that runs mostly across, Z for one that runs up and down)
//   "wounds"?: [{"cut", "stitches"?, "speedFactor"?}],   (a wound closes the cut it names)
//   "faceExpressions"?: [{"faceExpression", "mouthId", "mouthValue", "mouthInsideId", "mouthInsideValue"}]
// }
struct PatientDescriptor {
  struct Body {
    ShapeRecipe shape;
    engine::Color color{1.0f};
    engine::Color fleshColor{1.0f};
    float metallic = 0.0f;
    std::vector<ColorPattern> patterns;
  };
  struct Part {
    std::string name;
    ShapeRecipe shape;
    engine::Color color{1.0f};
    float metallic = 0.0f;
    std::vector<ColorPattern> patterns;
    engine::Vec3 position{0.0f};
    engine::Vec3 rotation{0.0f};
    engine::Vec3 scale{1.0f};
  };
  struct Face {
    float eyeX = 0.15f, eyeY = 0.1f, eyeSize = 0.1f;
    float mouthY = -0.1f, mouthWidth = 0.2f;
    float browRaise = 1.55f;  // brow height over the eye's centre, in eye sizes
    engine::Color pupilColor{0.12f, 0.07f, 0.09f, 1.0f};
    engine::Color browColor{0.2f, 0.08f, 0.08f, 1.0f};
    engine::Color mouthColor{0.42f, 0.06f, 0.12f, 1.0f};
    engine::Color tongueColor{1.0f, 0.45f, 0.52f, 1.0f};
    engine::Color cheekColor{1.0f, 0.5f, 0.55f, 0.0f};  // alpha 0: no cheeks
    float cheekSize = 0.07f;
  };
  struct Arms {
    float y = 0.0f, z = -0.05f;
    float x = 0.0f;  // above 0: the shoulders sit on the front, for long bodies
    float length = 0.2f, radius = 0.03f, handRadius = 0.06f;
    engine::Color color{1.0f};
    engine::Color handColor{1.0f};
  };
  struct Cut {
    engine::Vec2 start{0.0f}, end{0.0f};
    float width = 0.06f, depth = 0.05f;
    ECutAxis axis = ECutAxis::X;
    float speedFactor = 1.0f;
  };
  struct Wound {
    int cut = 0;
    int stitches = 0;  // 0: one about every 0.06 units of the cut
    float speedFactor = 1.0f;
  };

  std::string name;
  Body body;
  std::vector<Part> parts;
  Face face;
  Arms arms;
  std::vector<Cut> cuts;
  std::vector<Wound> wounds;
  std::vector<MouthExpression> faceExpressions;
  // What the game attaches: the cue played while the scalpel cuts (a sound cue name) and the stage
  // kinds this patient can be operated with (stage kind names).
  std::string cuttingSound = "DomatesKesme";
  std::vector<std::string> operations;
  // "stages": each stage kind's own authored data under its kind's name ("RemoveObject": {...}),
  // read by that stage's binder. Null when the file has none.
  std::shared_ptr<const engine::JsonReader> stageData;

  // Throws engine::ContentError naming the file and the field at the first field that is missing,
  // of the wrong type or out of range.
  static PatientDescriptor FromJson(const engine::JsonReader& reader);
  // Sad, Happy and Surprised on blend shapes 0, 1 and 2; Confused as a small "o".
  static std::vector<MouthExpression> DefaultFaceExpressions();
};

}  // namespace content
