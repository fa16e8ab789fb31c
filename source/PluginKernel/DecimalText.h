// Numbers as decimal text, both ways: how a value is written for the user (the editor's value
// fields and the host's display of a parameter use the one rule below, so that both read the
// same), and how a number the user typed is read. Pure functions without state; any thread
// (writing allocates the returned string, so not on the audio thread).
#pragma once

#include <cstdint>
#include <string>

// The value with exactly `decimals` decimals (none and no point for 0), rounded half away from
// zero: 1.016 gives "1.02", 1.015 "1.02", -0.005 "-0.01", 2.999 "3.00". Values are held in single
// precision, so the rounding is done on the value's first 7 significant digits: 1.015 stored as
// 1.01499998... still reads "1.02", whether the value went through a float or a double. A value
// that rounds to zero has no minus sign. Infinities read "inf" and "-inf", NaN "nan".
std::string roundedDecimalText(double value, uint32_t decimals);

// Reads a number as a user types it into a value field: optional spaces, an optional sign, digits
// with at most one decimal point (".5", "0." and "+0" included), an optional exponent ("1e-3"),
// then optionally `units` (with or without a space before it) and optional spaces; nothing else.
// "2.5 m", "2.5m" and " -0.0 " are numbers (for units "m"); "2,5", "abc", "", "2.5 km", "inf" and
// "0x10" are not. A number beyond the double range reads as an infinity of its sign. False,
// with `number` untouched, when the text is not such a number.
bool readTypedDecimal(const std::string& text, const std::string& units, double& number);
