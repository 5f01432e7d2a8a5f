#include <gtest/gtest.h>
#include <sndfile.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/render/DemoSignal.h"
#include "app/render/PluginSettings.h"
#include "app/render/RenderCommand.h"
#include "app/render/Renderer.h"
#include "app/render/SoundFile.h"
#include "app/render/tests/DelayPlugin.h"
#include "products/Morvane/Morvane.h"

namespace fs = std::filesystem;

namespace {

class RenderFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::path(::testing::TempDir()) /
             ("qf_render_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }
  std::string Path(const std::string& name) const { return (folder / name).string(); }
  std::string WriteDemo(const std::string& name, double seconds, int channels = 2) const {
    render::SoundFile demo = render::MakeDemoSignal(48000.0, seconds);
    demo.channels.resize(static_cast<size_t>(channels), demo.channels[0]);
    std::string error;
    EXPECT_TRUE(render::WriteSoundFile(Path(name), demo, &error)) << error;
    return Path(name);
  }
  int Run(std::vector<std::string> args) {
    out.str("");
    err.str("");
    return render::RunRenderCommand(args, out, err);
  }
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path folder;
  std::ostringstream out, err;
};

// Morvane itself on the recording wrapper, fed as the renderer feeds a plug-in: 32-bit blocks,
// the side chain silent.
std::vector<std::vector<float>> RenderDirectly(const render::SoundFile& input, int block) {
  Morvane product(nullptr);
  product.hostOffline = true;
  product.RecordingWrapper::Setup(input.sampleRate, block);
  product.SetActive(true);
  const long frames = input.Frames();
  std::vector<std::vector<float>> in(4, std::vector<float>(static_cast<size_t>(block)));
  std::vector<std::vector<float>> out(2, std::vector<float>(static_cast<size_t>(block)));
  std::vector<std::vector<float>> result(2);
  float* ins[4] = {in[0].data(), in[1].data(), in[2].data(), in[3].data()};
  float* outs[2] = {out[0].data(), out[1].data()};
  for (long done = 0; done < frames; done += block) {
    const int n = static_cast<int>(std::min<long>(block, frames - done));
    for (int c = 0; c < 2; ++c)
      for (int i = 0; i < n; ++i) in[c][i] = static_cast<float>(input.channels[c][done + i]);
    EXPECT_TRUE(product.ProcessFloatBlock(ins, 4, outs, 2, n));
    for (int c = 0; c < 2; ++c) result[c].insert(result[c].end(), out[c].begin(), out[c].begin() + n);
  }
  product.SetActive(false);
  return result;
}

TEST_F(RenderFolder, RendersThroughBothMorvaneFilesExactlyAsTheProductItself) {
  const std::string in = WriteDemo("in.wav", 2.0);
  render::SoundFile input;
  std::string error;
  ASSERT_TRUE(render::ReadSoundFile(in, &input, &error)) << error;
  for (const int block : {512, 300}) {
    const auto expected = RenderDirectly(input, block);
    for (const char* plugin : {QF_MORVANE_VST3, QF_MORVANE_VST2}) {
      SCOPED_TRACE(std::string(plugin) + ", blocks of " + std::to_string(block));
      const std::string outPath = Path("out.wav");
      ASSERT_EQ(Run({plugin, in, outPath, "--program", "0", "--block", std::to_string(block)}), 0) << err.str();
      render::SoundFile output;
      ASSERT_TRUE(render::ReadSoundFile(outPath, &output, &error)) << error;
      ASSERT_EQ(output.NumChannels(), 2);
      ASSERT_EQ(output.Frames(), input.Frames());
      EXPECT_EQ(output.sampleRate, 48000.0);
      for (int c = 0; c < 2; ++c)
        for (long i = 0; i < output.Frames(); ++i)
          ASSERT_EQ(static_cast<float>(output.channels[c][i]), expected[c][i]) << "channel " << c << " frame " << i;
      EXPECT_NE(out.str().find("LUFS"), std::string::npos);
      EXPECT_NE(out.str().find("true peak"), std::string::npos);
    }
  }
}

TEST_F(RenderFolder, EachBadInputGetsOneLineAndNoFileUnderOutsName) {
  const std::string stereo = WriteDemo("stereo.wav", 0.5);
  const std::string mono = WriteDemo("mono.wav", 0.5, 1);
  const std::string text = Path("notes.wav");
  std::ofstream(text) << "not audio at all\n";
  struct Case {
    const char* what;
    std::vector<std::string> args;
    const char* says;
  };
  const Case cases[] = {
      {"not a sound file", {QF_MORVANE_VST3, text, "OUT"}, "not a sound file"},
      {"a channel count no layout takes", {QF_MORVANE_VST2, mono, "OUT"}, "1 channel, but"},
      {"an unknown parameter", {QF_MORVANE_VST3, stereo, "OUT", "--param", "No Such Knob=1"}, "unknown parameter"},
      {"a plug-in file that does not load", {text, stereo, "OUT"}, "does not load"},
      {"a plug-in file that is not there", {Path("none.vst3"), stereo, "OUT"}, "no such plug-in file"},
      {"a program the plug-in does not have", {QF_MORVANE_VST2, stereo, "OUT", "--program", "99"}, "programs"},
      {"a side chain for a plug-in without one", {QF_MORVANE_VST3, stereo, "OUT", "--side-chain", mono}, "side chain"},
      {"an output type we do not write", {QF_MORVANE_VST3, stereo, Path("out.mp3")}, "unknown sound file type"},
      {"an output folder that does not exist", {QF_MORVANE_VST3, stereo, Path("none/out.wav")}, "cannot be written"},
  };
  const auto before = Files();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> args = c.args;
    for (std::string& a : args)
      if (a == "OUT") a = Path("out.wav");
    EXPECT_EQ(Run(args), 1);
    const std::string line = err.str();
    EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
    EXPECT_NE(line.find(c.says), std::string::npos) << line;
    EXPECT_EQ(Files(), before);
  }
  EXPECT_EQ(Run({QF_MORVANE_VST3, stereo}), 2);
  EXPECT_EQ(Run({QF_MORVANE_VST3, stereo, Path("out.wav"), "--block", "0"}), 2);
  EXPECT_EQ(Files(), before);
}

