// Each type's editor at 100 % and 300 %, at rest and with a signal running, as PNG files for a
// look; and what a painted window shows where the backgrounds and the meters are.
#include "products/Tesquel/tests/TesquelEditorRig.h"

namespace {

using namespace tesquel;

using TesquelEditorPicture = TesquelEditorTest;

TEST_F(TesquelEditorPicture, EachTypeAtRestAndWithASignal) {
  const char* names[] = {"rms", "ebu", "dial"};
  for (int type = kTypeRms; type <= kTypeDial; ++type) {
    SetFromHost(kType, type);
    for (double scale : {1.0, 3.0}) {
      Scale(scale);
      ASSERT_EQ(graphics->width, static_cast<int>(616 * scale));
      const std::string at = std::string(names[type]) + (scale == 1.0 ? "_100" : "_300");
      plugin->ApplyParameterChange(kReset);
      SetFromHost(kReset, 1.0);
      SetFromHost(kReset, 0.0);
      Ticks(4);
      Shot(at + "_rest");
      PlayNoiseAndTone(2.0);
      Ticks(4);
      Shot(at + "_signal");
    }
  }
}

}  // namespace
