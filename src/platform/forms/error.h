#pragma once
// Run-time errors with the platform's numbers (380 invalid property value, 381 invalid index,
// 382 not settable while running, 5 invalid argument, 6 overflow), raised as C++ exceptions.
#include "platform/codepage/codepage.h"

#include <stdexcept>
#include <string>

namespace forms {

class Error : public std::runtime_error {
public:
  Error(int number, std::u16string description, std::u16string source = {})
      : std::runtime_error(std::to_string(number) + " " + win::toUtf8(description)), Number(number),
        Description(std::move(description)), Source(std::move(source)) {}
  int Number;
  std::u16string Description;
  std::u16string Source;
};

} // namespace forms
