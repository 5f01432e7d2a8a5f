#pragma once
// Brivant, the large channel strip: thirteen modules (an input meter, two gates, a noise stage,
// two equalisers, two de-essers, two compressors, a saturation stage and two look-ahead
// limiters) in an order the user chooses, between input and output volumes, at 1x, 2x or 4x
// oversampling. One object per plug-in instance, built on the format wrapper of the build
// (FxWrapper.h). BrivantMono is this class built with QF_MONO: its own layouts, effect name,
// product text and identifier, so neither reads the other's state.
#include <atomic>
#include <cstdint>

#include "dsp/channelstrip/CSideChainFilter.h"
#include "dsp/channelstrip/CSoftClipCurve.h"
#include "dsp/channelstrip/CStripBandFilter.h"
#include "dsp/channelstrip/CStripCompressor.h"
#include "dsp/channelstrip/CStripCutFilter.h"
#include "dsp/channelstrip/CStripDeesser.h"
#include "dsp/channelstrip/CStripGate.h"
#include "dsp/channelstrip/CStripLimiter.h"
#include "dsp/channelstrip/CStripSaturator.h"
#include "dsp/channelstrip/LinkedParameterPair.h"
#include "dsp/channelstrip/ModuleMeter.h"
#include "dsp/channelstrip/SoloDelay.h"
#include "dsp/eq/LiteLoudnessMatcher.h"
#include "dsp/eq/OversamplingChain.h"
#include "framework/core/HeapString.h"
#include "framework/core/IFxPathes.h"
#include "framework/core/IntList.h"
#include "framework/core/MeterHandover.h"
#include "framework/core/IFxPresetmanager.h"
#include "framework/core/IParamCurve.h"
#include "framework/dsp/CPeakHoldDetector.h"
#include "framework/dsp/CSampleRing.h"
#include "framework/formats/FxWrapper.h"
#include "framework/graphics/core/IFxGUIScale.h"
#include "framework/graphics/core/IMouseKeys.h"
#include "platform/os/Random.h"
#include "products/Brivant/BrivantEditorLayout.h"
#include "products/Brivant/BrivantMeters.h"
#include "products/Brivant/BrivantModules.h"
#include "products/Brivant/BrivantParameters.h"

class IGraphics;

// One equaliser module (EQ1 or EQ2): its high-pass and low-pass, and per band the filters it
// plays and the ones it plays while the band is soloed, each for left and right.
struct BrivantEq {
  CStripCutFilter highPass[2], lowPass[2];
  CStripBandFilter band[brivant::kEqBands][2];
  CStripBandFilter solo[brivant::kEqBands][2];
};

// The thirteen gain detectors the module chain feeds, by number.
enum GainDetector : int {
  kTotalLeft = 0,
  kTotalRight = 1,
  kTotalLeftDisplay = 2,
  kTotalRightDisplay = 3,
  kClipDetector = 4,
  kModuleDetectors = 5,  // Comp1, Comp2, Gate1, Gate2, Deesser1, Deesser2, Limit1, Limit2
  kGainDetectors = 13,
};

class Brivant : public IFxWrapper, public IFxPathes, public IFxPresetmanager, public IFxGUIScale {
 public:
  // What the build declares to the host.
  static const char* const kChannelLayouts;
  static const char* const kEffectName;
  static const int32_t kUniqueId;
  static constexpr int kNumParameters = brivant::kNumParams;
  static constexpr int32_t kVersion = (1 << 16) | (4 << 8) | 3;  // 1.4.3
  static constexpr const char* kVersionText = "1.4.3";
  static constexpr int kEditorWidth = 836, kEditorHeight = 740;
  static constexpr int kEditorFrameRate = 60;
  static constexpr double kMeterRefreshMs = 25.0;
  static constexpr int kAlignmentCapacity = 2048;  // of the bypass and solo latency rings
  static constexpr int kPadCapacity = 4;           // of the pad to whole host samples: below the largest factor
  static constexpr double kNoiseDb = -87.0;

  // Only CreatePlugin makes one (MakeProductObject); hostContext goes to the wrapper unchanged.
  explicit Brivant(void* hostContext);
  ~Brivant() override;

  // ---- IFxBase.
  void ResetProcessing() override;
  void ClearProcessingHistory() override;
  void ApplyParameterChange(int index) override;
  void ProcessAudioBlock(double** inputs, double** outputs, int frames) override;
  void GuiOpened() override;
  void GuiRefreshTick(IBounds* bounds) override;
  // Also resets the oversampling chain an "OS Mode" change left, away from the lock.
  void HelperThreadTick() override;
  // Mode 0 after a rescale of the editor that dropped its controls, 1 after one that kept them.
  void RebuildGui(int mode) override;
  // The two compressors' gain reduction, as the host's gain-reduction display reads it: worked
  // out by every block, read from any thread.
  double GainReductionDb() override { return hostGainReductionDb.load(std::memory_order_relaxed); }

