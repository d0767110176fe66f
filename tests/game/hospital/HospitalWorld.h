#pragma once
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/feedback/AudioItem.h"
#include "game/feedback/AudioManager.h"
#include "game/hospital/UpgradeBaseComponent.h"
#include "game/hospital/UpgradeController.h"
#include "tests/game/level/LevelWorld.h"

// A piece that settles only when the test says so, to show what happens around a long or a
// short entrance.
class ManualPiece : public Orvanta::Hospital::UpgradeBaseComponent {
 public:
  void Activate(bool playAnim, std::function<void()> onAnimCompleted) override {
    UpgradeBaseComponent::Activate(false, nullptr);
    if (playAnim) pendingDone = std::move(onAnimCompleted);
  }
  void Settle() {
    if (auto done = std::exchange(pendingDone, nullptr)) done();
  }
  std::function<void()> pendingDone;
};

// The level test world with a hospital: a controller over upgrade pieces (each with one object to
// show), its camera, the interface with the play button in the middle of the screen and the
// settings button above it, the sparkles, and a sound player that knows the button cue.
class HospitalWorld : public LevelWorld {
 protected:
  using UpgradeType = Orvanta::Hospital::UpgradeType;
  using UpgradeBaseComponent = Orvanta::Hospital::UpgradeBaseComponent;
  using UpgradeController = Orvanta::Hospital::UpgradeController;

  struct Piece {
    UpgradeType kind;
    int id;
  };
  // Station 0-2, decor 0-1, furniture 0, and one unused station piece.
  static std::vector<Piece> DefaultPieces() {
    return {{UpgradeType::Station, 0},  {UpgradeType::Station, 1}, {UpgradeType::Station, 2},
            {UpgradeType::Station, -1}, {UpgradeType::Decor, 0},   {UpgradeType::Decor, 1},
            {UpgradeType::Furniture, 0}};
  }

  void StoredHospital(const std::string& json) { engine::SettingsStore::Instance().SetString("hospital_data", json); }
  std::string StoredHospital() const {
    return engine::SettingsStore::Instance().GetString("hospital_data", "<absent>");
  }

  // The level manager first, then the hospital around its pieces, switched on as a whole.
  // `furnish` adds to the hospital before it is switched on.
  template <class PieceType = UpgradeBaseComponent>
  UpgradeController& BuildHospital(const std::vector<Piece>& pieces = DefaultPieces(),
                                   const std::function<void(engine::SceneObject&)>& furnish = {}) {
    BuildManager();
    engine::World& w = *world;
    BuildAudio();
    root = &w.CreateObject("Hospital");
    root->SetActive(false);
    for (const Piece& p : pieces) {
      engine::SceneObject& object = w.CreateObject(Orvanta::Hospital::ToString(p.kind) + std::to_string(p.id), root);
      auto& piece = object.AddComponent<PieceType>();
      piece.Id = p.id;
      piece.UpgradeType = p.kind;
      piece.activeObjects.emplace_back(w.CreateObject("Model", &object));
    }

    engine::SceneObject& camera = w.CreateObject("HospitalCamera", root);
    camera.tag = "MainCamera";
    camera.AddComponent<engine::Camera>();
    brain = &camera.AddComponent<engine::CameraBrain>();
    particles = &w.CreateObject("CameraParticles", root);
    particles->SetActive(false);

    engine::SceneObject& canvasObject = w.CreateObject("HospitalCanvas", root);
    canvasObject.AddComponent<engine::RectTransform>();
    canvas = &canvasObject.AddComponent<engine::Canvas>();
    play = &MakeButton(canvasObject, "PlayButton", engine::Vec2(540.0f, 960.0f));
    settings = &MakeButton(canvasObject, "SettingsButton", engine::Vec2(540.0f, 1600.0f));

    UpgradeController& created = root->AddComponent<UpgradeController>();
    created.cameraBrain = *brain;
    created._cameraParticles = *particles;
    created._loadLevelButton = *play;
    created._settingsButton = *settings;
    created._upgradeCanvas = *canvas;
    controller = &created;
    if (furnish) furnish(*root);
    root->SetActive(true);
    return created;
  }

  // The piece of that kind and Id (the first one built), and whether its object shows.
  template <class PieceType = UpgradeBaseComponent>
  PieceType& PieceOf(UpgradeType kind, int id) {
    engine::SceneObject* object = root->FindChild(Orvanta::Hospital::ToString(kind) + std::to_string(id));
    if (!object) throw std::runtime_error("no such piece");
    return *object->GetComponent<PieceType>();
  }
  bool Shown(UpgradeType kind, int id) { return PieceOf(kind, id).activeObjects.front()->ActiveSelf(); }

  bool ButtonCuePlaying() const { return CuePlaying(Orvanta::AudioType::SkipButton); }
  bool CuePlaying(Orvanta::AudioType cue) const { return audio && audio->IsAudioPlaying(cue); }

  // A tap on a screen point, down in one frame and up in the next.
  void TapAt(engine::Vec2 point) {
    world->input.PushMouseDown(point);
    world->input.PushMouseUp(point);
    Step(2);
  }

  engine::SceneObject* root = nullptr;
  engine::CameraBrain* brain = nullptr;
  engine::SceneObject* particles = nullptr;
  engine::Canvas* canvas = nullptr;
  engine::Button* play = nullptr;
  engine::Button* settings = nullptr;
  UpgradeController* controller = nullptr;
  Orvanta::AudioManager* audio = nullptr;

 private:
  engine::Button& MakeButton(engine::SceneObject& parent, const std::string& name, engine::Vec2 centre) {
    engine::SceneObject& object = world->CreateObject(name, &parent);
    object.AddComponent<engine::RectTransform>().Place(engine::Vec2(0.0f), engine::Vec2(0.0f), engine::Vec2(0.5f),
                                                       centre, engine::Vec2(300.0f, 160.0f));
    object.AddComponent<engine::Image>();
    return object.AddComponent<engine::Button>();
  }

  // The hospital's cues: its buttons, the upgrade buttons and the refusal of an upgrade.
  void BuildAudio() {
    engine::SceneObject& player = world->CreateObject("AudioManager");
    player.SetActive(false);
    for (const Orvanta::AudioType cue :
         {Orvanta::AudioType::SkipButton, Orvanta::AudioType::UpgradeButton, Orvanta::AudioType::DeactiveUpgradeButton,
          Orvanta::AudioType::x3RewardedButton}) {
      auto clip = std::make_shared<engine::AudioClip>();  // one each, so each cue is told apart
      clip->name = Orvanta::ToString(cue);
      clip->samples.assign(48000, 0.1f);  // a second: still playing when the test looks
      auto& item = world->CreateObject(Orvanta::ToString(cue), &player).AddComponent<Orvanta::AudioItem>();
      item.AudioType = cue;
      item.AudioClip = engine::AudioClipPtr(clip);
    }
    audio = &player.AddComponent<Orvanta::AudioManager>();
    player.SetActive(true);
  }
};
