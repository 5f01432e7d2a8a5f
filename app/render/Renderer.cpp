#include "app/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "app/render/MemoryStream.h"

namespace render {

namespace {

int MainInputChannels(const hosting::HostedPlugin& plugin) {
  for (const hosting::BusInfo& bus : plugin.InputBuses())
    if (!bus.sideChain) return bus.channels;
  return 0;
}

int MainOutputChannels(const hosting::HostedPlugin& plugin) {
  const auto buses = plugin.OutputBuses();
  return buses.empty() ? 0 : buses.front().channels;
}

// A single precision set-up gets the blocks as they are; a double one as doubles.
bool ProcessBlock(hosting::HostedPlugin& plugin, float* const* in, float* const* out, int frames) {
  return plugin.ProcessFloat(in, out, frames);
}
bool ProcessBlock(hosting::HostedPlugin& plugin, double* const* in, double* const* out, int frames) {
  return plugin.Process(in, out, frames);
}

// The channels of one stream into the plug-in's inputs: read while it lasts, silence after.
template <typename Sample>
class InputFeed {
 public:
  // count channels, of which the source (if any) fills its own; the rest stay silent.
  InputFeed(SampleSource* source, Sample* const* channels, int count)
      : mSource(source), mChannels(channels), mCount(count), mFed(source ? source->NumChannels() : 0) {}
  // frames into the channels; false when the source cannot be read. *got: frames it still gave.
  bool Fill(int frames, long* got) {
    long read = 0;
    if (mSource && !mEnded) {
      read = mSource->Read(mChannels, frames);
      if (read < 0) return false;
      mEnded = read < frames;
    }
    // Every block clears again what the source did not write: a plug-in may have written there.
    for (int c = 0; c < mCount; ++c) std::fill(mChannels[c] + (c < mFed ? read : 0), mChannels[c] + frames, Sample(0));
    if (got) *got = read;
    return true;
  }

 private:
  SampleSource* mSource;
  Sample* const* mChannels;
  int mCount, mFed;
  bool mEnded = false;
};

template <typename Sample>
bool RenderAs(hosting::HostedPlugin& plugin, SampleSource& input, SampleSource* sideChain,
              const RenderOptions& options, SampleSink& output, std::string* error, const RenderProgress& progress,
              long* written) {
  const int block = options.blockFrames;
  const int numInputs = plugin.NumInputs(), numOutputs = plugin.NumOutputs();
  const int mainIn = MainInputChannels(plugin), mainOut = MainOutputChannels(plugin);
  if (input.NumChannels() != mainIn || (sideChain && sideChain->NumChannels() > numInputs - mainIn)) {
    *error = "the input's channels do not fit the plug-in's buses";
    return false;
  }
  // One block of every input and output channel, for the whole render.
  std::vector<Sample> storage(static_cast<size_t>(numInputs + numOutputs) * static_cast<size_t>(block));
  std::vector<Sample*> in, out;
  for (int c = 0; c < numInputs + numOutputs; ++c)
    (c < numInputs ? in : out).push_back(storage.data() + static_cast<size_t>(c) * static_cast<size_t>(block));
  std::vector<const Sample*> from(static_cast<size_t>(mainOut));

  // A block of no frames hands the settings to the processor. A plug-in whose settings changed
  // its latency may tell of it later, from a thread of its own; restarted, as hosts restart a
  // plug-in whose latency changed, it reports the latency of what it now runs before any audio.
  bool started = plugin.SetActive(true);
  if (started) {
    ProcessBlock(plugin, in.data(), out.data(), 0);
    started = plugin.SetActive(false) && plugin.SetActive(true);
  }
  if (!started) {
    plugin.SetActive(false);
    *error = "the plug-in does not start processing";
    return false;
  }
  const long latency = std::max(plugin.LatencySamples(), 0);
  const long maxTail = std::lround(options.maxTailSeconds * input.SampleRate());
  const int tailAnswer = plugin.TailSamples();
  const long tail = tailAnswer < 0 ? maxTail : std::min<long>(tailAnswer, maxTail);
  // The input's length is known once it ends; until then the render goes on a block at a time.
  long frames = -1;
  auto total = [&](long done) {
    return frames >= 0 ? frames + tail + latency : std::max(input.ExpectedFrames() + tail + latency, done);
  };
  InputFeed<Sample> main(&input, in.data(), mainIn);
  InputFeed<Sample> side(sideChain, in.data() + mainIn, numInputs - mainIn);
  long done = 0, kept = 0, shown = -1;
  bool ok = true;
  while (ok && (frames < 0 || done < total(done))) {
    int n = frames < 0 ? block : static_cast<int>(std::min<long>(block, total(done) - done));
    long got = 0;
    ok = main.Fill(n, &got);
    if (ok && frames < 0 && got < n) {
      frames = done + got;
      n = static_cast<int>(std::min<long>(n, total(done) - done));
      if (n == 0) break;
    }
    if (!ok || !side.Fill(n, nullptr)) {
      *error = "the input cannot be read past frame " + std::to_string(done);
      ok = false;
      break;
    }
    if (!ProcessBlock(plugin, in.data(), out.data(), n)) {
      *error = "the plug-in failed a block at frame " + std::to_string(done);
      ok = false;
      break;
    }
    // The first latency frames come before the input's first frame and are dropped.
    const long first = std::max(done, latency);
    if (first < done + n) {
      for (int c = 0; c < mainOut; ++c) from[static_cast<size_t>(c)] = out[static_cast<size_t>(c)] + (first - done);
      ok = output.Write(from.data(), done + n - first);
      if (!ok) *error = "the output cannot be written";
      kept += done + n - first;
    }
    done += n;
    shown = total(done);
    if (progress) progress(done, shown);
  }
  // An input that ended before its header said finishes the progress here.
  if (ok && progress && shown != done) progress(done, done);
  plugin.SetActive(false);
  if (written) *written = kept;
  return ok;
}

}  // namespace

bool PrepareForRender(hosting::HostedPlugin& plugin, double sampleRate, const RenderOptions& options) {
  plugin.SetOffline(true);
  return plugin.Setup(sampleRate, options.blockFrames, options.doublePrecision);
}

bool Render(hosting::HostedPlugin& plugin, SampleSource& input, SampleSource* sideChain, const RenderOptions& options,
            SampleSink& output, std::string* error, const RenderProgress& progress, long* frames) {
  return options.doublePrecision
             ? RenderAs<double>(plugin, input, sideChain, options, output, error, progress, frames)
             : RenderAs<float>(plugin, input, sideChain, options, output, error, progress, frames);
}

bool Render(hosting::HostedPlugin& plugin, const SoundFile& input, const SoundFile* sideChain,
            const RenderOptions& options, SoundFile* output, std::string* error, const RenderProgress& progress) {
  MemorySource source(input);
  std::optional<MemorySource> side;
  if (sideChain) side.emplace(*sideChain);
  SoundFile rendered;
  rendered.sampleRate = input.sampleRate;
  rendered.format = input.format;
  MemorySink sink(&rendered, MainOutputChannels(plugin), input.Frames());
  if (!Render(plugin, source, side ? &*side : nullptr, options, sink, error, progress)) return false;
  *output = std::move(rendered);
  return true;
}

}  // namespace render
