/*
 * Checks the offline renderer from its parts up to the finished program: sound files, typed
 * settings, presets, loudness figures, latency and tail, signals and the messages for bad input.
 * Tests on RenderFolder work in a folder of their own, mostly through RunRenderCommand, and judge
 * its exit status, its two text streams and the files it leaves. Tests whose outcome is the end of
 * a process start the render program as a child instead. Renderer tests use DelayPlugin, whose
 * output can be worked out by hand, while RenderDirectly and libebur128 serve as independent
 * references for the real plug-in and the loudness figures.
 */
#include <ebur128.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <numbers>
#include <optional>
#include <sstream>

#include "app/render/DemoSignal.h"
#include "app/render/Loudness.h"
#include "app/render/MeasuredStream.h"
#include "app/render/MemoryStream.h"
#include "app/render/PluginFile.h"
#include "app/render/PluginSettings.h"
#include "app/render/RenderCommand.h"
#include "app/render/Renderer.h"
#include "app/render/SoundFile.h"
#include "app/render/SoundFileReader.h"
#include "app/render/SoundFileWriter.h"
#include "app/render/tests/DelayPlugin.h"
#include "framework/core/PresetDocument.h"
#include "platform/graphics/RasterPng.h"
#include "platform/os/testing/ChildProcess.h"
#include "platform/os/testing/ScopedEnvironment.h"
#include "platform/os/testing/WaitFor.h"
#include "platform/vst2/Vst2Plugin.h"
#include "products/Morvane/Morvane.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes as they are, which the header patching below relies on. A file that
// cannot be opened reads as an empty string, so it can stand in a failure message before a log
// exists.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A folder for the test's files and, beside it, one for the application data. Since the data
// folder is a sibling and not inside, Files() shows just what the test and the renders put there,
// and comparing two listings reveals any stray output.
class RenderFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together keep apart tests that run at the same time in several
    // processes.
    folder =
        fs::path(::testing::TempDir()) / ("qf_render_" + std::to_string(getpid()) + "_" +
                                          std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // A process id can come round again, so what a run that died left under the same name is
    // cleared first.
    fs::remove_all(folder);
    fs::create_directories(folder);
    // The product and its plug-in files read their default preset and user presets from an
    // application-data folder of the test's own, which no other test writes meanwhile.
    data = folder.string() + "_data";
    fs::remove_all(data);
    dataHome.emplace("XDG_DATA_HOME", data.c_str());
  }
  void TearDown() override {
    dataHome.reset();
    fs::remove_all(folder);
    fs::remove_all(data);
  }
  std::string Path(const std::string& name) const { return (folder / name).string(); }
  // Writes the demo at 48 kHz and returns its full path. Fewer channels than the demo has drops
  // the later ones; more repeats the first. The write is checked with EXPECT because ASSERT
  // returns without a value, which a function returning a string cannot do.
  std::string WriteDemo(const std::string& name, double seconds, int channels = 2) const {
    render::SoundFile demo = render::MakeDemoSignal(48000.0, seconds);
    demo.channels.resize(static_cast<size_t>(channels), demo.channels[0]);
    std::string error;
    EXPECT_TRUE(render::WriteSoundFile(Path(name), demo, &error)) << error;
    return Path(name);
  }
  // The demo as a file whose header claims rate: a WAV's rate field, or an AIFF's 80-bit one
  // (sign and exponent, then the mantissa) as given.
  std::string WriteClaimingRate(const std::string& name, uint32_t rate) const {
    const std::string path = WriteDemo(name, 0.1);
    std::string bytes = ReadText(path);
    // The rate stands 12 bytes after the start of the chunk's id: 4 for the id, 4 for the size, 2
    // for the format tag and 2 for the channel count. It is little-endian, so 67108864, which is
    // 0x04000000, is written as 00 00 00 04. The samples stay as they were.
    const size_t format = bytes.find("fmt ");
    for (int k = 0; k < 4; ++k) bytes[format + 12 + k] = static_cast<char>(rate >> (8 * k));
    // The stream is a temporary, closed at the end of the statement, so the patched file is
    // complete on disk before its path is returned.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  std::string WriteAiffClaimingRate(const std::string& name, uint16_t exponent, uint64_t mantissa) const {
    render::SoundFile demo = render::MakeDemoSignal(48000.0, 0.1);
    demo.format = SF_FORMAT_AIFF | SF_FORMAT_PCM_16;
    std::string error;
    EXPECT_TRUE(render::WriteSoundFile(Path(name), demo, &error)) << error;
    std::string bytes = ReadText(Path(name));
    // In an AIFF's COMM chunk the rate follows 16 bytes: id 4, size 4, channels 2, frame count 4
    // and sample size 2. It takes ten bytes, most significant first: two of sign and exponent,
    // then eight of mantissa, for which the shift runs from 56 down to 0.
    const size_t rate = bytes.find("COMM") + 16;
    bytes[rate] = static_cast<char>(exponent >> 8);
    bytes[rate + 1] = static_cast<char>(exponent);
    for (int k = 0; k < 8; ++k) bytes[rate + 2 + k] = static_cast<char>(mantissa >> (56 - 8 * k));
    std::ofstream(Path(name), std::ios::binary) << bytes;
    return Path(name);
  }
  // Runs the command within the test's process, without asking for a progress bar. Both streams
  // are emptied first, so out and err hold the text of the latest run alone; text wanted from an
  // earlier run has to be copied out before the next. The result is the exit status: 0 for a
  // render done, 1 for one refused, 2 for a wrong command line.
  int Run(std::vector<std::string> args) {
    out.str("");
    err.str("");
    return render::RunRenderCommand(args, out, err);
  }
  // Sorted, since a directory is listed in no particular order and the tests compare whole lists.
  // Names that begin with a dot are included, so an unfinished output under its hidden temporary
  // name would show up here.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path folder;
  std::string data;
  // Optional, because the folder's name is known only in SetUp; TearDown resets it before the
  // folder it points to is removed.
  std::optional<platform::testing::ScopedEnvironment> dataHome;
  std::ostringstream out, err;
};

// Morvane itself on the recording wrapper, fed as the renderer feeds a plug-in: blocks of the
// sample size asked for, the side chain silent without a file.
struct Direct {
  int block = 512;
  bool doublePrecision = false;
  bool settings = false;  // program 1, "Gain 1" at -6 dB, "Type 1" at its fourth value
  bool oversampled = false;  // "OS Mode" at 2x, which brings a latency of its own
};

// The reference for the bit-exact comparison: returns two channels of input.Frames() samples each,
// narrowed to float. A side chain must have at least two channels and be at least as long as the
// input, as its samples are read for as long as the input lasts.
template <class Sample>
std::vector<std::vector<float>> RenderDirectly(const render::SoundFile& input, const render::SoundFile* side,
                                               const Direct& how) {
  Morvane product(nullptr);
  product.hostOffline = true;
  product.RecordingWrapper::Setup(input.sampleRate, how.block);
  product.SetActive(true);
  if (how.settings) {
    // The program goes in before the two parameters, so that their values stand on top of it, as
    // --param does on top of --program in the command this is compared with.
    product.SelectPreset(1, false);
    const int gain = product.FindParameterByName("Gain 1"), type = product.FindParameterByName("Type 1");
    product.SetParameterFromHost(gain, product.ParameterAt(gain)->PlainToNormalized(-6.0));
    product.SetParameterFromHost(type, product.ParameterAt(type)->PlainToNormalized(3.0));
  }
  if (how.oversampled) {
    const int os = product.FindParameterByName("OS Mode");
    product.SetParameterFromHost(os, product.ParameterAt(os)->PlainToNormalized(1.0));
  }
  // Restarted with its settings, as the renderer starts a plug-in.
  product.SetActive(false);
  // The latency is read after this second activation and not before, so that it includes what the
  // settings brought, such as that of oversampling.
  product.SetActive(true);
  // The product's latency is made up as the renderer does: silence follows the input for as long,
  // and the output starts that much later.
  const long frames = input.Frames(), latency = product.latencySamples, total = frames + latency;
  // Four input channels: 0 and 1 carry the input, 2 and 3 the side chain. The buffers are
  // allocated once for a full block and reused for the shorter last one.
  std::vector<std::vector<Sample>> in(4, std::vector<Sample>(static_cast<size_t>(how.block)));
  std::vector<std::vector<Sample>> out(2, std::vector<Sample>(static_cast<size_t>(how.block)));
  std::vector<std::vector<float>> result(2);
  Sample* ins[4] = {in[0].data(), in[1].data(), in[2].data(), in[3].data()};
  Sample* outs[2] = {out[0].data(), out[1].data()};
  // The last block takes what is left. 72000 frames in blocks of 512, with no latency, make 140
  // full blocks and one of 320.
  for (long done = 0; done < total; done += how.block) {
    const int n = static_cast<int>(std::min<long>(how.block, total - done));
    // c % 2 maps channels 2 and 3 to the side chain's 0 and 1. Past the input's end zeros go in,
    // which push the last samples out through the latency.
    for (int c = 0; c < 4; ++c)
      for (int i = 0; i < n; ++i) {
        const render::SoundFile* from = c < 2 ? &input : side;
        in[c][i] = from && done + i < frames ? static_cast<Sample>(from->channels[c % 2][done + i]) : Sample(0);
      }
    // Chosen at compile time, because ins and outs point to just one sample size and the other
    // call would not compile with them.
    if constexpr (sizeof(Sample) == sizeof(float))
      EXPECT_TRUE(product.ProcessFloatBlock(ins, 4, outs, 2, n));
    else
      EXPECT_TRUE(product.ProcessDoubleBlock(ins, 4, outs, 2, n));
    // The first latency frames are left out. With a latency of 100 and blocks of 512, frame 100 of
    // the first block becomes frame 0 of the result; in all total - latency frames remain, as many
    // as the input has.
    for (int c = 0; c < 2; ++c)
      for (int i = 0; i < n; ++i)
        if (done + i >= latency) result[c].push_back(static_cast<float>(out[c][i]));
  }
  product.SetActive(false);
  return result;
}

