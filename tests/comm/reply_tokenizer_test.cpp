/*
 * Walks one printer reply through the tokenizer. Each next returns the text before its delimiter
 * and consumes both, and nextOfAny stops at whichever listed character comes first. Without a
 * delimiter, next returns all the rest.
 */
#include "comm/reply_tokenizer.h"

#include <gtest/gtest.h>

using tarq::comm::ReplyTokenizer;

namespace {

TEST(ReplyTokenizer, TakesFieldsUpToEachDelimiter) {
    ReplyTokenizer reply("\x1bP1#X0;1;0;1;5;0;9;3;7/23/8/\x1b\\");
    reply.next("\x1bP");
    EXPECT_EQ(reply.next("#X"), "1");
    EXPECT_EQ(reply.next(";"), "0");
    EXPECT_EQ(reply.nextOfAny(";/"), "1");
    for (int i = 0; i < 6; ++i)
        reply.next(";");
    EXPECT_EQ(reply.next("/"), "7");
    EXPECT_EQ(reply.next("/"), "23");
    std::string field;
    EXPECT_TRUE(reply.tryNext("/", field));
    EXPECT_EQ(field, "8");
    // Only the escape and the backslash remain, so tryNext fails and, as the next line shows,
    // consumes nothing.
    EXPECT_FALSE(reply.tryNext("/", field));
    EXPECT_EQ(reply.next("\x1b"), "");
    EXPECT_EQ(reply.next("/"), "\\");
    EXPECT_TRUE(reply.empty());
}

}  // namespace
