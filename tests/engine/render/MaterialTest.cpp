/*
 * Checks a material as a set of named floats, colours and textures on top of a shader kind. Reads
 * of unset names give a default, writes replace by name, and the shader kind passed to the
 * constructor settles the render queue and transparency. The last test covers copying, on which a
 * separate material for one object depends: values part ways while texture images stay shared.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/Material.h"

namespace {

using engine::Color;
using engine::EShader;
using engine::Material;
using engine::Texture;
using engine::Vec2;

TEST(Material, UnsetPropertiesGiveTheirDefaults) {
  const Material m;
  EXPECT_EQ(m.shader, EShader::Toon);
  EXPECT_FALSE(m.HasFloat("_Glossiness"));
  EXPECT_FLOAT_EQ(m.GetFloat("_Glossiness"), 0.0f);
  // A default passed by the caller wins over the built-in 0. The Has calls are the way to tell an
  // unset property from one that was set to its default.
  EXPECT_FLOAT_EQ(m.GetFloat("_Glossiness", 0.7f), 0.7f);
  EXPECT_FALSE(m.HasColor(Material::COLOR));
  EXPECT_EQ(m.GetColor(Material::COLOR), Color(1.0f));
  EXPECT_EQ(m.GetColor("_RimColor", Color(0, 0, 0, 1)), Color(0, 0, 0, 1));
  EXPECT_FALSE(m.HasTexture(Material::MAIN_TEX));
  EXPECT_EQ(m.GetTexture(Material::MAIN_TEX), nullptr);
  EXPECT_EQ(m.GetTextureOffset(Material::MAIN_TEX), Vec2(0.0f));
  // Offset 0 and scale 1 leave texture coordinates as they are, so an unset texture needs no
  // special case.
  EXPECT_EQ(m.GetTextureScale(Material::MAIN_TEX), Vec2(1.0f));
}

TEST(Material, ShaderKindSetsQueueAndTransparency) {
  const struct {
    EShader shader;
    int queue;
    bool transparent;
  } cases[] = {
      {EShader::Toon, 2000, false},    {EShader::Unlit, 2000, false}, {EShader::Transparent, 3000, true},
      {EShader::Particle, 3100, true}, {EShader::UI, 4000, true},
  };
  for (const auto& c : cases) {
    // The queue and transparency are checked straight after construction, with no further call:
    // choosing EShader::UI, for example, is enough to give 4000 and true.
    const Material m(c.shader, "Mat");
    EXPECT_EQ(m.shader, c.shader);
    EXPECT_EQ(m.renderQueue, c.queue);
    EXPECT_EQ(m.transparent, c.transparent);
    EXPECT_EQ(m.name, "Mat");
  }
}

TEST(Material, SettingAgainOverwritesTheSameProperty) {
  Material m;
  m.SetFloat("_Outline", 0.1f);
  m.SetFloat("_Outline", 0.3f);
  m.SetColor(Material::COLOR, Color(1, 0, 0, 1));
  m.SetColor(Material::COLOR, Color(0, 1, 0, 1));
  EXPECT_TRUE(m.HasFloat("_Outline"));
  // The default of 9 would show up here if the second write had lost the entry.
  EXPECT_FLOAT_EQ(m.GetFloat("_Outline", 9.0f), 0.3f);
  EXPECT_EQ(m.GetColor(Material::COLOR), Color(0, 1, 0, 1));
  // One entry after two writes shows that the name is replaced in place and not appended.
  EXPECT_EQ(m.Floats().size(), 1u);
  EXPECT_EQ(m.Colors().size(), 1u);
  // Floats, colours and textures are separate namespaces.
  EXPECT_FALSE(m.HasColor("_Outline"));
  EXPECT_FALSE(m.HasFloat(Material::COLOR));
}

TEST(Material, TextureOffsetAndScaleStayWithTheirTexture) {
  Material m;
  const auto main = std::make_shared<Texture>(2, 2);
  const auto mask = std::make_shared<Texture>(4, 4);
  // Setting an offset first must create the entry, and the later SetTexture must fill that entry
  // without resetting its offset.
  m.SetTextureOffset(Material::MAIN_TEX, Vec2(0.5f, 0.25f));  // before the texture itself
  m.SetTexture(Material::MAIN_TEX, main);
  m.SetTexture("_Mask", mask);
  m.SetTextureScale("_Mask", Vec2(2.0f, 3.0f));

  EXPECT_EQ(m.GetTexture(Material::MAIN_TEX), main);
  EXPECT_EQ(m.GetTexture("_Mask"), mask);
  EXPECT_EQ(m.GetTextureOffset(Material::MAIN_TEX), Vec2(0.5f, 0.25f));
  EXPECT_EQ(m.GetTextureScale(Material::MAIN_TEX), Vec2(1.0f));
  EXPECT_EQ(m.GetTextureOffset("_Mask"), Vec2(0.0f));
  EXPECT_EQ(m.GetTextureScale("_Mask"), Vec2(2.0f, 3.0f));
  // Two names were used, so there are two entries, although four setter calls were made.
  EXPECT_EQ(m.Textures().size(), 2u);

  // A null texture empties the slot but keeps its offset, so a texture set later would take up the
  // same placement.
  m.SetTexture(Material::MAIN_TEX, nullptr);
  EXPECT_FALSE(m.HasTexture(Material::MAIN_TEX));
  EXPECT_EQ(m.GetTextureOffset(Material::MAIN_TEX), Vec2(0.5f, 0.25f));
}

TEST(Material, ACopyChangesIndependentlyButSharesTextures) {
  Material shared(EShader::Toon, "Skin");
  const auto texture = std::make_shared<Texture>(2, 2);
  shared.SetColor(Material::COLOR, Color(1, 0, 0, 1));
  shared.SetFloat("_Glossiness", 0.5f);
  shared.SetTexture(Material::MAIN_TEX, texture);

  // From here on each change goes to the copy, and the checks below look for any that leaked back
  // into the original.
  Material own = shared;
  own.SetColor(Material::COLOR, Color(0, 0, 1, 1));
  own.SetFloat("_Glossiness", 0.9f);
  own.SetTextureOffset(Material::MAIN_TEX, Vec2(0.1f));
  own.SetTexture("_Mask", std::make_shared<Texture>(1, 1));
  // The queue is an ordinary field that can be changed after construction, away from the 2000 that
  // Toon gives.
  own.renderQueue = 2500;

  EXPECT_EQ(shared.GetColor(Material::COLOR), Color(1, 0, 0, 1));
  EXPECT_FLOAT_EQ(shared.GetFloat("_Glossiness"), 0.5f);
  EXPECT_EQ(shared.GetTextureOffset(Material::MAIN_TEX), Vec2(0.0f));
  EXPECT_FALSE(shared.HasTexture("_Mask"));
  EXPECT_EQ(shared.renderQueue, 2000);
  EXPECT_EQ(own.GetTexture(Material::MAIN_TEX), texture);  // the image itself is not duplicated
}

}  // namespace
