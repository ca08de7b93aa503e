/*
 * Turns the lines of a form text into flat arrays of components and properties whose names and
 * values are views into those lines. The constructor walks the text once, keeping a stack of open
 * objects, and hands each property to ReadValue, which finds the line where a value in brackets
 * ends. When the walk is done it builds the name index and packs the children into one array. The
 * readers for lists, binary values and collections go back to the same lines through the line
 * numbers kept in each property, so the text must not change while the model is in use.
 */
#include "layout/form_model.h"

#include <algorithm>

#include "base/ascii.h"

namespace lumivex {

namespace {

// The result still points into the caller's text, so trimmed names and values can be stored
// without a copy.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Letter case ignored; equal names keep their creation order in a stable sort.
bool NameBefore(std::string_view a, std::string_view b) {
  // A name that is the start of another comes first: Edit1 sorts before Edit10. The constructor's
  // sort and FindByName's search must both use this order.
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char x = AsciiLower(a[i]), y = AsciiLower(b[i]);
    if (x != y) return x < y;
  }
  return a.size() < b.size();
}

// The blank after the word is required, so a property line such as "ObjectCount = 3" is not taken
// for an object, and neither is a bare "object".
bool StartsWordNoCase(std::string_view line, std::string_view word) {
  return line.size() > word.size() && EqualsNoCase(line.substr(0, word.size()), word) &&
         (line[word.size()] == ' ' || line[word.size()] == '\t');
}

// How many `closer`s end `line` outside a quoted string.
int Closers(std::string_view line, char closer) {
  // A doubled quote inside a string flips the flag twice and so leaves it as it was. last_code
  // ends up just past the last character that is neither a closer nor a blank outside quotes. For
  // 'a)')) it is 4, after the closing quote, and the two brackets that follow are counted; the one
  // inside the string is not.
  bool quoted = false;
  std::size_t last_code = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\'') quoted = !quoted;
    if (!quoted && line[i] != closer && line[i] != ' ') last_code = i + 1;
  }
  // A quote still open at the end of the line means that a bracket there belongs to the string.
  if (quoted) return 0;
  int count = 0;
  for (std::size_t i = last_code; i < line.size(); ++i) count += line[i] == closer;
  return count;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// When ok is false the line is no property, and name and value are empty.
struct Splitter {
  std::string_view name, value;
  bool ok = false;
};

// Splits at the first " = ", so a later one stays in the value: Caption = 'a = b' gives the name
// Caption and the value 'a = b'.
Splitter SplitProperty(std::string_view line) {
  const std::size_t eq = line.find(" = ");
  if (eq == std::string_view::npos || eq == 0) return {};
  return {line.substr(0, eq), line.substr(eq + 3), true};
}

// Fills shape and last line of a property whose value may span lines;
// returns the line after it.
std::size_t ReadValue(const TextLines& text, std::size_t at, FormProperty& property) {
  const std::string_view value = property.value;
  property.first_line = property.last_line = static_cast<std::uint32_t>(at);
  char opener = 0, closer = 0;
  if (value.starts_with('(')) {
    property.shape = ValueShape::List;
    opener = '(', closer = ')';
  } else if (value.starts_with('{')) {
    property.shape = ValueShape::Binary;
    opener = '{', closer = '}';
  } else if (value.starts_with('<')) {
    property.shape = ValueShape::Collection;
    opener = '<', closer = '>';
  } else {
    return at + 1;
  }
  // The value closes on its opener's line, as "()" or "<>" do, so last_line stays equal to
  // first_line. The readers for lists and collections take that equality to mean no items.
  if (value.size() > 1 && value.back() == closer && Closers(value, closer) > 0) return at + 1;
  // The opener already read counts as the first level; the value ends on the line that brings the
  // depth to zero.
  int depth = 1;
  std::size_t line = at + 1;
  for (; line < text.size(); ++line) {
    const std::string_view t = Trim(text[line]);
    if (opener == '(' && t == "(") {
      ++depth;
      continue;
    }
    if (opener == '<') {
      // Inside a collection a line "Name = <" opens a nested one, whose own "end>" must not end
      // the outer value.
      const Splitter split = SplitProperty(t);
      if (split.ok && split.value == "<") {
        ++depth;
        continue;
      }
      // Only a line that starts with "end" may close a collection; an item's property lines are
      // passed over.
      if (!(t.size() >= 3 && EqualsNoCase(t.substr(0, 3), "end"))) {
        // A nested list or binary value inside an item.
        if (split.ok && (split.value == "(" || split.value == "{")) {
          FormProperty inner{split.name, split.value, 0, 0, ValueShape::Plain};
          // ReadValue gives the line after the inner value, and the loop adds one itself, hence
          // the step back.
          line = ReadValue(text, line, inner) - 1;
        }
        continue;
      }
    }
    // One line may close several levels: "3))" takes a depth of 2 to 0.
    depth -= Closers(t, closer);
    if (depth <= 0) break;
  }
  // The text ran out before the closer. The error names the line where the value began, counted
  // from 1.
  if (line >= text.size()) {
    throw ELayoutError("the value of " + std::string(property.name) + " does not end", at + 1);
  }
  property.last_line = static_cast<std::uint32_t>(line);
  return line + 1;
}

}  // namespace

