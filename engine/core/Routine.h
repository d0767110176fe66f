/*
 * Defines the waits, the coroutine type and the scheduler that drives it. A co_await goes through
 * the promise's await_transform, which stores the wait in the promise before the coroutine
 * suspends; the scheduler reads that state to decide when to resume. A Routine owns its coroutine
 * frame until Start releases it to the scheduler, which frees it when the routine ends, is stopped
 * or the scheduler is destroyed.
 */
#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

struct Time;
class Component;
class RoutineScheduler;

// Measured on Time::time, the scaled game clock, where WaitRealSeconds uses realtimeSinceStartup.
struct WaitSeconds {
  float seconds;
};
struct WaitRealSeconds {
  float seconds;
};
struct NextFrame {};
struct EndOfFrame {};
struct WaitUntil {
  std::function<bool()> condition;
};

// Names a routine by id and not by pointer, so a handle kept after the routine has ended simply
// reads as not running. Ids start at 1 and are not reused; 0 means none.
struct RoutineHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

enum class EWait { None, Seconds, RealSeconds, NextFrame, EndOfFrame, Until, Routine };

// A timed routine: a coroutine that co_awaits WaitSeconds, WaitRealSeconds, NextFrame, EndOfFrame,
// WaitUntil or another Routine. Write routines as member functions taking their arguments by value:
// a lambda's captures die with the lambda, long before the routine resumes.
class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct promise_type {
    RoutineScheduler* scheduler = nullptr;
    const Component* owner = nullptr;
    EWait wait = EWait::None;
    double until = 0.0;
    std::function<bool()> condition;
    std::uint64_t waitFor = 0;
    long suspendFrame = 0;
    bool suspendedAtEndOfFrame = false;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    // Calling a routine function runs none of its body yet, which gives Start time to fill in the
    // promise.
    std::suspend_always initial_suspend() noexcept { return {}; }
    // Suspending at the end keeps the frame alive, so Resume can ask done() and destroy it itself.
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    // Suspends every time and carries no result; the wait is already recorded when it is returned.
    struct Awaiter {
      promise_type* promise;
      bool await_ready() const noexcept { return false; }
      void await_suspend(Handle) const noexcept {}
      void await_resume() const noexcept {}
    };
    Awaiter await_transform(WaitSeconds w);
    Awaiter await_transform(WaitRealSeconds w);
    Awaiter await_transform(NextFrame);
    Awaiter await_transform(EndOfFrame);
    Awaiter await_transform(WaitUntil w);
    Awaiter await_transform(Routine child);

   private:
    Awaiter Suspend(EWait kind, double untilValue);
  };

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  Handle handle_;
};

// Runs the routines of one world in start order.
class RoutineScheduler {
 public:
  explicit RoutineScheduler(const Time& time) : time_(time) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Runs the routine at once up to its first wait.
  RoutineHandle Start(Routine routine, const Component* owner);
  void Stop(RoutineHandle handle);
  void StopAllOf(const Component* owner);
  bool IsRunning(RoutineHandle handle) const;
  // With false it resumes routines on every wait but EndOfFrame, with true those on EndOfFrame
  // alone.
  void RunDue(bool endOfFrame);
  size_t Count() const;
  const Time& GetTime() const { return time_; }
  bool InEndOfFramePass() const { return inEndOfFrame_; }

 private:
  // An entry that is both stopped and running still holds its frame, which is freed when the
  // coroutine next gives control back.
  struct Entry {
    std::uint64_t id;
    Routine::Handle handle;
    const Component* owner;
    bool stopped = false;
    bool running = false;
  };
  Entry* Find(std::uint64_t id);
  const Entry* Find(std::uint64_t id) const;
  bool IsDue(const Routine::promise_type& p, bool endOfFrame) const;
  void Resume(std::uint64_t id);
  void Compact();

  // Held by reference, so the Time must outlive the scheduler.
  const Time& time_;
  std::vector<Entry> entries_;
  std::uint64_t nextId_ = 0;
  bool inEndOfFrame_ = false;
};

}  // namespace engine
