#pragma once
// A JACK server of its own for a test: jackd on the dummy back end under a name no other test
// uses, made the default server of this process, waited for, and stopped with the test or with
// its process; and a probe client that plays a counting signal into ports and records what comes
// back.
#include <fcntl.h>
#include <jack/jack.h>
#include <jack/midiport.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/os/Thread.h"
#include "platform/os/testing/WaitFor.h"

class JackServer {
 public:
  JackServer(int rate, int period) : mName("qf-test-" + std::to_string(getpid())) {
    // JACK names a client's socket after the client alone, whatever its server, and the audio
    // library's clients all have the same names: one test with a server at a time.
    mSerial = open("/tmp/qf-jack-tests.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (mSerial >= 0) flock(mSerial, LOCK_EX);
    setenv("JACK_DEFAULT_SERVER", mName.c_str(), 1);
    setenv("JACK_NO_AUDIO_RESERVATION", "1", 1);
    std::string rateText = std::to_string(rate), periodText = std::to_string(period);
    // Synchronous, with a client timeout far beyond any pause: each cycle waits for every client
    // before the next begins. Run asynchronously, a client paused for a while (a loaded machine,
    // the thread sanitizer matching a report) finds the cycles it missed queued up and runs them
    // back to back, out of step with the clients it feeds: a MIDI event, which lives one cycle in
    // its port, is then cleared before the next client reads it.
    std::vector<std::string> args = {"jackd", "-S", "-t", "30000", "-n", mName, "-d", "dummy",
                                     "-r", rateText, "-p", periodText};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t test = getpid();
    mPid = fork();
    if (mPid == 0) {
      // The server dies with the thread that made it, also when a timeout kills the test with no
      // destructor run: a server left behind holds its place in JACK's server registry for ever,
      // and a few of them keep every later test from starting one.
      if (prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || getppid() != test) _exit(127);
      const int null = open("/dev/null", O_WRONLY);
      if (null >= 0) dup2(null, 1), dup2(null, 2);
      if (null > 2) close(null);
      execvp("jackd", argv.data());
      _exit(127);
    }
    // Ready once a client can join it without starting a server of its own and the dummy
    // device's ports are there; never, if the server ends first.
    mReady = mPid > 0 && platform::WaitFor([&] {
      int status;
      if (waitpid(mPid, &status, WNOHANG) == mPid) {
        mPid = -1;
        return true;
      }
      if (Joinable()) return true;
      platform::SleepMs(20);  // each refused client prints a line: not too many of them
      return false;
    }) && mPid > 0;
  }
  ~JackServer() {
    Stop();
    if (mSerial >= 0) close(mSerial);
  }
  JackServer(const JackServer&) = delete;
  JackServer& operator=(const JackServer&) = delete;

  bool Ready() const { return mReady; }
  pid_t Pid() const { return mPid; }

 private:
  bool Joinable() const {
    jack_status_t status;
    jack_client_t* client = jack_client_open("qf-wait", JackNoStartServer, &status);
    if (!client) return false;
    int count = 0;
    if (const char** ports = jack_get_ports(client, "system:", nullptr, 0)) {
      while (ports[count]) ++count;
      jack_free(ports);
    }
    jack_client_close(client);
    return count >= 4;
  }
  void Stop() {
    if (mPid <= 0) return;
    kill(mPid, SIGTERM);
    int status;
    for (int i = 0; i < 100; ++i) {
      if (waitpid(mPid, &status, WNOHANG) == mPid) return;
      platform::SleepMs(20);
    }
    kill(mPid, SIGKILL);
    waitpid(mPid, &status, 0);
  }

  std::string mName;
  pid_t mPid = -1;
  int mSerial = -1;
  bool mReady = false;
};

// Two output ports play channel c's count n as (c ? -1 : 1) * (n mod 2^20) / 2^20, exact in
// floats, or the signal a test gives; two input ports record what arrives. A MIDI port pair
// sends and records messages.
class JackProbe {
 public:
  static constexpr int kChannels = 2;
  static constexpr uint32_t kWrap = 1u << 20;
  // Sample n of channel c.
  using Signal = float (*)(int channel, uint64_t n);

