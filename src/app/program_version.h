#pragma once
// The program's version, reported in the game log and compared between peers:
// a joiner whose version differs from its host's reads "Different Versions"
// and plays nothing. Raise it whenever what travels between peers changes
// meaning (a message's field, a value's reading, an end reason), so that
// peers of two builds refuse each other rather than misread each other.
// 0.2.0: end reason 5 (dropped for its messages) and the account record's
// last word (the joiner's copy of the host's save); in the lobby the
// account may carry the loader's reason after its 48 bytes.
inline constexpr int kProgramVersionMajor = 0;
inline constexpr int kProgramVersionMinor = 2;
inline constexpr int kProgramVersionBuild = 0;
