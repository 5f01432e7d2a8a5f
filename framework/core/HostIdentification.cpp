/*
 * Maps a host's free-form name to a numeric id and an id back to a display name, both by walking
 * one constant table from the top and taking the first match. It keeps no state and allocates
 * nothing, so the order of the entries is the one thing that settles ambiguous names.
 */
#include "framework/core/HostIdentification.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

struct HostEntry {
  const char* fragment;
  int id;
  const char* displayName;
};

// The search order decides: a name holding "cubase" and "nuendo" is Cubase.
constexpr HostEntry kHosts[] = {
    {"cubase", 3, "Cubase"},
    {"reaper", 1, "Reaper"},
    {"nuendo", 4, "Nuendo"},
    {"cakewalk", 5, "Sonar"},
    {"samplitude", 8, "Samplitude"},
    {"fruity", 7, "FLStudio"},
    {"live", 9, "Live"},
    {"melodyne", 12, "Melodyne"},
    {"vstmanlib", 13, "VSTScanner"},
    {"aulab", 14, "AULab"},
    {"garageband", 22, "GarageBand"},
    {"forte", 15, "Forte"},
    {"chainer", 16, "Chainer"},
    {"audition", 17, "Audition"},
    {"gold", 17, "Audition"},
    {"orion", 18, "Orion"},
    {"sawstudio", 20, "SAWStudio"},
    {"logic", 21, "Logic"},
    {"digital", 23, "DigitalPerformer"},
    {"audiomulch", 25, "AudioMulch"},
    {"presonus", 26, "StudioOne"},
    {"vst3plugintesthost", 27, "VST3PluginTestHost"},
    {"protools", 2, "ProTools"},
    {"ardour", 28, "Ardour"},
    {"standalone", 24, "Standalone"},
    {"wavelab", 29, "WaveLab"},
    {"reason", 30, "Reason"},
    {"gwvst", 31, "GoldWave"},
    {"waveform", 32, "Waveform"},
    {"bitwig studio", 33, "Bitwig"},
    {"vegas", 6, "Vegas"},
    {"audacity", 34, "Audacity"},
    {"acoustica", 35, "Acoustica"},
    {"plugindoctor", 36, "PluginDoctor"},
    {"izotope rx", 37, "iZotope RX Audio Editor"},
    {"savihost", 38, "SAVIHost"},
    {"blue cat's vst host", 39, "Blue Cat's VST Host"},
    {"sadie", 40, "Sadie"},
};

}  // namespace

int HostIdFromName(const char* name) noexcept {
  if (!name) return 0;
  char lower[256];
  size_t n = 0;
  // Stops at 255 characters to leave room for the terminator. The cast matters because tolower is
  // undefined for negative char values, which bytes above 127 may be.
  for (; name[n] && n < sizeof lower - 1; ++n)
    lower[n] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[n])));
  lower[n] = '\0';
  // Fragments match anywhere in the name, so "Cubase Nuendo" gives 3 from the first entry although
  // "nuendo" would match too. New entries must be lower case, or they can't match.
  for (const HostEntry& host : kHosts)
    if (std::strstr(lower, host.fragment)) return host.id;
  return 0;
}

void HostNameFromId(int id, char* out) noexcept {
  const char* display = "Unknown";
  // Id 17 stands in the table twice with the same display name, so stopping at the first is
  // enough.
  for (const HostEntry& host : kHosts) {
    if (host.id == id) {
      display = host.displayName;
      break;
    }
  }
  // The caller's array must hold kHostNameSize characters; the longest name, "iZotope RX Audio
  // Editor", takes 23 and the terminator.
  std::snprintf(out, kHostNameSize, "%s", display);
}
