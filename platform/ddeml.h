// The client calls of the DDE Management Library (DDEML).
//
// On Windows the system's own (USER32). On Linux an in-process stand-in
// with the same names, signatures and results (platform/linux/), into which
// tests register servers (platform/linux/dde_standin.h); without one, a
// connect fails as it does when no server offers the service and topic.
#ifndef PLATFORM_DDEML_H
#define PLATFORM_DDEML_H

#include "kstr_platform_types.h"

#if defined(_WIN32)

#include <ddeml.h>

#else

#define CALLBACK

typedef struct HSZ__* HSZ;
typedef struct HCONV__* HCONV;
typedef struct HDDEDATA__* HDDEDATA;

typedef HDDEDATA(CALLBACK* PFNCALLBACK)(UINT wType, UINT wFmt, HCONV hConv, HSZ hsz1, HSZ hsz2, HDDEDATA hData,
                                        ULONG_PTR dwData1, ULONG_PTR dwData2);

// Conversation context; the stand-in accepts it and ignores it.
typedef struct tagCONVCONTEXT {
  UINT cb;
  UINT wFlags;
  UINT wCountryID;
  int iCodePage;
  DWORD dwLangID;
  DWORD dwSecurity;
} CONVCONTEXT, *PCONVCONTEXT;

#define APPCMD_CLIENTONLY 0x00000010L
#define CP_WINANSI 1004
#define CF_TEXT 1
#define CF_DIF 5
#define XTYP_POKE 0x4090
#define TIMEOUT_ASYNC 0xFFFFFFFF
#define DDE_FACK 0x8000

#define DMLERR_NO_ERROR 0
#define DMLERR_INVALIDPARAMETER 0x4006
#define DMLERR_NOTPROCESSED 0x4009
#define DMLERR_NO_CONV_ESTABLISHED 0x400A

// Makes a client instance (*pidInst 0) or re-initialises the instance
// *pidInst, which stays as it is; APPCMD_CLIENTONLY is accepted only when
// the instance is made.
UINT DdeInitializeA(LPDWORD pidInst, PFNCALLBACK pfnCallback, DWORD afCmd, DWORD ulRes);
// A handle of the text (1 to 255 characters); 0 for an empty or longer text
// or an unknown instance.
HSZ DdeCreateStringHandleA(DWORD idInst, LPCSTR psz, int iCodePage);
BOOL DdeFreeStringHandle(DWORD idInst, HSZ hsz);
// A conversation with the first server of the service and topic (compared
// ignoring letter case; a null handle matches any); 0 when none offers them.
HCONV DdeConnect(DWORD idInst, HSZ hszService, HSZ hszTopic, PCONVCONTEXT pCC);
// Only synchronous XTYP_POKE transactions: non-zero when the server accepts
// the data, 0 when it refuses it or the transaction cannot be made.
HDDEDATA DdeClientTransaction(LPBYTE pData, DWORD cbData, HCONV hConv, HSZ hszItem, UINT wFmt, UINT wType,
                              DWORD dwTimeout, LPDWORD pdwResult);
BOOL DdeDisconnect(HCONV hConv);
// Ends the instance with its conversations and string handles.
BOOL DdeUninitialize(DWORD idInst);
// The instance's last error, which the call clears.
UINT DdeGetLastError(DWORD idInst);

#endif

#endif  // PLATFORM_DDEML_H
