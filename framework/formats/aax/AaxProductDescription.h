#pragma once
// What the AAX description says of a product: fixed when the product is built, read without an
// instance. Each AAX plug-in file defines AaxProduct() once, as it defines MakeProductObject: a
// source of the product compiled under QF_FORMAT_AAX (products/Morvane/MorvaneAax.cpp).
#include <cstdint>

struct AaxProductDescription {
  const char* effectNames;     // line-feed separated
  const char* makerNames;      // line-feed separated
  const char* productName;     // in the effect id text and the MIDI node name
  const char* category;        // a name of the category table ("EQ", "Dynamics", ...)
  const char* channelLayouts;  // the pairs the product gives IFxBase, "2-1 3-2"
  bool sideChain;              // the last input channel of each pair is the side chain
  bool midiInput;
  int32_t productId;  // the product's unique id
  int32_t version;    // packed (major << 16) | (minor << 8) | revision
};

const AaxProductDescription& AaxProduct();
