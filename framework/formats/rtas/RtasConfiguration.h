#pragma once
// What an RTAS build declares to the host before any instance exists. Each product's RTAS build
// defines RtasProductConfiguration() (its sources compile it under QF_FORMAT_RTAS).
#include <cstdint>

struct RtasConfiguration {
  const char* productName;     // the short name, also each effect type's name
  int32_t productId;           // the four-character unique id, also the state chunk's id
  const char* channelLayouts;  // as the product gives IFxBase
  const char* category;        // a category text of the group's table
  bool sideChain;              // the layouts count one side-chain input
  bool takesMidi;              // the process registers a DirectMIDI client
};

const RtasConfiguration& RtasProductConfiguration();
