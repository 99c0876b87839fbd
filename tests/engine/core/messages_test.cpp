/*
 * Drives SendMessage, SendMessageUpwards, BroadcastMessage and SceneEvent against small receiver
 * components and compares what ran, and in which order. The receivers append a text line to the
 * shared g_calls, and the fixture clears it before a test begins. Methods are found by their
 * registered name, so the fixture registers the receiver types before it makes objects. The scene
 * event tests build on that fixture: they instantiate a panel from JSON whose button event already
 * holds two configured entries, then add listeners in code. Failures are read through a
 * LogCapture, since the calls report them in the log.
 */
#include "engine/core/messages.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/template.h"
#include "engine/core/instantiate.h"
#include "engine/core/log.h"
#include "engine/core/scene_event.h"
#include "engine/core/stage.h"
#include "engine/core/transform.h"
#include "engine/core/type_registry.h"
#include "engine/testing/world.h"

using namespace engine;
using World = engine::testing::World;

namespace {

// One list for all receivers, so a comparison checks the order between objects and components as
// well as the calls themselves.
std::vector<std::string> g_calls;

class Receiver : public Behaviour {
 public:
  std::string label = "r";
  void Ping() { g_calls.push_back(label + ".Ping"); }
  void SetInt(int v) { g_calls.push_back(label + ".SetInt " + std::to_string(v)); }
  // Two fixed decimals make the expected text exact: 3 becomes "3.00" and 0.5 becomes "0.50".
  void SetFloat(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", v);
    g_calls.push_back(label + ".SetFloat " + text);
  }
  void SetFlag(bool v) { g_calls.push_back(label + ".SetFlag " + (v ? "true" : "false")); }
  void SetName(const std::string& v) { g_calls.push_back(label + ".SetName " + v); }
  // Only the receiver labelled "a" throws, so one message can hit a failing and a working receiver
  // of the same type.
  void Boom() {
    if (label == "a") throw std::runtime_error("boom");
    g_calls.push_back(label + ".Boom");
  }
};

// Derives from Component directly and so lacks the enabled switch that Receiver gets from
// Behaviour; the test of disabled receivers relies on this difference.
class PlainReceiver : public Component {
 public:
  void Ping() { g_calls.push_back("plain.Ping"); }
};

class Button : public Behaviour {
 public:
  SceneEvent onClick;
};

class MessagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The list is a global that outlives the fixture, so calls from an earlier test would
    // otherwise show up in this one.
    g_calls.clear();
    // Runs again for every test on the same process-wide registry, so registering the same type
    // under the same name a second time has to be harmless.
    TypeRegistry::Global()
        .Component<Receiver, Behaviour>("MsgReceiver")
        .Field("label", &Receiver::label)
        .Method("Ping", &Receiver::Ping)
        .Method("SetInt", &Receiver::SetInt)
        .Method("SetFloat", &Receiver::SetFloat)
        .Method("SetFlag", &Receiver::SetFlag)
        .Method("SetName", &Receiver::SetName)
        .Method("Boom", &Receiver::Boom);
    TypeRegistry::Global()
        .Component<PlainReceiver>("MsgPlain")
        .Method("Ping", &PlainReceiver::Ping);
    TypeRegistry::Global()
        .Component<Button, Behaviour>("MsgButton")
        .Field("onClick", &Button::onClick);
  }

  Receiver* MakeReceiver(const std::string& name, const std::string& label,
                         Transform* parent = nullptr) {
    auto* r = world.CreateWith<Receiver>(name, parent);
    r->label = label;
    return r;
  }

  World world;
};

struct ArgumentCase {
  const char* name;
  std::function<void(SceneObject&)> send;
  std::vector<std::string> calls;
  // Null also demands that the case logs no error at all.
  const char* error;  // or nullptr
};

