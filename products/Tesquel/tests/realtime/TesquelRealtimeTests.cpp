// Tesquel's processing under random automation: finite output and no allocation.
#include <gtest/gtest.h>

#include "framework/core/testing/ProductFixture.h"
#include "framework/core/testing/RandomAutomation.h"
#include "products/Tesquel/Tesquel.h"

namespace {

class TesquelRealtime : public ProductFixture<Tesquel> {};

// Nothing a parameter change does allocates: the meters are reconfigured in place, and only a new
// sample rate sets them up anew.
TEST_F(TesquelRealtime, RandomAutomationStaysFiniteAndAllocatesNothing) {
  auto fx = Make();
  fx->RecordingWrapper::Setup(48000.0, 32);
  ExpectRandomAutomationFiniteAndAllocationFree(*fx, 29, [](int, int) { return false; });
}

}  // namespace
