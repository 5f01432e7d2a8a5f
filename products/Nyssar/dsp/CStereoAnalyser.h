#pragma once
// The phase meter's analysis of a stereo signal, frame by frame: how often the two channels'
// signs disagree and how far the balance leans, each over periods of 1/32 s, from which the
// meter shows a correlation and a needle angle. For two sines a phase phi apart the signs
// disagree phi / pi of the time, so the shown sin((1 - 2 ratio) pi / 2) is their correlation,
// cos phi. A plain record, on the thread that paints.
struct CStereoAnalyser {
  double balanceSum = 0;
  double agreement = 0;  // +1 for each frame whose signs agree, -1 for each that disagrees
  int count = 0;
  int period = 1;
  double ratio = 0;           // of the last period: 0 fully in phase, 1 fully out of it
  double averageBalance = 0;  // of the last period: -1 left only, +1 right only
  double correlation = 1;     // of the last period's ratio, -1 to 1
  double angle = 0;           // BalanceAngle of the last period
  double meanSquare[2] = {};
  double coefficient = 0;  // of both mean squares
  double zeroThreshold = 0;

  void Setup(double rate) noexcept;
  // One frame; at the end of a period the ratio, balance, correlation and angle are renewed.
  void Process(double left, double right) noexcept;
  // The needle from the balance and the correlation: 0 up, leaning towards the louder side by up
  // to 45 degrees, and beyond 45 towards 90 when the signal is more out of phase than in it.
  double BalanceAngle() const noexcept;

 private:
  void EndPeriod() noexcept;
};