// A float sent to an int parameter is rounded, not cut off: 2.6f arrives as 3. An int sent to a
// float parameter arrives as 3.00. A string for an int, or no argument for a bool, is refused with
// an error that names the method, the component type and the object, and the method does not run.
TEST_F(MessagesTest, ArgumentsReachMethodsOfTheirKindWithIntFloatConversion) {
  const ArgumentCase cases[] = {
      {"int to float",
       [](SceneObject& o) { SendMessage(o, "SetFloat", 3); },
       {"r.SetFloat 3.00"},
       nullptr},
      {"float to int rounds",
       [](SceneObject& o) { SendMessage(o, "SetInt", 2.6f); },
       {"r.SetInt 3"},
       nullptr},
      {"double is a float",
       [](SceneObject& o) { SendMessage(o, "SetFloat", 0.5); },
       {"r.SetFloat 0.50"},
       nullptr},
      {"no parameter takes any",
       [](SceneObject& o) { SendMessage(o, "Ping", 5); },
       {"r.Ping"},
       nullptr},
      {"string",
       [](SceneObject& o) { SendMessage(o, "SetName", "abc"); },
       {"r.SetName abc"},
       nullptr},
      {"bool",
       [](SceneObject& o) { SendMessage(o, "SetFlag", true); },
       {"r.SetFlag true"},
       nullptr},
      {"string to int",
       [](SceneObject& o) { SendMessage(o, "SetInt", std::string("x")); },
       {},
       "SendMessage SetInt: MsgReceiver on 'O' takes an int argument"},
      {"missing argument",
       [](SceneObject& o) { SendMessage(o, "SetFlag"); },
       {},
       "SendMessage SetFlag: MsgReceiver on 'O' takes a bool argument"},
  };
  for (const ArgumentCase& c : cases) {
    SCOPED_TRACE(c.name);
    g_calls.clear();
    // The object name "O" and the label "r" are part of the expected texts in the table, so they
    // must stay in step with it.
    SceneObject* o = &MakeReceiver("O", "r")->sceneObject();
    LogCapture log;
    c.send(*o);
    EXPECT_EQ(g_calls, c.calls);
    if (c.error)
      EXPECT_TRUE(log.Contains(LogType::Error, c.error));
    else
      EXPECT_EQ(log.Count(LogType::Error), 0);
    // A receiver that refuses the argument still counts as found, so the type error must not be
    // joined by a second error about a missing receiver.
    EXPECT_FALSE(log.Contains("has no receiver"));
    // Removes this object before the next case creates another one with the same name.
    DestroyImmediate(o);
  }
}

TEST_F(MessagesTest, NoReceiverIsAnErrorUnlessNotRequired) {
  SceneObject* o = &MakeReceiver("O", "r")->sceneObject();
  LogCapture log;
  EXPECT_FALSE(SendMessage(*o, "Nope"));
  EXPECT_TRUE(log.Contains(LogType::Error, "SendMessage Nope has no receiver!"));
  EXPECT_FALSE(BroadcastMessage(*o, "Nope", 1));
  EXPECT_TRUE(log.Contains(LogType::Error, "BroadcastMessage Nope has no receiver!"));
  log.Clear();
  // Here the options stand where an argument could be, so this checks that they are taken as
  // options and not sent on as the argument. The next call passes both.
  EXPECT_FALSE(SendMessage(*o, "Nope", SendMessageOptions::DontRequireReceiver));
  EXPECT_FALSE(SendMessageUpwards(*o, "Nope", 2.0f, SendMessageOptions::DontRequireReceiver));
  EXPECT_EQ(log.Count(LogType::Error), 0);
}

TEST_F(MessagesTest, AnExceptionInOneReceiverDoesNotStopTheOthers) {
  Receiver* a = MakeReceiver("O", "a");
  // Added after "a", so the throwing receiver is reached first and "b" shows that delivery went
  // on.
  a->sceneObject().AddComponent<Receiver>()->label = "b";
  LogCapture log;
  // The result is true although one receiver threw; the exception ends up in the log and does not
  // reach the sender.
  EXPECT_TRUE(SendMessage(a->sceneObject(), "Boom"));
  EXPECT_TRUE(log.Contains(LogType::Exception, "boom"));
  EXPECT_EQ(g_calls, std::vector<std::string>{"b.Boom"});
}

TEST_F(MessagesTest, OnlyActiveObjectsAndEnabledBehavioursReceive) {
  Receiver* off = MakeReceiver("O", "off");
  off->SetEnabled(false);
  off->sceneObject().AddComponent<PlainReceiver>();
  // The disabled Receiver is passed over, but the PlainReceiver on the same object answers, so the
  // send still counts as received.
  EXPECT_TRUE(SendMessage(off->sceneObject(), "Ping"));
  EXPECT_EQ(g_calls, std::vector<std::string>{"plain.Ping"});

  g_calls.clear();
  Receiver* hidden = MakeReceiver("Hidden", "hidden");
  hidden->sceneObject().SetActive(false);
  LogCapture log;
  // An inactive object delivers nothing, which is reported just like a method name that no
  // component has.
  EXPECT_FALSE(SendMessage(hidden->sceneObject(), "Ping"));
  EXPECT_TRUE(g_calls.empty());
  EXPECT_TRUE(log.Contains(LogType::Error, "SendMessage Ping has no receiver!"));
}

