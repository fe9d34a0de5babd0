#pragma once
// The slope of a term, more accurate than TermSlope where the term is smooth. No Qt.
#include <string>

// f'(x) as the five-point difference with step 1e-4·max(1, |x|): its rounding is about
// 1.5e-15·|f| and its truncation h^4/30·f^(5), against TermSlope's 1e-13·|f| from the fixed
// step 1e-6. Where the two disagree by more than 1e-6 (a pole, a jump or a corner within the
// wider stencil) TermSlope's value is taken. ok is false when an evaluation reported; its
// message is then in LastError, which is cleared first.
long double AccurateSlope(const std::string& term, long double x, bool& ok);
