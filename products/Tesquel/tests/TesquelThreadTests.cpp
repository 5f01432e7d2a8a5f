// Tesquel with every thread of a host at once: the audio thread measuring and automated, the
// host setting the instance up again at other rates and restarting it, the background thread
// sending the output parameters and the editor's refresh tick showing what was measured in its
// controls and painting them. The editor never reads a meter, so none of this races (run under
// ThreadSanitizer too).
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <random>
#include <thread>
#include <vector>

#include "framework/graphics/core/IGraphics.h"
#include "framework/graphics/vector/ITextControl_SVG1.h"
#include "platform/os/testing/RunLength.h"
#include "products/Tesquel/tests/TesquelRig.h"

using namespace tesquel;

namespace {

class TesquelThreads : public TesquelTest {};

TEST_F(TesquelThreads, TheEditorShowsWhileTheAudioMeasuresAndTheHostSetsUpAgain) {
  auto fx = Make();
  fx->RecordingWrapper::Setup(48000.0, 256);
  fx->SetParameterFromHost(kWriteAutomationData, 1.0);
  fx->GuiOpened();

  constexpr int kBlocks = platform::RunLength(3000, 600);
  std::atomic<bool> done{false};
  std::atomic<bool> finite{true};
  std::thread audio([&] {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<std::vector<double>> in(6, std::vector<double>(256)), out(6, std::vector<double>(256));
    std::vector<double*> ip, op;
    for (int k = 0; k < 6; ++k) ip.push_back(in[k].data()), op.push_back(out[k].data());
    for (int b = 0; b < kBlocks; ++b) {
      // Now and then a new type, configuration, gain or window, as automation brings them.
      if (b % 16 == 0) {
        for (int index : {kType, kEbuChannelConfig, kDialChannelConfig, kRmsGain, kEbuGain, kDialShortWindow, kRmsWindow})
          fx->SetParameterFromHost(index, unit(random));
      }
      for (auto& channel : in)
        for (double& v : channel) v = 0.3 * (unit(random) - 0.5);
      fx->ProcessDoubleBlock(ip.data(), 6, op.data(), 6, 1 + b % 256);
      for (auto& channel : out)
        for (int t = 0; t < 1 + b % 256; ++t)
          if (!std::isfinite(channel[t])) finite.store(false);
    }
    done.store(true);
  });
  std::thread host([&] {
    const double rates[] = {44100.0, 96000.0, 48000.0, 22050.0};
    for (int n = 0; !done.load(); ++n) {
      fx->RecordingWrapper::Setup(rates[n % 4], 128 << (n % 3));
      fx->SetActive(false);
      fx->SetActive(true);
      std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
  });
  // The editor's thread: the refresh tick and, now and then, a whole paint of every control
  // (the value fields read their parameters while the audio thread's automation writes them).
  for (int n = 0; !done.load(); ++n) {
    fx->GuiRefreshTick(nullptr);
    fx->editor->CollectDirtyRects();
    if (n % 8 == 0) fx->editor->PaintControls(IBounds(0, 0, fx->editor->width, fx->editor->height));
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  audio.join();
  host.join();
  fx->GuiRefreshTick(nullptr);
  EXPECT_TRUE(finite.load());
  // The read-outs of the last type show, as texts of a meter.
  const int type = fx->ShownReadings().type;
  const char* il =
      static_cast<ITextControl_SVG1*>(fx->editor->GetControl(fx->slots.readoutText[FirstCellOf(type)]))->text.Get();
  EXPECT_TRUE(il && *il) << "a text was written";
  // The output values reached the host, each within its parameter's range.
  for (int index = kOutRmsIl; index <= kOutDialNlra; ++index)
    for (double v : fx->SentValues(index)) {
      EXPECT_GE(v, 0.0) << index;
      EXPECT_LE(v, 1.0) << index;
    }
}

}  // namespace
