#pragma once
// The text walker that evaluated terms before they were parsed once: the reference for the
// parsed term, which must give the same value bit for bit and the same message.
#include <string>

long double WalkerTermValue(const std::string& term, long double x);
