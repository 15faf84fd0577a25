// The checks of an output before a subcommand's work: an output that is one
// of its inputs, by whatever name or link, is refused; so is one that
// cannot be written. Devices stay outputs. Each case lays out a small
// folder: the input in.txt, another file and a subfolder.

#include "companion/output/file_options.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "test_support.h"

namespace {

using test_support::TempDir;
using test_support::writeFile;

// The message a check threw, or "" when it let the output through.
std::string refusal(const std::function<void()>& check) {
  try {
    // Only std::runtime_error and what derives from it turns into a message. Any other exception
    // leaves this helper and fails the test, so an unexpected kind of error cannot pass for a
    // refusal. A check that throws an empty message would look the same as one that lets the
    // output through.
    check();
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "";
}

// A fresh folder for one case. copy.txt holds the same bytes as in.txt on purpose: a check that
// compared contents instead of the files themselves would refuse it, and the ACopy case would
// fail.
struct Layout {
  Layout() {
    writeFile(folder.file("in.txt"), "the input");
    writeFile(folder.file("copy.txt"), "the input");
    std::filesystem::create_directory(folder.file("sub"));
  }
  std::string at(const std::string& name) const { return folder.file(name); }
  TempDir folder;
};

// A row of either table below. The two tests read refusedAs differently: the first puts the
// input's path and a closing remark after it, the second puts "cannot be written: " before it and
// fills in "@".
struct Case {
  const char* what;
  // Makes the output in the layout and names it; the input is in.txt.
  std::function<std::string(const Layout&)> output;
  std::string refusedAs;  // the message after "--json OUTPUT: ", or "" when let through
};

// The target is stored as written and need not exist. A relative one is resolved from the folder
// that holds the link, not from the working directory. Inside this namespace the function hides
// the link of unistd.h, which makes hard links.
void link(const std::string& target, const std::string& name) {
  std::filesystem::create_symlink(target, name);
}

TEST(OutputOverInput, IsRefusedWhateverTheNameOrLink) {
  const std::string same = "is the same file as the input ";
  const Case cases[] = {
      {"TheInput", [](const Layout& l) { return l.at("in.txt"); }, same},
      {"AnotherPathToIt", [](const Layout& l) { return l.at("sub/../in.txt"); }, same},
      {"ASymbolicLink",
       [](const Layout& l) {
         link("in.txt", l.at("link"));
         return l.at("link");
       },
       same},
      {"AChainOfLinks",
       [](const Layout& l) {
         link("in.txt", l.at("first"));
         // The target is absolute because this link lies in sub, where a bare "first" would be
         // looked up as sub/first.
         link(l.at("first"), l.at("sub/second"));
         return l.at("sub/second");
       },
       same},
      {"AHardLink",
       [](const Layout& l) {
         // A hard link has no target to follow, so resolving the path still gives a name other
         // than in.txt. Only the identity of the file shows that they are the same.
         std::filesystem::create_hard_link(l.at("in.txt"), l.at("hard"));
         return l.at("hard");
       },
       same},
      {"ThroughALinkedFolder",
       [](const Layout& l) {
         // The link leads from sub back to the layout's own folder, so the last part of the
         // output's path is a plain file and only a folder on the way is a link.
         link(l.folder.path().string(), l.at("sub/up"));
         return l.at("sub/up/in.txt");
       },
       same},
      {"ACopy", [](const Layout& l) { return l.at("copy.txt"); }, ""},
      {"ANewFile", [](const Layout& l) { return l.at("new.txt"); }, ""},
      {"ALinkToANewFile",
       [](const Layout& l) {
         link("new.txt", l.at("link"));
         return l.at("link");
       },
       ""},
      {"TheNullDevice", [](const Layout&) { return std::string("/dev/null"); }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Several cases make a link of the same name, and creating one over an existing entry throws,
    // so each case needs its own folder.
    const Layout layout;
    const std::string output = c.output(layout);
    const std::string input = layout.at("in.txt");
    const std::string message = refusal([&] { refuseInputAsOutput("--json", output, {input}); });
    EXPECT_EQ(message, c.refusedAs.empty() ? ""
                                           : "--json " + output + ": " + c.refusedAs + input +
                                                 " (the output would replace it)");
  }
}

// An input not there yet is still refused as an output whose links lead to
// its path; an input that is a device is no file to replace.
TEST(OutputOverInput, ComparesPathsOfFilesNotThereAndLetsDevicesThrough) {
  const Layout layout;
  // The target does not exist, so there is no file whose identity could be compared, only the path
  // the link leads to.
  link("missing.txt", layout.at("link"));
  EXPECT_EQ(
      refusal([&] { refuseInputAsOutput("--out", layout.at("link"), {layout.at("missing.txt")}); }),
      "--out " + layout.at("link") + ": is the same file as the input " + layout.at("missing.txt") +
          " (the output would replace it)");
  EXPECT_EQ(refusal([&] {
              refuseInputAsOutput("--out", layout.at("other.txt"), {layout.at("missing.txt")});
            }),
            "");
  for (const char* device : {"/dev/null", "/dev/stdout"}) {
    SCOPED_TRACE(device);
    EXPECT_EQ(refusal([&] { refuseInputAsOutput("--html", device, {device}); }), "");
  }
  // A file written by default is named without an option.
  EXPECT_EQ(refusal([&] { refuseInputAsOutput("", layout.at("in.txt"), {layout.at("in.txt")}); }),
            layout.at("in.txt") + ": is the same file as the input " + layout.at("in.txt") +
                " (the output would replace it)");
}

TEST(WritableOutput, IsAFileInAFolderThatCanBeWritten) {
  const Case cases[] = {
      {"ANewFile", [](const Layout& l) { return l.at("new.txt"); }, ""},
      {"AnExistingFile", [](const Layout& l) { return l.at("copy.txt"); }, ""},
      {"ALinkToANewFile",
       [](const Layout& l) {
         link("sub/new.txt", l.at("link"));
         return l.at("link");
       },
       ""},
      {"TheNullDevice", [](const Layout&) { return std::string("/dev/null"); }, ""},
      {"AFullDevice", [](const Layout&) { return std::string("/dev/full"); }, ""},
      {"StandardOutput", [](const Layout&) { return std::string("/dev/stdout"); }, ""},
      {"AFolder", [](const Layout& l) { return l.at("sub"); }, "it is a folder"},
      {"ALinkToAFolder",
       [](const Layout& l) {
         link("sub", l.at("link"));
         return l.at("link");
       },
       "it is a folder"},
      {"AMissingFolder", [](const Layout& l) { return l.at("missing/new.txt"); },
       "its folder @/missing: No such file or directory"},
      {"ALinkIntoAMissingFolder",
       [](const Layout& l) {
         // The folder in the message is that of the link's target. The folder holding the link
         // exists and would give no reason to refuse.
         link("missing/new.txt", l.at("link"));
         return l.at("link");
       },
       "its folder @/missing: No such file or directory"},
      {"AFileAsFolder", [](const Layout& l) { return l.at("copy.txt/new.txt"); },
       "Not a directory"},
      {"ALoopOfLinks",
       [](const Layout& l) {
         link("b", l.at("a"));
         link("a", l.at("b"));
         return l.at("a");
       },
       "Too many levels of symbolic links"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Layout layout;
    const std::string output = c.output(layout);
    const std::string message = refusal([&] { requireWritable("--json", output); });
    if (c.refusedAs.empty()) {
      EXPECT_EQ(message, "");
      continue;
    }
    // "@" stands for the layout's folder.
    std::string why = c.refusedAs;
    const size_t at = why.find('@');
    // With the layout in /tmp/x, "its folder @/missing: ..." becomes "its folder /tmp/x/missing:
    // ...".
    if (at != std::string::npos) why.replace(at, 1, layout.folder.path().string());
    EXPECT_EQ(message, "--json " + output + ": cannot be written: " + why);
  }
}

TEST(WritableOutput, IsNotInAReadOnlyFolderNorAReadOnlyFile) {
  // Root is not held back by permission bits, so both refusals below would fail to appear.
  if (geteuid() == 0) GTEST_SKIP() << "root may write anywhere; run as another user to check";
  const Layout layout;
  ASSERT_EQ(chmod(layout.at("copy.txt").c_str(), 0444), 0);
  EXPECT_EQ(refusal([&] { requireWritable("--out", layout.at("copy.txt")); }),
            "--out " + layout.at("copy.txt") + ": cannot be written: Permission denied");
  // Mode 0555 still lets the folder be listed and entered but no entry be created, so the refusal
  // names the folder and not the new file.
  ASSERT_EQ(chmod(layout.at("sub").c_str(), 0555), 0);
  EXPECT_EQ(refusal([&] { requireWritable("--out", layout.at("sub/new.txt")); }),
            "--out " + layout.at("sub/new.txt") + ": cannot be written: its folder " +
                layout.at("sub") + ": Permission denied");
  // Entries can be removed from a folder only while it is writable, so the bit is restored before
  // the layout is cleared away. The check above is an EXPECT, which lets the test reach this line
  // even when it fails.
  chmod(layout.at("sub").c_str(), 0755);
}

}  // namespace
