#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "script/script-parse.h"
#include "script/script-player.h"

namespace {

std::vector<pwio::ScriptEvent> Parse(const std::string &lines) {
  return pwio::script_parse(lines.c_str(), lines.size(), nullptr, nullptr);
}

// A script fed a press at a time, as a driver answering what it sees does
// for hours: the presses still come at their frames, and the player holds
// only what is still to come.
TEST(ScriptPlayer, EventsAddedAsItPlaysAreDroppedOncePlayed) {
  pwio::ScriptPlayer player;
  pwio::script_player_load(&player, Parse("0 coin\n"));
  pwio::Sampler sampler;
  std::memset(&sampler, 0, sizeof sampler);
  std::deque<pwio::CardTap> taps;
  constexpr int kPresses = 1000;
  int seen = 0;
  size_t most_held = 0;
  for (uint32_t frame = 0; frame < 2 * kPresses; frame += 2) {
    std::vector<pwio::ScriptEvent> press = Parse("1 button 3 down\n2 button 3 up\n");
    for (pwio::ScriptEvent &event : press) event.frame += frame;
    pwio::script_player_add(&player, press);
    most_held = std::max(most_held, player.events.size());
    pwio::script_player_advance(&player, frame + 1, &sampler, &taps);
    seen += sampler.forced[3] ? 1 : 0;
    pwio::script_player_advance(&player, frame + 2, &sampler, &taps);
    EXPECT_FALSE(sampler.forced[3]) << "frame " << frame + 2;
  }
  EXPECT_EQ(seen, kPresses);
  EXPECT_EQ(sampler.coin_stock, 1);
  EXPECT_LE(most_held, 3u);
}

}  // namespace
