#include "writer/PartNames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kwc2hx {
namespace {

TEST(PartNames, SanitizeReplacesWhatCouldSteerOrBreakAPath) {
  struct Case {
    std::string name;
    std::string stem;
  };
  const Case cases[] = {
      {"Wing L.2:a", "Wing_L_2_a"},
      {"", ""},
      {"../../etc/passwd", "______etc_passwd"},
      {"C:\\Windows\\x", "C__Windows_x"},
      {"a<b>c\"d|e?f*g", "a_b_c_d_e_f_g"},
      {std::string("t\0a\tb\x1f"
                   "c",
                   7),
       "t_a_b_c"},
      {"Fl\xfcgel \x80\x7f", "Fl\xfcgel_\x80\x7f"},  // bytes 0x7F and above stay
      {"CON", "_CON"},
      {"con", "_con"},
      {"Nul", "_Nul"},
      {"COM1", "_COM1"},
      {"lpt9", "_lpt9"},
      {"COM0", "_COM0"},
      {"lpt0", "_lpt0"},
      {"COM\xb9", "_COM\xb9"},  // COM and LPT with a superscript 1, 2 or 3 are devices too
      {"lpt\xb2", "_lpt\xb2"},
      {"Com\xb3", "_Com\xb3"},
      {"COM\xbc", "COM\xbc"},
      {"CONIN$", "_CONIN$"},
      {"conout$", "_conout$"},
      {"CONIN", "CONIN"},
      {"COM10", "COM10"},
      {"CON.txt", "CON_txt"},
      {"AUX ", "AUX_"},
      {"PRN:", "PRN_"},
      {"CONSOLE", "CONSOLE"},
  };
  for (const Case& c : cases) EXPECT_EQ(SanitizePartName(c.name), c.stem) << "name " << c.name;
}

TEST(PartNames, StemsOfOneRunNeverCollideIgnoringCase) {
  struct Case {
    std::vector<std::string> asked;
    std::vector<std::string> given;
  };
  const Case cases[] = {
      {{"Wheel", "Wheel", "Wheel"}, {"Wheel", "Wheel_2", "Wheel_3"}},
      {{"Wheel", "WHEEL", "wheel_2"}, {"Wheel", "WHEEL_2", "wheel_2_2"}},
      {{"Wing_L", "Wing_L_2", "Wing_L"}, {"Wing_L", "Wing_L_2", "Wing_L_3"}},
      {{"", "", "_2"}, {"", "_2", "_2_2"}},
      {{"Fin", "Tail"}, {"Fin", "Tail"}},
      // Windows folds the accented letters of its code page as well.
      {{"\xc9l\xe8ve", "\xe9l\xe8ve"}, {"\xc9l\xe8ve", "\xe9l\xe8ve_2"}},
      {{"Fl\xfcgel", "FL\xdcGEL"}, {"Fl\xfcgel", "FL\xdcGEL_2"}},
      {{"\x8c", "\x9c", "\x8a", "\x9a", "\x8e", "\x9e", "\x9f", "\xff"},
       {"\x8c", "\x9c_2", "\x8a", "\x9a_2", "\x8e", "\x9e_2", "\x9f", "\xff_2"}},
      // The multiplication and division signs and the sharp s have no other case.
      {{"\xd7", "\xf7", "\xdf"}, {"\xd7", "\xf7", "\xdf"}},
  };
  for (const Case& c : cases) {
    UniqueStems stems;
    std::vector<std::string> given;
    for (const std::string& stem : c.asked) given.push_back(stems.Claim(stem, 0));
    EXPECT_EQ(given, c.given);
  }
}

TEST(PartNames, StemsReservedForOtherProjectsAreNotHandedOut) {
  UniqueStems stems;
  stems.Reserve("Fuselage");
  stems.Reserve("fuselage_2");
  EXPECT_EQ(stems.Claim("FUSELAGE", 0), "FUSELAGE_3");
  EXPECT_EQ(stems.Claim("Wing", 0), "Wing");
}

// A part of stem S and P polygons writes S.hxc and S_0.hxp to S_{P-1}.hxp: a file kept stops the stem
// only when it is one of those, whatever its letter case.
TEST(PartNames, FilesKeptStopOnlyTheStemsWhoseFilesTheyAre) {
  struct Case {
    std::vector<std::string> kept;
    std::string stem;
    std::size_t polygons;
    bool taken;
  };
  const Case cases[] = {
      {{"Wing.hxc"}, "Wing", 0, true},
      {{"WING.HXC"}, "wing", 3, true},
      {{"Wing_7.hxp"}, "Wing", 5, false},
      {{"Wing_7.hxp"}, "Wing", 7, false},
      {{"Wing_7.hxp"}, "Wing", 8, true},
      {{"wing_0.HXP"}, "Wing", 1, true},
      {{"Wing_0.hxp"}, "Wing", 0, false},
      {{"Wing_9.hxp", "Wing_2.hxp", "Wing_5.hxp"}, "Wing", 3, true},
      {{"Wing_2_0.hxp"}, "Wing_2", 1, true},
      {{"Wing_2_0.hxp"}, "Wing", 100, false},
      {{"_0.hxp"}, "", 1, true},
      {{"\xc9l\xe8ve_0.hxp"}, "\xe9l\xe8ve", 1, true},
      // Names no part writes: a leading zero, no number, another extension, a number beyond any part's.
      {{"Wing_07.hxp", "Wing_x.hxp", "Wing_.hxp", "Wing.hxp", "Wing_0.txt", "Wing.hxa"}, "Wing", 100, false},
      {{"Wing_1234567890123456789.hxp"}, "Wing", ~std::size_t{0}, false},
  };
  for (const Case& c : cases) {
    UniqueStems stems;
    for (const std::string& name : c.kept) stems.ReserveFile(name);
    EXPECT_EQ(stems.Taken(c.stem, c.polygons), c.taken)
        << c.kept.front() << " for " << c.stem << " of " << c.polygons << " polygons";
  }
}

TEST(PartNames, AClaimMovesOnPastTheFilesKept) {
  UniqueStems stems;
  stems.ReserveFile("Wing_7.hxp");
  stems.ReserveFile("Wing_2.hxc");
  EXPECT_EQ(stems.Claim("Wing", 5), "Wing");
  EXPECT_EQ(stems.Claim("Wing", 8), "Wing_3");
}

}  // namespace
}  // namespace kwc2hx
