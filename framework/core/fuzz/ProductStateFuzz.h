#pragma once
// A product's state reader on any bytes, fully and selectively, each time from the same starting
// state: what ReadChecks.h asks of every reader, and what the product's own Checks add.
//
// Checks is default-constructed for each read: Before(plugin) sees the starting state just
// loaded, After(plugin, result, selective) what the read left.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "framework/core/IStateBuffer.h"
#include "framework/core/ProductFactory.h"
#include "framework/core/fuzz/ReadChecks.h"

template <class Product>
struct NoProductStateChecks {
  void Before(Product&) {}
  void After(Product&, int /*result*/, bool /*selective*/) {}
};

template <class Product, class Checks = NoProductStateChecks<Product>>
int FuzzProductState(const uint8_t* data, size_t size) {
  static IStateBuffer start;
  static Product* plugin = [] {
    // No data folder: no preset file is read or written.
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", "", 1);
    auto* made = static_cast<Product*>(CreatePlugin(nullptr));
    made->SaveChunk(&start);
    return made;
  }();
  IStateBuffer chunk;
  chunk.AppendBytes(data, static_cast<int>(size));
  for (bool selective : {false, true}) {
    if (plugin->LoadChunk(start) != start.Size()) std::abort();
    Checks checks;
    checks.Before(*plugin);
    const std::vector<double> before = LiveValues(*plugin);
    const int result = plugin->ReadStateSelective(&chunk, 0, selective);
    CheckRead(*plugin, before, result, chunk.Size());
    checks.After(*plugin, result, selective);
  }
  return 0;
}
