#pragma once
// MP3 files made at test time: a generated signal written as a 16-bit WAV file, then encoded by
// the lame program (started without a shell).
#include <spawn.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace mp3fixture {

struct Signal {
  int rate = 44100;
  std::vector<double> left, right;  // right empty for a mono file
};

// Sines of the given frequencies at amplitude 0.5.
inline Signal Sines(int frames, double leftHz, double rightHz, bool mono, int rate = 44100) {
  Signal s;
  s.rate = rate;
  const double pi = 3.14159265358979323846;
  for (int i = 0; i < frames; ++i) {
    s.left.push_back(0.5 * std::sin(2 * pi * leftHz * i / rate));
    if (!mono) s.right.push_back(0.5 * std::sin(2 * pi * rightHz * i / rate));
  }
  return s;
}

inline void Put(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(char((value >> (8 * i)) & 0xFF));
}

inline bool WriteWav(const std::string& path, const Signal& s) {
  const int channels = s.right.empty() ? 1 : 2;
  const uint32_t dataBytes = uint32_t(s.left.size() * channels * 2);
  std::string out = "RIFF";
  Put(out, 36 + dataBytes, 4);
  out += "WAVEfmt ";
  Put(out, 16, 4);
  Put(out, 1, 2);
  Put(out, channels, 2);
  Put(out, s.rate, 4);
  Put(out, s.rate * channels * 2, 4);
  Put(out, channels * 2, 2);
  Put(out, 16, 2);
  out += "data";
  Put(out, dataBytes, 4);
  for (size_t i = 0; i < s.left.size(); ++i)
    for (int c = 0; c < channels; ++c) {
      double v = c == 0 ? s.left[i] : s.right[i];
      Put(out, uint32_t(int16_t(std::lround(v * 32767))), 2);
    }
  std::ofstream file(path, std::ios::binary);
  file << out;
  return bool(file);
}

// Runs lame on the WAV file: constant bit rate, no info frame, so every frame holds audio.
inline bool Encode(const std::string& wav, const std::string& mp3, bool mono) {
  std::vector<std::string> args = {"lame", "--quiet", "-t", "-b", "192", "-m", mono ? "m" : "s", wav, mp3};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid;
  if (posix_spawnp(&pid, "lame", nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

inline bool MakeMp3(const std::string& folder, const std::string& name, const Signal& s) {
  return WriteWav(folder + name + ".wav", s) && Encode(folder + name + ".wav", folder + name, s.right.empty());
}

}  // namespace mp3fixture