// Each set of options is rendered once by RenderDirectly and once through each plug-in file, and
// the samples have to be equal with no tolerance. A difference therefore points to the path
// between command and product: block size, sample size, settings, side chain or latency.
TEST_F(RenderFolder, RendersThroughBothMorvaneFilesExactlyAsTheProductItself) {
  const std::string in = WriteDemo("in.wav", 1.5);
  render::SoundFile input, side;
  std::string error;
  ASSERT_TRUE(render::ReadSoundFile(in, &input, &error)) << error;
  // The side chain: the demo backwards.
  side = input;
  for (auto& channel : side.channels) std::reverse(channel.begin(), channel.end());
  ASSERT_TRUE(render::WriteSoundFile(Path("side.wav"), side, &error)) << error;
  // Fields not given keep Direct's defaults, so only the last row turns oversampling on. The input
  // has 72000 frames: blocks of 300 divide it evenly, while those of 512 and 256 do not.
  struct Case {
    Direct how;
    bool sideChain;
  } const cases[] = {{{512, false, false}, false},
                     {{300, false, false}, false},
                     {{512, true, false}, false},
                     {{256, false, false}, true},
                     {{512, false, true}, false},
                     {{512, false, false, true}, false}};
  for (const Case& c : cases) {
    // Made once per case, outside the loop over the plug-in files, so both formats are held to the
    // same samples.
    const auto expected = c.how.doublePrecision ? RenderDirectly<double>(input, c.sideChain ? &side : nullptr, c.how)
                                                : RenderDirectly<float>(input, c.sideChain ? &side : nullptr, c.how);
    for (const char* plugin : {QF_MORVANE_VST3, QF_MORVANE_VST2}) {
      SCOPED_TRACE(std::string(plugin) + ", blocks of " + std::to_string(c.how.block) +
                   (c.how.doublePrecision ? ", 64-bit" : "") + (c.sideChain ? ", side chain" : "") +
                   (c.how.settings ? ", settings" : "") + (c.how.oversampled ? ", oversampled" : ""));
      const std::string outPath = Path("out.wav");
      std::vector<std::string> args = {plugin, in, outPath, "--block", std::to_string(c.how.block)};
      if (c.how.doublePrecision) args.push_back("--double");
      if (c.sideChain) args.insert(args.end(), {"--side-chain", Path("side.wav")});
      // The same settings RenderDirectly makes, here as typed text. The name and value text are in
      // lower case on purpose: the report further down must still show them as "Type 1 = A-Low
      // Shelf".
      if (c.how.settings)
        args.insert(args.end(), {"--program", "1", "--param", "Gain 1=-6", "--param", "type 1=a-low shelf"});
      // "2x" is the text of the value 1.0 that RenderDirectly gives this parameter; the two must
      // be changed together.
      if (c.how.oversampled) args.insert(args.end(), {"--param", "OS Mode=2x"});
      ASSERT_EQ(Run(args), 0) << err.str();
      render::SoundFile output;
      ASSERT_TRUE(render::ReadSoundFile(outPath, &output, &error)) << error;
      ASSERT_EQ(output.NumChannels(), 2);
      // As long as the input: the latency is neither cut off the end nor left at the start. It is
      // an ASSERT because the loop below uses the output's length to index expected, which has the
      // input's.
      ASSERT_EQ(output.Frames(), input.Frames());
      EXPECT_EQ(output.sampleRate, 48000.0);
      for (int ch = 0; ch < 2; ++ch)
        for (long i = 0; i < output.Frames(); ++i)
          ASSERT_EQ(static_cast<float>(output.channels[ch][i]), expected[ch][i]) << "channel " << ch << " frame " << i;
      EXPECT_NE(out.str().find("LUFS"), std::string::npos);
      EXPECT_NE(out.str().find("true peak"), std::string::npos);
      if (c.how.settings) {
        EXPECT_NE(out.str().find("program 1 \"Drums - all\""), std::string::npos) << out.str();
        EXPECT_NE(out.str().find("Gain 1 = -6.00"), std::string::npos) << out.str();
        EXPECT_NE(out.str().find("Type 1 = A-Low Shelf"), std::string::npos) << out.str();
      }
    }
  }
}

// A refused render must exit with 1, print exactly one line that names the trouble, and leave the
// folder's list of files as it was, without even a temporary file. Mistakes in the command line
// itself are tried at the end and exit with 2.
TEST_F(RenderFolder, EachBadInputGetsOneLineAndNoFileUnderOutsName) {
  const std::string stereo = WriteDemo("stereo.wav", 0.5);
  const std::string mono = WriteDemo("mono.wav", 0.5, 1);
  const std::string text = Path("notes.wav");
  std::ofstream(text) << "not audio at all\n";
  fs::create_directory(Path("folder.wav"));
  // Rates on both sides of the range a host offers: 67108864 is 2^26, 0x7fffffff the largest a
  // signed 32-bit integer holds, and 7999 misses the lower limit of 8000 by one.
  const std::string fast = WriteClaimingRate("fast.wav", 67108864),
                    fastest = WriteClaimingRate("fastest.wav", 0x7fffffff), slow = WriteClaimingRate("slow.wav", 1),
                    under = WriteClaimingRate("under.wav", 7999);
  // An 80-bit float with all exponent bits set and a fraction that is not zero is not a number.
  // The second has the exponent 0x4000 + 400 = 16784, which less the bias of 16383 is 401, with a
  // mantissa of 1.0: a rate of 2^401, far past any integer type.
  const std::string nan = WriteAiffClaimingRate("nan.aiff", 0x7fff, 0xc000000000000000),
                    huge = WriteAiffClaimingRate("huge.aiff", 0x4000 + 400, 0x8000000000000000);
  const std::string rates = ", outside what a plug-in host offers (8000 to 768000 Hz)";
  struct Case {
    const char* what;
    // The word "OUT" stands for out.wav in the test's folder and is replaced just before the run;
    // cases about the output itself give their own path.
    std::vector<std::string> args;
    std::string says;
  };
  const Case cases[] = {
      {"not a sound file", {QF_MORVANE_VST3, text, "OUT"}, "not a sound file"},
      {"a channel count no layout takes", {QF_MORVANE_VST2, mono, "OUT"}, "1 channel, but"},
      {"an unknown parameter", {QF_MORVANE_VST3, stereo, "OUT", "--param", "No Such Knob=1"}, "unknown parameter"},
      {"an unknown value text", {QF_MORVANE_VST2, stereo, "OUT", "--param", "Type 1=Z-Peak"}, "unknown value"},
      {"a value out of range",
       {QF_MORVANE_VST3, stereo, "OUT", "--param", "Gain 1=40"},
       "out of range (-48.00 to 30.00 dB)"},
      {"a plug-in file that does not load", {text, stereo, "OUT"}, "does not load"},
      {"a plug-in file that is not there", {Path("none.vst3"), stereo, "OUT"}, "no such plug-in file"},
      {"a program the plug-in does not have", {QF_MORVANE_VST2, stereo, "OUT", "--program", "99"}, "programs"},
      {"a side chain for a plug-in without one", {QF_MORVANE_VST3, stereo, "OUT", "--side-chain", mono}, "side chain"},
      {"an output type we do not write", {QF_MORVANE_VST3, stereo, Path("out.mp3")}, "unknown sound file type"},
      {"an output folder that does not exist",
       {QF_MORVANE_VST3, stereo, Path("none/out.wav")},
       "cannot be written (No such file or directory)"},
      {"an output that is a folder",
       {QF_MORVANE_VST3, stereo, Path("folder.wav")},
       "cannot be written (Is a directory)"},
      {"a device as input", {QF_MORVANE_VST2, "/dev/zero", "OUT"}, "/dev/zero: not a sound file (not a regular file)"},
      {"a folder as input", {QF_MORVANE_VST2, folder.string(), "OUT"}, "not a sound file (Is a directory)"},
      {"a WAV claiming 67 MHz", {QF_MORVANE_VST3, fast, "OUT"}, "fast.wav: a rate of 67108864 Hz"},
      {"a WAV claiming 2^31 - 1 Hz", {QF_MORVANE_VST2, fastest, "OUT"}, "a rate of 2147483647 Hz"},
      {"a WAV claiming 1 Hz", {QF_MORVANE_VST3, slow, "OUT"}, "a rate of 1 Hz" + rates},
      {"a WAV just under 8 kHz", {QF_MORVANE_VST3, under, "OUT"}, "a rate of 7999 Hz" + rates},
      {"an AIFF whose rate is not a number", {QF_MORVANE_VST3, nan, "OUT"}, rates},
      {"an AIFF whose rate is huge", {QF_MORVANE_VST2, huge, "OUT"}, rates},
      // Refused before any plug-in file is looked at.
      {"a rate no host offers, for a plug-in that is not there", {Path("none.vst3"), fast, "OUT"}, rates},
  };
  // Taken once all the inputs above are written, so that from here on any new name comes from a
  // render.
  const auto before = Files();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> args = c.args;
    for (std::string& a : args)
      if (a == "OUT") a = Path("out.wav");
    EXPECT_EQ(Run(args), 1);
    const std::string line = err.str();
    // Counting line ends catches both a message without one and a second line printed on top of
    // the first.
    EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
    EXPECT_NE(line.find(c.says), std::string::npos) << line;
    EXPECT_EQ(Files(), before);
  }
  // Too few arguments, and a block size of zero: these are wrong uses of the command, not failed
  // renders, hence 2 instead of 1.
  EXPECT_EQ(Run({QF_MORVANE_VST3, stereo}), 2);
  EXPECT_EQ(Run({QF_MORVANE_VST3, stereo, Path("out.wav"), "--block", "0"}), 2);
  EXPECT_EQ(Files(), before);
}

