// Tests of the process-level calls: opening documents, memory and version facts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/platform.h"

namespace {

TEST(PlatformSystem, ProcessFacts) {
    EXPECT_GT(plat::resident_memory(), 1024u * 1024u);  // a running process holds at least a MiB
    EXPECT_GE(plat::os_version_code(), 1000);
}

TEST(PlatformSystem, OpeningADocumentWithoutAnOpenerFailsAtOnce) {
    const char* old_path = std::getenv("PATH");
    // Copied before setenv, which may invalidate the pointer that getenv returned.
    const std::string saved = old_path ? old_path : "";
    // With no xdg-open on the search path, the call has to return false and name the program in
    // its error.
    setenv("PATH", "/nonexistent-velmoor-bin", 1);
    EXPECT_FALSE(plat::open_document("readme.txt"));
    EXPECT_NE(plat::last_error().find("xdg-open"), std::string::npos);
    setenv("PATH", saved.c_str(), 1);
}

TEST(PlatformSystem, MessageBoxWithoutInitAnswersLikeHeadless) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(plat::message_box("T", "a\r\nb", plat::box_buttons::yes_no), plat::box_answer::no);
    EXPECT_EQ(plat::message_box("T", "", plat::box_buttons::ok), plat::box_answer::ok);
    // The \r\n inside a text comes out as one " | ", so each box stays on a single line; an empty
    // text still gives its line, ending in a space.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "velmoor: note: message box: T: a | b\nvelmoor: note: message box: T: \n");
}

}  // namespace
