#pragma once
// Resources compiled into a module by qf_embed_resources (cmake/Quenfield.cmake), found by
// module, numeric id and type, in place of the Windows resource section.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/os/Module.h"

namespace platform {

struct ResourceEntry {
  uint16_t id;
  const char* type;
  const unsigned char* begin;
  const unsigned char* end;
};

struct ResourceBytes {
  const unsigned char* data = nullptr;
  size_t size = 0;
  explicit operator bool() const noexcept { return data != nullptr; }
};

// Made by the generated table of each module; lives as long as the module.
class ResourceRegistration {
public:
  ResourceRegistration(ModuleHandle module, const ResourceEntry* entries, size_t count) noexcept;
  ~ResourceRegistration();
  ResourceRegistration(const ResourceRegistration&) = delete;
  ResourceRegistration& operator=(const ResourceRegistration&) = delete;

private:
  friend ResourceBytes FindResource(ModuleHandle, uint16_t, std::string_view) noexcept;
  ModuleHandle mModule;
  const ResourceEntry* mEntries;
  size_t mCount;
  ResourceRegistration* mNext;
};

// The bytes of the resource, or none when the module has no such id of that type.
ResourceBytes FindResource(ModuleHandle module, uint16_t id, std::string_view type = "PNG") noexcept;

// An image resource: none as well when it is too short to hold a PNG signature (7 bytes or fewer).
ResourceBytes FindPngResource(ModuleHandle module, uint16_t id) noexcept;

}  // namespace platform
