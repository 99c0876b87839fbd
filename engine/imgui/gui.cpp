#include "engine/imgui/gui.h"

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/scene_object.h"
#include "engine/core/stage.h"
#include "engine/input/input.h"
#include "engine/platform/screen.h"
#include "engine/text/utf8.h"
#include "engine/time/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine::gui {

namespace {

enum class Kind { Label, Box, Button, TextField };

// The persistent layer the controls draw on: one pooled object per control call of a
// frame, reused in call order; those a frame did not call are hidden after its updates.
class GuiLayer : public Behaviour {
 public:
  struct Entry {
    Ref<SceneObject> object;
    Ref<ui::Image> background;
    Ref<ui::Text> label;
  };
  std::vector<Entry> pool;
  int frame = -1;
  size_t used = 0;
  int pressed = -1;   // the control a press began on
  int focused = -1;   // the text field with the focus
  bool fieldPressed = false;  // a text field took this frame's press
  int fontSize = 24;

  void LateUpdate() override {
    if (frame != Time::frameCount()) used = 0;
    for (size_t i = used; i < pool.size(); ++i)
      if (SceneObject* o = pool[i].object.get()) o->SetActive(false);
    bool began = false, ended = false;
    for (const Touch& t : Input::touches()) {
      began = began || t.phase == TouchPhase::Began;
      ended = ended || t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    }
    if (began && !fieldPressed) focused = -1;
    if (ended) pressed = -1;
    fieldPressed = false;
  }
};

Ref<GuiLayer>& LayerSlot() {
  static Ref<GuiLayer> layer;
  return layer;
}

GuiLayer& Layer() {
  Ref<GuiLayer>& slot = LayerSlot();
  if (GuiLayer* layer = slot.get()) return *layer;
  SceneObject* holder = SceneObject::Create("(gui)");
  holder->AddComponent<ui::RectTransform>();
  auto* canvas = holder->AddComponent<ui::Canvas>();
  canvas->sortingOrder = Gui::kSortingOrder;
  GuiLayer* layer = holder->AddComponent<GuiLayer>();
  DontDestroyOnLoad(holder);
  slot = Ref<GuiLayer>(layer);
  return *layer;
}

GuiLayer::Entry MakeEntry(GuiLayer& layer) {
  SceneObject* object = SceneObject::Create("GuiControl", &layer.transform());
  auto* rect = object->AddComponent<ui::RectTransform>();
  rect->SetAnchorMin({0, 1});
  rect->SetAnchorMax({0, 1});
  rect->SetPivot({0, 1});
  auto* background = object->AddComponent<ui::Image>();
  background->raycastTarget = false;
  SceneObject* textObject = SceneObject::Create("Text", &object->transform());
  auto* textRect = textObject->AddComponent<ui::RectTransform>();
  textRect->SetAnchorMin({0, 0});
  textRect->SetAnchorMax({1, 1});
  textRect->SetOffsetMin({10, 0});
  textRect->SetOffsetMax({-10, 0});
  auto* text = textObject->AddComponent<ui::Text>();
  text->raycastTarget = false;
  text->horizontalOverflow = ui::HorizontalWrapMode::Overflow;
  text->verticalOverflow = ui::VerticalWrapMode::Overflow;
  return {Ref<SceneObject>(object), Ref<ui::Image>(background), Ref<ui::Text>(text)};
}

// The control of this call: its index in the frame, its pooled object shown at `rect`.
int Place(Kind kind, const GuiRect& rect, const std::string& name, const std::string& shown,
          bool active) {
  GuiLayer& layer = Layer();
  if (layer.frame != Time::frameCount()) {
    layer.frame = Time::frameCount();
    layer.used = 0;
  }
  const size_t index = layer.used++;
  if (index >= layer.pool.size() || !layer.pool[index].object) {
    if (index >= layer.pool.size()) layer.pool.resize(index + 1);
    layer.pool[index] = MakeEntry(layer);
  }
  GuiLayer::Entry& e = layer.pool[index];
  SceneObject* object = e.object.get();
  object->name = name;
  object->SetActive(true);
  auto* r = object->GetComponent<ui::RectTransform>();
  r->SetAnchoredPosition({rect.x, -rect.y});
  r->SetSizeDelta({rect.width, rect.height});
  ui::Text* text = e.label.get();
  text->text = shown;
  text->fontSize = layer.fontSize;
  text->horizontalOverflow =
      kind == Kind::Box ? ui::HorizontalWrapMode::Wrap : ui::HorizontalWrapMode::Overflow;
  ui::Image* background = e.background.get();
  switch (kind) {
    case Kind::Label:
      background->color = Color(0, 0, 0, 0);
      text->color = Color(1, 1, 1, 1);
      text->alignment = ui::TextAnchor::MiddleLeft;
      break;
    case Kind::Box:
      background->color = Color(0.08f, 0.10f, 0.16f, 0.85f);
      text->color = Color(1, 1, 1, 1);
      text->alignment = ui::TextAnchor::MiddleCenter;
      break;
    case Kind::Button:
      background->color = active ? Color(0.10f, 0.30f, 0.60f, 0.95f) : Color(0.16f, 0.45f, 0.85f, 0.95f);
      text->color = Color(1, 1, 1, 1);
      text->alignment = ui::TextAnchor::MiddleCenter;
      break;
    case Kind::TextField:
      background->color = active ? Color(1.0f, 0.97f, 0.80f, 1) : Color(0.95f, 0.95f, 0.95f, 1);
      text->color = Color(0.1f, 0.1f, 0.1f, 1);
      text->alignment = ui::TextAnchor::MiddleLeft;
      break;
  }
  return static_cast<int>(index);
}

// Touches this frame in GUI coordinates (origin top-left).
struct Press {
  float x, y;
  TouchPhase phase;
};

std::vector<Press> Presses() {
  std::vector<Press> out;
  for (const Touch& t : Input::touches())
    out.push_back({t.position.x, static_cast<float>(Screen::height()) - t.position.y, t.phase});
  return out;
}

size_t CodePoints(const std::string& text) {
  return DecodeUtf8(text).size();
}

void RemoveLastCodePoint(std::string& text) {
  while (!text.empty()) {
    const unsigned char c = static_cast<unsigned char>(text.back());
    text.pop_back();
    if ((c & 0xC0) != 0x80) break;  // the lead byte (or a single byte) is gone
  }
}

}  // namespace