// Stopped by any of the signals that end a program from outside, a render leaves neither its
// output nor the unfinished file it writes under a temporary name, and ends as the signal ends it.
TEST_F(RenderFolder, AnInterruptedRenderLeavesNothingBehind) {
  // At the slowest settings this takes seconds; the signal comes as soon as the file is begun.
  const std::string in = WriteDemo("in.wav", 30.0);
  // The render runs as a child, since the signal ends the process that gets it, which would
  // otherwise be the test program. A new child is started for each signal.
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    platform::ChildProcess render({QF_RENDER_PROGRAM, QF_MORVANE_VST3, in, Path("out.wav"), "--param",
                                   "Vrd Quality Mode=Ultra 2", "--param", "OS Mode=4x"},
                                  Path("log.txt"));
    ASSERT_GT(render.Pid(), 0);
    // Spelled as SoundFileWriter spells it: a dot, the output's name, ".partial-" and the writing
    // process's id. For process 1234 that is ".out.wav.partial-1234". A change to the temporary
    // name there has to be made here as well.
    const std::string unfinished = Path(".out.wav.partial-" + std::to_string(render.Pid()));
    // The file's existence is a sufficient sign that the signal may be sent: the writer lists the
    // name with UnfinishedFile before it creates the file, so the handler already knows it.
    ASSERT_TRUE(platform::WaitFor([&] { return fs::exists(unfinished); })) << ReadText(Path("log.txt"));
    render.Signal(signal);
    const std::optional<int> status = render.Wait();
    ASSERT_TRUE(status);
    // The handler raises the signal again after unlinking, so the status must say "ended by this
    // signal" and not "exited". This also fails if the render finished before the signal came, in
    // which case nothing would have been tested.
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == signal) << *status << ReadText(Path("log.txt"));
    EXPECT_FALSE(fs::exists(unfinished));
    EXPECT_FALSE(fs::exists(Path("out.wav")));
  }
}

// A FIFO as input is refused at once, not waited on; an output the file system cannot take says
// why, and leaves nothing behind; the longest name a file may have is a name an output may have.
TEST_F(RenderFolder, OddInputsAndOutputsSayWhat) {
  const std::string in = WriteDemo("in.wav", 1.5);
  // Nothing ever opens this FIFO for writing, so a program that simply opened it for reading would
  // block there.
  ASSERT_EQ(mkfifo(Path("fifo.wav").c_str(), 0600), 0);
  // The FIFO is tried in both places where a path is read: as the input, and as the preset of an
  // otherwise good command. The messages in says are in the same order.
  const std::vector<std::string> fifos[] = {{Path("fifo.wav"), Path("out.wav")},
                                            {in, Path("out.wav"), "--preset", Path("fifo.wav")}};
  const char* says[] = {"fifo.wav: not a sound file (not a regular file)", "fifo.wav: the preset cannot be read"};
  for (int k = 0; k < 2; ++k) {
    // Run as a child so that a program stuck on the FIFO does not hold up the test itself; a
    // missing status is then reported as the failure it is.
    std::vector<std::string> args = {QF_RENDER_PROGRAM, QF_MORVANE_VST2};
    args.insert(args.end(), fifos[k].begin(), fifos[k].end());
    platform::ChildProcess render(args, Path("log.txt"));
    const std::optional<int> status = render.Wait();
    ASSERT_TRUE(status) << "waits for a writer of the FIFO";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1);
    EXPECT_NE(ReadText(Path("log.txt")).find(says[k]), std::string::npos) << ReadText(Path("log.txt"));
  }
  {
    // As a full disk refuses a write: a limit on the file size, its signal ignored, makes writes
    // past it fail (the shell's blocks are of 512 or 1024 bytes: the output needs far more).
    platform::ChildProcess render({"/bin/sh", "-c", "trap '' XFSZ; ulimit -f 64; exec \"$0\" \"$@\"", QF_RENDER_PROGRAM,
                                   QF_MORVANE_VST3, in, Path("out.wav")},
                                  Path("log.txt"));
    // The limit of 64 blocks is 32 or 64 KiB, and 1.5 s of float stereo need 72000 * 8 = 576000
    // bytes, so the write is bound to fail. The shell's exec keeps both the limit and the ignored
    // signal; were the signal not ignored, it would end the program before it could report
    // anything.
    const std::optional<int> status = render.Wait();
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << ReadText(Path("log.txt"));
    // The reason is the system's own text for the failed write, carried through the writer's
    // message, which names the output and not the temporary file.
    EXPECT_NE(ReadText(Path("log.txt")).find("out.wav: cannot be written (File too large)"), std::string::npos)
        << ReadText(Path("log.txt"));
  }
  // The log lies in the same folder and would be listed too. What remains are the two inputs, so
  // neither out.wav nor a partial file was left by the failed write.
  fs::remove(Path("log.txt"));
  EXPECT_EQ(Files(), (std::vector<std::string>{"fifo.wav", "in.wav"}));
  // Asked of the folder's own file system. The check for more than 4 also catches the -1 of a
  // failed query, before the 4 characters of ".wav" are subtracted.
  const long longest = pathconf(folder.c_str(), _PC_NAME_MAX);
  ASSERT_GT(longest, 4);
  // With a limit of 255 this is 251 letters and ".wav". The temporary name adds a dot and a suffix
  // and could not fit uncut: for process 12345 the suffix takes 14 characters, so the writer keeps
  // 255 - 1 - 14 = 240 of the name.
  const std::string name = std::string(static_cast<size_t>(longest) - 4, 'n') + ".wav";
  ASSERT_EQ(Run({QF_MORVANE_VST3, in, Path(name)}), 0) << err.str();
  EXPECT_EQ(Files(), (std::vector<std::string>{"fifo.wav", "in.wav", name}));
}