  explicit JackProbe(size_t capacity, Signal signal = &JackProbe::Value) : mSignal(signal) {
    for (auto& r : mRecorded) r.assign(capacity, 0.0f);
    jack_status_t status;
    mClient = jack_client_open("qf-probe", JackNoStartServer, &status);
    if (!mClient) return;
    for (int c = 0; c < kChannels; ++c) {
      mOut[c] = jack_port_register(mClient, ("src_" + std::to_string(c + 1)).c_str(), JACK_DEFAULT_AUDIO_TYPE,
                                   JackPortIsOutput, 0);
      mIn[c] = jack_port_register(mClient, ("cap_" + std::to_string(c + 1)).c_str(), JACK_DEFAULT_AUDIO_TYPE,
                                  JackPortIsInput, 0);
    }
    mMidiOut = jack_port_register(mClient, "midi_src", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
    mMidiIn = jack_port_register(mClient, "midi_cap", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
    jack_set_process_callback(mClient, Process, this);
    mActive = jack_activate(mClient) == 0;
  }
  ~JackProbe() {
    if (mClient) jack_client_close(mClient);
  }

  bool Active() const { return mActive; }
  // Connects the probe to the client's ports named "<client>:..." whose names hold inWord
  // (they get the signal) and outWord (they are recorded), in port order.
  bool ConnectTo(const std::string& client, const char* inWord, const char* outWord) {
    const char** ports = jack_get_ports(mClient, (client + ":").c_str(), nullptr, 0);
    if (!ports) return false;
    int ins = 0, outs = 0;
    for (int i = 0; ports[i]; ++i) {
      std::string name = ports[i];
      if (name.find(inWord) != std::string::npos && ins < kChannels)
        jack_connect(mClient, jack_port_name(mOut[ins++]), ports[i]);
      else if (name.find(outWord) != std::string::npos && outs < kChannels)
        jack_connect(mClient, ports[i], jack_port_name(mIn[outs++]));
    }
    jack_free(ports);
    return ins == kChannels && outs == kChannels;
  }
  static float Value(int channel, uint64_t count) {
    return float(channel ? -1.0 : 1.0) * float(count % kWrap) / float(kWrap);
  }
  size_t Recorded() const { return mWritten.load(); }

  // One three-byte MIDI message out of midi_src at the next cycle, once the cycles have sent the
  // one before (false if they never did); the messages that came into midi_cap, three bytes each
  // (shorter ones padded with 0).
  bool SendMidi(uint8_t status, uint8_t data1, uint8_t data2) {
    if (!platform::WaitFor([&] { return !mMidiSend.load(std::memory_order_acquire); })) return false;
    mMidiPending[0] = status, mMidiPending[1] = data1, mMidiPending[2] = data2;
    mMidiSend.store(true, std::memory_order_release);
    return true;
  }
  // Both MIDI ports have a connection.
  bool MidiConnected() const {
    return jack_port_connected(mMidiOut) > 0 && jack_port_connected(mMidiIn) > 0;
  }
  std::vector<std::array<uint8_t, 3>> MidiReceived() const {
    return {mMidiReceived.begin(), mMidiReceived.begin() + long(mMidiCount.load())};
  }
  const std::vector<float>& Channel(int c) const { return mRecorded[c]; }

 private:
  static int Process(jack_nframes_t frames, void* self) {
    auto* probe = static_cast<JackProbe*>(self);
    size_t at = probe->mWritten.load(std::memory_order_relaxed);
    for (int c = 0; c < kChannels; ++c) {
      auto* out = static_cast<float*>(jack_port_get_buffer(probe->mOut[c], frames));
      auto* in = static_cast<const float*>(jack_port_get_buffer(probe->mIn[c], frames));
      for (jack_nframes_t i = 0; i < frames; ++i) {
        out[i] = probe->mSignal(c, probe->mPlayed + i);
        if (at + i < probe->mRecorded[c].size()) probe->mRecorded[c][at + i] = in[i];
      }
    }
    void* midiOut = jack_port_get_buffer(probe->mMidiOut, frames);
    jack_midi_clear_buffer(midiOut);
    if (probe->mMidiSend.load(std::memory_order_acquire)) {
      jack_midi_event_write(midiOut, 0, probe->mMidiPending, 3);
      probe->mMidiSend.store(false, std::memory_order_release);  // the next message may be laid down
    }
    void* midiIn = jack_port_get_buffer(probe->mMidiIn, frames);
    for (uint32_t e = 0, n = jack_midi_get_event_count(midiIn); e < n; ++e) {
      jack_midi_event_t event;
      size_t count = probe->mMidiCount.load(std::memory_order_relaxed);
      if (jack_midi_event_get(&event, midiIn, e) != 0 || count == probe->mMidiReceived.size()) continue;
      std::array<uint8_t, 3> bytes{};
      for (size_t b = 0; b < event.size && b < 3; ++b) bytes[b] = event.buffer[b];
      probe->mMidiReceived[count] = bytes;
      probe->mMidiCount.store(count + 1, std::memory_order_release);
    }
    probe->mPlayed += frames;
    probe->mWritten.store(std::min(at + frames, probe->mRecorded[0].size()), std::memory_order_release);
    return 0;
  }

  Signal mSignal;
  jack_client_t* mClient = nullptr;
  jack_port_t* mOut[kChannels] = {};
  jack_port_t* mIn[kChannels] = {};
  jack_port_t* mMidiOut = nullptr;
  jack_port_t* mMidiIn = nullptr;
  uint8_t mMidiPending[3] = {};
  std::atomic<bool> mMidiSend{false};
  std::array<std::array<uint8_t, 3>, 64> mMidiReceived{};
  std::atomic<size_t> mMidiCount{0};
  bool mActive = false;
  uint64_t mPlayed = 0;
  std::vector<float> mRecorded[kChannels];
  std::atomic<size_t> mWritten{0};
};
