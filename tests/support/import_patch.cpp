/*
 * Finds a module's import slot by comparing addresses, not names, and overwrites it. The
 * constructor keeps the slot, null when nothing matched, and the destructor writes the original
 * back through it. The module must therefore stay loaded while the patch lives.
 */
#include "tests/support/import_patch.h"

namespace {

// The import address table entry of `module` that holds `function`, or null.
FARPROC* find_import_entry(HMODULE module, FARPROC function) {
  auto* const base = reinterpret_cast<BYTE*>(module);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  if (imports.VirtualAddress == 0) return nullptr;
  for (auto* library = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
       library->Name != 0; ++library) {
    // The loader has filled this null-terminated array with resolved addresses; the first match
    // wins.
    for (auto* entry = reinterpret_cast<FARPROC*>(base + library->FirstThunk); *entry != nullptr; ++entry)
      if (*entry == function) return entry;
  }
  return nullptr;
}

void write_entry(FARPROC* entry, FARPROC value) {
  DWORD protection = 0;
  // The table may be read-only, and writing would then fault.
  VirtualProtect(entry, sizeof *entry, PAGE_READWRITE, &protection);
  *entry = value;
  // The last argument must not be null, or the call fails and the page stays writable.
  VirtualProtect(entry, sizeof *entry, protection, &protection);
}

}  // namespace

ImportPatch::ImportPatch(HMODULE module, FARPROC function, FARPROC replacement)
    : entry_(module != nullptr && function != nullptr ? find_import_entry(module, function) : nullptr),
      original_(function) {
  if (entry_ != nullptr) write_entry(entry_, replacement);
}

ImportPatch::~ImportPatch() {
  if (entry_ != nullptr) write_entry(entry_, original_);
}
