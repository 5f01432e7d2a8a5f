#include "app/render/Renderer.h"

#include <algorithm>
#include <cmath>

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

// Copies frames of source from start into to (silence past its end), or silence without one.
void Fill(const std::vector<double>* source, long start, int frames, double* to) {
  const long available = source ? std::clamp<long>(static_cast<long>(source->size()) - start, 0, frames) : 0;
  if (available > 0) std::copy_n(source->data() + start, available, to);
  std::fill(to + available, to + frames, 0.0);
}

}  // namespace

bool PrepareForRender(hosting::HostedPlugin& plugin, double sampleRate, const RenderOptions& options) {
  plugin.SetOffline(true);
  return plugin.Setup(sampleRate, options.blockFrames, options.doublePrecision);
}

bool Render(hosting::HostedPlugin& plugin, const SoundFile& input, const SoundFile* sideChain,
            const RenderOptions& options, SoundFile* output, std::string* error, const RenderProgress& progress) {
  const int block = options.blockFrames;
  const int numInputs = plugin.NumInputs(), numOutputs = plugin.NumOutputs();
  const int mainIn = MainInputChannels(plugin), mainOut = MainOutputChannels(plugin);
  std::vector<std::vector<double>> in(static_cast<size_t>(numInputs), std::vector<double>(static_cast<size_t>(block)));
  std::vector<std::vector<double>> out(static_cast<size_t>(numOutputs),
                                       std::vector<double>(static_cast<size_t>(block)));
  std::vector<const double*> inPointers;
  std::vector<double*> outPointers;
  for (auto& channel : in) inPointers.push_back(channel.data());
  for (auto& channel : out) outPointers.push_back(channel.data());

  // A block of no frames hands the settings to the processor. A plug-in whose settings changed
  // its latency may tell of it later, from a thread of its own; restarted, as hosts restart a
  // plug-in whose latency changed, it reports the latency of what it now runs before any audio.
  bool started = plugin.SetActive(true);
  if (started) {
    plugin.Process(inPointers.data(), outPointers.data(), 0);
    started = plugin.SetActive(false) && plugin.SetActive(true);
  }
  if (!started) {
    plugin.SetActive(false);
    *error = "the plug-in does not start processing";
    return false;
  }
  const long latency = std::max(plugin.LatencySamples(), 0);
  const long maxTail = std::lround(options.maxTailSeconds * input.sampleRate);
  const int tailAnswer = plugin.TailSamples();
  const long tail = tailAnswer < 0 ? maxTail : std::min<long>(tailAnswer, maxTail);
  const long frames = input.Frames();
  const long length = frames + tail, total = length + latency;

  output->sampleRate = input.sampleRate;
  output->format = input.format;
  AllocateChannels(output, mainOut, length);
  for (long done = 0; done < total; done += block) {
    const int n = static_cast<int>(std::min<long>(block, total - done));
    for (int c = 0; c < numInputs; ++c) {
      const std::vector<double>* source = nullptr;
      if (c < mainIn)
        source = &input.channels[static_cast<size_t>(c)];
      else if (sideChain && c - mainIn < sideChain->NumChannels())
        source = &sideChain->channels[static_cast<size_t>(c - mainIn)];
      Fill(source, done, n, in[static_cast<size_t>(c)].data());
    }
    // Once past the latency the main outputs are rendered straight into the output file; the
    // first latency frames come before the input's first frame and are dropped from scratch.
    const long at = done - latency;
    const bool direct = at >= 0 && at + n <= length;
    for (int c = 0; c < mainOut; ++c)
      outPointers[static_cast<size_t>(c)] =
          direct ? output->channels[static_cast<size_t>(c)].data() + at : out[static_cast<size_t>(c)].data();
    if (!plugin.Process(inPointers.data(), outPointers.data(), n)) {
      plugin.SetActive(false);
      *error = "the plug-in failed a block at frame " + std::to_string(done);
      return false;
    }
    const long from = std::max(done, latency);
    if (!direct && from < done + n)
      for (int c = 0; c < mainOut; ++c) {
        const auto& rendered = out[static_cast<size_t>(c)];
        std::copy(rendered.begin() + (from - done), rendered.begin() + n,
                  output->channels[static_cast<size_t>(c)].begin() + (from - latency));
      }
    if (progress) progress(done + n, total);
  }
  plugin.SetActive(false);
  return true;
}

}  // namespace render