void Gui::SetFontSize(int pixels) {
  Layer().fontSize = pixels > 0 ? pixels : 1;
}

void Gui::Label(const GuiRect& rect, const std::string& text) {
  Place(Kind::Label, rect, text, text, false);
}

void Gui::Box(const GuiRect& rect, const std::string& text) {
  Place(Kind::Box, rect, text.empty() ? "Box" : text, text, false);
}

bool Gui::Button(const GuiRect& rect, const std::string& text) {
  GuiLayer& layer = Layer();
  const int index = static_cast<int>(layer.frame == Time::frameCount() ? layer.used : 0);
  bool clicked = false;
  for (const Press& p : Presses()) {
    const bool inside = rect.Contains(p.x, p.y);
    if (p.phase == TouchPhase::Began && inside) layer.pressed = index;
    if ((p.phase == TouchPhase::Ended) && layer.pressed == index && inside) clicked = true;
  }
  const bool held = layer.pressed == index;
  Place(Kind::Button, rect, text, text, held);
  return clicked;
}

std::string Gui::TextField(const GuiRect& rect, const std::string& text, const std::string& name,
                           int maxLength, bool secret) {
  GuiLayer& layer = Layer();
  const int index = static_cast<int>(layer.frame == Time::frameCount() ? layer.used : 0);
  for (const Press& p : Presses())
    if (p.phase == TouchPhase::Began && rect.Contains(p.x, p.y)) {
      layer.focused = index;
      layer.fieldPressed = true;
    }
  std::string value = text;
  const bool focused = layer.focused == index;
  if (focused) {
    for (char32_t c : DecodeUtf8(Input::inputString())) {
      if (c < 0x20 || c == 0x7F) continue;  // control characters are keys, not text
      if (maxLength > 0 && static_cast<int>(CodePoints(value)) >= maxLength) break;
      AppendUtf8(value, c);
    }
    if (Input::GetKeyDown(KeyCode::Backspace)) RemoveLastCodePoint(value);
    if (Input::GetKeyDown(KeyCode::Return)) layer.focused = -1;
  }
  std::string shown = secret ? std::string(CodePoints(value), '*') : value;
  if (layer.focused == index) shown += "|";
  Place(Kind::TextField, rect, name.empty() ? "TextField" : name, shown, layer.focused == index);
  return value;
}

bool Gui::HasFocus() {
  GuiLayer* layer = LayerSlot().get();
  return layer && layer->focused >= 0;
}

}  // namespace engine::gui
