// Speech recognition. This build has no recogniser: starting recognition reports the fixed
// word "kelowisp" at once to every subscriber.
#pragma once

#include <string>
#include <utility>

#include "engine/core/event.h"

namespace Tollivar {

class SpeechRecognizedEventArgs {
 public:
  explicit SpeechRecognizedEventArgs(std::string word) : word_(std::move(word)) {}
  const std::string& Word() const { return word_; }
  void SetWord(std::string word) { word_ = std::move(word); }

 private:
  std::string word_;
};

// Subscribers keep the id that Add gives and remove themselves with it before they go
// away (or subscribe with their component as owner), since the event outlives every scene.
using SpeechRecognizedEvent =
    engine::Event<engine::Object* /*sender*/, const SpeechRecognizedEventArgs&>;

class SpeechRecognition {
 public:
  static inline SpeechRecognizedEvent SpeechRecognized{"a speech recognition listener"};

  // Synchronous: subscribers have been called when this returns.
  static void StartRecognition();
  // Reports a word as if it had been recognised (scripted runs and tests).
  static void Recognize(const std::string& word);
};

}  // namespace Tollivar
