#include "content/game/GameScene.h"

#include <functional>
#include <utility>

#include "content/game/PatientFactory.h"
#include "content/game/PlayabilityCheck.h"
#include "content/hospital/HospitalBuilder.h"
#include "content/hospital/HospitalModels.h"
#include "content/hospital/ToolTrolley.h"
#include "content/hospital/ToolboxBuilder.h"
#include "content/level/FruitJumpBuilder.h"
#include "content/level/LevelEndParticles.h"
#include "content/level/LevelProps.h"
#include "content/level/SceneChangeFadeBuilder.h"
#include "content/level/WasteTrayBuilder.h"
#include "content/meshes/MeshFactory.h"
#include "content/meshes/SceneParts.h"
#include "content/operations/CleanBinder.h"
#include "content/operations/OperationBinders.h"
#include "content/operations/RemoveObjectBinder.h"
#include "content/operations/ShaveBinder.h"
#include "content/operations/UltrasoundBinder.h"
#include "content/screens/ScreenBuilder.h"
#include "content/sounds/CueLibrary.h"
#include "content/sounds/MusicLibrary.h"
#include "content/tools/NeedleTool.h"
#include "content/tools/SyringeTool.h"
#include "content/tools/ToolBuilder.h"
#include "content/tools/VacuumTool.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/StartupTimings.h"
#include "engine/haptics/HapticShake.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/ads/AdManager.h"
#include "game/feedback/AudioManager.h"
#include "game/hospital/UpgradeController.h"
#include "game/input/InputController.h"
#include "game/input/TouchSimulator.h"
#include "game/level/CameraHandler.h"
#include "game/level/CameraManager.h"
#include "game/level/Fruit.h"
#include "game/level/LevelManager.h"
#include "game/level/Operation.h"
#include "game/operations/cutting/ScalpelController.h"
#include "game/operations/cutting/ScissorsController.h"
#include "game/operations/cutting/StitchController.h"
#include "game/operations/grasping/AcneHandController.h"
#include "game/ui/DebugMenu.h"
#include "game/ui/IngameMenu.h"
#include "game/ui/LevelProgressBar.h"
#include "game/ui/LevelProgressPanel.h"
#include "game/ui/PauseMenu.h"
#include "game/ui/SaveNotice.h"
#include "game/ui/SettingsPopup.h"
#include "game/ui/SwipeTutorial.h"
#include "game/ui/ToolUnlockProgress.h"
#include "game/ui/TutorialMenu.h"
#include "game/ui/UserCoinPanel.h"
#include "game/ui/VIPCustomerMenu.h"
#include "game/ui/WinMenu.h"

