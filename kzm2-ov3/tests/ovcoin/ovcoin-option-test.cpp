// Option and slot paths resolved against the definition and option
// documents: at boot a bad definition stops the library, afterwards the
// operation is refused with -16 and a warning.
#include <gtest/gtest.h>

#include "kzm-hstr.h"
#include "ov3-fixture.h"
#include "services/events-client.h"
#include "ovcoin-option.h"

namespace ov3test {
namespace {

// The entries play and item are sound, and the others each break one rule. The showcase part of an
// article id may have eight characters: SHOWCAS8 passes and SHOWCASE9, with nine, does not. The
// values of player_ref and price_ref are paths into the option document below, not numbers.
const char kDefinitions[] =
    "<ovcoin><game><play><type __type=\"str\">consume</type><event __type=\"str\">ov.play</event>"
    "<player_ref __type=\"str\">/opt/p1</player_ref><price_ref __type=\"str\">/opt/price</price_ref></play>"
    "<item><type __type=\"str\">iconsume</type><player_ref __type=\"str\">/opt/p2</player_ref>"
    "<article_id __type=\"str\">SHOWCAS8/A1</article_id></item>"
    "<long><type __type=\"str\">iconsume</type><player_ref __type=\"str\">/opt/p2</player_ref>"
    "<article_id __type=\"str\">SHOWCASE9/A1</article_id></long>"
    "<noslash><type __type=\"str\">iconsume</type><player_ref __type=\"str\">/opt/p2</player_ref>"
    "<article_id __type=\"str\">A1</article_id></noslash>"
    "<odd><type __type=\"str\">refund</type></odd>"
    "<noref><type __type=\"str\">consume</type><player_ref __type=\"str\">/opt/p1</player_ref></noref>"
    "<zero><type __type=\"str\">consume</type><player_ref __type=\"str\">/opt/p0</player_ref>"
    "<price_ref __type=\"str\">/opt/price</price_ref></zero>"
    "<three><type __type=\"str\">consume</type><player_ref __type=\"str\">/opt/p3</player_ref>"
    "<price_ref __type=\"str\">/opt/price</price_ref></three>"
    "<noprice><type __type=\"str\">consume</type><player_ref __type=\"str\">/opt/p1</player_ref>"
    "<price_ref __type=\"str\">/opt/none</price_ref></noprice></game></ovcoin>";

// With two player slots, p1 and p2 are valid, while p0 and p3 lie just outside the range on either
// side.
const char kOptions[] =
    "<opt><p0 __type=\"u8\">0</p0><p1 __type=\"u8\">1</p1><p2 __type=\"u8\">2</p2><p3 __type=\"u8\">3</p3>"
    "<price __type=\"u16\">200</price></opt>";

class OvcoinOptionTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    BootCore();
    definitions_ = std::make_unique<Document>(kDefinitions);
    options_ = std::make_unique<Document>(kOptions);
    // The docs hold plain pointers into the two documents, so the fixture keeps the documents as
    // members for as long as a test runs. The 2 is the highest player slot, as the messages with
    // [1 .. 2] show.
    docs_ = {definitions_->prop, options_->prop, 2};
  }
  std::unique_ptr<Document> definitions_, options_;
  ovcoin_option_docs docs_{};
};

// The refused rows leave out kind, slot and price, which are then zero and are not compared.
struct option_case {
  const char *path;
  int32_t result;
  const char *line;  // the refusal's message
  uint8_t kind, slot;
  uint16_t price;
};

