#pragma once

namespace console {

// Which program the library serves; its per-program variants switch on it.
enum class Program { Talven, Quarn, Tornix, Zorb, Belmor, Summet, Pelton, Genola };

// The second build configurations (talven2, summet2, zorb2) set this.
struct ProgramIdentity {
    Program program = Program::Talven;
    bool second_build = false;
};

extern ProgramIdentity identity;

inline Program program() { return identity.program; }
inline bool is(Program p) { return identity.program == p; }
// The earlier library generation serves TALVEN, QUARN and TORNIX.
inline bool earlier_generation() { return is(Program::Talven) || is(Program::Quarn) || is(Program::Tornix); }

}  // namespace console
