// Export conventions shared by Tessary and Vandor.
//
// KSTR_API  marks a function as an export of the library being built (and as
//           an import for everyone else); only these functions are visible.
// KSTR_CALL is the calling convention of every export and host callback: the
//           standard convention of Windows exports (__stdcall) on 32-bit
//           Windows, the platform's default elsewhere.
#ifndef KSTR_EXPORT_H
#define KSTR_EXPORT_H

#if defined(_WIN32)
#define KSTR_CALL __stdcall
#if defined(KSTR_BUILDING_LIBRARY)
#define KSTR_VISIBILITY __declspec(dllexport)
#else
#define KSTR_VISIBILITY
#endif
#else
#define KSTR_CALL
#define KSTR_VISIBILITY __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
#define KSTR_API extern "C" KSTR_VISIBILITY
#else
#define KSTR_API KSTR_VISIBILITY
#endif

#endif  // KSTR_EXPORT_H
