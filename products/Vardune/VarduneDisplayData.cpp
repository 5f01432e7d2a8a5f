// What the editor shows, handed over from the threads that own it: the meter readings the audio
// thread measures, and the bands' curve data that the parameter changes (and, for the live
// curves, the audio thread) publish; the editor's refresh tick and the display read only what
// they fetched.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "framework/graphics/core/IGraphics.h"
#include "products/Vardune/Vardune.h"

using namespace vardune;

// Packs band state, meter levels and filter coefficients into snapshots, and turns fetched
// snapshots into curve decibels, meter positions and texts. Each Publish method fills a local
// structure and hands it over whole, so a reader gets values that belong together. GuiRefreshTick
// fetches first and then shows, because the show methods read Current() and do not fetch. The
// display fetches curves for itself through BeginCurveRead before it asks BandResponseDb for
// points. The two Make...View functions are plain conversions that need neither the controls nor
// the threads' live state.
int Vardune::DisplayTypeCode(int type) noexcept {
  // The band filter's codes of a low shelf, a peak and a high shelf.
  switch (type) {
    case DynamicBand::kLowShelf:
      return 3;
    case DynamicBand::kHighShelf:
      return 4;
    default:
      return 0;
  }
}

// The layout names parameter indices, while the arrays and the view point at this object's own
// bands and mirror, not at fetched snapshots. The returned editor must therefore not outlive this
// object.
EqBandEditor Vardune::MakeBandEditor() {
  EqBandLayout layout;
  layout.firstIndex = kFirstBand;
  layout.stride = kBandParams;
  layout.bandCount = kBands;
  layout.active = kActive;
  layout.type = kType;
  layout.channelMode = kChMode;
  layout.slope = EqBandLayout::kNone;
  layout.gain = kMakeup;
  layout.frequency = kFreq;
  layout.q = kQ;
  layout.solo = kSolo;
  layout.typeCode = DisplayTypeCode;
  EqBandArrays arrays;
  arrays.active = bands.active;
  // Types come from displayType and not from bands.type, because the display uses the codes of
  // DisplayTypeCode.
  arrays.type = displayType;
  arrays.channelMode = bands.channelMode;
  arrays.gain = bands.makeup;
  arrays.frequency = bands.frequency;
  arrays.q = bands.q;
  arrays.solo = bands.solo;
  EqViewLayout view;
  view.frequencyScale = {kFScale, &mirror.fScale};
  view.frequencyOffset = {kFOffset, &mirror.fOffset};
  view.gainScale = {kGScale, &mirror.gScale};
  view.dbOffset = {kDbOffset, &mirror.dbOffset};
  view.eqScale = {kEqScale, &mirror.eqScale};
  view.linkEq = kLinkEq;
  view.showCurve = kShowCurveAll;
  view.showCurveFlags = mirror.showCurve;
  view.showOnlySelected = kShowOnlySelectedCurve;
  return EqBandEditor(*this, layout, arrays, view);
}

void Vardune::PublishMeterReadings() noexcept {
  MeterReadings readings;
  for (int b = 0; b < kBands; ++b) {
    const CCompressorCore& d = band[b].dynamics;
    // The four values are matched by position, so their order must follow the fields of
    // MeterReadings::Band.
    readings.band[b] = {d.detectorEnvelope, d.detectorPeak, d.gainHold.held, d.gainHold.extreme};
  }
  const CLevelMeter* meters[2] = {&mainMeters.meterA, &mainMeters.meterB};
  const CPeakHoldDetector* clips[2] = {&mainMeters.clipA, &mainMeters.clipB};
  for (int side = 0; side < 2; ++side) {
    // Zero has no logarithm, so silence becomes -1e9. MakeMainMeterView clamps that to -60 for the
    // bar and prints it as "-inf".
    auto db = [&](double readout) {
      const double v = readout * meters[side]->referenceGain;
      return v > 0 ? meters[side]->dbFactor * std::log(v) : -1e9;
    };
    readings.levelDb[side] = db(meters[side]->envelopeReadout);
    readings.maximumDb[side] = db(meters[side]->maximumReadout);
    readings.clipLamp[side] = clips[side]->Output();
  }
  meterHandover.Publish(readings);
}

