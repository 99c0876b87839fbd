// The interaction demo scene played headless on the GL device by its replay script: the
// world-space button and its popup, the time scale, the scaled waits and the video clips
// under the popup, the press-and-drag, the clip chain and the loading leaves. The script is
// played once; each test checks one part of the recorded frames.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/register_types.h"
#include "demo_content/scene_support/demo_clip_registrar.h"
#include "demo_content/scene_support/drag_follower.h"
#include "demo_content/scene_support/popup_opener.h"
#include "demo_content/scene_support/scaled_time_mover.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/stage.h"
#include "engine/core/transform.h"
#include "engine/core/type_registry.h"
#include "engine/input/input_script.h"
#include "engine/platform/paths.h"
#include "engine/testing/world.h"
#include "engine/time/time.h"
#include "engine/ui/rect_transform.h"
#include "engine/video/video_player.h"
#include "tests/engine/render/gl_test_support.h"
#include "toolkit/video/engine_clip_player.h"
#include "toolkit/video/video_clip_state_machine.h"
#include "toolkit/widgets/leaf_movement_ui.h"
#include "toolkit/widgets/ui_button.h"
#include "toolkit/widgets/ui_button_sound_effect.h"
#include "toolkit/widgets/ui_window.h"

namespace fs = std::filesystem;
using engine::Color32;
using engine::SceneObject;
using engine::Vector3;

namespace {

const fs::path kRoot = fs::path(ZIBBO_SOURCE_ROOT);
// The script's frames (counted from 0, the first frame after it loads).
constexpr int kButtonTap = 80;
// These frames mirror the pauses in the replay script. When a line there moves, the frame here has
// to move with it, or the tests look at the wrong stretch of samples.
constexpr int kTapUnderPopup = 160;
constexpr int kCancelTap = 200;
constexpr int kPressDown = 250;
constexpr int kEarlyMove = 254;
// The colours of the leaf picture and of the popup's panel.
const Color32 kLeafGreen(0x2f, 0x8a, 0x3a, 255);
const Color32 kPanel(0xf5, 0xed, 0xd6, 255);

// What one frame of the replay left behind.
struct Sample {
  // Equal to the sample's index in Replay::samples, since Play pushes one sample per frame from 0.
  // At() relies on this.
  int frame = 0;
  float realTime = 0;  // Time::realtimeSinceStartup
  float timeScale = 1;
  float buttonScale = 1;
  float popupScale = 0;
  bool soundPlaying = false;
  float soundPlayedAt = 0;  // the sound effect's last play, real seconds
  bool popupOpen = false;
  bool popupActive = false;
  std::string popupState;
  int openings = 0;
  size_t closings = 0;
  int hops = 0;
  std::string clipState;
  std::string clipUrl;
  // Stays -1, with an empty clipUrl, in frames where the state machine has no current media
  // player.
  long clipFrame = -1;
  Vector3 dragged;
  int leaves = 0;
  bool leafOverCentre = false;
  // Read from the drawn frame every tenth frame: the screen centre, and a point inside the
  // popup's panel near its corner.
  bool drawnRead = false;
  // Both colours mean something only when drawnRead is set; otherwise they hold their defaults and
  // must not be compared.
  Color32 centre;
  Color32 panelCorner;
};

struct LoopPoint {
  int frame;
  std::string url;
};

// Everything the tests need, held as plain values: the world and its objects are destroyed when
// Play returns, so no pointer into the scene may be stored here.
struct Replay {
  std::vector<Sample> samples;
  std::vector<LoopPoint> loopPoints;
  std::vector<PopupOpener::Closing> closings;
  std::vector<std::string> errors;
  Vector3 dragStart;
  Vector3 buttonRest;
  // Negative means it did not happen; the drag test checks for that before it subtracts the two
  // times.
  float dragPressTime = -1;
  float dragFirstMoveTime = -1;
  int completedDrags = 0;
  // The first frame whose step added a closing to the opener, or -1 if the popup's callback did
  // not run.
  int callbackFrame = -1;
  bool scriptFinished = false;
  std::string introUrl;
  std::string loopUrl;
};

// Shares one recording among the tests of the suite. They only read it, so they can run in any
// order or singly.
class InteractionDemoTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    replay = new Replay();
    Play(*replay);
  }
  static void TearDownTestSuite() {
    delete replay;
    replay = nullptr;
  }

  static void Play(Replay& r);

  // The samples of script frames [from, to).
  static std::vector<const Sample*> Between(int from, int to) {
    // The pointers stay good because the samples no longer change once Play has returned. A range
    // past the end of the recording gives fewer entries or none, without an error.
    std::vector<const Sample*> out;
    for (const Sample& s : replay->samples)
      if (s.frame >= from && s.frame < to) out.push_back(&s);
    return out;
  }
  // Throws when the recording is shorter than the frame asked for, which is why the tests assert
  // on the number of samples first.
  static const Sample& At(int frame) { return replay->samples.at(frame); }

  static inline Replay* replay = nullptr;
};

