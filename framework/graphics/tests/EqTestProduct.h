/*
 * Plays the product's side of the conversation with an IScope display. The constructor defines the
 * parameters and fills the band arrays, and MakeScope then hands those arrays and two callbacks to
 * the display. A gesture arrives as ApplyParameterChange with the event code; HandleScopeEvent
 * records it and enters new values through the editor. Those entries come back through
 * ApplyParameterChange, which rereads the bands, redesigns the filters and moves the handles. The
 * response callback reads the same arrays, so curve and handles follow one state.
 */
#pragma once
// A small equaliser product for the display's tests, laid out as the twelve-band products are:
// 129 parameters with each band's eight settings 8 apart from index 4, the display's event code
// 132 and the preset menu's commands 133 and 134 beyond them. It answers the display's events as
// such a product does: through the editor, so the host sees every change as an edit. Built as a
// band equaliser, its display takes that form and its types are the 16 shapes in code order
// (as "A - Peak" .. "D - Band Pass"), with five channel modes and sixteen slopes.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "framework/core/testing/RecordingWrapper.h"
#include "framework/dsp/CEqBandFilter.h"
#include "framework/dsp/EqBandResponses.h"
#include "framework/graphics/controls/IHiddenParameterControl.h"
#include "framework/graphics/core/IGraphics.h"
#include "framework/graphics/scope/IScope.h"

class EqTestProduct : public RecordingWrapper {
 public:
  static constexpr int kBands = 12;
  static constexpr int kParameters = 129;
  static constexpr int kScopeEvent = 132, kSavedPreset = 133, kSaveDefault = 134;
  static constexpr int kGuiScale = 0;
  static constexpr int kCurrentBand = 122, kEqScale = 123, kSpectrumScale = 124;
  // Band numbers run from 0 to 11, which places the band settings at 4 to 99: Active(11) is 92 and
  // Solo(11) is 99. The reset in HandleScopeEvent also relies on Type to Solo being consecutive.
  static int Active(int b) { return 4 + 8 * b; }
  static int Type(int b) { return 5 + 8 * b; }
  static int Channel(int b) { return 6 + 8 * b; }
  static int Slope(int b) { return 7 + 8 * b; }
  static int Gain(int b) { return 8 + 8 * b; }
  static int Freq(int b) { return 9 + 8 * b; }
  static int Q(int b) { return 10 + 8 * b; }
  static int Solo(int b) { return 11 + 8 * b; }

  explicit EqTestProduct(bool bandEq = false) : RecordingWrapper(kParameters, "2-2"), bandEq(bandEq) {
    // The position in a table is the parameter value, and the two type tables disagree from 9 on,
    // where this one has "Gain". Value 10 is "D-Peak" here but "D - Low Cut" in the band
    // equaliser's table.
    static const char* kTypes[] = {"A-Peak",      "A-Low Cut",   "A-High Cut", "A-Low Shelf", "A-High Shelf",
                                   "A-Tilt Shelf", "A-Flat Tilt", "A-Band Pass", "A-Notch",    "Gain",
                                   "D-Peak",      "D-Low Cut",   "D-High Cut", "D-Low Shelf", "D-High Shelf",
                                   "D-Tilt Shelf", "D-Band Pass"};
    static const char* kChannels[] = {"Stereo", "Left/Mid", "Right/Side"};
    static const char* kSlopes[] = {"6 dB/oct", "12 dB/oct", "18 dB/oct", "24 dB/oct"};
    static const char* kBandEqTypes[] = {"A - Peak",       "A - Low Cut",   "A - High Cut",   "A - Low Shelf",
                                         "A - High Shelf", "A - Tilt Shelf", "A - Flat Tilt", "A - Band Pass",
                                         "A - Notch",      "D - Peak",       "D - Low Cut",   "D - High Cut",
                                         "D - Low Shelf",  "D - High Shelf", "D - Tilt Shelf", "D - Band Pass"};
    static const char* kBandEqChannels[] = {"All", "Left", "Right", "Mid", "Side"};
    // Gives every index a definition first; the lines below replace those in use. 1 to 3, 100 to
    // 121 and 125 to 128 stay spare.
    for (int i = 0; i < kParameters; ++i) ParameterAt(i)->DefineDouble("Spare", 0, 0, 1, 0.01);
    ParameterAt(kGuiScale)->DefineEnum("GUI Scale", 2, 7);
    const int typeCount = bandEq ? 16 : 17, channelCount = bandEq ? 5 : 3, slopeCount = bandEq ? 16 : 4;
    for (int b = 0; b < kBands; ++b) {
      ParameterAt(Active(b))->DefineBool("Active", b < 4);
      ParameterAt(Type(b))->DefineEnum("Type", 0, typeCount);
      for (int t = 0; t < typeCount; ++t) ParameterAt(Type(b))->AddValueText(t, bandEq ? kBandEqTypes[t] : kTypes[t]);
      ParameterAt(Channel(b))->DefineEnum("ChMode", 0, channelCount);
      for (int c = 0; c < channelCount; ++c)
        ParameterAt(Channel(b))->AddValueText(c, bandEq ? kBandEqChannels[c] : kChannels[c]);
      ParameterAt(Slope(b))->DefineEnum("Slope", 1, slopeCount);
      for (int s = 0; s < slopeCount; ++s) {
        char text[16];
        // Steps of 6 dB padded to two digits: s = 0 gives " 6 dB" and s = 15 gives "96 dB".
        std::snprintf(text, sizeof text, "%2d dB", 6 * (s + 1));
        ParameterAt(Slope(b))->AddValueText(s, bandEq ? text : kSlopes[s]);
      }
      ParameterAt(Gain(b))->DefineDouble("Gain", 0, -24, 24, 0.01, "dB");
      // Defaults lie an octave apart, so the four bands active at the start sit at 100, 200, 400
      // and 800 Hz and their handles are well separated.
      ParameterAt(Freq(b))->DefineDouble("Freq", 100.0 * std::pow(2.0, b), 10, 30000, 0.01, "Hz");
      ParameterAt(Freq(b))->PrepareLogMapping();
      ParameterAt(Q(b))->DefineDouble("Q", 0.7, 0.1, 20, 0.001);
      ParameterAt(Solo(b))->DefineBool("Solo", false);
    }
    ParameterAt(kCurrentBand)->DefineInt("Current filter nr", 0, 0, kBands - 1);
    ParameterAt(kEqScale)->DefineDouble("EQ Scale", 100, 5, 200, 1, "%");
    ParameterAt(kSpectrumScale)->DefineDouble("GScale", 100, 1, 100, 1, "%");
    // Has to precede ReadBands, which designs the filters for 2 * sampleRate, here 96000.
    StoreSampleRate(48000);
    // Set once only: ReadBands redesigns each filter in place, so the pointers stay valid. They
    // point into this object, so a copy of it would refer to the filters of the original.
    for (int b = 0; b < kBands; ++b) filterPointers[b] = &filters[b];
    ReadBands();
  }

