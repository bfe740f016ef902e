#pragma once
// flite's fatal error path ends the whole program (exit(-1)) unless a jump
// buffer is set in its global cst_errjmp, where it then jumps instead. Every
// call into flite that may reach that path runs here, with the buffer set,
// so that flite giving up on a text fails that text and the host goes on.
// The buffer is one global of flite's: calls run one at a time.
namespace kel::eci {

// False when flite gave up in the middle of call (what it held then is
// lost; the voice stays usable for other texts).
bool RunUnderFliteErrorJump(void (*call)(void* context), void* context);

// Runs f (a callable taking nothing) so.
template <class F>
bool UnderFliteErrorJump(F& f) {
    return RunUnderFliteErrorJump([](void* context) { (*static_cast<F*>(context))(); }, &f);
}

} // namespace kel::eci