// The bar goes to the error stream, only where asked for and only for a file long enough to wait
// for; the report on the output stream stays the same.
TEST_F(RenderFolder, ShowsAProgressBarWhileALongFileRenders) {
  const std::string longer = WriteDemo("long.wav", 6.0), shorter = WriteDemo("short.wav", 2.0);
  // A bar is expected only in the first row. The second has a long file but no request, the third
  // a request but a file too short to be worth one.
  struct Case {
    const std::string* in;
    bool asked, shown;
  } const cases[] = {{&longer, true, true}, {&longer, false, false}, {&shorter, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(*c.in + (c.asked ? ", asked for" : ""));
    out.str("");
    err.str("");
    // Called directly, because Run does not pass on the request for a bar; hence the two streams
    // are emptied by hand above.
    ASSERT_EQ(render::RunRenderCommand({QF_MORVANE_VST2, *c.in, Path("out.wav")}, out, err, c.asked), 0) << err.str();
    const std::string bar = err.str();
    // The bar redraws itself with carriage returns, so one in the report would mean that it went
    // to the wrong stream.
    EXPECT_EQ(out.str().find('\r'), std::string::npos);
    if (!c.shown) {
      EXPECT_EQ(bar, "");
      continue;
    }
    // rfind with position 0 can match only at the very start, which makes this a "starts with"
    // test.
    EXPECT_EQ(bar.rfind("\r[", 0), 0u) << bar;
    EXPECT_NE(bar.find("]   0%"), std::string::npos) << bar;
    // The single line end comes after 100 %: until then each redraw overwrites the same line of
    // the terminal, and afterwards the cursor stands on a fresh one.
    EXPECT_NE(bar.find("] 100%\n"), std::string::npos) << bar;
    EXPECT_EQ(bar.back(), '\n');
    EXPECT_EQ(std::count(bar.begin(), bar.end(), '\n'), 1);
  }
}

// The program prints the standard's figure for a stereo file: EBU Tech 3341's first case, a
// 1 kHz sine at -23 dBFS on both channels, reads -23.0 LUFS on its way in.
TEST_F(RenderFolder, PrintsTheLoudnessOfAStereoFileAsTheStandardGivesIt) {
  render::SoundFile sine;
  sine.sampleRate = 48000.0;
  // Five seconds, enough for the loudness range to be measured as well. 48 samples at 48 kHz make
  // one period of 1 kHz, and 10^(-23/20) is a peak of about 0.0708.
  sine.channels.assign(2, std::vector<double>(5 * 48000));
  for (long i = 0; i < 5 * 48000; ++i)
    sine.channels[0][i] = sine.channels[1][i] =
        std::pow(10.0, -23.0 / 20.0) * std::sin(2.0 * std::numbers::pi * i / 48.0);
  std::string error;
  ASSERT_TRUE(render::WriteSoundFile(Path("sine.wav"), sine, &error)) << error;
  ASSERT_EQ(Run({QF_MORVANE_VST2, Path("sine.wav"), Path("out.wav")}), 0) << err.str();
  // The level never changes, so the range is 0.0. The sine's crest falls exactly on a sample, the
  // 12th of 48, so the true peak is the sine's own -23.0. The spaces are part of the check: the
  // figures stand indented under the file's line.
  EXPECT_NE(out.str().find("2 channels, 5.00 s\n       -23.0 LUFS, range 0.0 LU, true peak -23.0 dBTP\n"),
            std::string::npos)
      << out.str();
}

// A file cut short renders what it holds, with the progress bar to 100 %.
TEST_F(RenderFolder, RendersATruncatedFileAsFarAsItsDataGoes) {
  const std::string in = WriteDemo("long.wav", 12.0);
  // Float stereo: 8 bytes a frame; the last three seconds cut off, and a part of a frame.
  fs::resize_file(in, fs::file_size(in) - 3 * 48000 * 8 - 3);
  render::SoundFile truncated;
  std::string error;
  ASSERT_TRUE(render::ReadSoundFile(in, &truncated, &error)) << error;
  // 1152000 bytes are three seconds, and 3 more bytes break the frame before them: 5 of its 8
  // bytes remain, which do not count. So 431999 whole frames are left, while the header was
  // written for 576000.
  ASSERT_EQ(truncated.Frames(), 9 * 48000 - 1);
  out.str("");
  err.str("");
  ASSERT_EQ(render::RunRenderCommand({QF_MORVANE_VST3, in, Path("out.wav")}, out, err, true), 0) << err.str();
  // The bar has to reach 100 % although fewer frames came than the header promised, so the total
  // must follow what was really read.
  EXPECT_NE(err.str().find("] 100%\n"), std::string::npos) << err.str();
  render::SoundFile output;
  ASSERT_TRUE(render::ReadSoundFile(Path("out.wav"), &output, &error)) << error;
  EXPECT_EQ(output.Frames(), truncated.Frames());
  // 431999 frames are 8.99998 s, which rounds to 9.00; the length printed is that of the data, not
  // the 12 s of the header.
  EXPECT_NE(out.str().find("2 channels, 9.00 s\n"), std::string::npos) << out.str();
}

// Ties the listing to a real render: the latency is taken from the report of a render and then
// looked for in the output of --list for the same plug-in file.
TEST_F(RenderFolder, ListsWhatThePluginOffers) {
  const std::string in = WriteDemo("in.wav", 0.2);
  for (const char* plugin : {QF_MORVANE_VST3, QF_MORVANE_VST2}) {
    // The latency listed is the one a render at 48 kHz compensates.
    ASSERT_EQ(Run({plugin, in, Path("out.wav")}), 0) << err.str();
    const size_t at = out.str().find("latency ");
    ASSERT_NE(at, std::string::npos) << out.str();
    // The text between "latency ", which is 8 characters long, and the next space. It is copied
    // out here because the next Run empties the stream.
    const std::string latency = out.str().substr(at + 8, out.str().find(' ', at + 8) - at - 8);
    ASSERT_EQ(Run({plugin, "--list"}), 0) << err.str();
    EXPECT_NE(out.str().find("Morvane by Quenfield"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("Parameters: " + std::to_string(Morvane::kNumParameters)), std::string::npos);
    EXPECT_NE(out.str().find("(side chain)"), std::string::npos);
    EXPECT_NE(out.str().find("Latency: " + latency + " samples"), std::string::npos) << out.str();
  }
}

// The four bytes of v, most significant first, whatever the machine's own order: 1 becomes 00 00
// 00 01. The braces build the string from characters, so zero bytes are kept and do not end it.
std::string BigEndian(uint32_t v) { return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; }

// A VST2 program file around a list of values or a chunk.
std::string Fxp(bool chunk, const std::vector<float>& values, const std::vector<uint8_t>& data) {
  std::string body;
  // A chunk has its length in front of it, as nothing else tells how long it is. A list needs
  // none: the number of parameters in the header gives it.
  if (chunk) {
    body = BigEndian(static_cast<uint32_t>(data.size())) + std::string(data.begin(), data.end());
  } else {
    for (float v : values) {
      uint32_t bits;
      // Copies the float's bit pattern rather than converting its value: 1.0 is stored as 3F 80 00
      // 00.
      std::memcpy(&bits, &v, 4);
      body += BigEndian(bits);
    }
  }
  // The name field is 28 bytes whatever the name. Replacing four zeros by four letters keeps that
  // length; a name of another length must replace as many zeros as it has letters.
  std::string name(28, '\0');
  name.replace(0, 4, "Mine");
  const std::string rest = std::string(chunk ? "FPCh" : "FxCk") + BigEndian(1) + "QV34" + BigEndian(10301) +
                           BigEndian(static_cast<uint32_t>(Morvane::kNumParameters)) + name + body;
  // The size counts what comes after the size field itself. With n values in a list that is 48 +
  // 4n: five fields of 4 bytes, the 28 of the name and the values.
  return "CcnK" + BigEndian(static_cast<uint32_t>(rest.size())) + rest;
}

// A preset of each kind sets "Gain 1" to -6 dB and "Type 1" to "A-Low Shelf", on either file.
TEST_F(RenderFolder, PresetsOfEachKindSetTheParameters) {
  PresetDocument document("Quenfield", "Morvane", "1.3.1");
  document.presetName = "Mine";
  // Plain values, not normalised ones: -6.0 is in dB, and 3.0 is the place of "A-Low Shelf" among
  // the value texts, counted from 0.
  document.entries = {{"Gain 1", -6.0}, {"Type 1", 3.0}};
  std::string xml;
  ASSERT_TRUE(document.Print(xml));
  std::ofstream(Path("mine.tps")) << xml;

  std::string error;
  // One VST2 instance, set by typed text, supplies the contents of both program files: its
  // normalised values for the list and its saved state for the chunk. The XML preset above is
  // built separately from the same two settings.
  auto reference = render::LoadPluginFile(QF_MORVANE_VST2, &error);
  ASSERT_TRUE(reference) << error;
  auto source = reference->CreateInstance();
  ASSERT_TRUE(render::ApplyParameterSetting(*source, "Gain 1=-6", &error)) << error;
  ASSERT_TRUE(render::ApplyParameterSetting(*source, "Type 1=A-Low Shelf", &error)) << error;
  std::vector<float> values;
  for (int i = 0; i < Morvane::kNumParameters; ++i) values.push_back(static_cast<float>(source->GetParameter(i)));
  std::vector<uint8_t> state;
  // A program file holds one program's chunk.
  ASSERT_TRUE(static_cast<vst2::Vst2Plugin*>(source.get())->SaveChunk(true, &state));
  std::ofstream(Path("list.fxp"), std::ios::binary) << Fxp(false, values, {});
  std::ofstream(Path("chunk.fxp"), std::ios::binary) << Fxp(true, {}, state);
  std::ofstream(Path("other.tps")) << "<NotAPreset/>";

  for (const char* file : {QF_MORVANE_VST3, QF_MORVANE_VST2}) {
    for (const char* preset : {"mine.tps", "list.fxp", "chunk.fxp"}) {
      SCOPED_TRACE(std::string(file) + " " + preset);
      // Loaded anew for each preset, so no value set by the one before can make a preset that does
      // nothing look right. The module is declared before the plug-in and is thus destroyed after
      // it.
      auto module = render::LoadPluginFile(file, &error);
      ASSERT_TRUE(module) << error;
      auto plugin = module->CreateInstance();
      ASSERT_TRUE(render::ApplyPresetFile(*plugin, Path(preset), &error)) << error;
      const int gain = render::FindParameter(*plugin, "Gain 1"), type = render::FindParameter(*plugin, "Type 1");
      // Compared as text, because the presets store their values in different forms: plain
      // numbers, floats and a state. The text is the same as long as each lands on the right
      // setting.
      EXPECT_EQ(plugin->ParameterText(gain, plugin->GetParameter(gain)), "-6.00");
      EXPECT_EQ(plugin->ParameterText(type, plugin->GetParameter(type)), "A-Low Shelf");
    }
  }
  // A well-formed XML file that is no preset is refused with the plug-in's name in the message,
  // and before any output appears.
  EXPECT_EQ(Run({QF_MORVANE_VST3, WriteDemo("in.wav", 0.2), Path("out.wav"), "--preset", Path("other.tps")}), 1);
  EXPECT_NE(err.str().find("not a preset of Morvane"), std::string::npos) << err.str();
  EXPECT_FALSE(fs::exists(Path("out.wav")));
}

// The editor opens in the host side's window, whatever window system the plug-in file carries,
// and is saved as the host sees it: at the size it asks for, when a host set its scale.
TEST_F(RenderFolder, SavesTheEditorOfEitherFileAsAPng) {
  const std::string in = WriteDemo("in.wav", 0.2);
  // Both formats at the plain size and at one and a half times; for 1.5 the scale is set through
  // the parameter's text "150%".
  for (const auto& [plugin, scale] : {std::pair{QF_MORVANE_VST3, 1.0}, std::pair{QF_MORVANE_VST2, 1.0},
                                      std::pair{QF_MORVANE_VST3, 1.5}, std::pair{QF_MORVANE_VST2, 1.5}}) {
    SCOPED_TRACE(std::string(plugin) + " at " + std::to_string(scale));
    const std::string png = Path("editor.png");
    std::vector<std::string> args = {plugin, in, Path("out.wav"), "--editor-png", png};
    if (scale != 1.0) args.insert(args.end(), {"--param", "GUI Scale=150%"});
    ASSERT_EQ(Run(args), 0) << err.str();
    std::ifstream file(png, std::ios::binary);
    // A PNG starts with 8 bytes of signature, of which the second to fourth are the letters PNG.
    // Then come 4 bytes of length and the 4 of the first chunk's id, so the width is at byte 16
    // and the height at byte 20, both with the most significant byte first.
    unsigned char header[24] = {};
    file.read(reinterpret_cast<char*>(header), sizeof header);
    // A read of fewer than 24 bytes fails the stream too, so this covers a missing file as well as
    // one that was cut off.
    ASSERT_TRUE(file) << "no PNG written";
    EXPECT_EQ(std::string(reinterpret_cast<char*>(header + 1), 3), "PNG");
    const auto number = [&](int at) {
      return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3];
    };
    EXPECT_EQ(number(16), static_cast<int>(scale * Morvane::kEditorWidth));
    EXPECT_EQ(number(20), static_cast<int>(scale * Morvane::kEditorHeight));
    // The editor has drawn: not every pixel is left transparent.
    file.seekg(0);
    // The whole file, from the start once more, since the header check moved the stream on.
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const auto picture = platform::RasterDecodePng(bytes.data(), bytes.size());
    ASSERT_NE(picture, nullptr);
    long opaque = 0;
    for (int y = 0; y < picture->Height(); ++y)
      for (int x = 0; x < picture->Width(); ++x) opaque += (picture->Pixel(x, y) >> 24) == 0xff;
    EXPECT_GT(opaque, 0);
    // Drawn to its far corner: the editor fills the window it asked for.
    EXPECT_EQ(picture->Pixel(picture->Width() - 1, picture->Height() - 1) >> 24, 0xffu);
    // Removed so that the next pass cannot succeed on the picture of this one.
    fs::remove(png);
  }
}

// An impulse comes out where it went in, whatever the latency and the block size, and the tail
// plays out past the end.
TEST(Renderer, CompensatesTheLatencyAndFlushesTheTail) {
  // The latencies lie below, just above and well above the block size: 37 fits in a block of 100,
  // 513 passes one of 512 by a single frame, and 1000 takes nearly two blocks. A tail of 700 also
  // outlasts a block.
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
    // On the very last input frame, so with any latency it leaves the plug-in only after the input
    // has ended. It is lost if the renderer does not go on feeding silence.
    input.channels[1][2999] = -0.5;
    DelayPlugin plugin(c.latency, c.tail);
    render::RenderOptions options;
    options.blockFrames = c.block;
    ASSERT_TRUE(render::PrepareForRender(plugin, input.sampleRate, options));
    render::SoundFile output;
    std::string error;
    ASSERT_TRUE(render::Render(plugin, input, nullptr, options, &output, &error)) << error;
    EXPECT_EQ(plugin.maxBlock, c.block);
    // The tail lengthens the output while the latency does not: with a latency of 37 and a tail of
    // 250 it has 3250 frames, not 3287.
    ASSERT_EQ(output.Frames(), 3000 + c.tail);
    std::vector<double> left(output.Frames(), 0.0), right(output.Frames(), 0.0);
    left[1200] = 1.0;
    right[2999] = -0.5;
    // DelayPlugin's echo, at half level and tail frames later. With a tail of 250 the right
    // channel's falls on frame 3249, the last of 3250, so the tail must be played out to its very
    // end. Without a tail the plug-in adds no echo.
    if (c.tail > 0) {
      left[1200 + c.tail] += 0.5;
      right[2999 + c.tail] += -0.25;
    }
    // Exact comparison is possible because 1, 0.5 and 0.25 are held exactly in either sample size.
    EXPECT_EQ(output.channels[0], left);
    EXPECT_EQ(output.channels[1], right);
  }
}

