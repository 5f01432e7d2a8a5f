#pragma once
// The tooltip of a window: one tool (the whole window) whose text the owner updates; empty
// text shows nothing. The back end decides where and how it shows.
#include <memory>
#include <string>

namespace platform {

class Window;

class Tooltip {
public:
  // Null when the owner is no window.
  static std::unique_ptr<Tooltip> Create(Window& owner);
  ~Tooltip();
  Tooltip(const Tooltip&) = delete;
  Tooltip& operator=(const Tooltip&) = delete;

  Window& Owner() const noexcept { return *mOwner; }
  const std::string& Text() const noexcept { return mText; }
  bool Showing() const noexcept { return !mText.empty(); }
  void SetText(const std::string& text);

private:
  explicit Tooltip(Window& owner) : mOwner(&owner) {}
  Window* mOwner;
  std::string mText;
};

}  // namespace platform
