// The host parameters: the master bypass and one per plug-in parameter, their tapers and
// texts, and the values that travel between host, plug-in and editor.
#include <gtest/gtest.h>

#include <cmath>

#include "framework/formats/aax/AAX_CIFxTaperDelegate.h"
#include "framework/formats/aax/tests/AaxTestHost.h"
#include "framework/graphics/core/IControl.h"
#include "framework/graphics/core/IGraphics.h"
#include "platform/aax/AAX_IParameter.h"

using namespace platform;
using namespace aaxtest;

namespace {

class AaxParameters : public ::testing::Test {
 protected:
  void SetUp() override {
    instance = Module().CreateAaxInstance(kStereo);
    ASSERT_NE(instance, nullptr);
    ASSERT_EQ(instance->InitializeResult(), kAAX_Success);
  }
  const AAX_IParameter& Param(const char* id) const {
    const AAX_IParameter* found = instance->Effect()->ParameterById(id);
    EXPECT_NE(found, nullptr) << id;
    return *found;
  }
  std::string Text(const char* id, double normalised) const {
    std::string text;
    Param(id).GetValueString(normalised, &text);
    return text;
  }
  double FromText(const char* id, const std::string& text) const {
    double normalised = -1.0;
    EXPECT_TRUE(Param(id).GetNormalizedValueFromString(text, &normalised)) << text;
    return normalised;
  }
  std::unique_ptr<AaxHostInstance> instance;
};

TEST_F(AaxParameters, MasterBypassFirstThenOneIdPerPluginParameter) {
  AAX_IEffectParameters* effect = instance->Effect();
  ASSERT_EQ(effect->NumberOfParameters(), 1 + AaxTestProduct::kNumParams);
  const char* ids[] = {"MasterBypassID", "1", "2", "3", "4"};
  const char* names[] = {"Master Bypass", "Gain", "Mode", "Active", "Steps"};
  const int steps[] = {2, 128, 4, 2, 128};  // one step per value text, the second "Hard" too
  const AAX_EParameterType types[] = {kAAX_ParameterDiscrete, kAAX_ParameterContinuous, kAAX_ParameterDiscrete,
                                      kAAX_ParameterDiscrete, kAAX_ParameterContinuous};
  for (int i = 0; i < effect->NumberOfParameters(); ++i) {
    SCOPED_TRACE(i);
    const AAX_IParameter* parameter = effect->ParameterByIndex(i);
    EXPECT_STREQ(parameter->Identifier(), ids[i]);
    EXPECT_STREQ(parameter->Name(), names[i]);
    EXPECT_EQ(parameter->NumberOfSteps(), steps[i]);
    EXPECT_EQ(parameter->Type(), types[i]);
    EXPECT_TRUE(parameter->Automatable());
  }
  EXPECT_STREQ(effect->MasterBypassId(), "MasterBypassID");
  // The host side's plug-in list leaves the bypass out.
  ASSERT_EQ(instance->Parameters().size(), 4u);
  EXPECT_EQ(instance->Parameters()[1].stepCount, 3);
  EXPECT_EQ(instance->Parameters()[3].stepCount, 0);  // continuous
}

TEST_F(AaxParameters, DefaultsAreTheValuesTheConstructorLeft) {
  EXPECT_DOUBLE_EQ(Param("1").DefaultNormalizedValue(), std::sqrt(0.5));  // 0 dB on a squared taper
  EXPECT_DOUBLE_EQ(Param("2").DefaultNormalizedValue(), 0.5);             // "Medium"
  EXPECT_DOUBLE_EQ(Param("3").DefaultNormalizedValue(), 1.0);
  EXPECT_DOUBLE_EQ(Param("4").DefaultNormalizedValue(), 0.3);
  EXPECT_DOUBLE_EQ(Param("MasterBypassID").DefaultNormalizedValue(), 0.0);
}

TEST_F(AaxParameters, TextsBothWays) {
  struct Case {
    const char* id;
    double normalised;
    const char* text;
  } cases[] = {
      {"MasterBypassID", 0.0, "bypass"}, {"MasterBypassID", 1.0, "on"},
      {"1", 0.5, "-12.00dB"},            {"1", 1.0, "24.00dB"},          {"1", 0.0, "-24.00dB"},
      {"2", 0.0, "Soft"},                {"2", 0.5, "Medium"},           {"2", 1.0, "Hard"},
      {"3", 0.0, "off"},                 {"3", 1.0, "on"},
      {"4", 0.5, "5st"},                 {"4", 0.0, "0st"},              {"4", 1.0, "10st"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Text(c.id, c.normalised), c.text) << c.id << " " << c.normalised;
    EXPECT_NEAR(FromText(c.id, c.text), c.normalised, 1e-12) << c.id << " " << c.text;
  }
  // The unit is optional on the way in, the case of a text does not matter; values beyond the
  // range, in another unit or not finite are refused, as in every format.
  EXPECT_NEAR(FromText("1", "6"), std::sqrt(30.0 / 48.0), 1e-12);
  EXPECT_NEAR(FromText("1", "6 db"), std::sqrt(30.0 / 48.0), 1e-12);
  EXPECT_DOUBLE_EQ(FromText("2", "hard"), 1.0);
  double unused = 0.0;
  for (const char* text : {"", "loud", "3dBx", "3 Hz", "nan", "inf", "99dB", "-25"})
    EXPECT_FALSE(Param("1").GetNormalizedValueFromString(text, &unused)) << text;
  EXPECT_FALSE(Param("4").GetNormalizedValueFromString("-3", &unused));
  EXPECT_FALSE(Param("2").GetNormalizedValueFromString("Hardest", &unused));
  // The second text of a value is not shown, but it reads as that value, as in the other formats.
  EXPECT_DOUBLE_EQ(FromText("2", "Harder"), 1.0);
}

// The double parameter's taper is the parameter's own mapping, held to the range.
TEST(AaxTaperDelegate, MapsThroughTheParameterAndClamps) {
  IParamValue gain;
  gain.DefineDouble("Gain", 0.0, -24.0, 24.0, 0.1, "dB", "", 2.0);
  const AAX_CIFxTaperDelegate taper(&gain);
  for (double n : {0.0, 0.1, 0.5, 0.77, 1.0}) EXPECT_DOUBLE_EQ(taper.NormalizedToReal(n), gain.NormalizedToPlain(n)) << n;
  EXPECT_DOUBLE_EQ(taper.NormalizedToReal(1.5), 24.0);
  EXPECT_DOUBLE_EQ(taper.RealToNormalized(30.0), 1.0);
  EXPECT_DOUBLE_EQ(taper.RealToNormalized(-30.0), 0.0);
  EXPECT_DOUBLE_EQ(taper.RealToNormalized(-12.0), 0.5);
  EXPECT_DOUBLE_EQ(taper.MinimumValue(), -24.0);
  EXPECT_DOUBLE_EQ(taper.MaximumValue(), 24.0);
  std::unique_ptr<AAX_ITaperDelegate<double>> copy(taper.Clone());
  EXPECT_DOUBLE_EQ(copy->NormalizedToReal(0.5), -12.0);
  // A curve table takes the place of the shape.
  gain.curve.AddPoint(-24.0, 0.0);
  gain.curve.AddPoint(0.0, 0.9);
  gain.curve.AddPoint(24.0, 1.0);
  gain.curveActive = true;
  EXPECT_NEAR(taper.NormalizedToReal(0.9), 0.0, 1e-9);
  EXPECT_NEAR(taper.RealToNormalized(12.0), 0.95, 1e-9);
}

TEST_F(AaxParameters, HostEditsReachThePluginAndOnlyKnownIds) {
  EXPECT_EQ(instance->HostEdit("2", 1.0), kAAX_Success);
  EXPECT_DOUBLE_EQ(instance->GetParameter(1), 1.0);
  EXPECT_EQ(instance->ParameterText(1, instance->GetParameter(1)), "Hard");
  const int changes = instance->Effect()->NumberOfChanges();
  for (const char* id : {"0", "5", "", "x", "1x", "MasterBypass"})
    EXPECT_EQ(instance->HostEdit(id, 0.5), kAAX_ErrorInvalidParameterId) << id;
  EXPECT_EQ(instance->Effect()->NumberOfChanges(), changes);
  EXPECT_EQ(instance->Effect()->SetParameterNormalizedValue("9", 0.5), kAAX_ErrorInvalidParameterId);
  EXPECT_EQ(instance->Effect()->TouchParameter("9"), kAAX_ErrorInvalidParameterId);
  EXPECT_EQ(instance->Effect()->ReleaseParameter(nullptr), kAAX_ErrorInvalidParameterId);
}

TEST(AaxHostUpdates, AHostEditThatIsNoNumberChangesNothing) {
  auto instance = LinkedInstance();
  AaxTestProduct& product = ProductOf(*instance);
  ASSERT_EQ(instance->HostEdit("4", 0.7), kAAX_Success);
  product.applied.clear();
  for (double x : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
    instance->HostEdit("4", x);
    EXPECT_DOUBLE_EQ(product.ParameterAt(AaxTestProduct::kSteps)->value, 7.0) << x;
  }
  EXPECT_TRUE(product.applied.empty());
}

TEST(AaxHostUpdates, AHostEditSetsTheValueTheEditorAndTheProduct) {
  auto instance = LinkedInstance();
  AaxTestProduct& product = ProductOf(*instance);
  product.applied.clear();
  ASSERT_EQ(instance->HostEdit("4", 0.7), kAAX_Success);
  EXPECT_DOUBLE_EQ(product.ParameterAt(AaxTestProduct::kSteps)->value, 7.0);
  EXPECT_EQ(product.applied, std::vector<int>{AaxTestProduct::kSteps});
  // The bypass changes only its host parameter.
  ASSERT_EQ(instance->SetBypass(true), true);
  EXPECT_EQ(product.applied, std::vector<int>{AaxTestProduct::kSteps});
  EXPECT_TRUE(instance->Effect()->ParameterById("MasterBypassID")->GetValueAsBool());
  // The editor's bar follows the gain.
  ASSERT_EQ(instance->HostEdit("1", 0.25), kAAX_Success);
  EXPECT_DOUBLE_EQ(product.editor->GetControl(1)->GetValue(), 0.25);
}

// The editor's gestures go to the host's automation; the host answers the value request, which
// applies the value again unless the product asked to skip that echo.
TEST(AaxHostUpdates, EditorGesturesAndTheirEchoes) {
  auto instance = LinkedInstance();
  AaxTestProduct& product = ProductOf(*instance);
  product.BeginParameterEdit(AaxTestProduct::kGain);
  product.SetParameterFromGUI(AaxTestProduct::kGain, 0.75);
  product.EndParameterEdit(AaxTestProduct::kGain);
  product.BeginParameterEdit(99);  // no id: nothing
  EXPECT_EQ(instance->Gestures(), (std::vector<AaxGesture>{{AaxGesture::Touch, "1"}, {AaxGesture::Post, "1", 0.75},
                                                            {AaxGesture::Release, "1"}}));
  // The host's automation has not answered yet.
  EXPECT_DOUBLE_EQ(instance->GetParameter(0), std::sqrt(0.5));
  product.applied.clear();
  EXPECT_EQ(instance->DeliverPendingEdits(), 1);
  EXPECT_DOUBLE_EQ(instance->GetParameter(0), 0.75);
  EXPECT_EQ(product.applied, std::vector<int>{AaxTestProduct::kGain});

  // The product skips the echo of its own change of "Mode": an update of another parameter in
  // between still applies, the echo does not, the next update of "Mode" does.
  product.skipHostEchoIndex = AaxTestProduct::kMode;
  product.applied.clear();
  EXPECT_EQ(instance->HostEdit("4", 0.2), kAAX_Success);
  EXPECT_EQ(instance->HostEdit("2", 0.0), kAAX_Success);
  EXPECT_DOUBLE_EQ(product.ParameterAt(AaxTestProduct::kMode)->value, 1.0);
  EXPECT_EQ(product.skipHostEchoIndex, -1);
  EXPECT_EQ(instance->HostEdit("2", 1.0), kAAX_Success);
  EXPECT_DOUBLE_EQ(product.ParameterAt(AaxTestProduct::kMode)->value, 2.0);
  EXPECT_EQ(product.applied, (std::vector<int>{AaxTestProduct::kSteps, AaxTestProduct::kMode}));
}

TEST(AaxHostUpdates, SetUpReadsTheHostRateAndResets) {
  auto instance = LinkedInstance(kStereo, 96000.0);
  EXPECT_DOUBLE_EQ(ProductOf(*instance).sampleRate, 96000.0);
  EXPECT_GE(ProductOf(*instance).resets, 1);
  // A new rate through the format-independent set-up is a new instance with the same state.
  ASSERT_EQ(instance->HostEdit("1", 0.9), kAAX_Success);
  ASSERT_TRUE(instance->Setup(48000.0, 512, false));
  EXPECT_DOUBLE_EQ(ProductOf(*instance).sampleRate, 48000.0);
  EXPECT_NEAR(instance->GetParameter(0), 0.9, 1e-9);
}

}  // namespace