  // ---- IFxPresetmanager.
  int BuildFactoryPresets() override;
  void FactoryDefaultName(PresetRecord* record) override;

  // ---- Set-up (BrivantDspSetup.cpp): every module from the mirrors for the processing rate,
  // and the updates of one module, under the instance lock. The equalisers and side-chain
  // filters of all three factors are designed by DesignRateModules (at a new host rate) and by
  // their updates; ApplyAllParameters clears the current factor's and designs the rest.
  void DesignRateModules();
  void ApplyAllParameters();
  void UpdateEqCut(int eq, bool highPass);
  void UpdateEqBand(int eq, int band, int changed);  // changed: the index that changed, -1 all
  void UpdateEq(int eq);                             // its cuts and every band, changed -1
  void UpdateSideChain(int module);                  // a dynamics module's detector filters
  void UpdateDynamics(int module);                   // a module's settings (not the EQs)
  void UpdateSaturation();
  void RandomizeActiveModules();
  double RandomizeParameter(int index, int taper);
  // The delay of the limiters that are on, in samples at the processing rate; the chain's delay,
  // that padded to a whole number of host samples (so that an impulse leaves the down-sampler as
  // one sample, not split over two), and in host samples.
  int LookAheadProcessingSamples() const noexcept;
  int AlignedProcessingDelay() const noexcept {
    return (LookAheadProcessingSamples() + factor - 1) / factor * factor;
  }
  int LookAheadLatency() const noexcept { return AlignedProcessingDelay() / factor; }
  int OversamplerLatency() const noexcept { return Oversampling().LatencySamples(); }

  // ---- Audio (BrivantProcess.cpp, BrivantChain.cpp).
  static int OversamplingFactor(int osMode) noexcept;  // 0 1, 1 2, 2 4, else 1
  // A volume in dB as a gain: 0 at -144 dB and below.
  static double VolumeGain(double db) noexcept;
  void SetUpForSampleRate();
  // The chains of the three factors for the host rate, block size and channels: a change of
  // factor then only resets the chain it takes (ChangeOversampling), which designs nothing.
  void SetUpOversampling();
  void ChangeOversampling(int newFactor);
  // The latency refresh that ends every parameter change.
  void RefreshLatency();
  // The matcher's and the bypass rings' delay follow the limiters' look-ahead.
  void AlignDelayRings();
  void RunModuleChain(const double* const* inputs, double* const* outputs, int frames, int inputCount,
                      int outputCount) noexcept;
  // After each piece of processed samples: every 25 ms of audio the meter read-outs are published.
  void UpdateMeterDisplays(int frames) noexcept {
    meterRefreshCounter += frames;
    if (meterRefreshCounter < meterRefreshPeriod) return;
    meterRefreshCounter %= meterRefreshPeriod;
    PublishMeterReadings();
  }
  void PublishMeterReadings() noexcept;

  // ---- Parameter changes (BrivantParameterChanges.cpp, BrivantModuleChanges.cpp).
  // A plain value into a parameter as the user's edit (SetParameterByRule): the parameter, the
  // host and the editor follow; this operation's re-entry guard drops the change it causes.
  void EnterParameter(int index, double value);
  static void EnterLinked(IFxBase& plugin, int index, double value) {
    static_cast<Brivant&>(plugin).EnterParameter(index, value);
  }
  // Sets a mirror and enters the value.
  void SetAndEnter(int index, double value) {
    EnterParameter(index, value);
    mirror[index] = ParameterAt(index)->value;
  }
  void SwitchOn(int offOnIndex) {
    if (mirror[offOnIndex] == 0) SetAndEnter(offOnIndex, 1);
  }
  void CopyRoutingSlots();
  bool RoutingParametersArePermutation() const;
  // The gesture's swap: the slot takes the module and the slot that held it the old one.
  void SwapIntoSlot(int slot, int module);
  void AssignRoutingSlot(int slot, int module);
  // A non-gesture's duplicate resolved by the swap; the positions' values stored and shown, and
  // the host told that they changed (SetParameterByRule).
  void RepairRouting(int slot, int module);
  void ShowModulePage(int position);
  void SetModuleSolo(int soloParameter, int value, bool keepOthers);
  void SetEqBandSolo(int eq, int soloParameter, int value, bool keepOthers);
  void ApplySideChainChange(int module, int index, bool gesture);
  void ApplySettingsChange(int module, int index, bool gesture);
  void SetSideChainMonitor(int monitorParameter, int value);
  bool ParameterInRange(double value, int index) const;
  void SetVolumeParameter(double db, int index);
  void RoutingOnOffClick(int position, bool keepOtherSolos, bool leftClick);
  void RoutingSoloClick(int position, bool keepOtherSolos, bool leftClick);

