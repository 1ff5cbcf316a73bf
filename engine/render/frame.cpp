/*
 * Fills the frame description by appending to flat buffers that are reused from frame to frame.
 * Characters and trail points go into shared arrays, and the records that use them hold offsets
 * and counts, not pointers, so a buffer can grow without breaking them.
 */
#include "engine/render/frame.h"

namespace engine::render {

namespace {

// The offset is read before the append: with 5 characters stored, adding "abc" returns {5, 3}.
TextRef append(std::string& buffer, std::string_view chars) {
  TextRef ref{static_cast<std::uint32_t>(buffer.size()), static_cast<std::uint32_t>(chars.size())};
  buffer.append(chars);
  return ref;
}

}  // namespace

void CameraDesc::addText(WorldText text, std::string_view chars) {
  text.text = append(textChars, chars);
  texts.push_back(text);
}

void CameraDesc::addTrail(std::span<const glm::vec3> points, float width, glm::vec4 headColor, glm::vec4 tailColor) {
  Trail trail;
  trail.firstPoint = static_cast<std::uint32_t>(trailPoints.size());
  trail.pointCount = static_cast<std::uint32_t>(points.size());
  trail.width = width;
  trail.headColor = headColor;
  trail.tailColor = tailColor;
  trailPoints.insert(trailPoints.end(), points.begin(), points.end());
  trails.push_back(trail);
}

void CameraDesc::clearContent() {
  boxes.clear();
  pictures.clear();
  texts.clear();
  trails.clear();
  trailPoints.clear();
  textChars.clear();
}

void UiList::text(UiText text, std::string_view chars) {
  text.text = append(chars_, chars);
  commands_.emplace_back(text);
}

CameraDesc& FrameDesc::addCamera(const Camera& camera) {
  // Allocates only when no emptied camera is left to reuse. Each sits behind its own pointer, so
  // earlier references survive the vector's growth.
  if (cameraCount_ == cameras_.size()) cameras_.push_back(std::make_unique<CameraDesc>());
  CameraDesc& desc = *cameras_[cameraCount_++];
  desc.camera = camera;
  desc.clearContent();
  return desc;
}

void FrameDesc::clear() {
  for (std::size_t i = 0; i < cameraCount_; ++i) cameras_[i]->clearContent();
  cameraCount_ = 0;
  ui.clear();
}

}  // namespace engine::render
