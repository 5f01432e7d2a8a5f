// Ambrell's VST3 and VST2 editors in a host's X window, driven as Linux hosts drive them: the
// VST3 view on the host's run loop, the VST2 editor on idle calls; the mono build's too.
#include "platform/x11/testing/X11EditorTest.h"

namespace {

constexpr int kWidth = 626, kHeight = 504;

class AmbrellX11 : public platform::testing::X11EditorTest {};

TEST_F(AmbrellX11, Vst3EditorOpensInTheHostsWindowOnItsRunLoop) {
  ExpectVst3EditorShows(QF_AMBRELL_VST3, kWidth, kHeight);
  ExpectVst3EditorShows(QF_AMBRELL_MONO_VST3, kWidth, kHeight);
}

TEST_F(AmbrellX11, Vst2EditorOpensInTheHostsWindowOnIdleCalls) {
  ExpectVst2EditorShows(QF_AMBRELL_VST2, kWidth, kHeight);
  ExpectVst2EditorShows(QF_AMBRELL_MONO_VST2, kWidth, kHeight);
}

}  // namespace
