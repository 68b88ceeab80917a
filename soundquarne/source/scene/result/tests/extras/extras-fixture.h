// The extra windows' tests run on the booted store with every game data
// object made.
#ifndef RESULT_TESTS_EXTRAS_FIXTURE_H
#define RESULT_TESTS_EXTRAS_FIXTURE_H

#include "gamedata-manager.h"
#include "store/store-fixture.h"

class GameDataTest : public gamedata_test::StoreTest {
 protected:
  void SetUp() override {
    gamedata_test::StoreTest::SetUp();
    CreateAllGameData();
  }
  void TearDown() override {
    DestroyAllGameData();
    gamedata_test::StoreTest::TearDown();
  }
};

#endif