// A source that ends before it expected to: the render stops with the input, plus latency and
// tail, and the progress ends where the render does.
TEST(Renderer, EndsWithAnInputShorterThanItsClaim) {
  render::SoundFile input;
  input.sampleRate = 48000.0;
  input.channels.assign(2, std::vector<double>(1000, 0.25));
  // Gives the memory's 1000 frames but claims 5000, as a sound file cut short does through its
  // header. Nothing but the claim is overridden.
  struct Claiming : render::MemorySource {
    using MemorySource::MemorySource;
    long ExpectedFrames() const override { return 5000; }
  } source(input);
  DelayPlugin plugin(100, 50);
  render::RenderOptions options;
  options.blockFrames = 256;
  ASSERT_TRUE(render::PrepareForRender(plugin, input.sampleRate, options));
  render::SoundFile output;
  render::MemorySink sink(&output, 2, 0);
  std::vector<std::pair<long, long>> progress;
  std::string error;
  long frames = 0;
  ASSERT_TRUE(render::Render(plugin, source, nullptr, options, sink, &error,
                             [&](long done, long total) { progress.emplace_back(done, total); }, &frames))
      << error;
  // 1000 frames of input and 50 of tail; the 100 of latency are cut from the start and not
  // counted.
  EXPECT_EQ(frames, 1050);
  EXPECT_EQ(output.Frames(), 1050);
  ASSERT_FALSE(progress.empty());
  // Progress counts the frames put through the plug-in, latency included: 1000 + 100 + 50 = 1150.
  // The total has to come down from the claimed length to this, so that done and total meet.
  EXPECT_EQ(progress.back(), std::make_pair(1150L, 1150L));
  // A bar drawn from these numbers must not run backwards, even when the claim turns out to be
  // wrong.
  for (size_t i = 1; i < progress.size(); ++i) EXPECT_GE(progress[i].first, progress[i - 1].first);
}

// A side chain of fewer channels than the plug-in's side-chain bus leaves the rest silent: it
// renders as the same side chain with silent channels added.
TEST(Renderer, FeedsSilenceWhereTheSideChainHasNoChannel) {
  const render::SoundFile input = render::MakeDemoSignal(48000.0, 0.5);
  render::SoundFile mono = input, padded = input;
  mono.channels.resize(1);
  // Reversed, so that the side chain differs from the input; otherwise a render that used the
  // input in its place could pass.
  std::reverse(mono.channels[0].begin(), mono.channels[0].end());
  padded.channels = {mono.channels[0], std::vector<double>(mono.channels[0].size(), 0.0)};
  std::string error;
  auto module = render::LoadPluginFile(QF_MORVANE_VST3, &error);
  ASSERT_TRUE(module) << error;
  render::SoundFile outputs[3];
  // The third render has no side chain at all and is there for contrast: without it, a plug-in
  // that ignored its side chain would pass the first comparison.
  const render::SoundFile* sides[3] = {&mono, &padded, nullptr};
  for (int k = 0; k < 3; ++k) {
    // A fresh instance for each render, so that no filter or detector state carries over from one
    // to the next.
    auto plugin = module->CreateInstance();
    render::RenderOptions options;
    ASSERT_TRUE(render::PrepareForRender(*plugin, input.sampleRate, options));
    // The factory program's dynamic bands follow their detector, which the side chain then feeds.
    ASSERT_TRUE(render::ApplyProgram(*plugin, "1", &error)) << error;
    ASSERT_TRUE(render::ApplyParameterSetting(*plugin, "SC Toggle=On", &error)) << error;
    ASSERT_TRUE(render::Render(*plugin, input, sides[k], options, &outputs[k], &error)) << error;
  }
  EXPECT_EQ(outputs[0].channels, outputs[1].channels);
  // The side chain is heard: without it the render differs.
  EXPECT_NE(outputs[0].channels, outputs[2].channels);
}

// Settings that change the latency reach the processor in a block; the latency compensated is the
// one the plug-in reports for them, also where it tells of it only when restarted.
TEST(Renderer, CompensatesTheLatencyTheSettingsBring) {
  render::SoundFile input;
  input.sampleRate = 48000.0;
  input.channels.assign(2, std::vector<double>(4000, 0.0));
  input.channels[0][1500] = 1.0;
  DelayPlugin plugin(100, 0);
  // 300 frames more for each step of "Mode". DelayPlugin takes the step up while it processes and
  // adds its latency on the next activation, so the renderer has to run a block and restart it
  // before it asks for the latency.
  plugin.modeLatency = 300;
  render::RenderOptions options;
  ASSERT_TRUE(render::PrepareForRender(plugin, input.sampleRate, options));
  std::string error;
  ASSERT_TRUE(render::ApplyParameterSetting(plugin, "Mode=Hard", &error)) << error;
  render::SoundFile output;
  ASSERT_TRUE(render::Render(plugin, input, nullptr, options, &output, &error)) << error;
  // "Hard" is step 2, hence 100 + 2 * 300 = 700.
  EXPECT_EQ(plugin.LatencySamples(), 700);
  std::vector<double> left(4000, 0.0);
  // The impulse stays at 1500. Had the renderer gone by the latency from before the setting, it
  // would skip 100 frames of a delay of 700 and the impulse would come out at 2100.
  left[1500] = 1.0;
  EXPECT_EQ(output.channels[0], left);
}

