#pragma once
// An environment variable set (or, for a null value, unset) for the helper's lifetime and put back
// as it was after it, so that a case that takes away the test program's data folder does not
// leave the cases after it in the same process reading the user's.
#include <stdlib.h>

#include <optional>
#include <string>

namespace platform::testing {

class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const char* value) : mName(name) {
    if (const char* old = std::getenv(name)) mOld = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnvironment() {
    if (mOld)
      setenv(mName.c_str(), mOld->c_str(), 1);
    else
      unsetenv(mName.c_str());
  }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  std::string mName;
  std::optional<std::string> mOld;
};

}  // namespace platform::testing
