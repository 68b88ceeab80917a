// The purchase request as the game helpers fill it and the request machine
// sends it, and the answer it gives back.
#ifndef GAMEDATA_BUY_H
#define GAMEDATA_BUY_H

#include <cstdint>

constexpr int32_t kBuyItemLines = 1024;

struct BuyRecord {
  int32_t catalogType;  // its low byte is sent
  int32_t catalogId;
  int32_t earnedPackets;
  int32_t earnedBlocks;
  int32_t currencyType;
  int32_t itemTypes[kBuyItemLines];
  int32_t itemIds[kBuyItemLines];
  int32_t itemParams[kBuyItemLines];
  int32_t itemPrices[kBuyItemLines];
  int32_t itemCount;  // at most kBuyItemLines
};

// result: 0 bought, 1 refused by the service, else failed.
struct BuyAnswer {
  int32_t result;
  uint32_t packets;
  uint32_t blocks;
};

#endif
