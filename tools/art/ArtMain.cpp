// qf_art <table> <folder>: draws every image of the art table into the folder.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/art/ArtImageSpec.h"
#include "tools/art/ArtPainter.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: qf_art <table> <folder>\n");
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::fprintf(stderr, "qf_art: cannot read %s\n", argv[1]);
    return 1;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::vector<art::ArtImageSpec> specs;
  std::string error;
  // The whole table is parsed before drawing starts, so a malformed line leaves the output folder
  // untouched.
  if (!art::ParseArtTable(text.str(), &specs, &error)) {
    std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
    return 1;
  }
  for (const art::ArtImageSpec& spec : specs) {
    const std::filesystem::path path = std::filesystem::path(argv[2]) / spec.file;
    // The result is not looked at: if the folder could not be made, opening the PNG in it fails
    // and PaintArtImage reports that.
    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);
    // Stops at the first failure; images written before it stay.
    if (!art::PaintArtImage(spec, path.string(), &error)) {
      std::fprintf(stderr, "qf_art: %s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}
