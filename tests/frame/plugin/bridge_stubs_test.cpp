/*
 * Pins down what the platform bridges do in this build: fixed answers, log lines or nothing at
 * all. The fixture gives each test a new world and log capture, but the bridges are reached
 * through static members, so a test puts back the hook, listener or recording it sets. Speech
 * events arrive before the call that starts them returns, so results are checked straight after
 * it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/device.h"
#include "engine/testing/world.h"
#include "frame/plugin/connection.h"
#include "frame/plugin/dispatcher.h"
#include "frame/plugin/media_player_plugin.h"
#include "frame/plugin/phone_interop.h"
#include "frame/plugin/push_notification_plugin.h"
#include "frame/plugin/speech_recognition.h"
#include "frame/plugin/xaml_text_box_overlay.h"

namespace {

using namespace Tollivar;
using World = engine::testing::World;

class BridgeStubsTest : public ::testing::Test {
 protected:
  World world;
  engine::LogCapture log;
};

TEST_F(BridgeStubsTest, AnswerWithTheValuesOfTheStubBuild) {
  EXPECT_EQ(PhoneInterop::GetDeviceUniqueId(), "FAKE DEVICE ID");
  EXPECT_EQ(Connection::ServerAddress(), std::nullopt);
  EXPECT_FALSE(Dispatcher::InvokeOnUIThread());
  EXPECT_EQ(XamlTextBoxOverlay::KeyboardHeight(), 540);

  PhoneInterop::OpenRateAppScreen();
  EXPECT_TRUE(log.Contains(engine::LogType::Log, "Rate my app!!!!"));

  auto first = PushNotificationPlugin::Instance();
  auto second = PushNotificationPlugin::Instance();
  ASSERT_NE(first, nullptr);
  // Both objects are still held here, so differing addresses prove two instances and cannot come
  // from reused memory.
  EXPECT_NE(first.get(), second.get());
  first->EnablePushNotifications();
  first->DisablePushNotifications();

  // No dispatcher: the overlay calls must be harmless no-ops.
  XamlTextBoxOverlay::StartEmailEdit();
  XamlTextBoxOverlay::SetEmailText("parent@example.com");
  EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

TEST_F(BridgeStubsTest, OpenLinkOpensOnlyWebAndMailLinks) {
  engine::Device::SetRecordOpenedURLs(true);
  PhoneInterop::OpenLink("https://example.com/help");
  PhoneInterop::OpenLink("javascript:alert(1)");
  EXPECT_TRUE(log.Contains(engine::LogType::Log, "Open link: https://example.com/help"));
  EXPECT_TRUE(log.Contains(engine::LogType::Log, "Open link: javascript:alert(1)"));
  // Both links are logged as requests, but the script link also logs an error and leaves no
  // command, so two calls give one command.
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "javascript:alert(1)"));
  auto commands = engine::Device::RecordedOpenURLCommands();
  // The commands are already copied out, so the device is reset even when the size check below
  // ends the test.
  engine::Device::ResetForTests();
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].back(), "https://example.com/help");
}

TEST_F(BridgeStubsTest, PlayVideoGoesThroughTheHookWhenOneIsSet) {
  MediaPlayerPlugin::PlayVideoImpl = nullptr;
  MediaPlayerPlugin::PlayVideo("file:////tmp/a.mp4");  // no hook: nothing happens

  std::vector<std::string> played;
  MediaPlayerPlugin::PlayVideoImpl = [&](const std::string& url) { played.push_back(url); };
  MediaPlayerPlugin::PlayVideo("file:////tmp/a.mp4");
  // The hook refers to the local list, so it must be cleared before that list goes out of scope.
  MediaPlayerPlugin::PlayVideoImpl = nullptr;
  EXPECT_EQ(played, std::vector<std::string>{"file:////tmp/a.mp4"});
}

TEST_F(BridgeStubsTest, StartRecognitionReportsTheFixedWordBeforeReturning) {
  SpeechRecognition::StartRecognition();  // without subscribers: nothing to call

  std::vector<std::string> words;
  // Starts as a non-null marker that is never dereferenced: the null check below then proves the
  // event passed a null sender, not that nobody assigned one.
  engine::Object* sender = reinterpret_cast<engine::Object*>(1);
  int id = SpeechRecognition::SpeechRecognized.Add(
      [&](engine::Object* from, const SpeechRecognizedEventArgs& args) {
        sender = from;
        words.push_back(args.Word());
      });
  SpeechRecognition::StartRecognition();
  EXPECT_EQ(words, std::vector<std::string>{"kelowisp"});
  EXPECT_EQ(sender, nullptr);

  SpeechRecognition::SpeechRecognized.Remove(id);
  SpeechRecognition::StartRecognition();
  EXPECT_EQ(words.size(), 1u);
  EXPECT_EQ(SpeechRecognition::SpeechRecognized.listenerCount(), 0);
}

TEST_F(BridgeStubsTest, ASubscriberMayUnsubscribeWhileBeingCalled) {
  int calls = 0;
  int id = 0;
  // The id is captured by reference because Add returns it only after the listener exists. The
  // first recognition counts to 1 and removes the listener, so the second finds none.
  id = SpeechRecognition::SpeechRecognized.Add([&](engine::Object*, const auto&) {
    ++calls;
    SpeechRecognition::SpeechRecognized.Remove(id);
  });
  SpeechRecognition::StartRecognition();
  SpeechRecognition::StartRecognition();
  EXPECT_EQ(calls, 1);
}

}  // namespace
