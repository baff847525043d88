// Shared texts: records naming the same text share one copy, which goes with its last holder.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "world/shared_text.h"

using velmoor::shared_text;

TEST(SharedText, HoldersShareOneCopyThatGoesWithTheLastOfThem) {
    const size_t before = shared_text::distinct_texts();
    {
        shared_text a = "gfx/tree.def";
        shared_text b = std::string("gfx/") + "tree.def";  // built apart, the same text
        shared_text c = "gfx/rock.def";
        EXPECT_EQ(a, b);
        EXPECT_EQ(a.view().data(), b.view().data());
        EXPECT_EQ(shared_text::distinct_texts(), before + 2);

        shared_text copied = c;
        shared_text moved = std::move(c);
        EXPECT_TRUE(c.empty());
        c = "gfx/bush.def";
        EXPECT_EQ(copied, "gfx/rock.def");
        EXPECT_EQ(moved, copied);
        EXPECT_EQ(shared_text::distinct_texts(), before + 3);

        // Giving up a text that others hold keeps it; giving up the last holder drops it.
        a = "";
        EXPECT_TRUE(a.empty());
        EXPECT_EQ(b, "gfx/tree.def");
        const shared_text& same = b;
        b = same;
        b = c;
        EXPECT_EQ(b, "gfx/bush.def");
        EXPECT_EQ(shared_text::distinct_texts(), before + 2);
        // The text last asked for may be dropped and asked for again.
        shared_text again = "gfx/tree.def";
        EXPECT_EQ(again, "gfx/tree.def");
    }
    EXPECT_EQ(shared_text::distinct_texts(), before);
}
