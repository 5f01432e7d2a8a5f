#pragma once
// For Orrisan's tests: the product fixture on the recording wrapper, set up at a rate, with bands
// set by their parameters.
#include "framework/core/testing/ProductFixture.h"
#include "framework/core/testing/ProductSignals.h"
#include "products/Orrisan/Orrisan.h"

using OrrisanPtr = ProductPtr<Orrisan>;

class OrrisanTest : public ProductFixture<Orrisan> {
 public:
  static OrrisanPtr MakeAt(double rate, int block = 512) {
    OrrisanPtr plugin = Make();
    plugin->IFxWrapper::Setup(rate, block);
    return plugin;
  }
  static void SetBand(Orrisan& plugin, int band, int type, double frequency, double gain, double q, int slope = 0,
                      int channel = 0) {
    using namespace orrisan;
    product_signals::Set(plugin, BandParam(band, kFilterType), type);
    product_signals::Set(plugin, BandParam(band, kFilterFreq), frequency);
    product_signals::Set(plugin, BandParam(band, kFilterGain), gain);
    product_signals::Set(plugin, BandParam(band, kFilterQ), q);
    product_signals::Set(plugin, BandParam(band, kFilterSlope), slope);
    product_signals::Set(plugin, BandParam(band, kFilterSource), channel);
    product_signals::Set(plugin, BandParam(band, kFilterActive), 1);
  }
  // The bands at their values at once, not gliding there, and the kernels of a FIR mode built
  // here (no background tick runs on the recording wrapper's instance unless it has an editor
  // thread).
  static void Settle(Orrisan& plugin) {
    plugin.SetUpForSampleRate();
    plugin.RebuildFirKernels();
  }
};
