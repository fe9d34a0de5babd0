// Common points of two graphs, checked against values worked out by hand.
#include "analysis/Intersections.h"

#include "evaluation/mathVell.h"

#include <gtest/gtest.h>

namespace {
class CommaMark : public ::testing::Environment {
public:
    void SetUp() override { SetDecimalMark(','); }
};
[[maybe_unused]] auto* const commaMark = ::testing::AddGlobalTestEnvironment(new CommaMark);

struct Case {
    const char* f;
    const char* g;
    long double from, to;
    std::vector<std::pair<long double, long double>> points;
};

TEST(Intersections, EveryCommonPointAndNoFalseOne)
{
    const Case cases[] = {
        {"x^2", "x+2", -8, 8, {{-1, 1}, {2, 4}}},
        // Touching: x^2 - (2x - 1) = (x - 1)^2 has no sign change.
        {"x^2", "2*x-1", -8, 8, {{1, 1}}},
        // 1/x = x at +-1; the sign change of 1/x - x at its pole is no common point.
        {"1/x", "x", -8, 8, {{-1, -1}, {1, 1}}},
        {"1/x", "-1/x", -8, 8, {}},
        // int(x) = x - 1/2 where x = n + 1/2; the jumps of the difference at whole numbers
        // are no common points.
        {"int(x)", "x-0,5", -2, 2, {{-1.5L, -2}, {-0.5L, -1}, {0.5L, 0}, {1.5L, 1}}},
        // On the jumps themselves int(x) = x: points that lie on a jump.
        {"int(x)", "x", -1.5L, 1.5L, {{-1, -1}, {0, 0}, {1, 1}}},
        // At the edge of the domain of wur.
        {"wur(x)", "x", -8, 8, {{0, 0}, {1, 1}}},
        {"x^2+1", "0", -8, 8, {}},
        {"sin(x)", "cos(x)", 0, 7, {{0.785398163397448309615L, 0.707106781186547524401L},
                                  {3.92699081698724154808L, -0.707106781186547524401L}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.f) + " / " + c.g);
        const IntersectionList list = FindIntersections(c.f, c.g, c.from, c.to);
        EXPECT_TRUE(list.message.empty());
        EXPECT_FALSE(list.agreeEverywhere);
        ASSERT_EQ(list.points.size(), c.points.size());
        for (std::size_t i = 0; i < c.points.size(); ++i) {
            EXPECT_NEAR(double(list.points[i].x), double(c.points[i].first), 1e-13);
            EXPECT_NEAR(double(list.points[i].y), double(c.points[i].second), 1e-13);
        }
    }
}

TEST(Intersections, Texts)
{
    SetDecimalMark(',');
    LastError = "vorher";
    const IntersectionList list = FindIntersections("x^2", "x+2", -8, 8);
    EXPECT_EQ(IntersectionLines(list), (std::vector<std::string>{"S1(-1|1)", "S2(2|4)"}));
    EXPECT_EQ(LastError, "vorher");
    EXPECT_EQ(IntersectionLines(FindIntersections("x^2", "2", -8, 8)),
              (std::vector<std::string>{"S1(-1,414214|2)", "S2(1,414214|2)"}));
    EXPECT_EQ(IntersectionLines(FindIntersections("1/x", "-1/x", -8, 8)),
              (std::vector<std::string>{"Keine Schnittpunkte im sichtbaren Bereich."}));
    // Equal terms, also when written differently.
    for (const auto& [f, g] : {std::pair{"sin(x)^2", "1-cos(x)^2"}, std::pair{"x+x", "2*x"},
                               std::pair{"(x+1)^2", "x^2+2*x+1"}}) {
        const IntersectionList same = FindIntersections(f, g, -8, 8);
        EXPECT_TRUE(same.agreeEverywhere) << f;
        EXPECT_EQ(IntersectionLines(same),
                  (std::vector<std::string>{"Die Schaubilder stimmen im ganzen Bereich \xFC" "berein."}));
    }
    // A term the evaluator cannot read gives its own message.
    EXPECT_EQ(IntersectionLines(FindIntersections("(x", "x", -8, 8)),
              (std::vector<std::string>{"(x|-1 Klammern zu viel!"}));
}

TEST(Intersections, TermsThatAgreeOnAStretch)
{
    // abs(x) = x exactly for x >= 0; left of 0 they never meet.
    const IntersectionList list = FindIntersections("abs(x)", "x", -8, 8);
    EXPECT_FALSE(list.agreeEverywhere);
    EXPECT_TRUE(list.points.empty());
    EXPECT_EQ(IntersectionLines(list),
              (std::vector<std::string>{"Die Schaubilder stimmen zwischen x = 0 und x = 8 \xFC" "berein."}));
    // Both are 2 on [-1; 1]; right of 3, 2 + 4(x - 3) = 2x at x = 5 only.
    EXPECT_EQ(IntersectionLines(FindIntersections("abs(x-1)+abs(x+1)", "2+(abs(x-3)+x-3)*2", -8, 8)),
              (std::vector<std::string>{"S1(5|10)",
                                        "Die Schaubilder stimmen zwischen x = -1 und x = 1 \xFC" "berein."}));
    // Right of 0 the difference is 0 with the slope 1 + 1 - 2, or the bend 2·1·2/2 - 2: a
    // stretch. With x/10^12 more on one side they meet at 0 only.
    const std::vector<std::string> rightOfZero{"Die Schaubilder stimmen zwischen x = 0 und x = 8 \xFC" "berein."};
    const struct {
        const char *f, *g;
        std::vector<std::string> lines;
    } cases[] = {{"(x+abs(x))/2", "x", rightOfZero},
                 {"3*(x+abs(x))", "6*x", rightOfZero},
                 {"x*(x+abs(x))/2", "x^2", rightOfZero},
                 {"(x+abs(x))/2+x/10^12", "x", {"S1(0|0)"}}};
    for (const auto& c : cases)
        EXPECT_EQ(IntersectionLines(FindIntersections(c.f, c.g, -8, 8)), c.lines) << c.f << " = " << c.g;
}

TEST(Intersections, PlotLinesKeepToTheirIntervals)
{
    // -x = x^2 at -1 and 0; the interval leaves only 0.
    const IntersectionList list = FindIntersectionsOfLines("-x [-0,5;1]", "x^2", -8, 8);
    ASSERT_EQ(list.points.size(), 1u);
    EXPECT_NEAR(double(list.points[0].x), 0, 1e-15);
    EXPECT_EQ(FindIntersectionsOfLines("sqrt(x)", "x", -8, 8).points.size(), 2u);
    // The pieces of the built-in piecewise example meet where their intervals meet.
    const IntersectionList joint = FindIntersectionsOfLines("-1/x [-6,5;-1]", "-x [-1;1]", -8, 8);
    ASSERT_EQ(joint.points.size(), 1u);
    EXPECT_EQ(IntersectionText(1, joint.points[0]), "S1(-1|1)");
    EXPECT_TRUE(FindIntersectionsOfLines("-1/x [-6,5;-1]", "x [-1;1]", -8, 8).points.empty());
    EXPECT_TRUE(FindIntersectionsOfLines("Kreis 1 1 1/20", "x", -8, 8).points.empty());
}

} // namespace
