/*
 * Checks that JSON descriptions of icons turn into the right pixels, and that faulty ones fail
 * with an error naming the field at fault. LoadIcons reads the real icon file and Description
 * wraps JSON written in the test; both feed a SpriteLibrary, through LoadFolder for a set of named
 * icons or Build for a single one. The tests then read the finished textures, mostly through
 * Alpha. Each test makes its own library, so no sprite carries over from one to the next. The last
 * two tests cover shapes made from numbers instead of JSON.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "engine/resources/ContentError.h"
#include "engine/resources/JsonReader.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/VectorCanvas.h"

using namespace engine;
using nlohmann::json;

namespace {

// The path starts from the source folder given at build time, so the test runs from any working
// directory. If the file cannot be opened, json::parse gets no input and throws, which fails the
// test.
JsonReader LoadIcons() {
  std::ifstream in(std::string(ORCHARD_SOURCE_DIR) + "/assets/ui/icons.json");
  return JsonReader(json::parse(in), "ui/icons.json");
}

// The name given here is the start of the error messages that
// BadDescriptionsNameTheFileAndTheField compares against, so the two must change together.
JsonReader Description(const json& description) { return JsonReader(description, "icons.json"); }

// Byte 255 maps to exactly 1 and byte 0 to exactly 0, which is why the tests can ask for full and
// empty pixels without a tolerance.
float Alpha(const Texture& t, int x, int y) { return t.At(x, y)[3] / 255.0f; }

// What the game asks for by name: the interface, every tool and every stage kind.
const char* const REQUIRED_ICONS[] = {
    "Coin",
    "Star",
    "Heart",
    "Lock",
    "Play",
    "Settings",
    "Close",
    "SpeakerOn",
    "SpeakerOff",
    "HapticsOn",
    "HapticsOff",
    "Check",
    "Video",
    "Tool/Scalpel",
    "Tool/Stitch",
    "Tool/Scissors",
    "Tool/Shaver",
    "Tool/BandAid",
    "Tool/Coton",
    "Tool/Ultrasound",
    "Tool/Tweezers",
    "Tool/Syringe",
    "Tool/Vacuum",
    "Tool/AcneHand",
    "Stage/Slice",
    "Stage/Stitch",
    "Stage/Cut",
    "Stage/Shave",
    "Stage/BandAid",
    "Stage/Clean",
    "Stage/Ultrasound",
    "Stage/RemoveObject",
    "Stage/PlaceObject",
    "Stage/Injection",
    "Stage/Vacuum",
    "Stage/AcnePop",
    "Stage/Birth",
    "Stage/BigWorm",
};

// Lays every icon out on one sheet, over a light and a dark backdrop, for a person to look at.
void WriteContactSheet(const SpriteLibrary& library, const std::filesystem::path& file) {
  // Needs a library that is already loaded; the names give both the number of cells and the order
  // of the icons.
  const std::vector<std::string> names = library.Names();
  const int cell = 136, columns = 8;
  // Rounds up, so a part-filled last row still gets its space: 38 names give (38 + 7) / 8 = 5
  // rows.
  const int rows = static_cast<int>((names.size() + columns - 1) / columns);
  // Two copies of the grid stand side by side, 8 × 136 = 1088 pixels each. The whole sheet starts
  // light and the loop below repaints the right-hand copy dark.
  Texture sheet(cell * columns * 2, cell * rows, Color(0.93f, 0.95f, 0.98f, 1.0f));
  for (int y = 0; y < sheet.height; ++y)
    for (int x = cell * columns; x < sheet.width; ++x) sheet.SetPixel(x, y, Color(0.22f, 0.2f, 0.3f, 1.0f));
  VectorCanvas canvas(sheet);
  Texture scratch(cell, cell, Color(0.0f));
  for (size_t i = 0; i < names.size(); ++i) {
    const Texture& icon = *library.Get(names[i])->texture;
    for (int half = 0; half < 2; ++half) {
      // The second half shifts by a full set of columns, and an icon narrower than its cell is
      // centred. Icon 9 at 64 pixels wide, in the dark half, starts at (1 + 8) × 136 + 36 = 1260.
      const int ox = (static_cast<int>(i) % columns + half * columns) * cell + (cell - std::min(icon.width, cell)) / 2;
      // Row 0 of a texture is its bottom, so the row is counted down from the last one to put the
      // first icons at the top of the picture. With 5 rows, icon 0 sits in the cell starting at y
      // = 4 × 136 = 544.
      const int oy = (rows - 1 - static_cast<int>(i) / columns) * cell + (cell - std::min(icon.height, cell)) / 2;
      for (int y = 0; y < std::min(icon.height, cell); ++y)
        for (int x = 0; x < std::min(icon.width, cell); ++x) {
          // Larger icons are shrunk by picking the nearest earlier pixel: at 256 wide, sheet
          // column 68 reads icon column 68 × 256 / 136 = 128. For an icon that fits the cell the
          // ratio is 1 and pixels are copied one to one.
          const Color src =
              icon.GetPixel(x * icon.width / std::min(icon.width, cell), y * icon.height / std::min(icon.height, cell));
          const Color dst = sheet.GetPixel(ox + x, oy + y);
          // The icon's colour is not yet multiplied by its alpha, so that happens here. The
          // backdrop is opaque, so the result is written with alpha 1.
          sheet.SetPixel(ox + x, oy + y, Color(Vec3(src) * src.a + Vec3(dst) * (1.0f - src.a), 1.0f));
        }
    }
  }
  // The flag is a global of stb_image_write and stays set for later writes. It is set here too, so
  // the sheet comes out upright whatever ran before.
  stbi_flip_vertically_on_write(1);
  // The last argument is the length of a row in bytes, four for each pixel.
  stbi_write_png(file.string().c_str(), sheet.width, sheet.height, 4, sheet.pixels.data(), sheet.width * 4);
}

TEST(SpriteLibraryIcons, EveryIconBuildsNonEmptyAndInsideItsBounds) {
  SpriteLibrary library;
  library.LoadFolder(LoadIcons());
  // Only the names the game needs are checked here, while the loop below goes through whatever the
  // file holds, so an icon missing from the list still has its pixels checked.
  for (const char* name : REQUIRED_ICONS) EXPECT_TRUE(library.Has(name)) << name;

  for (const std::string& name : library.Names()) {
    const Texture& t = *library.Get(name)->texture;
    // This one stops the test, since an image without width has no pixels to count and no edge to
    // look at.
    ASSERT_GT(t.width, 0) << name;
    int opaque = 0;
    bool touchesEdge = false;
    for (int y = 0; y < t.height; ++y)
      for (int x = 0; x < t.width; ++x) {
        const float a = Alpha(t, x, y);
        // The comparison adds 0 or 1. The limit of 0.9 means a byte of 230 or more, so faint edge
        // pixels do not count as filled.
        opaque += a > 0.9f;
        // Even the faintest alpha in the outermost row or column counts, because a shape that
        // reaches it may go on past the image.
        if (a > 0.0f && (x == 0 || y == 0 || x == t.width - 1 || y == t.height - 1)) touchesEdge = true;
      }
    // The share is an integer division: a 128 × 128 icon has 16384 pixels, so it needs more than
    // 1638 nearly opaque ones.
    EXPECT_GT(opaque, t.width * t.height / 10) << name << " is nearly empty";
    EXPECT_FALSE(touchesEdge) << name << " is cut off at the edge of its image";
  }

  // Writes the pictures only when the variable is set, and takes its value as the target folder,
  // creating missing parent folders too. A normal run leaves no files behind.
  if (const char* dir = std::getenv("ORCHARD_DUMP_ICONS")) {
    std::filesystem::create_directories(dir);
    stbi_flip_vertically_on_write(1);  // textures keep row 0 at the bottom
    for (const std::string& name : library.Names()) {
      const Texture& t = *library.Get(name)->texture;
      std::string file = name;
      // A slash in a name would be read as a subfolder that does not exist, so Tool/Scalpel is
      // written as Tool_Scalpel.png.
      std::replace(file.begin(), file.end(), '/', '_');
      stbi_write_png((std::filesystem::path(dir) / (file + ".png")).string().c_str(), t.width, t.height, 4,
                     t.pixels.data(), t.width * 4);
    }
    WriteContactSheet(library, std::filesystem::path(dir) / "contact-sheet.png");
  }
}

TEST(SpriteLibraryIcons, CoordinatesRunUpFromTheBottomLeft) {
  SpriteLibrary library;
  const auto sprite = library.Build("dot", Description(json::parse(R"({"size": 64, "shapes": [
      {"type": "circle", "center": [0.25, 0.75], "radius": 0.1, "fill": "#ff0000"}]})")));
  // At size 64 the centre (0.25, 0.75) is the point (16, 48) and the radius is 6.4 pixels. The
  // second check looks at (16, 16), where the dot would land if y ran downwards.
  const Texture& t = *sprite->texture;
  EXPECT_FLOAT_EQ(Alpha(t, 16, 48), 1.0f);
  EXPECT_FLOAT_EQ(Alpha(t, 16, 16), 0.0f);
  EXPECT_NEAR(t.GetPixel(16, 48).r, 1.0f, 0.01f);
}

TEST(SpriteLibraryIcons, GroupsMoveRepeatAndDrawOtherIcons) {
  SpriteLibrary library;
  library.LoadFolder(Description(json::parse(R"({
    "dot": {"size": 64, "shapes": [{"type": "circle", "center": [0.5, 0.5], "radius": 0.1, "fill": "#fff"}]},
    "moved": {"size": 64, "shapes": [{"type": "icon", "name": "dot", "translate": [0.25, 0]}]},
    "ring": {"size": 64, "shapes": [{"type": "group", "repeat": {"count": 4, "rotate": 90},
      "shapes": [{"type": "circle", "center": [0.5, 0.85], "radius": 0.08, "fill": "#fff"}]}]}
  })")));
  // The dot is drawn around (32, 32) with a radius of 6.4, and a shift of 0.25 × 64 = 16 pixels
  // takes it to (48, 32). Its old place must be empty, so the icon is moved and not drawn twice.
  const Texture& moved = *library.Get("moved")->texture;
  EXPECT_FLOAT_EQ(Alpha(moved, 48, 32), 1.0f);
  EXPECT_FLOAT_EQ(Alpha(moved, 32, 32), 0.0f);
  const Texture& ring = *library.Get("ring")->texture;
  // The circle is centred on (32, 54.4), and quarter turns about the middle of the image take it
  // to (9.6, 32), (32, 9.6) and (54.4, 32). Its radius is 5.12 pixels, so these spots lie well
  // inside and the middle, 22.4 pixels away, stays clear.
  const int spots[][2] = {{32, 54}, {10, 32}, {32, 10}, {54, 32}};
  for (const auto& s : spots) EXPECT_FLOAT_EQ(Alpha(ring, s[0], s[1]), 1.0f) << s[0] << "," << s[1];
  EXPECT_FLOAT_EQ(Alpha(ring, 32, 32), 0.0f);
}

TEST(SpriteLibraryIcons, PathsReadAbsoluteAndRelativeCommandsAlike) {
  // Each path is the same square from 0.2 to 0.8, written with absolute or relative commands, with
  // commas or tight spacing. The last one uses curves whose control points lie on the straight
  // side, so they flatten to the same edges.
  const char* const paths[] = {
      "M 0.2 0.2 L 0.8 0.2 L 0.8 0.8 L 0.2 0.8 Z",
      "m 0.2 0.2 l 0.6 0 l 0 0.6 l -0.6 0 z",
      "M0.2,0.2 H0.8 V0.8 H0.2 Z",
      "M 0.2 0.2 h 0.6 v 0.6 h -0.6 z",
      "M 0.2 0.2 0.8 0.2 0.8 0.8 0.2 0.8 Z",  // pairs after a move are lines
      "M 0.2 0.2 Q 0.5 0.2 0.8 0.2 C 0.8 0.4 0.8 0.6 0.8 0.8 L 0.2 0.8 Z",
  };
  SpriteLibrary library;
  std::vector<std::uint8_t> first;
  for (const char* d : paths) {
    const auto sprite = library.Build(
        "square", Description({{"size", 32}, {"shapes", {{{"type", "path"}, {"d", d}, {"fill", "#fff"}}}}}));
    // The first path sets the reference, and the others must match it byte for byte, including the
    // blended edge pixels.
    if (first.empty()) first = sprite->texture->pixels;
    EXPECT_EQ(sprite->texture->pixels, first) << d;
  }
  // Reads the alpha byte of pixel (16, 16) in a 32-wide image, at (16 × 32 + 16) × 4 + 3 = 2115.
  // Without it, six equally empty images would pass.
  EXPECT_FLOAT_EQ(first[(16 * 32 + 16) * 4 + 3] / 255.0f, 1.0f);
}

TEST(SpriteLibraryIcons, BadDescriptionsNameTheFileAndTheField) {
  struct Case {
    const char* description;
    const char* message;
  };
  // Each message is only the start of the expected text, so lists such as the one after "expected
  // one of" may grow freely. The field path follows the nesting down, with array positions in
  // brackets, as in bad.shapes[0].shapes[0].size.
  const Case cases[] = {
      {R"({"shapes": []})", "field 'bad.size': missing"},
      {R"({"size": 0, "shapes": []})", "field 'bad.size': expected 1 to 4096 pixels"},
      {R"({"size": 8})", "field 'bad.shapes': missing"},
      {R"({"size": 8, "shapes": [], "colour": 1})", "field 'bad.colour': unknown field"},
      {R"({"size": 8, "shapes": [{"type": "blob", "fill": "#fff"}]})", "field 'bad.shapes[0].type': expected one of"},
      {R"({"size": 8, "shapes": [{"type": "circle", "center": [0.5, 0.5], "fill": "#fff"}]})",
       "field 'bad.shapes[0].radius': missing"},
      {R"({"size": 8, "shapes": [{"type": "circle", "center": [0.5], "radius": 1, "fill": "#fff"}]})",
       "field 'bad.shapes[0].center': expected an array of 2 numbers"},
      {R"({"size": 8, "shapes": [{"type": "circle", "center": [0, 0], "radius": 1, "fill": "#ggg"}]})",
       "field 'bad.shapes[0].fill': expected a colour"},
      {R"({"size": 8, "shapes": [{"type": "circle", "center": [0, 0], "radius": 1}]})",
       "field 'bad.shapes[0]': expected a \"fill\" or a \"stroke\""},
      {R"({"size": 8, "shapes": [{"type": "circle", "center": [0, 0], "radius": 1, "fill": "#fff", "radiuss": 2}]})",
       "field 'bad.shapes[0].radiuss': unknown field"},
      {R"({"size": 8, "shapes": [{"type": "path", "d": "M 0 0 X 1 1", "fill": "#fff"}]})",
       "field 'bad.shapes[0].d': unknown path command 'X'"},
      {R"({"size": 8, "shapes": [{"type": "group", "shapes": [{"type": "rect", "center": [0, 0], "fill": "#fff"}]}]})",
       "field 'bad.shapes[0].shapes[0].size': missing"},
      {R"({"size": 8, "shapes": [{"type": "rect", "center": [0, 0], "size": [1, 1], "fill": {"type": "linear", "from": [0, 0], "colors": ["#fff"]}}]})",
       "field 'bad.shapes[0].fill.to': missing"},
      {R"({"size": 8, "shapes": [{"type": "icon", "name": "nothing"}]})",
       "field 'bad.shapes[0].name': no icon named 'nothing'"},
      {R"({"size": 8, "shapes": [{"type": "icon", "name": "bad"}]})",
       "field 'bad.shapes[0].name': icon 'bad' draws itself"},
  };
  for (const Case& c : cases) {
    SpriteLibrary library;
    try {
      // Wrapping the description under the key "bad" gives the field paths their first part, and
      // lets the last case refer to its own icon by name.
      library.LoadFolder(Description(json{{"bad", json::parse(c.description)}}));
      // Reached only when loading did not throw. It records the failure and lets the remaining
      // cases run.
      ADD_FAILURE() << "no error for " << c.description;
    } catch (const ContentError& e) {
      const std::string wanted = std::string("icons.json: ") + c.message;
      // Searching backwards from position 0 can match only at the very start, so this is a prefix
      // test; any other outcome gives npos and fails.
      EXPECT_EQ(std::string(e.what()).rfind(wanted, 0), 0u) << e.what() << "\n  wanted: " << wanted;
    }
  }
}

TEST(SpriteLibraryIcons, UnknownNamesThrow) {
  SpriteLibrary library;
  EXPECT_FALSE(library.Has("coin"));
  // An unknown name throws instead of giving back an empty pointer, so the tests above can use the
  // result of Get directly. Has is the way to ask without an exception.
  EXPECT_THROW(library.Get("coin"), std::runtime_error);
}

TEST(SpriteLibraryShapes, RoundedRectIsWhiteNineSlicedAndShared) {
  SpriteLibrary library;
  const auto sprite = library.RoundedRect(12.0f, Vec2(64.0f, 48.0f));
  const Texture& t = *sprite->texture;
  EXPECT_EQ(t.width, 64);
  EXPECT_EQ(t.height, 48);
  // The border is one pixel more than the radius, 12 + 1 = 13, so the curved corners lie wholly in
  // the parts that nine-slicing does not stretch.
  EXPECT_EQ(sprite->border, Vec4(13.0f));
  EXPECT_FLOAT_EQ(Alpha(t, 0, 0), 0.0f);
  EXPECT_FLOAT_EQ(Alpha(t, 63, 47), 0.0f);
  EXPECT_EQ(t.GetPixel(32, 24), Color(1.0f));
  // The straight sides are solid right up to the edge of the image, with no clear margin around
  // the shape.
  EXPECT_FLOAT_EQ(Alpha(t, 32, 0), 1.0f);
  // Compares the pointers, not the pixels: the same radius and size must give back the same
  // sprite, and another radius a different one.
  EXPECT_EQ(library.RoundedRect(12.0f, Vec2(64.0f, 48.0f)), sprite) << "built once";
  EXPECT_NE(library.RoundedRect(8.0f, Vec2(64.0f, 48.0f)), sprite);
  EXPECT_TRUE(library.Has(sprite->name));
}

TEST(SpriteLibraryShapes, CircleAndRingStretchAsPills) {
  SpriteLibrary library;
  const auto circle = library.Circle(32.0f);
  // The border is half the width of 32, so opposite borders meet in the middle and a stretched
  // sprite keeps round ends.
  EXPECT_EQ(circle->border, Vec4(16.0f));
  EXPECT_FLOAT_EQ(Alpha(*circle->texture, 16, 16), 1.0f);
  EXPECT_FLOAT_EQ(Alpha(*circle->texture, 0, 0), 0.0f);

  // The band is 4 pixels thick inside a radius of 16, so it covers distances from 12 to 16. Pixel
  // (16, 1) lies about 14.5 out and is solid, while the middle is a hole.
  const auto ring = library.OutlineRing(32.0f, 4.0f, Color(0, 0, 0, 1));
  EXPECT_FLOAT_EQ(Alpha(*ring->texture, 16, 16), 0.0f);
  EXPECT_FLOAT_EQ(Alpha(*ring->texture, 16, 1), 1.0f);
  EXPECT_FLOAT_EQ(Alpha(*ring->texture, 0, 0), 0.0f);
}

}  // namespace
