#pragma once

#include "engine/core/reflection.h"

namespace engine::ui {

// Registers every interface component with the fields that scene data sets by name:
//   Canvas      referenceResolution, matchWidthOrHeight, sortOrder
//   UiRect      anchorMin, anchorMax, pivot, anchoredPosition, size
//   Graphic     color, raycastTarget                      (base of Image, Panel, Text)
//   Image       picture, cornerRadius, fillMethod, fillOrigin, fillAmount, fillClockwise, preserveAspect
//   Panel       as Image
//   Text        text, fontSize, alignment, bold, wrap, bestFit, minFontSize, outlineColor, shadowColor, shadowOffset
//   RectMask
//   Selectable  interactable, transition, normalColor, pressedColor, disabledColor, pressedScale
//   Button      onClick; method Click                     (and Selectable's fields)
//   Slider      value, fillRect, handleRect, direction    (and Selectable's fields)
//   Toggle      isOn, mark; method Flip                   (and Selectable's fields)
//   ScrollView  content, viewport, horizontal, vertical, movementType, elasticity, inertia,
//               decelerationRate, pageSnap, pageSize, snapThreshold, snapDuration;
//               methods NextPage, PreviousPage
void registerUiTypes(TypeRegistry& types);

}  // namespace engine::ui
