/*
 * Turns UI draw lists into triangles and hands them to the renderer in batches, in screen space
 * or, while plane_ is set, on a canvas plane in the world. Paint walks the commands in list order;
 * the Add methods pick a texture through Batch and then push vertices through Emit. Vertices
 * gather until the texture or the alpha-only flag changes or the list ends, so Batch has to come
 * before the first Emit of a piece. Screen and world drawing share the vertex buffer and the batch
 * state, which works because Paint ends with a Flush.
 */
#include "platform/gl/UiPainter.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"

namespace platform {

using namespace engine;

namespace {
// A point of a parallelogram quad from its parameters s, t in 0..1.
Vec2 At(const UiQuad& q, float s, float t) {
  // Corner 2 is not read: for a parallelogram it is origin + right + up, which s = t = 1 gives.
  const Vec2 origin = q.corners[0], right = q.corners[3] - q.corners[0], up = q.corners[1] - q.corners[0];
  return origin + right * s + up * t;
}
Vec2 Uv(const UiQuad& q, float s, float t) {
  return Vec2(Lerp(q.uvMin.x, q.uvMax.x, s), Lerp(q.uvMin.y, q.uvMax.y, t));
}
}  // namespace

UiPainter::UiPainter(GlRenderer& renderer) : renderer_(renderer), white_(std::make_shared<Texture>(1, 1, Color(1.0f))) {
  const std::string path = Resources::Root() + "/fonts/GameFont.ttf";
  // If the GlFont constructor throws, font_ stays null, and AddText tests for that to draw boxes
  // instead of glyphs.
  try {
    font_ = std::make_unique<GlFont>(path);
    list_.SetMeasurer(font_.get());
    renderer_.UploadAndFreePixels(font_->Atlas());
  } catch (const std::exception& e) {
    Log::Warning(std::string("Text falls back to boxes: ") + e.what());
  }
}

void UiPainter::Batch(const Texture* texture, bool alphaOnly) {
  // The flush must come before the new state is stored, because Flush draws the waiting vertices
  // with the old texture. Quads with textures A, A, B make two draws.
  if (texture != batchTexture_ || alphaOnly != batchAlphaOnly_) Flush();
  batchTexture_ = texture;
  batchAlphaOnly_ = alphaOnly;
}

void UiPainter::Flush() {
  if (vertices_.empty()) return;
  const Texture* texture = batchTexture_ ? batchTexture_ : white_.get();
  if (plane_) renderer_.DrawWorldQuads(vertices_, texture, batchAlphaOnly_, worldViewProj_);
  else renderer_.DrawScreenQuads(vertices_, texture, batchAlphaOnly_);
  vertices_.clear();
}

void UiPainter::Emit(Vec2 p, Vec2 uv, Color c) {
  // Canvas points lie at z = 0 of their plane. The w is dropped without a divide, which suits an
  // affine matrix.
  const Vec3 at = plane_ ? Vec3(*plane_ * Vec4(p, 0.0f, 1.0f)) : Vec3(p, 0.0f);
  vertices_.push_back({at.x, at.y, at.z, uv.x, uv.y, c.r, c.g, c.b, c.a});
}

void UiPainter::Paint(const UiDrawList& list) {
  for (const UiDrawList::Command& cmd : list.Commands()) {
    switch (cmd.kind) {
      case UiDrawList::EKind::Quad: AddQuad(list.Quads()[cmd.index]); break;
      case UiDrawList::EKind::Text: AddText(list.Texts()[cmd.index]); break;
      case UiDrawList::EKind::Transition: AddTransition(list.Transitions()[cmd.index], list.ScreenSize()); break;
    }
  }
  Flush();
}

void UiPainter::Draw(World& world) {
  list_.Build(world);
  Paint(list_);
}

void UiPainter::DrawWorldCanvases(World& world, const RenderView& view) {
  worldList_.SetMeasurer(font_.get());
  worldViewProj_ = view.projection * view.view;
  for (const Canvas* canvas : Canvas::WorldCanvases(world)) {
    // The layer is a bit index: layer 5 is shown when bit 5 (value 32) of the mask is set.
    if (!(view.cullingMask & (1u << canvas->gameObject.layer))) continue;
    const Mat4 plane = canvas->PlaneToWorld();
    // Points at a loop local, so it must be reset before the iteration ends; Paint has flushed
    // every vertex by then.
    plane_ = &plane;
    worldList_.BuildCanvas(*canvas);
    Paint(worldList_);
    plane_ = nullptr;
  }
}

void UiPainter::AddQuad(const UiQuad& q) {
  // Returning before Batch keeps an invisible quad from splitting the current batch.
  if (q.color.a <= 0.0f) return;
  Batch(q.texture, false);
  // Emits the part of the quad between (s0, t0) and (s1, t1) as two triangles that share the
  // diagonal from p[0] to p[2].
  auto cell = [&](float s0, float t0, float s1, float t1, Vec2 uv0, Vec2 uv1) {
    const Vec2 p[4] = {At(q, s0, t0), At(q, s0, t1), At(q, s1, t1), At(q, s1, t0)};
    const Vec2 uv[4] = {uv0, Vec2(uv0.x, uv1.y), uv1, Vec2(uv1.x, uv0.y)};
    const int order[6] = {0, 1, 2, 0, 2, 3};
    for (int i : order) Emit(p[i], uv[i], q.color);
  };
  if (q.radialFill) {
    if (q.fillAmount <= 0.0f) return;
    // A fan about the centre, sweeping from the origin side; points land on the quad's edge.
    const float start =
        (static_cast<float>(q.fillOrigin) * -90.0f - 90.0f) * DEG2RAD;  // 0 bottom, 1 right, 2 top, 3 left
    const float sweep = q.fillAmount * 2.0f * PI * (q.fillClockwise ? -1.0f : 1.0f);
    // A full circle takes 64 wedges, a fill of 0.25 takes 16, and small fills still get 4.
    const int steps = std::max(4, static_cast<int>(64 * q.fillAmount));
    auto edge = [&](float a) {
      const Vec2 d(std::cos(a), std::sin(a));
      // Stretches the direction until it meets the square's edge: at 45 degrees k is 0.5 / 0.707 =
      // 0.707, which lands on the corner (1, 1). The larger component is at least 0.707, so the
      // divisor is never zero.
      const float k = 0.5f / std::max(std::abs(d.x), std::abs(d.y));
      return Vec2(0.5f) + d * k;
    };
    Vec2 prev = edge(start);
    for (int i = 1; i <= steps; ++i) {
      const Vec2 next = edge(start + sweep * static_cast<float>(i) / static_cast<float>(steps));
      for (Vec2 st : {Vec2(0.5f), prev, next}) Emit(At(q, st.x, st.y), Uv(q, st.x, st.y), q.color);
      prev = next;
    }
    return;
  }
  if (!q.Sliced()) {
    cell(0, 0, 1, 1, q.uvMin, q.uvMax);
    return;
  }
  // Slice borders are fractions of the quad and UV borders fractions of the UV span, so the two
  // grids can differ and the border cells keep their own scale. With u from 0.5 to 1 and a left
  // border of 0.25, the second stop is 0.5 + 0.25 * 0.5 = 0.625.
  const float s[4] = {0.0f, q.sliceBorder.x, 1.0f - q.sliceBorder.z, 1.0f};
  const float t[4] = {0.0f, q.sliceBorder.y, 1.0f - q.sliceBorder.w, 1.0f};
  const Vec2 span = q.uvMax - q.uvMin;
  const float us[4] = {q.uvMin.x, q.uvMin.x + q.uvBorder.x * span.x, q.uvMax.x - q.uvBorder.z * span.x, q.uvMax.x};
  const float vs[4] = {q.uvMin.y, q.uvMin.y + q.uvBorder.y * span.y, q.uvMax.y - q.uvBorder.w * span.y, q.uvMax.y};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x)
      if (s[x + 1] > s[x] && t[y + 1] > t[y])
        cell(s[x], t[y], s[x + 1], t[y + 1], Vec2(us[x], vs[y]), Vec2(us[x + 1], vs[y + 1]));
}

