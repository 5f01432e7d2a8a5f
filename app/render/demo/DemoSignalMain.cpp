// qf-demo-signal OUT: writes the main job's ten-second demo signal (DemoSignal.h) as a sound file.
#include <iostream>
#include <string>

#include "app/render/DemoSignal.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: qf-demo-signal OUT.wav\n";
    return 2;
  }
  std::string error;
  if (!render::WriteSoundFile(argv[1], render::MakeDemoSignal(), &error)) {
    std::cerr << "qf-demo-signal: " << error << "\n";
    return 1;
  }
  return 0;
}
