// Morvane's VST3 and VST2 editors in a host's X window, driven as Linux hosts drive them: the
// VST3 view on the host's run loop, the VST2 editor on idle calls. The VST3 editor shows on the
// server exactly what it draws, also after a click.
#include <fstream>
#include <iterator>

#include "framework/core/tests/TempFolder.h"
#include "platform/graphics/RasterPng.h"
#include "platform/x11/testing/X11EditorTest.h"

namespace {

// The editor at its opening scale, 100 %.
constexpr int kWidth = 872, kHeight = 450;

class MorvaneX11 : public platform::testing::X11EditorTest {};

// How many pixels of what the server shows of the window differ from the editor's drawing, saved
// as a PNG; -1 when the two are not of one size.
int DifferingPixels(const std::vector<uint32_t>& shown, const std::string& png) {
  std::ifstream in(png, std::ios::binary);
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto drawing = platform::RasterDecodePng(bytes.data(), bytes.size());
  if (!drawing) return -1;
  const int w = drawing->Width(), h = drawing->Height();
  if (shown.size() != size_t(w) * size_t(h)) return -1;
  int differing = 0;
  for (int y = 0; y < h; ++y)
    for (int px = 0; px < w; ++px)
      if (shown[size_t(y * w + px)] != (drawing->Pixel(px, y) & 0xffffffu)) ++differing;
  return differing;
}

TEST_F(MorvaneX11, Vst3EditorOpensInTheHostsWindowOnItsRunLoop) {
  const TempFolder folder;
  ExpectVst3EditorShows(QF_MORVANE_VST3, kWidth, kHeight, [&](const ShownEditor& shown) {
    session.Click(300, 200);
    auto* headless = vst3::QueryInterface<vst3::IHeadlessView>(shown.view);
    ASSERT_NE(headless, nullptr);
    const std::string png = folder.Path() + "morvane_vst3_x11.png";
    // The click's repaint reaches the server on a later turn of the loop, later on a slow machine.
    int differing = -1;
    TurnUntil(shown.turn, [&] {
      differing =
          headless->saveEditorPng(png.c_str()) == vst3::kResultOk ? DifferingPixels(ShownImage(shown.window), png) : -1;
      return differing == 0;
    });
    headless->release();
    EXPECT_EQ(differing, 0);
  });
}

TEST_F(MorvaneX11, Vst2EditorOpensInTheHostsWindowOnIdleCalls) { ExpectVst2EditorShows(QF_MORVANE_VST2, kWidth, kHeight); }

}  // namespace
