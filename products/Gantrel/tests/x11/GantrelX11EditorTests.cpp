// Gantrel's VST3 and VST2 editors in a host's X window, driven as Linux hosts drive them: the
// VST3 view on the host's run loop, the VST2 editor on idle calls.
#include "platform/x11/testing/X11EditorTest.h"

namespace {

constexpr int kWidth = 624, kHeight = 500;

class GantrelX11 : public platform::testing::X11EditorTest {};

TEST_F(GantrelX11, Vst3EditorOpensInTheHostsWindowOnItsRunLoop) {
  ExpectVst3EditorShows(QF_GANTREL_VST3, kWidth, kHeight);
}

TEST_F(GantrelX11, Vst2EditorOpensInTheHostsWindowOnIdleCalls) {
  ExpectVst2EditorShows(QF_GANTREL_VST2, kWidth, kHeight);
}

}  // namespace
