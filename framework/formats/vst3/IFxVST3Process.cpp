// The audio entry: parameter queues, notes, the host's buffers on the channel records, one block.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "framework/core/IDenormalGuard.h"
#include "framework/core/IEditorCalls.h"
#include "framework/core/IScopedLock.h"
#include "framework/formats/vst3/IFxVST3.h"
#include "platform/vst3/Vst3Constants.h"

namespace {

void SilenceHostOutputs(const vst3::ProcessData& data) {
  if (!data.outputs || data.numSamples <= 0) return;
  const size_t frames = static_cast<size_t>(data.numSamples);
  for (int32_t b = 0; b < data.numOutputs; ++b) {
    const vst3::AudioBusBuffers& bus = data.outputs[b];
    for (int32_t c = 0; c < bus.numChannels; ++c) {
      if (data.symbolicSampleSize == vst3::kSample64) {
        if (bus.channelBuffers64 && bus.channelBuffers64[c]) std::memset(bus.channelBuffers64[c], 0, 8 * frames);
      } else if (bus.channelBuffers32 && bus.channelBuffers32[c]) {
        std::memset(bus.channelBuffers32[c], 0, 4 * frames);
      }
    }
  }
}

}  // namespace

void IFxVST3::ApplyParameterQueues(vst3::IParameterChanges* changes) {
  if (!changes) return;
  const IEditorCalls* calls = EditorCalls();
  for (int32_t q = 0, n = changes->getParameterCount(); q < n; ++q) {
    vst3::IParamValueQueue* queue = changes->getParameterData(q);
    if (!queue) continue;
    const int32_t points = queue->getPointCount();
    int32_t offset = 0;
    double value = 0.0;
    if (points <= 0 || queue->getPoint(points - 1, &offset, &value) != vst3::kResultOk) continue;
    if (!std::isfinite(value)) continue;  // no value at all: the parameter stays as it is
    const vst3::ParamId id = queue->getParameterId();
    if (id == kBypassParamId) {
      bypassed = BypassFromNormalized(value);
    } else if (id == kPresetParamId) {
      if (NumPresets() > 0) {
        const int index = static_cast<int>(std::floor(value * PresetSteps() + 0.5));
        // A host's program change keeps what the user set outside presets.
        if (index >= 0) SelectPreset(index, true);
        if (editor && calls) {
          for (int i = 0, count = NumParameters(); i < count; ++i)
            calls->receiveParameterValue(editor, i, ParameterAt(i)->GetNormalized(), true);
        }
      }
    } else if (id < static_cast<vst3::ParamId>(mHostParameters)) {
      ParameterAt(static_cast<int>(id))->SetFromNormalized(value);
      if (editor && calls) calls->receiveParameterValue(editor, static_cast<int>(id), value, true);
      ApplyParameterChange(static_cast<int>(id));
    }
  }
}

void IFxVST3::WriteOutputParameters(vst3::IParameterChanges* changes, int32_t lastOffset) {
  if (!changes) return;
  // Each read-out as one point at the block's last frame: the value it had when the block ended.
  struct QueueSink final : OutputParameterSink {
    vst3::IParameterChanges* changes;
    int32_t offset;
    int hostParameters;
    void Report(int index, double normalized) noexcept override {
      if (index < 0 || index >= hostParameters) return;
      const vst3::ParamId id = static_cast<vst3::ParamId>(index);
      int32_t queueIndex = 0, pointIndex = 0;
      if (vst3::IParamValueQueue* queue = changes->addParameterData(&id, &queueIndex))
        queue->addPoint(offset, normalized, &pointIndex);
    }
  } sink;
  sink.changes = changes;
  sink.offset = lastOffset;
  sink.hostParameters = mHostParameters;
  ReportOutputParameters(sink);
}

void IFxVST3::DeliverNotes(vst3::IEventList* events) {
  if (!takesMidi || !events) return;
  for (int32_t i = 0, n = static_cast<int32_t>(events->getEventCount()); i < n; ++i) {
    vst3::Event event{};
    if (events->getEvent(i, &event) != vst3::kResultOk) continue;
    IMidiEvent message{};
    message.offset = event.sampleOffset;
    if (event.type == vst3::kNoteOnEvent) {
      message.status = static_cast<uint8_t>(0x90 | (event.noteOn.channel & 0xFF));
      message.data1 = static_cast<uint8_t>(event.noteOn.pitch);
      message.data2 = static_cast<uint8_t>(std::clamp(static_cast<int>(event.noteOn.velocity * 127.0f), 0, 127));
    } else if (event.type == vst3::kNoteOffEvent) {
      message.status = static_cast<uint8_t>(0x80 | (event.noteOff.channel & 0xFF));
      message.data1 = static_cast<uint8_t>(event.noteOff.pitch);
      message.data2 = 0;
    } else {
      continue;
    }
    HandleMidiMessage(&message);
  }
}

