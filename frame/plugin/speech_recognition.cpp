#include "frame/plugin/speech_recognition.h"

#include <algorithm>

namespace Tollivar {

int SpeechRecognizedEvent::Add(Handler handler) {
  int id = nextId_++;
  handlers_.emplace_back(id, std::move(handler));
  return id;
}

void SpeechRecognizedEvent::Remove(int id) {
  std::erase_if(handlers_, [id](const auto& entry) { return entry.first == id; });
}

void SpeechRecognizedEvent::Raise(engine::Object* sender,
                                  const SpeechRecognizedEventArgs& args) const {
  std::vector<std::pair<int, Handler>> snapshot = handlers_;
  for (const auto& entry : snapshot)
    if (entry.second) entry.second(sender, args);
}

void SpeechRecognition::StartRecognition() {
  if (!SpeechRecognized.HasSubscribers()) return;
  SpeechRecognized.Raise(nullptr, SpeechRecognizedEventArgs("kelowisp"));
}

}  // namespace Tollivar
