// qf-render: renders a sound file through one of our plug-ins (RenderCommand.h has the options).
#include <unistd.h>

#include <iostream>

#include "app/render/RenderCommand.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return render::RunRenderCommand(args, std::cout, std::cerr, isatty(STDERR_FILENO) != 0);
}
