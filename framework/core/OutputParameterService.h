#pragma once
// How read-outs that a product publishes as parameters (meters a host may record, the "OUT:"
// parameters) reach the host from the audio thread that measures them. The audio thread never
// tells the host anything (IFxBase.h), so it publishes what it measured as one set of values, and
// the host hears of it where the format allows:
//   - a format with a real-time path for read-outs (VST3's output parameter queue) reports the
//     set the block published right after that block: the product's ReportOutputParameters
//     override calls Report;
//   - elsewhere the product's UI-thread ticks (the editor's refresh and its background thread)
//     call Send, which takes the newest set through a MeterHandover and sends each value with
//     SendParameterValueToHost, outside any edit gesture.
// Either way each parameter's stored value becomes the reported one, clamped to its range, so a
// host that asks for it reads what it was told; a value the host or anyone else stored after the
// set was published (a chunk, a state, the host's automation) stays, and that value of the set is
// neither stored nor told: what was measured before it must not undo it.
//
//   OutputParameterService outputs;                     // a member of the product
//   // audio thread, every output period:
//   OutputParameterService::ValueSet set;
//   set.Add(kOutLevel, meter.LevelDb());
//   outputs.Publish(*this, set);
//   // void Product::ReportOutputParameters(OutputParameterSink& sink) { outputs.Report(*this, sink); }
//   // void Product::HelperThreadTick() { outputs.Send(*this); ... }
#include <mutex>

#include "framework/core/IFxBase.h"
#include "framework/core/MeterHandover.h"

class OutputParameterService {
 public:
  static constexpr int kMaxValues = 32;

  // One capture: parameter indices with their plain values, in the order they are reported.
  struct ValueSet {
    int count = 0;
    int index[kMaxValues] = {};
    double value[kMaxValues] = {};
    // Values beyond kMaxValues are dropped.
    void Add(int parameter, double plain) noexcept {
      if (count >= kMaxValues) return;
      index[count] = parameter;
      value[count] = plain;
      ++count;
    }
  };

  OutputParameterService() noexcept = default;
  OutputParameterService(const OutputParameterService&) = delete;
  OutputParameterService& operator=(const OutputParameterService&) = delete;

  // Audio thread, or whoever holds the instance lock: the values measured now. Never waits,
  // never allocates, tells the host nothing.
  void Publish(IFxBase& plugin, const ValueSet& values) noexcept;
  // After the block, on the audio thread under the instance lock (the wrapper's call of
  // ReportOutputParameters): the set published since the last report, once.
  void Report(IFxBase& plugin, IFxBase::OutputParameterSink& sink) noexcept;
  // A UI-thread tick, never the audio thread and not under the instance lock: the newest set
  // published since the last send, once; sets published meanwhile are skipped. One caller at a
  // time sends, another returns at once. Nothing is sent where Report is the road.
  void Send(IFxBase& plugin);

 private:
  // A set with each parameter's store count as it was published (IParamValue::Revision).
  struct Capture {
    ValueSet values;
    uint32_t revision[kMaxValues] = {};
  };

  ValueSet mPending;  // the block's set for Report, under the instance lock
  bool mPendingReport = false;
  MeterHandover<Capture> mHandover;
  std::mutex mSendLock;
};
