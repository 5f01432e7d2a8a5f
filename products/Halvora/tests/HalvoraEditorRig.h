#pragma once
// Halvora with its editor in a headless window, played through the rig: a data folder of each
// test's own, command codes sent as the editor's buttons send them, read-out texts and snapshots
// of the window.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "framework/core/testing/ProductFixture.h"
#include "framework/graphics/core/IGraphicsWin.h"
#include "framework/graphics/testing/ProductEditorTest.h"
#include "framework/graphics/testing/PicturePath.h"
#include "framework/graphics/vector/ITextControl_SVG1.h"
#include "platform/graphics/Window.h"
#include "products/Halvora/tests/HalvoraRig.h"

// Instances made as the rig makes them, not through the factory.
class HalvoraTest : public ProductFixture<Halvora> {
public:
  void SetUp() override {
    ProductFixture::SetUp();
    root = dataFolder;
  }

  static std::unique_ptr<Halvora> Make() { return HalvoraRig::Make(); }

  std::filesystem::path root;
};

class HalvoraEditorTest : public ProductEditorTest<HalvoraTest> {
public:
  HalvoraEditorTest() : ProductEditorTest({0, 0, 2600, 1400}) {}

  void SetUp() override {
    ProductEditorTest::SetUp();
    if (HasFatalFailure()) return;
    rig = std::make_unique<HalvoraRig>(*plugin);
  }
  void TearDown() override {
    rig.reset();
    ProductEditorTest::TearDown();
  }

  Halvora& fx() { return *plugin; }
  IGraphicsWin* editor() { return static_cast<IGraphicsWin*>(graphics); }
  // Opened, and one redraw tick (the refresh tick, then the paint).
  void Open() {
    ProductEditorTest::Open();
    Ticks(1);
  }
  // A command code sent with the mouse button held, as the editor's buttons send it.
  void Command(int code) {
    editor()->mouseDown = true;
    fx().ApplyParameterChange(code);
    editor()->mouseDown = false;
  }
  std::string Text(int controlIndex) {
    auto* text = dynamic_cast<ITextControl_SVG1*>(editor()->GetControl(controlIndex));
    return text ? text->text.Get() : "<none>";
  }
  bool Hidden(int controlIndex) { return editor()->GetControl(controlIndex)->hidden; }
  // Paints everything and writes the window into the test's own folder, removed with it.
  void Shot(const std::string& name) {
    editor()->RefreshAllControls(false);
    Ticks(1);
    const std::string path = PicturePath(dataFolder, "halvora_" + name + ".png");
    ASSERT_TRUE(platform::SaveWindowPng(*window, path));
    std::printf("saved %s\n", path.c_str());
  }

  std::unique_ptr<HalvoraRig> rig;
};
