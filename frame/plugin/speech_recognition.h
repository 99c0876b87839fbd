// Speech recognition. This build has no recogniser: starting recognition reports the fixed
// word "kelowisp" at once to every subscriber.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Object;
}

namespace Tollivar {

class SpeechRecognizedEventArgs {
 public:
  explicit SpeechRecognizedEventArgs(std::string word) : word_(std::move(word)) {}
  const std::string& Word() const { return word_; }
  void SetWord(std::string word) { word_ = std::move(word); }

 private:
  std::string word_;
};

// A static event: subscribers keep the id that Add gives and remove themselves with it
// before they go away, since the event outlives every scene.
class SpeechRecognizedEvent {
 public:
  using Handler = std::function<void(engine::Object* sender, const SpeechRecognizedEventArgs&)>;

  int Add(Handler handler);
  void Remove(int id);
  bool HasSubscribers() const { return !handlers_.empty(); }

 private:
  friend class SpeechRecognition;
  // A handler may add or remove subscribers while it runs; those changes apply to the next
  // raise.
  void Raise(engine::Object* sender, const SpeechRecognizedEventArgs& args) const;

  std::vector<std::pair<int, Handler>> handlers_;
  int nextId_ = 1;
};

class SpeechRecognition {
 public:
  static inline SpeechRecognizedEvent SpeechRecognized;

  // Synchronous: subscribers have been called when this returns.
  static void StartRecognition();
};

}  // namespace Tollivar