// Upwards starts at the object itself and climbs, so the sibling S is never called. Broadcast
// calls a parent before its children, and the siblings C and S in the order they were created.
TEST_F(MessagesTest, UpwardsAndBroadcastVisitInOrder) {
  Receiver* g = MakeReceiver("G", "g");
  Receiver* p = MakeReceiver("P", "p", &g->transform());
  Receiver* c = MakeReceiver("C", "c", &p->transform());
  MakeReceiver("S", "s", &p->transform());
  SendMessageUpwards(c->sceneObject(), "Ping");
  EXPECT_EQ(g_calls, (std::vector<std::string>{"c.Ping", "p.Ping", "g.Ping"}));
  g_calls.clear();
  BroadcastMessage(g->sceneObject(), "SetInt", 4);
  EXPECT_EQ(g_calls,
            (std::vector<std::string>{"g.SetInt 4", "p.SetInt 4", "c.SetInt 4", "s.SetInt 4"}));
}

// The entry for B is listed before the one for A, although A is the first child, so the expected
// "b.SetInt 2", "a.Ping" proves that entries run in list order and not in tree order.
class SceneEventTest : public MessagesTest {
 protected:
  void SetUp() override {
    MessagesTest::SetUp();
    auto t = Template::FromJson(R"({"name": "Panel",
        "components": [{"type": "MsgButton", "onClick": [
          {"target": {"ref": "B", "component": "MsgReceiver"}, "method": "SetInt", "argument": 2},
          {"target": {"ref": "A"}, "method": "Ping"}]}],
        "children": [{"name": "A", "components": [{"type": "MsgReceiver", "label": "a"}]},
                     {"name": "B", "components": [{"type": "MsgReceiver", "label": "b"}]}]})"_json,
                                "Panel", "panel.json");
    // A fatal failure here makes GoogleTest skip the test body, which would otherwise use the null
    // panel and event.
    ASSERT_NE(t, nullptr);
    panel = Instantiate(t);
    // Points into the Button component, so it is valid only as long as the panel and its button
    // live.
    event = &panel->GetComponent<Button>()->onClick;
  }

  SceneObject* panel = nullptr;
  SceneEvent* event = nullptr;
};

TEST_F(SceneEventTest, ConfiguredEntriesRunFirstThenListenersInOrder) {
  event->Add([] { g_calls.push_back("listener1"); });
  event->Add([] { g_calls.push_back("listener2"); });
  event->Invoke();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"b.SetInt 2", "a.Ping", "listener1", "listener2"}));
}

TEST_F(SceneEventTest, AGoneTargetIsSkippedWithAWarning) {
  event->Add([] { g_calls.push_back("listener"); });
  // Destroys only the component the entry refers to; object B itself stays. The entry's target is
  // then gone, and the invoke must still reach A and the listener.
  DestroyImmediate(panel->transform().Find("B")->sceneObject().GetComponent<Receiver>());
  LogCapture log;
  event->Invoke();
  EXPECT_TRUE(log.Contains(LogType::Warning, "is gone"));
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Ping", "listener"}));
}

TEST_F(SceneEventTest, ListenersCanBeRemovedEvenDuringAnInvoke) {
  event->RemoveAll();  // entries stay
  // Add returns the id only after the lambda has been made, so the first listener captures this
  // variable by reference and reads the final id when it runs.
  int second = 0;
  event->Add([&] {
    event->Remove(second);
    throw std::runtime_error("listener failed");
  });
  second = event->Add([] { g_calls.push_back("removed"); });
  event->Add([] { g_calls.push_back("last"); });
  LogCapture log;
  // Both entries run, then the first listener removes the second and throws. The exception is
  // logged, "removed" is never written and "last" still runs. Two listeners remain: the one that
  // threw and the last one.
  event->Invoke();
  EXPECT_TRUE(log.Contains(LogType::Exception, "listener failed"));
  EXPECT_EQ(g_calls, (std::vector<std::string>{"b.SetInt 2", "a.Ping", "last"}));
  EXPECT_EQ(event->listenerCount(), 2);
}

}  // namespace
