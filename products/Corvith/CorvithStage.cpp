#include "products/Corvith/CorvithStage.h"

#include <chrono>
#include <new>
#include <thread>

std::unique_ptr<CorvithStage> CorvithStage::Build(const CorvithStageSetup& setup) noexcept {
  std::unique_ptr<CorvithStage> stage(new (std::nothrow) CorvithStage);
  if (!stage) return nullptr;
  stage->setup = setup;
  stage->engine.SetSampleRate(setup.factor * setup.hostRate);
  // The chains of the products' common design (0.5 % transition, 64.08 dB).
  const int32_t main = stage->MainInputs();
  CreateOversamplingChain(stage->chain, setup.hostRate, setup.blockSize, main, setup.outputs, setup.factor);
  if (setup.factor > 1 && setup.inputs > main)
    CreateOversamplingChain(stage->sideChain, setup.hostRate, setup.blockSize, setup.inputs - main, 0, setup.factor);
  return stage;
}

CorvithStageHandover::~CorvithStageHandover() {
  delete mBuilt.exchange(nullptr);
  delete mRetired.exchange(nullptr);
}

bool CorvithStageHandover::Want(const CorvithStageSetup& wanted, const CorvithStageSetup& running) noexcept {
  mFactor.store(wanted.factor, std::memory_order_relaxed);
  mRate.store(wanted.hostRate, std::memory_order_relaxed);
  mBlockSize.store(wanted.blockSize, std::memory_order_relaxed);
  mInputs.store(wanted.inputs, std::memory_order_relaxed);
  mOutputs.store(wanted.outputs, std::memory_order_relaxed);
  const uint32_t serial = mSerial.fetch_add(1, std::memory_order_release) + 1;
  if (!(wanted == running)) return false;
  mRunningSerial.store(serial, std::memory_order_release);
  return true;
}

CorvithStage* CorvithStageHandover::TakeBuilt(const CorvithStageSetup& wanted) noexcept {
  // One stage in the tick's hands at a time: until it has freed the last one left, a new one
  // waits where it is.
  if (mRetired.load(std::memory_order_acquire)) return nullptr;
  CorvithStage* stage = mBuilt.exchange(nullptr, std::memory_order_acq_rel);
  if (!stage) return nullptr;
  if (!(stage->setup == wanted)) {
    Retire(stage);
    return nullptr;
  }
  mRunningSerial.store(mSerial.load(std::memory_order_relaxed), std::memory_order_release);
  return stage;
}

CorvithStage* CorvithStageHandover::AwaitBuilt(const CorvithStageSetup& wanted) noexcept {
  while (mBuildingSerial.load(std::memory_order_acquire) == mSerial.load(std::memory_order_relaxed) &&
         !mBuilt.load(std::memory_order_acquire))
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // What the tick left to free would keep the built stage from being taken: freed here instead.
  delete mRetired.exchange(nullptr, std::memory_order_acq_rel);
  return TakeBuilt(wanted);
}

void CorvithStageHandover::Serve() noexcept {
  delete mRetired.exchange(nullptr, std::memory_order_acq_rel);
  const uint32_t serial = mSerial.load(std::memory_order_acquire);
  if (serial == mRunningSerial.load(std::memory_order_acquire)) {
    // Wanted no more: what was built for an earlier wish goes, and its memory with it.
    delete mBuilt.exchange(nullptr, std::memory_order_acq_rel);
    mPublishedSerial = serial;
    return;
  }
  if (serial == mPublishedSerial) return;
  mPublishedSerial = serial;
  mBuildingSerial.store(serial, std::memory_order_release);
  const CorvithStageSetup setup{mFactor.load(std::memory_order_relaxed), mRate.load(std::memory_order_relaxed),
                                mBlockSize.load(std::memory_order_relaxed), mInputs.load(std::memory_order_relaxed),
                                mOutputs.load(std::memory_order_relaxed)};
  std::unique_ptr<CorvithStage> stage = CorvithStage::Build(setup);
  if (stage) delete mBuilt.exchange(stage.release(), std::memory_order_acq_rel);
  mBuildingSerial.store(0, std::memory_order_release);
}
