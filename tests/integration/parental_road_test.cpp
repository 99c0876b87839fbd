// The whole road from an empty data folder: the profile screen, the home screen, the gate,
// the parents' area with the chart of two children's plays, the profile popup, the
// newsletter against a loopback stand-in, the progress reset, the audio popup and the way
// back home; what is stored at each step.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "parental/profile_screen_manager.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "frame/audio/audio_manager.h"
#include "frame/parental_gate/security_panel_logic.h"
#include "parental/newsletter_button_handler.h"
#include "parental/parental_control_screen_manager.h"
#include "parental/popup_buttons.h"
#include "parental/profile_screen_popup_logic.h"
#include "toolkit/widgets/stretch_to_positions.h"
#include "tests/integration/app_run.h"
#include "tests/support/env_guard.h"
#include "tests/support/newsletter_fake_server.h"

using app_test::AppRun;
using engine::InputScript;
using engine::KeyCode;
using engine::Prefs;
using engine::SceneObject;
using Screen = ParentalControlScreenManagerV2;

namespace {

// Members are destroyed in reverse order: the app run goes first, then the environment guards,
// then the fake server, so the server outlives the app that talks to it.
class ParentalRoad : public ::testing::Test {
 protected:
  ParentalRoad()
      : keyGuard("ZIBBO_NEWSLETTER_API_KEY"),
        listGuard("ZIBBO_NEWSLETTER_LIST_ID"),
        uriGuard("ZIBBO_NEWSLETTER_URI") {
    // The last argument 1 replaces a value already set in the environment, so settings from the
    // machine running the test do not get in.
    setenv("ZIBBO_NEWSLETTER_API_KEY", "0123456789abcdef0123456789abcdef-us7", 1);
    setenv("ZIBBO_NEWSLETTER_LIST_ID", "a1b2c3d4e5", 1);
    // setenv copies the text, so the temporary string behind c_str() may end with this statement.
    setenv("ZIBBO_NEWSLETTER_URI", fake.UriTemplate().c_str(), 1);
  }
  // Three frames do for a plain button; taps that open or close a popup pass 30 or 40 to let it
  // finish.
  void Tap(const std::string& name, int frames = 3) {
    ASSERT_TRUE(InputScript::TapAt(name)) << name;
    run.Step(frames);
  }
  // Replaces the whole content of a field: the tap focuses it, Backspace empties it, then the new
  // text goes in. A much longer old text would need a longer hold, or its start would stay in
  // front of the new one.
  void Type(const std::string& field, const std::string& text) {
    Tap(field);
    InputScript::KeyDown(KeyCode::Backspace);
    run.world().StepSeconds(1.5);  // held: the old text goes character by character
    InputScript::KeyUp(KeyCode::Backspace);
    run.Step(2);
    InputScript::TypeText(text);
    run.Step(2);
  }
  void Press(KeyCode key) {
    InputScript::KeyPress(key);
    run.Step(3);
  }
  static std::vector<std::string> Events() { return AppRun::Events(); }
  // Looks anywhere in the log, whatever the order. The copy in e matters, as Events() returns a
  // new vector on each call and both iterators must come from the same one.
  static bool Sent(const std::string& event) {
    const auto e = Events();
    return std::find(e.begin(), e.end(), event) != e.end();
  }
  Screen* ParentalScreen() { return SceneObject::Find("ParentalControl")->GetComponent<Screen>(); }
  StretchToPositionsUI* Line(const std::string& name) {
    return SceneObject::Find(name)->GetComponent<StretchToPositionsUI>();
  }
  std::string Text(const std::string& name) {
    return SceneObject::Find(name)->GetComponent<engine::ui::Text>()->text;
  }
  // The chart's three points for a child's averages.
  static engine::Vector3 At(float v, const float axis[2]) {
    // Maps 0..1 to about 0.048..1, so an average of 0 still lies a little off the centre: 0 gives
    // 0.05 / 1.05 = 0.047619, 0.5 gives 0.52381 and 1 gives 1.
    const float f = (v + 0.05f) / 1.05f;
    return engine::Vector3(f * axis[0], f * axis[1], 0);
  }
  // Checks the triangle between the three axis points, including which end of each line starts
  // where. Mind the argument order: interaction, recognition, coordination.
  void ExpectChart(float interaction, float recognition, float coordination) {
    const engine::Vector3 pr = At(recognition, Screen::kRecognitionAxis);
    const engine::Vector3 pc = At(coordination, Screen::kCoordinationAxis);
    const engine::Vector3 pi = At(interaction, Screen::kInteractionAxis);
    auto expect = [](StretchToPositionsUI* line, engine::Vector3 a, engine::Vector3 b) {
      ASSERT_NE(line, nullptr);
      EXPECT_FLOAT_EQ(line->startPoint.x, a.x);
      EXPECT_FLOAT_EQ(line->startPoint.y, a.y);
      EXPECT_FLOAT_EQ(line->endPoint.x, b.x);
      EXPECT_FLOAT_EQ(line->endPoint.y, b.y);
    };
    expect(Line("RecognitionCoordLine"), pr, pc);
    expect(Line("RecognitionInteractionLine"), pr, pi);
    expect(Line("InteractionCoordinationLine"), pi, pc);
    EXPECT_EQ(SceneObject::Find("NoData"), nullptr);
  }
  // The request needs wall time, not just frames, so each frame is followed by a 2 ms sleep. The
  // steady clock ends the wait after 60 s, and the assertion after the loop tells a timeout from a
  // finished request.
  void Subscribe(NewsletterButtonHandler* handler) {
    Tap("Subscribe");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (handler->pending() && std::chrono::steady_clock::now() < deadline) {
      run.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_FALSE(handler->pending());
  }

  test_support::NewsletterFakeServer fake;
  test_support::EnvGuard keyGuard, listGuard, uriGuard;
  AppRun run;
};

// Expected texts come from the same localisation as the screen's, so the checks do not depend on
// the language in use.
std::string L(const std::string& key) {
  return Tollivar::Localization::GetLocalizedString(key);
}

TEST_F(ParentalRoad, FromAnEmptyDataFolderThroughTheParentsAreaAndBackHome) {
  // The profile screen: age, a typed name, Create; home after the leaves.
  ASSERT_TRUE(run.world().LoadScene("ProfileScreen"));
  run.Step(2);
  Tap("Age4");
  Type("NameField", "Mia");
  Tap("ConfirmButton");
  ASSERT_TRUE(run.RunUntilScene("HomeScreen", 300));
  ProfileManager* store = Singleton<ProfileManager>::Instance();
  ProfileInfo* mia = store->GetSelectedProfile();
  ASSERT_NE(mia, nullptr);
  // The typed name changes Name only; UniqueName stays the fixed key by which a profile is found
  // and stored.
  EXPECT_EQ(mia->UniqueName.value_or(""), "Zibbo");
  EXPECT_EQ(mia->Name.value_or(""), "Mia");
  EXPECT_EQ(mia->Age, 4);
  EXPECT_EQ(Events(), (std::vector<std::string>{"Profile:Creation", "Profile:ChangeAge"}));

  // Plays of two children: Mia's averages are recognition 1, coordination 0.5, interaction
  // 0; Tamsel's 0.5, 0.25 and 1, and a skipped play that does not count.
  store->AddPlayedGame("Scene01", 0.0f, 0.25f, 1.0f);
  // The figures follow in the order interaction, coordination, recognition, unlike in
  // ExpectChart(). Coordination averages (0.25 + 0.75) / 2 = 0.5.
  store->AddPlayedGame("Scene02", 0.0f, 0.75f, 1.0f);
  // This pointer goes into the store's own list and is used to the end of the test, so the list
  // must not be rebuilt meanwhile.
  ProfileInfo* tamsel = nullptr;
  for (ProfileInfo& p : store->GetProfiles())
    if (p.UniqueName == "Tamsel") tamsel = &p;
  tamsel->IsActive = true;
  tamsel->Name = "Tom";
  tamsel->Age = 3;
  PlayedGameInfo play;
  // The system clock may tick finer than the stored type, and such a conversion does not compile
  // without an explicit cast.
  play.Date = std::chrono::time_point_cast<PlayedGameInfo::DateTime::duration>(std::chrono::system_clock::now());
  play.SceneId = "Scene01";
  play.Interaction = 1.0f;
  play.Recognition = 0.5f;
  play.Coordination = 0.25f;
  tamsel->PlayedGames.push_back(play);
  // push_back stored a copy, so the same variable can serve for the skipped play. Were its zeros
  // counted, Tamsel's averages would halve, interaction from 1 to 0.5, and the chart check below
  // would fail.
  play.Skipped = true;
  play.Interaction = play.Recognition = play.Coordination = 0;
  tamsel->PlayedGames.push_back(play);
  store->Save();

  // The parents' button: the gate, solved from the shapes it names.
  run.Step(5);
  Tap("ParentsButton", 30);
  auto* gate = SceneObject::Find("GateCanvas")->GetComponentInChildren<SecurityPanelLogic>(true);
  ASSERT_TRUE(gate->IsOpened());
  for (SecurityPanelLogic::Shape s : gate->shapesToMatch) Tap(SecurityPanelLogic::NameOf(s));
  ASSERT_TRUE(run.RunUntilScene("ParentalControlScreen", 400));
  run.Step(2);
  EXPECT_TRUE(Sent("ControlPanel:Open"));
  Screen* screen = ParentalScreen();
  EXPECT_EQ(screen->selectedMenuButton->sceneObject().name, "KidsProgress");
  EXPECT_EQ(Text("ProfileName"), "Mia");
  // The age shows as a range: 4 gives "3-4" here, and further down 3 gives "0-3" and 5 gives "4+".
  EXPECT_EQ(Text("ProfileAge"), "3-4");
  ExpectChart(0.0f, 1.0f, 0.5f);
  // The Part's own figures for these averages.
  EXPECT_NEAR(Line("RecognitionCoordLine")->endPoint.x, 0.52381f * 122.56711f, 1e-3);
  // ExpectChart() takes its axes from the screen's constants, so a changed axis would slip past
  // it; these literal figures catch that.
  EXPECT_NEAR(Line("InteractionCoordinationLine")->startPoint.y, 0.047619f * -158.80739f, 1e-4);

  // Tamsel's picture swaps in; a second tap during the swap is ignored.
  auto* tamselPicture = SceneObject::Find("TamselProfile");
  auto* zibboPicture = SceneObject::Find("ZibboProfile");
  // Both places are noted before the tap, because the two pictures move during the swap.
  const engine::Vector3 shownPlace = zibboPicture->transform().position();
  const engine::Vector3 rowPlace = tamselPicture->transform().position();
  Tap("TamselProfile");
  EXPECT_EQ(Text("ProfileName"), "Tom");
  EXPECT_EQ(Text("ProfileAge"), "0-3");
  ExpectChart(1.0f, 0.5f, 0.25f);
  Tap("KelowispProfile");
  EXPECT_EQ(Text("ProfileName"), "Tom");
  // Outlasts the swap, after which each picture must stand exactly where the other stood.
  run.world().StepSeconds(0.6);
  EXPECT_EQ((tamselPicture->transform().position() - shownPlace).magnitude(), 0.0f);
  EXPECT_EQ((zibboPicture->transform().position() - rowPlace).magnitude(), 0.0f);
  // The child chosen on this screen is separate from the app's selected one, which is still Mia's
  // profile when the popup opens.
  EXPECT_EQ(screen->SelectedProfile(), tamsel);

  // The name opens the profile popup; the first opening centres the app's selected child.
  Tap("ProfileName", 30);
  auto* popup = SceneObject::Find("PopupCanvas")->GetComponentInChildren<ProfileScreenPopupLogic>(true);
  ASSERT_TRUE(popup->IsOpened());
  run.Step(2);
  auto* embedded = popup->profileManager.get();
  ASSERT_NE(embedded, nullptr);
  EXPECT_EQ(embedded->GetSelectedProfile(), mia);
  // The carousel steps from Zibbo to Kelowisp and then to Tamsel.
  Tap("NextProfile");
  Tap("NextProfile");
  EXPECT_EQ(embedded->GetSelectedProfile(), tamsel);
  Type("NameField", "Tomek");
  Tap("Age5");
  Tap("ConfirmButton");
  ASSERT_TRUE(run.world().RunUntil([&] { return !popup->IsOpened(); }, 200));
  run.world().StepSeconds(0.6);
  EXPECT_EQ(tamsel->Name.value_or(""), "Tomek");
  EXPECT_EQ(tamsel->Age, 5);
  // Confirming in the popup also makes the edited child the app's selected one, stored under its
  // unique name and not the typed "Tomek".
  EXPECT_EQ(store->GetSelectedProfile(), tamsel);
  EXPECT_EQ(Prefs::GetString("ActiveProfileInfoName"), "Tamsel");
  EXPECT_EQ(Text("ProfileName"), "Tomek");
  EXPECT_EQ(Text("ProfileAge"), "4+");
  // Unlike the profile screen itself, the popup does not lead to the home screen on confirming.
  EXPECT_EQ(run.scene(), "ParentalControlScreen");

  // The newsletter: success, already subscribed, a refused connection.
  Tap("Feedback");
  run.world().StepSeconds(1.2);
  Tap("Newsletter");
  auto* handler = SceneObject::Find("Subscribe")->GetComponent<NewsletterButtonHandler>();
  Type("EmailField", "parent@example.org");
  Subscribe(handler);
  EXPECT_EQ(Text("StatusMsg"), L("MailchimpSubscribeSuccess"));
  // Success puts the placeholder text back, so the address has to be typed again for the next
  // attempt.
  EXPECT_EQ(handler->email->text(), "E-MAIL");
  fake.Answer({200, test_support::NewsletterFakeServer::kAlreadySubscribed, ""});
  Type("EmailField", "parent@example.org");
  Subscribe(handler);
  EXPECT_EQ(Text("StatusMsg"), L("MailchimpAlreadyRegistered"));
  std::string closed;
  {
    // This server lives only to lend its address: once the block ends nothing answers there, and
    // the connection is refused.
    test_support::NewsletterFakeServer gone;
    closed = gone.UriTemplate();
  }
  MailChimpCore::uri = closed;
  Subscribe(handler);
  EXPECT_EQ(Text("StatusMsg"), L("MailchimpSubscribeError"));
  // Two requests for three attempts: the refused one did not reach this server.
  ASSERT_EQ(fake.Requests().size(), 2u);
  EXPECT_EQ(fake.Requests()[0].fields.find("email_address")->second, "parent@example.org");

  // Reset progress with Ok: Tomek's chart shows "NoData".
  Tap("KidsProgress");
  run.world().StepSeconds(1.2);
  Tap("ResetProgress", 30);
  Tap("Ok", 40);
  EXPECT_TRUE(tamsel->PlayedGames.empty());
  EXPECT_TRUE(tamsel->IsActive);  // the app's selected child stays created
  EXPECT_NE(SceneObject::Find("NoData"), nullptr);
  EXPECT_EQ(SceneObject::Find("RecognitionCoordLine"), nullptr);
  EXPECT_TRUE(Sent("Profile:Reset"));

  // The audio popup: the sliders store the volumes.
  Tap("Contacts");
  run.world().StepSeconds(1.2);
  Tap("AudioButton", 30);
  ASSERT_TRUE(InputScript::DragAt("MusicSlider", engine::Vector2(-150, 0), 10));
  run.Step(14);
  // Dragged twice as far as the music slider, so the effects end up quieter. The checks compare
  // only the order of the volumes and do not depend on the slider's width.
  ASSERT_TRUE(InputScript::DragAt("SfxSlider", engine::Vector2(-300, 0), 10));
  run.Step(14);
  Tap("Cancel", 40);
  // The default of -1 lies outside the volume range, so a music volume that was not stored fails
  // the lower bound. Closing with Cancel keeps the volumes as dragged.
  const float music = Prefs::GetFloat("MusicVolume", -1), sfx = Prefs::GetFloat("SfxVolume", -1);
  EXPECT_LT(music, 1.0f);
  EXPECT_GT(music, 0.0f);
  EXPECT_LT(sfx, music);
  EXPECT_FLOAT_EQ(Singleton<AudioManager>::Instance()->musicVolume, music);
  EXPECT_TRUE(Sent("Audio:Music:" + AudioPopup::VolumeLevel(music)));

  // Escape returns home.
  Press(KeyCode::Escape);
  // Ten frames are enough, as this way home has no long exit animation like the one after Create.
  ASSERT_TRUE(run.RunUntilScene("HomeScreen", 10));
  EXPECT_EQ(Events().back(), "ControlPanel:Exit");
}

}  // namespace