  // ---- Editor (BrivantEditor.cpp, BrivantEditorDisplay.cpp). The layout: mode 0 attaches every
  // control, mode 1 lays them out again for the GUI scale; other modes do nothing.
  void BuildEditorLayout(IGraphics* graphics, int mode);
  // Shows the pages, overlays, meters, background and reference knob the parameters select, and
  // the routing buttons. Editor thread; a parameter change from elsewhere asks for it through
  // displayChanged, which the refresh tick answers.
  void ApplyControlGroupVisibility();
  void RefreshRoutingButtons();
  // The meter section as one set of read-outs shows it.
  void ShowMeterReadings(const BrivantMeterReadings& readings);

  // ---- Members.
  // The value of every parameter as the processing and the editor read it (whole numbers for
  // enumerations and ints), kept by the parameter-change operation.
  double mirror[brivant::kNumParams] = {};
  int routing[brivant::kModuleSlots] = {};  // the module of each slot that the chain walks
  double inputGain[2] = {1, 1}, outputGain[2] = {1, 1};
  bool reentryGuard = false;

  // Processing set-up.
  double hostRate = 44100.0;
  int32_t hostBlockSize = 0;
  int32_t inputCount = 0, outputCount = 0;
  int factor = 1;
  int32_t latencySamples = 0;
  OversamplingChainSet oversamplingChains;
  OversamplingChain& Oversampling() noexcept { return oversamplingChains.Selected(); }
  const OversamplingChain& Oversampling() const noexcept { return oversamplingChains.Selected(); }
  static int ChainIndex(int factor) noexcept { return OversamplingChainSet::Index(factor); }

  // Modules. The equalisers, the side-chain filters, the de-essers and the limiters are set up for
  // each of the three factors at every change (as the oversampling chains are built for each): an
  // OS Mode change then designs none of them under the instance lock. The factor it takes is
  // cleared then if it ran since it was last cleared; the background tick clears the idle ones
  // that ran (under the lock, which it only tries for), so that a later change finds them clean.
  // eq, sideChain, deesser and limiter point to the current factor's, which ApplyAllParameters
  // selects.
  struct RateModules {
    BrivantEq eq[2];
    CSideChainFilter sideChain[brivant::kDynamicsModules];  // by DynamicsModule
    CStripDeesser deesser[2];                               // De-esser 1's and 2's
    CStripLimiter limiter[2];                               // Limit1's and Limit2's
    bool ran = false;  // selected since its histories were last cleared
    // Every history silent: the filters' (those off too), the side chains', the de-essers' and
    // the limiters'.
    void Clear() noexcept;
  };
  RateModules rateModules[3];  // for the factors 1, 2, 4
  BrivantEq* eq = rateModules[0].eq;
  CSideChainFilter* sideChain = rateModules[0].sideChain;
  CStripLimiter* limiter = rateModules[0].limiter;
  CStripCompressor compressor[2];
  CStripGate gate[2];
  CStripDeesser* deesser = rateModules[0].deesser;
  CStripSaturator saturator[2];
  CSoftClipCurve clipCurve[2];
  double noiseAmplitude[2] = {};
  // The noise stage's own generator: its sequence does not depend on how often the saturation
  // draws from the shared one in between, so blocks of any length give the same noise.
  platform::CrtRandom noiseRandom;
  LiteLoudnessMatcher levelMatch{8.685889638065037};  // the level difference in dB: 20 / ln 10
  CSampleRing bypassRing[2];
  CSampleRing alignmentPad[2];  // after the chain: its delay to AlignedProcessingDelay
  int alignedDelay = -1;  // what the matcher's and the bypass rings' delay were set to
  SoloDelay soloDelay[2];  // Limit1's and Limit2's, soloed out or (what bypasses it) running
  LinkedParameterPair links[brivant::kDynamicsKinds][brivant::kMaxLinks];
  int linkCount[brivant::kDynamicsKinds] = {};

  // Meters: In left, In right, Out left, Out right; the gain detectors; the VU scale.
  ModuleMeter mainMeter[4];
  CPeakHoldDetector gainDetector[kGainDetectors];
  IParamCurve meterScaleCurve;
  int meterRefreshPeriod = 1, meterRefreshCounter = 0;
  MeterHandover<BrivantMeterReadings> meterHandover;  // to the editor's refresh tick
  std::atomic<double> hostGainReductionDb{0.0};