// Sets up the world, device and scene, then steps one frame at a time and samples the state after
// each step. An early return leaves the samples empty and scriptFinished false.
void InteractionDemoTest::Play(Replay& r) {
  // Undone after the world has gone, on every way out.
  struct Restore {
    // Read when the struct is built, so it must be declared before the resources path is changed
    // below. As the first local it is also destroyed last, after the world.
    std::string resources = engine::Paths::ResourcesPath();
    ~Restore() {
      engine::InputScript::Stop();
      engine::Paths::SetResourcesPath(resources);
    }
  } restore;
  engine::Paths::SetResourcesPath((kRoot / "app/resources").string());
  engine::TypeRegistry& registry = engine::TypeRegistry::Global();
  RegisterAllTypes(registry);
  RegisterAllLoaders();

  engine::testing::WorldOptions options;
  options.sceneFolder = (kRoot / "app/scenes").string();
  engine::testing::World world(options);
  std::unique_ptr<engine::GlDevice> device = engine::render_test::StartGl(1280, 800);
  if (!device) return;
  // The engine takes ownership of the device on the next line, so the plain pointer for reading
  // pixels has to be fetched before the move.
  engine::GlDevice* gl = device.get();
  world.engine().SetRenderDevice(std::move(device));

  // Capturing starts before the scene loads, so errors logged during loading also reach the list
  // that the first test checks.
  engine::LogCapture log;
  if (!world.LoadScene("InteractionDemo")) {
    ADD_FAILURE() << "the scene did not load";
    return;
  }
  SceneObject* button = SceneObject::Find("DemoButton");
  SceneObject* dragMe = SceneObject::Find("DragMe");
  SceneObject* clipA = SceneObject::Find("ClipA");
  SceneObject* clipB = SceneObject::Find("ClipB");
  SceneObject* moverObject = SceneObject::Find("Mover");
  // Objects and components are checked once here, so the frame loop can use them without testing
  // for null.
  if (!button || !dragMe || !clipA || !clipB || !moverObject) {
    ADD_FAILURE() << "the scene lacks one of its objects";
    return;
  }
  auto* opener = button->GetComponent<PopupOpener>();
  auto* source = button->GetComponent<engine::AudioSource>();
  auto* sound = button->GetComponent<UIButtonSoundEffect>();
  auto* follower = dragMe->GetComponent<DragFollower>();
  auto* mover = moverObject->GetComponent<ScaledTimeMover>();
  auto* machine = clipA->GetComponent<VideoClipStateMachine>();
  if (!opener || !opener->popup || !source || !sound || !follower || !mover || !machine) {
    ADD_FAILURE() << "the scene lacks one of its components";
    return;
  }
  UIWindow* window = opener->popup.get();
  auto* animator = window->GetComponent<engine::Animator>();
  // Taken before the first step, so these are the resting values that later frames are measured
  // against.
  r.dragStart = dragMe->transform().position();
  r.buttonRest = button->transform().localScale();
  const std::string bundles = engine::Paths::PersistentDataPath() + "/Bundles/";
  r.introUrl = bundles + DemoClipRegistrar::kIntroClip;
  r.loopUrl = bundles + DemoClipRegistrar::kLoopClip;
  int frame = 0;
  for (SceneObject* player : {clipA, clipB}) {
    auto* video = player->GetComponent<engine::VideoPlayer>();
    if (!video) {
      ADD_FAILURE() << player->name << " has no video player";
      return;
    }
    // The counter is captured by reference: a clip that ends during a step is noted under the
    // frame being stepped, not the frame at which the handler was added.
    video->loopPointReached.Add([&r, &frame](engine::VideoPlayer& p) {
      r.loopPoints.push_back({frame, p.url});
    });
  }

  if (!engine::InputScript::LoadFile(
          (kRoot / "demo_content/scene_scripts/interaction_demo.jsonl").string())) {
    ADD_FAILURE() << "the script did not load";
    return;
  }
  // Ends when the script has run out. The limit of 900 frames stops a script that would not
  // finish, and scriptFinished then stays false.
  for (; frame < 900 && engine::InputScript::isPlaying(); ++frame) {
    const size_t closingsBefore = opener->closings.size();
    world.Step();
    // Comparing the count before and after the step finds the frame of the callback; only the
    // first one is kept.
    if (opener->closings.size() > closingsBefore && r.callbackFrame < 0) r.callbackFrame = frame;

    Sample s;
    s.frame = frame;
    s.realTime = engine::Time::realtimeSinceStartup();
    s.timeScale = engine::Time::timeScale();
    s.buttonScale = button->transform().localScale().x;
    s.popupScale = window->transform().localScale().x;
    s.soundPlaying = source->isPlaying();
    s.soundPlayedAt = sound->lastPlayTime;
    s.popupOpen = UIWindow::IsWindowOpen();
    s.popupActive = window->sceneObject().activeInHierarchy();
    s.popupState = animator ? animator->GetCurrentAnimatorStateInfo(0).name : "";
    s.openings = opener->openings;
    s.closings = opener->closings.size();
    s.hops = mover->hopCount;
    if (const ClipState* state = machine->currentState()) s.clipState = state->Name();
    if (const MediaPlayer* player = machine->currentMediaPlayer()) {
      s.clipUrl = player->videoPlayer->url();
      s.clipFrame = player->videoPlayer->frame();
    }
    s.dragged = dragMe->transform().position();
    for (LeafMovementUI* leaf : engine::FindObjectsOfType<LeafMovementUI>()) {
      // Leaves already marked for destruction may still be found in this frame, but no longer
      // count as covering the screen.
      if (leaf->IsDestroying()) continue;
      ++s.leaves;
      if (auto* rect = leaf->GetComponent<engine::ui::RectTransform>())
        s.leafOverCentre |= rect->ContainsScreenPoint(engine::Vector2(640, 400));
    }
    // Reading pixels back makes the CPU wait for the GPU, so it is done for one frame in ten.
    // Tests that look at colours must pick a frame divisible by ten or check drawnRead.
    if (frame % 10 == 0) {
      if (auto image = gl->ReadPixels()) {
        s.drawnRead = true;
        s.centre = image->GetPixel(640, 400);
        s.panelCorner = image->GetPixel(400, 540);
      }
    }
    r.samples.push_back(s);
  }
  r.scriptFinished = !engine::InputScript::isPlaying();
  r.closings = opener->closings;
  // The follower belongs to the scene, so its results are copied out before the world is destroyed
  // at the end of this function.
  r.dragPressTime = follower->pressTime;
  r.dragFirstMoveTime = follower->firstMoveTime;
  r.completedDrags = follower->completedDrags;
  for (const engine::LogLine& line : log.Lines())
    if (line.type == engine::LogType::Error || line.type == engine::LogType::Exception)
      r.errors.push_back(line.message);
}

