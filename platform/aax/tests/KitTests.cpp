// The kit's own pieces: tapers, displays, parameters with and without the host's automation,
// the parameter manager and the packet dispatcher.
#include <gtest/gtest.h>

#include "platform/aax/AAX_CEffectParameters.h"
#include "platform/aax/AAX_CParameter.h"
#include "platform/aax/AAX_Displays.h"
#include "platform/aax/AAX_Tapers.h"

using namespace platform;

namespace {

TEST(AaxKitTapers, LinearWholeNumbersRoundAndHoldToTheRange) {
  const AAX_CLinearTaperDelegate<int, 1> taper(0, 10);
  // The value is scaled to the range and then rounded: 0.04 gives 0.4 and so 0, 0.06 gives 0.6 and
  // so 1. An input of 2.0 is past the end and holds at 10.
  const std::pair<double, int> cases[] = {{0.0, 0}, {0.04, 0}, {0.06, 1}, {0.5, 5}, {0.96, 10}, {1.0, 10}, {2.0, 10}};
  for (const auto& [normalised, plain] : cases) EXPECT_EQ(taper.NormalizedToReal(normalised), plain) << normalised;
  EXPECT_DOUBLE_EQ(taper.RealToNormalized(3), 0.3);
  EXPECT_DOUBLE_EQ(taper.RealToNormalized(42), 1.0);
  // A range with equal ends has zero width, so the usual division by it has no meaning; 0.0 is
  // expected.
  EXPECT_DOUBLE_EQ(AAX_CLinearTaperDelegate<int>(4, 4).RealToNormalized(4), 0.0);
  const AAX_CBinaryTaperDelegate binary;
  // The switch point is 0.5 itself, which already counts as on.
  EXPECT_FALSE(binary.NormalizedToReal(0.49));
  EXPECT_TRUE(binary.NormalizedToReal(0.5));
  EXPECT_DOUBLE_EQ(binary.RealToNormalized(true), 1.0);
}

TEST(AaxKitDisplays, NumbersAndUnitsBothWays) {
  // Two decimals and no space after the number, so the unit follows directly.
  const AAX_CUnitDisplayDelegateDecorator<double> db(AAX_CNumberDisplayDelegate<double>(2, 0), "dB");
  std::string text;
  ASSERT_TRUE(db.ValueToString(-3.14159, &text));
  EXPECT_EQ(text, "-3.14dB");
  double value = 0.0;
  // Reading is looser than writing: outer spaces, a space before the unit and a missing unit are
  // accepted.
  for (const char* good : {"-3.14dB", " -3.14 dB ", "-3.14"}) {
    ASSERT_TRUE(db.StringToValue(good, &value)) << good;
    EXPECT_DOUBLE_EQ(value, -3.14);
  }
  // Refused are text without a number, extra characters after the unit, a number too large for a
  // double, and infinity.
  for (const char* bad : {"", "dB", "-3.14dBx", "1e999", "inf", "x1"}) EXPECT_FALSE(db.StringToValue(bad, &value)) << bad;
  // An integer display shows no decimals even with a precision of 2; the second argument adds the
  // one trailing space.
  const AAX_CNumberDisplayDelegate<int> whole(2, 1);
  ASSERT_TRUE(whole.ValueToString(7, &text));
  EXPECT_EQ(text, "7 ");
  int number = 0;
  // Fractions are rounded to the nearest whole number, not cut off.
  EXPECT_TRUE(whole.StringToValue("6.6", &number));
  EXPECT_EQ(number, 7);
  // The number is well formed but above 2147483647, the largest 32-bit int.
  EXPECT_FALSE(whole.StringToValue("3000000000", &number));
}

// Logs the calls and does not answer them, so a test can look at a parameter between its request
// and the host's reply.
class RecordingAutomation : public AAX_IAutomationDelegate {
 public:
  // The comma operator counts first and then yields the success code as the result.
  AAX_Result TouchParameter(AAX_CParamID) override { return ++touches, kAAX_Success; }
  AAX_Result ReleaseParameter(AAX_CParamID) override { return ++releases, kAAX_Success; }
  AAX_Result PostSetValueRequest(AAX_CParamID, double normalized) override {
    posted.push_back(normalized);
    return kAAX_Success;
  }
  int touches = 0, releases = 0;
  std::vector<double> posted;
};

// Follows one value change along both routes: taken directly by the parameter, or posted to the
// automation and applied only by UpdateNormalizedValue.
TEST(AaxKitParameters, RequestsGoThroughTheAutomationWhenThereIsOne) {
  AAX_CParameter<int> automatable("1", "Steps", 2, AAX_CLinearTaperDelegate<int>(0, 4), AAX_CNumberDisplayDelegate<int>(),
                                  true);
  AAX_CParameter<int> fixed("2", "Fixed", 2, AAX_CLinearTaperDelegate<int>(0, 4), AAX_CNumberDisplayDelegate<int>(), false);
  // Without automation the value is taken at once.
  automatable.SetNormalizedValue(1.0);
  EXPECT_EQ(automatable.Value(), 4);
  RecordingAutomation automation;
  AAX_CParameterManager manager;
  manager.SetAutomationDelegate(&automation);
  // The manager gets new objects that share only the identifiers with the two above. This one
  // starts at 2 again, whatever was set on the first.
  ASSERT_TRUE(manager.AddParameter(new AAX_CParameter<int>(automatable.Identifier(), "Steps", 2,
                                                           AAX_CLinearTaperDelegate<int>(0, 4),
                                                           AAX_CNumberDisplayDelegate<int>(), true)));
  ASSERT_TRUE(manager.AddParameter(new AAX_CParameter<int>(fixed.Identifier(), "Fixed", 2,
                                                           AAX_CLinearTaperDelegate<int>(0, 4),
                                                           AAX_CNumberDisplayDelegate<int>(), false)));
  EXPECT_FALSE(manager.AddParameter(nullptr));
  // Identifiers are unique within a manager: "1" is taken, so a second one is refused even with
  // another type and name. The count below stays at 2.
  EXPECT_FALSE(manager.AddParameter(new AAX_CParameter<bool>("1", "Again", false, AAX_CBinaryTaperDelegate(),
                                                             AAX_CBinaryDisplayDelegate("a", "b"), true)));
  ASSERT_EQ(manager.NumParameters(), 2);
  AAX_IParameter* steps = manager.GetParameterByID("1");
  steps->Touch();
  steps->SetNormalizedValue(0.25);
  steps->Release();
  EXPECT_EQ(automation.touches, 1);
  EXPECT_EQ(automation.releases, 1);
  EXPECT_EQ(automation.posted, std::vector<double>{0.25});
  // The default 2 in the range 0 to 4 is 0.5, and the posted 0.25 has not changed it.
  EXPECT_DOUBLE_EQ(steps->GetNormalizedValue(), 0.5);  // until the host answers
  steps->UpdateNormalizedValue(0.25);
  EXPECT_DOUBLE_EQ(steps->GetNormalizedValue(), 0.25);
  // A parameter the host may not automate takes the value itself.
  manager.GetParameterByID("2")->SetNormalizedValue(0.75);
  EXPECT_DOUBLE_EQ(manager.GetParameterByID("2")->GetNormalizedValue(), 0.75);
  // Still the single request from the first parameter, so the fixed one posted nothing.
  EXPECT_EQ(automation.posted.size(), 1u);
  EXPECT_EQ(manager.GetParameterByID("3"), nullptr);
  // Indices start at 0, so 2 is one past the last parameter and gives null.
  EXPECT_EQ(manager.GetParameter(2), nullptr);
}

// A mark belongs to one id, stays until ClearDirty, and cannot be set for a null id.
TEST(AaxKitDispatcher, MarksIdsDirty) {
  AAX_CPacketDispatcher dispatcher;
  EXPECT_EQ(dispatcher.SetDirty("1"), kAAX_Success);
  EXPECT_EQ(dispatcher.SetDirty(nullptr), kAAX_ErrorInvalidParameterId);
  EXPECT_TRUE(dispatcher.IsDirty("1"));
  EXPECT_FALSE(dispatcher.IsDirty("2"));
  dispatcher.ClearDirty();
  EXPECT_FALSE(dispatcher.IsDirty("1"));
}

}  // namespace
