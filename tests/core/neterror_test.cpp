/*
 * Tests the network error code. It covers the message text for each code, showneterror handing
 * caption and text to a replaceable hook, and the default hook's output on standard error. It also
 * checks that failing network calls overwrite the code while vector calls leave it alone. Each
 * test starts from clean error codes and collects shown messages in `shown`.
 */
#include "core/neterror.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/neuralnet.hpp"
#include "support/clean_error_codes.hpp"
#include "vectors/dynamat.hpp"
#include "vectors/dynavec.hpp"
#include "vectors/vecerror.hpp"

namespace {

std::vector<std::string> shown; // caption + text of each box shown

void record(std::string_view caption, std::string_view text)
{
    // The "|" separator keeps the caption and the text apart in one string; the default hook
    // writes them joined with nothing between.
    shown.push_back(std::string(caption) + "|" + std::string(text));
}

class NetError : public clean_error_codes {
protected:
    void SetUp() override
    {
        clean_error_codes::SetUp();
        shown.clear();
        // TearDown clears the hook again so that later tests get the standard-error default.
        set_neterror_hook(record);
    }
    void TearDown() override
    {
        set_neterror_hook(nullptr);
        clean_error_codes::TearDown();
    }
};

TEST_F(NetError, MessagesAreTheSystemsTexts)
{
    EXPECT_EQ(neterror_message(1), "<<- Index zero or negative in addneuron >>>");
    EXPECT_EQ(neterror_message(2), "<<- Index out of range in getneuron >>>");
    EXPECT_EQ(neterror_message(7), "<<- Neuron has no inputs above threshold >>>");
    EXPECT_EQ(neterror_message(8), "<<- Datalength doesn't match neuronfield >>>");
    EXPECT_EQ(neterror_message(10), "<<- Field not in fieldlist in connectbetween >>>");
    EXPECT_EQ(neterror_message(12), "<<- Could not allocate space - net is empty  >>>");
    EXPECT_EQ(neterror_message(13), "<<- Could not make field  >>>");
    // Codes outside 1 to 13 give an empty text.
    EXPECT_EQ(neterror_message(0), "");
    EXPECT_EQ(neterror_message(14), "");
    EXPECT_EQ(neterror_message(-1), "");
    for (int code = 1; code <= 13; ++code) {
        const std::string_view text = neterror_message(code);
        EXPECT_TRUE(text.starts_with("<<- ") && text.ends_with(" >>>")) << code;
        EXPECT_LE(text.size(), 80u) << code;
    }
}

TEST_F(NetError, ShowShowsThePendingMessageAndKeepsTheCode)
{
    neterror = 11;
    showneterror();
    // Showing twice gives two identical boxes because showneterror leaves neterror at 11 instead
    // of clearing it.
    showneterror();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0],
              "Tarvik Internal error :- |<<- Field not in fieldlist in setfieldsignal >>>");
    EXPECT_EQ(shown[1], shown[0]);
    EXPECT_EQ(neterror, 11);
}

TEST_F(NetError, ShowWithoutAPendingCodeShowsNothing)
{
    // None of these codes has a message, so nothing reaches the hook.
    for (std::int16_t code : {0, 14, -1, 255}) {
        neterror = code;
        showneterror();
    }
    EXPECT_TRUE(shown.empty());
}

TEST_F(NetError, DefaultHookWritesCaptionAndTextToStandardError)
{
    // With no hook installed, the default writes the caption, the text and a newline to standard
    // error.
    set_neterror_hook(nullptr);
    neterror = 13;
    ::testing::internal::CaptureStderr();
    showneterror();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Tarvik Internal error :- <<- Could not make field  >>>\n");
}

TEST_F(NetError, LaterFailureReplacesTheCodeAndSuccessKeepsIt)
{
    neuralnet net(3);
    neuron* m = nullptr;
    // getneuron(0) sets code 2, and connect(nullptr) replaces it with 9. The successful
    // getneuron(1) and update that follow leave 9 in place.
    net.getneuron(0, m);
    EXPECT_EQ(neterror, 2);
    net.connect(nullptr, 0.5);
    EXPECT_EQ(neterror, 9);
    net.getneuron(1, m);
    net.update();
    EXPECT_EQ(neterror, 9);
    showneterror();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "Tarvik Internal error :- |<<- Field not in fieldlist in connect >>>");
}

TEST_F(NetError, VectorFailuresNeverTouchIt)
{
    dynavec v(2);
    v.get(3);
    v.put(0, 1.0);
    dynamat a(2, 2);
    a.get(3, 1);
    dynavec* row = nullptr;
    a.getrow(5, row);
    // vecerror holds the last vector failure's code, 9 from getrow(5). neterror and the hook stay
    // untouched, even by showvecerror.
    EXPECT_EQ(vecerror, 9);
    EXPECT_EQ(neterror, 0);
    showvecerror();
    EXPECT_EQ(neterror, 0);
    EXPECT_TRUE(shown.empty());
}

} // namespace
