// Replaces one imported function of a loaded Windows module for a test: the
// module's import address table entry that holds the function is pointed at
// a replacement while the patch lives, and restored when it ends. Calls that
// the module makes through its imports then reach the replacement; nothing
// else in the process changes.
#ifndef TESTS_SUPPORT_IMPORT_PATCH_H
#define TESTS_SUPPORT_IMPORT_PATCH_H

#include <windows.h>

class ImportPatch {
 public:
  // Patches the entry of `module` that holds `function`; patched() tells
  // whether the module imports it.
  ImportPatch(HMODULE module, FARPROC function, FARPROC replacement);
  ~ImportPatch();
  ImportPatch(const ImportPatch&) = delete;
  ImportPatch& operator=(const ImportPatch&) = delete;

  bool patched() const { return entry_ != nullptr; }

 private:
  FARPROC* entry_ = nullptr;
  FARPROC original_ = nullptr;
};

#endif  // TESTS_SUPPORT_IMPORT_PATCH_H
