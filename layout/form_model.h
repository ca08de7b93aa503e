#pragma once
// The components of a form text and their properties, as views into the text.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/exception.h"
#include "base/text_lines.h"

namespace lumivex {

// A form text that is not well-formed; Line() counts from 1.
class ELayoutError : public Exception {
 public:
  ELayoutError(const std::string& message, std::size_t line) : Exception(message), line_(line) {}
  std::size_t Line() const { return line_; }

 private:
  std::size_t line_;
};

enum class ValueShape : std::uint8_t { Plain, List, Binary, Collection };

// One property: its value is the rest of its line (Plain), or the lines
// first_line..last_line of the text (the opener's line and the closer's).
struct FormProperty {
  std::string_view name;
  std::string_view value;  // Plain: the value text; otherwise the opener's line after "= "
  std::uint32_t first_line = 0;
  std::uint32_t last_line = 0;
  ValueShape shape = ValueShape::Plain;
};

struct FormComponent {
  std::string_view name;
  std::string_view class_name;
  std::uint32_t line = 0;   // from 0
  std::int32_t owner = -1;  // the enclosing object, -1 for the root
  std::uint32_t first_property = 0, property_count = 0;
  std::uint32_t first_child = 0, child_count = 0;  // into FormModel::children
  bool inherited = false;
};

// The components of `text` in creation order (the root first); the text must
// outlive the model. Raises ELayoutError with the line of the first fault.
class FormModel {
 public:
  explicit FormModel(const TextLines& text);

  const TextLines& Text() const { return *text_; }
  const std::vector<FormComponent>& Components() const { return components_; }
  const FormComponent& operator[](std::size_t index) const { return components_[index]; }
  std::size_t size() const { return components_.size(); }

  // The property of `component` named `name` (letter case ignored); the last
  // one when it is set twice, nullptr when it is not set.
  const FormProperty* Find(std::size_t component, std::string_view name) const;
  // The children of `component` in creation order.
  const std::uint32_t* ChildrenBegin(std::size_t component) const {
    return children_.data() + components_[component].first_child;
  }
  const std::uint32_t* ChildrenEnd(std::size_t component) const {
    return ChildrenBegin(component) + components_[component].child_count;
  }
  const FormProperty* PropertiesBegin(std::size_t component) const {
    return properties_.data() + components_[component].first_property;
  }
  const FormProperty* PropertiesEnd(std::size_t component) const {
    return PropertiesBegin(component) + components_[component].property_count;
  }
  // The index of the component named `name` (letter case ignored), or -1.
  std::int64_t FindByName(std::string_view name) const;

  // The items of a list value as their value texts, one per line.
  std::vector<std::string_view> ListItems(const FormProperty& property) const;
  // The bytes of a binary value; ELayoutError on a bad digit.
  std::string BinaryBytes(const FormProperty& property) const;
  // A collection's items, each as its properties (Plain values only; nested
  // blocks keep their shape and lines).
  std::vector<std::vector<FormProperty>> CollectionItems(const FormProperty& property) const;

 private:
  const TextLines* text_;
  std::vector<FormComponent> components_;
  std::vector<FormProperty> properties_;
  std::vector<std::uint32_t> children_;
  std::vector<std::uint32_t> by_name_;  // components with a name, by name
};

}  // namespace lumivex
