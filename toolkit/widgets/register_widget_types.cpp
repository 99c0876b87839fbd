/*
 * Fills the type registry with the toolkit's components and enums, pairing the text names used by
 * scenes and animations with C++ members. Component entries give a type, usually its base, and a
 * name, and the chained Field and Method calls add the members that type brings itself. Entries
 * are ordered so that a base or an enum registered here comes before the components that use it:
 * UIComponent before UILayer, UILayer before UIWindow and UIPane. Names and enum numbers are
 * written by hand, so they have to be kept in step with the data that refers to them.
 */
#include "toolkit/widgets/register_widget_types.h"

#include "engine/core/type_registry.h"
#include "toolkit/widgets/blink_button_behavior.h"
#include "toolkit/widgets/button_alternative_image_bag.h"
#include "toolkit/widgets/coroutine_proxy.h"
#include "toolkit/widgets/falling_leaf.h"
#include "toolkit/widgets/graphic_ignore_raycast.h"
#include "toolkit/widgets/leaf_movement.h"
#include "toolkit/widgets/leaf_movement_ui.h"
#include "toolkit/widgets/leaf_spawner.h"
#include "toolkit/widgets/loading_leaves_behaviour.h"
#include "toolkit/widgets/loading_leaves_behaviour_ui.h"
#include "toolkit/widgets/ui_button.h"
#include "toolkit/widgets/ui_button_color_effect.h"
#include "toolkit/widgets/ui_button_handler_base.h"
#include "toolkit/widgets/ui_button_sound_effect.h"
#include "toolkit/widgets/ui_button_squeeze_effect.h"
#include "toolkit/widgets/ui_button_tilt_effect.h"
#include "toolkit/widgets/ui_component.h"
#include "toolkit/widgets/ui_label.h"
#include "toolkit/widgets/ui_layer.h"
#include "toolkit/widgets/ui_pane.h"
#include "toolkit/widgets/ui_widget.h"
#include "toolkit/widgets/ui_window.h"

