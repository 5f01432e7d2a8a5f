// The file selectors' jobs, run by the editor's refresh tick: capture and reference files loaded
// and saved, audio files analysed, and what each says when it cannot.
#include <filesystem>
#include <fstream>
#include <string>

#include "framework/core/AudioFileReader.h"
#include "platform/graphics/HeadlessBackend.h"
#include "platform/graphics/WindowSystem.h"
#include "products/Lurasol/match/CurveFiles.h"
#include "products/Lurasol/tests/LurasolTesting.h"

using namespace lurasol;

namespace {

class LurasolFiles : public LurasolTest {
 public:
  void SetUp() override {
    LurasolTest::SetUp();
    platform::SetWindowBackend(nullptr);
    fx = MakeAt();
  }
  void TearDown() override {
    fx.reset();
    platform::SetWindowBackend(nullptr);
    LurasolTest::TearDown();
  }
  // The user's choice in a file selector, then the editor's ticks.
  void Choose(int code, const std::string& path, int ticks = 3) {
    fx->SetChosenPath(code, path.c_str());
    fx->ApplyParameterChange(code);
    for (int i = 0; i < ticks; ++i) fx->GuiRefreshTick(nullptr);
  }
  std::string Path(const std::string& name) const { return dataFolder + name; }
  void WriteWav(const std::string& name, int channels, int frames) {
    AudioFileReader store;
    ASSERT_EQ(store.Allocate(uint32_t(frames), uint32_t(channels), 32, 48000, 0), 0);
    for (int c = 0; c < channels; ++c) {
      float* s = store.GetChannelSamples(uint32_t(c), false);
      for (int i = 0; i < frames; ++i) s[i] = float(0.5 * std::sin(0.133 * i));  // 1016 Hz
    }
    ASSERT_EQ(store.WriteWave(Path(name).c_str()), 0);
  }

  std::unique_ptr<Lurasol> fx;
};

TEST_F(LurasolFiles, CaptureAndReferenceFilesLoadAndSave) {
  ASSERT_TRUE(WriteCaptureFile(Path("take.lsx").c_str(), Sixths(0.1)));
  ASSERT_TRUE(WriteReferenceFile(Path("warm.ref").c_str(), Sixths(0.3)));
  Choose(kLoadCapture, Path("take.lsx"));
  EXPECT_TRUE(fx->captureAvailable);
  EXPECT_TRUE(fx->captured.Matches(Sixths(0.1)));
  Choose(kLoadReference, Path("warm.ref"));
  EXPECT_TRUE(fx->referenceLoaded);
  EXPECT_EQ(fx->referenceName, "warm.ref");
  EXPECT_TRUE(fx->userReference.Matches(Sixths(0.3)));
  EXPECT_FALSE(fx->MatchCurrent());
  Run(*fx, std::vector<double>(512, 0.0));
  EXPECT_TRUE(fx->MatchCurrent());
  // The capture saved as either kind of file.
  Choose(kSaveCapture, Path("again.lsx"));
  Choose(kSaveReference, Path("again.ref"));
  SpectrumCurve back = Sixths(9);
  EXPECT_EQ(ReadCaptureFile(Path("again.lsx").c_str(), back), CurveFileResult::kRead);
  EXPECT_TRUE(back.Matches(Sixths(0.1)));
  EXPECT_EQ(ReadReferenceFile(Path("again.ref").c_str(), back), CurveFileResult::kRead);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(LurasolFiles, WhatCannotBeDoneIsSaidAndChangesNothing) {
  ASSERT_TRUE(WriteCaptureFile(Path("take.lsx").c_str(), Sixths(0.1)));
  ASSERT_TRUE(WriteReferenceFile(Path("take.ref").c_str(), Sixths(0.1)));
  // Without a capture a save writes nothing and says nothing; capitals are no extension of ours.
  Choose(kSaveCapture, Path("none.lsx"));
  Choose(kLoadCapture, Path("take.LSX"));
  EXPECT_FALSE(std::filesystem::exists(Path("none.lsx")));
  EXPECT_FALSE(fx->captureAvailable);
  EXPECT_TRUE(Boxes().empty());
  // A reference file in the capture selector, and a damaged one.
  std::filesystem::copy_file(Path("take.ref"), Path("ref.lsx"));
  std::filesystem::resize_file(Path("take.ref"), 1000);
  Choose(kLoadCapture, Path("ref.lsx"));
  Choose(kLoadReference, Path("take.ref"));
  EXPECT_EQ(Boxes(), (Boxes_t{{"Wrong File Type", "Error"}, {Path("ref.lsx"), "Error Load"}, {"Wrong File", "Error"},
                              {Path("take.ref"), "Error Load"}}));
  EXPECT_FALSE(fx->captureAvailable);
  EXPECT_FALSE(fx->referenceLoaded);
  // A save into a folder that is not there.
  Choose(kLoadCapture, Path("take.lsx"));
  Choose(kSaveReference, Path("no/such/x.ref"));
  EXPECT_EQ(Boxes().back(), (std::pair<std::string, std::string>{Path("no/such/x.ref"), "Error Save"}));
  // While a capture runs, no file is touched.
  Set(*fx, kActivityState, kCapture);
  Choose(kSaveCapture, Path("late.lsx"));
  EXPECT_EQ(Boxes().back(), (std::pair<std::string, std::string>{"Capture running", "Error Save"}));
  EXPECT_FALSE(std::filesystem::exists(Path("late.lsx")));
}

TEST_F(LurasolFiles, AudioFilesAreAnalysedTwoTicksOnAndCheckedWhenTheJobRuns) {
  WriteWav("tone.wav", 1, 48000);
  WriteWav("three.wav", 3, 4800);
  Choose(kLoadCapture, Path("tone.wav"), 1);
  EXPECT_FALSE(fx->captureAvailable);  // the editor shows the choice first
  fx->GuiRefreshTick(nullptr);
  EXPECT_TRUE(fx->captureAvailable);
  int loudest = 0;
  for (int i = 1; i < kMatchBandCount; ++i)
    if (fx->captured.values[i] > fx->captured.values[loudest]) loudest = i;
  EXPECT_EQ(loudest, 40);  // 1015.9 Hz
  Choose(kLoadReference, Path("tone.wav"));
  EXPECT_EQ(fx->referenceName, "tone.wav");
  EXPECT_TRUE(fx->referenceLoaded);
  const SpectrumCurve before = [&] {
    SpectrumCurve c;
    c.Allocate(kMatchBandCount);
    c.CopyFrom(fx->userReference);
    return c;
  }();
  Choose(kLoadReference, Path("three.wav"));
  EXPECT_TRUE(fx->userReference.Matches(before));
  EXPECT_EQ(Boxes(), (Boxes_t{{Path("tone.wav"), "Success!"},
                              {Path("tone.wav"), "Success!"},
                              {Path("three.wav"), "Error: channel count > 2!"}}));
  // A capture begun before the job's tick: the job does not run.
  fx->SetChosenPath(kLoadCapture, Path("tone.wav").c_str());
  fx->ApplyParameterChange(kLoadCapture);
  Set(*fx, kActivityState, kCapture);
  fx->GuiRefreshTick(nullptr);
  fx->GuiRefreshTick(nullptr);
  EXPECT_EQ(Boxes().back(), (std::pair<std::string, std::string>{"Capture running", "Error Save"}));
}

}  // namespace
