#pragma once
// What Corvith processes with at one oversampling factor: the engine at the factor times the host
// rate (its delay lines hold 3 s there, hundreds of megabytes at 192 kHz x 8) and the
// oversampling chain around it. A stage for another factor is built away from the audio thread
// and reaches it without the instance lock (CorvithStageHandover).
#include <atomic>
#include <cstdint>
#include <memory>

#include "dsp/eq/OversamplingChain.h"
#include "products/Corvith/dsp/CorvithEngine.h"

// The set-up a stage is built for.
struct CorvithStageSetup {
  int32_t factor = 1;
  double hostRate = 44100;
  int32_t blockSize = 0;
  int32_t inputs = 0, outputs = 0;

  bool operator==(const CorvithStageSetup&) const = default;
};

struct CorvithStage {
  CorvithStageSetup setup;
  CorvithEngine engine;
  // Oversampled, the main inputs and the outputs go through the chain; the side-chain inputs go
  // up through a chain of their own, which runs only while the detector listens to them (reset
  // as it starts again, so that it gives what it takes from then on, as late as the main chain).
  OversamplingChain chain;
  OversamplingChain sideChain;
  bool sideChainRunning = false;

  // The main inputs are as many as the outputs; the rest are the side chain's.
  int32_t MainInputs() const noexcept { return setup.inputs < setup.outputs ? setup.inputs : setup.outputs; }

  // Makes the stage for the set-up (allocates; the engine's filters and core are designed by
  // the owner's SetParameters after). Null only when the stage itself cannot be had; a stage
  // whose delay memory could not be had runs without look-ahead (engine.LookAheadAvailable()),
  // one whose chain could not be built is silent.
  static std::unique_ptr<CorvithStage> Build(const CorvithStageSetup& setup) noexcept;
  ~CorvithStage() {
    ReleaseOversamplingChain(chain);
    ReleaseOversamplingChain(sideChain);
  }
};

// The way a stage built on the background tick reaches the audio thread. The owner (under its
// instance lock) asks for a set-up; the tick, without any lock, builds what was asked and
// publishes it; the owner takes it up at the start of a block with one atomic exchange and hands
// the stage it leaves back for the tick to free. Neither side ever waits for the other.
class CorvithStageHandover {
 public:
  CorvithStageHandover() = default;
  CorvithStageHandover(const CorvithStageHandover&) = delete;
  CorvithStageHandover& operator=(const CorvithStageHandover&) = delete;
  ~CorvithStageHandover();

  // Owner: the set-up wanted from now on; true when the running stage has it already (nothing
  // is built then).
  bool Want(const CorvithStageSetup& wanted, const CorvithStageSetup& running) noexcept;
  // Owner: a built stage of the set-up wanted, or null (none yet, or the retired stage not yet
  // freed). A stage built for a set-up no longer wanted is retired here.
  CorvithStage* TakeBuilt(const CorvithStageSetup& wanted) noexcept;
  // Any thread: whether a built stage waits to be taken up.
  bool HasBuilt() const noexcept { return mBuilt.load(std::memory_order_acquire) != nullptr; }
  // Owner: the stage left behind, for the tick to free. Only after TakeBuilt gave one.
  void Retire(CorvithStage* stage) noexcept { mRetired.store(stage, std::memory_order_release); }
  // Owner, outside real time: when the tick is building the set-up wanted now, waits for it and
  // takes it (rather than build it a second time beside it); null when it is not, or gives none.
  CorvithStage* AwaitBuilt(const CorvithStageSetup& wanted) noexcept;
  // Background tick: frees what was retired, and builds and publishes what is wanted when the
  // running stage does not have it and no build of it was published.
  void Serve() noexcept;

 private:
  // What is wanted, written by the owner and read by the tick: the serial last, so that the
  // tick, reading it first and the set-up after, builds a set-up at least as new (a set-up read
  // half old is one the owner refuses, and the next tick builds again).
  std::atomic<uint32_t> mSerial{0};
  std::atomic<uint32_t> mRunningSerial{0};  // the serial whose set-up runs
  std::atomic<int32_t> mFactor{1}, mBlockSize{0}, mInputs{0}, mOutputs{0};
  std::atomic<double> mRate{44100};
  uint32_t mPublishedSerial = 0;             // the tick's own
  std::atomic<uint32_t> mBuildingSerial{0};  // what the tick is building, 0 while it builds none
  std::atomic<CorvithStage*> mBuilt{nullptr};
  std::atomic<CorvithStage*> mRetired{nullptr};
};