TEST_F(OvcoinOptionTest, OptionsResolveOrAreRefused) {
  // For play, /opt/p1 gives slot 1 and /opt/price gives 200. For item, the kind is 1 and the price
  // stays 0, since it names an article and no price option. Messages with pass1 mean that the
  // entry itself lacks a field, as noref lacks price_ref. Messages with pass2 mean that the path
  // was there but led to nothing readable, as /opt/none does.
  const option_case cases[] = {
      {"/ovcoin/game/play", 0, nullptr, 0, 1, 200},
      {"/ovcoin/game/item", 0, nullptr, 1, 2, 0},
      {"/ovcoin/game/long", -16, "op: illegal article_id: SHOWCASE9/A1"},
      {"/ovcoin/game/noslash", -16, "op: illegal article_id: A1"},
      {"/ovcoin/game/odd", -16, "op: /ovcoin/game/odd unknown type refund"},
      {"/ovcoin/game/absent", -16, "op: /ovcoin/game/absent: not found."},
      {"/ovcoin/game/noref", -16, "op: failed to get consume param of /ovcoin/game/noref (pass1)"},
      {"/ovcoin/game/zero", -16, "op: illegal virtual slot: 0,2"},
      {"/ovcoin/game/three", -16, "op: illegal virtual slot: 3,2"},
      {"/ovcoin/game/noprice", -16, "op: failed to get consume param of /ovcoin/game/noprice/price_ref -> /opt/none (pass2)"},
  };
  for (const option_case &c : cases) {
    SCOPED_TRACE(c.path);
    // Clearing the log makes sure that a message from an earlier row can't satisfy this one.
    clear_log();
    ovcoin_consume_param param{};
    // The second argument is the name put in front of the messages, here op.
    EXPECT_EQ(ovcoin_get_consume_param(&docs_, "op", c.path, &param, OVCOIN_WARN), c.result);
    if (c.line) {
      EXPECT_TRUE(has_line(c.line)) << logged();
      continue;
    }
    EXPECT_EQ(param.kind, c.kind);
    EXPECT_EQ(param.slot, c.slot);
    EXPECT_EQ(param.price, c.price);
    EXPECT_STREQ(param.itemtype, c.kind ? "" : "0");
  }
  ovcoin_consume_param param{};
  ASSERT_EQ(ovcoin_get_consume_param(&docs_, "op", "/ovcoin/game/play", &param, OVCOIN_WARN), 0);
  EXPECT_STREQ(param.event, "ov.play");
  // The parameter keeps the path of the price option next to the price read from it.
  EXPECT_STREQ(param.ref, "/opt/price");

  // Without an option document no slot can be read.
  ovcoin_option_docs unread = {definitions_->prop, nullptr, 2};
  // The definition is still found, so the refusal comes at the second step, where the slot path is
  // followed.
  EXPECT_EQ(ovcoin_get_consume_param(&unread, "op", "/ovcoin/game/play", &param, OVCOIN_WARN), -16);
  EXPECT_TRUE(has_line("op: failed to get convume param of /ovcoin/game/play/player_ref -> /opt/p1 (pass2)"));
}

TEST_F(OvcoinOptionTest, SlotPathsGiveOnlyPlayerSlots) {
  struct slot_case {
    const char *path;
    int32_t result;
    const char *line;
  };
  // A result above zero is the slot number itself, and a negative one is an error. The word
  // internal gives 3, yet an option with the value 3 is refused, so a definition can't reach that
  // slot through an option. The path /opt/price fails at the read, before any range check, as its
  // message shows.
  const slot_case cases[] = {
      {"/opt/p1", 1, nullptr},
      {"/opt/p2", 2, nullptr},
      {"internal", 3, nullptr},
      {nullptr, -23, nullptr},
      {"/opt/p0", -16, "op: /opt/p0: illegal slotid 0. [1 .. 2]"},
      {"/opt/p3", -16, "op: /opt/p3: illegal slotid 3. [1 .. 2]"},
      {"/opt/price", -16, "op: /opt/price: can't get slotid."},
  };
  for (const slot_case &c : cases) {
    SCOPED_TRACE(c.path ? c.path : "null");
    EXPECT_EQ(ovcoin_slot_number(&docs_, "op", c.path, OVCOIN_WARN), c.result);
    if (c.line) {
      EXPECT_TRUE(has_line(c.line));
    }
  }
}

// Sound throughout, since the walk below runs with OVCOIN_FATAL, where one bad entry would end the
// test process. The item lies one level deeper than play, so the walk has to descend to find it.
const char kSoundDefinitions[] =
    "<ovcoin><game><play><type __type=\"str\">consume</type><event __type=\"str\">ov.play</event>"
    "<player_ref __type=\"str\">/opt/p1</player_ref><price_ref __type=\"str\">/opt/price</price_ref></play>"
    "<shop><item><type __type=\"str\">iconsume</type><event __type=\"str\">ov.item</event>"
    "<player_ref __type=\"str\">/opt/p2</player_ref><article_id __type=\"str\">SHOWCAS8/A1</article_id></item>"
    "</shop></game></ovcoin>";

