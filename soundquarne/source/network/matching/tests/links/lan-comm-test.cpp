// The shop datagram library between two sockets on loopback: what reaches
// a handler, what is dropped and counted, the size limits of a send and
// the receive loop's limit per frame.
#include <cstring>
#include <string>

#include "lan-fixture.h"

namespace comm_test {

using lan_test::LanTest;

class LanCommTest : public LanTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sender_.Init(Settings(2, 2)));
    ASSERT_TRUE(receiver_.Init(Settings(3, 2)));
    sender_.SetProductId("JRM");
    receiver_.SetProductId("JRM");
    // Registered after the product id is set, since a LanComm without one refuses handlers.
    ASSERT_TRUE(receiver_.RegisterHandler(7, [this](const LanEndpoint &from, const uint8_t *payload, int32_t length) {
      froms_.push_back(from);
      payloads_.emplace_back(payload, payload + length);
    }));
  }

  // A raw datagram from the sender's socket, header and all.
  void SendRaw(const uint8_t *bytes, int32_t size) {
    // A new socket sends the bytes as they are, past the header building and size checks of
    // SendTo.
    int32_t fd = kzm_net_socket(KZM_NET_PROTOCOL_UDP);
    ASSERT_GT(kzm_net_sendto(fd, bytes, (uint32_t)size, receiver_.OwnEndpoint().address, port_), 0);
    kzm_net_close(fd);
  }

  LanComm sender_, receiver_;
  std::vector<LanEndpoint> froms_;
  std::vector<std::vector<uint8_t>> payloads_;
};

TEST_F(LanCommTest, APacketReachesItsHandlerWithTheSendersEndpoint) {
  const uint8_t payload[3] = {1, 2, 3};
  // The result counts the 8-byte header as well: 8 + 3 = 11.
  EXPECT_EQ(sender_.SendTo(receiver_.OwnEndpoint(), 7, payload, 3), 11);
  receiver_.Receive();
  ASSERT_EQ(payloads_.size(), 1u);
  EXPECT_EQ(payloads_[0], std::vector<uint8_t>(payload, payload + 3));
  EXPECT_TRUE(LanEndpointSame(froms_[0], sender_.OwnEndpoint()));
}

// Packets changed after the build: each is dropped without a handler call
// and counted by its reason.
TEST_F(LanCommTest, DamagedPacketsAreDroppedAndCountedByReason) {
  struct Case {
    const char *name;
    void (*damage)(std::vector<uint8_t> *packet);
    DropReason reason;
  } cases[] = {
      {"length field one more", [](std::vector<uint8_t> *p) { (*p)[5] += 1; }, kDropLength},
      {"one byte short of the length field", [](std::vector<uint8_t> *p) { p->pop_back(); }, kDropLength},
      {"shorter than a header", [](std::vector<uint8_t> *p) { p->resize(7); }, kDropLength},
      {"payload byte flipped", [](std::vector<uint8_t> *p) { (*p)[9] ^= 0x40; }, kDropChecksum},
      {"checksum flipped", [](std::vector<uint8_t> *p) { (*p)[7] ^= 1; }, kDropChecksum},
      {"another product", [](std::vector<uint8_t> *p) { *p = std::vector<uint8_t>(16);
         // Built anew rather than patched, so that length and checksum are right and only the
         // product id can cause the drop.
         AmPacket::Build(p->data(), "XYZ", 7, "abcdefgh", 8); }, kDropProductId},
      {"an unregistered packet id", [](std::vector<uint8_t> *p) { *p = std::vector<uint8_t>(16);
         // An unknown packet id has no reason of its own and is counted with the foreign products.
         AmPacket::Build(p->data(), "JRM", 8, "abcdefgh", 8); }, kDropProductId},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> packet(12);
    ASSERT_EQ(AmPacket::Build(packet.data(), "JRM", 7, "abcd", 4), 12);
    c.damage(&packet);
    // The receiver and its counters live through all cases, so each case checks for a rise of one,
    // not a total.
    int32_t before = receiver_.Drops().Get(c.reason);
    SendRaw(packet.data(), (int32_t)packet.size());
    receiver_.Receive();
    EXPECT_TRUE(payloads_.empty());
    EXPECT_EQ(receiver_.Drops().Get(c.reason), before + 1);
  }
}

TEST_F(LanCommTest, APayloadOf1016BytesIsTheLargestSent) {
  std::vector<uint8_t> payload(1100, 0x5a);
  core_->reset_logged();
  EXPECT_EQ(sender_.SendTo(receiver_.OwnEndpoint(), 7, payload.data(), 1016), 1024);
  // These sizes pass the check on data_size but not the send itself: 1017 + 8 is already 1025
  // bytes, over the 1024 that went through above.
  for (int32_t size : {1017, 1020, 1024}) EXPECT_EQ(sender_.SendTo(receiver_.OwnEndpoint(), 7, payload.data(), size), -1);
  EXPECT_TRUE(core_->wait_logged("kzm_net_sendto faild. ret=FFFFFFFF"));
  // Has to be checked before the 1025-byte send below, which logs this very message.
  EXPECT_EQ(core_->logged().find("data_size is over"), std::string::npos);
  EXPECT_EQ(sender_.SendTo(receiver_.OwnEndpoint(), 7, payload.data(), 1025), -1);
  EXPECT_TRUE(core_->wait_logged("UDPComm::SendTo faild. data_size is over."));
  receiver_.Receive();
  // The refused sizes left nothing on the wire; only the 1016-byte payload arrives.
  ASSERT_EQ(payloads_.size(), 1u);
  EXPECT_EQ(payloads_[0].size(), 1016u);
}

TEST_F(LanCommTest, APacketIdRegisteredTwiceKeepsTheFirstHandler) {
  // The second handler fails the test if it is ever called, so the packet below must reach the
  // first.
  EXPECT_FALSE(receiver_.RegisterHandler(7, [](const LanEndpoint &, const uint8_t *, int32_t) { FAIL(); }));
  sender_.SendTo(receiver_.OwnEndpoint(), 7, "x", 1);
  receiver_.Receive();
  EXPECT_EQ(payloads_.size(), 1u);
  EXPECT_TRUE(receiver_.UnregisterHandler(7));
  EXPECT_FALSE(receiver_.UnregisterHandler(7));
}

TEST_F(LanCommTest, NoHandlerIsTakenWithoutAProductId) {
  LanComm bare;
  EXPECT_FALSE(bare.RegisterHandler(1, [](const LanEndpoint &, const uint8_t *, int32_t) {}));
}

TEST_F(LanCommTest, TwoHundredWaitingDatagramsTakeTwoFrames) {
  for (int32_t i = 0; i < 200; ++i) {
    // The datagram's number, high byte first; below 200 the high byte stays 0, so byte 1 alone
    // tells them apart.
    uint8_t payload[2] = {(uint8_t)(i >> 8), (uint8_t)i};
    ASSERT_EQ(sender_.SendTo(receiver_.OwnEndpoint(), 7, payload, 2), 10);
  }
  core_->reset_logged();
  receiver_.Receive();
  // One Receive stops after 129 datagrams and leaves the other 200 - 129 = 71 for the next call.
  EXPECT_EQ(payloads_.size(), 129u);
  EXPECT_TRUE(core_->wait_logged("129 packet processed and loop end"));
  receiver_.Receive();
  ASSERT_EQ(payloads_.size(), 200u);
  // The last one sent is also the last one handled, so stopping in between loses nothing from the
  // end of the queue.
  EXPECT_EQ(payloads_.back()[1], 199);
}

}  // namespace comm_test
