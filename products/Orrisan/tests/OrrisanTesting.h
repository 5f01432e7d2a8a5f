#pragma once
// For Orrisan's tests: the product fixture on the recording wrapper, set up at a rate, with bands
// set by their parameters.
#include "framework/core/testing/ProductFixture.h"
#include "framework/core/testing/ProductSignals.h"
#include "products/Orrisan/Orrisan.h"

using OrrisanPtr = ProductPtr<Orrisan>;

class OrrisanTest : public ProductFixture<Orrisan> {
 public:
  // Rendering offline, an instance builds its FIR kernels at the next block's start, so that what
  // comes out does not depend on when the background tick runs.
  static OrrisanPtr MakeAt(double rate, int block = 512, bool offline = true) {
    OrrisanPtr plugin = Make();
    plugin->hostOffline = offline;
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
  // The bands at their values at once, not gliding there; a FIR mode's kernels follow at the next
  // block offline.
  static void Settle(Orrisan& plugin) { plugin.SetUpForSampleRate(); }
};
