// Base of the sprite-strip editor's view models: a property announces its change by name
// to whoever listens.
#pragma once

#include <functional>
#include <string>
#include <utility>

namespace SpriteStripEditor::Data {

class ViewModelBase {
 public:
  virtual ~ViewModelBase() = default;

  // Called with the property's name after every change. A copy of a view model starts
  // without a listener: whoever listened to the original did not subscribe to the copy.
  std::function<void(const std::string&)> PropertyChanged;

  ViewModelBase() = default;
  ViewModelBase(const ViewModelBase&) {}
  ViewModelBase& operator=(const ViewModelBase&) { return *this; }

 protected:
  virtual void OnPropertyChanged(const std::string& name) {
    if (PropertyChanged) PropertyChanged(name);
  }
  // Stores the new value of a property and announces the change.
  template <class T>
  void SetProperty(T& field, T value, const std::string& name) {
    field = std::move(value);
    OnPropertyChanged(name);
  }
};

}  // namespace SpriteStripEditor::Data
