#pragma once
// For Tiverin's tests: the product fixture, its instances driven through the recording wrapper
// (the shared product signals: RunBlocks, Set, Tone, Amplitude).
#include "framework/core/testing/ProductFixture.h"
#include "framework/core/testing/ProductSignals.h"
#include "products/Tiverin/Tiverin.h"

using TiverinPtr = ProductPtr<Tiverin>;

using TiverinTest = ProductFixture<Tiverin>;
