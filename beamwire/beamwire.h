/*
 * Beamwire: the projector link library of Lumerix Vanta+.
 *
 * Every record and export the console shares with the library is declared
 * here, with C linkage. Records are exchanged by whole copies: the library never
 * keeps a pointer into a caller's block once an export returns.
 *
 * Texts are NUL-terminated single-byte texts in CP932 (the console converts from
 * UTF-8 before handing them over).
 */
#ifndef BEAMWIRE_H
#define BEAMWIRE_H

#include <netinet/in.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(BEAMWIRE_BUILDING)
#define BEAMWIRE_API __attribute__((visibility("default")))
#else
#define BEAMWIRE_API
#endif

/* ---- Limits --------------------------------------------------------------- */

enum {
    BW_MAX_DEVICES = 200,      /* devices of XportInfo, entries of IssueList */
    BW_PASSWORD_ROWS = 200,    /* rows of the password table */
    BW_OVERTEXT_LINES = 15,    /* Overtext line slots 0..14 */
    BW_OVERTEXT_LINE_MAX = 35, /* characters of one Overtext line */
    BW_RESULT_SLOTS = 200,     /* Overtext result slots */
    BW_MAC_FIELD = 20,
    BW_IP_TEXT_FIELD = 16,
    BW_ANSWER_FIELD = 10,
    BW_PASSWORD_FIELD = 33,
    BW_AUTH_HASH_FIELD = 33,
    BW_TERMINAL_CATEGORIES = 6, /* element 0 unused, 1..5 categories */
    BW_INI_KEY_FIELD = 32,
    BW_INI_VALUE_FIELD = 256,
    BW_INI_ROWS = 9, /* CmdKind .. SettingMode */
    BW_CMD_FIELD = 184,
    BW_CMD_ROWS = 27,
    BW_TIMEZONE_FIELD = 16
};

/* Run modes of IssueList.mode */
enum IssueMode { ISSUE_MODE_COMMAND = 0, ISSUE_MODE_STATUS = 1, ISSUE_MODE_OVERTEXT = 2 };

/* Per-projector status codes written into IssueEntry.status */
enum IssueStatus {
    ST_NOT_READY = -10,
    ST_FAILED = -11,
    ST_SENDRECV_ERROR = -12,
    ST_NO_ANSWER = -13,
    ST_LAMP_WARNING = -14,
    ST_CONNECT_FAILED = -17,
    ST_NO_TERMINAL = -128
};

/*
 * Rows of the command table, the kinds a run sends. A new kind touches, besides
 * its number here (and BW_CMD_ROWS once the spare row 26 is taken):
 *   command_table.cpp  its row: the bytes sent and the reply expected back
 *                      (the echo, or empty where the reply is decoded);
 *   command_table.h    isQuery (how long its reply is waited for), and for a
 *                      command that sets a state statusQueryKind (the query
 *                      that reads it back), for an input terminalPresent;
 *   checkers.cpp       judgeReply (the echo test and the decoder of its
 *                      reply) and getRetryTime;
 *   sequences.cpp      needsReadiness (the readiness question before it) and
 *                      what the mode's sequence does with its result;
 *   worker.cpp, dispatcher.cpp  only for a result of its own, as Overtext and
 *                      the terminal list have;
 *   the projector simulator (tools/projsim), which must answer it; the table
 *   of wire bytes in tests/beamwire/checkers_test.cpp; and the console's
 *   runners and list cells (console/core/runs/status_runners.cpp,
 *   console/main/list_rules.cpp), which group kinds by power, mute and input.
 */
enum CmdNo {
    CMD_POWER_OFF = 0,
    CMD_POWER_ON = 1,
    CMD_POWER_STATUS = 2,
    CMD_MUTE_ON = 3,
    CMD_MUTE_OFF = 4,
    CMD_MUTE_STATUS = 5,
    CMD_INPUT_COMPUTER1 = 6,
    CMD_INPUT_COMPUTER2 = 7,
    CMD_INPUT_VIDEO = 8,
    CMD_INPUT_SVIDEO = 9,
    CMD_INPUT_DIGITAL1 = 10,
    CMD_INPUT_DIGITAL2 = 11,
    CMD_INPUT_NETWORK = 12,
    CMD_INPUT_STATUS = 13,
    CMD_TERMINAL_LIST = 14,
    CMD_LAMP_TIME = 15,
    CMD_ERROR_STATUS = 16,
    CMD_OVERTEXT = 17,
    CMD_AUTH_KEY = 18,
    CMD_AUTH_CONFIRM = 19,
    CMD_XSTATE = 20,
    CMD_XSTATE0 = 21,
    CMD_XSTATE1 = 22,
    CMD_XSTATE2 = 23,
    CMD_XSTATE3 = 24,
    CMD_XSTATE4 = 25
};