TEST_F(InteractionDemoTest, PlaysTheWholeScriptWithoutErrors) {
  EXPECT_TRUE(replay->scriptFinished);
  EXPECT_GE(replay->samples.size(), 540u);
  for (const std::string& error : replay->errors) ADD_FAILURE() << error;
}

TEST_F(InteractionDemoTest, TheButtonSqueezesClicksAndOpensThePopupWithItsEnterAnimation) {
  ASSERT_GT(replay->samples.size(), static_cast<size_t>(kTapUnderPopup));
  EXPECT_FALSE(At(kButtonTap - 1).popupOpen);
  EXPECT_FALSE(At(kButtonTap - 1).popupActive);
  EXPECT_FALSE(At(kButtonTap - 1).soundPlaying);

  // The tap lands in the frame after its line runs: the button reacts in one of the next two.
  int tapped = -1;
  // Looks at frames 80, 81 and 82 and keeps the first with the popup open, so the checks below do
  // not depend on the exact frame in which the tap lands.
  for (const Sample* s : Between(kButtonTap, kButtonTap + 3))
    if (s->popupOpen && tapped < 0) tapped = s->frame;
  ASSERT_GE(tapped, 0) << "the popup never opened";
  EXPECT_EQ(At(tapped).openings, 1);
  EXPECT_TRUE(At(tapped).soundPlaying);
  EXPECT_TRUE(At(tapped).popupActive);

  // Squeeze: down to about 0.8 of the rest scale on real time (the clock is stopped), back.
  float smallest = 1;
  for (const Sample* s : Between(tapped, kTapUnderPopup))
    smallest = std::min(smallest, s->buttonScale);
  // Frames sample the squeeze at separate moments and may miss its lowest point, so anything from
  // 0.79 up to 0.85 of the rest scale is accepted.
  EXPECT_LT(smallest, 0.85f * replay->buttonRest.x);
  EXPECT_GE(smallest, 0.79f * replay->buttonRest.x);
  EXPECT_FLOAT_EQ(At(kTapUnderPopup - 1).buttonScale, replay->buttonRest.x);

  // Enter: the popup grows from nothing, then stays open at full size.
  EXPECT_EQ(At(tapped).popupState, "Enter");
  EXPECT_LT(At(tapped).popupScale, 0.2f);
  bool grew = false;
  for (const Sample* s : Between(tapped, tapped + 10)) grew |= s->popupScale > 0.5f;
  EXPECT_TRUE(grew);
  EXPECT_EQ(At(kTapUnderPopup - 1).popupState, "Open");
  EXPECT_FLOAT_EQ(At(kTapUnderPopup - 1).popupScale, 1.0f);
  // Drawn over the scene while open, and not before.
  const Sample& before = At(kButtonTap - (kButtonTap % 10));
  // Rounds down to a frame whose pixels were read: 160 - 10 - 0 = 150, and a tap at 165 would give
  // 165 - 10 - 5 = 150 too. By then the enter animation is over.
  const Sample& open = At(kTapUnderPopup - 10 - (kTapUnderPopup % 10));
  ASSERT_TRUE(before.drawnRead && open.drawnRead);
  EXPECT_FALSE(engine::render_test::Near(before.panelCorner, kPanel, 6));
  EXPECT_TRUE(engine::render_test::Near(open.panelCorner, kPanel, 6)) << "the popup is not drawn";
}

