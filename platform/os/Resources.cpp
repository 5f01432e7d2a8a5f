/*
 * Keeps a linked list of resource tables and searches it by module, id and type. The
 * ResourceRegistration objects are themselves the nodes: they link in when constructed and unlink
 * when destroyed, under the mutex that lookups also hold.
 */
#include "platform/os/Resources.h"

#include <mutex>

namespace platform {

namespace {
// Registrations are made during static initialisation of their module, so the list head is a
// function-local static and the list is guarded for modules loaded while others run.
struct Registry {
  std::mutex mutex;
  ResourceRegistration* head = nullptr;
};

Registry& TheRegistry() {
  // Built inside the first registration's constructor, so it is complete before that object is and
  // outlives registrations with static storage.
  static Registry registry;
  return registry;
}

constexpr size_t kPngSignatureSize = 8;
}  // namespace

ResourceRegistration::ResourceRegistration(ModuleHandle module, const ResourceEntry* entries, size_t count) noexcept
    : mModule(module), mEntries(entries), mCount(count), mNext(nullptr) {
  Registry& registry = TheRegistry();
  std::lock_guard<std::mutex> lock(registry.mutex);
  // New nodes go in front, so if two tables of a module share an id and type, the later one is
  // found.
  mNext = registry.head;
  registry.head = this;
}

ResourceRegistration::~ResourceRegistration() {
  Registry& registry = TheRegistry();
  std::lock_guard<std::mutex> lock(registry.mutex);
  // link is the address of the pointer leading to the node, so the head and a middle node are
  // removed alike.
  for (ResourceRegistration** link = &registry.head; *link; link = &(*link)->mNext) {
    if (*link == this) {
      *link = mNext;
      break;
    }
  }
}

ResourceBytes FindResource(ModuleHandle module, uint16_t id, std::string_view type) noexcept {
  Registry& registry = TheRegistry();
  std::lock_guard<std::mutex> lock(registry.mutex);
  for (const ResourceRegistration* r = registry.head; r; r = r->mNext) {
    if (r->mModule != module) continue;
    for (size_t i = 0; i < r->mCount; ++i) {
      const ResourceEntry& e = r->mEntries[i];
      if (e.id == id && type == e.type) return {e.begin, size_t(e.end - e.begin)};
    }
  }
  return {};
}

ResourceBytes FindPngResource(ModuleHandle module, uint16_t id) noexcept {
  const ResourceBytes bytes = FindResource(module, id, "PNG");
  // Data shorter than the 8-byte signature counts as not found.
  return bytes.size >= kPngSignatureSize ? bytes : ResourceBytes{};
}

}  // namespace platform
