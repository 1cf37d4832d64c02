#pragma once

namespace engine {

// Writes a finite float as the JSON library prints one and returns the end (at most 16 chars):
// the shortest digits that read back to the same float, the larger of two equally near, laid out
// like %g (fixed from 1e-4 up to 1e6, else an exponent of at least two digits) with ".0" on a
// whole number: "12.5", "100.0", "0.0001", "1e-05", "-3.4028235e+38".
char* writeJsonFloat(char* out, float v);

}  // namespace engine
