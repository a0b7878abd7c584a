#pragma once
// Window designs: one text file per window, resources/forms/<FormName>.form, embedded at build.
//
//   # a comment
//   Begin Form FrmMain2            a block: Begin <type> <name>, ended by End
//     Caption = "Form1"            a quoted text ("" stands for one quote mark)
//     ClientWidth = 9540           numbers: decimal, -12, 8.25, &H00FFFF& (hexadecimal)
//     Visible = False              True / False
//     Font = "Comic Sans MS", 8.25, Bold    name, points, then Bold Italic Underline Strikethru
//     Picture = "EMOTICON/smile"   a picture: resource type / name
//     Begin Label Label1 ... End   child controls, in order: later ones lie above earlier ones
//   End
//
// Positions and sizes are twips (15 per pixel), relative to the parent's client area.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace forms {

struct DesignValue {
  std::u16string text; // without quotes for a quoted text
  bool quoted = false;
};

// A block's keys and values, in file order.
using DesignProperties = std::vector<std::pair<std::u16string, DesignValue>>;
// The value of a key, whose name matches ignoring ASCII case; nullptr when there is none.
const DesignValue* findDesignValue(const DesignProperties& properties, std::u16string_view key);

struct DesignBlock {
  std::u16string type;
  std::u16string name;
  DesignProperties properties;
  std::vector<DesignBlock> children;
  int line = 0;

  const DesignValue* find(std::u16string_view key) const {
    return findDesignValue(properties, key);
  }
};

// Throws std::runtime_error naming the line for a malformed design.
DesignBlock parseDesign(std::string_view utf8Text);
// The embedded design of a form; throws when there is none.
DesignBlock loadDesign(std::u16string_view formName);
// The design text of a block (for writing a design back).
std::string formatDesign(const DesignBlock& block, int indent = 0);

// Typed reading of design values; nullopt when the text does not read as that type.
std::optional<std::int32_t> designLong(const DesignValue& v);
std::optional<double> designDouble(const DesignValue& v);
std::optional<bool> designBool(const DesignValue& v);
// A whole-number key of a block (places, sizes, indexes, styles): a real number is taken to the
// nearest whole number, halves to even; `def` when the key is missing, unreadable or out of range.
int designInt(const DesignBlock& block, std::u16string_view key, int def);
DesignValue quotedValue(const std::u16string& text);
DesignValue bareValue(const std::u16string& text);

} // namespace forms