// Copies three coefficient sets and the detector filter of each band, so BandResponseDb can pick a
// curve without touching the running filters.
void Vardune::PublishCurves() noexcept {
  BandDisplay curves;
  curves.rate = mirror.oversampling * processingRate;
  for (int b = 0; b < kBands; ++b) {
    BandDisplay::Band& c = curves.band[b];
    DynamicBand& source = band[b];
    c.active = bands.active[b];
    c.solo = bands.solo[b];
    c.channelMode = bands.channelMode[b];
    c.threshold = bands.threshold[b];
    c.fixed = source.eq[0].atGain;
    c.range = source.eq[0].atGainPlusRange;
    c.live = source.LiveCoefficients(bands.active[b] == kDynamic);
    c.detector = source.detector[0].raw;
  }
  curves.ab = mirror.ab;
  curves.grMeterMode = mirror.grMeterMode;
  bandDisplay.Publish(curves);
}

void Vardune::BeginCurveRead(void* plugin) { static_cast<Vardune*>(plugin)->bandDisplay.Fetch(); }

// There is nothing to release: what BeginCurveRead fetched stays current until the next fetch.
void Vardune::EndCurveRead(void*) {}

void Vardune::PublishDisplaySettings() noexcept {
  DisplaySettings settings;
  settings.view = mirror;
  settings.bands = bands;
  settings.rate = processingRate;
  displaySettings.Publish(settings);
}

double Vardune::BandResponseCallback(void* plugin, double frequency, int channelMode, int band, int curveKind) {
  return static_cast<const Vardune*>(plugin)->BandResponseDb(frequency, channelMode, band, curveKind);
}

// A negative index asks for the sum of the bands, any other for one band's detector curve.
// Unusable requests give 0 dB, a flat line.
double Vardune::BandResponseDb(double frequency, int channelMode, int index, int curveKind) const noexcept {
  const BandDisplay& curves = bandDisplay.Current();
  if (curves.rate <= 0) return 0.0;
  // Held at half the rate: with a rate of 48000, a request for 30000 Hz is answered for 24000.
  const double f = std::min(frequency, curves.rate / 2);
  bool soloInForce = false;
  for (const BandDisplay::Band& b : curves.band) soloInForce |= b.solo != 0;
  auto passes = [&](const BandDisplay::Band& b) { return b.active > kOff && (!soloInForce || b.solo); };
  if (index >= 0) {
    // One band: the curve of its detector filter, what its detector listens to.
    if (index >= kBands || curveKind < 0 || curveKind > 2 || !passes(curves.band[index])) return 0.0;
    const CBiquad::Coefficients& d = curves.band[index].detector;
    return SectionPowerDb(d.b0, d.b1, d.b2, d.a0, d.a1, d.a2, f, curves.rate);
  }
  // The bands in series: their powers multiply, and one logarithm gives the sum in dB.
  double power = 1;
  for (const BandDisplay::Band& b : curves.band) {
    // A band of channel mode 0 counts in each channel's curve; a band of mode 2 counts only when
    // mode 2 is asked for.
    if (!passes(b) || (b.channelMode != channelMode && b.channelMode != 0)) continue;
    const CStripEqBand::Coefficients* set = nullptr;
    switch (curveKind) {
      case 0:
        set = &b.live;
        break;
      case 1:
        set = &b.fixed;
        break;
      case 2:
        // Only a dynamic band moves by its range, so for others the range curve equals the fixed
        // one.
        set = b.active == kDynamic ? &b.range : &b.fixed;
        break;
      default:
        break;
    }
    if (set) power *= SectionPower(set->b0, set->b1, set->b2, set->a0, set->a1, set->a2, f, curves.rate);
  }
  // The product is a power, hence 10 and not 20: a power of 4 gives about 6 dB, and no
  // contributing band leaves 1, which is 0 dB.
  return 10 * std::log10(power);
}

