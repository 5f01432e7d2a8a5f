#pragma once
// For Stalvik's tests: the product fixture, its instances driven through the recording wrapper
// (the shared product signals: RunBlocks, Set).
#include "framework/core/testing/ProductFixture.h"
#include "framework/core/testing/ProductSignals.h"
#include "products/Stalvik/Stalvik.h"

using StalvikPtr = ProductPtr<Stalvik>;

using product_signals::RunBlocks;
using product_signals::Set;

using StalvikTest = ProductFixture<Stalvik>;
