// The point array: the search's result table (ties, the 5e-11 tolerance), the editing operations
// against worked examples, the block states (no block against an empty one), and lengths from
// outside that are no multiple of a pair.
#include "db/XYBinary.h"

#include "platform/core/Exceptions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <vector>

namespace {

CXYBinary* Make(CXYBinary& a, std::initializer_list<double> xs)
{
    double y = 100;
    for (double x : xs)
        a.Append(x, y++);
    return &a;
}

std::vector<double> Xs(const CXYBinary& a)
{
    std::vector<double> xs;
    for (int i = 0; i < a.GetCount(); ++i)
        xs.push_back(a.GetX(i));
    return xs;
}

struct FindCase {
    double value;
    const char* op;
    int expected;
};

class XYBinaryFind : public ::testing::TestWithParam<FindCase> {};

// x values 1, 2, 3.
TEST_P(XYBinaryFind, ResultTable)
{
    CXYBinary a;
    Make(a, {1, 2, 3});
    const FindCase& c = GetParam();
    EXPECT_EQ(a.FindX(c.value, c.op), c.expected) << c.value << " " << c.op;
}

INSTANTIATE_TEST_SUITE_P(
    PointArray, XYBinaryFind,
    ::testing::Values(
        // equal to a pair
        FindCase{2, "=", 1}, FindCase{2, "<", 0}, FindCase{2, "<=", 1}, FindCase{2, ">", 2}, FindCase{2, ">=", 1},
        FindCase{1, "<", -1}, FindCase{3, ">", -1},
        // between pairs
        FindCase{2.5, "=", -1}, FindCase{2.5, "<", 1}, FindCase{2.5, "<=", 1}, FindCase{2.5, ">", 2},
        FindCase{2.5, ">=", 2},
        // below the first, above the last
        FindCase{0, "=", -1}, FindCase{0, "<", -1}, FindCase{0, "<=", -1}, FindCase{0, ">", 0}, FindCase{0, ">=", 0},
        FindCase{9, "=", -1}, FindCase{9, "<", 2}, FindCase{9, "<=", 2}, FindCase{9, ">", -1}, FindCase{9, ">=", -1},
        // the tolerance is strictly below 5e-11
        FindCase{2 + 1e-12, "=", 1}, FindCase{2 + 4e-11, "=", 1}, FindCase{2 + 6e-11, "=", -1},
        // operator texts other than the five
        FindCase{2, "==", -1}, FindCase{2, "", -1}, FindCase{2, "!=", -1}));

TEST(XYBinary, EmptyAndNoBlock)
{
    CXYBinary a;
    EXPECT_EQ(a.GetCount(), 0);
    EXPECT_NE(a.m_hData, nullptr);   // an empty block, not none
    EXPECT_EQ(a.GetX(0), 0.0);
    for (const char* op : {"=", "<", ">", "<=", ">="})
        EXPECT_EQ(a.FindX(1, op), -1);
    EXPECT_FALSE(a.ShiftInterval(0, 1, 2));
    a.FreeData();
    EXPECT_EQ(a.m_hData, nullptr);
    EXPECT_FALSE(a.Append(1, 2));
    a.SetGrowBy(0);
    EXPECT_NE(a.m_hData, nullptr);
    EXPECT_TRUE(a.Append(1, 2));
}

// A growth step smaller than a pair still makes room for the pair.
TEST(XYBinary, AppendGrowsByAtLeastOnePair)
{
    CXYBinary a;
    a.SetGrowBy(1);
    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE(a.Append(i, -i));
    EXPECT_EQ(a.GetCount(), 100);
    EXPECT_EQ(a.GetY(99), -99.0);
    EXPECT_EQ(a.m_dwDataLength, 1600u);
}

TEST(XYBinary, Editing)
{
    CXYBinary a;
    Make(a, {1, 2, 3});
    EXPECT_TRUE(a.InsertSorted(2, 9));
    EXPECT_EQ(a.GetCount(), 3);
    EXPECT_EQ(a.GetY(1), 9.0);
    EXPECT_TRUE(a.InsertSorted(0, 9));
    EXPECT_EQ(Xs(a), (std::vector<double>{0, 1, 2, 3}));
    EXPECT_TRUE(a.InsertSorted(2.5, 7));
    EXPECT_EQ(Xs(a), (std::vector<double>{0, 1, 2, 2.5, 3}));
    EXPECT_FALSE(a.ReplaceY(5, 1));
    EXPECT_FALSE(a.RemoveX(5));
    EXPECT_TRUE(a.RemoveX(2.5));
    EXPECT_EQ(Xs(a), (std::vector<double>{0, 1, 2, 3}));

    CXYBinary ties;
    Make(ties, {1, 2, 2, 2, 3});
    EXPECT_TRUE(ties.RemoveX(2));
    EXPECT_EQ(Xs(ties), (std::vector<double>{1, 3}));
}

TEST(XYBinary, RemoveNullsKeepsTheLaterOfEqualXInOrder)
{
    CXYBinary a;
    a.Append(3, 1);
    a.Append(1, 999999999);     // bounds are exclusive
    a.Append(-999999999, 1);
    a.Append(2, 5);
    a.Append(3, 7);              // later pair of x 3 wins
    a.Append(0.5, -999999998);
    EXPECT_TRUE(a.RemoveNulls());
    EXPECT_EQ(Xs(a), (std::vector<double>{0.5, 2, 3}));
    EXPECT_EQ(a.GetY(2), 7.0);
}

TEST(XYBinary, SetOrderLooksAtTheFirstTwo)
{
    struct Case {
        std::vector<double> xs;
        BOOL ascending;
        std::vector<double> expected;
    };
    const Case cases[] = {
        {{5, 5, 1}, TRUE, {1, 5, 5}},   // equal values reverse
        {{1, 5, 2}, TRUE, {1, 5, 2}},
        {{1, 5, 2}, FALSE, {2, 5, 1}},
        {{5, 1, 2}, FALSE, {5, 1, 2}},
        {{7}, TRUE, {7}},
    };
    for (const Case& c : cases) {
        CXYBinary a;
        for (double x : c.xs)
            a.Append(x, 0);
        a.SetOrder(c.ascending);
        EXPECT_EQ(Xs(a), c.expected);
    }
}

TEST(XYBinary, ShiftIntervalWorkedExamples)
{
    struct Case {
        std::vector<double> xs;
        double top, bottom, newTop;
        BOOL result;
        std::vector<double> expected;
    };
    const Case cases[] = {
        {{1, 2, 3, 10, 11, 20}, 2, 3, 10, TRUE, {1, 10, 11, 20}},
        {{1, 2, 3, 5, 7}, 2, 3, 6, TRUE, {1, 5, 6, 7}},
        {{1, 2, 4, 6, 7}, 6, 7, 2, TRUE, {1, 2, 3, 4}},
        {{1, 2, 3, 4}, 3, 1, 13, TRUE, {1, 2, 13, 14}},   // top above bottom: from top to the end
        {{1, 2, 5, 6}, 3, 4, 10, FALSE, {1, 2, 5, 6}},    // no pair in the interval
        {{1, 2, 3}, 9, 1, 0, FALSE, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        CXYBinary a;
        double y = 100;
        for (double x : c.xs)
            a.Append(x, y++);
        EXPECT_EQ(a.ShiftInterval(c.top, c.bottom, c.newTop), c.result);
        EXPECT_EQ(Xs(a), c.expected);
    }
    // The moved pairs keep their y; the one they land on is dropped.
    CXYBinary a;
    Make(a, {1, 2, 3, 5, 7});   // y 100..104
    a.ShiftInterval(2, 3, 6);
    EXPECT_EQ(a.GetY(2), 101.0);
    EXPECT_EQ(a.GetY(3), 102.0);
}

TEST(XYBinary, AssignmentCopiesTheBlockOrItsAbsence)
{
    CXYBinary a, b;
    Make(a, {1, 2});
    a.m_nGrowBy = 64;
    b = a;
    EXPECT_EQ(Xs(b), (std::vector<double>{1, 2}));
    EXPECT_EQ(b.m_nGrowBy, 64);
    EXPECT_NE(b.m_hData, a.m_hData);
    CXYBinary none;
    none.FreeData();
    b = none;
    EXPECT_EQ(b.m_hData, nullptr);
    EXPECT_EQ(b.GetCount(), 0);
    CXYBinary& same = a;
    a = same;
    EXPECT_EQ(Xs(a), (std::vector<double>{1, 2}));
}

// A length from a file or database that is no multiple of a pair, or beyond the block, never
// reads past the data.
TEST(XYBinary, OutsideLengthsStayInsideTheBlock)
{
    CXYBinary a;
    Make(a, {1, 2});
    a.m_dwDataLength = 40;   // two pairs and 8 bytes
    EXPECT_EQ(a.GetCount(), 2);
    a.m_dwDataLength = 1 << 20;
    EXPECT_LE(a.GetCount(), static_cast<int>(GlobalSize(a.m_hData) / 16));
    EXPECT_EQ(a.GetX(1000), 0.0);
}

TEST(XYBinary, IsSorted)
{
    CXYBinary a;
    Make(a, {1, 2, 2, 3});
    EXPECT_TRUE(a.IsSorted(TRUE));
    EXPECT_FALSE(a.IsSorted(FALSE));
    CXYBinary d;
    Make(d, {3, 3, 1});
    EXPECT_TRUE(d.IsSorted(FALSE));
    EXPECT_FALSE(d.IsSorted(TRUE));
}

} // namespace
