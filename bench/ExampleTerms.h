#pragma once
// The terms of the examples of the "Hilfe" menu, "Beispiel Liste" as its seven lines and
// "abschnittweise definiert" as its three, and the term the program starts with.
inline constexpr const char* kExampleTerms[] = {
    "1/3*x^3-3*x",
    "x/(x+1)/(x-1)",
    "1/50*exp(abs(x))*sin(Pi/2*x)",
    "tan(Pi*x)",
    "3*(x/2+1/3-int(x/2+1/3))",
    "x", "x^2", "x^3", "x^4", "x^5", "1/x", "1/x^2",
    "-1/x [-6,5;-1]", "-x [-1;1]", "-1/x [1;5,5]",
    "x/(x-6)/(x-8) + 5",
};
