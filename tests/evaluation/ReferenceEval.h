#pragma once
// A literal transcription of the evaluation rules: a copy of the text at every call, seven
// separate operator searches with SplitAtOperator, recursion into both parts. Slow and
// without the nesting and length limits, but easy to check against the rules by reading;
// the real evaluator must agree with it on value and message.
#include <string>

long double ReferenceTermValue(const std::string& term, long double x);
