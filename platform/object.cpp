#include "platform/object.h"

#include <algorithm>

namespace zortf {

TComponent::~TComponent() {
  // Owned components go first, while this one is still whole for their notifications.
  while (!owned_.empty()) owned_.pop_back();
  auto watchers = std::move(watchers_);
  for (TComponent* w : watchers) {
    w->watchers_.erase(this);
    w->Notification(this, TOperation::opRemove);
  }
}

void TComponent::FreeComponent(TComponent* c) {
  auto it = std::find_if(owned_.begin(), owned_.end(), [c](const auto& p) { return p.get() == c; });
  if (it != owned_.end()) owned_.erase(it);
}

void TComponent::FreeNotification(TComponent* other) {
  if (!other || other == this) return;
  watchers_.insert(other);
  other->watchers_.insert(this);
}

void TComponent::RemoveFreeNotification(TComponent* other) {
  if (!other) return;
  watchers_.erase(other);
  other->watchers_.erase(this);
}

void TComponent::Notification(TComponent*, TOperation) {}

void TComponent::DefineProperties(TFiler&) {}

}  // namespace zortf
