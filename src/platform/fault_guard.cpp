// Turns hardware faults (invalid memory access, division by zero, illegal instruction, bus error,
// stack overflow) inside a guarded call into an ordinary return with an error code.
#include <pthread.h>
#include <setjmp.h>
#include <signal.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

#include "platform/platform.h"

namespace plat {
namespace {

// Codes in the classic numbering that the engine log's message table uses.
constexpr uint32_t code_access_violation = 0xC0000005, code_in_page_error = 0xC0000006,
                   code_illegal_instruction = 0xC000001D, code_float_denormal = 0xC000008D,
                   code_float_divide = 0xC000008E, code_float_inexact = 0xC000008F,
                   code_float_invalid = 0xC0000090, code_float_overflow = 0xC0000091,
                   code_float_underflow = 0xC0000093, code_int_divide = 0xC0000094,
                   code_int_overflow = 0xC0000095, code_privileged = 0xC0000096,
                   code_stack_overflow = 0xC00000FD, code_misaligned = 0x80000002,
                   code_breakpoint = 0x80000003;

thread_local sigjmp_buf* active_guard = nullptr;
volatile sig_atomic_t fault_code = 0;
char* stack_low = nullptr;  // lowest address of the main thread's stack

int32_t code_for(int signal, const siginfo_t* info) {
    switch (signal) {
    case SIGFPE:
        switch (info->si_code) {
        case FPE_INTDIV: return static_cast<int32_t>(code_int_divide);
        case FPE_INTOVF: return static_cast<int32_t>(code_int_overflow);
        case FPE_FLTDIV: return static_cast<int32_t>(code_float_divide);
        case FPE_FLTOVF: return static_cast<int32_t>(code_float_overflow);
        case FPE_FLTUND: return static_cast<int32_t>(code_float_underflow);
        case FPE_FLTRES: return static_cast<int32_t>(code_float_inexact);
        case FPE_FLTSUB: return static_cast<int32_t>(code_float_denormal);
        default: return static_cast<int32_t>(code_float_invalid);
        }
    case SIGILL:
        return static_cast<int32_t>(info->si_code == ILL_PRVOPC || info->si_code == ILL_PRVREG ? code_privileged
                                                                                               : code_illegal_instruction);
    case SIGBUS:
        return static_cast<int32_t>(info->si_code == BUS_ADRALN ? code_misaligned : code_in_page_error);
    case SIGTRAP:
        return static_cast<int32_t>(code_breakpoint);
    default: {
        // A fault just below the stack is the guard page: the stack ran over.
        char* address = static_cast<char*>(info->si_addr);
        if (stack_low && address < stack_low + 65536 && address >= stack_low - (1 << 20))
            return static_cast<int32_t>(code_stack_overflow);
        return static_cast<int32_t>(code_access_violation);
    }
    }
}

void on_fault(int signal, siginfo_t* info, void*) {
    if (!active_guard) {
        // Outside any guarded call there is nowhere to go back to.
        ::signal(signal, SIG_DFL);
        return;
    }
    fault_code = code_for(signal, info);
    siglongjmp(*active_guard, 1);  // async-signal-safe; the rest runs in normal context
}

void install_handlers() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    // The handler needs its own stack, or a stack overflow could not be reported.
    static char alternate_stack[64 * 1024];
    stack_t ss{};
    ss.ss_sp = alternate_stack;
    ss.ss_size = sizeof alternate_stack;
    sigaltstack(&ss, nullptr);
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
        void* base = nullptr;
        size_t size = 0;
        if (pthread_attr_getstack(&attributes, &base, &size) == 0) stack_low = static_cast<char*>(base);
        pthread_attr_destroy(&attributes);
    }
    struct sigaction action{};
    action.sa_sigaction = on_fault;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGSEGV, SIGFPE, SIGILL, SIGBUS, SIGTRAP}) sigaction(signal, &action, nullptr);
}

}  // namespace

bool run_guarded(void (*procedure)(), int32_t& code) {
    install_handlers();
    sigjmp_buf here;
    sigjmp_buf* outer = active_guard;
    if (sigsetjmp(here, 1) != 0) {
        active_guard = outer;
        code = fault_code;
        return false;
    }
    active_guard = &here;
    procedure();
    active_guard = outer;
    return true;
}

}  // namespace plat
