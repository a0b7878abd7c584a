/*
 * Keeps one process-wide table that maps a lowercased type name to a function making a new control
 * of that type. The table starts with the runtime's standard controls. registerControlType adds or
 * replaces an entry, and makeControl looks a name up ignoring ASCII case and calls its maker.
 */
#include "platform/forms/control_factory.h"
#include "platform/text/ascii.h"

#include "platform/forms/command_button.h"
#include "platform/forms/frame.h"
#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/forms/line.h"
#include "platform/forms/list_box.h"
#include "platform/forms/picture_box.h"
#include "platform/forms/text_box.h"
#include "platform/forms/timer.h"

#include <map>

namespace forms {
namespace {

template <class T> std::unique_ptr<Control> make() {
  return std::make_unique<T>();
}

std::map<std::u16string, ControlFactory>& factories() {
  // A function-local static, so registrations from other files' static initializers always find
  // the table already built.
  static std::map<std::u16string, ControlFactory> map{
      {u"label", &make<Label>},
      {u"frame", &make<Frame>},
      {u"textbox", &make<TextBox>},
      {u"listbox", &make<ListBox>},
      {u"commandbutton", &make<CommandButton>},
      {u"picturebox", &make<PictureBox>},
      {u"image", &make<Image>},
      {u"timer", &make<Timer>},
      {u"line", &make<Line>},
  };
  return map;
}

} // namespace

bool registerControlType(const std::u16string& typeName, ControlFactory factory) {
  // A later registration under the same name, in any case, replaces the earlier one.
  factories()[win::lowerAscii(typeName)] = factory;
  return true;
}

std::unique_ptr<Control> makeControl(std::u16string_view typeName) {
  auto& map = factories();
  auto it = map.find(win::lowerAscii(typeName));
  return it == map.end() ? nullptr : it->second();
}

} // namespace forms
