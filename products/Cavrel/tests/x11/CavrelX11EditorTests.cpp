// Cavrel's VST3 and VST2 editors in a host's X window, driven as Linux hosts drive them: the VST3
// view on the host's run loop, the VST2 editor on idle calls.
#include "platform/x11/testing/X11EditorTest.h"

namespace {

// The editor at its opening scale and layout: two needles at 100 %.
constexpr int kWidth = 944, kHeight = 308;

class CavrelX11 : public platform::testing::X11EditorTest {};

TEST_F(CavrelX11, Vst3EditorOpensInTheHostsWindowOnItsRunLoop) { ExpectVst3EditorShows(QF_CAVREL_VST3, kWidth, kHeight); }

TEST_F(CavrelX11, Vst2EditorOpensInTheHostsWindowOnIdleCalls) { ExpectVst2EditorShows(QF_CAVREL_VST2, kWidth, kHeight); }

}  // namespace