// The compiler checks the member pointers but not the strings beside them: renaming a C++ member
// breaks the build until its pointer is updated, while a changed string compiles and stops
// matching the old name. Members named here must also be accessible from this function, which is
// why serialised fields such as UIWidget::mColor cannot simply be made private.
void RegisterWidgetTypes(engine::TypeRegistry& registry) {
  using engine::Behaviour;

  // isEnabled is listed once, here at the root of the toolkit's own hierarchy; the entries of
  // derived types such as UIButton and UIWidget do not repeat it.
  registry.Component<UIComponent, Behaviour>("UIComponent")
      .Field("isEnabled", &UIComponent::isEnabled);
  // Adds no fields, but the entry still matters: UIWindow and UIPane name UILayer as their base
  // further down.
  registry.Component<UILayer, UIComponent>("UILayer");
  registry.Component<CoroutineProxy, Behaviour>("CoroutineProxy");
  registry.Component<GraphicIgnoreRaycast>("GraphicIgnoreRaycast");

  // The four AnimationEnded methods and ClosePanel are reached by name, so a search for C++
  // callers does not show every use. Renaming one means changing the string and the animations
  // that call it together.
  registry.Component<UIWindow, UILayer>("UIWindow")
      .Field("escapeEnabled", &UIWindow::escapeEnabled)
      .Method("EnterAnimationEnded", &UIWindow::EnterAnimationEnded)
      .Method("ExitAnimationEnded", &UIWindow::ExitAnimationEnded)
      .Method("HideAnimationEnded", &UIWindow::HideAnimationEnded)
      .Method("ShowAnimationEnded", &UIWindow::ShowAnimationEnded)
      .Method("ClosePanel", &UIWindow::ClosePanel);

  // quickTapEnabled lifts the minimum gap between two accepted clicks, and eventDelay decides
  // whether the delayed click event fires at once (0 or less) or later.
  registry.Component<UIButton, UIComponent>("UIButton")
      .Field("eventDelay", &UIButton::eventDelay)
      .Field("quickTapEnabled", &UIButton::quickTapEnabled)
      .Field("clickDelay", &UIButton::clickDelay);
  // Common base of the colour, squeeze, tilt and sound effects below, so the watched button and
  // the choice of the delayed event are listed here and not in each effect.
  registry.Component<UIButtonHandlerBase, UIComponent>("UIButtonHandlerBase")
      .Field("button", &UIButtonHandlerBase::button)
      .Field("delayed", &UIButtonHandlerBase::delayed);
  registry.Component<UIButtonColorEffect, UIButtonHandlerBase>("UIButtonColorEffect")
      .Field("targetColor", &UIButtonColorEffect::targetColor)
      .Field("animationSpeed", &UIButtonColorEffect::animationSpeed)
      .Field("stillTime", &UIButtonColorEffect::stillTime);
  registry.Component<UIButtonSqueezeEffect, UIButtonHandlerBase>("UIButtonSqueezeEffect")
      .Field("squeezeTargetScale", &UIButtonSqueezeEffect::squeezeTargetScale)
      .Field("squeezeSpeed", &UIButtonSqueezeEffect::squeezeSpeed);
  registry.Component<UIButtonTiltEffect, UIButtonHandlerBase>("UIButtonTiltEffect")
      .Field("tiltTargetAngles", &UIButtonTiltEffect::tiltTargetAngles)
      .Field("tiltSpeed", &UIButtonTiltEffect::tiltSpeed);
  // Has no fields of its own to list; the entry ties the name to UIButtonHandlerBase, where button
  // and delayed are registered.
  registry.Component<UIButtonSoundEffect, UIButtonHandlerBase>("UIButtonSoundEffect");
  // Registered directly on Behaviour, unlike the effects above, so it gets neither button nor
  // delayed from UIButtonHandlerBase.
  registry.Component<BlinkButtonBehavior, Behaviour>("BlinkButtonBehavior")
      .Field("blinkScale", &BlinkButtonBehavior::blinkScale)
      .Field("blinkDelay", &BlinkButtonBehavior::blinkDelay)
      .Field("blinkDuration", &BlinkButtonBehavior::blinkDuration)
      .Field("blinkRepeatCount", &BlinkButtonBehavior::blinkRepeatCount);
  registry.Component<ButtonAlternativeImageBag, Behaviour>("ButtonAlternativeImageBag")
      .Field("activeSprite", &ButtonAlternativeImageBag::activeSprite)
      .Field("inactiveSprite", &ButtonAlternativeImageBag::inactiveSprite);

  // The UI and non-UI leaf types are registered as separate types with Behaviour as base, not as
  // variants of one another. A field or method added to one therefore needs its own entry in the
  // other; leavesExit, for example, is listed for LoadingLeavesBehaviour alone.
  registry.Component<LoadingLeavesBehaviourUI, Behaviour>("LoadingLeavesBehaviourUI")
      .Field("leaves", &LoadingLeavesBehaviourUI::leaves)
      .Field("invert", &LoadingLeavesBehaviourUI::invert)
      .Method("StartSpawning", &LoadingLeavesBehaviourUI::StartSpawning)
      .Method("StopSpawning", &LoadingLeavesBehaviourUI::StopSpawning);
  // EndAnimation is bound by name here and again for LeafMovement, so the two strings are
  // independent even though they are equal.
  registry.Component<LeafMovementUI, Behaviour>("LeafMovementUI")
      .Field("speed", &LeafMovementUI::speed)
      .Field("xDestroy", &LeafMovementUI::xDestroy)
      .Field("invert", &LeafMovementUI::invert)
      .Field("introDuration", &LeafMovementUI::introDuration)
      .Method("EndAnimation", &LeafMovementUI::EndAnimation);
  registry.Component<LoadingLeavesBehaviour, Behaviour>("LoadingLeavesBehaviour")
      .Field("leavesExit", &LoadingLeavesBehaviour::leavesExit)
      .Field("leaves", &LoadingLeavesBehaviour::leaves)
      .Field("invert", &LoadingLeavesBehaviour::invert)
      .Method("StartSpawning", &LoadingLeavesBehaviour::StartSpawning)
      .Method("StopSpawning", &LoadingLeavesBehaviour::StopSpawning);
  registry.Component<LeafMovement, Behaviour>("LeafMovement")
      .Field("speed", &LeafMovement::speed)
      .Field("xDestroy", &LeafMovement::xDestroy)
      .Field("invert", &LeafMovement::invert)
      .Field("introDuration", &LeafMovement::introDuration)
      .Method("EndAnimation", &LeafMovement::EndAnimation);
  registry.Component<LeafSpawner, Behaviour>("LeafSpawner")
      .Field("leavesPrefab", &LeafSpawner::leavesPrefab);
  registry.Component<FallingLeaf, Behaviour>("FallingLeaf").Field("speed", &FallingLeaf::speed);

  // The numbers combine like bits: Bold 1 plus Italic 2 gives BoldItalic 3.
  registry.Enum<engine::FontStyle>("FontStyle",
                                   {{"Normal", 0}, {"Bold", 1}, {"Italic", 2}, {"BoldItalic", 3}});
  // The registered name carries the UIWidget prefix although the C++ type is plain Pivot. Values
  // run row by row over a 3 by 3 grid, so value / 3 is the row and value % 3 the column: Right is
  // 5, row 1 and column 2. Reordering the list without its numbers is harmless; changing the
  // numbers moves every stored pivot.
  registry.Enum<Pivot>("UIWidget.Pivot", {{"TopLeft", 0},
                                          {"Top", 1},
                                          {"TopRight", 2},
                                          {"Left", 3},
                                          {"Center", 4},
                                          {"Right", 5},
                                          {"BottomLeft", 6},
                                          {"Bottom", 7},
                                          {"BottomRight", 8}});
  // Comes after the Pivot enum that mPivot uses and before UILabel, which names this type as its
  // base and so leaves size, colour and depth to this entry.
  registry.Component<UIWidget, UIComponent>("UIWidget")
      .Field("mColor", &UIWidget::mColor)
      .Field("mPivot", &UIWidget::mPivot)
      .Field("mWidth", &UIWidget::mWidth)
      .Field("mHeight", &UIWidget::mHeight)
      .Field("mDepth", &UIWidget::mDepth)
      .Field("autoResizeBoxCollider", &UIWidget::autoResizeBoxCollider);
  // The three label enums are registered ahead of UILabel, whose overflow, effect and crispness
  // fields take their values from them.
  registry.Enum<UILabel::Overflow>(
      "UILabel.Overflow",
      {{"ShrinkContent", 0}, {"ClampContent", 1}, {"ResizeFreely", 2}, {"ResizeHeight", 3}});
  registry.Enum<UILabel::Effect>("UILabel.Effect", {{"None", 0}, {"Shadow", 1}, {"Outline", 2}});
  registry.Enum<UILabel::Crispness>("UILabel.Crispness",
                                    {{"Never", 0}, {"OnDesktop", 1}, {"Always", 2}});
  registry.Component<UILabel, UIWidget>("UILabel")
      .Field("keepCrispWhenShrunk", &UILabel::keepCrispWhenShrunk)
      .Field("mTrueTypeFont", &UILabel::mTrueTypeFont)
      .Field("mText", &UILabel::mText)
      .Field("mFontSize", &UILabel::mFontSize)
      .Field("mFontStyle", &UILabel::mFontStyle)
      .Field("mEncoding", &UILabel::mEncoding)
      .Field("mMaxLineCount", &UILabel::mMaxLineCount)
      .Field("mEffectStyle", &UILabel::mEffectStyle)
      .Field("mEffectColor", &UILabel::mEffectColor)
      .Field("mEffectDistance", &UILabel::mEffectDistance)
      .Field("mOverflow", &UILabel::mOverflow)
      .Field("mMultiline", &UILabel::mMultiline);
  registry.Component<UIFontLocalization, Behaviour>("UIFontLocalization");
  // The values skip 1, matching the explicit numbers in UIBatchDrawCall::Clipping. Closing the gap
  // would make a stored 2 mean something other than AlphaClip.
  registry.Enum<UIBatchDrawCall::Clipping>("UIBatchDrawCall.Clipping",
                                           {{"None", 0}, {"AlphaClip", 2}, {"SoftClip", 3}});
  // mDepth appears here and in UIWidget as two separate members, since UIPane derives from UILayer
  // and not from UIWidget.
  registry.Component<UIPane, UILayer>("UIPane")
      .Field("showInPanelTool", &UIPane::showInPanelTool)
      .Field("generateNormals", &UIPane::generateNormals)
      .Field("widgetsAreStatic", &UIPane::widgetsAreStatic)
      .Field("cullWhileDragging", &UIPane::cullWhileDragging)
      .Field("mClipping", &UIPane::mClipping)
      .Field("mClipRange", &UIPane::mClipRange)
      .Field("mClipSoftness", &UIPane::mClipSoftness)
      .Field("mDepth", &UIPane::mDepth)
      .Field("mAlpha", &UIPane::mAlpha);
}