TEST_F(OvcoinOptionTest, TheWalkResolvesEveryOptionAndCollectsArticles) {
  EventsClient events;
  Document sound(kSoundDefinitions);
  ovcoin_option_docs docs = {sound.prop, options_->prop, 2};
  hashmap *articles = hashmap_init();
  EXPECT_EQ(ovcoin_check_consistency(&docs, events.client(), articles, OVCOIN_FATAL), 0);
  // Events are registered in document order, each under the name given in its definition.
  EXPECT_EQ(events.Registered(), (std::vector<std::string>{"ov.play", "ov.item"}));
  // Just the iconsume option adds a key, its article id. The plain consume option has no article.
  EXPECT_EQ(hashmap_count(articles), 1u);
  EXPECT_EQ(hashmap_get(articles, "SHOWCAS8/A1", nullptr, nullptr), 1);
  EXPECT_TRUE(has_line("check_consistency: path: /ovcoin/game/shop/item"));
  // After the path and the event come the slot and the price: 2 and 0 for the item, 1 and 200 for
  // play.
  EXPECT_TRUE(has_line("check_consistency: iconsume: /ovcoin/game/shop/item, ov.item, 2, 0, 0."));
  EXPECT_TRUE(has_line("check_consistency: consume: /ovcoin/game/play, ov.play, 1, 200, 0."));
  // Without price lists there is no map to fill.
  EXPECT_EQ(ovcoin_check_consistency(&docs, nullptr, nullptr, OVCOIN_WARN), 0);
  hashmap_destroy(articles);

  struct walk_case {
    std::string definitions;
    const char *line;
  };
  // The five long names have ten characters each. With /ovcoin (7), five times 11 and /f (2), the
  // innermost path comes to 64 characters, which is refused.
  const std::string deep = "<a123456789><b123456789><c123456789><d123456789><e123456789><f/>"
                           "</e123456789></d123456789></c123456789></b123456789></a123456789>";
  // In the last row play and item pass first. The walk then meets the entry long and reports that
  // one, though several bad entries follow it.
  const walk_case cases[] = {
      {"<other/>", "check_consistency: /ovcoin not found."},
      {"<ovcoin><x><type __type=\"str\">refund</type></x></ovcoin>",
       "check_consistency: /ovcoin/x: unknown type refund"},
      {"<ovcoin>" + deep + "</ovcoin>", "check_consistency: path too long."},
      {kDefinitions, "check_consistency: illegal article_id: SHOWCASE9/A1"},
  };
  for (const walk_case &c : cases) {
    SCOPED_TRACE(c.line);
    clear_log();
    Document bad(c.definitions);
    ovcoin_option_docs bad_docs = {bad.prop, options_->prop, 2};
    EXPECT_EQ(ovcoin_check_consistency(&bad_docs, nullptr, nullptr, OVCOIN_WARN), -16);
    EXPECT_TRUE(has_line(c.line));
  }
}

TEST_F(OvcoinOptionTest, ABadDefinitionStopsTheBoot) {
  ovcoin_consume_param param{};
  // A death test runs its statement in a child process, so the fixture's documents stay usable for
  // the next one. These are errors that OVCOIN_WARN turns into -16 in the tests above.
  EXPECT_DEATH(ovcoin_get_consume_param(&docs_, "check_consistency", "/ovcoin/game/long", &param, OVCOIN_FATAL),
               "check_consistency: illegal article_id: SHOWCASE9/A1");
  EXPECT_DEATH(ovcoin_slot_number(&docs_, "boot", "/opt/p3", OVCOIN_FATAL), "illegal slotid 3");
  EXPECT_DEATH(ovcoin_check_consistency(&docs_, nullptr, nullptr, OVCOIN_FATAL), "illegal article_id: SHOWCASE9/A1");
}

}  // namespace
}  // namespace ov3test