/* Refusal kinds reported beside a reply's result */
enum RefusalKind { REFUSAL_NONE = 0, REFUSAL_NO_REPLY = 1, REFUSAL_N = 2, REFUSAL_OTHER = 3 };

/* Codes of the authentication-error callback */
enum AuthErrorCode { AUTH_ERR_NO_KEY = 0, AUTH_ERR_PASSWORD_REFUSED = 1, AUTH_ERR_FAILED = 2 };

/* Algorithm identifier of MD5 as the hash library takes it */
enum { BW_ALG_MD5 = 0x8003 };

/* ---- Records -------------------------------------------------------------- */

typedef struct XportEntry {
    char mac[BW_MAC_FIELD];
    uint32_t ip; /* network byte order */
    char ipText[BW_IP_TEXT_FIELD];
} XportEntry;

typedef struct XportInfo {
    int32_t count;
    XportEntry entries[BW_MAX_DEVICES];
} XportInfo;

typedef struct IssueEntry {
    int32_t number;
    int32_t xportIndex;
    int32_t status;
    char answer[BW_ANSWER_FIELD];
    int32_t terminals[BW_TERMINAL_CATEGORIES];
    int32_t newSystem;
} IssueEntry;

typedef struct IssueList {
    int32_t mode;
    int32_t busy;
    int32_t count;
    int32_t next;
    IssueEntry entries[BW_MAX_DEVICES];
} IssueList;

typedef struct LampLifeStatus {
    int32_t number[BW_MAX_DEVICES];
    int32_t code[BW_MAX_DEVICES];
} LampLifeStatus;

typedef struct PasswordData {
    char mac[BW_MAC_FIELD];
    char password[BW_PASSWORD_FIELD];
    char authHash[BW_AUTH_HASH_FIELD];
} PasswordData;

typedef struct IniItem {
    char key[BW_INI_KEY_FIELD];
    char value[BW_INI_VALUE_FIELD];
} IniItem;

/* ---- Callbacks ------------------------------------------------------------ */

typedef void (*CbStart)(void);
typedef void (*CbEnd)(void);
typedef int32_t (*CbAskPassword)(int32_t entryIndex, int32_t row);
typedef void (*CbAuthError)(int32_t code);

/* ---- Exchange blocks ------------------------------------------------------ */

BEAMWIRE_API int32_t setDataXportInfo(const XportInfo* info);
BEAMWIRE_API int32_t getDataXportInfo(XportInfo* info);
BEAMWIRE_API int32_t setDataIssueList(const IssueList* list);
BEAMWIRE_API int32_t getDataIssueList(IssueList* list);
BEAMWIRE_API int32_t setLampLifeStatus(const LampLifeStatus* status);
BEAMWIRE_API int32_t getLampLifeStatus(LampLifeStatus* status);
BEAMWIRE_API int32_t setDataOvertextCmd(const char* text, int32_t index);
BEAMWIRE_API int32_t getDataOvertextResult(int32_t* number, int32_t* result, int32_t slot);
BEAMWIRE_API int32_t getPasswordData(const char* mac, const char* password, int32_t row);
BEAMWIRE_API int32_t setPasswordData(char* mac, char* password, int32_t row, int32_t* macLength,
                                     int32_t* passwordLength);
BEAMWIRE_API int32_t setCallBack(CbStart cbStart, CbEnd cbEnd, CbAskPassword cbAskPassword, CbAuthError cbAuthError);

/* ---- Command runs and reply checks ---------------------------------------- */

BEAMWIRE_API int32_t cmdSendRecv(int32_t cmdSet, int32_t kind);
BEAMWIRE_API int32_t cmdSend(int32_t cmdSet, int32_t kind, int32_t sock, int32_t entryIndex, int32_t lineIndex);
BEAMWIRE_API int32_t cmdRecv(int32_t cmdSet, int32_t kind, int32_t sock, const char* expected, char* answer,
                             int32_t timeoutSec, int32_t entryIndex, int32_t* refusal, int32_t lineIndex);

BEAMWIRE_API int32_t chkCmdPowerStateLX(int32_t kind, const char* reply);
BEAMWIRE_API int32_t chkCmdMuteStateLX(int32_t kind, const char* reply);
BEAMWIRE_API int32_t chkCmdInputStateLX(int32_t kind, const char* reply);
BEAMWIRE_API int32_t chkCmdLampTimeLX(const char* reply, char* answer);
BEAMWIRE_API int32_t chkCmdErrStateLX(const char* reply);
BEAMWIRE_API int32_t chkCmdLX(int32_t kind, const char* expected, const char* reply, char* answer, int32_t entryIndex,
                              int32_t* refusal, int32_t lineIndex);
