// The parental gate of the gate demo, driven by scripted taps on its drawn buttons: the
// shapes named on it let the user through, a wrong order shakes and keeps the same shapes,
// and each outcome sends its event with the caller's name.
#include <gtest/gtest.h>

#include "demo_content/scene_support/demo_popup_openers.h"
#include "engine/input/input.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "frame/parental_gate/security_panel_logic.h"
#include "tests/integration/app_run.h"

using app_test::AppRun;
using engine::SceneObject;
using Shape = SecurityPanelLogic::Shape;

namespace {

// Each test gets its own AppRun with GateDemo loaded afresh. The opener and gate pointers borrow
// from that scene, so a test that loads another scene must fetch them again before use.
class ParentalGateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(run.world().LoadScene("GateDemo"));
    opener = SceneObject::Find("OpenGate")->GetComponent<GateOpener>();
    ASSERT_NE(opener, nullptr);
    gate = opener->gate.get();
    ASSERT_NE(gate, nullptr);
  }
  // Callers read the drawn shapes straight after this, so it waits for started as well as
  // IsOpened().
  void Open() {
    Tap("OpenGate");
    ASSERT_TRUE(run.world().RunUntil([&] { return gate->IsOpened() && gate->started; }, 60));
    run.Step(30);  // the enter animation
  }
  // An ASSERT in a helper returns from the helper only, so the calling test runs on after a failed
  // tap; the streamed name tells which button was missing.
  void Tap(const std::string& name) {
    ASSERT_TRUE(engine::InputScript::TapAt(name)) << name;
    run.Step(3);
  }
  void TapShapes(const std::vector<Shape>& shapes) {
    for (Shape s : shapes) Tap(SecurityPanelLogic::NameOf(s));
  }
  // A copy, so that a test can later compare it with what the gate holds then.
  std::vector<Shape> Drawn() const {
    return {gate->shapesToMatch.begin(), gate->shapesToMatch.end()};
  }
  // Changes only the third shape, so the first two taps are right and the last one is the mistake.
  // Adding 1 modulo 4 yields another valid shape: 1 becomes 2, and 3 wraps to 0. The list must
  // hold at least three shapes.
  static std::vector<Shape> Wrong(std::vector<Shape> shapes) {
    shapes[2] = static_cast<Shape>((static_cast<int>(shapes[2]) + 1) % 4);
    return shapes;
  }
  bool Closed() {
    return run.world().RunUntil([&] { return !gate->IsOpened(); }, 120);
  }

  AppRun run;
  GateOpener* opener = nullptr;
  SecurityPanelLogic* gate = nullptr;
};

TEST_F(ParentalGateTest, TheNamedShapesInOrderLetTheUserThrough) {
  Open();
  const std::vector<Shape> drawn = Drawn();
  // The text names the three shapes in upper case.
  std::string expected;
  for (Shape s : drawn) expected += SecurityPanelLogic::NameOf(s);
  const std::string shown =
      SceneObject::Find("ShapesToClick")->GetComponent<engine::ui::Text>()->text;
  // Spaces and line breaks depend on how the names wrap, so only the letters are compared.
  std::string flat;
  for (char ch : shown)
    if (ch != ' ' && ch != '\n') flat += ch;
  EXPECT_EQ(flat, UILocalization::ToUpperInvariant(expected));
  TapShapes(drawn);
  ASSERT_TRUE(Closed());
  // Comparing the whole list also proves that the opener heard of one outcome only.
  EXPECT_EQ(opener->results, std::vector<bool>{true});
  EXPECT_EQ(AppRun::Events(), (std::vector<std::string>{"SecurityCheck:Open:Parental",
                                                        "SecurityCheck:Success:Parental"}));
}

