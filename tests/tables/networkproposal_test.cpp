// The network an import proposes: sizes from the encoding, transfer
// functions that span the targets' range.

#include <gtest/gtest.h>

#include "core/transfer.hpp"
#include "tables/networkproposal.hpp"

namespace {

using kind = columnscaling::kind;
using role = encodedcolumn::role;

// numbers makes a number column with bounds 0 and 1 under the given rule; words makes a column of
// three words, which one-of-N turns into three inputs or outputs.
encodedcolumn numbers(role use, kind rule) { return {"x", use, {}, {rule, 0.0, 1.0}}; }
encodedcolumn words(role use) { return {"w", use, {"a", "b", "c"}, {}}; }

struct proposalcase {
    const char* what;
    tableencoding encoding;
    networkproposal expected;
};

// Each number column counts one input or output and each word one more, while ignored columns
// count nothing. The hidden signal is tanh only for symmetric (-1..1) features, and the output
// signal is tanh only for a symmetric number target, since class targets are 0s and 1s. Hidden
// sizes are pinned only by these cases: 2 for the small tables, 6 for 9 inputs and 3 outputs.
TEST(NetworkProposal, SizesAndTransferFollowTheEncoding)
{
    const proposalcase cases[] = {
        {"classes from 0..1 features",
         {{numbers(role::feature, kind::minmax), numbers(role::feature, kind::minmax),
           words(role::target)}},
         {2, 2, 3, sigmoid_signal, sigmoid_signal}},
        {"classes from -1..1 features: tanh inside, the classes' 0s and 1s outside",
         {{numbers(role::feature, kind::symmetric), words(role::target)}},
         {1, 2, 3, tanh_signal, sigmoid_signal}},
        {"a number target scaled to -1..1",
         {{numbers(role::feature, kind::symmetric), numbers(role::target, kind::symmetric)}},
         {1, 2, 1, tanh_signal, tanh_signal}},
        {"standard scores in, a 0..1 number out; ignored columns give nothing",
         {{numbers(role::feature, kind::standard), numbers(role::ignored, kind::symmetric),
           words(role::feature), numbers(role::target, kind::minmax)}},
         {4, 2, 1, sigmoid_signal, sigmoid_signal}},
        {"a wide table: the hidden layer between inputs and outputs",
         {{words(role::feature), words(role::feature), words(role::feature), words(role::target)}},
         {9, 6, 3, sigmoid_signal, sigmoid_signal}},
    };
    for (const proposalcase& c : cases) {
        const networkproposal p = propose_network(c.encoding);
        EXPECT_EQ(p.inputs, c.expected.inputs) << c.what;
        EXPECT_EQ(p.hidden, c.expected.hidden) << c.what;
        EXPECT_EQ(p.outputs, c.expected.outputs) << c.what;
        EXPECT_EQ(p.hidden_signal, c.expected.hidden_signal) << c.what;
        EXPECT_EQ(p.output_signal, c.expected.output_signal) << c.what;
    }
}

} // namespace
