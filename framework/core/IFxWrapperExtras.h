#pragma once
// The values a product gives its format wrapper beyond those of IFxBase (see
// framework/formats/FxWrapper.h). Each wrapper reads the fields its format needs and ignores the
// others, so one product constructor serves every build.

struct IFxWrapperExtras {
  // The parameter count a wrapper keeps for its host side: the VST3 controller's, the VST2
  // record's and the RTAS control count (parameters past it stay the product's own); the AAX
  // wrapper takes it and does not read it. 0: the plug-in's own count.
  int hostParameterCount = 0;
  // Channels of the side-chain input at the end of the widest channel layout: the VST3 auxiliary
  // bus, and the integer the AAX wrapper stores (1 when it connects a side-chain input). 0 when
  // the product has none.
  int sideChainChannels = 0;
  // VST3: one stereo output bus per pair of output channels ("Output 1", "Output 2", ...), the
  // first the main one, in place of one bus of every output: a product whose pairs are separate
  // signals (stems) rather than the speakers of one layout. Instruments have them anyway.
  bool outputPairBuses = false;
};
