#pragma once
// The common form of a control's property setter: store the value, show it (a member such as
// a redraw or a relayout, or a callable), then tell the property store that the key changed so
// the window design is saved again.
#include <string>
#include <type_traits>
#include <utility>

namespace controls {

template <class Control, class Field, class Value, class Show>
void setProperty(Control& control, Field& field, Value&& value, Show&& show, const char16_t* key) {
  field = std::forward<Value>(value);
  if constexpr (std::is_member_function_pointer_v<std::decay_t<Show>>)
    (control.*show)();
  else
    show();
  control.PropertyChanged(key);
}

// A setter whose value shows nowhere but in the stored design.
template <class Control, class Field, class Value>
void setProperty(Control& control, Field& field, Value&& value, const char16_t* key) {
  field = std::forward<Value>(value);
  control.PropertyChanged(key);
}

} // namespace controls
