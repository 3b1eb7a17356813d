#include "LineList.h"

#include <gtest/gtest.h>

TEST(LineListTest, Placeholder) { EXPECT_EQ(kelvane::LineList().Count(), 0); }
