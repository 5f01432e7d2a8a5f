#pragma once
// The twelve-band engine that Pellinor and Orrisan run: the band filters of the direct path, the
// FIR path's kernels (built on the owner's background tick and taken up by the audio thread, or in
// the call that asks for them offline, for a session's state, or without a tick), the band
// audition, the oversampling chains and the latency they make.
// A mix-in of the plug-in class: the owner keeps the settings it runs on and says how it tracks a
// new latency and where kernels are built. Set-up and design run under the owner's instance lock;
// ProcessEqCore runs on the audio thread inside the block and allocates nothing.
#include <atomic>
#include <cstdint>
#include <memory>

#include "dsp/eq/BandAudition.h"
#include "dsp/eq/OversamplingChain.h"
#include "framework/core/BuildHandover.h"
#include "framework/core/IMutex.h"
#include "framework/core/IScopedLock.h"
#include "framework/dsp/CEqBandFilter.h"
#include "products/Pellinor/dsp/EqBandState.h"
#include "products/Pellinor/dsp/EqFirStage.h"

// What the engine runs on, kept equal to the parameters by the owner's parameter changes.
struct EqEngineSettings {
  int osFactor = 1;  // "OS Mode" as the factor: 1, 2 or 4
  int ab = 1;        // 1: the bands are heard; 0: the dry signal
  int filterMode = 0;
};

// A parameter's value as a whole number, truncated toward zero (outside the int range the
// smallest int), and rounded to 1 / steps.
int WholeParameterValue(double value) noexcept;
double RoundedParameterValue(double value, double steps) noexcept;

// The eight parameters of a band, in their order in each band's block of parameters.
enum EqBandField : int {
  kBandActive, kBandType, kBandChannelMode, kBandSlope, kBandGain, kBandFrequency, kBandQ, kBandSolo, kBandFields
};

// What a band parameter's value did: whether it changed the band, and which filters the change
// needs designed (band -1: every band).
struct EqBandValueChange {
  bool changed = false;
  bool processing = false, display = false;
  int band = -1;
};

class EqEngine {
 public:
  static constexpr int kEqBands = EqBandState::kBands;
  // The most samples ProcessEqCore takes at a time (longer runs go in pieces): a host slice of
  // 1024 at the largest factor.
  static constexpr int kEngineSlice = 4096;

  // settings, hostRate and lock are the owner's and outlive the engine.
  EqEngine(const EqEngineSettings& settings, const double& hostRate, IMutex& lock) noexcept
      : eqSettings(settings), eqHostRate(hostRate), eqLock(lock) {}
  virtual ~EqEngine() = default;
  EqEngine(const EqEngine&) = delete;
  EqEngine& operator=(const EqEngine&) = delete;