// Each line must be blank, an object's header, an end, or the start of a property; the lines of a
// longer value are consumed by ReadValue, so a list item that reads like a header or an end is not
// mistaken for one.
FormModel::FormModel(const TextLines& text) : text_(&text) {
  std::vector<std::int32_t> open;
  // Children are gathered per owner, then laid out in one array.
  std::vector<std::vector<std::uint32_t>> children;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::string_view line = Trim(text[at]);
    if (line.empty()) {
      ++at;
      continue;
    }
    const bool is_object = StartsWordNoCase(line, "object");
    const bool is_inherited = StartsWordNoCase(line, "inherited");
    const bool is_inline = StartsWordNoCase(line, "inline");
    if (is_object || is_inherited || is_inline) {
      // The lengths skip the keyword: six letters for object and inline, nine for inherited.
      std::string_view rest = Trim(line.substr(is_object ? 6 : is_inherited ? 9 : 6));
      // Drops a bracketed suffix, so "Edit1: TEdit [2]" becomes "Edit1: TEdit".
      if (const std::size_t bracket = rest.find(" ["); bracket != std::string_view::npos) {
        rest = Trim(rest.substr(0, bracket));
      }
      FormComponent component;
      if (const std::size_t colon = rest.find(':'); colon != std::string_view::npos) {
        component.name = Trim(rest.substr(0, colon));
        component.class_name = Trim(rest.substr(colon + 1));
      } else {
        // Without a colon the whole rest is the class, and the component has no name.
        component.class_name = rest;
      }
      if (component.class_name.empty()) throw ELayoutError("an object without a class", at + 1);
      // An empty stack with components present means the root has ended; a form has one root.
      if (open.empty() && !components_.empty()) {
        throw ELayoutError("a second object after the form's end", at + 1);
      }
      component.line = static_cast<std::uint32_t>(at);
      component.owner = open.empty() ? -1 : open.back();
      component.inherited = is_inherited || is_inline;
      // components_ and children grow together, so one index serves both. Owners come before their
      // children.
      const auto index = static_cast<std::uint32_t>(components_.size());
      if (!open.empty()) children[static_cast<std::size_t>(open.back())].push_back(index);
      components_.push_back(component);
      children.emplace_back();
      open.push_back(static_cast<std::int32_t>(index));
      ++at;
      continue;
    }
    if (EqualsNoCase(line, "end")) {
      if (open.empty()) throw ELayoutError("an end without its object", at + 1);
      open.pop_back();
      ++at;
      continue;
    }
    const Splitter split = SplitProperty(line);
    if (!split.ok || open.empty()) {
      throw ELayoutError("neither an object, a property nor an end", at + 1);
    }
    FormProperty property{split.name, split.value, 0, 0, ValueShape::Plain};
    const std::size_t next = ReadValue(text, at, property);
    FormComponent& owner = components_[static_cast<std::size_t>(open.back())];
    // An object's properties must lie side by side in properties_, since they are reached by a
    // start and a count.
    if (owner.property_count == 0) {
      owner.first_property = static_cast<std::uint32_t>(properties_.size());
    } else if (owner.first_property + owner.property_count != properties_.size()) {
      // A property after a child object: kept with the object's own, moved last.
      std::vector<FormProperty> own(
          properties_.begin() + owner.first_property,
          properties_.begin() + owner.first_property + owner.property_count);
      // With two properties at 0 and 1 and a child's three at 2 to 4, a further one finds 0 + 2
      // unequal to 5: the two are copied to 5 and 6, the new one goes to 7, and the start becomes
      // 5. The old places are no longer referred to. The copy through own is needed because a
      // vector cannot insert a range of itself.
      owner.first_property = static_cast<std::uint32_t>(properties_.size());
      properties_.insert(properties_.end(), own.begin(), own.end());
    }
    properties_.push_back(property);
    ++owner.property_count;
    at = next;
  }
  if (components_.empty()) throw ELayoutError("no object in the form text", 1);
  if (!open.empty()) {
    throw ELayoutError("the object " +
                           std::string(components_[static_cast<std::size_t>(open.back())].name) +
                           " has no end",
                       text.size());
  }
  // Names looked up by others (a menu, an associate, an image list) are found in a sorted index:
  // a form of many components must not search them all for each.
  by_name_.reserve(components_.size());
  for (std::size_t i = 0; i < components_.size(); ++i) {
    if (!components_[i].name.empty()) by_name_.push_back(static_cast<std::uint32_t>(i));
  }
  // The stable sort keeps components of equal name in creation order, so FindByName returns the
  // earliest.
  std::stable_sort(by_name_.begin(), by_name_.end(), [this](std::uint32_t a, std::uint32_t b) {
    return NameBefore(components_[a].name, components_[b].name);
  });
  // Lays the children out owner by owner; first_child and child_count mark each owner's stretch.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    components_[i].first_child = static_cast<std::uint32_t>(children_.size());
    components_[i].child_count = static_cast<std::uint32_t>(children[i].size());
    children_.insert(children_.end(), children[i].begin(), children[i].end());
  }
}

