// Notifications: subscribers run in the order they subscribed, a raise survives its subscribers leaving
// or joining while it runs, and a connection ends its subscription when it goes, whichever goes first.
#include "platform/engine/event.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Pellmora {
namespace {

// Checks the order in which an event calls its subscribers and what happens when the list changes
// in the middle of a raise. Each Listener writes its calls as "name:now/before" into the fixture's
// shared log, and its handler can also remove or add a listener, which is how a test edits the
// list from inside a raise. Most tests raise twice: the first raise shows the effect on the walk
// under way, the second the list it leaves behind.
struct Listener {
  std::vector<std::string>* heard;
  std::string name;
  Event<int, int>* source = nullptr;
  Listener* leaveAlso = nullptr;  // unsubscribed by this listener's handler
  Listener* join = nullptr;       // subscribed by this listener's handler

  void OnChanged(int now, int before) {
    // Logged before the list is touched, so a listener that removes itself still shows the call it
    // was in.
    heard->push_back(name + ":" + std::to_string(now) + "/" + std::to_string(before));
    if (leaveAlso) source->Unsubscribe<&Listener::OnChanged>(leaveAlso);
    if (join) {
      source->Subscribe<&Listener::OnChanged>(join);
      // Joins once only; otherwise the next raise would subscribe the same listener again.
      join = nullptr;
    }
  }
  void Other(int, int) { heard->push_back(name + ":other"); }
};

class EventTest : public ::testing::Test {
 protected:
  Listener Make(const char* name) { return Listener{&heard, name, &changed}; }
  Event<int, int> changed;
  std::vector<std::string> heard;
};

TEST_F(EventTest, SubscribersRunInTheOrderTheySubscribed) {
  Listener a = Make("a"), b = Make("b"), c = Make("c");
  // Subscribed as b, a, c so that neither name order nor declaration order could pass for
  // subscription order.
  changed.Subscribe<&Listener::OnChanged>(&b);
  changed.Subscribe<&Listener::OnChanged>(&a);
  changed.Subscribe<&Listener::OnChanged>(&c);
  changed.Raise(1, 0);
  EXPECT_EQ(heard, (std::vector<std::string>{"b:1/0", "a:1/0", "c:1/0"}));
}

TEST_F(EventTest, UnsubscribeRemovesOnlyThatTargetAndMethod) {
  Listener a = Make("a"), b = Make("b");
  changed.Subscribe<&Listener::OnChanged>(&a);
  changed.Subscribe<&Listener::Other>(&a);
  changed.Subscribe<&Listener::OnChanged>(&b);
  changed.Unsubscribe<&Listener::OnChanged>(&a);
  changed.Unsubscribe<&Listener::OnChanged>(&a);  // a second time is harmless
  changed.Raise(2, 1);
  EXPECT_EQ(heard, (std::vector<std::string>{"a:other", "b:2/1"}));
  // Two left, a's Other and b's OnChanged: the repeated unsubscribe took nobody else with it.
  EXPECT_EQ(changed.Count(), 2u);
}

struct LeaveCase {
  const char* name;
  int leaver;  // whose handler unsubscribes
  int left;    // who is unsubscribed
  std::vector<std::string> firstRaise, secondRaise;
};

class UnsubscribeDuringRaiseTest : public EventTest, public ::testing::WithParamInterface<LeaveCase> {};

// Guards the walk against a shrinking list. If b removed a and the list closed up at once, c would
// slide into b's place and be passed over. A listener removed before its turn, as c is by a in
// OneNotYetCalled, must not be called even in the raise under way.
TEST_P(UnsubscribeDuringRaiseTest, LaterSubscribersStillRunAndTheLeaverIsGoneNextTime) {
  const LeaveCase& c = GetParam();
  Listener l[3] = {Make("a"), Make("b"), Make("c")};
  // By reference, because the target's address is what is subscribed and what leaveAlso later
  // names; a copy would match neither.
  for (Listener& x : l) changed.Subscribe<&Listener::OnChanged>(&x);
  l[c.leaver].leaveAlso = &l[c.left];

  changed.Raise(1, 0);
  EXPECT_EQ(heard, c.firstRaise);
  heard.clear();
  // Stops further removals, so the second raise shows only what the first one left.
  l[c.leaver].leaveAlso = nullptr;
  changed.Raise(2, 1);
  EXPECT_EQ(heard, c.secondRaise);
  EXPECT_EQ(changed.Count(), 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnsubscribeDuringRaiseTest,
    ::testing::Values(LeaveCase{"Itself", 1, 1, {"a:1/0", "b:1/0", "c:1/0"}, {"a:2/1", "c:2/1"}},
                      LeaveCase{"OneAlreadyCalled", 1, 0, {"a:1/0", "b:1/0", "c:1/0"}, {"b:2/1", "c:2/1"}},
                      LeaveCase{"OneNotYetCalled", 0, 2, {"a:1/0", "b:1/0"}, {"a:2/1", "b:2/1"}},
                      LeaveCase{"TheFirstByTheLast", 2, 0, {"a:1/0", "b:1/0", "c:1/0"}, {"b:2/1", "c:2/1"}}),
    [](const ::testing::TestParamInfo<LeaveCase>& info) { return std::string(info.param.name); });

TEST_F(EventTest, SubscriberAddedDuringARaiseIsFirstCalledByTheNextRaise) {
  Listener a = Make("a"), late = Make("late");
  a.join = &late;
  changed.Subscribe<&Listener::OnChanged>(&a);
  changed.Raise(1, 0);
  EXPECT_EQ(heard, (std::vector<std::string>{"a:1/0"}));
  heard.clear();
  changed.Raise(2, 1);
  EXPECT_EQ(heard, (std::vector<std::string>{"a:2/1", "late:2/1"}));
}

TEST_F(EventTest, ManyJoinersDuringARaiseDoNotDisturbIt) {
  // Enough joiners to move the subscriber list while it is being walked.
  std::vector<Listener> joiners(64, Make("j"));
  struct Host {
    Event<int, int>* source;
    std::vector<Listener>* joiners;
    int calls = 0;
    void OnChanged(int, int) {
      ++calls;
      // Joining on the first call only keeps the second raise at exactly 64 entries, one for each
      // joiner.
      if (calls == 1)
        for (Listener& j : *joiners) source->Subscribe<&Listener::OnChanged>(&j);
    }
  } host{&changed, &joiners};
  changed.Subscribe<&Host::OnChanged>(&host);
  changed.Raise(1, 0);
  // All 64 have joined by now, yet none may be called by the raise they joined in.
  EXPECT_TRUE(heard.empty());
  changed.Raise(2, 1);
  EXPECT_EQ(heard.size(), 64u);
  EXPECT_EQ(host.calls, 2);
}

TEST_F(EventTest, HasSubscribersFollowsJoinsAndLeaves) {
  Listener a = Make("a");
  EXPECT_FALSE(changed.HasSubscribers());
  changed.Subscribe<&Listener::OnChanged>(&a);
  EXPECT_TRUE(changed.HasSubscribers());
  a.leaveAlso = &a;
  changed.Raise(1, 0);  // leaves during its own call
  // The leave must count as soon as the raise returns, without waiting for another one to tidy the
  // list.
  EXPECT_FALSE(changed.HasSubscribers());
}

// A connection is its subscription: moving it keeps the place in line, and it ends when it goes or is
// disconnected.
TEST_F(EventTest, AConnectionHoldsItsPlaceInLineUntilItGoes) {
  Listener a = Make("a"), b = Make("b"), c = Make("c");
  Connection first = changed.Connect<&Listener::OnChanged>(&a);
  std::vector<Connection> held;
  held.push_back(changed.Connect<&Listener::OnChanged>(&b));
  changed.Subscribe<&Listener::OnChanged>(&c);
  held.reserve(64);  // the connection moves in memory: its subscription follows it
  Connection moved = std::move(first);
  EXPECT_FALSE(first.Connected());
  changed.Raise(1, 0);
  EXPECT_EQ(heard, (std::vector<std::string>{"a:1/0", "b:1/0", "c:1/0"}));

  heard.clear();
  held.clear();
  moved.Disconnect();
  moved.Disconnect();  // a second time does nothing
  changed.Raise(2, 1);
  EXPECT_EQ(heard, (std::vector<std::string>{"c:2/1"})) << "only the plain subscription is left";
  EXPECT_EQ(changed.Count(), 1u);
}

// A listener that holds the connection and the event it hears may go in either order.
TEST_F(EventTest, AnEventThatGoesFirstLeavesItsConnectionsEnded) {
  Listener a = Make("a");
  auto source = std::make_unique<Event<int, int>>();
  Connection link = source->Connect<&Listener::OnChanged>(&a);
  ASSERT_TRUE(link.Connected());
  source.reset();
  EXPECT_FALSE(link.Connected());
  link.Disconnect();  // touches nothing that is gone (AddressSanitizer would tell)
}

// A listener that disconnects itself, or another, during a raise is as safe as one that unsubscribes.
TEST_F(EventTest, DisconnectingDuringARaiseSkipsTheLeaverFromThenOn) {
  struct Leaver {
    std::vector<std::string>* heard;
    std::string name;
    Connection* cut = nullptr;
    void OnChanged(int now, int) {
      heard->push_back(name + ":" + std::to_string(now));
      if (cut) cut->Disconnect();
    }
  };
  Leaver a{&heard, "a"}, b{&heard, "b"};
  Connection toA = changed.Connect<&Leaver::OnChanged>(&a);
  Connection toB = changed.Connect<&Leaver::OnChanged>(&b);
  a.cut = &toB;  // a cuts b off before b's turn
  changed.Raise(1, 0);
  b.cut = nullptr;
  a.cut = &toA;  // a leaves during its own call
  changed.Raise(2, 1);
  changed.Raise(3, 2);
  EXPECT_EQ(heard, (std::vector<std::string>{"a:1", "a:2"}));
  EXPECT_FALSE(changed.HasSubscribers());
}

}  // namespace
}  // namespace Pellmora
