/*
 * Turns an address inside a loaded object into the path of its file through dladdr, then cuts that
 * path into folder and file name. The running program is found through /proc instead. A failed
 * lookup travels on as an empty path, which gives an empty folder or name.
 */
#include "platform/os/Module.h"

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include "platform/os/Folders.h"
#include "platform/os/Path.h"

#if defined(__SANITIZE_THREAD__)
#define QF_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define QF_THREAD_SANITIZER 1
#endif
#endif

namespace platform {

namespace {
// The running program's file, as the kernel knows it; empty on failure.
std::string ProgramPath() {
  char buffer[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  // readlink writes no terminating zero, so the string is built from the returned length.
  return n > 0 ? std::string(buffer, size_t(n)) : std::string();
}

std::string ModulePath(ModuleHandle module) {
  Dl_info info{};
  if (!module || dladdr(module, &info) == 0 || !info.dli_fname) return {};
  // The main program reports its bare name.
  return info.dli_fname[0] == '/' ? std::string(info.dli_fname) : ProgramPath();
}

std::string FolderOf(const std::string& path) {
  const size_t cut = LastPathSeparator(path);
  // cut + 1 is the folder's length with its separator: /a/b.so has cut 2 and gives /a/.
  if (cut == std::string::npos || cut + 1 > kMaxFolderPath) return {};
  return path.substr(0, cut + 1);
}

// Its address lies in the module this code is linked into, which is what ThisModule asks dladdr
// about.
const char kAnchor = 0;
}  // namespace

ModuleHandle ThisModule() noexcept {
  Dl_info info{};
  if (dladdr(&kAnchor, &info) == 0) return nullptr;
  return info.dli_fbase;
}

std::string ModuleFolder(ModuleHandle module) { return FolderOf(ModulePath(module)); }

std::string ModuleFileName(ModuleHandle module) {
  const std::string path = ModulePath(module);
  const size_t cut = LastPathSeparator(path);
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string HostProgramFolder() { return FolderOf(ProgramPath()); }

void CloseModule(void* handle) noexcept {
#if defined(QF_THREAD_SANITIZER)
  (void)handle;
#else
  if (handle) dlclose(handle);
#endif
}

}  // namespace platform
