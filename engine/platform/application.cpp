/*
 * Passes quit requests to the current engine; without one it sets an atomic flag, which is
 * consulted only while there is no engine.
 */
#include "engine/platform/application.h"

#include <atomic>

#include "engine/core/log.h"
#include "engine/runtime/engine.h"

namespace engine {

namespace {
std::atomic<bool> g_quitWithoutEngine{false};
}  // namespace

void Application::Quit() {
  Log::Info("Application quit requested");
  if (Engine* engine = Engine::Current())
    engine->Quit();
  else
    g_quitWithoutEngine = true;
}

bool Application::isQuitting() {
  if (Engine* engine = Engine::Current()) return engine->quitRequested();
  return g_quitWithoutEngine;
}

}  // namespace engine
