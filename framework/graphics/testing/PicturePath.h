#pragma once
// Where a test saves a picture of an editor for a look: in the test's own folder (a path ending in
// a separator), removed with it, so that runs at once never overwrite each other's pictures and
// none is left behind; in the folder QF_KEEP_PNG names instead, and kept, to look at them.
#include <cstdlib>
#include <string>

inline std::string PicturePath(const std::string& testFolder, const std::string& file) {
  const char* keep = std::getenv("QF_KEEP_PNG");
  return (keep && *keep ? std::string(keep) + "/" : testFolder) + file;
}
