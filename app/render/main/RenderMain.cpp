// qf-render: renders a sound file through one of our plug-ins (RenderCommand.h has the options).
#include <unistd.h>

#include <iostream>

#include "app/render/RenderCommand.h"
#include "app/render/UnfinishedFile.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  // Stopped mid-render, it leaves no unfinished output behind.
  render::RemoveUnfinishedFilesOnSignals();
  return render::RunRenderCommand(args, std::cout, std::cerr, isatty(STDERR_FILENO) != 0);
}