TEST_F(RenderFolder, ListsWhatThePluginOffers) {
  for (const char* plugin : {QF_MORVANE_VST3, QF_MORVANE_VST2}) {
    ASSERT_EQ(Run({plugin, "--list"}), 0) << err.str();
    EXPECT_NE(out.str().find("Morvane by Quenfield"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("Parameters: " + std::to_string(Morvane::kNumParameters)), std::string::npos);
    EXPECT_NE(out.str().find("(side chain)"), std::string::npos);
    EXPECT_NE(out.str().find("Latency: 0 samples"), std::string::npos);
  }
}

// The editor opens in the host side's window, whatever window system the plug-in file carries,
// and is saved as the host sees it.
TEST_F(RenderFolder, SavesTheEditorOfEitherFileAsAPng) {
  const std::string in = WriteDemo("in.wav", 0.2);
  for (const char* plugin : {QF_MORVANE_VST3, QF_MORVANE_VST2}) {
    SCOPED_TRACE(plugin);
    const std::string png = Path("editor.png");
    ASSERT_EQ(Run({plugin, in, Path("out.wav"), "--editor-png", png}), 0) << err.str();
    std::ifstream file(png, std::ios::binary);
    unsigned char header[24] = {};
    file.read(reinterpret_cast<char*>(header), sizeof header);
    ASSERT_TRUE(file) << "no PNG written";
    EXPECT_EQ(std::string(reinterpret_cast<char*>(header + 1), 3), "PNG");
    const auto number = [&](int at) {
      return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3];
    };
    EXPECT_EQ(number(16), Morvane::kEditorWidth);
    EXPECT_EQ(number(20), Morvane::kEditorHeight);
    fs::remove(png);
  }
}