TEST_F(ParentalGateTest, AWrongOrderShakesIgnoresFurtherTapsAndKeepsTheSameShapes) {
  Open();
  const std::vector<Shape> drawn = Drawn();
  auto* row = SceneObject::Find("ProgressIndicator")->GetComponent<engine::ui::RectTransform>();
  const float rest = row->anchoredPosition().x;
  TapShapes(Wrong(drawn));
  EXPECT_TRUE(gate->animateError);
  EXPECT_FALSE(gate->isEnabled);
  // The tap itself must still land on the button; only the gate's list has to stay at three.
  Tap(SecurityPanelLogic::NameOf(drawn[0]));  // during the shake: ignored
  EXPECT_EQ(gate->selectedShapes.size(), 3u);
  bool moved = false;
  ASSERT_TRUE(run.world().RunUntil(
      [&] {
        // The flag gathers over the frames, because a shaking row passes through its rest position
        // and a single sample could miss the movement.
        moved |= std::abs(row->anchoredPosition().x - rest) > 1;
        return !gate->animateError;
      },
      120));
  EXPECT_TRUE(moved) << "the ticks did not shake";
  EXPECT_FLOAT_EQ(row->anchoredPosition().x, rest);
  EXPECT_TRUE(gate->selectedShapes.empty());
  EXPECT_EQ(Drawn(), drawn);
  TapShapes(drawn);
  ASSERT_TRUE(Closed());
  // The wrong try adds no result, so the list holds just the final success.
  EXPECT_EQ(opener->results, std::vector<bool>{true});
  EXPECT_EQ(AppRun::Events(),
            (std::vector<std::string>{"SecurityCheck:Open:Parental", "SecurityCheck:Error:Parental",
                                      "SecurityCheck:Success:Parental"}));
}

TEST_F(ParentalGateTest, DismissingSendsSkipOnceAndReopeningDrawsNewShapes) {
  struct Case {
    const char* name;
    bool errorFirst;
    bool byEscape;
  } cases[] = {{"Escape after a wrong order", true, true}, {"a tap outside", false, false}};
  std::vector<std::vector<Shape>> draws;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both cases share one world, so the events of the first must go before the second compares
    // its whole list.
    engine::Analytics::ResetForTests();
    Open();
    draws.push_back(Drawn());
    if (c.errorFirst) {
      TapShapes(Wrong(Drawn()));
      ASSERT_TRUE(run.world().RunUntil([&] { return !gate->animateError; }, 120));
    }
    if (c.byEscape) {
      engine::InputScript::KeyPress(engine::KeyCode::Escape);
      run.Step(3);
      // A second press while the gate closes must not close it twice.
      engine::InputScript::KeyPress(engine::KeyCode::Escape);
    } else {
      engine::InputScript::Tap(engine::Vector2(40, 40));
    }
    ASSERT_TRUE(Closed());
    std::vector<std::string> expected = {"SecurityCheck:Open:Parental"};
    if (c.errorFirst) expected.push_back("SecurityCheck:Error:Parental");
    expected.push_back("SecurityCheck:Skip:Parental");
    EXPECT_EQ(AppRun::Events(), expected);
    // The opener's results pile up across the cases, so only the last one belongs to this case.
    EXPECT_EQ(opener->results.back(), false);
    run.Step(10);
  }
  // Seeded draws: the second opening drew again (these two draws differ).
  EXPECT_NE(draws[0], draws[1]);
}

// Exactly 22 characters still fit on a line: 11 + 11 stays together and one more breaks, while 10
// + 10 + 5 = 25 breaks before the third name. The Cyrillic case has 20 characters in 40 bytes, so
// counting bytes would break too early. Three names of 7 make 21 and need no break.
TEST(ParentalGateText, LongNamesBreakBeforeTheNameThatWouldPassTwentyTwo) {
  struct Case {
    std::vector<std::string> names;
    std::string text;
  } cases[] = {
      {{"aaaaaaaaaa", "bbbbbbbbbb", "ccccc"}, "aaaaaaaaaabbbbbbbbbb\nccccc"},
      {{"aaaaaaaaaaa", "bbbbbbbbbbb", "c"}, "aaaaaaaaaaabbbbbbbbbbb\nc"},
      {{"Кругкругкр", "Ромбромбро", "Квадр"}, "КругкругкрРомбромбро\nКвадр"},  // code points
      {{"Square ", "Circle ", "Square "}, "Square Circle Square "},
  };
  for (const Case& c : cases) EXPECT_EQ(SecurityPanelLogic::ShapesText(c.names), c.text);
}

}  // namespace
