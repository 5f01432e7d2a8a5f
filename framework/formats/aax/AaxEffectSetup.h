/*
 * Carries what one component declares from DescribeAaxEffect, which fills it for a layout pair, to
 * AAX_CIFxParameters::DescribeComponent.
 */
#pragma once
// What one component of the effect declares: one record per channel-layout pair, built afresh
// by the description.
#include <cstdint>

#include "platform/aax/AAX.h"

struct AaxEffectSetup {
  static constexpr int kMaxAuxOutputs = 16;

  AaxEffectSetup() noexcept;

  bool needsGlobalMidi;
  const char* globalMidiName;
  uint32_t globalMidiEventMask;
  bool needsInputMidi;
  // Not owned: DescribeAaxEffect points it into a local string, so the record must not outlive
  // that call.
  const char* inputMidiName;
  uint32_t inputMidiChannelMask;
  bool needsTransport;
  const char* transportName;
  int meterCount;
  // Null by default, together with a meterCount of 0.
  const platform::AAX_CTypeID* meterIds;
  int auxOutputCount;
  const char* auxOutputNames[kMaxAuxOutputs];
  platform::AAX_EStemFormat auxOutputStems[kMaxAuxOutputs];
  platform::AAX_EStemFormat inputStem;
  platform::AAX_EStemFormat outputStem;
  bool useHostGeneratedGui;
  bool canBypass;
  platform::AAX_CTypeID manufacturerId;
  platform::AAX_CTypeID productId;
  platform::AAX_CTypeID nativePlugInId;
  platform::AAX_CTypeID audioSuitePlugInId;
  int32_t latency;
  bool wantsSideChain;
};
