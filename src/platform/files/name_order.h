#pragma once

#include <memory>
#include <string>
#include <vector>

namespace pp {

// Natural name order: ASCII case folded, runs of digits compared as numbers
// ("img2" before "img10"); names equal that way fall back to byte order.
bool NaturalLess(const std::string& a, const std::string& b);

// The order a folder's names are shown in, as the desktop's file manager
// shows them. Under a UTF-8 locale: the locale's collation (case and
// accents as it ranks them), with runs of ASCII digits compared by their
// value, and every space, punctuation mark and symbol taken as a character
// of its own that comes before digits and letters, among themselves by code
// point. The locale's collation alone would skip them, so "_x" would sort
// as "x" and ".hidden" as "hidden"; the file manager puts them first, and
// a hidden (dot) name sorts among them as it does in the plain order.
// Bytes that are not UTF-8 count as U+FFFD, one a byte; names still equal
// then go by their bytes, so any set of names has one order.
// The plain order, that of the "C" and "POSIX" locales, is NaturalLess.
class NameOrder {
 public:
  // The plain order.
  NameOrder();
  // The order of `locale` ("de_DE.UTF-8"). "C", "POSIX", "C.<codeset>", and
  // a locale that is not installed or whose character set is not UTF-8,
  // give the plain order.
  explicit NameOrder(const std::string& locale);
  ~NameOrder();
  NameOrder(NameOrder&&) noexcept;
  NameOrder& operator=(NameOrder&&) noexcept;

  // The locale the environment names for collation, as POSIX reads it: the
  // first of LC_ALL, LC_COLLATE and LANG that is set and not empty; "C"
  // when none is.
  static std::string EnvironmentLocale();
  // The order of the environment's locale, looked up once, on first use.
  static const NameOrder& User();

  // True when a locale's collation orders the names, false for the plain order.
  bool Collates() const { return collation_ != nullptr; }
  bool Less(const std::string& a, const std::string& b) const;
  // Sorts names, each name's collation key made once.
  void Sort(std::vector<std::string>& names) const;

 private:
  struct Collation;
  struct Buffers {
    std::string spelled;
    std::vector<char> room;
  };
  void AppendKey(const std::string& name, Buffers& buffers, std::string& keys) const;

  std::unique_ptr<Collation> collation_;
};

}  // namespace pp
