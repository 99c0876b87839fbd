/*
 * Both entry points end in one synchronous event call, whose sender is null.
 */
#include "frame/plugin/speech_recognition.h"

namespace Tollivar {

void SpeechRecognition::StartRecognition() {
  Recognize("kelowisp");
}

void SpeechRecognition::Recognize(const std::string& word) {
  // Without listeners the word is dropped, not kept for later subscribers.
  if (SpeechRecognized.listenerCount() == 0) return;
  SpeechRecognized.Invoke(nullptr, SpeechRecognizedEventArgs(word));
}

}  // namespace Tollivar
