/*
 * Peels off the low four bits per pass and prepends each digit, so zero still yields one digit.
 */
#include "host/hex.hpp"

namespace host {

std::string hex(uint32_t value, int digits) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  do {
    text.insert(text.begin(), kDigits[value & 15]);
    value >>= 4;
  } while (value != 0);
  if (static_cast<int>(text.size()) < digits) text.insert(0, digits - text.size(), '0');
  return text;
}

}  // namespace host
