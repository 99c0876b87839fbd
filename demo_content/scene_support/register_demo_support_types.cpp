/*
 * Tells the type registry about the demo components: for each one its base type, its name as a
 * string and the fields that can be reached by name. The animator's field curves look up types and
 * fields through such a registry by these strings, so a renamed string no longer matches clips
 * that use the old one.
 */
#include "demo_content/scene_support/register_demo_support_types.h"

#include "demo_content/scene_support/confirmation_popup.h"
#include "demo_content/scene_support/controls_demo_links.h"
#include "demo_content/scene_support/demo_clip_registrar.h"
#include "demo_content/scene_support/demo_director.h"
#include "demo_content/scene_support/demo_popup_openers.h"
#include "demo_content/scene_support/demo_profile_picker.h"
#include "demo_content/scene_support/drag_follower.h"
#include "demo_content/scene_support/popup_opener.h"
#include "demo_content/scene_support/scaled_time_mover.h"
#include "engine/core/type_registry.h"
#include "engine/ui/text.h"
#include "frame/parental_gate/security_panel_logic.h"
#include "toolkit/video/video_clip_state_machine.h"
#include "toolkit/widgets/loading_leaves_behaviour_ui.h"
#include "toolkit/widgets/preloader.h"
#include "toolkit/widgets/stretch_to_positions.h"
#include "toolkit/widgets/ui_horizontal_slider.h"

// Each entry names the component's direct base as the second template argument. Fields that only
// hold results of a run, such as GateOpener's `results` or DragFollower's `completedDrags`, are
// left unregistered.
void RegisterDemoSupportTypes(engine::TypeRegistry& registry) {
  using engine::Behaviour;
  // The demo types derive from widget types: the app registers those first.
  registry.Component<ConfirmationPopup, UIWindow>("ConfirmationPopup");
  // `openings` and `closings` are records filled by clicks, so only the window to open is
  // registered.
  registry.Component<PopupOpener, UIButtonHandlerBase>("PopupOpener")
      .Field("popup", &PopupOpener::popup);
  // The follower hands holdSeconds to its recognizer in Start, so a value set by name must be in
  // place before then to reach both hold checks.
  registry.Component<DragFollower, Behaviour>("DragFollower")
      .Field("holdSeconds", &DragFollower::holdSeconds);
  registry.Component<ScaledTimeMover, Behaviour>("ScaledTimeMover")
      .Field("interval", &ScaledTimeMover::interval)
      .Field("step", &ScaledTimeMover::step)
      .Field("hopsPerLap", &ScaledTimeMover::hopsPerLap);
  registry.Component<DemoClipRegistrar, Behaviour>("DemoClipRegistrar")
      .Field("machine", &DemoClipRegistrar::machine)
      .Field("quadSize", &DemoClipRegistrar::quadSize);
  registry.Component<DemoDirector, Behaviour>("DemoDirector")
      .Field("leaves", &DemoDirector::leaves)
      .Field("coverAt", &DemoDirector::coverAt)
      .Field("uncoverAt", &DemoDirector::uncoverAt);
  // `nextScene` has a default in the class, while `profileName` starts empty and needs a value to
  // match a named profile.
  registry.Component<DemoProfilePicker, UIButtonHandlerBase>("DemoProfilePicker")
      .Field("profileName", &DemoProfilePicker::profileName)
      .Field("nextScene", &DemoProfilePicker::nextScene);
  registry.Component<GateOpener, UIButtonHandlerBase>("GateOpener")
      .Field("gate", &GateOpener::gate)
      .Field("resultText", &GateOpener::resultText)
      .Field("callerModuleName", &GateOpener::callerModuleName);
  registry.Component<ErrorPanelOpener, UIButtonHandlerBase>("ErrorPanelOpener")
      .Field("errorMessageResourceKey", &ErrorPanelOpener::errorMessageResourceKey);
  registry.Component<SliderProgress, Behaviour>("SliderProgress")
      .Field("slider", &SliderProgress::slider)
      .Field("preloader", &SliderProgress::preloader)
      .Field("valueText", &SliderProgress::valueText);
  registry.Component<StretchBetween, Behaviour>("StretchBetween")
      .Field("from", &StretchBetween::from)
      .Field("to", &StretchBetween::to)
      .Field("line", &StretchBetween::line);
}
