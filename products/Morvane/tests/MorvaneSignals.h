#pragma once
// Signals and a block driver for Morvane's processing tests.
#include "framework/core/testing/ProductSignals.h"
#include "products/Morvane/tests/MorvaneTesting.h"

namespace morvane_signals {

using namespace product_signals;

}  // namespace morvane_signals
