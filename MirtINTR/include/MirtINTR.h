/* The partner board: coins, tickets, prizes, player figures and the
 * transparent channel to the partner's server, over one device object.
 * Positions are 0-based here; every call without a device object does
 * nothing and answers its neutral value. Callbacks arrive on the library's
 * own thread; the pointers they get are valid only during the call. */
#ifndef MIRTINTR_H
#define MIRTINTR_H

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* For coins and tickets the index is a 0-based position; a message addressed to all positions does
   not reach these callbacks. */
typedef void (*MirtIndexCountFn)(int index, int count);
/* Mode 1 comes with a 32-bit value from the board, mode 0 with value 0 when the board returns the
   cabinet to normal. */
typedef void (*MirtModeFn)(int mode, int value);
/* For countdowns and game ends the index equals the player count when the board addresses all
   positions: with 4 players it is 4, one past the last position. */
typedef void (*MirtIndex2Fn)(int index, int first, int second);
typedef void (*MirtIndex3Fn)(int index, int first, int second, int third);
typedef void (*MirtOtherInfoFn)(unsigned first, unsigned second, unsigned char *extra,
                                int extraLength);
/* When the board sent nothing beyond the two values, extra is null and extraLength is 0. */
typedef void (*MirtPlayerInfoFn)(int index, unsigned first, unsigned second,
                                 unsigned char *extra, int extraLength);
typedef void (*MirtDebugLogFn)(const char *text, int length);
typedef void (*MirtReceiveFn)(unsigned char *data, int length);
typedef void (*MirtAnswerFn)(int64_t sequence, unsigned char *data, int length);

/* Answers true as well when the device object already exists; that object is kept. */
bool CreateInstance(void);
/* Waits for the worker threads to end, so it must not be called from a callback that the pump
   thread runs. */
void ReleaseInstance(void);
void StartDevice(void);

/* The Init calls take effect between CreateInstance and StartDevice; after the start they are
   ignored. */
void InitVersion(int first, int second);
void InitModel(unsigned char *code, int length);
void InitPlayerCount(int count);
void InitLevelCount(int count);
void InitGameCount(int count);

bool IsInComm(void);
bool IsConnectServer(void);
bool IsPlayerForbidState(int position);
int GetFixedCredit(void);
int GetAddUpCredit(void);
int GetScoreRecord(void);
int64_t GetGMT(void);
int GetQRcodeLen(int position);
int GetQRcodeWidth(int position);
/* The destination must have room for GetQRcodeLen bytes; no terminating zero is written. */
void GetQRcodeURL(int position, unsigned char *destination);
void GetQRcodeDatas(int position, unsigned char *destination);

void ClearPlayerID(int position);
void RefreshPlayerCoin(int position, int coins);
void RefreshPlayerState(int position, int state);
void RefreshPlayerScore(int position, int score);
void RefreshPlayerHighestScore(int position, int score);
void RefreshLevelTime(int level, int time);
void RefreshLevelPassScore(int level, int score);
void RefreshGamePlayTimes(int game, int count);
void RefreshSetUp(int first, int second, int third);

void SendFaultCode(unsigned char *code, int length);
void SendApplyPrize(int position);
void SendMode(int position, int mode);
void SendGiftSignal(int position, int count);
void SendCoinSignal(int position, int count, int kind);
void SendTicketSignal(int position, int count, int kind);
void SendLevelOver(int position, int level, int score);
void SendGameOver(int position, int level, int score);

int64_t SendTransp(unsigned char *data, int length);
int64_t SendPayout(unsigned char *data, int length);
int64_t SendComm(unsigned char *data, int length);

/* Register after CreateInstance, since the pointers live in the device object and go with it on
   release, and before StartDevice to miss no early message. */
void RcfAddCoin(MirtIndexCountFn callback);
void RcfPrintTicket(MirtIndexCountFn callback);
void RcfMachineMode(MirtModeFn callback);
void RcfWinPrize(MirtIndex2Fn callback);
void RcfCountdown(MirtIndex2Fn callback);
void RcfGameSwitch(MirtIndex2Fn callback);
void RcfRankingResult(MirtIndex3Fn callback);
void RcfMachineEffects(MirtIndex3Fn callback);
void RcfOtherInfo(MirtOtherInfoFn callback);
void RcfPlayerInfo(MirtPlayerInfoFn callback);
void RcfDebugLog(MirtDebugLogFn callback);
void RcfRecvTransp(MirtReceiveFn callback);
void RcfTranspSucceed(MirtAnswerFn callback);
void RcfTranspFailed(MirtAnswerFn callback);
void RcfRecvPayout(MirtReceiveFn callback);
void RcfPayoutSucceed(MirtAnswerFn callback);
void RcfPayoutFailed(MirtAnswerFn callback);
void RcfRecvComm(MirtReceiveFn callback);
void RcfCommSucceed(MirtAnswerFn callback);
void RcfCommFailed(MirtAnswerFn callback);

#ifdef __cplusplus
}
#endif

#endif
