// Loads a built library at run time and finds its exports by name, the way
// the host does (dlopen on Linux, LoadLibrary on Windows).
#ifndef TESTS_SUPPORT_DYNAMIC_LIBRARY_H
#define TESTS_SUPPORT_DYNAMIC_LIBRARY_H

#include <string>

class DynamicLibrary {
 public:
  explicit DynamicLibrary(const std::string& path);
  ~DynamicLibrary();
  DynamicLibrary(const DynamicLibrary&) = delete;
  DynamicLibrary& operator=(const DynamicLibrary&) = delete;

  bool loaded() const { return handle_ != nullptr; }
  const std::string& error() const { return error_; }

  // The export `name` as a function pointer of type Function, or null.
  template <typename Function>
  Function function(const char* name) const {
    return reinterpret_cast<Function>(find(name));
  }

 private:
  using AnyFunction = void (*)();
  AnyFunction find(const char* name) const;

  void* handle_ = nullptr;
  std::string error_;
};

#endif  // TESTS_SUPPORT_DYNAMIC_LIBRARY_H
