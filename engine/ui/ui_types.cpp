/*
 * Gives the type registry a string name for each interface component and binds names to its data
 * members and, on some, to methods, so that scene data can refer to them as text. An `add` chain
 * lists what a class brings itself, and `inherits` then links the class to its base for the shared
 * fields. The strings are the contract with the data: a C++ member can be renamed without touching
 * scenes, but a changed string no longer matches scenes written with the old one.
 */
#include "engine/ui/ui_types.h"

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_rect.h"

namespace engine::ui {

// Each base is added before the `inherits` call that names it: Graphic before Image and Text,
// Image before Panel, Selectable before the controls.
void registerUiTypes(TypeRegistry& types) {
  types.add<Canvas>("Canvas")
      .field("referenceResolution", &Canvas::referenceResolution)
      .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .field("sortOrder", &Canvas::sortOrder);
  // The data's `anchoredPosition` is bound to the member `anchoredData_`, so the two names differ
  // on purpose of lookup: search for both when changing either.
  types.add<UiRect>("UiRect")
      .field("anchorMin", &UiRect::anchorMin)
      .field("anchorMax", &UiRect::anchorMax)
      .field("pivot", &UiRect::pivot)
      .field("anchoredPosition", &UiRect::anchoredData_)
      .field("size", &UiRect::size);

  types.add<Graphic>("Graphic").field("color", &Graphic::color).field("raycastTarget", &Graphic::raycastTarget);
  types.add<Image>("Image")
      .field("picture", &Image::picture)
      .field("cornerRadius", &Image::cornerRadius)
      .field("fillMethod", &Image::fillMethod)
      .field("fillOrigin", &Image::fillOrigin)
      .field("fillAmount", &Image::fillAmount)
      .field("fillClockwise", &Image::fillClockwise)
      .field("preserveAspect", &Image::preserveAspect);
  types.inherits<Image, Graphic>();
  // Panel lists no fields of its own. It reaches `picture` through Image and `color` through two
  // links, Panel to Image to Graphic.
  types.add<Panel>("Panel");
  types.inherits<Panel, Image>();
  // `text` is bound to the stored string `text_` itself, not to `setText`.
  types.add<Text>("Text")
      .field("text", &Text::text_)
      .field("fontSize", &Text::fontSize)
      .field("alignment", &Text::alignment)
      .field("bold", &Text::bold)
      .field("wrap", &Text::wrap)
      .field("bestFit", &Text::bestFit)
      .field("minFontSize", &Text::minFontSize)
      .field("outlineColor", &Text::outlineColor)
      .field("shadowColor", &Text::shadowColor)
      .field("shadowOffset", &Text::shadowOffset);
  types.inherits<Text, Graphic>();
  types.add<RectMask>("RectMask");

  types.add<Selectable>("Selectable")
      .field("interactable", &Selectable::interactable)
      .field("transition", &Selectable::transition)
      .field("normalColor", &Selectable::normalColor)
      .field("pressedColor", &Selectable::pressedColor)
      .field("disabledColor", &Selectable::disabledColor)
      .field("pressedScale", &Selectable::pressedScale);
  // Methods are registered under capitalised names, so data says `Click` where C++ says `click`.
  types.add<Button>("Button").field("onClick", &Button::onClick).method<&Button::click>("Click");
  types.inherits<Button, Selectable>();
  types.add<Slider>("Slider")
      .field("value", &Slider::value)
      .field("fillRect", &Slider::fillRect)
      .field("handleRect", &Slider::handleRect)
      .field("direction", &Slider::direction);
  types.inherits<Slider, Selectable>();
  types.add<Toggle>("Toggle").field("isOn", &Toggle::isOn).field("mark", &Toggle::mark).method<&Toggle::flip>("Flip");
  types.inherits<Toggle, Selectable>();

  // No `inherits` follows: a ScrollView has none of Selectable's fields, such as `interactable`.
  types.add<ScrollView>("ScrollView")
      .field("content", &ScrollView::content)
      .field("viewport", &ScrollView::viewport)
      .field("horizontal", &ScrollView::horizontal)
      .field("vertical", &ScrollView::vertical)
      .field("movementType", &ScrollView::movementType)
      .field("elasticity", &ScrollView::elasticity)
      .field("inertia", &ScrollView::inertia)
      .field("decelerationRate", &ScrollView::decelerationRate)
      .field("pageSnap", &ScrollView::pageSnap)
      .field("pageSize", &ScrollView::pageSize)
      .field("snapThreshold", &ScrollView::snapThreshold)
      .field("snapDuration", &ScrollView::snapDuration)
      .method<&ScrollView::nextPage>("NextPage")
      .method<&ScrollView::previousPage>("PreviousPage");
}

}  // namespace engine::ui
