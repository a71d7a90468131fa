// Starting a child process under ThreadSanitizer (linked into the test
// programs of the QX_SANITIZE=thread build only).
//
// QProcess starts its child with clone(CLONE_VM | CLONE_VFORK): the child
// shares the parent's memory until it calls exec. ThreadSanitizer's clone
// wrapper treats every child as a copy of its own: in the child it marks the
// process as forked with threads and switches checking off for the calling
// thread, and with the memory shared both land in the parent. From then on
// the parent's thread that started the process is no longer checked (its
// races go unreported), and the next thread the process starts ends it
// ("starting new threads after multi-threaded fork is not supported").
//
// Such a child runs only Qt's code before exec, so it is started past the
// wrapper, through the C library's clone; every other clone goes through
// the wrapper as before. The definition must be in the program itself: the
// dynamic linker then finds it before the wrapper.

#include <dlfcn.h>
#include <sched.h>
#include <sys/types.h>

#include <cstdarg>

extern "C" int __interceptor_clone(int (*fn)(void*), void* stack, int flags, void* arg, pid_t* parentTid, void* tls,
    pid_t* childTid);

extern "C" int clone(int (*fn)(void*), void* stack, int flags, void* arg, ...)
{
    va_list rest;
    va_start(rest, arg);
    pid_t* parentTid = va_arg(rest, pid_t*);
    void* tls = va_arg(rest, void*);
    pid_t* childTid = va_arg(rest, pid_t*);
    va_end(rest);
    if ((flags & CLONE_VM) && !(flags & CLONE_THREAD)) {
        using Clone = int (*)(int (*)(void*), void*, int, void*, ...);
        static const Clone libcClone = reinterpret_cast<Clone>(
            dlsym(dlopen("libc.so.6", RTLD_LAZY | RTLD_NOLOAD), "clone"));
        return libcClone(fn, stack, flags, arg, parentTid, tls, childTid);
    }
    return __interceptor_clone(fn, stack, flags, arg, parentTid, tls, childTid);
}
