#pragma once
// Included before every C++ file of the browser build, whose C++ library (LLVM 14's libc++) has no
// std::bit_cast, std::ranges::find, std::from_chars for floating point, std::jthread and
// std::stop_token yet. (The browser build's threads run their work on the spot, see
// platform/web; a jthread whose thread cannot start does the same.)
#include <version>

#if !defined(__cpp_lib_bit_cast)
#include <type_traits>

namespace std {
template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>) constexpr To
    bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif

#if !defined(__cpp_lib_ranges)
#include <algorithm>
#include <iterator>

namespace std::ranges {
struct LibraryGapsFind {
  template <class Range, class T>
  constexpr auto operator()(Range&& range, const T& value) const {
    return std::find(std::begin(range), std::end(range), value);
  }
};
inline constexpr LibraryGapsFind find{};
}  // namespace std::ranges
#endif

#if !defined(__cpp_lib_to_chars)
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>

namespace std {
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
  // strtod reads a terminated copy; unlike strtod, from_chars takes no leading space or plus sign.
  if (first == last || isspace(static_cast<unsigned char>(*first)) || *first == '+')
    return {first, errc::invalid_argument};
  const string text(first, last);
  char* end = nullptr;
  errno = 0;
  const double read = strtod(text.c_str(), &end);
  const char* stop = first + (end - text.c_str());
  if (stop == first) return {first, errc::invalid_argument};
  if (errno == ERANGE) return {stop, errc::result_out_of_range};
  value = read;
  return {stop, errc{}};
}

inline from_chars_result from_chars(const char* first, const char* last, float& value) {
  double read = 0.0;
  const from_chars_result result = from_chars(first, last, read);
  if (result.ec == errc{}) value = static_cast<float>(read);
  return result;
}
}  // namespace std
#endif

#if !defined(__cpp_lib_jthread)
#include <atomic>
#include <functional>
#include <memory>
#include <system_error>
#include <thread>
#include <type_traits>
#include <utility>

namespace std {

class stop_token {
 public:
  stop_token() noexcept = default;
  explicit stop_token(shared_ptr<atomic<bool>> stop) noexcept : stop_(std::move(stop)) {}
  bool stop_requested() const noexcept { return stop_ && stop_->load(); }

 private:
  shared_ptr<atomic<bool>> stop_;
};

class jthread {
 public:
  jthread() noexcept = default;
  template <class F>
  explicit jthread(F&& f) : stop_(make_shared<atomic<bool>>(false)) {
    auto work = make_shared<decay_t<F>>(std::forward<F>(f));
    auto run = [work, token = stop_token(stop_)] {
      if constexpr (is_invocable_v<decay_t<F>&, stop_token>) (*work)(token);
      else (*work)();
    };
    try {
      thread_ = thread(run);
    } catch (const system_error&) {
      run();
    }
  }
  jthread(jthread&&) noexcept = default;
  jthread& operator=(jthread&& other) noexcept {
    Stop();
    thread_ = std::move(other.thread_);
    stop_ = std::move(other.stop_);
    return *this;
  }
  ~jthread() { Stop(); }

  bool joinable() const noexcept { return thread_.joinable(); }
  void join() { thread_.join(); }
  bool request_stop() noexcept {
    if (!stop_) return false;
    stop_->store(true);
    return true;
  }

 private:
  void Stop() {
    if (!joinable()) return;
    request_stop();
    join();
  }

  thread thread_;
  shared_ptr<atomic<bool>> stop_;
};

}  // namespace std
#endif
