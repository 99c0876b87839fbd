/*
 * Exercises Event, which calls its listeners in the order they were added, and checks that a call
 * stays well defined when a listener throws, loses its owner, edits the list or destroys the event
 * itself. Nearly every check compares a full record of calls, so a wrong order shows up as well as
 * a missing or extra call. Add returns the id that Remove takes.
 */
#include "engine/core/event.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/stage.h"
#include "engine/testing/world.h"

using namespace engine;
using World = engine::testing::World;

namespace {

TEST(EventTest, AThrowingListenerIsLoggedAndTheOthersStillRunInOrder) {
  Event<int> event("a test listener");
  std::vector<std::string> calls;
  event.Add([&](int v) { calls.push_back("a" + std::to_string(v)); });
  event.Add([](int) { throw std::runtime_error("boom"); });
  event.Add([&](int v) { calls.push_back("c" + std::to_string(v)); });
  // An empty function is not added, and its id is 0.
  EXPECT_EQ(event.Add(nullptr), 0);
  LogCapture log;
  event.Invoke(7);
  EXPECT_EQ(calls, (std::vector<std::string>{"a7", "c7"}));
  EXPECT_TRUE(log.Contains(LogType::Exception, "a test listener"));
  EXPECT_TRUE(log.Contains(LogType::Exception, "boom"));
}

TEST(EventTest, AListenerWhoseOwnerIsDestroyedIsDropped) {
  World world;
  SceneObject* owner = world.Create("Owner");
  SceneObject* killer = world.Create("Killer");
  Event<> event;
  std::vector<std::string> calls;
  // The first listener destroys the owner of the third in the middle of the call.
  event.Add(*killer, [&] {
    calls.push_back("killer");
    // The owner dies while its listener is still waiting its turn in this Invoke, so "owned" must
    // be skipped and the count falls from 3 to 2.
    DestroyImmediate(owner);
  });
  event.Add([&] { calls.push_back("free"); });
  event.Add(*owner, [&] { calls.push_back("owned"); });
  EXPECT_EQ(event.listenerCount(), 3);
  event.Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"killer", "free"}));
  EXPECT_EQ(event.listenerCount(), 2);

  // Deferred destroy: the owner counts until the end of its frame.
  calls.clear();
  Destroy(killer);
  EXPECT_EQ(event.listenerCount(), 2);
  world.Step();
  event.Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"free"}));
}

TEST(EventTest, ChangesDuringACallAreSafe) {
  Event<> event;
  std::vector<std::string> calls;
  // Declared ahead of the listeners because the first one captures both by reference; `later` gets
  // its id only after that listener is added, but before Invoke.
  int self = 0, later = 0;
  self = event.Add([&] {
    calls.push_back("self");
    event.Remove(self);
    event.Remove(later);
    // A listener added during a call waits for the next one: the first Invoke gives self, kept and
    // the second gives kept, added.
    event.Add([&] { calls.push_back("added"); });
  });
  event.Add([&] { calls.push_back("kept"); });
  later = event.Add([&] { calls.push_back("later"); });
  event.Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"self", "kept"}));
  calls.clear();
  event.Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"kept", "added"}));
  EXPECT_EQ(event.listenerCount(), 2);

  // Removing everything from inside stops the call at once.
  calls.clear();
  Event<> other;
  other.Add([&] {
    calls.push_back("first");
    other.RemoveAll();
  });
  other.Add([&] { calls.push_back("second"); });
  other.Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
  EXPECT_EQ(other.listenerCount(), 0);
}

TEST(EventTest, AListenerMayDestroyTheEventItRunsFrom) {
  auto event = std::make_unique<Event<>>();
  int after = 0;
  // Frees the event, its list and this listener while Invoke is still running, so Invoke must
  // touch none of them afterwards and must not go on to the second listener.
  event->Add([&] { event.reset(); });
  event->Add([&] { ++after; });
  event->Invoke();  // the sanitizer build catches any touch of the freed list
  EXPECT_EQ(event, nullptr);
  EXPECT_EQ(after, 0);
}

TEST(EventTest, ACopyIsASnapshotOfTheListeners) {
  Event<> event;
  std::vector<std::string> calls;
  int early = event.Add([&] { calls.push_back("early"); });
  // Taken before "late" is added and "early" removed, so neither edit reaches the copy.
  Event<> snapshot = event;
  event.Add([&] { calls.push_back("late"); });
  event.Remove(early);
  snapshot.Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"early"}));
}

}  // namespace
