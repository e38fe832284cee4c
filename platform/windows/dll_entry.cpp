// Library entry point: the process-wide state is built and torn down by the
// runtime around it, so every notification just reports success.
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
