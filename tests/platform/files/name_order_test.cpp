#include "platform/files/name_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace pp {
namespace {

using Names = std::vector<std::string>;

// The locales the desktop's order is checked under; the test command
// generates them. A missing one fails here, loudly, rather than letting the
// order fall back to the plain one unseen.
const char* const kLocales[] = {"en_US.UTF-8", "de_DE.UTF-8"};

NameOrder Installed(const char* locale) {
  NameOrder order(locale);
  EXPECT_TRUE(order.Collates()) << "locale " << locale
                                << " is not installed: run scripts/test as root, or locale-gen";
  return order;
}

// names sorted from several starting orders, which must all agree.
Names Sorted(const NameOrder& order, Names names) {
  Names reversed(names.rbegin(), names.rend()), rotated = names;
  std::rotate(rotated.begin(), rotated.begin() + long(rotated.size() / 2), rotated.end());
  order.Sort(names);
  order.Sort(reversed);
  order.Sort(rotated);
  EXPECT_EQ(reversed, names);
  EXPECT_EQ(rotated, names);
  for (size_t i = 0; i + 1 < names.size(); ++i) {
    EXPECT_TRUE(order.Less(names[i], names[i + 1])) << names[i] << " < " << names[i + 1];
    EXPECT_FALSE(order.Less(names[i + 1], names[i])) << names[i + 1] << " < " << names[i];
  }
  return names;
}

// Each case is written in the order the desktop's file manager shows; the
// two locales rank these names alike.
const Names kDesktopOrders[] = {
    // The leading-dot name sorts among the names that start with a
    // punctuation mark, before digits and letters.
    {".hidden", "_x", "9", "10", "a", "ä", "B", "é", "Z", "中"},
    // Case and accents count after the letters themselves: an accent or a
    // capital decides only between names otherwise equal.
    {"apfel.jpg", "Äpfel.jpg", "Photo.jpg", "photo.png", "Strase.jpg", "Strasse.jpg", "Straße.jpg",
     "Zebra.jpg"},
    {"cafe.jpg", "café.jpg", "cafe1.jpg", "cafe2.jpg", "cafe10.jpg", "Cafe11.jpg"},
    // Numbers by value, wherever they stand; leading zeros count last.
    {"0", "00", "1", "99999999999999999999", "100000000000000000000", "img02.png", "img2.png",
     "IMG3.png", "img10.png", "x9y9", "x9y10", "x10y1"},
    // Spaces, punctuation and symbols: before digits and letters, among
    // themselves by code point.
    {"#z", "$.jpg", "(1).jpg", "-x", "€.jpg", "9", "a", "a 1.jpg", "a-1.jpg", "a.jpg", "a_1.jpg",
     "ab.jpg"},
};

TEST(NameOrder, SortsAsTheDesktopDoesUnderEnglishAndGermanLocales) {
  for (const char* locale : kLocales) {
    SCOPED_TRACE(locale);
    const NameOrder order = Installed(locale);
    for (const Names& expected : kDesktopOrders) EXPECT_EQ(Sorted(order, expected), expected);
  }
}

// The "C" locale and everything that falls back to it sort as the folder
// listing always did.
TEST(NameOrder, PlainLocalesKeepTheNaturalOrder) {
  const Names names = {"é", "Z", "_x", "10", "中", ".hidden", "a", "B", "ä", "9"};
  const Names natural = {".hidden", "9", "10", "_x", "a", "B", "Z", "ä", "é", "中"};
  for (const char* locale : {"C", "POSIX", "C.UTF-8", "C.utf8", "", "xx_YY.UTF-8", "en_US"}) {
    SCOPED_TRACE(locale);
    const NameOrder order(locale);
    EXPECT_FALSE(order.Collates());
    EXPECT_EQ(Sorted(order, names), natural);
  }
  EXPECT_EQ(Sorted(NameOrder(), names), natural);
}

// Bytes that are not UTF-8 (a Latin-1 name, cut or overlong sequences,
// surrogates, code points past U+10FFFF) neither crash the key nor leave
// the order to chance: each such byte sorts as U+FFFD, a symbol.
TEST(NameOrder, NamesThatAreNotUtf8HaveOneOrder) {
  const Names names = {"caf\xE9.jpg",
                       "cafe.jpg",
                       "\xFF",
                       "\xC3",
                       "\xC3(",
                       "\xC0\xAF",
                       "\xED\xA0\x80",
                       "\xF4\x90\x80\x80",
                       "\xE2\x82",
                       "x\x80y",
                       "caf\xC3\xA9.jpg",
                       "9\xFE"
                       "10",
                       "a",
                       "\xEF\xBF\xBD.jpg"};
  for (const char* locale : kLocales) {
    SCOPED_TRACE(locale);
    const NameOrder order = Installed(locale);
    const Names sorted = Sorted(order, names);
    // A strict order over the lot: exactly one of a < b and b < a.
    for (const std::string& a : names)
      for (const std::string& b : names)
        if (a != b) {
          EXPECT_NE(order.Less(a, b), order.Less(b, a)) << a << " / " << b;
        }
    const auto at = [&](const std::string& name) {
      return std::find(sorted.begin(), sorted.end(), name) - sorted.begin();
    };
    // The Latin-1 é counts as a symbol: after "caf", before every letter.
    EXPECT_LT(at("caf\xE9.jpg"), at("cafe.jpg"));
    EXPECT_LT(at("cafe.jpg"), at("caf\xC3\xA9.jpg"));
    EXPECT_LT(at("\xFF"), at("a"));
  }
}

class EnvironmentLocale : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : kVariables)
      if (const char* value = std::getenv(name)) saved_.emplace_back(name, value);
  }
  void TearDown() override {
    for (const char* name : kVariables) unsetenv(name);
    for (const auto& [name, value] : saved_) setenv(name.c_str(), value.c_str(), 1);
  }
  static void Set(const char* all, const char* collate, const char* lang) {
    const char* values[] = {all, collate, lang};
    for (int i = 0; i < 3; ++i) {
      if (values[i])
        setenv(kVariables[i], values[i], 1);
      else
        unsetenv(kVariables[i]);
    }
  }
  static constexpr const char* kVariables[] = {"LC_ALL", "LC_COLLATE", "LANG"};
  std::vector<std::pair<std::string, std::string>> saved_;
};

// LC_ALL, then LC_COLLATE, then LANG, as POSIX reads them; one that is
// set but empty counts as unset.
TEST_F(EnvironmentLocale, IsTheFirstOfLcAllLcCollateAndLangThatIsSet) {
  const struct {
    const char *all, *collate, *lang, *locale;
  } cases[] = {
      {"de_DE.UTF-8", "en_US.UTF-8", "fr_FR.UTF-8", "de_DE.UTF-8"},
      {nullptr, "en_US.UTF-8", "fr_FR.UTF-8", "en_US.UTF-8"},
      {"", "", "fr_FR.UTF-8", "fr_FR.UTF-8"},
      {"", nullptr, nullptr, "C"},
      {nullptr, nullptr, nullptr, "C"},
  };
  for (const auto& c : cases) {
    Set(c.all, c.collate, c.lang);
    EXPECT_EQ(NameOrder::EnvironmentLocale(), c.locale);
  }
}

}  // namespace
}  // namespace pp