// Morvane's files take typed values by one rule, whatever the format: a number in the units of a
// continuous parameter that has value texts too, and nothing out of range, not finite or in
// another unit, with the range in the message.
TEST(PluginSettings, MorvaneTakesTheSameTypedValuesInEitherFormat) {
  // Accepted values are checked by the text the plug-in then shows, so "2.5k" must be understood
  // as 2500 and "slow" must find "Slow". For refused ones the message is checked, with the reason
  // and the range in the parameter's own terms.
  struct Case {
    const char* setting;
    bool taken;
    const char* shows;  // the value's text, or what the refusal says
  } const cases[] = {
      {"Vrd Mix=30", true, "30"},
      {"Vrd Mix=Dry", true, "Dry"},
      {"Vrd Attack=12.5", true, "12.5"},
      {"Vrd Release=slow", true, "Slow"},
      {"Vrd Selectivity=40 %", true, "40"},
      {"Vrd Max GR=-20", true, "-20.0"},
      {"Vrd Max GR=off", true, "OFF"},
      {"Freq 1=2.5k", true, "2500.000"},
      {"OS Mode=4x", true, "4x"},
      {"Gain 1=nan", false, "\"Gain 1\": nan is not a number (-48.00 to 30.00 dB)"},
      {"Gain 1=inf", false, "\"Gain 1\": inf is out of range (-48.00 to 30.00 dB)"},
      {"Gain 1=1e999", false, "1e999 is out of range"},
      {"Gain 1=1000000000000000000000000000000", false, "out of range (-48.00 to 30.00 dB)"},
      {"Gain 1=3 Hz", false, "\"Gain 1\": 3 Hz is in the wrong unit (-48.00 to 30.00 dB)"},
      {"Vrd Mix=130", false, "\"Vrd Mix\": 130 is out of range (Dry to Wet)"},
      {"OS Mode=99", false, "\"OS Mode\": 99 is out of range (Off to 4x)"},
      {"OS Mode=-1", false, "\"OS Mode\": -1 is out of range (Off to 4x)"},
      {"OS Mode=8x", false, "\"OS Mode\": 8x is out of range (Off to 4x)"},
  };
  std::string error;
  for (const char* file : {QF_MORVANE_VST3, QF_MORVANE_VST2}) {
    auto module = render::LoadPluginFile(file, &error);
    ASSERT_TRUE(module) << error;
    auto plugin = module->CreateInstance();
    // The cases share one instance, so values add up from row to row; each row therefore looks
    // only at its own parameter.
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(file) + ": " + c.setting);
      const std::string name = std::string(c.setting).substr(0, std::string(c.setting).find('='));
      const int index = render::FindParameter(*plugin, name);
      ASSERT_GE(index, 0);
      // Kept to show that a refused setting leaves the parameter exactly as it was, not clamped to
      // the nearest limit.
      const double before = plugin->GetParameter(index);
      // Emptied so that a message found below must come from this setting and not from the row
      // before.
      error.clear();
      ASSERT_EQ(render::ApplyParameterSetting(*plugin, c.setting, &error), c.taken) << error;
      if (c.taken) {
        EXPECT_EQ(plugin->ParameterText(index, plugin->GetParameter(index)), c.shows);
      } else {
        EXPECT_NE(error.find(c.shows), std::string::npos) << error;
        EXPECT_EQ(plugin->GetParameter(index), before);
      }
    }
  }
}

// The same rules on DelayPlugin, whose ranges are simple enough to work out. Gain runs from -24 to
// 24 dB, so 12 is (12 + 24) / 48 = 0.75, and "0.012k" is the same 12. Mode has three steps, so
// "soft" is 1 / 2 = 0.5 and 2 is 1.0.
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
      {"Gain=0.012k", true, 0, 0.75, ""},
      {"Mode=2", true, 1, 1.0, ""},
      {"Gain=30", false, 0, 0.0, "\"Gain\": 30 is out of range (-24.0 dB to 24.0 dB)"},
      {"Gain=-100", false, 0, 0.0, "out of range"},
      {"Gain=inf", false, 0, 0.0, "inf is out of range (-24.0 dB to 24.0 dB)"},
      {"Gain=1e999", false, 0, 0.0, "out of range"},
      {"Gain=nan", false, 0, 0.0, "\"Gain\": nan is not a number (-24.0 dB to 24.0 dB)"},
      {"Gain=3 Hz", false, 0, 0.0, "\"Gain\": 3 Hz is in the wrong unit (-24.0 dB to 24.0 dB)"},
      {"Gain=loud", false, 0, 0.0, "unknown value \"loud\" (a number from -24.0 dB to 24.0 dB)"},
      {"Mode=Medium", false, 1, 0.0, "one of: Off, Soft, Hard"},
      {"Mode=99", false, 1, 0.0, "\"Mode\": 99 is out of range (Off to Hard)"},
      {"Mode=-1", false, 1, 0.0, "out of range"},
      {"Mode=8x", false, 1, 0.0, "out of range"},
      {"Volume=3", false, 0, 0.0, "unknown parameter \"Volume\""},
      {"Gain", false, 0, 0.0, "NAME=VALUE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    // -1 lies outside the normalised range of 0 to 1, so any write shows. Both values are set, to
    // catch a refused setting that wrote to the other parameter.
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
  // The listing turns the normalised defaults into text: Gain's 0.5 is -24 + 48 * 0.5 = 0.0 dB,
  // and a stepped parameter has its value texts listed as well.
  const std::string list = render::DescribePlugin(plugin);
  EXPECT_NE(list.find("\"Gain\"  -24.0 dB to 24.0 dB, default 0.0 dB, unit dB"), std::string::npos) << list;
  EXPECT_NE(list.find("\"Mode\"  Off to Hard, default Off, values: Off | Soft | Hard"), std::string::npos) << list;
}

// Figures that do not exist are said in words; samples that are not finite are counted and
// measured as silence, so that the rest of the figures are those of the signal around them.
TEST(Loudness, SaysWhatDoesNotExistAndLeavesOutWhatIsNotFinite) {
  // Measures a whole file and returns its figures. Its 512-frame blocks end with a shorter one:
  // the 288000 frames of six seconds leave 256 for the last.
  const auto measure = [](const render::SoundFile& file) {
    render::LoudnessMeasurement measurement(file.sampleRate, file.NumChannels());
    std::vector<const double*> channels;
    for (const auto& channel : file.channels) channels.push_back(channel.data());
    // In blocks, as a render measures.
    for (long at = 0; at < file.Frames(); at += 512) {
      std::vector<const double*> block;
      for (const double* channel : channels) block.push_back(channel + at);
      measurement.Add(block.data(), std::min<long>(512, file.Frames() - at));
    }
    return measurement.Figures();
  };
  const render::SoundFile music = render::MakeDemoSignal(48000.0, 6.0);
  const render::LoudnessFigures clean = measure(music);
  ASSERT_TRUE(clean.hasIntegrated && clean.hasRange && clean.hasPeak);
  EXPECT_EQ(clean.nonFinite, 0);
  const std::string line = render::FormatLoudness(clean);
  EXPECT_NE(line.find(" LUFS, range "), std::string::npos) << line;
  EXPECT_NE(line.find(" LU, true peak "), std::string::npos) << line;
  EXPECT_EQ(line.find("not finite"), std::string::npos) << line;

  // Two copies that differ in four places: one has zeros there, the other infinities and values
  // that are not numbers. Each channel has two, 7 frames after those of the other, so that a bad
  // sample in one channel must not silence its neighbour.
  render::SoundFile silenced = music, poisoned = music;
  for (const long at : {48000L, 150000L}) silenced.channels[0][at] = silenced.channels[1][at + 7] = 0.0;
  poisoned.channels[0][48000] = std::nan("");
  poisoned.channels[1][48007] = HUGE_VAL;
  poisoned.channels[0][150000] = -HUGE_VAL;
  poisoned.channels[1][150007] = std::nan("");
  const render::LoudnessFigures expected = measure(silenced), got = measure(poisoned);
  EXPECT_EQ(got.nonFinite, 4);
  // Equal without tolerance: leaving a sample out has to be the very same calculation as measuring
  // a zero, not something close to it.
  EXPECT_EQ(got.integratedLufs, expected.integratedLufs);
  EXPECT_EQ(got.rangeLu, expected.rangeLu);
  EXPECT_EQ(got.truePeakDbtp, expected.truePeakDbtp);
  EXPECT_EQ(render::FormatLoudness(got), render::FormatLoudness(expected) + ", 4 samples not finite (left out)");

  // One second is enough for an integrated loudness, which is gated in blocks of 400 ms, but not
  // for a range, which is built on windows of 3 s. Silence has neither, and no peak that can be
  // given in dB.
  render::SoundFile brief = render::MakeDemoSignal(48000.0, 1.0), silence = brief;
  for (auto& channel : silence.channels) std::fill(channel.begin(), channel.end(), 0.0);
  const std::string briefLine = render::FormatLoudness(measure(brief));
  EXPECT_NE(briefLine.find(" LUFS, no loudness range (too short or too quiet), true peak "), std::string::npos)
      << briefLine;
  EXPECT_EQ(render::FormatLoudness(measure(silence)),
            "no integrated loudness or loudness range (too short or too quiet), no true peak (silence)");
  // One bad sample, for the singular in the message; the four above take the plural.
  brief.channels[1][100] = std::nan("");
  EXPECT_NE(render::FormatLoudness(measure(brief)).find("dBTP, 1 sample not finite (left out)"), std::string::npos);
}