// An impulse comes out where it went in, whatever the latency and the block size, and the tail
// plays out past the end.
TEST(Renderer, CompensatesTheLatencyAndFlushesTheTail) {
  struct Case {
    int latency, tail, block;
  } const cases[] = {{0, 0, 512}, {100, 0, 64}, {1000, 0, 512}, {37, 250, 100}, {513, 700, 512}};
  for (const Case& c : cases) {
    SCOPED_TRACE("latency " + std::to_string(c.latency) + ", tail " + std::to_string(c.tail) + ", blocks of " +
                 std::to_string(c.block));
    render::SoundFile input;
    input.sampleRate = 44100.0;
    input.channels.assign(2, std::vector<double>(3000, 0.0));
    input.channels[0][1200] = 1.0;
    input.channels[1][2999] = -0.5;
    DelayPlugin plugin(c.latency, c.tail);
    render::RenderOptions options;
    options.blockFrames = c.block;
    ASSERT_TRUE(render::PrepareForRender(plugin, input.sampleRate, options));
    render::SoundFile output;
    std::string error;
    ASSERT_TRUE(render::Render(plugin, input, nullptr, options, &output, &error)) << error;
    EXPECT_EQ(plugin.maxBlock, c.block);
    ASSERT_EQ(output.Frames(), 3000 + c.tail);
    std::vector<double> left(output.Frames(), 0.0), right(output.Frames(), 0.0);
    left[1200] = 1.0;
    right[2999] = -0.5;
    if (c.tail > 0) {
      left[1200 + c.tail] += 0.5;
      right[2999 + c.tail] += -0.25;
    }
    EXPECT_EQ(output.channels[0], left);
    EXPECT_EQ(output.channels[1], right);
  }
}

TEST(PluginSettings, ParametersByNameInTheirOwnUnitsOrValueTexts) {
  DelayPlugin plugin(0, 0);
  struct Case {
    const char* setting;
    bool ok;
    int index;
    double normalised;
    const char* says;
  } const cases[] = {
      {"Gain=12", true, 0, 0.75, ""},
      {"gain = -24 dB", true, 0, 0.0, ""},
      {"Gain=24.0", true, 0, 1.0, ""},
      {"Mode=Hard", true, 1, 1.0, ""},
      {"Mode=soft", true, 1, 0.5, ""},
      {"Gain=30", false, 0, 0.0, "out of range (-24 to 24 dB)"},
      {"Gain=-100", false, 0, 0.0, "out of range"},
      {"Gain=loud", false, 0, 0.0, "unknown value \"loud\""},
      {"Mode=Medium", false, 1, 0.0, "one of: Off, Soft, Hard"},
      {"Volume=3", false, 0, 0.0, "unknown parameter \"Volume\""},
      {"Gain", false, 0, 0.0, "NAME=VALUE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    plugin.values[0] = plugin.values[1] = -1.0;
    std::string error;
    EXPECT_EQ(render::ApplyParameterSetting(plugin, c.setting, &error), c.ok) << error;
    if (c.ok)
      EXPECT_DOUBLE_EQ(plugin.values[c.index], c.normalised);
    else {
      EXPECT_NE(error.find(c.says), std::string::npos) << error;
      EXPECT_EQ(plugin.values[0], -1.0);
      EXPECT_EQ(plugin.values[1], -1.0);
    }
  }
  const std::string list = render::DescribePlugin(plugin);
  EXPECT_NE(list.find("\"Gain\"  -24.0 dB to 24.0 dB, default 0.0 dB, unit dB"), std::string::npos) << list;
  EXPECT_NE(list.find("\"Mode\"  Off to Hard, default Off, values: Off | Soft | Hard"), std::string::npos) << list;
}

TEST(SoundFile, KeepsTheEncodingWhereTheTypeHoldsIt) {
  EXPECT_EQ(render::FormatForPath("a.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT), SF_FORMAT_WAV | SF_FORMAT_FLOAT);
  EXPECT_EQ(render::FormatForPath("a.AIFF", SF_FORMAT_WAV | SF_FORMAT_PCM_16), SF_FORMAT_AIFF | SF_FORMAT_PCM_16);
  EXPECT_EQ(render::FormatForPath("a.flac", SF_FORMAT_WAV | SF_FORMAT_FLOAT), SF_FORMAT_FLAC | SF_FORMAT_PCM_24);
  EXPECT_EQ(render::FormatForPath("a.txt", SF_FORMAT_WAV | SF_FORMAT_FLOAT), 0);
  EXPECT_EQ(render::FormatForPath("dir.wav/a", SF_FORMAT_WAV | SF_FORMAT_FLOAT), 0);
}

}  // namespace
