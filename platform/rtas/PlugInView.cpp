/*
 * Keeps a process-wide table of view classes by name and builds sub-views from it.
 * RegisterViewCreator fills the table, and CreateSubView looks up the class a description names,
 * so registration has to come first. One mutex guards the table; the sub-view lists have no lock.
 */
#include "platform/rtas/PlugInView.h"

#include <cstring>
#include <mutex>
#include <utility>

namespace rtas {

namespace {
struct Registration {
  std::string className;
  ViewCreator creator;
};
std::mutex gRegistryLock;
std::vector<Registration> gRegistry;

// Returns a copy of the pointer and drops the lock before the creator runs, so a creator may
// itself register classes without deadlocking.
ViewCreator FindCreator(const std::string& className) {
  std::lock_guard<std::mutex> lock(gRegistryLock);
  for (const Registration& entry : gRegistry)
    if (entry.className == className) return entry.creator;
  return nullptr;
}
}  // namespace

void CPlugInView::DrawRect(const Rect16&) {}

void RegisterViewCreator(const char* className, ViewCreator creator) {
  if (!className || !creator) return;
  std::lock_guard<std::mutex> lock(gRegistryLock);
  for (Registration& entry : gRegistry)
    if (entry.className == className) {
      entry.creator = creator;
      return;
    }
  gRegistry.push_back({className, creator});
}

void ClearViewCreators() {
  std::lock_guard<std::mutex> lock(gRegistryLock);
  gRegistry.clear();
}

CPlugInView* CNoResourceView::CreateSubView(const char* description, int16_t x, int16_t y, int16_t width,
                                            int16_t height, int32_t flag) {
  if (!description || description[0] != '!') return nullptr;
  // The name ends at the first '[' or at the end of the text: "!Knob[(1)]" looks up "Knob".
  const char* end = std::strchr(description, '[');
  const std::string className = end ? std::string(description + 1, end) : std::string(description + 1);
  const ViewCreator creator = FindCreator(className);
  if (!creator) return nullptr;
  std::unique_ptr<CPlugInView> view(creator());
  if (!view) return nullptr;
  view->SetPosition(x, y);
  view->SetSize(width, height);
  view->SetViewFlag(flag);
  mSubViews.push_back(std::move(view));
  // The parent keeps ownership; the pointer survives growth of the vector, which moves only the
  // unique_ptrs.
  return mSubViews.back().get();
}

CPlugInView* CNoResourceView::SubViewAt(int index) const noexcept {
  return index >= 0 && index < NumSubViews() ? mSubViews[size_t(index)].get() : nullptr;
}

void CNoResourceView::DrawRect(const Rect16& area) {
  for (const auto& view : mSubViews) view->DrawRect(area);
}

}  // namespace rtas
