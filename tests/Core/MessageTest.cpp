/*
 * Checks messages as plain values: which fields each constructor fills, how exactly a name or data
 * text must match, and how a message prints. Each test builds its own messages on the stack, so no
 * state is shared and no order is needed. Changes made through To or the variable set are read
 * back from the same object.
 */
#include "Core/Message.h"

#include <gtest/gtest.h>

TEST(MessageTest, ConstructorsFillTheRightFields)
{
    struct Case
    {
        const char* name;
        Message message;
        std::string publisher;
        std::string data;
        int integerParam;
    };
    const Case cases[] = {
        {"default", Message(), "", "", 0},
        {"name", Message("a"), "a", "", 0},
        {"name data", Message("a", "d"), "a", "d", 0},
        {"name int", Message("a", 5), "a", "", 5},
        {"name data int", Message("a", "d", -3), "a", "d", -3},
        {"int", Message(9), "", "", 9},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.publisher, c.message.getPublisher());
        EXPECT_EQ(c.data, c.message.getData());
        EXPECT_EQ(c.integerParam, c.message.getIntegerParam());
        EXPECT_EQ("", c.message.getTargetLayer());
        EXPECT_TRUE(c.message.getVariables().empty());
    }
}

TEST(MessageTest, IsComparesWholeStrings)
{
    const Message message("Click", "ok");
    EXPECT_TRUE(message.is("Click"));
    EXPECT_FALSE(message.is("Clic"));
    EXPECT_FALSE(message.is("Click "));
    EXPECT_FALSE(message.is("click"));
    EXPECT_TRUE(message.is("Click", "ok"));
    EXPECT_FALSE(message.is("Click", "o"));
    EXPECT_FALSE(message.is("Clic", "ok"));
}

TEST(MessageTest, ToSetsTheTargetAndReturnsTheSameMessage)
{
    Message message("m");
    Message& result = message.To("TankLayer");
    EXPECT_EQ(&message, &result);
    EXPECT_EQ("TankLayer", message.getTargetLayer());
    message.setTargetLayer("");
    EXPECT_EQ("", message.getTargetLayer());
}

TEST(MessageTest, VariablesChangeInsideTheMessage)
{
    Message message("m");
    message.getVariables().setInt("wait", 3);
    EXPECT_EQ(3, message.getVariables().getInt("wait"));
    // The copy is taken between two writes: it must keep 3 while the original moves on to 4, so a
    // copied message may not share its variable set with its source.
    const Message copy = message;
    message.getVariables().setInt("wait", 4);
    EXPECT_EQ(3, copy.getVariables().getInt("wait"));
}

TEST(MessageTest, DumpShowsVariablesOnlyWhenThereAreSome)
{
    Message message("Click", "ok", 2);
    message.To("HiddenLayer");
    EXPECT_EQ("Message(\"Click\", \"ok\", 2)", message.Dump());
    message.getVariables().setInt("n", 5);
    // "a" is set after "n" but printed before it, so the dump is not in order of insertion. Each
    // pair ends with a comma and a space, even the last one. The target layer set above does not
    // appear.
    message.getVariables().setString("a", "x y");
    EXPECT_EQ("Message(\"Click\", \"ok\", 2, VariableSet(a = x y, n = 5, ))", message.Dump());
    EXPECT_EQ("Message(\"\", \"\", 0)", Message().Dump());
}