TEST_F(InteractionDemoTest, WhileThePopupIsOpenTimeWaitsAndClipsStandStill) {
  ASSERT_GT(replay->samples.size(), static_cast<size_t>(kCancelTap));
  // Starts three frames after the tap's line, when the popup must be open, and stops just before
  // the cancel tap: frames 83 to 199.
  const std::vector<const Sample*> open = Between(kButtonTap + 3, kCancelTap);
  ASSERT_FALSE(open.empty());
  const Sample& first = *open.front();
  EXPECT_GT(At(kButtonTap - 1).hops, 0) << "the mover hopped before the popup";
  EXPECT_GE(first.clipFrame, 0) << "the first clip was showing when the popup opened";
  EXPECT_EQ(first.clipState, "Intro");
  for (const Sample* s : open) {
    SCOPED_TRACE(s->frame);
    EXPECT_TRUE(s->popupOpen);
    EXPECT_EQ(s->timeScale, 0.0f);
    EXPECT_EQ(s->hops, first.hops);
    EXPECT_EQ(s->clipFrame, first.clipFrame);
    EXPECT_EQ(s->clipUrl, first.clipUrl);
  }
  // Real time went on meanwhile: the popup was open for about two seconds.
  EXPECT_GT(open.back()->realTime - first.realTime, 1.5f);
}