void Vardune::GuiRefreshTick(IBounds*) {
  ApplyPendingResize(editor);
  // The flag is cleared before the work, so a new request raised inside ReshapeAnalysers survives
  // to the next tick.
  if (analyserShapeDue.exchange(false)) ReshapeAnalysers();
  // Audio and parameter changes both ask for a refresh; both requests are taken here.
  const bool audio = meterHandover.Fetch();
  // Kept in a variable of its own: inside the || below, the exchange would be skipped whenever
  // audio is true.
  const bool changed = displayDataChanged.exchange(false);
  if (audio || changed) bandDisplay.Fetch();
  if (displaySettings.Fetch()) {
    ShowDisplaySettings();
    RefreshDisplayControls();
  }
  if (audio || changed) {
    ShowBandMeters();
    ShowMeterControls();
  }
}

namespace {

// The limit is the amplitude of -144 dB, so the floor joins the curve without a jump, and zero
// never reaches the logarithm.
double Db(double x) noexcept { return std::fabs(x) > 6.309e-8 ? 20 * std::log10(std::fabs(x)) : -144.0; }
// -60 and below as -60, else at most top.
double Clip(double db, double top) noexcept { return db <= -60 ? -60 : std::min(db, top); }
// Rounds to the nearest tenth, halves upwards: -12.34 gives -12.3.
double Tenths(double db) noexcept { return std::floor(db * 10 + 0.5) / 10; }

}  // namespace

// Bars map -60 to 12 dB onto 0 to 1, and markers use 1 minus that. An envelope of 0.5 is about -6
// dB and fills 54/72, or 0.75, of the bar.
Vardune::BandMeterView Vardune::MakeBandMeterView(const MeterReadings::Band& r, double thresholdDb, int ab,
                                                  int grMeterMode) noexcept {
  BandMeterView view;
  // An ab of 0 puts the bars and markers of level and gain at rest, but the threshold marker and
  // levelDb keep their real values.
  const bool resting = ab == 0;
  const double scale = grMeterMode == 1 ? 2 : grMeterMode == 2 ? 4 : 1;
  view.levelDb = Db(r.envelope);
  view.gainDb = Db(r.gain);
  view.heldGainDb = Db(r.heldGain);
  view.level = (Clip(resting ? -60 : view.levelDb, 12) + 60) / 72;
  view.maximum = 1 - (Clip(resting ? -60 : Db(r.maximum), 12) + 60) / 72;
  // The threshold spans 60 dB, not 72, and ends at 0 dB: -20 dB gives 1 - 40/60, about 0.33.
  view.threshold = 1 - (Clip(thresholdDb, 0) + 60) / 60;
  view.gain = (Clip(resting ? 0 : view.gainDb * scale, 12) + 60) / 72;
  view.heldGain = 1 - (Clip(resting ? 0 : view.heldGainDb * scale, 0) + 60) / 72;
  view.dialGainDb = resting ? 0 : view.gainDb * scale;
  view.dialHeldGainDb = resting ? 0 : view.heldGainDb * scale;
  const double maximumDb = Tenths(Db(r.maximum));
  if (!resting && maximumDb > -144)
    std::snprintf(view.maximumText, sizeof view.maximumText, "%.1lf", maximumDb);
  else
    std::snprintf(view.maximumText, sizeof view.maximumText, "-inf");
  // The text shows the real gain, without the factor that stretches the bar.
  std::snprintf(view.heldGainText, sizeof view.heldGainText, "%.1lf", resting ? 0.0 : Tenths(view.heldGainDb));
  return view;
}

// The readings are already in dB here. At 18 dB the bar stays full at 12, while the text still
// says 18.0.
Vardune::MainMeterView Vardune::MakeMainMeterView(const MeterReadings& r, int side) noexcept {
  MainMeterView view;
  view.level = (std::clamp(r.levelDb[side], -60.0, 12.0) + 60) / 72;
  view.maximum = 1 - (std::clamp(r.maximumDb[side], -60.0, 12.0) + 60) / 72;
  const double shown = Tenths(r.maximumDb[side]);
  if (shown > -144)
    std::snprintf(view.maximumText, sizeof view.maximumText, "%.1lf", shown);
  else
    std::snprintf(view.maximumText, sizeof view.maximumText, "-inf");
  view.lamp = r.clipLamp[side];
  return view;
}
