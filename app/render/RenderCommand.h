#pragma once
// The command line of qf-render, run in-process so tests drive exactly what the program does:
//   qf-render PLUGIN IN OUT [--block N] [--double] [--param NAME=VALUE]... [--preset FILE]
//             [--program N] [--side-chain FILE] [--editor-png FILE]
//   qf-render PLUGIN --list
// What it did goes to out, a bad input to err as one line. Returns the exit status: 0 done,
// 1 a bad input or a failed render (no file under OUT's name then), 2 a malformed command line.
// With progressBar (the program asks for it when stderr is a terminal) a file longer than a few
// seconds shows a bar on err while it renders.
#include <ostream>
#include <string>
#include <vector>

namespace render {

int RunRenderCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                     bool progressBar = false);

}  // namespace render