namespace content {

using namespace engine;
using namespace Orvanta;

namespace {

// Which controller each tool kind's working model carries.
const ToolBuilder::ControllerTable& ToolControllers() {
  static const ToolBuilder::ControllerTable table = {
      {EItem::AcneHand,
       [](SceneObject& tool) { tool.AddComponent<AcneHandController>().acneLayer = 1 << Constants::FRUIT_LAYER; }},
      {EItem::Coton, [](SceneObject& tool) { CleanBinder::AttachCotton(tool); }},
      {EItem::Scalpel, [](SceneObject& tool) { tool.AddComponent<OperationTools::ScalpelController>(); }},
      {EItem::Shaver, [](SceneObject& tool) { ShaveBinder::AttachShaver(tool); }},
      {EItem::Tweezers, [](SceneObject& tool) { RemoveObjectBinder::AttachTweezers(tool); }},
      {EItem::Ultrasound, [](SceneObject& tool) { UltrasoundBinder::AttachProbe(tool); }},
      {EItem::Vacuum, [](SceneObject& tool) { VacuumTool::Attach(tool); }},
      {EItem::Syringe, [](SceneObject& tool) { SyringeTool::Attach(tool); }},
      {EItem::Scissors,
       [](SceneObject& tool) {
         auto& scissors = tool.AddComponent<ScissorsController>();
         scissors.left = tool.transform.Find("Model/Left");
         scissors.right = tool.transform.Find("Model/Right");
       }},
  };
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

// Behind the patient, as the table camera sees it, stands a pastel screen of its own layer: the
// hospital camera, which looks at the station from the other side, leaves that layer out.
constexpr int TABLE_BACKDROP_LAYER = 9;

void BuildTableBackdrop(World& world, const Transform& spawn, Camera& hospitalCamera) {
  SceneObject& wall = world.CreateObject("TableBackdrop");
  wall.layer = TABLE_BACKDROP_LAYER;
  wall.transform.SetPosition(spawn.Position() + Vec3(0.0f, 1.2f, 2.6f));
  MeshRenderer& r = wall.AddComponent<MeshRenderer>();
  r.mesh = std::make_shared<Mesh>(MeshFactory::RoundedBox(Vec3(9.0f, 6.0f, 0.2f), 0.08f, 4, Color(1.0f)));
  auto m = std::make_shared<Material>(EShader::Unlit, "TableBackdrop");
  m->SetColor(Material::COLOR, Color(1.0f, 0.86f, 0.82f, 1.0f));
  r.SetSharedMaterial(m);
  r.castShadows = false;
  hospitalCamera.cullingMask &= ~(1u << TABLE_BACKDROP_LAYER);
}

// Soft pastel sparkles drifting up round the operating table, so the room never stands still.
void BuildTableSparkles(World& world, const Transform& spawn) {
  SceneObject& object = world.CreateObject("TableSparkles");
  object.transform.SetPosition(spawn.Position() + Vec3(0.0f, 0.3f, 0.0f));
  ParticleSystem& ps = SceneParts::Sparkles(
      object,
      {.rate = 7.0f,
       .duration = 5.0f,
       .box = Vec3(2.4f, 0.6f, 1.2f),
       .lifetime = Vec2(3.0f, 5.0f),
       .speed = Vec2(0.08f, 0.2f),
       .size = Vec2(0.025f, 0.055f),
       .gravity = -0.004f,
       .endSizeScale = 1.0f,
       .colors = {Color(1.0f, 0.85f, 0.95f, 0.9f), Color(0.8f, 0.95f, 1.0f, 0.9f), Color(1.0f, 0.97f, 0.75f, 0.9f)},
       .fade = {{{0.0f, Color(1, 1, 1, 0)}, {0.2f, Color(1.0f)}, {0.8f, Color(1.0f)}, {1.0f, Color(1, 1, 1, 0)}}}});
  ps.Simulate(0.0f);
  for (int i = 0; i < 40; ++i) ps.Simulate(0.1f);  // already in the air at the first frame
}

// The operating table's views: the game camera with its brain, the main view and the end view.
CameraManager& BuildTableCameras(World& world, const Transform& spawn, Camera*& gameCamera) {
  const Vec3 patient = spawn.Position() + Vec3(0.0f, 0.45f, 0.0f);

  SceneObject& cameraObject = world.CreateObject("GameCamera");
  cameraObject.tag = "MainCamera";
  Camera& camera = cameraObject.AddComponent<Camera>();
  camera.fieldOfView = 40.0f;
  camera.fitAspect = 9.0f / 16.0f;  // a tall phone sees the patient and its tool as wide as the layout's screen
  camera.nearClipPlane = 0.05f;
  camera.farClipPlane = 80.0f;
  camera.depth = 1;  // over the hospital camera while a level is played
  gameCamera = &camera;
  CameraBrain& brain = cameraObject.AddComponent<CameraBrain>();
  brain.defaultBlend = 1.0f;
  cameraObject.AddComponent<HapticShake>();  // the haptics felt where no rumble motor is

  auto view = [&](const char* name, Vec3 offset, Vec3 lookOffset) -> VirtualCamera& {
    SceneObject& o = world.CreateObject(name);
    o.transform.SetPosition(patient + offset);
    o.transform.LookAt(patient + lookOffset);
    VirtualCamera& v = o.AddComponent<VirtualCamera>();
    v.lens = Lens{56.0f, 0.05f, 80.0f};
    return v;
  };
  VirtualCamera& mainView = view("MainVirtualCamera", Vec3(0.0f, 1.05f, -2.15f), Vec3(0.0f, -0.1f, 0.0f));
  mainView.gameObject.AddComponent<CameraHandler>();  // while live, the view dips as long as the finger is down
  VirtualCamera& endView = view("EndVirtualCamera", Vec3(0.0f, 0.8f, -2.35f), Vec3(0.0f, 0.0f, 0.0f));
  // The patient grows for its jump of joy: all of it stays in view, its face clear between the win
  // menu's header and its buttons.
  endView.lens.fieldOfView = 74.0f;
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

// Each stage's own view of the patient dips like the main view. Its handler joins once the patient
// stands on the table: a handler keeps the place its view has when it is made.
void DipStageViews() {
  LevelManager::OnLevelLoadedEvent.Add([](const Level&, int, bool) {
    const LevelManager* manager = LevelManager::instance.Get();
    const Fruit* patient = manager ? manager->GetCurrentFruit() : nullptr;
    if (!patient) return;
    for (const Operation* operation : patient->gameObject.GetComponents<Operation>())
      if (VirtualCamera* view = operation->opCamera.Get(); view && !view->gameObject.GetComponent<CameraHandler>())
        view->gameObject.AddComponent<CameraHandler>();
  });
}

// The finger's input: the start and end of each touch, which dip the table's view, and the touch
// dispatcher with its swipes, fed from the primary pointer so that the mouse and the first finger
// make the same touch. The dispatcher switches multi-touch on when it wakes; the level manager,
// built after it, switches it off again: the game is played with one finger.
void BuildInput(World& world) {
  SceneObject& object = world.CreateObject("InputController");
  object.AddComponent<InputController>();
  object.AddComponent<TouchSystem::TouchSimulator>();
}

// The screens around a level: the in-game menu with the stage row, the win menu, the hints, the
// save notice and the pause.
void BuildLevelScreens(World& world) {
  SceneObject& ingame = ScreenBuilder::Build(world, "ingame_menu");
  ingame.AddComponent<IngameMenu>().Bind(ingame);
  ScreenBuilder::Require(ingame, "ingame_menu", "levelIndicator").AddComponent<UI::LevelProgressPanel>().Bind(ingame);
  ScreenBuilder::Require(ingame, "ingame_menu", "levelIndicator/levelProgressBar")
      .AddComponent<UI::LevelProgressBar>()
      .Bind(ingame);
  ScreenBuilder::Require(ingame, "ingame_menu", "vipMenu").AddComponent<UI::VIPCustomerMenu>().Bind(ingame);
  SceneObject& win = ScreenBuilder::Build(world, "win_menu");
  ScreenBuilder::Require(win, "win_menu", "WinMenu").AddComponent<UI::WinMenu>().Bind(win);
  if (SceneObject* progress = ScreenBuilder::Find(win, "WinMenu/toolProgress"))
    progress->AddComponent<UI::ToolUnlockProgress>().Bind(win);
  SceneObject& tutorial = ScreenBuilder::Build(world, "tutorial");
  tutorial.AddComponent<UI::TutorialMenu>().Bind(tutorial);
  ScreenBuilder::Require(tutorial, "tutorial", "SwipeTutorial").AddComponent<UI::SwipeTutorial>().Bind(tutorial);
  SceneObject& saveNotice = ScreenBuilder::Build(world, "save_notice");
  saveNotice.AddComponent<UI::SaveNotice>().Bind(saveNotice);
  SceneObject& pause = ScreenBuilder::Build(world, "pause_menu");
  pause.AddComponent<UI::PauseMenu>().Bind(pause);
}

// The hospital's popups: the settings, opened by its settings button, and the toolbox's new tool.
void BuildHospitalPopups(World& world, SceneObject& hospital) {
  SceneObject& settings = ScreenBuilder::Build(world, "settings_popup", &hospital);
  auto& popup = ScreenBuilder::Require(settings, "settings_popup", "SettingsPopup").AddComponent<UI::SettingsPopup>();
  popup.Bind(settings);
  if (auto* controller = hospital.GetComponent<Hospital::UpgradeController>())
    controller->_settingsPopup = [popup = Ref<UI::SettingsPopup>(&popup)](std::function<void()> onHide) {
      if (popup) popup->Show(std::move(onHide));
      else if (onHide) onHide();
    };
  ToolboxBuilder::Build(world, hospital);
}

// The testers' panel, never built for players.
void BuildDebugMenu(World& world) {
  SceneObject& screen = ScreenBuilder::Build(world, "debug_menu");
  screen.AddComponent<UI::DebugMenu>().Bind(screen);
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

void GameScene::Build(World& world) { Build(world, Options()); }

void GameScene::Build(World& world, const Options& options) {
  const MeshFactory::SharedNormals sharedNormals;  // the hospital and the tools repeat many of their parts
  world.Service<EventSystem>();
  LevelProps::Register(world);
  OperationBinders::RegisterAll();
  PlayabilityCheck::Report();
  ConnectLevelRequests();
  StartupTimings::Mark("content check");

  CueLibrary::BuildSoundPlayer(world);
  MusicLibrary::BuildMusicPlayer(world);
  StartupTimings::Mark("sound player");
  SceneObject& hospital = HospitalBuilder::Build(world);
  StartupTimings::Mark("hospital");
  Transform* spawn = hospital.transform.Find("OperatingStation/PatientSpawnPoint");
  if (!spawn) spawn = &world.CreateObject("PatientSpawnPoint").transform;

  if (Transform* hospitalCamera = hospital.transform.Find("HospitalCamera"))
    if (Camera* camera = hospitalCamera->Owner().GetComponent<Camera>()) BuildTableBackdrop(world, *spawn, *camera);
  Camera* gameCamera = nullptr;
  BuildTableCameras(world, *spawn, gameCamera);
  DipStageViews();
  BuildInput(world);
  BuildTools(world, *gameCamera, *spawn);
  StartupTimings::Mark("cameras, input and tools");
  world.CreateObject("StitchController").AddComponent<StitchController>();
  NeedleTool::Build(world, world.Find("ToolTray"));
  if (SceneObject* tray = world.Find("ToolTray"))
    ToolTrolley::Build(world, *tray, spawn->Position().y - HospitalModels::TABLE_TOP);
  world.Instantiate(WasteTrayBuilder::PREFAB);
  world.Instantiate(SceneChangeFadeBuilder::PREFAB);
  BuildTableSparkles(world, *spawn);
  BuildLevelScreens(world);
  StartupTimings::Mark("tray, fade, sparkles and level screens");
  if (SceneObject* coins = hospital.FindDeep("UserCoinPanel")) {
    auto& panel = coins->AddComponent<UI::UserCoinPanel>();
    if (SceneObject* text = coins->FindDeep("_coinText")) panel._coinText = text->GetComponent<Text>();
  }
  BuildHospitalPopups(world, hospital);
  if (options.debugMenu) BuildDebugMenu(world);
  BuildLevelManager(world, *spawn);
  StartupTimings::Mark("hospital popups and level manager");
  // The patients' checks have run on their own threads while the rest of the scene was built; a
  // fault in them still stops start-up here, before the first frame.
  if (options.patients.valid()) PatientFactory::RegisterPrefabs(world, options.patients.get());
  else PatientFactory::RegisterPrefabs(world);
  StartupTimings::Mark("patients checked");
}

}  // namespace content
