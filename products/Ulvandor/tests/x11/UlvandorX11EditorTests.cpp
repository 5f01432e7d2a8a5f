// Ulvandor's VST3 editor in a host's X window, on the host's run loop as Linux hosts drive it.
#include "platform/x11/testing/X11EditorTest.h"

namespace {

class UlvandorX11 : public platform::testing::X11EditorTest {};

TEST_F(UlvandorX11, Vst3EditorOpensInTheHostsWindowOnItsRunLoop) { ExpectVst3EditorShows(QF_ULVANDOR_VST3, 875, 580); }

}  // namespace