  // The editor layout: the display over the whole editor, fed from the parameters.
  IScope* MakeScope(IGraphics* graphics, const IBounds& bounds) {
    // The parameters the display's events change have no visible control here.
    for (int i = Active(0); i <= Solo(kBands - 1); ++i) graphics->AddControl(new IHiddenParameterControl(this, i));
    for (int i : {kCurrentBand, kEqScale, kSpectrumScale}) graphics->AddControl(new IHiddenParameterControl(this, i));
    // The same 10 to 30000 Hz as the Freq parameters, so each frequency a band can be set to has a
    // place on the display.
    scope = new IScope(this, bounds, kScopeEvent, 10, 30000, sampleRate);
    if (bandEq) scope->UseBandEqForm();
    graphics->AddControl(scope);
    // Handed over once. ReadBands later rewrites the arrays in place and the display is merely
    // told to update its handles, so the arrays must stay where they are while the display exists.
    scope->SetBandData(kBands, active, types, gains, freqs, qs, channels, slopes, solos);
    scope->SetResponseCallback(&EqTestProduct::ScopeBandResponse, this);
    scope->SetPrePaintCallback(&EqTestProduct::PrePaint, this);
    scope->zoomFrequency = 1.0;
    scope->offsetFrequency = 0.0;
    scope->UpdateFrequencyRange();
    scope->SetSpectrumScale(ParameterAt(kEqScale)->value / 100);
    scope->SetEqScale(ParameterAt(kSpectrumScale)->value / 100);
    return scope;
  }

  // Static because the display calls it through a plain function pointer, with the product passed
  // back as user. The set is put together on each call, so the answer reflects the latest
  // ReadBands, and responseCalls lets a test count how often the display asked.
  static double ScopeBandResponse(void* user, double frequency, int channel, int band) {
    EqTestProduct* self = static_cast<EqTestProduct*>(user);
    ++self->responseCalls;
    const EqBandSet set{kBands, self->active, self->solos, self->channels, self->filterPointers};
    return SumBandResponsesDb(set, self->sampleRate, frequency, channel, band);
  }
  static void PrePaint(void* user, IGraphics*) { ++static_cast<EqTestProduct*>(user)->prePaints; }

  void ApplyParameterChange(int index) override {
    if (index == kScopeEvent) {
      HandleScopeEvent();
    } else if (index == kSavedPreset || index == kSaveDefault) {
      commands.push_back(index);
    } else if (index >= 4 && index < 4 + 8 * kBands) {
      // The arrays must be current before the handles are placed from them. A change to one
      // setting rereads all twelve bands.
      ReadBands();
      if (scope) scope->UpdateBandHandles();
    } else if (index == kEqScale && scope) {
      scope->SetSpectrumScale(ParameterAt(kEqScale)->value / 100);
    }
  }

