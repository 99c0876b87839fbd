// SceneManagerBase: the base of every interactive scene's manager. Owns the scene's action
// registry, turns touches and spoken words into calls on the registered actions, counts
// good, main and missed interactions, keeps the per-age scoring tables and records the
// three scores. A derived manager returns its scene id, registers its actions and fills
// its tables; everything else happens here.
//
// While a modal window is open (and for the rest of the frame in which the last one
// closed) no gesture reaches the actions and nothing is counted; a touch that lands on a
// screen-space control does not reach them either.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/vector2.h"
#include "frame/profiles/child_performance_settings.h"
#include "scene_engine/actions/scene_action_base.h"
#include "toolkit/fast_list.h"

namespace engine {
class Camera;
class Template;
class Transform;
class TapRecognizer;
class PanRecognizer;
class LongPressRecognizer;
}  // namespace engine
class HoldDragRecognizer;
namespace Tollivar {
class SpeechRecognizedEventArgs;
}

class SceneManagerBase : public engine::Behaviour {
 public:
  SceneManagerBase() = default;
  ~SceneManagerBase() override;

  // The manager that started last; none before the first start and after any manager
  // has been destroyed (even when another one started since).
  static SceneManagerBase* CurrentSceneManager() { return currentSceneManager_.get(); }

  // Records one play in the selected profile: a skipped record when `skipped` or the
  // scene skips collection, else the three clamped scores. Every call adds a record.
  void RegisterChildStats(bool skipped);

  // Scene fields.
  std::shared_ptr<engine::Template> missTapPrefab;
  std::shared_ptr<engine::Template> helpIndicatorPrefab;
  engine::Ref<engine::Transform> missTapPrefabParent;

  void Start() final;
  void Update() final;
  void OnDestroy() final;

  // Read by tests and tools.
  int missedTaps() const { return missedTapsCount; }
  int goodTaps() const { return goodTapsCount; }
  int mainTaps() const { return mainTapCount; }
  const ChildPerformanceSettings& performanceSettings() const { return childPerformanceSettings; }
  int actionCount() const { return actions.size; }

  virtual std::string GetSceneId() = 0;

 protected:
  virtual void ConfigureChildPerformanceSettings(ChildPerformanceSettings& settings) = 0;
  virtual float CalculateInteractivity();
  virtual float CalculateRecognition();
  virtual float CalculateCoordination();
  // Per-frame hook, after the actions' update.
  virtual void UpdateCore() {}
  virtual void RegisterActions() = 0;

  // Gives the action the scene's hint template, appends it and then its reactions in
  // order; returns the action. Registering an action twice makes it updated and offered
  // gestures twice.
  template <class A>
  std::shared_ptr<A> RegisterAction(std::shared_ptr<A> action,
                                    std::vector<std::shared_ptr<SceneReactionBase>> reactions) {
    RegisterActionBase(action, reactions);
    return action;
  }
  // The first registered action of that name (exact comparison), or none with an error log.
  std::shared_ptr<SceneActionBase> GetActionByName(const std::string& name);
  // A provider that looks the name up when a reaction runs.
  ActionProvider ByName(std::string name);
  // Empties the registry. The removed actions are neither switched off nor told, and
  // their hints and routines go on.
  void ClearActions();

  ChildPerformanceSettings childPerformanceSettings;
  FastList<std::shared_ptr<SceneActionBase>> actions;
  engine::Ref<engine::Camera> referenceCamera;
  int missedTapsCount = 0;
  int goodTapsCount = 0;
  int mainTapCount = 0;
  float startTime = 0;

 private:
  void RegisterActionBase(const std::shared_ptr<SceneActionBase>& action,
                          const std::vector<std::shared_ptr<SceneReactionBase>>& reactions);
  void AttachListeners();
  void DetachListeners();
  // Calls `visit` on each active action in registry order, re-reading the registry at
  // every step; stops when it returns true. Nothing while a settings or exit flag is set.
  template <class F>
  void ForEachActive(F&& visit);
  engine::Vector2 ToWorld(const engine::Vector2& screen) const;
  static bool WorldInputBlocked(const engine::Vector2& screen);
  void Count(const SceneActionBase& action);

  void OnTap(engine::TapRecognizer& recognizer);
  void OnDragStartOrContinue(HoldDragRecognizer& recognizer);
  void OnDragEnded(HoldDragRecognizer& recognizer);
  void OnLongPressStart(engine::LongPressRecognizer& recognizer);
  void OnLongPressEnd(engine::LongPressRecognizer& recognizer);
  void OnSwipeStart(engine::PanRecognizer& recognizer);
  void OnSwipeEnd(engine::PanRecognizer& recognizer);
  void OnSpeechRecognized(const Tollivar::SpeechRecognizedEventArgs& args);
  void PlaceTapMarker(const engine::Vector2& p, bool taken);
  int SelectedAge() const;

  std::shared_ptr<engine::PanRecognizer> swipeRecognizer;
  std::shared_ptr<engine::TapRecognizer> tapRecognizer;
  std::shared_ptr<engine::LongPressRecognizer> longPressRecognizer;
  std::shared_ptr<HoldDragRecognizer> dragRecognizer;
  engine::Vector2 dragStartPoint;
  std::optional<engine::Vector2> swipeStartPoint;
  std::optional<engine::Vector2> swipeCurrentPoint;
  int speechSubscription_ = 0;

  static inline engine::Ref<SceneManagerBase> currentSceneManager_;
};
