#pragma once
// For Pellinor's tests: the product fixture, files written and read back, and references.
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "framework/core/testing/ProductFixture.h"
#include "products/Pellinor/Pellinor.h"

using PellinorPtr = ProductPtr<Pellinor>;

class PellinorTest : public ProductFixture<Pellinor> {
 public:
  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
  }
  // The reference's points as a vector: frequencies, then levels.
  static std::vector<double> ReferencePoints(const Pellinor& plugin) {
    const ReferenceData& r = plugin.reference;
    std::vector<double> points(r.bandFrequencies.get(), r.bandFrequencies.get() + r.bandCount);
    points.insert(points.end(), r.bandLevels.get(), r.bandLevels.get() + r.bandCount);
    return points;
  }
  // A reference of the plug-in's point count: ascending frequencies from 10 Hz, levels that fall.
  static std::vector<double> SomeReference(const Pellinor& plugin, double levelScale = 1.0) {
    const int n = plugin.reference.bandCount;
    std::vector<double> points(2 * static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
      points[i] = 10.0 * std::pow(2.0, i / 12.0);
      points[n + i] = levelScale / (1.0 + i);
    }
    return points;
  }
};
