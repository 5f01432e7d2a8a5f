#pragma once
// Corvith's editor in a headless window with stand-ins for the controls its layout will place:
// the four bars, read-outs and the clip lamps the meter readings go to, and click areas that send
// the make-up and meter-reset codes as the real buttons do.
#include "framework/graphics/controls/IInvisibleClickControl.h"
#include "framework/graphics/controls/IPanelControl.h"
#include "framework/graphics/controls/ITextControl.h"
#include "framework/graphics/testing/ProductEditorTest.h"
#include "products/Corvith/tests/CorvithTesting.h"

class CorvithEditorTest : public ProductEditorTest<CorvithTest> {
 public:
  CorvithEditorTest() : ProductEditorTest({100, 50, 764, 512}) {}

  void SetUp() override {
    ProductEditorTest::SetUp();
    if (HasFatalFailure()) return;
    plugin->IFxWrapper::Setup(48000, 512);
    CorvithMeterControls& c = plugin->meterControls;
    for (int m = 0; m < kCorvithMeters; ++m) {
      c.bar[m] = Add(new IPanelControl(plugin.get(), IBounds(10 + 20 * m, 10, 20 + 20 * m, 100), IArgbColour()));
      c.readout[m] = Add(new ITextControl(plugin.get(), IBounds(10 + 40 * m, 110, 40 + 40 * m, 120), IFontStyle(), ""));
    }
    for (int l = 0; l < kCorvithLamps; ++l)
      c.lamp[l] = Add(new IPanelControl(plugin.get(), IBounds(10 + 20 * l, 130, 20 + 20 * l, 140), IArgbColour()));
    makeUpButton =
        Add(new IInvisibleClickControl(plugin.get(), IBounds(200, 10, 240, 30), corvith::kCommandMakeUpFromPeak));
    meterButton =
        Add(new IInvisibleClickControl(plugin.get(), IBounds(200, 40, 240, 60), corvith::kCommandResetGainMeter));
    Open();
  }

  int Add(IControl* control) {
    graphics->AddControl(control);
    return graphics->ControlCount() - 1;
  }
  const char* Text(int index) const { return static_cast<ITextControl*>(Control(index))->text.Get(); }
  // Blocks of the signal on both main inputs, then the editor's ticks that show what they left.
  product_signals::Channels Play(const std::vector<double>& x) {
    const product_signals::Channels out = product_signals::RunBlocks(*plugin, {x, x}, 2, 512);
    Ticks(2);
    return out;
  }

  int makeUpButton = -1, meterButton = -1;
};