BEAMWIRE_API int32_t getRetryTime(int32_t kind, int32_t* seconds);

/* ---- Settings and utilities ----------------------------------------------- */

BEAMWIRE_API int32_t loadFileData(const char* path, IniItem* table);
BEAMWIRE_API int32_t GetIniData(int32_t index, const char* path, IniItem* out);
BEAMWIRE_API int32_t setIniInfo(int32_t language, int32_t probeTimeoutSec);
BEAMWIRE_API int32_t GetTimezoneStr(char* out);
BEAMWIRE_API uint32_t cngIpStrToInt(const char* text);
BEAMWIRE_API int32_t ToDec(const char* hex);

/* ---- Discovery and address set-up (UDP) ----------------------------------- */

BEAMWIRE_API int32_t sendF6(int32_t sock, const struct sockaddr_in* addr);
BEAMWIRE_API int32_t rcvResponse(int32_t sock, const struct sockaddr_in* addr, int32_t timeoutSec);
BEAMWIRE_API int32_t searchProjector(int32_t timeoutSec, int32_t* found);

BEAMWIRE_API int32_t sendFC(int32_t sock, const struct sockaddr_in* addr, const char* hexA, const char* hexB,
                            const char* o1, const char* o2, const char* o3, const char* o4);
BEAMWIRE_API int32_t assignIP(const char* ipText, const char* hexA, const char* hexB, const char* o1, const char* o2,
                              const char* o3, const char* o4);
BEAMWIRE_API int32_t getSubnetInfo(int32_t timeoutSec, const char* ipText, char* maskText, char* gatewayText);
BEAMWIRE_API int32_t assignIPAll(int32_t timeoutSec, const char* ipText, const char* ip1, const char* ip2,
                                 const char* ip3, const char* ip4, int32_t m1, int32_t m2, int32_t m3, int32_t m4,
                                 const char* gw1, const char* gw2, const char* gw3, const char* gw4);

BEAMWIRE_API int32_t rcvIpAddr(int32_t sock, const struct sockaddr_in* addr, int32_t timeoutSec, const char* macText,
                               char* ipText);
BEAMWIRE_API int32_t getIpAddrByMac(int32_t timeoutSec, const char* macText, char* ipText);
BEAMWIRE_API int32_t checkIpAddrByMac(int32_t timeoutSec, const char* macText, const char* ipText);

BEAMWIRE_API int32_t chkNewSystemProjector(int32_t timeoutSec, const char* ipText);
BEAMWIRE_API int32_t chkNewSystemProjectorAll(int32_t timeoutSec);
BEAMWIRE_API int32_t getNewIpInfo(int32_t timeoutSec, const char* ipText, char* maskText, char* gatewayText,
                                  int32_t* dhcpFlag, int32_t* autoFlag);
BEAMWIRE_API int32_t assignNewIpInfo(int32_t timeoutSec, const char* ipText, const char* ip1, const char* ip2,
                                     const char* ip3, const char* ip4, int32_t m1, int32_t m2, int32_t m3, int32_t m4,
                                     const char* gw1, const char* gw2, const char* gw3, const char* gw4,
                                     int32_t dhcpFlag, int32_t autoFlag, const char* mac1, const char* mac2,
                                     const char* mac3, const char* mac4, const char* mac5, const char* mac6);

#ifdef __cplusplus
} /* extern "C" */

static_assert(sizeof(XportEntry) == 40, "XportEntry layout");
static_assert(sizeof(XportInfo) == 8004, "XportInfo layout");
static_assert(sizeof(IssueEntry) == 52, "IssueEntry layout");
static_assert(sizeof(IssueList) == 10416, "IssueList layout");
static_assert(sizeof(LampLifeStatus) == 1600, "LampLifeStatus layout");
static_assert(sizeof(PasswordData) == 86, "PasswordData layout");
static_assert(sizeof(IniItem) == 288, "IniItem layout");
#else
_Static_assert(sizeof(XportEntry) == 40, "XportEntry layout");
_Static_assert(sizeof(XportInfo) == 8004, "XportInfo layout");
_Static_assert(sizeof(IssueEntry) == 52, "IssueEntry layout");
_Static_assert(sizeof(IssueList) == 10416, "IssueList layout");
_Static_assert(sizeof(LampLifeStatus) == 1600, "LampLifeStatus layout");
_Static_assert(sizeof(PasswordData) == 86, "PasswordData layout");
_Static_assert(sizeof(IniItem) == 288, "IniItem layout");
#endif

#endif /* BEAMWIRE_H */
