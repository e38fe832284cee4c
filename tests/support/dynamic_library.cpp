/*
 * Wraps the system loader twice, with LoadLibraryA on Windows and dlopen elsewhere. The
 * constructor leaves either a handle or an error text. Lookup and destructor test the handle
 * first, so after a failed load they do nothing.
 */
#include "tests/support/dynamic_library.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#if defined(_WIN32)

namespace {

// Build paths are Linux paths; Wine maps the Linux root to drive Z:.
std::string native_path(std::string path) {
  // "/tmp/a.dll" becomes "Z:\tmp\a.dll"; a relative path only has its slashes turned.
  if (!path.empty() && path[0] == '/') path = "Z:" + path;
  for (char& c : path)
    if (c == '/') c = '\\';
  return path;
}

}  // namespace

DynamicLibrary::DynamicLibrary(const std::string& path)
    : handle_(reinterpret_cast<void*>(LoadLibraryA(native_path(path).c_str()))) {
  if (!handle_) error_ = "LoadLibrary failed with error " + std::to_string(GetLastError());
}

DynamicLibrary::~DynamicLibrary() {
  if (handle_) FreeLibrary(static_cast<HMODULE>(handle_));
}

DynamicLibrary::AnyFunction DynamicLibrary::find(const char* name) const {
  if (!handle_) return nullptr;
  return reinterpret_cast<AnyFunction>(
      reinterpret_cast<void (*)()>(GetProcAddress(static_cast<HMODULE>(handle_), name)));
}

#else

// RTLD_NOW makes an unresolved function fail here, not at its first call.
DynamicLibrary::DynamicLibrary(const std::string& path) : handle_(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
  // Copied at once, since a later dl call may overwrite the message.
  if (!handle_) error_ = dlerror();
}

DynamicLibrary::~DynamicLibrary() {
  if (handle_) dlclose(handle_);
}

DynamicLibrary::AnyFunction DynamicLibrary::find(const char* name) const {
  if (!handle_) return nullptr;
  return reinterpret_cast<AnyFunction>(dlsym(handle_, name));
}

#endif
