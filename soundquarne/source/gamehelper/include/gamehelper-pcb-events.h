// The cabinet's coin-relevant moments the online service counts, by their
// event number; the request layer reports each as its "/coin/" path.
#ifndef GAMEHELPER_PCB_EVENTS_H
#define GAMEHELPER_PCB_EVENTS_H

#include <cstdint>

enum PcbEvent : uint32_t {
  kPcbEventFreeFirstGame = 0,
  kPcbEventGameMode = 1,
  kPcbEventTestMode = 2,
  kPcbEventRead = 3,
  kPcbEventWrite = 4,
  kPcbEventMatch = 5,
  kPcbEventUpdateDownloaded = 6,
  kPcbEventUpdateReady = 7,
  kPcbEventRecordStart = 8,
  kPcbEventRecordUpload = 9,
  kPcbEventLightGame = 10,
  kPcbEventStandardGame = 11,
  kPcbEventBlasterGame = 12,
  kPcbEventParadiseGame = 13,
  kPcbEventPrintPremium = 14,
  kPcbEventOnlineMode = 15,
  kPcbEventLocalMode = 16,
  kPcbEventSkillMode = 17,
  kPcbEventPrint = 18,
  kPcbEventPrintChange = 19,
  kPcbEventPrintTest = 20,
  kPcbEventPrintReprint = 21,
  kPcbEventPrintError = 22,
  kPcbEventPrintCards1 = 23,  // 23..27: a pull of 1..5 cards
  kPcbEventPrintCards5 = 27,
  kPcbEventCount = 28
};

#endif
