#include "platform/files/name_order.h"

#include <langinfo.h>
#include <locale.h>
#include <wctype.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>

namespace pp {
namespace {

char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAsciiAlnum(char32_t c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// <0, 0, >0 comparing the digit runs a[i..) and b[j..); advances i and j.
int CompareDigitRuns(const std::string& a, size_t& i, const std::string& b, size_t& j) {
  while (i < a.size() && a[i] == '0') ++i;
  while (j < b.size() && b[j] == '0') ++j;
  size_t si = i, sj = j;
  while (i < a.size() && IsDigit(a[i])) ++i;
  while (j < b.size() && IsDigit(b[j])) ++j;
  if (i - si != j - sj) return (i - si) < (j - sj) ? -1 : 1;
  return a.compare(si, i - si, b, sj, j - sj);
}

int NaturalCompare(const std::string& a, const std::string& b) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (IsDigit(a[i]) && IsDigit(b[j])) {
      if (int c = CompareDigitRuns(a, i, b, j)) return c;
      continue;
    }
    char ca = FoldAscii(a[i]), cb = FoldAscii(b[j]);
    if (ca != cb) return (unsigned char)ca < (unsigned char)cb ? -1 : 1;
    ++i;
    ++j;
  }
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return 0;
}

// The code point of the well-formed UTF-8 sequence at s[i], advancing i
// past it; U+FFFD for a byte that starts none, advancing i by one.
char32_t DecodeUtf8(const std::string& s, size_t& i) {
  const auto byte = [&](size_t k) { return k < s.size() ? (unsigned char)s[k] : 0u; };
  const unsigned lead = byte(i);
  int length = lead < 0x80   ? 1
               : lead < 0xC2 ? 0
               : lead < 0xE0 ? 2
               : lead < 0xF0 ? 3
               : lead < 0xF5 ? 4
                             : 0;
  char32_t c = length == 1   ? lead
               : length == 2 ? lead & 0x1F
               : length == 3 ? lead & 0x0F
                             : lead & 0x07;
  for (int k = 1; k < length; ++k) {
    const unsigned next = byte(i + k);
    if ((next & 0xC0) != 0x80) length = 0;
    c = (c << 6) | (next & 0x3F);
  }
  // Overlong forms, surrogates and code points past U+10FFFF.
  if ((length == 3 && (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF))) ||
      (length == 4 && (c < 0x10000 || c > 0x10FFFF)))
    length = 0;
  if (length == 0) {
    ++i;
    return 0xFFFD;
  }
  i += size_t(length);
  return c;
}

// A run of digits as digits whose byte order is the run's value: the count
// of the length's digits, the length, then the digits without leading zeros.
void AppendNumber(const std::string& name, size_t& i, std::string& out) {
  while (i < name.size() && name[i] == '0') ++i;
  const size_t start = i;
  while (i < name.size() && IsDigit(name[i])) ++i;
  const std::string length = std::to_string(i - start);
  out += std::to_string(length.size());
  out += length;
  out.append(name, start, i - start);
}

// A symbol as its code point, spelled as a number is but after a '0',
// which no number starts with: before every number, and so before every
// letter.
void AppendSymbol(char32_t c, std::string& out) {
  const std::string digits = std::to_string(unsigned(c));
  out += '0';
  out += char('0' + digits.size());
  out += digits;
}

}  // namespace

bool NaturalLess(const std::string& a, const std::string& b) {
  int c = NaturalCompare(a, b);
  return c != 0 ? c < 0 : a < b;
}

struct NameOrder::Collation {
  explicit Collation(locale_t l) : locale(l), combining(wctype_l("combining", l)) {}
  ~Collation() { freelocale(locale); }
  Collation(const Collation&) = delete;
  Collation& operator=(const Collation&) = delete;

  // Spaces, punctuation and symbols, which the collation would skip over or
  // rank apart; accents and other combining marks stay with their letter.
  bool IsSymbol(char32_t c) const {
    if (c < 0x80) return !IsAsciiAlnum(c);
    const auto w = wint_t(c);
    return (iswpunct_l(w, locale) || iswspace_l(w, locale) || iswcntrl_l(w, locale)) &&
           !(combining && iswctype_l(w, combining, locale));
  }

