/*
 * Answers a plug-in's transport and MIDI queries from plain public fields, so whoever drives the
 * render sets those fields and the next query sees them. The transport getters refuse a null
 * output pointer with an error.
 */
#include "platform/aax/host/AaxHostNodes.h"

namespace platform {

AAX_Result AaxHostTransport::GetCurrentTempo(double* bpm) const {
  if (!bpm) return kAAX_ErrorNullObject;
  *bpm = tempo;
  return kAAX_Success;
}

AAX_Result AaxHostTransport::GetCurrentMeter(int32_t* num, int32_t* den) const {
  if (!num || !den) return kAAX_ErrorNullObject;
  *num = numerator;
  *den = denominator;
  return kAAX_Success;
}

AAX_Result AaxHostTransport::IsTransportPlaying(bool* isPlaying) const {
  if (!isPlaying) return kAAX_ErrorNullObject;
  *isPlaying = playing;
  return kAAX_Success;
}

AAX_Result AaxHostTransport::GetCurrentTickPosition(int64_t* ticks) const {
  if (!ticks) return kAAX_ErrorNullObject;
  *ticks = tickPosition;
  return kAAX_Success;
}

AAX_Result AaxHostTransport::GetCurrentLoopPosition(bool* isLooping, int64_t* startTick, int64_t* endTick) const {
  // All three pointers are checked before the first write, so a refused call leaves the caller's
  // values untouched.
  if (!isLooping || !startTick || !endTick) return kAAX_ErrorNullObject;
  *isLooping = looping;
  *startTick = loopStartTick;
  *endTick = loopEndTick;
  return kAAX_Success;
}

AAX_Result AaxHostTransport::GetCurrentNativeSampleLocation(int64_t* sample) const {
  if (!sample) return kAAX_ErrorNullObject;
  *sample = sampleLocation;
  return kAAX_Success;
}

AAX_CMidiStream* AaxHostMidiNode::GetNodeBuffer() {
  // The stream points into the packets vector without copying. Adding or clearing packets can
  // invalidate it, so fetch the buffer again after a change.
  mStream.count = static_cast<uint32_t>(packets.size());
  mStream.packets = packets.empty() ? nullptr : packets.data();
  return &mStream;
}

}  // namespace platform