// The EBU's loudness cases (Tech 3341 1 to 6, Tech 3342 1 to 4) and noise at every width, each
// file's printed figures beside libebur128 measuring the same samples with the channels weighted
// as the file's width names them: mono and stereo at 1, L R C LFE Ls Rs with the LFE left out and
// the surrounds at 1.41, the channels past 5.1 at 1, and only the first ten measured.
struct PrintedLoudnessCase {
  // Becomes a part of the test's name, so it has to be unique and made of letters, digits and
  // underscores.
  const char* name;
  std::function<render::SoundFile()> make;  // made by the case that measures it
  double integrated, range;                 // what the documents give, where they give it (NAN elsewhere)
};

// 1 kHz sines, each part's level per channel (-inf for silence), one continuous phase.
render::SoundFile Sines(int channels, const std::vector<std::pair<double, std::vector<double>>>& parts) {
  render::SoundFile file;
  file.sampleRate = 48000.0;
  file.channels.resize(static_cast<size_t>(channels));
  double period[48];  // 1 kHz is 48 samples
  for (int i = 0; i < 48; ++i) period[i] = std::sin(2.0 * std::numbers::pi * i / 48.0);
  long at = 0;
  for (const auto& [seconds, levels] : parts)
    for (int c = 0; c < channels; ++c) {
      // From dB to a peak amplitude: -20 gives 0.1, and -inf gives 0, which is silence.
      const double gain = std::pow(10.0, levels[c] / 20.0);
      for (long i = 0; i < std::lround(seconds * file.sampleRate); ++i)
        file.channels[c].push_back(gain * period[(at + i) % 48]);
      // Moves on only after the last channel, so that all channels of a part start at the same
      // place in the period, and the next part takes up the phase where this one ended.
      if (c == channels - 1) at += std::lround(seconds * file.sampleRate);
    }
  return file;
}
render::SoundFile StereoSines(const std::vector<std::pair<double, double>>& parts) {
  std::vector<std::pair<double, std::vector<double>>> both;
  for (const auto& [seconds, level] : parts) both.push_back({seconds, {level, level}});
  return Sines(2, both);
}
// White noise at levels that differ from channel to channel, 10 dB quieter after 4 s, with a
// sine on the first channel at a sixth of the rate whose peaks fall between samples.
render::SoundFile Noise(int channels) {
  render::SoundFile file;
  file.sampleRate = 48000.0;
  file.channels.assign(static_cast<size_t>(channels), std::vector<double>(8 * 48000));
  // A fixed seed gives the same noise on each run, and adding the channel count gives each width a
  // different one.
  uint32_t state = 12345u + static_cast<uint32_t>(channels);
  for (int c = 0; c < channels; ++c)
    for (long i = 0; i < 8 * 48000; ++i) {
      // Unsigned arithmetic wraps at 2^32 by definition, which keeps the sequence the same on
      // every machine. Divided by 2^32 and less 0.5, the state becomes a sample from -0.5 up to,
      // but not including, 0.5.
      state = state * 1664525u + 1013904223u;
      const double white = static_cast<double>(state) / 4294967296.0 - 0.5;
      // The level falls by 3 dB per channel and starts again after five: channel 0 is at -12 dB,
      // channel 4 at -24, channel 5 at -12. A weight given to the wrong channel thus changes the
      // sum. The factor 0.316 is the 10 dB drop.
      file.channels[c][i] = std::pow(10.0, (-12.0 - 3.0 * (c % 5)) / 20.0) * (i < 4 * 48000 ? 1.0 : 0.316) * white;
    }
  // Six samples a period, shifted by 60 degrees, so the samples hit 60, 120 and 180 degrees and
  // never 90. They reach 0.866 of the crest, 1.25 dB short of it, which a meter that looks only at
  // the samples would miss.
  for (long i = 0; i < 8 * 48000; ++i)
    file.channels[0][i] += 0.3 * std::sin(2.0 * std::numbers::pi * i / 6.0 + std::numbers::pi / 3.0);
  return file;
}

// Loudness adds energy, so one channel at -23 dBFS reads 3 dB below two: -26. In case 6 the
// weighted energies add up to about 0.00997, against 0.01002 for stereo at -23, hence the same
// reading. The loud LFE must change nothing. The ranges of the Tech3342 rows are the distance
// between the levels, such as 10 between -20 and -30.
const PrintedLoudnessCase kPrintedLoudnessCases[] = {
    {"Tech3341_1",
     [] {
       return StereoSines({{20.0, -23.0}});
     },
     -23.0, NAN},
    {"Tech3341_2",
     [] {
       return StereoSines({{20.0, -33.0}});
     },
     -33.0, NAN},
    {"Tech3341_3",
     [] {
       return StereoSines({{10.0, -36.0}, {60.0, -23.0}, {10.0, -36.0}});
     },
     -23.0, NAN},
    {"Tech3341_4",
     [] {
       return StereoSines({{10.0, -72.0}, {10.0, -36.0}, {60.0, -23.0}, {10.0, -36.0}, {10.0, -72.0}});
     },
     -23.0, NAN},
    {"Tech3341_5",
     [] {
       return StereoSines({{20.0, -26.0}, {20.1, -20.0}, {20.0, -26.0}});
     },
     -23.0, NAN},
    {"Tech3341_6",
     [] {
       return Sines(5, {{20.0, {-28.0, -28.0, -24.0, -30.0, -30.0}}});
     },
     -23.0, NAN},
    {"Tech3341_6_with_a_loud_LFE",
     [] {
       return Sines(6, {{20.0, {-28.0, -28.0, -24.0, -12.0, -30.0, -30.0}}});
     },
     -23.0, NAN},
    {"Tech3341_1_in_mono",
     [] {
       return Sines(1, {{20.0, {-23.0}}});
     },
     -26.0, NAN},
    {"Tech3342_1",
     [] {
       return StereoSines({{20.0, -20.0}, {20.0, -30.0}});
     },
     NAN, 10.0},
    {"Tech3342_2",
     [] {
       return StereoSines({{20.0, -20.0}, {20.0, -15.0}});
     },
     NAN, 5.0},
    {"Tech3342_3",
     [] {
       return StereoSines({{20.0, -40.0}, {20.0, -20.0}});
     },
     NAN, 20.0},
    {"Tech3342_4",
     [] {
       return StereoSines({{20.0, -50.0}, {20.0, -35.0}, {20.0, -20.0}, {20.0, -35.0}, {20.0, -50.0}});
     },
     NAN, 15.0},
    {"Noise_1", [] { return Noise(1); }, NAN, NAN},
    {"Noise_2", [] { return Noise(2); }, NAN, NAN},
    {"Noise_3", [] { return Noise(3); }, NAN, NAN},
    {"Noise_4", [] { return Noise(4); }, NAN, NAN},
    {"Noise_5", [] { return Noise(5); }, NAN, NAN},
    {"Noise_6", [] { return Noise(6); }, NAN, NAN},
    {"Noise_8", [] { return Noise(8); }, NAN, NAN},
    {"Noise_12", [] { return Noise(12); }, NAN, NAN},
};

// The role libebur128 is to give each channel of a file of this width, which decides its weight.
// At least one channel is required, as the count picks the row.
std::vector<int> ReferenceChannels(int channels) {
  static const std::vector<int> kLayouts[] = {
      {EBUR128_CENTER},
      {EBUR128_LEFT, EBUR128_RIGHT},
      {EBUR128_LEFT, EBUR128_RIGHT, EBUR128_CENTER},
      {EBUR128_LEFT, EBUR128_RIGHT, EBUR128_LEFT_SURROUND, EBUR128_RIGHT_SURROUND},
      {EBUR128_LEFT, EBUR128_RIGHT, EBUR128_CENTER, EBUR128_LEFT_SURROUND, EBUR128_RIGHT_SURROUND},
      {EBUR128_LEFT, EBUR128_RIGHT, EBUR128_CENTER, EBUR128_UNUSED, EBUR128_LEFT_SURROUND, EBUR128_RIGHT_SURROUND},
  };
  // Rows 0 to 4 serve one to five channels and the last row six or more, whose first six are taken
  // as 5.1.
  std::vector<int> layout = kLayouts[std::min(channels, 6) - 1];
  // The centre role stands for a weight of 1. With 12 channels, indexes 6 to 9 get it and 10 and
  // 11 are left out, which makes ten channels looked at in all.
  for (int c = 6; c < channels; ++c) layout.push_back(c < 10 ? EBUR128_CENTER : EBUR128_UNUSED);
  return layout;
}

// The parameter is an index into kPrintedLoudnessCases, so a file is made only when its own test
// runs, and not for the whole table at once.
class PrintedLoudness : public ::testing::TestWithParam<int> {};

