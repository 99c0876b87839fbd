/*
 * Fills the registry with the UI enums, the Rect record and the component types, tying content
 * names to member pointers, and tells InputScript where a control is on screen. Enums and the
 * record come first, and base components registered here precede those derived from them. Fields
 * are bound straight to members, some of them private, so storing through them runs no setter.
 * State that a control works out while running, such as the caret position or the start of a drag,
 * has no entry.
 */
#include "engine/ui/register_ui_types.h"

#include "engine/core/type_registry.h"
#include "engine/input/input_script.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace engine {

void RegisterUiTypes(TypeRegistry& registry) {
  using namespace engine::ui;
  // Scripts that tap a named control tap the centre of its rectangle: a canvas's world
  // units are screen pixels.
  InputScript::SetScreenPointResolver([](const SceneObject& object) -> std::optional<Vector2> {
    auto* rect = object.GetComponent<RectTransform>();
    // Without a rectangle, or outside a canvas, there is no screen position to tap, and the empty
    // result tells the caller so.
    if (!rect || !object.GetComponentInParent<Canvas>()) return std::nullopt;
    // Layout has to run before the corners are read; otherwise a change made since the last pass
    // could give the control's old place.
    Canvas::ForceUpdateCanvases();
    std::array<Vector3, 4> corners = rect->GetWorldCorners();
    // Corners 0 and 2 are opposite, so their midpoint is the centre even when the control is
    // rotated: (100, 40) and (300, 80) give (200, 60).
    Vector3 centre = (corners[0] + corners[2]) * 0.5f;
    return Vector2(centre.x, centre.y);
  });
  // Enum type names carry a prefix: only their value names appear in content.
  registry.Enum<RenderMode>("UiRenderMode", {{"ScreenSpaceOverlay", 0}});
  registry.Enum<ScaleMode>("UiScaleMode", {{"ConstantPixelSize", 0}, {"ScaleWithScreenSize", 1}});
  registry.Enum<ui::Image::Type>("UiImageType", {{"Simple", 0}});
  // The numbers run row by row, as row * 3 + column: MiddleRight is 1 * 3 + 2 = 5 and LowerLeft is
  // 2 * 3 + 0 = 6. Keep this pattern and the enum's own values in step.
  registry.Enum<TextAnchor>("UiTextAnchor", {{"UpperLeft", 0},
                                             {"UpperCenter", 1},
                                             {"UpperRight", 2},
                                             {"MiddleLeft", 3},
                                             {"MiddleCenter", 4},
                                             {"MiddleRight", 5},
                                             {"LowerLeft", 6},
                                             {"LowerCenter", 7},
                                             {"LowerRight", 8}});
  registry.Enum<HorizontalWrapMode>("UiHorizontalWrapMode", {{"Wrap", 0}, {"Overflow", 1}});
  // Value 0 is Truncate here but Wrap in the horizontal enum, so the two stay separate types
  // although both have Overflow as 1.
  registry.Enum<VerticalWrapMode>("UiVerticalWrapMode", {{"Truncate", 0}, {"Overflow", 1}});
  // One table serves both Slider and Scrollbar, so their Direction enums must number the
  // directions alike: 0 and 1 are horizontal, 2 and 3 vertical. A change to either enum has to
  // keep this true or split the table.
  const std::vector<std::pair<std::string, int>> directions = {
      {"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2}, {"TopToBottom", 3}};
  registry.Enum<Slider::Direction>("UiSliderDirection", directions);
  registry.Enum<Scrollbar::Direction>("UiScrollbarDirection", directions);
  registry.Enum<FontStyle>("FontStyle",
                           {{"Normal", 0}, {"Bold", 1}, {"Italic", 2}, {"BoldItalic", 3}});
  // Lets a field of type Rect, such as RawImage's uvRect, be described by its four named parts.
  registry.Record<Rect>("Rect")
      .Field("x", &Rect::x)
      .Field("y", &Rect::y)
      .Field("width", &Rect::width)
      .Field("height", &Rect::height);

  // The private members are reachable through the friend declaration in the class. Writing them
  // neither syncs nor places anything; until the first Apply, which Awake runs, placed_ is false,
  // so Sync leaves a stored anchoredPosition as it is. The placed fields are bookkeeping and stay
  // out of the list.
  registry.Component<RectTransform, Behaviour>("RectTransform")
      .Field("anchorMin", &RectTransform::anchorMin_)
      .Field("anchorMax", &RectTransform::anchorMax_)
      .Field("pivot", &RectTransform::pivot_)
      .Field("anchoredPosition", &RectTransform::anchoredPosition_)
      .Field("sizeDelta", &RectTransform::sizeDelta_);
  registry.Component<Canvas, Behaviour>("Canvas")
      .Field("renderMode", &Canvas::renderMode)
      .Field("sortingOrder", &Canvas::sortingOrder);
  registry.Component<CanvasScaler, Behaviour>("CanvasScaler")
      .Field("uiScaleMode", &CanvasScaler::uiScaleMode)
      .Field("scaleFactor", &CanvasScaler::scaleFactor)
      .Field("referenceResolution", &CanvasScaler::referenceResolution)
      .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);

  // Image, RawImage and Text name Graphic as their base, so their own entries list only what they
  // add to color and raycastTarget.
  registry.Component<Graphic, Behaviour>("Graphic")
      .Field("color", &Graphic::color)
      .Field("raycastTarget", &Graphic::raycastTarget);
  registry.Component<ui::Image, Graphic>("Image")
      .Field("sprite", &ui::Image::sprite)
      .Field("imageType", &ui::Image::type)  // "type" names the component
      .Field("preserveAspect", &ui::Image::preserveAspect);
  registry.Component<RawImage, Graphic>("RawImage")
      .Field("texture", &RawImage::texture)
      .Field("uvRect", &RawImage::uvRect);
  registry.Component<Text, Graphic>("Text")
      .Field("text", &Text::text)
      .Field("font", &Text::font)
      .Field("fontSize", &Text::fontSize)
      .Field("fontStyle", &Text::fontStyle)
      .Field("alignment", &Text::alignment)
      .Field("horizontalOverflow", &Text::horizontalOverflow)
      .Field("verticalOverflow", &Text::verticalOverflow)
      .Field("lineSpacing", &Text::lineSpacing);

  registry.Component<Selectable, Behaviour>("Selectable")
      .Field("interactable", &Selectable::interactable);
  // The content name onClick is tied to onClickEntries, not to a member of the same name. Press is
  // the one method registered here; the other entries are data fields.
  registry.Component<Button, Selectable>("Button")
      .Field("onClick", &Button::onClickEntries)
      .Method("Press", &Button::Press);
  registry.Component<Toggle, Selectable>("Toggle")
      .Field("isOn", &Toggle::isOn_)
      .Field("graphic", &Toggle::graphic);
  // The value is tied to the stored member, so neither minValue, maxValue nor wholeNumbers is
  // applied by the binding itself.
  registry.Component<Slider, Selectable>("Slider")
      .Field("fillRect", &Slider::fillRect)
      .Field("handleRect", &Slider::handleRect)
      .Field("direction", &Slider::direction)
      .Field("minValue", &Slider::minValue)
      .Field("maxValue", &Slider::maxValue)
      .Field("wholeNumbers", &Slider::wholeNumbers)
      .Field("value", &Slider::value_);
  registry.Component<Scrollbar, Selectable>("Scrollbar")
      .Field("handleRect", &Scrollbar::handleRect)
      .Field("direction", &Scrollbar::direction)
      .Field("value", &Scrollbar::value_)
      .Field("size", &Scrollbar::size_);
  // Derives from Behaviour, not Selectable, so it has no interactable field. The viewport may be
  // left unset; the object's own rectangle then serves as the view.
  registry.Component<ScrollRect, Behaviour>("ScrollRect")
      .Field("content", &ScrollRect::content)
      .Field("viewport", &ScrollRect::viewport)
      .Field("horizontal", &ScrollRect::horizontal)
      .Field("vertical", &ScrollRect::vertical)
      .Field("horizontalScrollbar", &ScrollRect::horizontalScrollbar)
      .Field("verticalScrollbar", &ScrollRect::verticalScrollbar);
  // Text is bound to text_, so storing it does not go through SetText and raises no
  // onValueChanged.
  registry.Component<InputField, Selectable>("InputField")
      .Field("textComponent", &InputField::textComponent)
      .Field("caret", &InputField::caret)
      .Field("placeholder", &InputField::placeholder)
      .Field("characterLimit", &InputField::characterLimit)
      .Field("text", &InputField::text_);
}

}  // namespace engine
