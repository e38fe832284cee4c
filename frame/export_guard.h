// The catch-all frame of the exports of Tessary and Vandor.
//
// No exception may leave an export: one that escapes a DLL crashes the host.
// guard_export runs the export's work and turns any exception, an Exception
// of the formula engine, a failed query or one of the standard library, into
// -1. What the work changed before the exception stays changed.
#ifndef FRAME_EXPORT_GUARD_H
#define FRAME_EXPORT_GUARD_H

#include <cstdint>

template <typename Work>
int32_t guard_export(Work&& work) noexcept {
  try {
    return work();
  } catch (...) {
    return -1;
  }
}

#endif  // FRAME_EXPORT_GUARD_H
