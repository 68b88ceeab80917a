// Boots the player with the test host and the library on a texture table
// whose memory slots are the test host's (so term must give every block
// back), capturing the library's reports beside the player's.
#ifndef IXAU_FIXTURE_H
#define IXAU_FIXTURE_H

#include <map>
#include <vector>

#include "ixa-test-host.h"
#include "ixa-utils.h"

// The game's texture table: handles from 1 up, live textures and the
// calls they received.
struct IxauTextureHost {
  // Each texture keeps a shadow of its pixels, rows of width x bits per
  // pixel / 8 bytes (a row of 4 x 4 blocks counting as 4 rows), and the
  // row count of every strip it was given.
  struct Texture {
    int32_t format, width, height;
    std::vector<uint8_t> pixels;
    std::vector<int32_t> strips;
  };
  std::map<uint32_t, Texture> live;
  uint32_t next = 1;
  int32_t images = 0;

  static IxauTextureHost *current;
  ixau_texture_callbacks table(IxaHost &heap);
};

class IxauTest : public IxaPlayerTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The node handed to init (null: all defaults).
  virtual void *config() { return nullptr; }
  // Installs the report hooks (init empties them).
  void hook_reports();
  int32_t term();

  IxauTextureHost textures;
  ixau_texture_callbacks callbacks = {};

 private:
  bool up_ = false;
};

#endif
