#include "content/game/GameScene.h"

#include "content/game/PatientFactory.h"
#include "content/hospital/HospitalBuilder.h"
#include "content/level/FruitJumpBuilder.h"
#include "content/level/LevelEndParticles.h"
#include "content/level/LevelProps.h"
#include "content/level/SceneChangeFadeBuilder.h"
#include "content/level/WasteTrayBuilder.h"
#include "content/sounds/CueLibrary.h"
#include "content/tools/ToolBuilder.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/EventSystem.h"
#include "game/ads/AdManager.h"
#include "game/feedback/AudioManager.h"
#include "game/input/InputController.h"
#include "game/level/CameraManager.h"
#include "game/level/Fruit.h"
#include "game/level/LevelManager.h"

namespace content {

using namespace engine;
using namespace Orvanta;

namespace {

// Which controller each tool kind's working model carries.
const ToolBuilder::ControllerTable& ToolControllers() {
  static const ToolBuilder::ControllerTable table = {};
  return table;
}

// The level flow asks the ad rules and the sound player through its request events.
void ConnectLevelRequests() {
  LevelManager::OnAdsInitialize.Add(&AdManager::Initialize);
  LevelManager::OnBannerShow.Add(&AdManager::DisplayBanner);
  LevelManager::OnBannerHide.Add(&AdManager::HideBanner);
  LevelManager::OnLevelEndCue.Add([] {
    if (AudioManager::Instance) AudioManager::Instance->PlayAudio(AudioType::LevelEnd, false);
  });
  Fruit::OnStageSuccessCue.Add([] {
    if (AudioManager::Instance) AudioManager::Instance->PlayAudio(AudioType::StageSuccess, false);
  });
  Fruit::OnInterstitialRequest.Add([](int level, int stage, const std::string& placement) {
    AdManager::DisplayInterstitial(level, stage, placement);
  });
}

// The tool of each kind, made once with the scene and carried from stage to stage, on its tray
// beside the operating table.
void BuildTools(World& world, Camera& camera, const Transform& spawn) {
  ToolBuilder::BuildToolManager(world, &camera, ToolControllers());
  if (SceneObject* tray = world.Find("ToolTray")) tray->transform.SetPosition(spawn.Position());
}

// The operating table's views: the game camera with its brain, the main view and the end view.
CameraManager& BuildTableCameras(World& world, const Transform& spawn, Camera*& gameCamera) {
  const Vec3 patient = spawn.Position() + Vec3(0.0f, 0.45f, 0.0f);

  SceneObject& cameraObject = world.CreateObject("GameCamera");
  cameraObject.tag = "MainCamera";
  Camera& camera = cameraObject.AddComponent<Camera>();
  camera.fieldOfView = 40.0f;
  camera.nearClipPlane = 0.05f;
  camera.farClipPlane = 80.0f;
  camera.depth = 1;  // over the hospital camera while a level is played
  gameCamera = &camera;
  CameraBrain& brain = cameraObject.AddComponent<CameraBrain>();
  brain.defaultBlend = 1.0f;

  auto view = [&](const char* name, Vec3 offset, Vec3 lookOffset) -> VirtualCamera& {
    SceneObject& o = world.CreateObject(name);
    o.transform.SetPosition(patient + offset);
    o.transform.LookAt(patient + lookOffset);
    VirtualCamera& v = o.AddComponent<VirtualCamera>();
    v.lens = Lens{46.0f, 0.05f, 80.0f};
    return v;
  };
  VirtualCamera& mainView = view("MainVirtualCamera", Vec3(0.0f, 2.1f, -1.6f), Vec3(0.0f, -0.1f, 0.0f));
  VirtualCamera& endView = view("EndVirtualCamera", Vec3(0.0f, 1.2f, -1.9f), Vec3(0.0f, 0.2f, 0.0f));
  cameraObject.transform.SetPositionAndRotation(mainView.transform.Position(), mainView.transform.Rotation());

  SceneObject& managerObject = world.CreateObject("CameraManager");
  managerObject.SetActive(false);
  CameraManager& manager = managerObject.AddComponent<CameraManager>();
  manager.inGameBrain = brain;
  manager.mainCamera = camera;
  manager.mainVirtualCamera = mainView;
  manager.endVirtualCamera = endView;
  managerObject.SetActive(true);
  return manager;
}

LevelManager& BuildLevelManager(World& world, Transform& spawn) {
  SceneObject& object = world.CreateObject("LevelManager");
  object.SetActive(false);
  LevelManager& manager = object.AddComponent<LevelManager>();
  manager.spawnPoint = spawn;
  SceneObject& stars = world.Instantiate(LevelEndParticles::STARS_PREFAB, spawn.Position());
  SceneObject& hearts = world.Instantiate(LevelEndParticles::HEARTS_PREFAB, spawn.Position());
  stars.SetActive(false);
  hearts.SetActive(false);
  manager.levelEndStarParticle = stars;
  manager.levelEndHeartParticle = hearts;
  manager.operationEndParticle = LevelEndParticles::CONFETTI_PREFAB;
  manager.fruitJumphandler = FruitJumpBuilder::Build(world);
  object.SetActive(true);
  return manager;
}

}  // namespace

void GameScene::Build(World& world) {
  world.Service<EventSystem>();
  LevelProps::Register(world);
  PatientFactory::RegisterPrefabs(world);
  ConnectLevelRequests();

  CueLibrary::BuildSoundPlayer(world);
  SceneObject& hospital = HospitalBuilder::Build(world);
  Transform* spawn = hospital.transform.Find("OperatingStation/PatientSpawnPoint");
  if (!spawn) spawn = &world.CreateObject("PatientSpawnPoint").transform;

  Camera* gameCamera = nullptr;
  BuildTableCameras(world, *spawn, gameCamera);
  world.CreateObject("InputController").AddComponent<InputController>();
  BuildTools(world, *gameCamera, *spawn);
  world.Instantiate(WasteTrayBuilder::PREFAB);
  world.Instantiate(SceneChangeFadeBuilder::PREFAB);
  BuildLevelManager(world, *spawn);
}

}  // namespace content
