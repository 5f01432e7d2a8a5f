#pragma once
// For tests: LC_NUMERIC switched to a locale whose decimal point is a comma, as some hosts set it,
// for the life of the object. scripts/setup makes de_DE.UTF-8; without any such locale Active()
// is false and the test skips.
#include <clocale>
#include <string>

class CommaLocale {
 public:
  CommaLocale() {
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    mPrevious = previous ? previous : "C";
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8"}) {
      if (std::setlocale(LC_NUMERIC, name) && *std::localeconv()->decimal_point == ',') {
        mActive = true;
        return;
      }
    }
    std::setlocale(LC_NUMERIC, mPrevious.c_str());
  }
  ~CommaLocale() { std::setlocale(LC_NUMERIC, mPrevious.c_str()); }
  CommaLocale(const CommaLocale&) = delete;
  CommaLocale& operator=(const CommaLocale&) = delete;

  bool Active() const noexcept { return mActive; }

 private:
  std::string mPrevious;
  bool mActive = false;
};
