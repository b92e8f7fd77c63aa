// The root object and components: a component may own other components (freed with it) and may
// ask to be told when another component goes away (free notification).
#pragma once

#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "platform/ustring.h"

namespace zortf {

class TFiler;

class TObject {
 public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject() = default;
};

enum class TOperation { opInsert, opRemove };

class TComponent : public TObject {
 public:
  TComponent() = default;
  ~TComponent() override;

  const String& Name() const { return name_; }
  void SetName(String name) { name_ = std::move(name); }

  // The component that owns this one, or none.
  TComponent* Owner() const { return owner_; }

  // Creates a component owned by this one; it lives until this one is destroyed or
  // FreeComponent is called for it.
  template <class T, class... Args>
  T* CreateOwned(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    raw->owner_ = this;
    owned_.push_back(std::move(c));
    return raw;
  }
  // Destroys a component this one owns (its free notifications fire).
  void FreeComponent(TComponent* c);
  int ComponentCount() const { return static_cast<int>(owned_.size()); }
  TComponent* Components(int i) const { return owned_.at(static_cast<size_t>(i)).get(); }

  // After this call, `other` receives Notification(this, opRemove) when this component is
  // destroyed, and this one receives it when `other` is. Either side may go first.
  void FreeNotification(TComponent* other);
  void RemoveFreeNotification(TComponent* other);

  // Describes the published properties to a filer that saves or loads them.
  virtual void DefineProperties(TFiler& filer);

 protected:
  // Told when a component this one watches is going away.
  virtual void Notification(TComponent* AComponent, TOperation Operation);

 private:
  String name_;
  TComponent* owner_ = nullptr;
  std::vector<std::unique_ptr<TComponent>> owned_;
  std::set<TComponent*> watchers_;
};

}  // namespace zortf
