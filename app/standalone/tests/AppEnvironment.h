#pragma once
// A fresh user for a test of the shell: application data and runtime folders of its own (the
// runtime one private, as the system makes it), no display, a fresh headless window system,
// restored after.
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "framework/core/tests/TempFolder.h"
#include "platform/graphics/WindowBackend.h"

class AppEnvironment {
 public:
  AppEnvironment() {
    Keep("XDG_DATA_HOME", mData);
    Keep("XDG_RUNTIME_DIR", mRuntime);
    Keep("HOME", mHome);
    Keep("DISPLAY", mDisplay);
    unsetenv("DISPLAY");  // the programs the tests start run headless too
    mkdir((mRoot.Path() + "data").c_str(), 0700);
    mkdir((mRoot.Path() + "run").c_str(), 0700);
    setenv("XDG_DATA_HOME", (mRoot.Path() + "data").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (mRoot.Path() + "run").c_str(), 1);
    platform::SetWindowBackend(nullptr);
  }
  ~AppEnvironment() {
    Restore("XDG_DATA_HOME", mData);
    Restore("XDG_RUNTIME_DIR", mRuntime);
    Restore("HOME", mHome);
    Restore("DISPLAY", mDisplay);
  }

  std::string Folder() const { return mRoot.Path() + "data/PassThrough/"; }
  std::string Settings() const { return mRoot.Read("data/PassThrough/settings.ini"); }
  void WriteSettings(const std::string& text) const {
    mkdir(Folder().c_str(), 0700);
    mRoot.Write("data/PassThrough/settings.ini", text);
  }
  std::string Path() const { return mRoot.Path(); }

 private:
  struct Saved {
    bool had = false;
    std::string value;
  };
  static void Keep(const char* name, Saved& saved) {
    const char* value = std::getenv(name);
    saved.had = value != nullptr;
    if (value) saved.value = value;
  }
  static void Restore(const char* name, const Saved& saved) {
    if (saved.had) setenv(name, saved.value.c_str(), 1);
    else unsetenv(name);
  }

  TempFolder mRoot;
  Saved mData, mRuntime, mHome, mDisplay;
};
