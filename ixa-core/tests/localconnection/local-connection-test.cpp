/*
 * Runs LocalConnection objects through their native calls and checks the outcome mostly by what is
 * logged, since a refused or malformed call often still returns 0. A send is only queued;
 * ixa_local_connection_frame_end delivers it to the connection holding that name.
 * ixa_local_connection_connect_list_finish then reports names and sends that are left over,
 * returning 0 when there are none. The methods being called are integer members, so a delivery
 * that finds its target shows up as an error report.
 */
#include <gtest/gtest.h>

#include "ixa-call-fixture.h"
#include "ixa-global.h"
#include "ixa-local-connection.h"
#include "ixa-system.h"

namespace {

class LocalConnectionTest : public IxaPlayerTest {
 protected:
  void TearDown() override {
    for (ixa_object *o : objects) ixa_object_delete(o);
    IxaPlayerTest::TearDown();
  }
  // The fixture owns what this returns and deletes it in TearDown, so a test must not delete it as
  // well.
  ixa_object *Connection() {
    objects.push_back(ixa_object_new(IXA_TYPE_LOCAL_CONNECTION));
    return objects.back();
  }
  int32_t Call(ixa_object *self, const char *method, std::vector<ixa_variant> args) {
    NativeCall call(method, std::move(args));
    return ixa_local_connection_call(self, &call.call);
  }
  // A member of the object holding an integer (not a function).
  static void SetNumber(ixa_object *o, const char *name) {
    // The buffer is zeroed and word-aligned because member names are padded to whole words. It
    // takes names of up to 15 characters. The key is made canonical before use so that a later
    // lookup by the same name finds the member.
    alignas(4) char key[16] = {};
    strcpy(key, name);
    ixa_name_key k = {key, 1, 0};
    ixa_name_key canonical = ixa_name_key_canonical(&k);
    ixa_object_set_integer(o, &canonical, 1);
  }
  std::vector<ixa_object *> objects;
};

}  // namespace

TEST_F(LocalConnectionTest, SendsToNamesNobodyHoldsAreDropped) {
  ixa_object *sender = Connection();
  // A send to an unheld name is no error: it returns 0, logs nothing at frame end and leaves the
  // queue empty.
  EXPECT_EQ(Call(sender, "send", {TextArg("nobody"), TextArg("hello"), IntArg(1)}), 0);
  ixa_local_connection_frame_end();
  EXPECT_FALSE(host.logged(1, "LocalConnection.send"));
  EXPECT_EQ(ixa_local_connection_connect_list_finish(), 0);  // nothing left queued
}

TEST_F(LocalConnectionTest, ATakenNameIsRefused) {
  ixa_object *first = Connection(), *second = Connection();
  SetNumber(first, "ping");
  EXPECT_EQ(Call(first, "connect", {TextArg("game")}), 0);
  // The refused connect returns 0 like the accepted one, so the log line is the only sign that the
  // name was taken.
  EXPECT_EQ(Call(second, "connect", {TextArg("game")}), 0);
  EXPECT_TRUE(host.logged(1, "LocalConnection.connect name(game) is already connected"));
  // The send reaches the first connection only: its member is no function.
  Call(second, "send", {TextArg("game"), TextArg("ping")});
  ixa_local_connection_frame_end();
  EXPECT_TRUE(host.logged(1, "LocalConnection.send unknown cstr["));
  // Once the holder is gone the name is free again.
  ixa_local_connection_close_object(first);
  // The earlier refusal would still be in the host's record and make the check for "already
  // connected" fail, so the record is emptied first.
  host.clear();
  EXPECT_EQ(Call(second, "connect", {TextArg("game")}), 0);
  EXPECT_FALSE(host.logged(1, "already connected"));
  // The second connection now holds "game" and never closes it, which is what the list reports as
  // remaining.
  EXPECT_EQ(ixa_local_connection_connect_list_finish(), -24);
  EXPECT_TRUE(host.logged(2, "connect remain(game)"));
}

TEST_F(LocalConnectionTest, DeliveryReportsMissingAndUnusableMethods) {
  ixa_object *receiver = Connection(), *client = ixa_object_new(IXA_TYPE_OBJECT);
  Call(receiver, "connect", {TextArg("screen")});
  ixa_variant client_value = {};
  ixa_variant_set_counted_object(&client_value, client, IXA_TYPE_OBJECT);
  NativeCall set_client("client", {client_value});
  ASSERT_EQ(ixa_local_connection_set(receiver, &set_client.call), 0);
  // Once a client is set, methods are looked up on it alone. "score" exists on the connection, so
  // a lookup that fell back there would find the integer and log a different message.
  SetNumber(receiver, "score");  // on the connection, not the client
  Call(receiver, "send", {TextArg("screen"), TextArg("score")});
  ixa_local_connection_frame_end();
  EXPECT_TRUE(host.logged(1, "LocalConnection.send no cstr at score"));

  NativeCall bad_client("client", {IntArg(3)});
  ASSERT_EQ(ixa_local_connection_set(receiver, &bad_client.call), 0);
  EXPECT_TRUE(host.logged(1, "is unknown type."));
}

TEST_F(LocalConnectionTest, ArgumentCountsAndQueuedSendsAtTerm) {
  ixa_object *c = Connection();
  // A send needs at least a connection name and a method name. With one argument it is reported
  // and still returns 0.
  EXPECT_EQ(Call(c, "send", {TextArg("only")}), 0);
  EXPECT_TRUE(host.logged(1, "callMethod at LocalConnection [send"));
  EXPECT_EQ(Call(c, "connect", {}), 0);
  EXPECT_TRUE(host.logged(1, "callMethod at LocalConnection [connect"));
  EXPECT_EQ(Call(c, "close", {}), -4);
  Call(c, "connect", {TextArg("here")});
  // No frame end follows, so this send stays queued for both the memory report and the final check
  // to find.
  Call(c, "send", {TextArg("later"), TextArg("m")});
  ixa_system_command(IXA_CMD_MEMORY_REPORT);
  EXPECT_TRUE(host.logged(3, "local connection connect list connect 0"));
  EXPECT_TRUE(host.logged(3, "local connection connect list send 0"));
  EXPECT_EQ(ixa_local_connection_connect_list_finish(), -24);
  EXPECT_TRUE(host.logged(2, "send remain("));
}
