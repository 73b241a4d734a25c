// A render whose threads the system refuses, as under a process limit, is
// finished by the calling thread with the same indices. This executable
// defines pthread_create, which comes before the C library's, so every thread
// the standard library starts passes through it.
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <thread>

#include <dlfcn.h>
#include <pthread.h>

#include "LiteralComparison.h"
#include "texture/GenerateTexture.h"

namespace {

std::atomic<bool> refuseThreads{false};
std::atomic<int> refusals{0};

}  // namespace

extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*start)(void*),
                              void* argument) noexcept
{
    if (refuseThreads) {
        ++refusals;
        return EAGAIN;
    }
    using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    static const auto create = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
    return create(thread, attributes, start, argument);
}

using namespace velmora;

namespace {

TEST(ThreadsRefused, RenderCompletesOnTheCallingThreadWithTheSameIndices)
{
    if (std::thread::hardware_concurrency() < 2)
        GTEST_SKIP() << "one processor: the generator starts no threads to refuse";
    const int w = 700, h = 600;  // large enough for the generator to start threads
    for (bool smooth : {false, true}) {
        TextureBitmap oracle(w, h), refused(w, h);
        literal::GenerateTexture(oracle, smooth, 0.71f, 0.13f, ContrastOf(30));
        Progress progress;
        refusals = 0;
        refuseThreads = true;
        GenerateTexture(refused, smooth, 0.71f, 0.13f, ContrastOf(30), &progress);
        refuseThreads = false;
        EXPECT_GT(refusals, 0) << "no thread was refused";
        EXPECT_EQ(progress.Fraction(), 1.0);
        EXPECT_TRUE(literal::SameIndices(refused, oracle)) << (smooth ? "smooth" : "plain");
    }
}

}  // namespace
