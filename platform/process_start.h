// The runtime's start of a detached program: _spawnlp(_P_DETACH, ...).
//
// On Windows the runtime's own (<process.h>). On Linux the project's own
// with the same signature: the program is looked up in the current
// directory first, then along PATH (a name with a directory is taken as it
// stands); it is started in a session of its own with its standard streams
// on /dev/null, and the caller neither waits for it nor has to reap it.
// The result is 0, or -1 with errno set (ENOENT when the program is not
// found, EINVAL for a mode other than _P_DETACH).
#ifndef PLATFORM_PROCESS_START_H
#define PLATFORM_PROCESS_START_H

#if defined(_WIN32)

#include <process.h>

#else

#include <cstdint>

#define _P_DETACH 4

// Starts `cmdname` with the arguments arg0, ... up to a null pointer.
std::intptr_t _spawnlp(int mode, const char* cmdname, const char* arg0, ...);

#endif

#endif  // PLATFORM_PROCESS_START_H