TEST_F(InteractionDemoTest, ATapOnTheSceneUnderThePopupDoesNothing) {
  ASSERT_GT(replay->samples.size(), static_cast<size_t>(kCancelTap));
  for (const Sample* s : Between(kTapUnderPopup, kCancelTap)) {
    SCOPED_TRACE(s->frame);
    EXPECT_EQ(s->openings, 1);
    EXPECT_TRUE(s->popupOpen);
    EXPECT_EQ(s->popupState, "Open");
    EXPECT_FLOAT_EQ(s->buttonScale, replay->buttonRest.x) << "the button squeezed";
    // The time of the last play is compared because it changes on a new click even if the sound is
    // not playing when the frame is sampled.
    EXPECT_EQ(s->soundPlayedAt, At(kTapUnderPopup - 1).soundPlayedAt) << "it clicked";
  }
}

TEST_F(InteractionDemoTest, CancelClosesThePopupAndTheCallbackGetsFalseAfterTheExitAnimation) {
  ASSERT_GT(replay->samples.size(), static_cast<size_t>(kPressDown));
  // The click lands when the finger lifts, in the frame after the tap's line.
  int closed = -1;
  for (const Sample* s : Between(kCancelTap, kPressDown))
    if (!s->popupOpen && closed < 0) closed = s->frame;
  ASSERT_GE(closed, 0);
  EXPECT_LE(closed, kCancelTap + 2);
  EXPECT_EQ(At(closed).popupState, "Exit");
  // The popup counts as closed as soon as its exit begins, while the callback waits for the exit
  // to end, so this frame must still show no closing.
  EXPECT_EQ(At(closed).closings, 0u) << "the callback ran before the exit animation";

  ASSERT_EQ(replay->closings.size(), 1u);
  const PopupOpener::Closing& closing = replay->closings[0];
  EXPECT_FALSE(closing.result);
  EXPECT_EQ(closing.animatorState, "Exit");
  // A normalized time of 1 is the end of the clip's first pass.
  EXPECT_GE(closing.normalizedTime, 1.0f) << "the exit animation had not ended";
  EXPECT_EQ(closing.timeScale, 1.0f);
  // Also rules out -1, the value left when no callback came, before the frame is used as an index
  // below.
  ASSERT_GT(replay->callbackFrame, closed);
  // The exit clip lasts 0.25 s of real time.
  EXPECT_GE(At(replay->callbackFrame).realTime - At(closed).realTime, 0.25f - 1e-4f);

  // From the close on, the clock runs; the popup is switched off after its exit.
  for (const Sample* s : Between(closed, kPressDown)) {
    SCOPED_TRACE(s->frame);
    EXPECT_EQ(s->timeScale, 1.0f);
  }
  EXPECT_FALSE(At(kPressDown - 1).popupActive);
  EXPECT_GT(At(kPressDown - 1).hops, At(closed).hops) << "the scaled waits go on";
}