const FormProperty* FormModel::Find(std::size_t component, std::string_view name) const {
  const FormProperty* found = nullptr;
  // The search runs to the end without a break so that the last setting wins.
  for (const FormProperty* p = PropertiesBegin(component); p != PropertiesEnd(component); ++p) {
    if (EqualsNoCase(p->name, name)) found = p;
  }
  return found;
}

std::int64_t FormModel::FindByName(std::string_view name) const {
  // Components without a name are not in the index, so an empty name finds nothing.
  if (name.empty()) return -1;
  const auto at = std::lower_bound(by_name_.begin(), by_name_.end(), name,
                                   [this](std::uint32_t c, std::string_view wanted) {
                                     return NameBefore(components_[c].name, wanted);
                                   });
  // lower_bound gives the first name not before the wanted one, which may be a different name.
  if (at == by_name_.end() || !EqualsNoCase(components_[*at].name, name)) return -1;
  return *at;
}

std::vector<std::string_view> FormModel::ListItems(const FormProperty& property) const {
  std::vector<std::string_view> items;
  if (property.shape != ValueShape::List) return items;
  if (property.first_line == property.last_line) return items;  // "()"
  for (std::size_t line = property.first_line + 1; line <= property.last_line; ++line) {
    std::string_view item = Trim((*text_)[line]);
    // The last line may hold an item and the list's closer together, as in 'b'), so the brackets
    // are cut off first. A closer alone leaves an empty item, which is skipped.
    if (line == property.last_line) {
      while (!item.empty() && item.back() == ')') item.remove_suffix(1);
      item = Trim(item);
    }
    if (item == "(" || item.empty()) continue;
    items.push_back(item);
  }
  return items;
}

std::string FormModel::BinaryBytes(const FormProperty& property) const {
  std::string bytes;
  // The first digit of a pair waits here, also across a line break, until the second makes the
  // byte: 4 and D give 0x4D.
  int high = -1;
  for (std::size_t line = property.first_line; line <= property.last_line; ++line) {
    std::string_view t = Trim((*text_)[line]);
    // The first line of the text also holds the property's name, so only the part after " = " is
    // read.
    if (line == property.first_line) t = property.value;
    for (const char c : t) {
      if (c == '{' || c == '}' || c == ' ') continue;
      const int digit = HexDigit(c);
      if (digit < 0) throw ELayoutError("a binary value with a bad digit", line + 1);
      if (high < 0) {
        high = digit;
      } else {
        bytes.push_back(static_cast<char>(high << 4 | digit));
        high = -1;
      }
    }
  }
  return bytes;
}

std::vector<std::vector<FormProperty>> FormModel::CollectionItems(
    const FormProperty& property) const {
  std::vector<std::vector<FormProperty>> items;
  if (property.shape != ValueShape::Collection || property.first_line == property.last_line) {
    return items;
  }
  std::size_t line = property.first_line + 1;
  while (line <= property.last_line) {
    const std::string_view t = Trim((*text_)[line]);
    if (t == "item" || t.starts_with("item [")) {
      items.emplace_back();
      ++line;
      continue;
    }
    const Splitter split = SplitProperty(t);
    if (split.ok && !items.empty()) {
      FormProperty inner{split.name, split.value, 0, 0, ValueShape::Plain};
      // Reading the whole value at once jumps over nested blocks, so the item lines of an inner
      // collection do not start items here. The line numbers stored in inner count from the start
      // of the text, so it can be passed to the readers of this class.
      line = ReadValue(*text_, line, inner);
      items.back().push_back(inner);
      continue;
    }
    // Passes over what is neither an item's start nor a property, such as "end" and "end>".
    ++line;
  }
  return items;
}

}  // namespace lumivex
