#include "platform/forms/control_factory.h"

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

std::u16string lower(std::u16string_view s) {
  std::u16string out(s);
  for (auto& c : out)
    if (c >= u'A' && c <= u'Z')
      c = char16_t(c + 32);
  return out;
}

} // namespace

bool registerControlType(const std::u16string& typeName, ControlFactory factory) {
  factories()[lower(typeName)] = factory;
  return true;
}

std::unique_ptr<Control> makeControl(std::u16string_view typeName) {
  auto& map = factories();
  auto it = map.find(lower(typeName));
  return it == map.end() ? nullptr : it->second();
}

} // namespace forms