  // What the display reported, one line per notification.
  struct Event {
    std::string kind;
    // A negative band means that no band was hit; action is negative when no menu entry was
    // chosen.
    int band, graphClick, left, right, bottom, step, action, value;
    double dx, dy;
  };

  const bool bandEq;
  std::vector<Event> events;
  std::vector<int> commands;
  int responseCalls = 0, prePaints = 0;
  // Null until MakeScope has run, so parameter changes before that update the arrays alone. The
  // control is handed to the graphics and is not deleted here.
  IScope* scope = nullptr;

  int active[kBands], types[kBands], channels[kBands], slopes[kBands], solos[kBands];
  double gains[kBands], freqs[kBands], qs[kBands];
  CEqBandFilter filters[kBands];
  const CEqBandFilter* filterPointers[kBands];

 private:
  double Value(int index) const { return ParameterAt(index)->value; }
  // The value is in the parameter's own unit, not normalized, which the final false states.
  // Without an editor the call does nothing and the parameter keeps its value.
  void Enter(int index, double plain) {
    if (editor) editor->EnterParameterValue(index, plain, false);
  }

  void ReadBands() {
    for (int b = 0; b < kBands; ++b) {
      active[b] = int(Value(Active(b)));
      // The band equaliser's types are already in the order of the shape codes; the 17 types of
      // the other form have to be translated first.
      types[b] = bandEq ? int(Value(Type(b))) : MapBandTypeToCurveType(int(Value(Type(b))));
      channels[b] = int(Value(Channel(b)));
      slopes[b] = int(Value(Slope(b)));
      solos[b] = int(Value(Solo(b)));
      gains[b] = Value(Gain(b));
      freqs[b] = Value(Freq(b));
      qs[b] = Value(Q(b));
      filters[b].Design(types[b], freqs[b], gains[b], qs[b], slopes[b], 2 * sampleRate);
    }
  }

  // Needs the display to exist, since scope is used without a test.
  void HandleScopeEvent() {
    IScope& s = *scope;
    // The first flag set in this order names the event, so a drag with leftButton also set is a
    // "drag" and not a "press".
    const char* kind = s.hover ? "hover" : s.dragging ? "drag" : s.wheel ? "wheel" : s.doubleClick ? "double"
                     : s.release ? "release" : s.menuAction >= 0 ? "menu" : s.leftButton ? "press" : "?";
    // Recorded before anything is changed, so events that no branch below answers are listed too.
    events.push_back({kind, s.hitBand, s.graphClick, s.leftStripFlag, s.rightStripFlag, s.bottomStripFlag, s.step,
                      s.menuAction, s.menuValue, s.dragDx, s.dragDy});
    // Copied because each Enter can lead back into ApplyParameterChange and update the display
    // while this method is still running.
    const int b = s.hitBand;
    if (s.menuAction >= 0 && b >= 0) {
      switch (s.menuAction) {
        case 0: Enter(Active(b), 1 - Value(Active(b))); break;
        case 1: Enter(Type(b), s.menuValue); break;
        case 2: Enter(Channel(b), s.menuValue); break;
        case 3: Enter(Slope(b), s.menuValue); break;
        case 4:
          // Puts back seven settings and leaves Active alone: for band 2 these are the parameters
          // 21 to 27, while 20 keeps its value.
          for (int i = Type(b); i <= Solo(b); ++i) Enter(i, ParameterAt(i)->defaultValue);
          break;
        case 8: Enter(Solo(b), 1 - Value(Solo(b))); break;
        default: break;
      }
    } else if (s.dragging && b >= 0) {
      // The frequency is multiplied, so equal distances give equal ratios: at 0.01 decades per
      // pixel, 100 pixels to the right make 100 Hz into 1000 Hz.
      Enter(Freq(b), Value(Freq(b)) * std::pow(10.0, s.dragDx * s.decadesPerPixel));
      // Downward movement is positive and lowers the gain: at 0.1 dB per pixel, dragDy = -10 adds
      // 1 dB.
      Enter(Gain(b), Value(Gain(b)) - s.dragDy * s.dbPerPixel);
    } else if (s.wheel && b < 0 && s.rightStripFlag) {
      // Five percentage points a step, only over the right strip and away from any band: from 100,
      // a step of -2 leads to 90.
      Enter(kEqScale, Value(kEqScale) + 5 * s.step);
    } else if (s.doubleClick && b >= 0) {
      Enter(Active(b), 1 - Value(Active(b)));
    } else if (s.leftButton && b >= 0) {
      Enter(kCurrentBand, b);
      // Set directly because ApplyParameterChange has no branch for kCurrentBand, so entering the
      // parameter would not select the band on the display.
      s.selectedBand = b;
    }
  }
};