// Sends the same float samples to our measurement and to libebur128, then reads our figures back
// from the printed line, so that the formatting is tested along with the numbers.
TEST_P(PrintedLoudness, ReadsAsLibebur128AndTheStandards) {
  const PrintedLoudnessCase& c = kPrintedLoudnessCases[GetParam()];
  const render::SoundFile file = c.make();
  const int channels = file.NumChannels();
  // As a render measures its input: float blocks on their way from the source.
  render::LoudnessMeasurement measurement(file.sampleRate, channels);
  render::MemorySource memory(file);
  render::MeasuredSource source(memory, measurement);
  std::vector<std::vector<float>> block(static_cast<size_t>(channels), std::vector<float>(512));
  std::vector<float*> pointers;
  for (auto& channel : block) pointers.push_back(channel.data());
  ebur128_state* reference =
      ebur128_init(static_cast<unsigned>(channels), 48000, EBUR128_MODE_I | EBUR128_MODE_LRA | EBUR128_MODE_TRUE_PEAK);
  ASSERT_NE(reference, nullptr);
  const std::vector<int> layout = ReferenceChannels(channels);
  // The roles are set before any frame is added, since the weights are applied as the frames go
  // in.
  for (int ch = 0; ch < channels; ++ch) ebur128_set_channel(reference, static_cast<unsigned>(ch), layout[ch]);
  std::vector<float> interleaved;
  // Reading through source feeds our measurement on the way; the same block is then interleaved,
  // which is the order libebur128 takes. The read returns 0 at the end, and the last block may be
  // shorter than 512.
  for (long got; (got = source.Read(pointers.data(), 512)) > 0;) {
    interleaved.clear();
    for (long i = 0; i < got; ++i)
      for (int ch = 0; ch < channels; ++ch) interleaved.push_back(block[ch][i]);
    ASSERT_EQ(ebur128_add_frames_float(reference, interleaved.data(), static_cast<size_t>(got)), EBUR128_SUCCESS);
  }
  double integrated = 0.0, range = 0.0, peak = 0.0;
  ebur128_loudness_global(reference, &integrated);
  ebur128_loudness_range(reference, &range);
  // Taken over the first ten channels, the same ones our measurement looks at, and as an
  // amplitude; it is turned into dB where it is compared.
  for (int ch = 0; ch < std::min(channels, 10); ++ch) {
    double channelPeak = 0.0;
    ebur128_true_peak(reference, static_cast<unsigned>(ch), &channelPeak);
    peak = std::max(peak, channelPeak);
  }
  ebur128_destroy(&reference);

  const std::string line = render::FormatLoudness(measurement.Figures());
  // All three figures must be there: where one does not exist the line has words in its place, and
  // fewer than three numbers are read.
  double printedIntegrated = 0.0, printedRange = 0.0, printedPeak = 0.0;
  ASSERT_EQ(std::sscanf(line.c_str(), "%lf LUFS, range %lf LU, true peak %lf dBTP", &printedIntegrated, &printedRange,
                        &printedPeak),
            3)
      << line;
  // The line has one decimal, so rounding alone can account for 0.05 of the tolerance.
  EXPECT_NEAR(printedIntegrated, integrated, 0.1) << line;
  EXPECT_NEAR(printedRange, range, 0.1) << line;
  EXPECT_NEAR(printedPeak, 20.0 * std::log10(peak), 0.2) << line;
  // A case without a documented figure has NAN here and is judged against libebur128 alone.
  if (!std::isnan(c.integrated)) {
    EXPECT_NEAR(printedIntegrated, c.integrated, 0.1) << line;
  }
  if (!std::isnan(c.range)) {
    EXPECT_NEAR(printedRange, c.range, 1.0) << line;
  }
}

// The range stops short of its end, which is the table's size, so a new row is picked up without
// any change here.
INSTANTIATE_TEST_SUITE_P(Cases, PrintedLoudness,
                         ::testing::Range(0, static_cast<int>(std::size(kPrintedLoudnessCases))),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(kPrintedLoudnessCases[info.param].name);
                         });

// Streamed in blocks that do not divide the reader's chunks, files of each channel count and
// encoding give back what was written, in either sample size; a writer left uncommitted leaves
// nothing behind, under the file's name or a temporary one.
TEST(SoundFile, StreamsEveryChannelCountAndEncoding) {
  const fs::path folder = fs::path(::testing::TempDir()) / ("qf_render_stream_" + std::to_string(getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  // The formats are what the reader must report back, so each row gives both the file type and the
  // sample encoding.
  struct Case {
    const char* name;
    int channels, format;
  } const cases[] = {{"mono.wav", 1, SF_FORMAT_WAV | SF_FORMAT_FLOAT},
                     {"stereo.wav", 2, SF_FORMAT_WAV | SF_FORMAT_FLOAT},
                     {"three.wav", 3, SF_FORMAT_WAV | SF_FORMAT_FLOAT},
                     {"stereo16.aiff", 2, SF_FORMAT_AIFF | SF_FORMAT_PCM_16},
                     {"five.flac", 5, SF_FORMAT_FLAC | SF_FORMAT_PCM_24}};
  constexpr long kFrames = 300001;  // past two of the reader's stereo float chunks
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    render::SoundFile written;
    written.sampleRate = 44100.0;
    written.format = c.format;
    // Filled with steps of 1/4096 from -0.5 to just under 0.5. Each is a whole number of 16-bit
    // steps, eight to be exact, and is held exactly by a float. The offset of 1001 per channel
    // makes swapped channels show up, and the factor of 7 makes a frame differ from its
    // neighbours.
    written.channels.assign(static_cast<size_t>(c.channels), std::vector<double>(kFrames));
    // Steps of the encoding's resolution, so that every encoding holds them exactly.
    for (int ch = 0; ch < c.channels; ++ch)
      for (long i = 0; i < kFrames; ++i) written.channels[ch][i] = ((i * 7 + ch * 1001) % 4096 - 2048) / 4096.0;
    const std::string path = (folder / c.name).string();
    std::string error;
    ASSERT_TRUE(render::WriteSoundFile(path, written, &error)) << error;
    for (const bool doubles : {false, true}) {
      render::SoundFileReader reader;
      ASSERT_TRUE(reader.Open(path, &error)) << error;
      EXPECT_EQ(reader.NumChannels(), c.channels);
      EXPECT_EQ(reader.ExpectedFrames(), kFrames);
      EXPECT_EQ(reader.Format(), c.format);
      // A megabyte holds 131072 frames of float stereo, which is 131 blocks of 1000 and 72 frames
      // more, so the 132nd read has to join the end of one chunk to the start of the next.
      constexpr long kBlock = 1000;
      std::vector<std::vector<float>> floats(static_cast<size_t>(c.channels), std::vector<float>(kBlock));
      std::vector<std::vector<double>> wide(static_cast<size_t>(c.channels), std::vector<double>(kBlock));
      std::vector<float*> floatPointers;
      std::vector<double*> widePointers;
      for (auto& channel : floats) floatPointers.push_back(channel.data());
      for (auto& channel : wide) widePointers.push_back(channel.data());
      // The double pass reads its first block as floats: the reader converts what it read ahead.
      long done = 0;
      for (long got = 0;; done += got) {
        // On the double pass, true from the second block on; on the float pass, never.
        const bool wideBlock = doubles && done > 0;
        got = wideBlock ? reader.Read(widePointers.data(), kBlock) : reader.Read(floatPointers.data(), kBlock);
        ASSERT_GE(got, 0);
        // Nothing read means the end of the data. The totals checked below show that it was the
        // real end and not an early stop.
        if (got == 0) break;
        for (int ch = 0; ch < c.channels; ++ch)
          for (long i = 0; i < got; ++i) {
            const double sample = wideBlock ? wide[ch][i] : floats[ch][i];
            // Exact, with the frame's place in the whole file, so that a frame lost or repeated
            // between two chunks fails at the first sample it shifts.
            ASSERT_EQ(sample, written.channels[ch][done + i]) << "channel " << ch << " frame " << done + i;
          }
      }
      EXPECT_EQ(done, kFrames);
      EXPECT_EQ(reader.FramesRead(), kFrames);
    }
  }
  {
    render::SoundFileWriter writer;
    std::string error;
    // 64 frames do not fill a chunk, so they are still held in memory when the block ends. The
    // writer is then destroyed without a Commit, and must close and remove its temporary file
    // itself.
    ASSERT_TRUE(writer.Open((folder / "left.wav").string(), 48000.0, 2, SF_FORMAT_WAV | SF_FORMAT_FLOAT, &error));
    const std::vector<float> silence(64, 0.0f);
    const float* channels[2] = {silence.data(), silence.data()};
    EXPECT_TRUE(writer.Write(channels, 64));
  }
  // Looks at all that is left in the folder, so it also covers the files written and completed
  // above: their temporary names must have gone with the rename.
  for (const auto& entry : fs::directory_iterator(folder))
    EXPECT_EQ(entry.path().filename().string().find(".partial-"), std::string::npos) << entry.path();
  EXPECT_FALSE(fs::exists(folder / "left.wav"));
  fs::remove_all(folder);
}

// The path's extension picks the type, in either case, and the second argument the encoding to
// keep. FLAC holds no floats, so 24-bit integers take their place. Zero means an unknown type,
// which SoundFileWriter::Open turns into an error; a dot in a folder's name does not count as an
// extension.
TEST(SoundFile, KeepsTheEncodingWhereTheTypeHoldsIt) {
  EXPECT_EQ(render::FormatForPath("a.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT), SF_FORMAT_WAV | SF_FORMAT_FLOAT);
  EXPECT_EQ(render::FormatForPath("a.AIFF", SF_FORMAT_WAV | SF_FORMAT_PCM_16), SF_FORMAT_AIFF | SF_FORMAT_PCM_16);
  EXPECT_EQ(render::FormatForPath("a.flac", SF_FORMAT_WAV | SF_FORMAT_FLOAT), SF_FORMAT_FLAC | SF_FORMAT_PCM_24);
  EXPECT_EQ(render::FormatForPath("a.txt", SF_FORMAT_WAV | SF_FORMAT_FLOAT), 0);
  EXPECT_EQ(render::FormatForPath("dir.wav/a", SF_FORMAT_WAV | SF_FORMAT_FLOAT), 0);
}

}  // namespace