void IFxVST3::ConnectInputs(const vst3::ProcessData& data, bool doublePrecision) {
  // A block without input buses still sets every channel: one left on an earlier block's host
  // array would read it again, after the host may have freed it.
  const int32_t buses = data.inputs ? std::max(data.numInputs, 0) : 0;
  const int nIn = NumInputs();
  uint64_t wasConnected = 0;
  for (int c = 0; c < nIn && c < 64; ++c) wasConnected |= uint64_t{InputConnected(c)} << c;
  const int mainInputs = nIn - mSideChain;
  auto busChannels = [&data, buses](int index) { return index < buses ? data.inputs[index].numChannels : 0; };
  if (mSideChain > 0) {
    const int sideBus = mainInputs < 25 ? 1 : 2;
    const vst3::Bus* bus = audioInputs.At(sideBus);
    const bool active = bus && bus->active && sideBus < buses;
    SetInputChannelsConnected(0, nIn, true);
    if (!active) {
      if (mSideChainActive) ClearChannelScratchBuffers();
      // An inactive side chain reads silence whatever width the host gave the main bus; main
      // channels past that width are cut below.
      SetInputChannelsConnected(mainInputs, mSideChain, false);
    }
    mSideChainActive = active;
  } else {
    const int h = nIn < 25 ? busChannels(0) : busChannels(0) + busChannels(1);
    SetInputChannelsConnected(0, std::min(h, nIn), true);
    SetInputChannelsConnected(std::min(h, nIn), nIn - std::min(h, nIn), false);
  }
  // Plug-in channel ranges and the host bus each reads from.
  struct Range {
    int first, end, bus;
  } ranges[3];
  int count = 0;
  if (mSideChain > 0 && mainInputs < 25) {
    ranges[count++] = {0, mainInputs, 0};
    ranges[count++] = {mainInputs, nIn, 1};
  } else if (mSideChain > 0) {
    ranges[count++] = {0, 24, 0};
    ranges[count++] = {24, mainInputs, 1};
    ranges[count++] = {mainInputs, nIn, 2};
  } else if (nIn < 25) {
    ranges[count++] = {0, nIn, 0};
  } else {
    ranges[count++] = {0, 24, 0};
    ranges[count++] = {24, nIn, 1};
  }
  // Never more connected channels in a range than its host bus has.
  for (int r = 0; r < count; ++r) {
    const int available = busChannels(ranges[r].bus);
    int kept = 0;
    for (int c = ranges[r].first; c < ranges[r].end; ++c)
      if (InputConnected(c) && ++kept > available) SetInputChannelsConnected(c, 1, false);
  }
  // A channel the host stopped feeding reads silence, not the last block it was given.
  for (int c = 0; c < nIn && c < 64; ++c) {
    IChannel* channel = InputChannel(c);
    if (!channel->connected && (wasConnected >> c & 1) && channel->Scratch())
      std::memset(channel->Scratch(), 0, sizeof(double) * static_cast<size_t>(channel->ScratchFrames()));
  }
  for (int r = 0; r < count; ++r) {
    const Range& range = ranges[r];
    if (range.bus >= buses || range.end <= range.first) continue;
    const vst3::AudioBusBuffers& bus = data.inputs[range.bus];
    if (doublePrecision) {
      if (bus.channelBuffers64) AttachDoubleInputs(range.first, range.end - range.first, bus.channelBuffers64);
    } else if (bus.channelBuffers32) {
      AttachFloatInputs(range.first, range.end - range.first, bus.channelBuffers32, data.numSamples);
    }
  }
}

void IFxVST3::ConnectOutputs(const vst3::ProcessData& data, bool doublePrecision) {
  // Without output buses every channel writes into its scratch array, none into an earlier
  // block's host array.
  const int32_t buses = data.outputs ? std::max(data.numOutputs, 0) : 0;
  const int nOut = NumOutputs();
  int start = 0;
  for (int32_t b = 0; b < buses && start < nOut; ++b) {
    const vst3::AudioBusBuffers& hostBus = data.outputs[b];
    const vst3::Bus* bus = audioOutputs.At(b);
    const int width = std::min(hostBus.numChannels, nOut - start);
    const bool active = !bus || bus->active;
    SetOutputChannelsConnected(start, width, active);
    if (active) {
      if (doublePrecision) {
        if (hostBus.channelBuffers64) AttachDoubleOutputs(start, width, hostBus.channelBuffers64);
      } else if (hostBus.channelBuffers32) {
        AttachFloatOutputs(start, width, hostBus.channelBuffers32);
      }
    }
    start += width;
  }
  SetOutputChannelsConnected(start, nOut - start, false);
}

vst3::Result IFxVST3::process(vst3::ProcessData* data) {
  if (!data) return vst3::kResultOk;
  IDenormalGuard flushDenormals;
  IScopedLock lock(&instanceLock);
  // Offline, a block has no deadline: after the block's own changes it finishes what a builder
  // had still to make, so that an export sounds the same however fast it runs.
  const bool offline = RenderingOffline();
  if (data->processContext) mContext = *data->processContext;
  changesOnAudioThread = !offline;
  ApplyParameterQueues(data->inputParameterChanges);
  DeliverNotes(data->inputEvents);
  changesOnAudioThread = false;
  if (offline) FinishDeferredBuilds();
  const int32_t size = data->symbolicSampleSize;
  if (size != vst3::kSample32 && size != vst3::kSample64) return vst3::kResultOk;
  const int frames = data->numSamples;
  if (frames <= 0) return vst3::kResultOk;
  // A block longer than the host declared grows the buffers first; when they cannot grow the
  // block is silence rather than a write past them.
  if (!EnsureBlockSize(frames)) {
    SilenceHostOutputs(*data);
    return vst3::kResultOk;
  }
  const bool doublePrecision = size == vst3::kSample64;
  ConnectInputs(*data, doublePrecision);
  ConnectOutputs(*data, doublePrecision);
  if (doublePrecision) {
    if (bypassed) PassThroughChannelBuffers(frames);
    else ProcessChannelBuffers(frames);
  } else {
    if (bypassed) PassThroughChannelBuffersFloat(frames);
    else ProcessChannelBuffersFloat(frames);
  }
  WriteOutputParameters(data->outputParameterChanges, frames - 1);
  return vst3::kResultOk;
}
