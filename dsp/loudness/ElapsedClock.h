#pragma once
// Measured time as hours, minutes and seconds, advanced by sample counts.

class ElapsedClock {
public:
  // Adds n samples at the clock's rate; seconds carry into minutes and minutes into hours at
  // most once per call, and hours wrap after 23.
  void AdvanceSamples(int n) noexcept;
  // Sets the time from a sample count (negative counts give 0:00:00); hours do not wrap here.
  void SetFromSamples(double samples, double rate) noexcept;

  int GetTenths() const noexcept;
  int GetSeconds() const noexcept;
  int GetMinutes() const noexcept;
  int GetHours() const noexcept;

  double sampleRate = 44100.0;  // set by the owner
  double seconds = 0.0;         // with fraction
  double minutes = 0.0;         // whole numbers
  double hours = 0.0;
};
