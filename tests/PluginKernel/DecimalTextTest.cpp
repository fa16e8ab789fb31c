// Numbers written for the user (one rounding rule for the editor and the host) and numbers read
// as users type them into a value field.
#include "DecimalText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(DecimalText, RoundsHalfAwayFromZeroOnTheValuesSingleDigits)
{
    const struct {
        double value;
        uint32_t decimals;
        const char* expected;
    } cases[] = {
        // The editor's and the host's figures of the report that asked for one rule.
        {1.016, 2, "1.02"},
        {1.16, 2, "1.16"},
        {1.165, 2, "1.17"},
        {-0.595, 2, "-0.60"},
        {-0.594, 2, "-0.59"},
        // A value that went through a float reads as the double it came from, at the half too.
        {1.015, 2, "1.02"},
        {static_cast<double>(1.015f), 2, "1.02"},
        {static_cast<double>(std::nextafter(1.015f, 0.f)), 2, "1.02"},
        {static_cast<double>(-1.015f), 2, "-1.02"},
        {1.0149, 2, "1.01"},
        {0.125, 2, "0.13"},
        {2.5, 0, "3"},
        {-2.5, 0, "-3"},
        {0.0, 2, "0.00"},
        {-0.0, 2, "0.00"},
        {-0.004999, 2, "0.00"},
        {-0.005, 2, "-0.01"},
        {4.0, 2, "4.00"},
        {-4.0, 2, "-4.00"},
        {99.995, 2, "100.00"},
        {1e-30, 2, "0.00"},
        {0.000123456, 6, "0.000123"},
        {1234567.0, 2, "1234567.00"},
        {1e20, 0, "100000000000000000000"},
        {kInf, 2, "inf"},
        {-kInf, 2, "-inf"},
        {std::nan(""), 2, "nan"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(roundedDecimalText(c.value, c.decimals), c.expected) << c.value << " with " << c.decimals;
    // At most 64 decimals, whatever is asked.
    EXPECT_EQ(roundedDecimalText(3.0, 70), "3." + std::string(64, '0'));
}

TEST(DecimalText, ReadsNumbersInTheirUsualFormsWithOrWithoutTheUnits)
{
    const struct {
        const char* text;
        double expected;
    } cases[] = {
        {"2.5", 2.5},     {"+0", 0.0},       {".5", 0.5},       {"0.", 0.0},        {" 2.5 ", 2.5},
        {"-0.0", -0.0},   {"-0", -0.0},      {"2.5 m", 2.5},    {"2.5m", 2.5},      {"  -3.25  m  ", -3.25},
        {"4.00 m", 4.0},  {"7", 7.0},        {"-.5", -0.5},     {"1e-3", 0.001},    {"2.5E+1 m", 25.0},
        {"\t1\t", 1.0},   {"1e999", kInf},   {"-1e999 m", -kInf}, {"1e-999", 0.0},
    };
    for (const auto& c : cases) {
        double read = 12345.0;
        ASSERT_TRUE(readTypedDecimal(c.text, "m", read)) << '"' << c.text << '"';
        EXPECT_EQ(read, c.expected) << '"' << c.text << '"';
        EXPECT_EQ(std::signbit(read), std::signbit(c.expected)) << '"' << c.text << '"';
    }
}

TEST(DecimalText, RefusesWhatIsNotOneNumberWithItsUnits)
{
    for (const char* text : {"", " ", "abc", "2,5", "2.5 km", "2.5 m m", "m", "2.5 mm", "- 2", "+-2", "2..5",
                             "1.2.3", ".", "+", "e5", "2e", "inf", "nan", "0x10", "2.5 x", "2 5", "m 2.5", "--1",
                             "0.00 m2.5"}) {
        double read = 12345.0;
        EXPECT_FALSE(readTypedDecimal(text, "m", read)) << '"' << text << '"';
        EXPECT_EQ(read, 12345.0) << '"' << text << '"';
    }
}

TEST(DecimalText, WithoutUnitsOnlyTheNumberIsRead)
{
    double read = 0.0;
    EXPECT_TRUE(readTypedDecimal(" 3.5 ", "", read));
    EXPECT_EQ(read, 3.5);
    EXPECT_FALSE(readTypedDecimal("3.5 m", "", read));
    // Units of more than one letter, with a space inside, are matched whole.
    EXPECT_TRUE(readTypedDecimal("-6 dB FS", "dB FS", read));
    EXPECT_EQ(read, -6.0);
    EXPECT_FALSE(readTypedDecimal("-6 dB", "dB FS", read));
}

TEST(DecimalText, WhatIsWrittenReadsBackAsTheSameText)
{
    for (double value = -4.0; value <= 4.0; value += 0.01) {
        const std::string text = roundedDecimalText(value, 2) + " m";
        double read = 0.0;
        ASSERT_TRUE(readTypedDecimal(text, "m", read)) << text;
        EXPECT_EQ(roundedDecimalText(read, 2) + " m", text);
    }
}

} // namespace
