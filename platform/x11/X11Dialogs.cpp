// File and colour dialogs through the desktop's dialog program. The program runs with an argument
// vector (no shell), so no file name or filter can change what runs.
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/x11/X11Internal.h"

// Handed to posix_spawnp so the dialog program inherits this process's environment, for instance
// the DISPLAY it opens its window on.
extern char** environ;

namespace platform {
namespace {

// The dialog program on PATH: zenity, else kdialog; empty when neither is there.
std::string DialogProgram() {
  const char* path = std::getenv("PATH");
  const std::string dirs = path ? path : "/usr/bin:/bin";
  // The name is the outer loop, so zenity in the last directory still wins over kdialog in the
  // first.
  for (const char* name : {"zenity", "kdialog"}) {
    size_t start = 0;
    while (start <= dirs.size()) {
      size_t end = dirs.find(':', start);
      if (end == std::string::npos) end = dirs.size();
      const std::string candidate = dirs.substr(start, end - start) + "/" + name;
      // An empty PATH entry has end equal to start and is skipped, so "/" + name is not tried for
      // it.
      if (end > start && access(candidate.c_str(), X_OK) == 0) return name;
      start = end + 1;
    }
  }
  // Callers compare the result with both names; an empty one matches neither, so a missing program
  // gives the same nullopt as a cancelled dialog.
  return {};
}

// Runs the program and gives its first output line when it exits with 0.
std::optional<std::string> RunDialog(std::vector<std::string> args) {
  int out[2];
  if (pipe(out) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child's standard output becomes the pipe's write end, and its copy of the read end is
  // closed.
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::vector<char*> argv;
  // The pointers refer to the strings in args, which is a by-value copy, so they stay valid and
  // writable through the spawn. The vector must end with a null pointer.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // Must come before the read loop: while this process holds a write end open, read would not
  // report end of file after the child exits.
  close(out[1]);
  std::string text;
  if (spawned == 0) {
    char buffer[4096];
    // Reads to end of file before waiting, so a child with more output than the pipe holds cannot
    // block forever. A read interrupted by a signal is retried.
    for (;;) {
      const ssize_t n = read(out[0], buffer, sizeof buffer);
      if (n > 0) text.append(buffer, size_t(n));
      else if (n == 0 || errno != EINTR) break;
    }
  }
  close(out[0]);
  if (spawned != 0) return std::nullopt;
  int status = 0;
  // Reaps the child, so it does not stay behind as a zombie.
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return std::nullopt;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  // The program ends its answer with a newline: "/tmp/a.wav\n" becomes "/tmp/a.wav". An empty
  // first line counts as no answer.
  const size_t end = text.find('\n');
  if (end != std::string::npos) text.resize(end);
  if (text.empty()) return std::nullopt;
  return text;
}

// Rewrites a semicolon-separated filter for the dialog program: "*.wav;*.aif" with a space becomes
// "*.wav *.aif".
std::string Patterns(const std::string& filter, char separator) {
  std::string out;
  for (char c : filter) out += c == ';' ? separator : c;
  return out;
}

}  // namespace

std::optional<std::string> X11Backend::ShowFileDialog(Window&, const FileDialogRequest& request) {
  const std::string program = DialogProgram();
  std::string start = request.folder;
  // The trailing slash marks the start path as a folder and lets the file name be appended:
  // "/home/u" and "a.wav" give "/home/u/a.wav".
  if (!start.empty() && start.back() != '/') start += '/';
  if (!request.chooseFolder) start += request.fileName;
  std::optional<std::string> path;
  if (request.chooseFolder) {
    if (program == "zenity") path = RunDialog({program, "--file-selection", "--directory", "--filename=" + start});
    else if (program == "kdialog") path = RunDialog({program, "--getexistingdirectory", start.empty() ? "." : start});
    struct stat info;
    // The answer is accepted only if it exists and is a directory; stat follows symbolic links, so
    // a link to a directory passes.
    if (path && (stat(path->c_str(), &info) != 0 || !S_ISDIR(info.st_mode))) return std::nullopt;
    return path;
  }
  if (program == "zenity") {
    std::vector<std::string> args{program, "--file-selection", "--filename=" + start};
    if (request.save) args.push_back("--save");
    if (request.save && request.overwritePrompt) args.push_back("--confirm-overwrite");
    if (!request.filter.empty()) args.push_back("--file-filter=" + Patterns(request.filter, ' '));
    path = RunDialog(args);
  } else if (program == "kdialog") {
    path = RunDialog({program, request.save ? "--getsavefilename" : "--getopenfilename", start.empty() ? "." : start,
                      Patterns(request.filter, ' ')});
  }
  // Looks for a dot in the last path component only, so "/my.dir/song" still gets the extension.
  // With no slash, rfind gives npos and adding 1 wraps to 0, which searches the whole name.
  if (path && request.save && !request.defaultExtension.empty() && path->find('.', path->rfind('/') + 1) == std::string::npos)
    *path += "." + request.defaultExtension;
  // Runs last, so it tests the path exactly as it is returned.
  if (path && request.fileMustExist && access(path->c_str(), F_OK) != 0) return std::nullopt;
  return path;
}

std::optional<uint32_t> X11Backend::ShowColourDialog(Window&, const ColourDialogRequest& request) {
  const std::string program = DialogProgram();
  char initial[8];
  // The mask keeps the number at six digits, so '#', the digits and the terminating null exactly
  // fill the eight bytes.
  std::snprintf(initial, sizeof initial, "#%06x", request.rgb & 0xffffffu);
  std::optional<std::string> answer;
  if (program == "zenity") {
    std::vector<std::string> args{program, "--color-selection", std::string("--color=") + initial};
    if (!request.title.empty()) args.push_back("--title=" + request.title);
    answer = RunDialog(args);
  } else if (program == "kdialog") {
    answer = RunDialog({program, "--getcolor", "--default", initial});
  }
  if (!answer) return std::nullopt;
  unsigned r = 0, g = 0, b = 0;
  // The answer may come in several notations, tried in turn. "rgb(255,128,0)" gives 0xff8000; for
  // "rgba(" the first format stops at the 'a', and the second reads three channels and leaves the
  // alpha out.
  if (std::sscanf(answer->c_str(), "rgb(%u,%u,%u)", &r, &g, &b) == 3 ||
      std::sscanf(answer->c_str(), "rgba(%u,%u,%u", &r, &g, &b) == 3) {
    if (r > 255 || g > 255 || b > 255) return std::nullopt;
    return r << 16 | g << 8 | b;
  }
  if (answer->size() == 7 && (*answer)[0] == '#') {
    char* stop = nullptr;
    const unsigned long v = std::strtoul(answer->c_str() + 1, &stop, 16);
    // The number counts only when parsing stopped at the end of the string, so "#12345g" is
    // refused.
    if (stop == answer->c_str() + 7) return uint32_t(v);
  }
  if (answer->size() == 13 && (*answer)[0] == '#') {  // #rrrrggggbbbb
    const unsigned long rr = std::strtoul(answer->substr(1, 4).c_str(), nullptr, 16),
                        gg = std::strtoul(answer->substr(5, 4).c_str(), nullptr, 16),
                        bb = std::strtoul(answer->substr(9, 4).c_str(), nullptr, 16);
    // Keeps the high byte of each 16-bit channel: "#ffff80800000" gives 0xff8000.
    return uint32_t((rr >> 8) << 16 | (gg >> 8) << 8 | (bb >> 8));
  }
  return std::nullopt;
}

}  // namespace platform
