// The shipped programs' terminate handler. The runtime's own one names the
// type of the exception that ended the program, with a demangler of C++
// names that is one of the biggest parts of the runtime; a program that
// ends that way says so in a fixed line instead.
#include <cstdio>
#include <cstdlib>

namespace __gnu_cxx {

// Replaces libstdc++'s handler of the same name, the default std::terminate
// handler: the program's definition keeps the runtime's out of the link.
void __verbose_terminate_handler() {
    std::fputs("terminate called\n", stderr);
    std::abort();
}

}  // namespace __gnu_cxx
