#pragma once
// The inside of a fake maker's library: every entry point reports its call
// to the test program and takes its results from the test's script, through
// two functions the test program exports (FakeVendorLog.h):
//   qx_fake_vendor_call(library, entry, arguments, count)
//   qx_fake_vendor_answer(library, entry, &value) -> 1 when scripted
// A fake reports under the name QX_FAKE_NAME (its CMake target's short
// name) and reports "unloaded" when the library is freed.
//
// Everything has internal linkage: a symbol the dynamic linker must keep
// unique would keep the library loaded after dlclose.

#include <dlfcn.h>

#include <cstdint>
#include <initializer_list>

#define QX_FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using FakeCallFunction = void(const char*, const char*, const long long*, int);
using FakeAnswerFunction = int(const char*, const char*, long long*);

void fakeCall(const char* entry, std::initializer_list<long long> arguments = {})
{
    if (auto* f = reinterpret_cast<FakeCallFunction*>(dlsym(RTLD_DEFAULT, "qx_fake_vendor_call")))
        f(QX_FAKE_NAME, entry, arguments.begin(), int(arguments.size()));
}

// A call with its leading arguments and then the bytes of a buffer (at
// most 16).
template <class Byte>
void fakeCallBytes(const char* entry, std::initializer_list<long long> head, const Byte* bytes, long long count)
{
    long long arguments[8 + 16] = {};
    int n = 0;
    for (long long a : head)
        if (n < 8)
            arguments[n++] = a;
    for (long long i = 0; bytes && i < count && i < 16; ++i)
        arguments[n++] = (unsigned char)bytes[i];
    if (auto* f = reinterpret_cast<FakeCallFunction*>(dlsym(RTLD_DEFAULT, "qx_fake_vendor_call")))
        f(QX_FAKE_NAME, entry, arguments, n);
}

// The scripted value of an entry (or of one of its out-arguments, named
// "entry.n"): true and value set when the test scripted one.
bool fakeAnswer(const char* entry, long long& value)
{
    auto* f = reinterpret_cast<FakeAnswerFunction*>(dlsym(RTLD_DEFAULT, "qx_fake_vendor_answer"));
    return f && f(QX_FAKE_NAME, entry, &value) != 0;
}

long long fakeAnswerOr(const char* entry, long long fallback)
{
    long long value = fallback;
    fakeAnswer(entry, value);
    return value;
}

// Writes the scripted value of an out-argument; leaves it as it is when
// none is scripted (a library that sets nothing).
template <class T>
void fakeOut(const char* entry, T* target)
{
    long long value = 0;
    if (target && fakeAnswer(entry, value))
        *target = T(value);
}

__attribute__((destructor)) void fakeUnloaded()
{
    fakeCall("unloaded");
}

} // namespace