  // Allocates the engine, sets it up through the owner's SetUpForSampleRate, and makes later
  // parameter changes glide to their values.
  void InitEqEngine();
  // For the host rate: the band and display filters, the audition, the oversampling chains for
  // slices of sliceFrames host samples and the channel counts, and the kernels of a FIR mode asked
  // for. The owner then recomputes its latency.
  void SetUpEqEngine(int sliceFrames);
  // The signal so far forgotten (a restart): the filters, the audition, the convolvers and the
  // chain; a glide ends at its targets, as nothing of the settings before may be heard, and until
  // the next block changes take effect at once.
  void ClearEqEngine() noexcept;
  // frames samples of the engine's two channels at the processing rate (host rate times the
  // factor): the direct path in "Zero Latency", the convolvers in the FIR modes, the audition
  // while it is on, the dry signal with "AB" off. Only the first input is read with one channel.
  void ProcessEqCore(const double* const* in, double* const* out, int frames) noexcept;
  // The value of band's field into the band state, rounded as the field is (gain to 0.01 dB,
  // frequency to 0.001 Hz, Q to 0.001; a type above 16 is 0): a value equal to the state's changes
  // nothing. A new state, type, channel or slope restarts every processing filter's history.
  EqBandValueChange ApplyBandValue(int band, int field, double value) noexcept;
  // After a change's values: the display filters of band (-1 every band) designed when display,
  // the processing filters when processing (gliding once blocks run, their history cleared with
  // reset), and in a FIR mode kernels asked for unless the change started them.
  void RedesignBands(int band, bool display, bool processing, bool reset, bool kernelsStarted) noexcept;
  // The engine after a new "OS Mode" factor or "Filter Mode" in the settings: the chain selected,
  // the audition designed and kernels of the new size started.
  void FollowOversamplingFactor() noexcept;
  void FollowFilterMode() noexcept { StartFirKernels(); }
  // Every band's processing filters restarted from silence.
  void ResetProcessingFilters() noexcept;
  // Band b (every band for -1) of the processing filters at the processing rate, or of the
  // display filters at twice the host rate.
  void DesignProcessingFilters(int band, bool smoothing, bool reset) noexcept;
  void DesignDisplayFilters(int band) noexcept;
  // In a FIR mode: the kernels from the band state built and installed here, the latency
  // recomputed.
  void RebuildFirKernels() noexcept;
  // While blocks run in real time, kernels are built on the background tick from the band
  // settings a change posts (a copy, lock-free), and taken up by the audio thread at the start of
  // a block (or by the tick while no block holds the lock), which never waits for a build. A band
  // edit's go into the running convolvers; a filter mode, factor or rate change puts its latency
  // in force at once, the dry signal playing at it until its kernels arrive in fresh convolvers.
  // A change while the host renders offline, a whole state or preset before the first block since
  // the last start (a session's values), or a parameter then in an instance without a builder, is
  // built at once (after a whole state or preset, not once a parameter; a host's load builds it
  // once it has let go of the lock, FinishEqStateLoad), and host calls outside real time put what
  // is pending in force (CompleteEqBuilds). Where the tick builds, a parameter's change
  // before the first block is left to it too: a host's audio thread that has just started may be
  // waiting for the lock that the change holds. Automation that moves a band every block costs one
  // build per build time; the kernels follow the last value.
  void RequestFirKernels() noexcept;
  void StartFirKernels() noexcept;
  // Whether kernels asked for now are built in the call: the owner renders offline, or no block
  // has run since the last start (nothing was heard yet) and the change is a whole state or
  // preset, which a host restores before it plays, or no builder runs, which would leave them to
  // the next host call outside real time. Never in a change on the host's audio thread (a
  // program change in a block's own queue): that block and those after it play as after a
  // change while blocks run until the builder's kernels arrive.
  bool KernelsBuiltInCall(bool wholeState = false) noexcept {
    return RendersOffline() || (!blocksRunning && !ChangesOnAudioThread() && (wholeState || !BuilderRuns()));
  }
  // At the end of a change (a parameter's, a whole state's once readingState is over, a block's
  // new channels): kernels pending built here when KernelsBuiltInCall.
  void BuildKernelsDueInCall(bool wholeState = false) noexcept {
    if (!readingState && firHandover.Pending() && KernelsBuiltInCall(wholeState)) RebuildFirKernels();
  }
  // A whole state or preset read by read() under the owner's lock: its kernels asked for once, at
  // its end, and built there when KernelsBuiltInCall, unless the load finishes after the lock is
  // released (finishesUnlocked: the owner's StateLoadFinishesUnlocked), where FinishEqStateLoad
  // builds them. What read() returns.
  template <typename Read>
  int ReadEqState(bool finishesUnlocked, Read&& read) {
    IScopedLock lock(&eqLock);
    readingState = true;
    const int end = read();
    readingState = false;
    if (!finishesUnlocked)
      BuildKernelsDueInCall(true);
    else if (firHandover.Pending() && KernelsBuiltInCall(true))
      kernelsAfterLoad.store(true, std::memory_order_relaxed);
    return end;
  }
  // The owner's AfterStateLoad, without its lock: the kernels a state read left to it built into
  // the hand-over, where the next block (or the tick, or CompleteEqBuilds) takes them up. An
  // audio thread that starts meanwhile runs its block without waiting for the build.
  void FinishEqStateLoad() {
    if (kernelsAfterLoad.exchange(false, std::memory_order_relaxed)) BuildRequestedFirKernels(true);
  }
  // The owner's CompleteDeferredBuilds, under its lock: the kernels pending put in force, taken up
  // when a builder has them ready, else built here. True when they were taken up.
  bool CompleteEqBuilds() noexcept {
    if (!firHandover.Pending()) return false;
    if (TakeFirKernels()) return true;
    RebuildFirKernels();
    return false;
  }
  // The builder's part: the newest request built into the hand-over; once another builder is
  // done when waitForBuilder (a host call that returns with it built).
  void BuildRequestedFirKernels(bool waitForBuilder = false);
  // The owner's background tick: kernels built, then taken up while no block holds the lock (the
  // host is not processing), taken() called under it when they were; chains left reset.
  template <typename Taken>
  void TickEqEngine(Taken&& taken) {
    BuildRequestedFirKernels();
    if (firHandover.Ready() && eqLock.TryEnter()) {
      if (TakeFirKernels()) taken();
      eqLock.Leave();
    }
    ResetIdleOversamplingChains(oversamplingChains);
  }
  // At a block's start, under the lock: true when kernels from the tick were taken up.
  bool TakeFirKernels() noexcept;
  // In host samples: the oversampling chain's and the FIR modes'.
  int ComputeEqLatency() const noexcept;
  // The longest of them over every factor and filter mode, with the chains built.
  int LongestEqLatency() const noexcept;
  // Each band's channel mode as the engine runs it: with one channel, left and right act as both.
  void ChannelModesAsRun(int32_t* modes) const noexcept;
  // The band audition at frequency (at most 22000 Hz) and level (at most 30 dB).
  void StartBandListen(double frequency, double gainDb);
  void StopBandListen();
  void DesignListen() noexcept;

