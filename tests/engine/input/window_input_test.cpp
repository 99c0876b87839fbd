// The window's event pump turns SDL events into Input's touches, buttons and keys.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/input/input.h"
#include "engine/runtime/window.h"
#include "engine/testing/world.h"

namespace {

using engine::Input;
using engine::KeyCode;
using engine::TouchPhase;
using engine::Vector2;
using World = engine::testing::World;

// Feeds synthetic SDL events through a real Window and reads the outcome back through Input's
// static queries. Window and world are rebuilt for each test, since gtest constructs a new fixture
// object per test.
class WindowInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must precede Open, because SDL picks its video driver when video is initialised. The final 1
    // overwrites a value already set in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // GTEST_SKIP in SetUp also keeps the test body from running, so a machine without this driver
    // reports a skip instead of failures.
    if (!window.Open("input test", 1280, 800, false)) GTEST_SKIP() << "no offscreen video";
  }

  // Pushes the events, pumps them as the window loop does and runs one frame.
  void Frame(std::initializer_list<SDL_Event> events) {
    // SDL_PushEvent copies the event into the queue, so pushing the address of the loop variable
    // is fine.
    for (SDL_Event e : events) SDL_PushEvent(&e);
    // PumpEvents requires both flags as arguments; these tests ignore what it stores there.
    bool lost = false, gained = false;
    window.PumpEvents(lost, gained);
    world.Step();
  }

  // Coordinates are window pixels with y pointing down. Passing SDL_TOUCH_MOUSEID as which marks
  // the event as one SDL synthesised from a finger.
  static SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    // SDL_Event is a union, so motion and button events have to be filled through their own
    // member.
    if (type == SDL_MOUSEMOTION) {
      e.motion.which = which;
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.which = which;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
    }
    return e;
  }

  // SDL finger coordinates are fractions of the window, from 0 to 1, not pixels.
  static SDL_Event Finger(Uint32 type, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = 42;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }

  static SDL_Event Key(Uint32 type, SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat ? 1 : 0;
    return e;
  }

  World world;  // 1280x800
  engine::Window window;
};

TEST_F(WindowInputTest, MouseBecomesTouchZeroWithYUp) {
  Frame({Mouse(SDL_MOUSEBUTTONDOWN, 100, 200)});
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  // Input's y runs upwards from the bottom edge: 800 - 200 = 600.
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(100, 600));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  Frame({Mouse(SDL_MOUSEMOTION, 150, 200)});
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(50, 0));
  Frame({Mouse(SDL_MOUSEBUTTONUP, 150, 200)});
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(WindowInputTest, FingerEventsAreTouchesAndTheirMouseEchoIsDropped) {
  // The finger lands at 0.25 * 1280 = 320 and 800 - 0.25 * 800 = 600. The second event is the
  // mouse press SDL would synthesise for it; counting both would give two touches and a held mouse
  // button.
  Frame({Finger(SDL_FINGERDOWN, 0.25f, 0.25f),
         Mouse(SDL_MOUSEBUTTONDOWN, 320, 200, SDL_TOUCH_MOUSEID)});
  ASSERT_EQ(Input::touchCount(), 1);
  // SDL's id of 42 is not passed through; the first finger gets id 0.
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(320, 600));
  EXPECT_FALSE(Input::GetMouseButton(0));
  Frame({Finger(SDL_FINGERUP, 0.25f, 0.25f)});
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(WindowInputTest, KeysMapAndAutoRepeatIsNoNewPress) {
  Frame({Key(SDL_KEYDOWN, SDLK_ESCAPE), Key(SDL_KEYDOWN, SDLK_a)});
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_TRUE(Input::GetKey(KeyCode::A));
  // A is still held from the previous frame, so its repeated key-down must leave GetKey true
  // without raising GetKeyDown again.
  Frame({Key(SDL_KEYUP, SDLK_ESCAPE), Key(SDL_KEYDOWN, SDLK_a, true)});
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::A));
  EXPECT_TRUE(Input::GetKey(KeyCode::A));
}

}  // namespace
