#pragma once
// An instance owned as the factory made it and ended through DestroyPlugin, for the tests and
// benchmarks that make products as a host does.
#include <memory>

#include "framework/core/ProductFactory.h"

template <class Product>
struct ProductDeleter {
  void operator()(Product* plugin) const { DestroyPlugin(plugin); }
};
template <class Product>
using ProductPtr = std::unique_ptr<Product, ProductDeleter<Product>>;