  OversamplingChain& Oversampling() noexcept { return oversamplingChains.Selected(); }
  const OversamplingChain& Oversampling() const noexcept { return oversamplingChains.Selected(); }

  EqBandState bands;
  // Processing filters A (left or mid) and B (right or side) at the processing rate; display
  // filters at twice the host rate, which the FIR kernels' build borrows.
  CEqBandFilter processingFilterA[kEqBands], processingFilterB[kEqBands];
  CEqBandFilter displayFilterA[kEqBands], displayFilterB[kEqBands];
  AuditionSection listen[4];  // 0 and 2 in series for the left channel, 1 and 3 for the right
  bool listenOn = false;
  double listenFrequency = 10.0, listenGain = 0.0;
  EqFirStage fir;
  // A chain per "OS Mode", built with the rate: a mode change selects one, which the background
  // tick reset when it was left.
  OversamplingChainSet oversamplingChains;
  // What a build of kernels reads: the band settings as the engine runs them, for the stage's
  // kernel size and phase at the processing rate; whole convolvers for a stage that awaits a new
  // size or phase.
  struct FirKernelRequest {
    EqBandState bands;
    int32_t channelModes[kEqBands];
    int32_t kernelSize;
    double rate;
    bool linearPhase;
    bool wholeConvolvers;
  };
  // The kernels on their way from the background tick to the block; once taken they hold the
  // ones they replaced, which the tick frees or builds into.
  BuildHandover<FirKernelRequest, EqFirKernels> firHandover;
  bool readingState = false;  // a state or preset is being read: its kernels are built at its end
  // A state read left its kernels to FinishEqStateLoad.
  std::atomic<bool> kernelsAfterLoad{false};
  bool engineReady = false;
  // A block has run since processing last started (the owner sets it at a block's start): until
  // then nothing was heard of the settings before, so a change takes effect at once, without a
  // glide (its kernels at once for a whole state, for a parameter only without a builder).
  bool blocksRunning = false;
  // Channels of the last set-up (1 or 2 each), and whether the last block had one connected input
  // or output.
  int processingInputs = 2, processingOutputs = 2;
  bool monoSignal = false;

 protected:
  // The owner's set-up for its rate (which calls SetUpEqEngine), its latency recomputed from
  // ComputeEqLatency with what follows it, whether its host renders offline, whether its
  // background tick runs (TickEqEngine, the kernels' builder), and whether the change applied now
  // comes on the host's audio thread (IFxBase::ChangesOnAudioThread).
  virtual void SetUpForSampleRate() = 0;
  virtual void UpdateLatency() noexcept = 0;
  virtual bool RendersOffline() noexcept = 0;
  virtual bool BuilderRuns() noexcept = 0;
  virtual bool ChangesOnAudioThread() const noexcept = 0;

 private:
  const EqEngineSettings& eqSettings;
  const double& eqHostRate;
  IMutex& eqLock;
  // The second channel of a one-output engine, filtered and dropped.
  std::unique_ptr<double[]> spareChannel;
};