  // The editor's control indices and groups, filled by the layout.
  int themeBackgroundIndex[4] = {-1, -1, -1, -1};  // Default, Amber, Black, Red
  int vuMeterControls[2][brivant::kVuParts] = {};           // left, right
  int clipLedIndex = -1;
  int moduleLinkButtonIndex[brivant::kSettingsModules] = {};  // Comp1, Comp2, Gate1 .. Limit2
  int stereoPlacementMenuIndex[2 + brivant::kSettingsModules] = {};  // EQ1, EQ2, then as above
  int deesserOverlayIndex[4] = {};  // per de-esser its first and its second overlay
  int channelControlIndex[brivant::kChannelControls] = {};
  int grMeterIndex[brivant::kSettingsModules] = {};
  int grMeter2Index[2] = {};  // the de-essers' second meters
  IntList routingOnOffButtons, routingSoloButtons;
  IntList pageGroups[brivant::kPageGroups];
  HeapString versionText;
  std::atomic<bool> displayChanged{false};

 private:
  void DeclareParameters();
  void FillLinkTables();
  void AdoptParameterValues();
  void SetUpGainDetectors(double fs);
  // Handling of the parameters and codes by group; each returns after its own steps.
  void ApplyGlobalChange(int index, bool gesture);
  void ApplyVolumeChange(int index, bool gesture);
  void ApplyRoutingChange(int index, bool gesture);
  void ApplyModuleSwitchChange(int index, bool gesture, bool keepOthers);
  void ApplyEqChange(int index, bool gesture, bool keepOthers);
  void ApplyDynamicsChange(int module, int index, bool gesture);
  void ApplySaturationChange(int index, bool gesture);
  void ApplyClickCode(int code, bool gesture, const IMouseKeys& keys);
  void ResetMeters();
  // Per block: which modules run (on, and soloed when any is), their placements.
  void PrepareChain(int chainOutputs) noexcept;
  bool SideChainInUse() const noexcept;  // a dynamics module listens to the side-chain inputs
  // Each step over a piece of n samples in `piece`, in place.
  void ProcessPiece(int n) noexcept;
  void RunDynamicsModule(int module, int n) noexcept;
  void RunEqModule(int eqIndex, int n) noexcept;
  void RunLimiterModule(int index, int n) noexcept;
  // Level match, output volume, clip, the output meters' inputs, the monitor's placement and
  // the total gain-reduction meters.
  void FinishPiece(int n) noexcept;
  // The ceilings the outputs are held to at the host's rate, once a block (PrepareChain), and
  // the hold on the outputs: the resampling filters of 2x and 4x make peaks of their own.
  void PrepareCeilings(int chainOutputs) noexcept;
  bool LimiterSetsTheOutputCeiling(int slot) const noexcept;
  void HoldCeilings(double* const* outputs, int frames, int channels) const noexcept;
  void PublishHostGainReduction() noexcept;

  // What the chain reads per sample, worked out once a block.
  struct ChainState {
    bool active[brivant::kSoloModules] = {};
    int32_t placement[brivant::kSoloModules] = {};
    bool anySolo = false;
    // The modules of the routing that have something to do this block, in slot order.
    int32_t runs[brivant::kModuleSlots] = {};
    int32_t runCount = 0;
    bool soloDelay[2] = {};  // Limit1's, Limit2's delay in use
    bool externalKey = false;  // a dynamics module listens to the side-chain inputs
    bool bypass = false;
    bool analog = false, saturation = false, clip = false, gainDisplay = false;
    bool outputMeters = false;  // the meter section shows Out (else In, or Gr)
    int32_t monitorPlacement = 0;
    bool monitorInPlace = false;
    bool phaseInvert[2] = {};
    // No output sample may pass these levels (infinity: no ceiling holds): the clip's ceiling,
    // or that of the last limiter when nothing after it but the output volume changes the level.
    double ceiling[2] = {};
  } chain;
  // The chain runs module after module over pieces of a block. A piece is a whole number of host
  // samples at every factor (the main meters take every factor-th sample).
  static constexpr int kPiece = 256;
  static constexpr int kEqSeriesCapacity = 64;  // sections of the cuts and five bands in series
  struct PieceBuffers {
    double left[kPiece], right[kPiece];  // the chain's pair, in place
    double sideA[kPiece], sideB[kPiece];
    double inLeft[kPiece], inRight[kPiece];  // after the input volume: the level match's reference
    double detA[kPiece], detB[kPiece];       // a module's detector pair, or a placed EQ's pair
    double monitor[2][kPiece];               // the detector pair of the module whose monitor is heard
    double meterIn[4][kPiece];               // In left, In right, Out left, Out right
    double gainTrace[brivant::kSettingsModules][kPiece];  // each module's gain, for the total gain meters
  } piece{};
  void FeedMainMeters(int frames) noexcept;
  // Set for a piece by a dynamics module with its side-chain monitor on.
  bool monitorTaken = false;
};
