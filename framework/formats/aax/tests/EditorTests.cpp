// The editor through procedure 1: its size, its window in the host's view, the values the host
// reports, resizes, and attaching and detaching while the audio runs.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "framework/formats/aax/tests/AaxTestHost.h"
#include "framework/graphics/core/IControl.h"
#include "framework/graphics/core/IGraphics.h"
#include "platform/graphics/WindowSystem.h"

using namespace platform;
using namespace aaxtest;

namespace {

// Opens, resizes and closes the product's editor through the host's view and checks the host's
// side and the product's side of each step. Tests on the linked product read its counters, its
// controls and the view it holds, while the test on the loaded file can look only at the windows.
// The editor has a view only between OpenEditor and CloseEditor, and resizes outside that span are
// refused.
TEST(AaxEditor, OpensInTheHostViewAndShowsTheHostsValues) {
  auto instance = LinkedInstance();
  AaxTestProduct& product = ProductOf(*instance);
  const AAX_Point size = instance->ViewSize();
  EXPECT_FLOAT_EQ(size.horz, 300.0f);
  EXPECT_FLOAT_EQ(size.vert, 200.0f);

  // The host's value is set before opening and the control is then put out of step, so the 0.4
  // read after opening must come from the attach.
  ASSERT_EQ(instance->HostEdit("1", 0.4), kAAX_Success);
  product.editor->GetControl(1)->ReceiveValue(0.0);  // out of date until the attach reports
  ASSERT_TRUE(instance->OpenEditor());
  EXPECT_EQ(product.guiOpened, 1);
  EXPECT_TRUE(product.editor->IsWindowOpen());
  EXPECT_EQ(product.editor->viewContainer, instance->View());
  EXPECT_DOUBLE_EQ(product.editor->GetControl(1)->GetValue(), 0.4);
  // The host's automation moves the bar; the bypass id and unknown ids leave the editor alone.
  ASSERT_EQ(instance->HostEdit("1", 0.8), kAAX_Success);
  EXPECT_DOUBLE_EQ(product.editor->GetControl(1)->GetValue(), 0.8);
  // The edits above also reached the product, so the list is emptied first to show that the three
  // reports below add nothing to it.
  product.applied.clear();
  EXPECT_EQ(instance->Gui()->ParameterUpdated("MasterBypassID"), kAAX_Success);
  EXPECT_EQ(instance->Gui()->ParameterUpdated("77"), kAAX_Success);
  EXPECT_EQ(instance->Gui()->ParameterUpdated("1"), kAAX_Success);
  EXPECT_TRUE(product.applied.empty());  // reports reach the controls, not the product
  EXPECT_TRUE(instance->SaveEditorPng(::testing::TempDir() + "aax_editor.png"));

  instance->CloseEditor();
  EXPECT_EQ(product.guiClosing, 1);
  EXPECT_FALSE(product.editor->IsWindowOpen());
  // The product must let go of the view on closing, because the host takes it back.
  EXPECT_EQ(product.editor->viewContainer, nullptr);
}

TEST(AaxEditor, ResizesGoToTheAttachedViewOnly) {
  auto instance = LinkedInstance();
  AaxTestProduct& product = ProductOf(*instance);
  EXPECT_FALSE(product.ResizeEditorWindow(450, 300, 1));  // no view yet
  ASSERT_TRUE(instance->OpenEditor());
  AaxHostView* view = instance->View();
  EXPECT_TRUE(product.ResizeEditorWindow(450, 300, 1));
  ASSERT_EQ(view->SizeRequests().size(), 1u);
  EXPECT_FLOAT_EQ(view->SizeRequests()[0].horz, 450.0f);
  EXPECT_FLOAT_EQ(view->SizeRequests()[0].vert, 300.0f);
  EXPECT_EQ(view->ParentWindow()->ClientRect().Width(), 450);
  // The single entry shows that the resize refused before opening rebuilt nothing.
  EXPECT_EQ(product.rebuilds, std::vector<int>{1});
  instance->CloseEditor();
  // The view the host took away is not reached again.
  EXPECT_FALSE(product.ResizeEditorWindow(600, 400, 1));
  EXPECT_EQ(product.rebuilds, std::vector<int>{1});
}

TEST(AaxEditor, TwentyAttachResizeDetachCyclesWhileRendering) {
  auto instance = LinkedInstance();
  AaxTestProduct& product = ProductOf(*instance);
  // Both values are shared between the test thread, which works the editor, and the audio thread,
  // which renders, so they are atomic.
  std::atomic<bool> stop{false};
  std::atomic<int> blocks{0};
  std::thread audio([&] {
    std::vector<float> a(256, 0.25f), b(256, 0.25f), oa(256), ob(256);
    float* in[2] = {a.data(), b.data()};
    float* out[2] = {oa.data(), ob.data()};
    while (!stop.load()) {
      instance->Render(in, nullptr, out, 256);
      ++blocks;
    }
  });
  for (int cycle = 0; cycle < 20; ++cycle) {
    ASSERT_TRUE(instance->OpenEditor()) << cycle;
    EXPECT_TRUE(product.ResizeEditorWindow(300 + cycle, 200 + cycle, 1));
    AdvanceClock(40);
    instance->CloseEditor();
  }
  while (blocks.load() < 10) std::this_thread::yield();
  // The wait above makes sure that at least ten blocks were rendered. The thread uses the instance
  // and both atomics by reference, so it has to be joined before they go out of scope.
  stop.store(true);
  audio.join();
  EXPECT_EQ(product.guiOpened, 20);
  EXPECT_EQ(product.guiClosing, 20);
  EXPECT_EQ(product.rebuilds.size(), 20u);
  EXPECT_FALSE(product.editor->IsWindowOpen());
}

TEST(AaxEditor, NoParentWindowOpensNothing) {
  auto instance = LinkedInstance();
  AaxTestProduct& product = ProductOf(*instance);
  // Overrides nothing that would supply a parent window, so the editor has nowhere to open.
  class NoWindow : public AAX_IViewContainer {
   public:
    uint32_t GetModifiers() override { return 0; }
    int HandleParameterMouseDown(const char*, uint32_t) override { return 1; }
  } container;
  ASSERT_NE(instance->Gui(), nullptr);
  EXPECT_EQ(instance->Gui()->SetViewContainer(&container), kAAX_Success);
  EXPECT_EQ(product.guiOpened, 0);
  EXPECT_FALSE(product.editor->IsWindowOpen());
  EXPECT_EQ(instance->Gui()->SetViewContainer(nullptr), kAAX_Success);
  // Taking away a view in which nothing was opened sends no closing call, so opened and closing
  // calls stay paired.
  EXPECT_EQ(product.guiClosing, 0);
}

}  // namespace

namespace {

// The plug-in file's editor joins the host's window system and opens in the host's window.
TEST(AaxEditor, TheLoadedFilesEditorOpensAsAChildOfTheHostsWindow) {
  auto instance = Module().CreateAaxInstance();
  ASSERT_NE(instance, nullptr);
  // Repeated so that opening again after a close is covered for the loaded file too.
  for (int cycle = 0; cycle < 3; ++cycle) {
    ASSERT_TRUE(instance->OpenEditor()) << cycle;
    const Window* parent = instance->View()->ParentWindow();
    // The view is asked for its window in each cycle, and the editor must be the only child in it.
    ASSERT_EQ(parent->Children().size(), 1u);
    EXPECT_EQ(parent->Children()[0]->ClientRect().Width(), 300);
    EXPECT_EQ(parent->Children()[0]->ClientRect().Height(), 200);
    EXPECT_TRUE(instance->SaveEditorPng(::testing::TempDir() + "aax_file_editor.png"));
    instance->CloseEditor();
  }
}

}  // namespace
