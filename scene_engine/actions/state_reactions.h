// The reactions that switch other actions on and off, and the reactions over plain
// callables: ChangeActionState (ActivateActions, DeactivateActions), SimpleLambda,
// SimpleDelayedLambda, ComponentLambda<T> and ComponentLambda<T, P>.
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "scene_engine/actions/scene_action_base.h"

class ChangeActionState : public SceneReactionBase {
 public:
  // Providers run at execution time, in order, so they may name actions built later.
  ChangeActionState(bool setActive, std::vector<ActionProvider> actions)
      : setActive(setActive), actions(std::move(actions)) {}
  void Execute(SceneActionBase* sourceAction) override;
  const char* KindName() const override { return "ChangeActionState"; }

 protected:
  bool setActive;
  std::vector<ActionProvider> actions;
};

class ActivateActions : public ChangeActionState {
 public:
  explicit ActivateActions(std::vector<ActionProvider> actions)
      : ChangeActionState(true, std::move(actions)) {}
  const char* KindName() const override { return "ActivateActions"; }
};

class DeactivateActions : public ChangeActionState {
 public:
  explicit DeactivateActions(std::vector<ActionProvider> actions)
      : ChangeActionState(false, std::move(actions)) {}
  const char* KindName() const override { return "DeactivateActions"; }
};

class SimpleLambda : public SceneReactionBase {
 public:
  explicit SimpleLambda(std::function<void()> action) : action(std::move(action)) {}
  void Execute(SceneActionBase*) override {
    if (action) action();
  }
  const char* KindName() const override { return "SimpleLambda"; }

 private:
  std::function<void()> action;
};

class SimpleDelayedLambda : public SceneReactionBase {
 public:
  // Each execution starts its own wait on `delayProxy`; the call never happens if the
  // proxy's object is destroyed or switched off first.
  SimpleDelayedLambda(std::function<void()> action, float delay,
                      engine::Ref<engine::Behaviour> delayProxy)
      : action(std::move(action)), delay(delay), delayProxy(delayProxy) {}
  void Execute(SceneActionBase* sourceAction) override;
  const char* KindName() const override { return "SimpleDelayedLambda"; }

 private:
  static engine::Routine DelayedAction(std::function<void()> action, float delay);
  std::function<void()> action;
  float delay;
  engine::Ref<engine::Behaviour> delayProxy;
};

// ComponentLambda<T, P>: calls `action` with the target's component T, looked up once at
// construction, and the parameter as it stands at execution (it may change between
// firings). ComponentLambda<T>: the same without a parameter. A target without T hands the
// callable a null component; a T destroyed since hands null too.
template <class T, class P = void>
class ComponentLambda : public SceneReactionBase {
 public:
  ComponentLambda(engine::SceneObject* target, std::function<void(T*, P)> action, P parameter)
      : component(target ? target->GetComponent<T>() : nullptr),
        action(std::move(action)),
        parameter(std::move(parameter)) {}
  void Execute(SceneActionBase*) override {
    if (action) action(component.get(), parameter);
  }
  const char* KindName() const override { return "ComponentLambda"; }
  const P& Parameter() const { return parameter; }
  void SetParameter(P value) { parameter = std::move(value); }

 private:
  engine::Ref<T> component;
  std::function<void(T*, P)> action;
  P parameter;
};

template <class T>
class ComponentLambda<T, void> : public SceneReactionBase {
 public:
  ComponentLambda(engine::SceneObject* target, std::function<void(T*)> action)
      : component(target ? target->GetComponent<T>() : nullptr), action(std::move(action)) {}
  void Execute(SceneActionBase*) override {
    if (action) action(component.get());
  }
  const char* KindName() const override { return "ComponentLambda"; }

 private:
  engine::Ref<T> component;
  std::function<void(T*)> action;
};
