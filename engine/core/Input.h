#pragma once
#include <cstdint>
#include <deque>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

enum class ETouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  ETouchPhase phase = ETouchPhase::Canceled;
  Vec2 position{0.0f};
  Vec2 deltaPosition{0.0f};
  Vec2 rawPosition{0.0f};
  int tapCount = 1;
};

enum class EKey { Escape, Back, F11, Count };

// Input state of one frame. Devices and scripted input push events; BeginFrame turns the queue into
// this frame's state, applying at most one down or up change of the primary pointer (and of each
// touch) per frame so that a quick tap is spread over two frames and neither edge is lost.
// Faster tapping than that cannot all be shown, so the queue never falls behind: after a frame,
// each pointer keeps waiting at most the release of its current press and its newest tap (older
// whole taps are dropped), and moves of a pointer in a row are one move to the latest position.
class Input {
 public:
  void PushMouseDown(Vec2 position);
  void PushMouseMove(Vec2 position);
  void PushMouseUp(Vec2 position);
  void PushTouchDown(int finger, Vec2 position);
  void PushTouchMove(int finger, Vec2 position);
  void PushTouchUp(int finger, Vec2 position);
  void PushTouchCancel(int finger);
  void PushKeyDown(EKey key);

  void BeginFrame();
  bool HasQueuedEvents() const { return !queue_.empty(); }
  size_t QueuedEvents() const { return queue_.size(); }
  // How many frames began while the oldest waiting event waited; 0 when nothing waits.
  int Backlog() const;

  // The primary pointer: the first touch, or the left mouse button.
  bool GetPointerDown() const { return pointerDown_ && !pointerHidden_; }
  bool GetPointer() const { return pointerHeld_ && !pointerHidden_; }
  bool GetPointerUp() const { return pointerUp_ && !pointerHidden_; }
  Vec2 PointerPosition() const { return pointerPosition_; }
  bool GetMouseButtonDown(int button) const { return button == 0 && GetPointerDown(); }
  bool GetMouseButton(int button) const { return button == 0 && GetPointer(); }
  bool GetMouseButtonUp(int button) const { return button == 0 && GetPointerUp(); }
  Vec3 MousePosition() const { return Vec3(pointerPosition_, 0.0f); }

  int TouchCount() const { return static_cast<int>(Touches().size()); }
  const Touch& GetTouch(int index) const { return Touches().at(static_cast<size_t>(index)); }
  const std::vector<Touch>& Touches() const;
  bool GetKeyDown(EKey key) const { return keysDown_[static_cast<int>(key)]; }

  // Whoever answered the key (the interface's cancel button) takes it: the rest of the frame sees
  // it up.
  void ConsumeKey(EKey key) { keysDown_[static_cast<int>(key)] = false; }
  // For the rest of this frame the pointer and the touches read as untouched (what the interface
  // took while the game is paused); the next frame shows them again as they are.
  void HidePointerThisFrame() { pointerHidden_ = true; }

  bool multiTouchEnabled = true;
  int screenWidth = 1080;
  int screenHeight = 1920;

 private:
  enum class EKind { MouseDown, MouseMove, MouseUp, TouchDown, TouchMove, TouchUp, TouchCancel, Key };
  struct Event {
    EKind kind;
    int finger;
    Vec2 position;
    std::uint64_t frame = 0;  // frames begun before it was pushed
  };
  static constexpr int MOUSE = -1;  // the pointer key of the mouse; touches use their finger id
  void Push(EKind kind, int finger, Vec2 position);
  Touch* FindTouch(int finger);
  static bool IsEdge(const Event& e);
  static bool IsPress(const Event& e);
  static bool IsMove(const Event& e);
  static int PointerKey(const Event& e);
  bool IsHeld(int key);
  void DropStaleTaps();
  void DropStaleTapsOf(int key, std::vector<bool>& dropped);
  void MergeMoves();
  void Apply(const Event& e);

  std::deque<Event> queue_;
  std::uint64_t frames_ = 0;
  std::vector<Touch> touches_;
  bool pointerDown_ = false;
  bool pointerHeld_ = false;
  bool pointerUp_ = false;
  Vec2 pointerPosition_{0.0f};
  int primaryFinger_ = -1;
  bool mouseHeld_ = false;
  bool keysDown_[static_cast<int>(EKey::Count)] = {};
  bool pointerHidden_ = false;
};

}  // namespace engine
