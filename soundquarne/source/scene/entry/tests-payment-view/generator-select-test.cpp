// The generator menu on the 2D engine's recording device over the content's
// manifests, the credit library configured in a folder of the test and two
// generators listed: the allowance, the carousel and the count, the yes/no
// confirmation, the charge by coin credit or by e-money with the PIN asked
// again, the pull recorded, counted and reported, the power gauge and the
// unlocks announced in turn, and what a refused charge leaves.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app-debug-trace.h"
#include "entry-generator-select.h"
#include "entry-payment.h"
#include "gamedata-cabinet-setting.h"
#include "gamedata-generator-type.h"
#include "gamedata-manager.h"
#include "gamehelper-cabinet.h"
#include "gamehelper-player.h"
#include "gamehelper-appeal.h"
#include "gamehelper-genesis.h"
#include "gamehelper-pcb-events.h"
#include "gamehelper-play-mode.h"
#include "network-entry.h"
#include "network-pcb-event.h"
#include "support/entry-credit.h"
#include "support/entry-fixture.h"
#include "support/generator-fixture.h"
#include "wbq.h"

namespace generator_select_test {

constexpr int32_t kPriority = 40;
// SetUp passes the length of this list to LoadPackages as a literal 3, so a package added here
// needs that number raised as well.
constexpr int32_t kMenuPackages[] = {112, 212, 48};
constexpr char kCard[] = "E004010012345678";
// The e-money test types a different PIN first and this one second, so "1111" must stay unequal to
// it.
constexpr char kPin[] = "8642";

// The links below capture nothing, so what they answer and what they record lives in these
// globals. SetUp puts them back before a test, except the frame count, which the start of an
// announcement sets to 0.
int32_t g_allowed = 5;
std::vector<int32_t> g_shownCards;
GeneratorPull g_shownPull;
std::vector<std::string> g_reported;
// Latches: once the result link has been given START it stays true until the next SetUp.
bool g_resultStarted = false;
// The announcements, each "kind:id" once it has run its two frames.
std::vector<std::string> g_announced;
// Empty means that no announcement is running. The start link checks this and the last link
// restores it, which is how an overlap would show.
std::string g_announcing;
int g_announceFrames = 0;

// The entries are matched by position, so their order has to follow the members of
// GeneratorSelectLinks. Together they stand in for the allowance, the result window and the
// announcements, and they answer from the globals above.
const GeneratorSelectLinks kTestLinks = {
    [] { return g_allowed; },
    [](const GeneratorPull &pull, int32_t) {
      g_shownPull = pull;
      // Copies no more than the cards drawn, so the vector's size is the number of pulls shown; it
      // stays empty when a charge was refused.
      g_shownCards.assign(pull.cards, pull.cards + pull.count);
      return true;
    },
    [](bool start, bool) { return g_resultStarted = g_resultStarted || start; },
    [] {},
    [] {},
    [](int32_t kind, int32_t id, int32_t) {
      EXPECT_TRUE(g_announcing.empty()) << "one announcement at a time";
      g_announcing = std::to_string(kind) + ":" + std::to_string(id);
      // Counting from 0 again makes the announcement last two polls: the first brings the count to
      // 1 and answers false, the second brings it to 2 and answers true.
      g_announceFrames = 0;
      return true;
    },
    [] { return ++g_announceFrames >= 2; },
    [] {},
    [] {
      // Recorded at the end and not at the start, so the list holds finished announcements in the
      // order they ran.
      g_announced.push_back(g_announcing);
      g_announcing.clear();
    },
};

// Printed cards 1..3, each linked to an appeal card 1001.. (released) and
// a crew 2..
void LoadLinkedCards(const std::string &root) {
  std::filesystem::create_directories(root + "/others");
  std::ofstream appeal(root + "/others/appeal_card.xml", std::ios::binary);
  appeal << "<appeal_card_data>";
  for (int32_t id = 1001; id <= 1003; ++id)
    appeal << "<card id=\"" << id << "\"><info><distribution_date __type=\"u32\">20000101</distribution_date>"
           << "</info></card>";
  appeal << "</appeal_card_data>";
  // Closed before the read so that the buffered text has reached the disk; the catalogue below is
  // closed early for the same reason.
  appeal.close();
  // A failed ASSERT leaves this function but not the test that called it, so the caller wraps the
  // call in ASSERT_NO_FATAL_FAILURE.
  ASSERT_TRUE(GetAppealCardInfoGameData()->ReadAppealCardFile());
  GetPlayerItemGameData()->Initialize();  // the appeal cards' items follow the list
  std::ofstream catalogue(root + "/others/genesis_card.xml", std::ios::binary);
  catalogue << "<genesis_card_data>";
  // Row 2, for example, names appeal card 1002 and crew 3. The full gauge test works its expected
  // announcements out from these same sums.
  for (int32_t row = 1; row <= 3; ++row)
    catalogue << "<card id=\"" << row << "\"><info><rarity __type=\"u8\">1</rarity><valid __type=\"u8\">1</valid>"
              << "<appeal_card_id __type=\"s32\">" << 1000 + row << "</appeal_card_id><character_id __type=\"s32\">"
              << row + 1 << "</character_id></info></card>";
  catalogue << "</genesis_card_data>";
  catalogue.close();
  ASSERT_TRUE(LoadGenesisCardCatalog());
}

// Holds one menu over two generators, id 7 at index 0 and id 9 at index 1. A test calls
// StartCredit before it creates the menu, since the coins and prices differ from test to test.
class GeneratorSelectTest : public entry_test::EntryTest {
 protected:
  void SetUp() override {
    EntryTest::SetUp();
    ASSERT_TRUE(LoadEntryPackages());
    ASSERT_TRUE(GraphicUtility::LoadPackages(kMenuPackages, 3));
    CreateAllGameData();
    // The result is 1 and then 2, and it stays 2 when the full gauge test stores the same ids
    // again: it is the number of generators held, and a known id replaces its record.
    ASSERT_EQ(GetGeneratorTypeInfoData()->StoreGeneratorType(entry_test::PlainGenerator(7, "Spring", 3)), 1);
    ASSERT_EQ(GetGeneratorTypeInfoData()->StoreGeneratorType(entry_test::PlainGenerator(9, "Summer", 3)), 2);
    g_allowed = 5;
    g_shownCards.clear();
    g_reported.clear();
    g_resultStarted = false;
    g_shownPull = GeneratorPull{};
    g_announced.clear();
    g_announcing.clear();
    SetGeneratorSelectLinks(&kTestLinks);
    // Keeps the path and drops the event number; the tests compare the paths in the order they
    // were reported.
    SetPcbEventReporter([](uint32_t, const char *path) {
      g_reported.push_back(path);
      return 0;
    });
    // The declined mark and the consume request are kept outside the menu, so they are cleared
    // here for a test to start without those of the one before.
    SetOvcoinDeclined(0);
    ResetConsumeRequest();
    // Outside region J coin credit buys more than one pull.
    ProcessCabinetQueryCache()->softRegion = 1;
  }
  void TearDown() override {
    // The menu goes first, while the links, the credit library and the game data it was created
    // over are still in place.
    menu_.Release();
    ProcessCabinetQueryCache()->softRegion = -1;
    SetPcbEventReporter(nullptr);
    SetGeneratorSelectLinks(nullptr);
    // The flags that a charge or a pull may have set outlast the menu, so they are cleared by
    // hand.
    SetOvcoinDeclined(0);
    SetSpecialGeneratorFlag(0);
    SetGeneratorSelectedFlag(0);
    UnloadGenesisCardCatalog();
    wbq_term();
    DestroyAllGameData();
    EntryTest::TearDown();
  }
  // Coins in, one credit a pull of the first count and two of the second.
  void StartCredit(int coins, wbq_host_config config = {}) {
    entry_test::StartEntryCredit("wbq-generator-" + std::to_string(++starts_), config, coins);
    wbq_credit_options options = {};
    // Reads the options before changing them, so that the two prices are replaced and the other
    // bytes keep their values. With these prices three coins leave one credit after two pulls.
    ASSERT_EQ(wbq_credit_get_option_blocking(&options), WBQ_OK);
    options.bytes[8] = 1;
    options.bytes[14] = 2;
    ASSERT_EQ(wbq_credit_update_option_blocking(&options), WBQ_OK);
  }
  static int32_t Credits() {
    wbq_credit_status status = {};
    // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
    // value.
    EXPECT_EQ(wbq_credit_get_status(kCreditKindPlay, &status), WBQ_OK);
    return status.credits;
  }
  // Hands over one frame's input and runs that frame. The first argument changes the count on the
  // carousel and the answer in the confirmation; the second walks the list of generators.
  void Input(int32_t count, int32_t index, bool start = false, bool back = false, bool timeUp = false) {
    menu_.SetInput(count, index, start, back, timeUp);
    Run(&menu_, 1);
  }
  void OpenSelecting() {
    // A menu that could not be created ends the helper here, before Start is called on it.
    ASSERT_TRUE(menu_.Create(kPriority));
    menu_.Start();
    ASSERT_GT(RunUntil(&menu_, [&] { return menu_.IsSelecting(); }), 0);
  }
  // START on the shown generator and count, then the answer given.
  void Confirm(int32_t answer) {
    // The confirmation has to be open before the answer is turned, or the knob would change the
    // count instead. The answer and the START that takes it go in separate frames; -1 lands on yes
    // and +1 on no.
    Input(0, 0, true);
    ASSERT_GT(RunUntil(&menu_, [&] { return menu_.IsConfirming(); }), 0);
    Input(answer, 0);
    Input(0, 0, true);
  }
  // Presses START for a single frame out of 90, which gets past windows that wait for it. Returns
  // the frame in which the condition held, or -1 after the limit; 3000 frames give 33 presses.
  template <class Done>
  int RunWithStart(Done done, int limit = 3000) {
    for (int frame = 1; frame <= limit; ++frame) {
      menu_.SetInput(0, 0, frame % 90 == 0, false, false);
      Run(&menu_, 1);
      if (done()) return frame;
    }
    return -1;
  }

