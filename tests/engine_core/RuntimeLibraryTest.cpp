/*
 * Checks how a shared library is opened and its functions bound, and that each failure leaves a
 * readable message. The C library serves as one that is present and an invented name as one that
 * is not; two small openers exercise the open-once path without loading anything.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/RuntimeLibrary.h"

namespace {

using engine::RuntimeLibrary;

TEST(RuntimeLibraryTest, BindsWhatTheLibraryHasAndNamesTheFirstFunctionItLacks) {
    RuntimeLibrary libc("libc.so.6");
    ASSERT_TRUE(libc.IsOpen()) << libc.Error();
    decltype(&std::strlen) length = nullptr;
    EXPECT_TRUE(libc.Bind("strlen", length));
    ASSERT_NE(length, nullptr);
    EXPECT_EQ(length("ronin"), 5u);
    EXPECT_TRUE(libc.Error().empty());

    void (*missing)() = nullptr;
    void (*alsoMissing)() = nullptr;
    EXPECT_FALSE(libc.Bind("rr_no_such_function", missing));
    EXPECT_FALSE(libc.Bind("rr_another_missing_one", alsoMissing));
    EXPECT_EQ(missing, nullptr);
    EXPECT_EQ(libc.Error(), "libc.so.6 has no rr_no_such_function");
}

TEST(RuntimeLibraryTest, AMissingLibrarySaysWhichAndBindsNothing) {
    RuntimeLibrary absent("librr-not-installed.so.9");
    EXPECT_FALSE(absent.IsOpen());
    EXPECT_NE(absent.Error().find("cannot load librr-not-installed.so.9"), std::string::npos) << absent.Error();
    // A non-null value that is never called, so the null found afterwards shows that Bind cleared
    // it.
    void (*f)() = reinterpret_cast<void (*)()>(1);
    EXPECT_FALSE(absent.Bind("anything", f));
    EXPECT_EQ(f, nullptr);
}

struct Table {
    int opened = 0;
};
int opens = 0;
RuntimeLibrary::Loaded<Table> OpenTable() {
    ++opens;
    // Succeeds on the first call alone, so a second opening would show in the counter.
    return {.api = {.opened = opens}, .ok = opens == 1, .error = ""};
}
struct Broken {};
RuntimeLibrary::Loaded<Broken> OpenBroken() { return {.api = {}, .ok = false, .error = "no such thing"}; }

TEST(RuntimeLibraryTest, ATableOpensOnceAndAFailureIsReportedToEveryCaller) {
    const Table* first = RuntimeLibrary::OpenOnce(OpenTable, nullptr);
    const Table* second = RuntimeLibrary::OpenOnce(OpenTable, nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(opens, 1);
    // The second caller gets a fresh string and must still receive the reason, not just null.
    for (int i = 0; i < 2; ++i) {
        std::string why;
        EXPECT_EQ(RuntimeLibrary::OpenOnce(OpenBroken, &why), nullptr);
        EXPECT_EQ(why, "no such thing");
    }
}

} // namespace