TEST_F(InteractionDemoTest, APressAndDragMovesTheSpriteOnlyAfterTheHold) {
  ASSERT_GT(replay->samples.size(), static_cast<size_t>(kPressDown + 40));
  ASSERT_GE(replay->dragPressTime, 0) << "the press did not grab the sprite";
  ASSERT_GE(replay->dragFirstMoveTime, 0) << "the sprite never moved";
  // The small allowance is for float rounding in the difference of two times.
  EXPECT_GE(replay->dragFirstMoveTime - replay->dragPressTime, 0.1f - 1e-4f);
  EXPECT_EQ(replay->completedDrags, 1);

  // The finger moved before the hold was over (0.1 s: six frames after the press), and
  // the sprite stayed where it was.
  static_assert(kEarlyMove < kPressDown + 6);
  for (const Sample* s : Between(0, kPressDown + 6)) {
    SCOPED_TRACE(s->frame);
    EXPECT_EQ(s->dragged, replay->dragStart);
  }
  for (const Sample* s : Between(kPressDown, kPressDown + 40)) {
    SCOPED_TRACE(s->frame);
    // The frame count above covers the hold only up to frame 255; this check goes by the recorded
    // clock, so it holds wherever the press really landed.
    if (s->realTime < replay->dragPressTime + 0.1f - 1e-4f) {
      EXPECT_EQ(s->dragged, replay->dragStart);
    }
  }
  // The finger went from (220, 200) to (420, 260) on screen; the camera shows 2 x 405.9959
  // world units over 800 pixels.
  constexpr float kUnitsPerPixel = 405.9959f / 400.0f;
  const Vector3 end = replay->samples.back().dragged;
  // One pixel is 405.9959 / 400 = 1.01499 units, so 200 pixels move the sprite about 203.0 and 60
  // pixels about 60.9. The whole way from the press counts, including the part the finger covered
  // during the hold.
  EXPECT_NEAR(end.x, replay->dragStart.x + 200 * kUnitsPerPixel, 0.01);
  EXPECT_NEAR(end.y, replay->dragStart.y + 60 * kUnitsPerPixel, 0.01);
}

TEST_F(InteractionDemoTest, TheFirstClipHandsOverToTheSecondWhichLoops) {
  ASSERT_FALSE(replay->samples.empty());
  std::vector<std::string> ends;
  for (const LoopPoint& p : replay->loopPoints) ends.push_back(p.url);
  // Three ends are the least that prove a loop: the intro's one, then two of the second clip.
  ASSERT_GE(ends.size(), 3u);
  EXPECT_EQ(ends[0], replay->introUrl);
  for (size_t i = 1; i < ends.size(); ++i) EXPECT_EQ(ends[i], replay->loopUrl) << i;
  EXPECT_EQ(replay->samples.back().clipState, "Loop");
  EXPECT_EQ(replay->samples.back().clipUrl, replay->loopUrl);

  // The picture of the second clip starts again from its first frames after each pass.
  bool wrapped = false;
  long previous = -1;
  for (const Sample& s : replay->samples) {
    if (s.clipUrl != replay->loopUrl) continue;
    // A fall from frame 25 or later to one below 5, such as 27 then 2, counts as a restart. A
    // frame of -1 means no picture and is not taken for one.
    if (previous >= 25 && s.clipFrame >= 0 && s.clipFrame < 5) wrapped = true;
    previous = s.clipFrame;
  }
  EXPECT_TRUE(wrapped);
}

TEST_F(InteractionDemoTest, TheLoadingLeavesCoverTheScreenAndGoAway) {
  ASSERT_FALSE(replay->samples.empty());
  bool covered = false, drawnOver = false;
  int coveredAt = -1;
  for (const Sample& s : replay->samples) {
    if (s.leafOverCentre && coveredAt < 0) coveredAt = s.frame;
    covered |= s.leafOverCentre;
    // The colour is looked at only in frames that were read back; the rectangle test above covers
    // the frames between.
    drawnOver |= s.drawnRead && engine::render_test::Near(s.centre, kLeafGreen, 12);
  }
  EXPECT_TRUE(covered) << "no leaf over the screen centre";
  EXPECT_TRUE(drawnOver) << "the leaves are not drawn over the scene";
  // Fails as well when no leaf reached the centre, as coveredAt is then still -1.
  EXPECT_GT(coveredAt, kPressDown) << "the leaves came before the drag";
  const Sample& last = replay->samples.back();
  EXPECT_EQ(last.leaves, 0);
  EXPECT_FALSE(last.leafOverCentre);
  // The last sample need not be a frame that was read back, so the search goes backwards to the
  // latest that was: a recording ending at frame 547 would be judged by frame 540.
  for (auto it = replay->samples.rbegin(); it != replay->samples.rend(); ++it) {
    if (!it->drawnRead) continue;
    EXPECT_FALSE(engine::render_test::Near(it->centre, kLeafGreen, 12))
        << "a leaf still drawn at the end";
    break;
  }
}

}  // namespace