void UiPainter::AddText(const UiText& t) {
  if (t.color.a <= 0.0f) return;
  if (!font_) {
    for (const UiText::Line& line : t.lines) {
      UiQuad box;
      box.corners = {line.origin, line.origin + Vec2(0, t.fontSize * 0.7f),
                     line.origin + Vec2(line.width, t.fontSize * 0.7f), line.origin + Vec2(line.width, 0)};
      box.color = t.color;
      AddQuad(box);
    }
    return;
  }
  Batch(font_->Atlas().get(), true);
  const float a = t.rotation * DEG2RAD;
  // The text's own axes: pen movement follows ax and glyph height follows ay. Each line turns
  // about its own origin.
  const Vec2 ax(std::cos(a), std::sin(a)), ay(-std::sin(a), std::cos(a));
  const float scale = font_->Scale(t.fontSize);
  auto drawLines = [&](Vec2 offset, Color color) {
    for (const UiText::Line& line : t.lines) {
      float pen = 0.0f;
      GlFont::ForEachCodepoint(line.text, [&](unsigned c) {
        const GlFont::Glyph& g = font_->GetGlyph(c);
        // Glyphs without width, such as a space, draw nothing but still advance the pen.
        if (g.x1 > g.x0) {
          const Vec2 base = line.origin + offset;
          auto p = [&](float x, float y) { return base + ax * ((pen + x) * scale) + ay * (y * scale); };
          const Vec2 v[4] = {p(g.x0, g.y0), p(g.x0, g.y1), p(g.x1, g.y1), p(g.x1, g.y0)};
          const Vec2 uv[4] = {{g.u0, g.v0}, {g.u0, g.v1}, {g.u1, g.v1}, {g.u1, g.v0}};
          const int order[6] = {0, 1, 2, 0, 2, 3};
          for (int i : order) Emit(v[i], uv[i], color);
        }
        pen += g.advance;
      });
    }
  };
  if (t.outline && t.outlineColor.a > 0.0f) {
    const Vec2 d = glm::max(glm::abs(t.outlineDistance), Vec2(1.0f));
    Color oc = t.outlineColor;
    // The outline fades together with its text.
    oc.a *= t.color.a;
    // Twelve copies, 30 degrees apart on an ellipse, go down before the text so that the text
    // covers their middle.
    for (int i = 0; i < 12; ++i) {
      const float k = static_cast<float>(i) / 12.0f * 2.0f * PI;
      drawLines(Vec2(std::cos(k) * d.x, std::sin(k) * d.y), oc);
    }
  }
  drawLines(Vec2(0.0f), t.color);
}

void UiPainter::AddTransition(const UiTransition& t, Vec2 screen) {
  const float f = Clamp01(t.factor);
  if (f <= 0.0f) return;
  UiQuad q;
  Color c = t.color;
  Vec2 lo(0.0f), hi = screen;
  switch (t.mode) {
    // The covered part grows from the side opposite the named direction: WipeLeft at 0.25 on a
    // width of 1000 covers x from 750 to 1000.
    case ETransitionMode::WipeLeft: lo.x = screen.x * (1.0f - f); break;
    case ETransitionMode::WipeRight: hi.x = screen.x * f; break;
    case ETransitionMode::WipeUp: hi.y = screen.y * f; break;
    case ETransitionMode::WipeDown: lo.y = screen.y * (1.0f - f); break;
    // Other modes cover the whole screen and fade: alpha 0.8 at factor 0.5 becomes 0.4.
    default: c.a *= f; break;
  }
  q.corners = {lo, Vec2(lo.x, hi.y), hi, Vec2(hi.x, lo.y)};
  q.color = c;
  AddQuad(q);
}

}  // namespace platform
