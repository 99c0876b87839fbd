/*
 * Answers transform and tag queries from the owning scene object, which must be set by then.
 * DescribeForLog alone copes without an owner, printing '?' as its name.
 */
#include "engine/core/component.h"

#include "engine/core/guard.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const {
  return owner_->transform();
}

const std::string& Component::tag() const {
  return owner_->tag;
}

bool Component::CompareTag(const std::string& t) const {
  return owner_->tag == t;
}

std::string Component::DescribeForLog() const {
  return TypeNameOf(typeid(*this)) + " on '" + (owner_ ? owner_->name : std::string("?")) + "'";
}

}  // namespace engine
