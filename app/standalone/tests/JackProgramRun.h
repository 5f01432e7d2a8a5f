#pragma once
// A product's program on a JACK server of a test's own (JackServer.h): the settings file that
// opens the server's system ports at its rate and period, the editor's way of setting a value,
// and the program's message loop turned on the real clock until a probe recorded enough.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/standalone/StandaloneApp.h"
#include "app/standalone/tests/JackServer.h"
#include "framework/core/IFxBase.h"
#include "platform/os/Clock.h"
#include "platform/os/testing/WaitFor.h"

// settings.ini in the product's data folder (made when missing): JACK's system ports, both
// channels each way, the device's buffer and the blocks the product is given.
inline void WriteJackSettings(const std::string& productFolder, int rate, int ioFrames, int blockFrames) {
  std::filesystem::create_directories(productFolder);
  std::ofstream(productFolder + "settings.ini")
      << "[audio]\ndriver=1\nindev=system\noutdev=system\nin1=1\nin2=2\nout1=1\nout2=2\nmonoinput=0\niovs="
      << ioFrames << "\nsigvs=" << blockFrames << "\nsr=" << rate
      << "\n[midi]\nindev=off\noutdev=off\ninchan=0\noutchan=0\n";
}

// A value in plain units as the editor sets it.
inline void SetPlain(IFxBase* fx, int index, double plain) {
  fx->SetParameterFromGUI(index, fx->ParameterAt(index)->PlainToNormalized(plain));
}

// The program's loop, its clock following the real one, while the server plays.
class ProgramLoop {
 public:
  explicit ProgramLoop(StandaloneApp& app) : mApp(app), mPolled(platform::MillisecondClock()) {}
  // Turns until the probe recorded `frames` in all, however long a loaded machine takes (the
  // server's time decides); false when it never did.
  bool RunUntilRecorded(const JackProbe& probe, size_t frames) {
    return platform::WaitFor([&] {
      const uint64_t now = platform::MillisecondClock();
      mApp.Poll(unsigned(now - mPolled));
      mPolled = now;
      return probe.Recorded() >= frames;
    });
  }

 private:
  StandaloneApp& mApp;
  uint64_t mPolled;
};
