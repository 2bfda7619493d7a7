#pragma once

#include <exception>
#include <string_view>

#include <gtest/gtest.h>

// EXPECT_THROW_MSG(expression, Exception, message): the expression throws Exception whose what()
// is exactly `message`. A different message, another exception or none at all fails, and the
// failure shows what happened instead.
#define EXPECT_THROW_MSG(expression, Exception, message)                                                     \
    EXPECT_TRUE(::TestSupport::throwsWithMessage<Exception>([&] { static_cast<void>(expression); }, message))
#define ASSERT_THROW_MSG(expression, Exception, message)                                                     \
    ASSERT_TRUE(::TestSupport::throwsWithMessage<Exception>([&] { static_cast<void>(expression); }, message))

namespace TestSupport {

template <typename Exception, typename Run>
::testing::AssertionResult throwsWithMessage(Run &&run, std::string_view expected)
{
    try {
        run();
    } catch (const Exception &error) {
        if (std::string_view(error.what()) == expected)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "threw \"" << error.what() << "\"\n  expected \"" << expected << "\"";
    } catch (const std::exception &error) {
        return ::testing::AssertionFailure() << "threw another kind of exception: \"" << error.what() << "\"";
    } catch (...) {
        return ::testing::AssertionFailure() << "threw something that is not a std::exception";
    }
    return ::testing::AssertionFailure() << "threw nothing; expected \"" << expected << "\"";
}

}  // namespace TestSupport
