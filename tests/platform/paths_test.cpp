/*
 * Paths are split and converted as plain bytes, and the results are compared byte for byte. Names
 * that are not valid UTF-8 are among the cases, since a file name may hold them.
 */
#include "platform/paths.h"

#include <gtest/gtest.h>

namespace lumivex {
namespace {

// The slash alone separates; a backslash is part of the name. A path that ends in a slash has an
// empty name.
TEST(FileNameOf, IsWhatFollowsTheLastSeparatorAsBytes) {
  struct Case {
    const char* path;
    const char* name;
  };
  for (const Case& c :
       {Case{"plain.pas", "plain.pas"}, Case{"/tmp/out/MyForm.pas", "MyForm.pas"}, Case{"dir/", ""},
        Case{"a\\b.pas", "a\\b.pas"}, Case{"Unit\xE9\x80.pas", "Unit\xE9\x80.pas"},
        Case{"f\xC3\xA9/Unit\xC3\xA9.pas", "Unit\xC3\xA9.pas"}, Case{"forms.d/Unit1", "Unit1"}}) {
    EXPECT_EQ(FileNameOf(c.path), c.name) << c.path;
  }
}

// A dot at the start of a name begins no extension, so ".dfm" stays whole, and a dot in a folder's
// name does not count.
TEST(StemOf, IsTheFileNameWithoutItsLastExtension) {
  struct Case {
    const char* path;
    const char* stem;
  };
  for (const Case& c : {Case{"/f/About.dfm", "About"}, Case{"two.dots.dfm", "two.dots"},
                        Case{"NoExt", "NoExt"}, Case{"/forms/.dfm", ".dfm"}, Case{"a.", "a"},
                        Case{"forms.d/Unit1", "Unit1"}, Case{"dir/", ""}}) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(StemOf(c.path), c.stem);
  }
}

TEST(PathOf, KeepsTheBytesOfANameBothWays) {
  for (const std::string name : {"plain.pas", "/tmp/Fen\xC3\xAAtre/Unit1.pas", "odd\xE9\x80.dfm"}) {
    EXPECT_EQ(NameOf(PathOf(name)), name);
    EXPECT_EQ(NameOf(PathOf(name).filename()), FileNameOf(name));
  }
}

}  // namespace
}  // namespace lumivex
