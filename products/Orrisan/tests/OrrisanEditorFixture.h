#pragma once
// Orrisan's editor in a headless window; each test opens it (Open) as a host's editor view does.
#include "framework/graphics/testing/ProductEditorTest.h"
#include "products/Orrisan/tests/OrrisanTesting.h"

class OrrisanEditorTest : public ProductEditorTest<OrrisanTest> {
 public:
  OrrisanEditorTest() : ProductEditorTest({100, 50, 1100, 800}) {}

  // Every band on, each of another kind, as a host sets them.
  void TwelveBands() {
    using namespace orrisan;
    const int types[kBands] = {10, 3, 0, 0, 7, 0, 8, 0, 0, 4, 0, 11};
    const double gains[kBands] = {0, 4, -6, 3, 0, -4, 0, 5, -3, -5, 2, 0};
    for (int b = 0; b < kBands; ++b) {
      SetFromHost(BandParam(b, kFilterActive), 1);
      SetFromHost(BandParam(b, kFilterType), types[b]);
      SetFromHost(BandParam(b, kFilterGain), gains[b]);
      SetFromHost(BandParam(b, kFilterQ), 1.2);
    }
  }
  // Pink noise with a tone for two seconds at 48 kHz, the editor ticking as a host's timer does.
  void RunAudio() {
    plugin->IFxWrapper::Setup(48000, 512);
    plugin->SetActive(true);
    PlayNoiseAndTone(1.0);
    PlayNoiseAndTone(1.0);
  }
};
