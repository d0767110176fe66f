#include "engine/storage/StoredJson.h"

#include <cstdlib>
#include <string>
#include <utility>

namespace engine {

namespace {

using EKind = StoredJson::EKind;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHex(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Walks the text once; containers still open are a list of their opening characters and starts.
class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}

  std::optional<StoredJson::Document> Document();
  bool WholeNumber() { return ScanNumber() && pos_ == text_.size(); }

 private:
  struct Open {
    char bracket;
    size_t start;
  };

  bool StartValue(EKind& kind, size_t& start);
  bool Finish(EKind kind, size_t start, StoredJson::Document& document);
  bool ReadName();
  bool ScanString();
  bool ScanNumber();
  bool ScanLiteral();
  bool ScanDigits();
  void SkipSpace() {
    while (pos_ < text_.size() && IsSpace(text_[pos_])) ++pos_;
  }
  bool At(char c) const { return pos_ < text_.size() && text_[pos_] == c; }

  std::string_view text_;
  size_t pos_ = 0;
  std::vector<Open> open_;
  std::string_view name_;  // of the top-level member being read
};

std::optional<StoredJson::Document> Scanner::Document() {
  StoredJson::Document document{EKind::Literal, {}};
  for (;;) {
    EKind kind = EKind::Literal;
    size_t start = 0;
    const bool topLevel = open_.empty();
    if (!StartValue(kind, start)) return std::nullopt;
    if (topLevel) document.kind = kind;
    if (start == std::string_view::npos) continue;  // a container opened; its first entry follows
    if (!Finish(kind, start, document)) return std::nullopt;
    if (open_.empty()) return document;
  }
}

// Reads a scalar, an empty container or the opening of a container; `start` is npos in the last
// case, else where the completed value began.
bool Scanner::StartValue(EKind& kind, size_t& start) {
  SkipSpace();
  if (pos_ >= text_.size()) return false;
  start = pos_;
  const char c = text_[pos_];
  if (c == '{' || c == '[') {
    kind = c == '{' ? EKind::Object : EKind::Array;
    open_.push_back({c, pos_});
    ++pos_;
    SkipSpace();
    if (At(c == '{' ? '}' : ']')) {
      ++pos_;
      open_.pop_back();
      return true;
    }
    start = std::string_view::npos;
    return c == '[' || ReadName();
  }
  if (c == '"') {
    kind = EKind::String;
    return ScanString();
  }
  if (c == '-' || IsDigit(c)) {
    kind = EKind::Number;
    return ScanNumber();
  }
  kind = EKind::Literal;
  return ScanLiteral();
}

// After a completed value: records it when it sits at the top level, then closes every container
// that ends here. False on text that breaks the grammar.
bool Scanner::Finish(EKind kind, size_t start, StoredJson::Document& document) {
  for (;;) {
    if (open_.size() == 1) {
      const std::string_view name = open_[0].bracket == '{' ? name_ : std::string_view();
      document.entries.push_back({name, kind, text_.substr(start, pos_ - start)});
    }
    SkipSpace();
    if (open_.empty()) return pos_ == text_.size();
    const Open inner = open_.back();
    if (At(',')) {
      ++pos_;
      return inner.bracket == '[' || ReadName();
    }
    if (!At(inner.bracket == '{' ? '}' : ']')) return false;
    ++pos_;
    open_.pop_back();
    kind = inner.bracket == '{' ? EKind::Object : EKind::Array;
    start = inner.start;
  }
}

bool Scanner::ReadName() {
  SkipSpace();
  const size_t start = pos_;
  if (!At('"') || !ScanString()) return false;
  if (open_.size() == 1) name_ = text_.substr(start + 1, pos_ - start - 2);
  SkipSpace();
  if (!At(':')) return false;
  ++pos_;
  return true;
}

bool Scanner::ScanString() {
  ++pos_;  // the opening quote
  while (pos_ < text_.size()) {
    const char c = text_[pos_++];
    if (c == '"') return true;
    if (static_cast<unsigned char>(c) < 0x20) return false;
    if (c != '\\') continue;
    if (pos_ >= text_.size()) return false;
    const char escaped = text_[pos_++];
    if (escaped == 'u') {
      for (int i = 0; i < 4; ++i, ++pos_)
        if (pos_ >= text_.size() || !IsHex(text_[pos_])) return false;
    } else if (std::string_view("\"\\/bfnrt").find(escaped) == std::string_view::npos) {
      return false;
    }
  }
  return false;
}

bool Scanner::ScanDigits() {
  const size_t start = pos_;
  while (pos_ < text_.size() && IsDigit(text_[pos_])) ++pos_;
  return pos_ > start;
}

bool Scanner::ScanNumber() {
  if (At('-')) ++pos_;
  if (At('0')) ++pos_;
  else if (!ScanDigits()) return false;
  if (At('.')) {
    ++pos_;
    if (!ScanDigits()) return false;
  }
  if (At('e') || At('E')) {
    ++pos_;
    if (At('+') || At('-')) ++pos_;
    if (!ScanDigits()) return false;
  }
  return true;
}

bool Scanner::ScanLiteral() {
  for (const std::string_view literal : {"true", "false", "null"}) {
    if (text_.substr(pos_, literal.size()) == literal) {
      pos_ += literal.size();
      return true;
    }
  }
  return false;
}

}  // namespace

std::optional<StoredJson::Document> StoredJson::Read(std::string_view text) { return Scanner(text).Document(); }

std::optional<double> StoredJson::Number(std::string_view text) {
  if (!Scanner(text).WholeNumber()) return std::nullopt;
  // strtod saturates to infinity or zero where the number leaves the range of double.
  return std::strtod(std::string(text).c_str(), nullptr);
}

}  // namespace engine