  locale_t locale;
  wctype_t combining;
};

NameOrder::NameOrder() = default;
NameOrder::~NameOrder() = default;
NameOrder::NameOrder(NameOrder&&) noexcept = default;
NameOrder& NameOrder::operator=(NameOrder&&) noexcept = default;

NameOrder::NameOrder(const std::string& locale) {
  if (locale.empty() || locale == "C" || locale == "POSIX" || locale.rfind("C.", 0) == 0) return;
  locale_t l = newlocale(LC_COLLATE_MASK | LC_CTYPE_MASK, locale.c_str(), locale_t(0));
  if (!l) return;
  if (std::strcmp(nl_langinfo_l(CODESET, l), "UTF-8") != 0) {
    freelocale(l);
    return;
  }
  collation_ = std::make_unique<Collation>(l);
}

std::string NameOrder::EnvironmentLocale() {
  for (const char* variable : {"LC_ALL", "LC_COLLATE", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value && *value) return value;
  }
  return "C";
}

const NameOrder& NameOrder::User() {
  static const NameOrder order(EnvironmentLocale());
  return order;
}

// Appends the collation key of name to keys; `spelled` and `room` are
// buffers reused from name to name.
void NameOrder::AppendKey(const std::string& name, Buffers& buffers, std::string& keys) const {
  std::string& spelled = buffers.spelled;
  std::vector<char>& room = buffers.room;
  spelled.clear();
  for (size_t i = 0; i < name.size();) {
    if (IsDigit(name[i])) {
      AppendNumber(name, i, spelled);
      continue;
    }
    const size_t start = i;
    const char32_t c = DecodeUtf8(name, i);
    if (collation_->IsSymbol(c))
      AppendSymbol(c, spelled);
    else
      spelled.append(name, start, i - start);
  }
  // strxfrm writes into `room` first, made large enough for the usual four
  // levels of weights and kept from name to name.
  if (room.size() < spelled.size() * 6 + 16) room.resize(spelled.size() * 6 + 16);
  size_t length = strxfrm_l(room.data(), spelled.c_str(), room.size(), collation_->locale);
  if (length >= room.size()) {
    room.resize(length + 1);
    strxfrm_l(room.data(), spelled.c_str(), room.size(), collation_->locale);
  }
  keys.append(room.data(), length);
}

bool NameOrder::Less(const std::string& a, const std::string& b) const {
  if (!collation_) return NaturalLess(a, b);
  Buffers buffers;
  std::string key_a, key_b;
  AppendKey(a, buffers, key_a);
  AppendKey(b, buffers, key_b);
  const int c = key_a.compare(key_b);
  return c != 0 ? c < 0 : a < b;
}

void NameOrder::Sort(std::vector<std::string>& names) const {
  if (!collation_) {
    std::sort(names.begin(), names.end(), NaturalLess);
    return;
  }
  // The keys one after another in one string, each name's place in it.
  struct Keyed {
    size_t at, length, name;
  };
  std::string keys;
  keys.reserve(names.size() * 128);
  Buffers buffers;
  std::vector<Keyed> keyed(names.size());
  for (size_t i = 0; i < names.size(); ++i) {
    const size_t at = keys.size();
    AppendKey(names[i], buffers, keys);
    keyed[i] = {at, keys.size() - at, i};
  }
  std::sort(keyed.begin(), keyed.end(), [&](const Keyed& a, const Keyed& b) {
    const int c = std::string_view(keys)
                      .substr(a.at, a.length)
                      .compare(std::string_view(keys).substr(b.at, b.length));
    return c != 0 ? c < 0 : names[a.name] < names[b.name];
  });
  std::vector<std::string> sorted;
  sorted.reserve(names.size());
  for (const Keyed& k : keyed) sorted.push_back(std::move(names[k.name]));
  names = std::move(sorted);
}

}  // namespace pp
