#include "frame/plugin/speech_recognition.h"

namespace Tollivar {

void SpeechRecognition::StartRecognition() {
  if (SpeechRecognized.listenerCount() == 0) return;
  SpeechRecognized.Invoke(nullptr, SpeechRecognizedEventArgs("kelowisp"));
}

}  // namespace Tollivar
