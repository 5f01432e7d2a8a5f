/*
 * Gives a component record its defaults: mono in and out, no MIDI, transport, meters or side
 * chain. DescribeAaxEffect then overwrites the fields that depend on the product or layout.
 */
#include "framework/formats/aax/AaxEffectSetup.h"

AaxEffectSetup::AaxEffectSetup() noexcept
    : needsGlobalMidi(false),
      globalMidiName("GlobalMIDI"),
      globalMidiEventMask(0xFFFF),
      needsInputMidi(false),
      inputMidiName("InputMIDI"),
      inputMidiChannelMask(0xFFFF),
      needsTransport(false),
      transportName("Transport"),
      meterCount(0),
      meterIds(nullptr),
      auxOutputCount(0),
      auxOutputNames{},
      inputStem(platform::kAAX_StemMono),
      outputStem(platform::kAAX_StemMono),
      useHostGeneratedGui(false),
      canBypass(true),
      manufacturerId(platform::kAAX_NoId),
      productId(platform::kAAX_NoId),
      nativePlugInId(platform::kAAX_NoId),
      audioSuitePlugInId(platform::kAAX_NoId),
      latency(0),
      wantsSideChain(false) {
  // The initialiser list can only zero-fill an array, so the mono stems need a loop.
  for (platform::AAX_EStemFormat& stem : auxOutputStems) stem = platform::kAAX_StemMono;
}
