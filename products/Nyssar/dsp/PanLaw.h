#pragma once
// The pan laws: the gains of the left and right channel for a position in percent (-100 all
// left, +100 all right; beyond, the formulas go on, so the far side of a sine law turns
// negative and the squared balance rises again from 0).
//   squared balance ("Linear"): the far side falls as (1 - |a|)^2, the near side stays at 1;
//   sine law with a centre gain gc: both 1 at the centre, the near side 1/gc at the side.
struct PanLaw {
  bool sine = false;
  double centreGain = 1.0;  // the law's gain at the centre relative to a side, sine law only
};

// The law of the "Pan Law" value texts "Linear", "0.0", "-2.5", "-3.0", "-4.5", "-6.0" (their
// index); any other index is "Linear".
PanLaw PanLawAt(int index) noexcept;

// gains[0] left, gains[1] right.
void ComputePanLawGains(double* gains, double positionPercent, bool sineLaw, double centreGain) noexcept;