  CGeneratorSelectComponent menu_;
  // Numbers the name given to StartEntryCredit, so a second start inside one test would get a name
  // of its own. The framework builds a new fixture for each test, so the count begins at 0 again.
  int starts_ = 0;
};

TEST_F(GeneratorSelectTest, CreateFailsWithoutAnAllowedPullOrAGenerator) {
  StartCredit(3);
  // Read through the first link when the menu is created, so it has to be changed before Create.
  g_allowed = 0;
  EXPECT_FALSE(menu_.Create(kPriority)) << "the printer's setting allows none";
  EXPECT_EQ(menu_.GetGeneratorCount(), 0);
  EXPECT_TRUE(menu_.IsClosed());
  SetGeneratorSelectLinks(nullptr);
  EXPECT_FALSE(menu_.Create(kPriority)) << "this edition's cabinet allows none";
  // Still 0 from the first case; without this line restoring the links would not be enough for
  // Create to succeed.
  g_allowed = 5;
  SetGeneratorSelectLinks(&kTestLinks);
  EXPECT_TRUE(menu_.Create(kPriority));
  EXPECT_EQ(menu_.GetGeneratorCount(), 2);
  EXPECT_EQ(menu_.GetMaxPulls(), 5);
  EXPECT_EQ(menu_.GetPaymentType(), kPaymentGeneratorCredit);
  menu_.Release();
  // Region value 0 is region J: the allowance is still 5, yet the menu offers a single pull.
  ProcessCabinetQueryCache()->softRegion = 0;
  EXPECT_TRUE(menu_.Create(kPriority));
  EXPECT_EQ(menu_.GetMaxPulls(), 1) << "region J sells single pulls by coin";
}

TEST_F(GeneratorSelectTest, TwoPullsByCreditAreChargedDrawnRecordedCountedAndReported) {
  StartCredit(3);
  CabinetBookkeeping *book = GetCabinetSettingGameData()->GetBookkeeping();
  book->SetEnabledFromMenu(1);
  // The totals are compared as differences from this copy, so the test does not depend on what the
  // bookkeeping held before.
  const BookkeepingTotals before = book->GetTotals();
  ASSERT_NO_FATAL_FAILURE(OpenSelecting());
  EXPECT_EQ(menu_.GetCurrentIndex(), 0);
  EXPECT_NE(std::string(menu_.GetNameText()).find("Spring"), std::string::npos);
  Input(0, +1);
  EXPECT_EQ(menu_.GetCurrentIndex(), 1);
  EXPECT_NE(std::string(menu_.GetNameText()).find("Summer"), std::string::npos);
  Input(0, +1);
  EXPECT_EQ(menu_.GetCurrentIndex(), 1) << "the list ends at its last generator";
  // Gives the panels time to travel after the turn before their heights are compared.
  Run(&menu_, 20);
  const GeneratorPanel &spring = menu_.GetPanel(GeneratorPanelSlot(0)), &summer = menu_.GetPanel(GeneratorPanelSlot(1));
  ASSERT_NE(spring.GetRecord(), nullptr);
  ASSERT_NE(summer.GetRecord(), nullptr);
  EXPECT_EQ(summer.GetRecord()->id, 9);
  EXPECT_LT(spring.GetY(), summer.GetY()) << "the generator before the chosen one stands above it";
  EXPECT_EQ(menu_.GetPanel(GeneratorPanelSlot(2)).GetRecord(), nullptr) << "no panel past the list";
  // The count goes from 1 to 2, to 3 and back to 2, so it is moved in both directions before the
  // purchase.
  Input(+1, 0);
  Input(+1, 0);
  Input(-1, 0);
  EXPECT_EQ(menu_.GetShownCount(), 2);
  ASSERT_NO_FATAL_FAILURE(Confirm(-1));
  EXPECT_EQ(menu_.GetChoice(), kGeneratorChoiceYes);
  // Goes through the charge, the draw and the result window in one run, with START pressed on the
  // way.
  ASSERT_GT(RunWithStart([&] { return menu_.IsClosed(); }), 0);
  EXPECT_EQ(menu_.GetPayResult(), kConsumePaid);
  EXPECT_EQ(Credits(), 1) << "two pulls cost two credits";
  EXPECT_TRUE(menu_.IsDone());
  EXPECT_EQ(menu_.GetPullCount(), 2);
  EXPECT_EQ(g_shownCards.size(), 2u);
  EXPECT_TRUE(g_resultStarted) << "the result window ran until START";
  EXPECT_EQ(GetLastGenerator(), 9) << "the chosen generator is remembered";
  // The order counts: the premium print is reported before the number of cards, and the second
  // path ends in that number. A single card gives "/coin/jrm_print_card_1" alone.
  EXPECT_EQ(g_reported, (std::vector<std::string>{"/coin/jrm_print_premium", "/coin/jrm_print_card_2"}));
  EXPECT_TRUE(IsSpecialGeneratorFlag()) << "more than one card by coin prints premium";
  EXPECT_EQ(GetGeneratorSelectedFlag(), 1);
  EXPECT_EQ(GetPlayerInfoRecord()->print_card_count, 2u) << "the cards bought in this game";
  EXPECT_EQ(book->GetTotals().drawsSecond, before.drawsSecond + 2) << "pulls paid by coin";
  EXPECT_EQ(book->GetTotals().drawsFirst, before.drawsFirst);
  // This test does not call LoadLinkedCards, so the drawn cards name no appeal card and no crew.
  EXPECT_TRUE(g_announced.empty()) << "cards without a catalogue entry unlock nothing";
}

// A generator whose power is full pays for the pull with it: the card it
// draws is one the player lacked and carries minus the maximum, the power
// goes back to 0. The appeal card and the crew the card names are then
// announced in turn, before the pull is reported; a second generator's
// gauge shows its power in percent, in the centre and on its ring panel.
TEST_F(GeneratorSelectTest, AFullGaugePaysForTheCardAndItsUnlocksAreAnnouncedInTurn) {
  // Done before the menu opens, so that the draw finds the cards' links.
  ASSERT_NO_FATAL_FAILURE(LoadLinkedCards(root));
  GeneratorTypeRecord full = entry_test::PlainGenerator(7, "Spring", 3), third = entry_test::PlainGenerator(9, "Summer", 3);
  // The period is the gauge's maximum: a power of 3 is full, and a power of 1 shows as 100 * 1 /
  // 3, cut to 33.
  full.guaranteePeriod = third.guaranteePeriod = 3;
  ASSERT_EQ(GetGeneratorTypeInfoData()->StoreGeneratorType(full), 2);
  ASSERT_EQ(GetGeneratorTypeInfoData()->StoreGeneratorType(third), 2);
  // Keyed by the generator's id and not by its place in the list: 7 gets a full gauge and 9 a
  // third of one.
  SetPlayerItemType7(7, 3);
  SetPlayerItemType7(9, 1);
  GetPlayerInfoRecord()->entered = 1;
  StartCredit(3);
  ASSERT_NO_FATAL_FAILURE(OpenSelecting());
  TL2D::CLayer *gauge = menu_.GetLayer(5);
  ASSERT_NE(gauge, nullptr);
  EXPECT_TRUE(gauge->IsVisible());
  // A full gauge stands on its own label; a partly filled one stands on the frame of its
  // percentage, as the next check shows.
  EXPECT_EQ(gauge->GetCurrentFrame(), gauge->GetLabelFrame("max")) << "a full gauge";
  Input(0, +1);
  EXPECT_EQ(gauge->GetCurrentFrame(), 33) << "one of three";
  Run(&menu_, 20);
  for (int32_t index : {0, 1}) {
    TL2D::CLayer *ring = menu_.GetPanel(GeneratorPanelSlot(index)).GetPowerLayer();
    ASSERT_NE(ring, nullptr) << index;
    EXPECT_TRUE(ring->IsVisible()) << index;
    EXPECT_EQ(ring->GetCurrentFrame(), index == 0 ? ring->GetLabelFrame("max") : 33) << "the ring's gauge " << index;
  }
  // Back to the generator with the full gauge, since the power spent is that of the generator
  // chosen.
  Input(0, -1);
  ASSERT_NO_FATAL_FAILURE(Confirm(-1));
  ASSERT_GT(RunWithStart([&] { return menu_.IsClosed(); }), 0);
  ASSERT_EQ(g_shownPull.count, 1);
  // The pull keeps the power as it was before the charge, while the player's own item already
  // reads 0 below.
  EXPECT_EQ(g_shownPull.gauge.power, 3);
  EXPECT_EQ(g_shownPull.powers[0], -3);
  EXPECT_TRUE(g_shownPull.fresh[0]);
  EXPECT_EQ(GetPlayerItemType7Value(7), 0) << "the power was spent";
  // The draw may give any of the three cards, so the expected announcements are built from the one
  // drawn: card 2 gives "0:1002" for the appeal card and then "1:3" for the crew.
  const int32_t card = g_shownPull.cards[0];
  ASSERT_TRUE(card >= 1 && card <= 3) << card;
  EXPECT_EQ(g_announced, (std::vector<std::string>{"0:" + std::to_string(1000 + card), "1:" + std::to_string(card + 1)}));
  EXPECT_FALSE(IsAppealCardNew(1000 + card)) << "the appeal card is the player's";
  EXPECT_FALSE(IsSpecialGeneratorFlag()) << "one card by coin is no premium print";
  EXPECT_EQ(g_reported, (std::vector<std::string>{"/coin/jrm_print_card_1"}));
  // Undoes the entry set at the top of this test.
  GetPlayerInfoRecord()->entered = 0;
}

TEST_F(GeneratorSelectTest, NoReturnsToTheCarouselAndATimedOutConfirmationClosesUncharged) {
  StartCredit(3);
  ASSERT_NO_FATAL_FAILURE(OpenSelecting());
  ASSERT_NO_FATAL_FAILURE(Confirm(+1));
  EXPECT_EQ(menu_.GetChoice(), kGeneratorChoiceNo);
  // After a no the menu is selecting again and can be confirmed a second time without being
  // created anew.
  ASSERT_GT(RunUntil(&menu_, [&] { return menu_.IsSelecting(); }), 0);
  EXPECT_EQ(menu_.GetPullCount(), 0);
  Input(0, 0, true);
  ASSERT_GT(RunUntil(&menu_, [&] { return menu_.IsConfirming(); }), 0);
  // Time runs out with no answer taken, which gives a choice of its own, apart from yes and no.
  Input(0, 0, false, false, true);
  EXPECT_EQ(menu_.GetChoice(), kGeneratorChoiceTimedOut);
  ASSERT_GT(RunUntil(&menu_, [&] { return menu_.IsClosed(); }), 0);
  EXPECT_EQ(Credits(), 3);
  // IsDone tells whether a purchase was attempted, not whether it succeeded: it is false here and
  // true after the refused charge of the e-money test.
  EXPECT_FALSE(menu_.IsDone());
  EXPECT_EQ(menu_.GetPullCount(), 0);
  EXPECT_TRUE(g_reported.empty());
}

TEST_F(GeneratorSelectTest, ACountTheCreditsCannotPayIsRefusedWithTheBuzzer) {
  StartCredit(1);
  ASSERT_NO_FATAL_FAILURE(OpenSelecting());
  Input(+1, 0);
  EXPECT_TRUE(menu_.IsNotPayable()) << "two pulls cost two credits";
  Input(0, 0, true);
  Run(&menu_, 1);
  EXPECT_TRUE(menu_.IsRefusing());
  // Voice 3 is the buzzer, and it has to be the last sound played.
  EXPECT_EQ(Voices().back(), 3);
  // The count of frames must be above 50, so this also checks that the refusal stays up for a
  // while before the carousel returns.
  ASSERT_GT(RunUntil(&menu_, [&] { return menu_.IsSelecting(); }), 50);
  // One pull costs the one credit there is, so the mark goes as soon as the count is lowered.
  Input(-1, 0);
  EXPECT_FALSE(menu_.IsNotPayable());
  Input(0, 0, false, true);
  ASSERT_GT(RunUntil(&menu_, [&] { return menu_.IsClosed(); }), 0);
  EXPECT_EQ(Credits(), 1);
  EXPECT_FALSE(menu_.IsDone());
}

// Past the e-money notch the PIN is asked again, in the print's wording; a
// wrong one and then the right one let the charge go out, which the short balance refuses: the
// window tells the player, nothing is drawn and the credits stay.
TEST_F(GeneratorSelectTest, AnEmoneyPullAsksThePinAgainAndARefusedChargeDrawsNothing) {
  // The play charged below takes 100 of the 400, which leaves 300 and passes the notch of 50, so
  // the PIN is due again. Two pulls then cost 600, more than the 300 left.
  wbq_host_config config = {};
  config.ovcoin_start_balance = 400;
  config.ovcoin_notch_amount = 50;
  StartCredit(3, config);
  ASSERT_NO_FATAL_FAILURE(entry_test::CheckInEmoneyCard(kCard, kPin));
  wbq_ovcoin_options options = {};
  ASSERT_EQ(wbq_ovcoin_get_option(&options), WBQ_OK);
  options.bytes[4] = 100;
  options.bytes[5] = 0;
  const int32_t prices[] = {300, 600};  // e-money kinds 12 and 13
  for (int32_t i = 0; i < 2; ++i) {
    // Prices are stored low byte first, two bytes to a kind. Kind 12 puts 300 in bytes 32 and 33
    // as 44 and 1; kind 13 puts 600 in bytes 34 and 35 as 88 and 2.
    options.bytes[8 + 2 * (12 + i)] = prices[i] & 0xff;
    options.bytes[9 + 2 * (12 + i)] = prices[i] >> 8;
  }
  ASSERT_EQ(wbq_ovcoin_set_option(&options), WBQ_OK);
  ASSERT_EQ(wbq_ovcoin_consume(1), WBQ_OK);
  ASSERT_TRUE(IsOvcoinReauthNeeded());
  // Makes the menu charge by e-money instead of coin credit; set before the menu is created.
  GetPlayerInfoRecord()->paid_by_emoney = 1;

  ASSERT_NO_FATAL_FAILURE(OpenSelecting());
  EXPECT_EQ(menu_.GetPaymentType(), kPaymentGeneratorOvcoin);
  Input(+1, 0);
  EXPECT_EQ(menu_.GetShownCount(), 2);
  ASSERT_NO_FATAL_FAILURE(Confirm(-1));
  const std::vector<std::string> pins = {"1111", kPin};
  size_t typed = 0;
  std::vector<int32_t> messages;
  int32_t shownFor = 0;
  // Plays the part of the player frame by frame, reacting to the message in the window and logging
  // each change of it. The frame limit ends the loop if the menu gets stuck, and the ASSERT after
  // it then fails.
  for (int frame = 0; frame < 6000 && !menu_.IsClosed(); ++frame) {
    CoinConsumeComponents::CTessumWindow &window = menu_.GetPayment().GetWindow();
    const int32_t message = window.IsClosed() ? -1 : window.GetMessage();
    // Counts the frames the last logged message has stayed up. It is 0 in the frame a new message
    // appears, which is when that message is logged, and 0 while the window is closed.
    shownFor = !messages.empty() && messages.back() == message ? shownFor + 1 : 0;
    if (message >= 0 && shownFor == 0) messages.push_back(message);
    PinInputBuffer &pin = menu_.GetPayment().GetPin();
    // Types one PIN each time message 13 comes up, in its second frame and into an empty buffer;
    // moving typed on makes the second round enter the right one.
    if (message == 13 && pin.GetLength() == 0 && typed < pins.size() && shownFor == 1)
      for (char digit : pins[typed++]) pin.Press(digit - '0');
    // Question 18 gets the knob turned to yes in frames 0 to 29 and START in frame 40, after the
    // knob has rested. Messages from 15 up get START in frame 70; the others have to pass without
    // it.
    const int32_t knob = message == 18 && shownFor < 30 ? -1 : 0;
    const bool start = (message == 18 && shownFor == 40) || (message >= 15 && shownFor == 70);
    Input(knob, 0, start);
  }
  ASSERT_TRUE(menu_.IsClosed());
  // The wrong PIN goes from 13 through 14 to 16 and back to 13; the right one goes through 14 to
  // 15. The charge follows, with messages 5 and 8.
  EXPECT_EQ(messages, (std::vector<int32_t>{18, 13, 14, 16, 13, 14, 15, 5, 8})) << "asked in the print's wording";
  EXPECT_EQ(menu_.GetPayResult(), kConsumeRefused);
  const std::vector<std::string> trace = ReadDebugTrace();
  EXPECT_NE(std::find(trace.begin(), trace.end(), "Can't Pay CREDIT"), trace.end()) << "the developer's trace says why";
  EXPECT_TRUE(menu_.IsDone()) << "the purchase was attempted";
  EXPECT_TRUE(g_shownCards.empty());
  EXPECT_TRUE(g_reported.empty());
  EXPECT_EQ(Credits(), 3);
  EXPECT_EQ(WbqOvcoinQueryBalance(), 300) << "only the play before was charged";
}

}  // namespace generator_select_test
